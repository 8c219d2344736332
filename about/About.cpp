#include "About.h"

#include "ui_About.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QUrl>

#ifdef Q_OS_WIN
#include <windows.h>

#include <shellapi.h>
#endif

// The pictures are compiled into this static library; nothing else refers to them, so the
// linker would leave them out unless they are registered by hand.
static void InitResources() {
    static const bool Registered = [] {
        Q_INIT_RESOURCE(Zarvel);
        return true;
    }();
    (void)Registered;
}

QIcon ApplicationIcon() {
    InitResources();
    // The sizes a window's icon is drawn at, so none is scaled from another; 32 is the design's.
    // 256 is left to the icon theme: handed to every window it would hold up start-up by a
    // millisecond or two.
    QIcon Icon(QStringLiteral(":/icons/MainIcon.png"));
    for (int Size : {16, 22, 24, 48, 64, 128})
        Icon.addFile(QStringLiteral(":/icons/MainIcon%1.png").arg(Size));
    return Icon;
}

void ShellOpenTarget(QWidget* Owner, const QString& Target) {
#ifdef Q_OS_WIN
    // Any message about a target the shell cannot open belongs to the About window.
    ShellExecuteA(reinterpret_cast<HWND>(Owner->winId()), "open", Target.toLocal8Bit().constData(),
                  "", "", SW_SHOWNORMAL);
#else
    (void)Owner;
    QDesktopServices::openUrl(QUrl(Target));
#endif
}

TfmAbout::TfmAbout(QWidget* Owner)
    // Title bar with the system menu and the close button only: the window is never resized,
    // minimised or maximised.
    : QDialog(Owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::TfmAbout>()) {
    InitResources();
    ui->setupUi(this);
    bbOk = ui->bbOk;
    lbTitle = ui->lbTitle;
    lbVersionInfo = ui->lbVersionInfo;
    memAbout = ui->memAbout;
    lbSite = ui->lbSite;
    lbemail = ui->lbemail;
    lbMovraniLogo = ui->lbMovraniLogo;
    lbYearCopyRight = ui->lbYearCopyRight;
    bvPhoto = ui->bvPhoto;
    imgPhoto = ui->imgPhoto;

    // The links are as wide as their captions, which the build settings choose.
    lbSite->adjustSize();
    lbemail->adjustSize();

    connect(bbOk, &QPushButton::clicked, this, &TfmAbout::bbOkClick);
    lbSite->installEventFilter(this);
    lbemail->installEventFilter(this);

    ShellOpen = [this](const QString& Target) { ShellOpenTarget(this, Target); };
}

TfmAbout::~TfmAbout() = default;

void TfmAbout::bbOkClick() {
    close();
}

void TfmAbout::lbSiteClick() {
    if (ShellOpen)
        ShellOpen(lbSite->property("Hint").toString());
}

void TfmAbout::lbemailClick() {
    if (ShellOpen)
        ShellOpen(QStringLiteral("mailto:") + lbemail->property("Hint").toString());
}

bool TfmAbout::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched != lbSite && Watched != lbemail)
        return QDialog::eventFilter(Watched, Event);
    if (Event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton)
            PressedLink = Watched;
    } else if (Event->type() == QEvent::MouseButtonRelease) {
        const auto* Mouse = static_cast<QMouseEvent*>(Event);
        // A click is the left button pressed and let go on the same link; sliding off the
        // link before letting go cancels it, as on a button.
        if (Mouse->button() == Qt::LeftButton && PressedLink == Watched) {
            PressedLink = nullptr;
            if (static_cast<QWidget*>(Watched)->rect().contains(Mouse->position().toPoint()))
                Watched == lbSite ? lbSiteClick() : lbemailClick();
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

void TfmAbout::showEvent(QShowEvent* Event) {
    if (!Placed && !Event->spontaneous()) {
        Placed = true;
        // Looked up now rather than at start-up: searching the desktop's icon theme would hold
        // up the main window's first frame.
        bbOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton, nullptr, bbOk));
        // Centred on the screen the first time, not over the owner as a dialog would be;
        // later showings keep the place where it was closed. The frame is not known before
        // the window is first mapped: the owner's stands in for it.
        QSize Frame(0, 0);
        if (const QWidget* W = parentWidget() ? parentWidget()->window() : nullptr;
            W && W->isVisible())
            Frame = W->frameGeometry().size() - W->geometry().size();
        move(QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, size() + Frame,
                                 screen()->availableGeometry())
                 .topLeft());
    }
    QDialog::showEvent(Event);
}
