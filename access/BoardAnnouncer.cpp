#include "BoardAnnouncer.h"

#include "VChessBoard.h"

#include <QAccessibleInterface>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <deque>

namespace {

// Where the announcements hang: Orca names the role of a notification before its words
// («уведомление», a second each time), except for one that belongs to a status bar. It has no
// object and shows nothing; the window does not count it among its children.
class TAnnouncementsAccessible : public QAccessibleInterface {
public:
    explicit TAnnouncementsAccessible(QWidget* Window) : FWindow(Window) {}

    bool isValid() const override { return FWindow; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FWindow ? FWindow->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return FWindow ? QAccessible::queryAccessibleInterface(FWindow.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    QAccessible::State state() const override { return {}; }

private:
    QPointer<QWidget> FWindow;
};

// What Orca reads when it shows: its name.
class TNotificationAccessible : public QAccessibleInterface {
public:
    TNotificationAccessible(QAccessible::Id Bar, const QString& Text) : Bar(Bar), Text(Text) {}

    bool isValid() const override { return parent() && parent()->isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::accessibleInterface(Bar); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text Kind) const override {
        return Kind == QAccessible::Name ? Text : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    const QAccessible::Id Bar;
    const QString Text;
};

// Notifications kept for a reader that is still behind with its events.
constexpr std::size_t KeptNotifications = 16;

} // namespace

// Orca speaks a notification each time it is shown, reading its name when it comes to the
// event: each announcement is a notification of its own, so that a reader that is behind still
// reads each one's own words. The picture has nothing to show.
class TBoardAnnouncer::TNotifications {
public:
    TNotifications() = default;
    TNotifications(const TNotifications&) = delete;
    TNotifications& operator=(const TNotifications&) = delete;
    ~TNotifications() {
        for (QAccessible::Id Id : Ids)
            QAccessible::deleteAccessibleInterface(Id);
        if (Bar)
            QAccessible::deleteAccessibleInterface(Bar);
    }

    void Show(QWidget* Window, const QString& Text) {
        if (!Bar)
            Bar = QAccessible::registerAccessibleInterface(new TAnnouncementsAccessible(Window));
        Ids.push_back(
            QAccessible::registerAccessibleInterface(new TNotificationAccessible(Bar, Text)));
        if (Ids.size() > KeptNotifications) {
            QAccessible::deleteAccessibleInterface(Ids.front());
            Ids.pop_front();
        }
        QAccessibleEvent Shown(QAccessible::accessibleInterface(Ids.back()),
                               QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&Shown);
    }

private:
    QAccessible::Id Bar = 0;         // kept by Qt's registry, made with the first
    std::deque<QAccessible::Id> Ids; // kept by Qt's registry
};

TBoardAnnouncer::TBoardAnnouncer(TVisualChessBoard* View)
    : QObject(View), FView(View), Notifications(std::make_unique<TNotifications>()) {
    connect(View, &TVisualChessBoard::OnEdge, this, [this] { Say(EdgeText()); });
}

TBoardAnnouncer::~TBoardAnnouncer() = default;

bool TBoardAnnouncer::Listening() const {
    return Spoken || QAccessible::isActive();
}

void TBoardAnnouncer::Say(const QString& Text) {
    if (!Listening())
        return;
    FParts << Text;
    if (!std::exchange(FFlushPending, true))
        QTimer::singleShot(0, this, &TBoardAnnouncer::Flush);
}

void TBoardAnnouncer::Step(const TChessBoard& Board, TBoardPos From, TBoardPos To,
                           std::optional<TBoardPos> Taken, bool WasKing) {
    ++FSteps;
    if (!Listening())
        return;
    const TDraught* Piece = Board.GetDraught(To.Col, To.Row);
    const QString Text =
        StepText(From, To, Taken, !WasKing && Piece && Piece->King() == DraughtKing);
    FLastTurn = std::exchange(FTurnSaid, false) ? Text : FLastTurn + QStringLiteral(". ") + Text;
    // A capture that goes on says where the piece may land next.
    Say(Taken ? Text + CaptureGoesOnText(Board, To) : Text);
}

void TBoardAnnouncer::Turn(const TChessBoard& Board, int Color) {
    FTurnSaid = true;
    if (!Listening())
        return;
    FTurn = TurnText(Board, Color);
    if (!std::exchange(FFlushPending, true))
        QTimer::singleShot(0, this, &TBoardAnnouncer::Flush);
}

void TBoardAnnouncer::End(const QString& Text) {
    if (!Listening())
        return;
    FTurn.clear();
    FParts << Text;
    Flush();
}

void TBoardAnnouncer::Reset() {
    FParts.clear();
    FTurn.clear();
    FLastTurn.clear();
    FTurnSaid = true;
}

void TBoardAnnouncer::Flush() {
    FFlushPending = false;
    if (!FTurn.isEmpty())
        FParts << std::exchange(FTurn, {});
    if (FParts.isEmpty())
        return;
    const QString Text = std::exchange(FParts, {}).join(QStringLiteral(". "));
    if (Spoken) {
        Spoken(Text);
        return;
    }
    Notifications->Show(FView->window(), Text);
}
