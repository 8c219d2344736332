#include "Accessible.h"

#include "BoardAccessible.h"
#include "VChessBoard.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QWindow>

#include <deque>

namespace {

// A text field as Qt 6.4 shows it, but for its text attributes: Qt's gives each character an
// empty run, and Orca, which joins the runs to read a line, loses the last letter («Dark Playe»).
// Here the one run, with no attributes, is the whole text.
class TLineEditAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
public:
    explicit TLineEditAccessible(QLineEdit* Edit)
        : QAccessibleWidget(Edit, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType Type) override {
        if (Type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (Type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(Type);
    }
    QString text(QAccessible::Text Kind) const override {
        QString Text = Kind == QAccessible::Value ? Shown() : QAccessibleWidget::text(Kind);
        if (Text.isEmpty() && Kind == QAccessible::Description)
            Text = Edit()->placeholderText();
        return Text;
    }
    void setText(QAccessible::Text Kind, const QString& Text) override {
        if (Kind == QAccessible::Value && !Edit()->isReadOnly())
            Edit()->setText(Text);
        else
            QAccessibleWidget::setText(Kind, Text);
    }
    QAccessible::State state() const override {
        QAccessible::State State = QAccessibleWidget::state();
        State.readOnly = Edit()->isReadOnly();
        State.editable = !Edit()->isReadOnly();
        State.passwordEdit = Edit()->echoMode() != QLineEdit::Normal;
        State.selectableText = true;
        return State;
    }

    // QAccessibleTextInterface
    void addSelection(int Start, int End) override { setSelection(0, Start, End); }
    QString attributes(int, int* Start, int* End) const override {
        *Start = 0;
        *End = characterCount();
        return {};
    }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    QRect characterRect(int Offset) const override {
        const QFontMetrics Metrics(Edit()->font());
        const QString Text = Shown();
        const QRect Cursor = Edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int Here = Metrics.horizontalAdvance(Text.left(Edit()->cursorPosition()));
        const int X = Cursor.center().x() - Here + Metrics.horizontalAdvance(Text.left(Offset));
        const QRect Local(X, Cursor.top(), Metrics.horizontalAdvance(Text.mid(Offset, 1)),
                          Cursor.height());
        return QRect(Edit()->mapToGlobal(Local.topLeft()), Local.size());
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    int offsetAtPoint(const QPoint& Point) const override {
        return Edit()->cursorPositionAt(Edit()->mapFromGlobal(Point));
    }
    void selection(int Index, int* Start, int* End) const override {
        *Start = *End = 0;
        if (Index == 0 && Edit()->hasSelectedText()) {
            *Start = Edit()->selectionStart();
            *End = *Start + int(Edit()->selectedText().size());
        }
    }
    QString text(int Start, int End) const override { return Shown().mid(Start, End - Start); }
    int characterCount() const override { return int(Shown().size()); }
    void removeSelection(int) override { Edit()->deselect(); }
    void setCursorPosition(int Position) override { Edit()->setCursorPosition(Position); }
    void setSelection(int, int Start, int End) override {
        Edit()->setSelection(Start, End - Start);
    }
    void scrollToSubstring(int, int End) override { Edit()->setCursorPosition(End); }

    // QAccessibleEditableTextInterface
    void deleteText(int Start, int End) override { replaceText(Start, End, QString()); }
    void insertText(int Offset, const QString& Text) override { replaceText(Offset, Offset, Text); }
    void replaceText(int Start, int End, const QString& Text) override {
        if (!Edit()->isReadOnly())
            Edit()->setText(Edit()->text().replace(Start, End - Start, Text));
    }

private:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
    // What the field shows: a password's stand-ins, not its letters.
    QString Shown() const {
        return Edit()->echoMode() == QLineEdit::Normal ? Edit()->text() : Edit()->displayText();
    }
};

// A closed list box as Qt 6.4 shows it on Linux, with its choice as its text too: Qt's bridge
// there has no selection to show, so that Orca, which reads a box's value from its selected
// item or else from its text, finds none for where-am-I («Играть: combo box.»).
class TComboAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TComboAccessible(QComboBox* Box) : QAccessibleWidget(Box, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType Type) override {
        if (Type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(Type);
    }
    // The label is the box's by its relation; its name is its choice, as Qt's.
    QString text(QAccessible::Text Kind) const override {
        if ((Kind == QAccessible::Name && Box()->accessibleName().isEmpty()) ||
            Kind == QAccessible::Value)
            return Box()->currentText();
        return QAccessibleWidget::text(Kind);
    }
    QAccessibleInterface* child(int Index) const override {
        return Index == 0 ? QAccessible::queryAccessibleInterface(Box()->view()) : nullptr;
    }
    int childCount() const override { return 1; }
    int indexOfChild(const QAccessibleInterface* Child) const override {
        return Child && Child->object() == Box()->view() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QStringList actionNames() const override {
        return {showMenuAction(), pressAction()};
    }
    void doAction(const QString& Action) override {
        if (Action != showMenuAction() && Action != pressAction())
            return;
        if (Box()->view()->isVisible())
            Box()->hidePopup();
        else
            Box()->showPopup();
    }

    // QAccessibleTextInterface: the choice, read only
    void addSelection(int, int) override {}
    QString attributes(int, int* Start, int* End) const override {
        *Start = 0;
        *End = characterCount();
        return {};
    }
    int cursorPosition() const override { return 0; }
    QRect characterRect(int) const override { return {}; }
    int selectionCount() const override { return 0; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void selection(int, int* Start, int* End) const override { *Start = *End = 0; }
    QString text(int Start, int End) const override {
        return Box()->currentText().mid(Start, End - Start);
    }
    int characterCount() const override { return int(Box()->currentText().size()); }
    void removeSelection(int) override {}
    void setCursorPosition(int) override {}
    void setSelection(int, int, int) override {}
    void scrollToSubstring(int, int) override {}

private:
    QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }
};

// Qt 6.4 tells readers that a text field's caret moved, and its selection, before it tells them
// that the field has the focus; Orca then takes the field for the one it was already at and
// says nothing of it, the first time an empty field has the focus. What the field tells while
// it takes the focus is held back: the focus, told after it, brings the reader to read it all.
void DropCaretNews(QAccessibleEvent* Event) {
    if (Event->type() == QAccessible::TextCaretMoved ||
        Event->type() == QAccessible::TextSelectionChanged)
        return;
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(Event);
    QAccessible::installUpdateHandler(DropCaretNews);
}

class TFocusFirst : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() != QEvent::FocusIn || !QAccessible::isActive() ||
            !qobject_cast<QLineEdit*>(Watched))
            return false;
        const QAccessible::UpdateHandler Before = QAccessible::installUpdateHandler(DropCaretNews);
        if (Before) { // someone else's: theirs to have
            QAccessible::installUpdateHandler(Before);
            return false;
        }
        Watched->event(Event); // the field's own taking of the focus, held back
        QAccessible::installUpdateHandler(nullptr);
        return true;
    }
};

QAccessibleInterface* Factory(const QString&, QObject* Object) {
    if (auto* View = qobject_cast<TVisualChessBoard*>(Object))
        return new TBoardAccessible(View);
    if (auto* Edit = qobject_cast<QLineEdit*>(Object))
        return new TLineEditAccessible(Edit);
#ifndef Q_OS_WIN // Windows' readers have the value from Qt's own
    if (auto* Box = qobject_cast<QComboBox*>(Object); Box && !Box->isEditable())
        return new TComboAccessible(Box);
#endif
    return nullptr;
}

class TClockAccessible : public QAccessibleWidget {
public:
    explicit TClockAccessible(QLabel* Clock) : QAccessibleWidget(Clock, QAccessible::StaticText) {}

    QString text(QAccessible::Text Text) const override {
        if (Text == QAccessible::Name)
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(Text);
    }
};

// A line that tells what the window is doing, each new text of which is announced: as a status
// bar, Orca leaves it out of the window's own text that it reads before an announcement, which
// would say it twice.
class TStatusAccessible : public QAccessibleWidget {
public:
    explicit TStatusAccessible(QLabel* Status) : QAccessibleWidget(Status, QAccessible::StatusBar) {}

    QString text(QAccessible::Text Text) const override {
        if (Text == QAccessible::Name)
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(Text);
    }
};

class TRadioGroup : public QObject {
public:
    TRadioGroup(const QList<QRadioButton*>& Group, QObject* Parent)
        : QObject(Parent), Group(Group) {
        for (QRadioButton* Button : Group)
            Button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        auto* Button = static_cast<QRadioButton*>(Watched);
        if (Event->type() == QEvent::Shortcut) {
            Button->setChecked(true); // Qt's own click comes only after the focus
            return false;
        }
        if (Event->type() != QEvent::KeyPress)
            return false;
        const auto* Key = static_cast<QKeyEvent*>(Event);
        if ((Key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        int Step = 0;
        switch (Key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            Step = -1;
            break;
        case Qt::Key_Down:
        case Qt::Key_Right:
            Step = 1;
            break;
        default:
            return false;
        }
        const qsizetype At = Group.indexOf(Button);
        const qsizetype To = (At + Step + Group.size()) % Group.size();
        Group[To]->setChecked(true);
        Group[To]->setFocus(Qt::TabFocusReason);
        return true;
    }

private:
    const QList<QRadioButton*> Group;
};

// Where the announcements hang: Orca names the role of a notification before its words
// («уведомление», a second each time), except for one that belongs to a status bar. It has no
// object and shows nothing; the window does not count it among its children.
class TAnnouncementsAccessible : public QAccessibleInterface {
public:
    explicit TAnnouncementsAccessible(QWidget* Window) : FWindow(Window) {}

    bool isValid() const override { return FWindow; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FWindow ? FWindow->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return FWindow ? QAccessible::queryAccessibleInterface(FWindow.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    QAccessible::State state() const override { return {}; }

private:
    QPointer<QWidget> FWindow;
};

// What Orca reads when it shows: its name.
class TNotificationAccessible : public QAccessibleInterface {
public:
    TNotificationAccessible(QAccessible::Id Bar, const QString& Text) : Bar(Bar), Text(Text) {}

    bool isValid() const override { return parent() && parent()->isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::accessibleInterface(Bar); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text Kind) const override {
        return Kind == QAccessible::Name ? Text : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    const QAccessible::Id Bar;
    const QString Text;
};

// Notifications kept for a reader that is still behind with its events.
constexpr std::size_t KeptNotifications = 16;

// Orca speaks a notification each time it is shown, reading its name when it comes to the
// event: each announcement is a notification of its own, so that a reader that is behind still
// reads each one's own words. The picture has nothing to show. One for each window, which
// keeps it.
class TAnnouncements : public QObject {
public:
    explicit TAnnouncements(QWidget* Window) : QObject(Window), Window(Window) {}
    TAnnouncements(const TAnnouncements&) = delete;
    TAnnouncements& operator=(const TAnnouncements&) = delete;
    ~TAnnouncements() override {
        for (QAccessible::Id Id : Ids)
            QAccessible::deleteAccessibleInterface(Id);
        if (Bar)
            QAccessible::deleteAccessibleInterface(Bar);
    }

    void Show(const QString& Text) {
        if (!Bar)
            Bar = QAccessible::registerAccessibleInterface(new TAnnouncementsAccessible(Window));
        Ids.push_back(
            QAccessible::registerAccessibleInterface(new TNotificationAccessible(Bar, Text)));
        if (Ids.size() > KeptNotifications) {
            QAccessible::deleteAccessibleInterface(Ids.front());
            Ids.pop_front();
        }
        QAccessibleEvent Shown(QAccessible::accessibleInterface(Ids.back()),
                               QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&Shown);
    }

private:
    QWidget* const Window;
    QAccessible::Id Bar = 0;         // kept by Qt's registry, made with the first
    std::deque<QAccessible::Id> Ids; // kept by Qt's registry
};

} // namespace

void InstallBoardAccessible() {
    static const bool Installed = (QAccessible::installFactory(Factory),
                                   qApp->installEventFilter(new TFocusFirst(qApp)), true);
    (void)Installed;
}

void MakeClockAccessible(QLabel* Clock) {
    // Registered before anyone asks, it stands in for the interface Qt would make.
    QAccessible::registerAccessibleInterface(new TClockAccessible(Clock));
    Clock->setAccessibleName(QStringLiteral("Время игры"));
}

void MakeStatusAccessible(QLabel* Status) {
    QAccessible::registerAccessibleInterface(new TStatusAccessible(Status));
}

void MakeRadioGroupAccessible(const QList<QRadioButton*>& Group) {
    if (!Group.isEmpty())
        new TRadioGroup(Group, Group.front());
}

void Announce(QWidget* Window, const QString& Text) {
    if (!Window || !QAccessible::isActive())
        return;
    TAnnouncements* Shown = nullptr;
    for (QObject* Child : Window->children())
        if ((Shown = dynamic_cast<TAnnouncements*>(Child)))
            break;
    if (!Shown)
        Shown = new TAnnouncements(Window);
    Shown->Show(Text);
}

void MakeComboAccessible(QComboBox* Box) {
    QObject::connect(Box, &QComboBox::currentIndexChanged, Box, [Box] {
        if (Box->hasFocus() && !Box->view()->isVisible())
            Announce(Box->window(), Box->currentText());
    });
}
