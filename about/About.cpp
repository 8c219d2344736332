#include "About.h"

#include "Resources.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QUrl>
#include <QWindow>

#ifdef Q_OS_WIN
#include "ShellExecuteOpen.h"
#endif

void ShellOpenTarget(QWidget* Owner, const QString& Target) {
#ifdef Q_OS_WIN
    // Any message about a target the shell cannot open belongs to the About window.
    ShellExecuteOpen(reinterpret_cast<void*>(Owner->winId()), Target.toLocal8Bit().constData());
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
                         Qt::MSWindowsFixedSizeDialogHint) {
    InitResources();
    setupUi(this);

    FitLabels();

    connect(bbOk, &QPushButton::clicked, this, &TfmAbout::bbOkClick);
    lbSite->installEventFilter(this);
    lbemail->installEventFilter(this);

    ShellOpen = [this](const QString& Target) { ShellOpenTarget(this, Target); };
}

TfmAbout::~TfmAbout() = default;

void TfmAbout::FitLabels() {
    // The fixed labels were laid out for the designed font; a wider one standing in for it is
    // made smaller until the text fits, rather than cut.
    for (QLabel* L : {lbTitle, lbVersionInfo, lbMovraniLogo, lbYearCopyRight}) {
        // Only what lies inside the window is seen, on both sides of a centred text.
        const int Seen = L->geometry().intersected(rect()).width();
        const int Room = L->alignment() & Qt::AlignHCenter ? 2 * Seen - L->width() : Seen;
        QFont Font = L->font();
        while (QFontMetrics(Font).horizontalAdvance(L->text()) > Room && Font.pointSizeF() > 6) {
            Font.setPointSizeF(Font.pointSizeF() - 0.5);
            L->setFont(Font);
        }
    }
    // The links are as wide as their captions, which the build settings choose, but end short
    // of the OK button: a longer caption is cut with an ellipsis, and only the caption clicks.
    for (QLabel* L : {lbSite, lbemail}) {
        L->adjustSize();
        const int Room = bbOk->x() - LinkGap - L->x();
        if (L->width() > Room) {
            const int Margins = L->width() - L->fontMetrics().horizontalAdvance(L->text());
            L->setText(L->fontMetrics().elidedText(L->text(), Qt::ElideRight, Room - Margins));
            L->adjustSize();
        }
    }
}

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
    // The manager frames the window before it shows it; once shown, its frame is known.
    if (Watched == windowHandle() && Event->type() == QEvent::Expose && Centring &&
        windowHandle()->isExposed()) {
        Centring = false;
        // Unless someone has moved it meanwhile.
        if (const QMargins Frame = windowHandle()->frameMargins();
            Frame != GuessedFrame && geometry() == CentredAt)
            Centre(Frame);
    }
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
