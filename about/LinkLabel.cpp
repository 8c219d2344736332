#include "LinkLabel.h"

#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace {

// The link to clients: named by its caption, described by where it leads, pressed as a click.
class TLinkAccessible : public QAccessibleWidget {
public:
    explicit TLinkAccessible(TLinkLabel* Link) : QAccessibleWidget(Link, QAccessible::Link) {}

    QString text(QAccessible::Text Text) const override {
        const auto* Link = static_cast<const TLinkLabel*>(widget());
        if (Text == QAccessible::Name)
            return Link->Caption();
        if (Text == QAccessible::Description || Text == QAccessible::Value)
            return Target(Link->text());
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

    static QString Target(const QString& Html) {
        static const QRegularExpression Href(QStringLiteral("href=\"([^\"]*)\""));
        const QRegularExpressionMatch Match = Href.match(Html);
        return Match.hasMatch() ? QTextDocumentFragment::fromHtml(Match.captured(1)).toPlainText()
                                : QString();
    }
};

} // namespace

TLinkLabel::TLinkLabel(QWidget* Parent) : QLabel(Parent) {
    // Registered before anyone asks, it stands in for the plain label's interface; Qt's registry
    // lets it go with the label.
    QAccessible::registerAccessibleInterface(new TLinkAccessible(this));
}

QString TLinkLabel::Caption() const {
    return textFormat() == Qt::PlainText ? text()
                                         : QTextDocumentFragment::fromHtml(text()).toPlainText();
}

void TLinkLabel::Activate() {
    emit linkActivated(TLinkAccessible::Target(text()));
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
