#include "Accessible.h"

#include "BoardAccessible.h"
#include "VChessBoard.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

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

QAccessibleInterface* Factory(const QString&, QObject* Object) {
    if (auto* View = qobject_cast<TVisualChessBoard*>(Object))
        return new TBoardAccessible(View);
    if (auto* Edit = qobject_cast<QLineEdit*>(Object))
        return new TLineEditAccessible(Edit);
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

} // namespace

void InstallBoardAccessible() {
    static const bool Installed = (QAccessible::installFactory(Factory), true);
    (void)Installed;
}

void MakeClockAccessible(QLabel* Clock) {
    // Registered before anyone asks, it stands in for the interface Qt would make.
    QAccessible::registerAccessibleInterface(new TClockAccessible(Clock));
    Clock->setAccessibleName(QStringLiteral("Время игры"));
}

void MakeRadioGroupAccessible(const QList<QRadioButton*>& Group) {
    if (!Group.isEmpty())
        new TRadioGroup(Group, Group.front());
}
