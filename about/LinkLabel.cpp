#include "LinkLabel.h"

#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QKeyEvent>

namespace {

// The link to clients: named by its caption, described by where it leads, pressed as a click.
class TLinkAccessible : public QAccessibleWidget {
public:
    explicit TLinkAccessible(TLinkLabel* Link) : QAccessibleWidget(Link, QAccessible::Link) {}

    QString text(QAccessible::Text Text) const override {
        const auto* Link = static_cast<const TLinkLabel*>(widget());
        if (Text == QAccessible::Name)
            return Link->ShownCaption();
        if (Text == QAccessible::Description || Text == QAccessible::Value)
            return Link->Target();
        return QAccessibleWidget::text(Text);
    }
    QStringList actionNames() const override {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& Action) override {
        if (Action == pressAction())
            static_cast<TLinkLabel*>(widget())->Activate();
        else
            QAccessibleWidget::doAction(Action);
    }
};

} // namespace

TLinkLabel::TLinkLabel(QWidget* Parent) : QLabel(Parent) {
    // Registered before anyone asks, it stands in for the plain label's interface; Qt's registry
    // lets it go with the label.
    QAccessible::registerAccessibleInterface(new TLinkAccessible(this));
}

void TLinkLabel::ShowCaption(const QString& Caption, int Room) {
    WholeCaption = Caption;
    ShowAnchor(Caption);
    if (width() > Room) {
        const int Margins = width() - fontMetrics().horizontalAdvance(Caption);
        ShowAnchor(fontMetrics().elidedText(Caption, Qt::ElideRight, Room - Margins));
    }
}

// The anchor's address is the target, for clients that read it; a click goes by the hint as
// it is then, not by the address.
void TLinkLabel::ShowAnchor(const QString& Text) {
    Shown = Text;
    setTextFormat(Qt::RichText);
    setText(QStringLiteral("<a href=\"%1\" style=\"color: #0000ff\">%2</a>")
                .arg(Target().toHtmlEscaped(), Text.toHtmlEscaped()));
    adjustSize();
}

void TLinkLabel::Activate() {
    emit linkActivated(Target());
}

// Tab into the label lands on its link, which then shows the focus; a plain QLabel takes a
// second Tab for that.
void TLinkLabel::focusInEvent(QFocusEvent* Event) {
    QLabel::focusInEvent(Event);
    if (Event->reason() == Qt::TabFocusReason || Event->reason() == Qt::BacktabFocusReason)
        QLabel::focusNextPrevChild(Event->reason() == Qt::TabFocusReason);
}

// Tab and Shift+Tab leave the label's one link for the next control: going back, QLabel's text
// control would look for a link before the one with the focus, find that very link and keep
// the focus.
bool TLinkLabel::focusNextPrevChild(bool Next) {
    return QWidget::focusNextPrevChild(Next);
}

// Enter opens the link through the label's own text control; Space as on a button.
void TLinkLabel::keyPressEvent(QKeyEvent* Event) {
    if (Event->key() == Qt::Key_Space && Event->modifiers() == Qt::NoModifier) {
        Activate();
        return;
    }
    QLabel::keyPressEvent(Event);
}
