#include "About.h"

#include "Resources.h"
#include "ui_About.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QUrl>
#include <QWindow>

#ifdef Q_OS_WIN
#include <windows.h>

#include <shellapi.h>
#endif

void ShellOpenTarget(QWidget* Owner, const QString& Target) {
#ifdef Q_OS_WIN
    // Any message about a target the shell cannot open belongs to the About window; the result
    // is not looked at, as the shell reports such a failure itself. Parameters and directory are
    // empty texts, not null pointers.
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

    // The layout's captions become links, reached by Tab, opened by Enter or Space.
    ui->lbemail->SetTargetPrefix(QStringLiteral("mailto:"));
    for (TLinkLabel* L : {ui->lbSite, ui->lbemail}) {
        ShowLink(L, L->text());
        L->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // A click leaves the focus where it was, so the mouse sees the window as it always was.
        L->setFocusPolicy(Qt::TabFocus);
    }
    FitLabels();
    // A screen reader's summary of the window skips labels of fewer than three words, the
    // program's name among them: the window's description carries it.
    setAccessibleDescription(ui->lbTitle->text());

    connect(ui->bbOk, &QPushButton::clicked, this, &TfmAbout::bbOkClick);
    connect(ui->lbSite, &QLabel::linkActivated, this, &TfmAbout::lbSiteClick);
    connect(ui->lbemail, &QLabel::linkActivated, this, &TfmAbout::lbemailClick);

    ShellOpen = [this](const QString& Target) { ShellOpenTarget(this, Target); };
}

TfmAbout::~TfmAbout() = default;

void TfmAbout::FitLabels() {
    // The fixed labels were laid out for the layout's own font; a wider one standing in for it
    // is made smaller until the text fits, rather than cut.
    for (QLabel* L : {ui->lbTitle, ui->lbVersionInfo, ui->lbMovraniLogo, ui->lbYearCopyRight}) {
        // Only what lies inside the window is seen, on both sides of a centred text.
        const int Seen = L->geometry().intersected(rect()).width();
        const int Room = L->alignment() & Qt::AlignHCenter ? 2 * Seen - L->width() : Seen;
        QFont Font = L->font();
        while (QFontMetrics(Font).horizontalAdvance(L->text()) > Room && Font.pointSizeF() > 6) {
            Font.setPointSizeF(Font.pointSizeF() - 0.5);
            L->setFont(Font);
        }
    }
    for (TLinkLabel* L : {ui->lbSite, ui->lbemail})
        ShowLink(L, L->Caption());
}

// The links are as wide as their captions, which the build settings choose, but end short of
// the OK button.
void TfmAbout::ShowLink(TLinkLabel* Link, const QString& Caption) {
    Link->ShowCaption(Caption, ui->bbOk->x() - LinkGap - Link->x());
}

void TfmAbout::bbOkClick() {
    close();
}

void TfmAbout::lbSiteClick() {
    if (ShellOpen)
        ShellOpen(ui->lbSite->Hint());
}

void TfmAbout::lbemailClick() {
    if (ShellOpen)
        ShellOpen(ui->lbemail->Target()); // "mailto:" and the hint
}

bool TfmAbout::eventFilter(QObject* Watched, QEvent* Event) {
    // The manager frames the window before it shows it; once shown, its frame is known.
    if (Watched == windowHandle() && Event->type() == QEvent::Expose && Centring &&
        windowHandle()->isExposed()) {
        Centring = false;
        // Unless someone has moved it meanwhile.
        if (const QMargins Frame = windowHandle()->frameMargins();
            Frame != GuessedFrame && geometry() == CentredAt)
            Centre(Frame);
    }
    return QDialog::eventFilter(Watched, Event);
}

void TfmAbout::showEvent(QShowEvent* Event) {
    if (!Placed && !Event->spontaneous()) {
        Placed = true;
        // Looked up now rather than at start-up: searching the desktop's icon theme would hold
        // up the main window's first frame.
        ui->bbOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton, nullptr, ui->bbOk));
        FitLabels();
        // Centred on the screen the first time, not over the owner as a dialog would be;
        // later showings keep the place where it was closed. The window manager's frame is not
        // known before the window is first mapped: the owner's stands in for it, and the real
        // one, once the manager has put it on, corrects the place.
        if (const QWidget* W = parentWidget() ? parentWidget()->window() : nullptr;
            W && W->isVisible()) {
            const QRect OwnerFrame = W->frameGeometry(), Owner = W->geometry();
            GuessedFrame =
                QMargins(Owner.left() - OwnerFrame.left(), Owner.top() - OwnerFrame.top(),
                         OwnerFrame.right() - Owner.right(), OwnerFrame.bottom() - Owner.bottom());
        }
        Centre(GuessedFrame);
        Centring = true;
        windowHandle()->installEventFilter(this);
    }
    QDialog::showEvent(Event);
}

void TfmAbout::Centre(const QMargins& Frame) {
    // The client area is placed, so that the frame around it lands centred.
    const QRect Outer = QStyle::alignedRect(layoutDirection(), Qt::AlignCenter,
                                            size().grownBy(Frame), screen()->availableGeometry());
    setGeometry(Outer.marginsRemoved(Frame));
    CentredAt = geometry();
}

void TfmAbout::hideEvent(QHideEvent* Event) {
    Centring = false;
    QDialog::hideEvent(Event);
}
