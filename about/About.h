// The About window: title and version, the maker, a picture, a short text, and two links that
// the desktop opens, a web page and a new mail message. Also the program's icon.
#pragma once

#include <QDialog>
#include <QIcon>

#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace Ui {
class TfmAbout;
}

// The program's icon, for the application object: every window without an icon of its own
// shows it.
QIcon ApplicationIcon();

// Hands Target (a web address or a "mailto:" address) to the desktop's handler for it, on
// behalf of Owner. Whatever happens then is the desktop's business: nothing is reported back.
void ShellOpenTarget(QWidget* Owner, const QString& Target);

class TfmAbout : public QDialog {
    Q_OBJECT

public:
    explicit TfmAbout(QWidget* Owner = nullptr);
    ~TfmAbout() override;

    // The window's controls, reached by the names of its layout.
    QPushButton* bbOk = nullptr;
    QLabel* lbTitle = nullptr;
    QLabel* lbVersionInfo = nullptr;
    QPlainTextEdit* memAbout = nullptr;
    QLabel* lbSite = nullptr;
    QLabel* lbemail = nullptr;
    QLabel* lbMovraniLogo = nullptr;
    QLabel* lbYearCopyRight = nullptr;
    QFrame* bvPhoto = nullptr;
    QLabel* imgPhoto = nullptr;

    // Seam for the tests: both links go through ShellOpen; the default is ShellOpenTarget
    // with this window as the owner.
    std::function<void(const QString& Target)> ShellOpen;

    void bbOkClick();
    void lbSiteClick();
    void lbemailClick();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    std::unique_ptr<Ui::TfmAbout> ui;
    QObject* PressedLink = nullptr; // the link label the left button went down on
    bool Placed = false;            // the first showing has centred the window
};
