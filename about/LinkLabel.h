// A label that shows one rich-text link and behaves as a link does for the keyboard and for
// accessibility clients: Tab lands on the link itself, Enter or Space opens it, and clients see
// a link they can press.
#pragma once

#include <QLabel>

class TLinkLabel : public QLabel {
public:
    explicit TLinkLabel(QWidget* Parent = nullptr);

    // The link's text as it stands on the screen, without its markup.
    QString Caption() const;
    // Opens the link, as a click on it does.
    void Activate();

protected:
    void focusInEvent(QFocusEvent* Event) override;
    bool focusNextPrevChild(bool Next) override;
    void keyPressEvent(QKeyEvent* Event) override;
};
