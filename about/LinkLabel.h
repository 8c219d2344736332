// A label that shows one rich-text link and behaves as a link does for the keyboard and for
// accessibility clients: Tab lands on the link itself, Enter or Space opens it, and clients see
// a link they can press.
#pragma once

#include <QLabel>

class TLinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLinkLabel(QWidget* Parent = nullptr);

    // The layout's Hint, set by uic under this name: where the link leads, less TargetPrefix.
    const QString& Hint() const { return HintText; }
    void setHint(const QString& Hint) { HintText = Hint; }
    // Put before the hint to make the target, e.g. "mailto:" before a mail address.
    void SetTargetPrefix(const QString& Prefix) { TargetPrefix = Prefix; }
    QString Target() const { return TargetPrefix + HintText; }

    // Shows Caption as the link to Target, cut with an ellipsis where it would be wider than
    // Room pixels, so that only the caption clicks.
    void ShowCaption(const QString& Caption, int Room);
    // The caption whole, and as it stands on the screen.
    const QString& Caption() const { return WholeCaption; }
    const QString& ShownCaption() const { return Shown; }

    // Opens the link, as a click on it does.
    void Activate();

protected:
    void focusInEvent(QFocusEvent* Event) override;
    bool focusNextPrevChild(bool Next) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void ShowAnchor(const QString& Text);

    QString HintText;
    QString TargetPrefix;
    QString WholeCaption;
    QString Shown;
};
