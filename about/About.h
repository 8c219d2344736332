// The About window: title and version, the maker, a picture, a short text, and two links that
// the desktop opens, a web page and a new mail message.
#pragma once

#include "LinkLabel.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class TfmAbout;
}

// Hands Target (a web address or a "mailto:" address) to the desktop's handler for it, on
// behalf of Owner. Whatever happens then is the desktop's business: nothing is reported back.
void ShellOpenTarget(QWidget* Owner, const QString& Target);

// The layout's controls (bbOk, lbSite, imgPhoto...) are the form's children under their layout
// names.
class TfmAbout : public QDialog {
    Q_OBJECT

public:
    explicit TfmAbout(QWidget* Owner = nullptr);
    ~TfmAbout() override;

    // Seam for the tests: both links go through ShellOpen; the default is ShellOpenTarget
    // with this window as the owner.
    std::function<void(const QString& Target)> ShellOpen;

    void bbOkClick();
    void lbSiteClick();
    void lbemailClick();

    // Shows Caption on lbSite or lbemail as a link that leads to its hint, short of OK.
    void ShowLink(TLinkLabel* Link, const QString& Caption);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;

private:
    std::unique_ptr<Ui::TfmAbout> ui;

    static constexpr int LinkGap = 6; // clear pixels between a link and the OK button

    void FitLabels();
    void Centre(const QMargins& Frame); // the window and Frame around it, centred on its screen

    bool Placed = false;   // the first showing has centred the window
    bool Centring = false; // the first showing waits for the real frame
    QMargins GuessedFrame; // the frame the first showing was centred with
    QRect CentredAt;       // where that put the window
};
