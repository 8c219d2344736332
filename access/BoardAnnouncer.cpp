#include "BoardAnnouncer.h"

#include "Notation.h"
#include "Turns.h"
#include "VChessBoard.h"

#include <QAccessibleInterface>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <deque>

namespace {

// Books' order: by rows from 1, each row from a (the view's columns run from h).
bool BooksOrder(TBoardPos A, TBoardPos B) {
    return A.Row != B.Row ? A.Row < B.Row : A.Col > B.Col;
}

std::vector<TBoardPos> Sorted(const TPosList& List) {
    std::vector<TBoardPos> Cells;
    if (List)
        Cells.assign(List->begin(), List->end());
    std::sort(Cells.begin(), Cells.end(), BooksOrder);
    return Cells;
}

QString At(TBoardPos Cell) {
    return QString::fromStdString(CellName(Cell));
}

// What Orca reads when it shows: its name, after the word for a notification.
class TNotificationAccessible : public QAccessibleInterface {
public:
    TNotificationAccessible(QWidget* Window, const QString& Text) : FWindow(Window), Text(Text) {}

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
    QString text(QAccessible::Text Kind) const override {
        return Kind == QAccessible::Name ? Text : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    QPointer<QWidget> FWindow;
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
    }

    void Show(QWidget* Window, const QString& Text) {
        Ids.push_back(
            QAccessible::registerAccessibleInterface(new TNotificationAccessible(Window, Text)));
        if (Ids.size() > KeptNotifications) {
            QAccessible::deleteAccessibleInterface(Ids.front());
            Ids.pop_front();
        }
        QAccessibleEvent Shown(QAccessible::accessibleInterface(Ids.back()),
                               QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&Shown);
    }

private:
    std::deque<QAccessible::Id> Ids; // kept by Qt's registry
};

QString CellList(const std::vector<TBoardPos>& Cells) {
    QStringList Names;
    for (TBoardPos Cell : Cells)
        Names << At(Cell);
    return Names.join(QStringLiteral(", "));
}

QString StepText(TBoardPos From, TBoardPos To, std::optional<TBoardPos> Taken, bool Crowned) {
    QString Text = Taken ? At(From) + u':' + At(To) + QStringLiteral(", ") + At(*Taken) +
                               QStringLiteral(" побита")
                         : At(From) + u'–' + At(To);
    if (Crowned)
        Text += QStringLiteral(", дамка");
    return Text;
}

QString TurnText(const TChessBoard& Board, int Color) {
    QString Text =
        Color == ColorWhite ? QStringLiteral("ходят белые") : QStringLiteral("ходят черные");
    if (const TPosList Capturing = Board.GetCapturingDraughts(Color); !Capturing->Empty())
        Text += QStringLiteral(", нужно бить: ") + CellList(Sorted(Capturing));
    return Text;
}

QString SelectionText(const TChessBoard& Board, int Col, int Row) {
    TPosList Moves, Landings, Captured;
    Board.FindMoves(Col, Row, Moves, Landings, Captured);
    QString Text = At({Col, Row}) + QStringLiteral(" выбрана, ");
    if (!Landings->Empty())
        return Text + QStringLiteral("взятие: ") + CellList(Sorted(Landings));
    if (!Moves->Empty())
        return Text + QStringLiteral("ходы: ") + CellList(Sorted(Moves));
    return Text + QStringLiteral("ходов нет");
}

QString RefusalText(const TChessBoard& Board, int Color, std::optional<TBoardPos> Selected,
                    bool InCapture, int Col, int Row) {
    if (InCapture && Selected) {
        TPosList Moves, Landings, Captured;
        Board.FindMoves(Selected->Col, Selected->Row, Moves, Landings, Captured);
        return QStringLiteral("сюда нельзя, бить дальше: ") + CellList(Sorted(Landings));
    }
    if (const TDraught* Draught = Board.GetDraught(Col, Row)) {
        if (Draught->Color() != Color)
            return QStringLiteral("не ваша шашка");
        if (const TPosList Capturing = Board.GetCapturingDraughts(Color); !Capturing->Empty())
            return QStringLiteral("нужно бить: ") + CellList(Sorted(Capturing));
        return QStringLiteral("ходов нет");
    }
    return Selected ? QStringLiteral("сюда нельзя") : QStringLiteral("нет шашки");
}

QString PositionText(const TChessBoard& Board) {
    struct TKind {
        int Color;
        bool King;
        const char16_t* Title;
    };
    static constexpr TKind Kinds[] = {{ColorWhite, false, u"белые шашки"},
                                      {ColorWhite, true, u"белые дамки"},
                                      {ColorBlack, false, u"черные шашки"},
                                      {ColorBlack, true, u"черные дамки"}};
    QStringList Parts;
    for (const TKind& Kind : Kinds) {
        std::vector<TBoardPos> Cells;
        for (int Row = 1; Row <= 8; ++Row)
            for (int Col = 8; Col >= 1; --Col)
                if (const TDraught* D = Board.GetDraught(Col, Row);
                    D && D->Color() == Kind.Color && (D->King() == DraughtKing) == Kind.King)
                    Cells.push_back({Col, Row});
        Parts << QString::fromUtf16(Kind.Title) + QStringLiteral(": ") +
                     (Cells.empty() ? QStringLiteral("нет") : CellList(Cells));
    }
    return Parts.join(QStringLiteral(". "));
}

QString TurnsText(TChessBoard& Board, int Color) {
    QStringList Turns;
    for (const TTurn& Turn : ListTurns(Board, Color)) {
        QString Text = At(Turn.From);
        for (TBoardPos Cell : Turn.Path)
            Text += (Turn.Capture ? u':' : u'–') + At(Cell);
        Turns << Text;
    }
    return Turns.isEmpty() ? QStringLiteral("ходов нет")
                           : QStringLiteral("ходы: ") + Turns.join(QStringLiteral(", "));
}

std::optional<TBoardPos> NextMovablePiece(TChessBoard& Board, int Color, TBoardPos From,
                                          bool Forward) {
    std::vector<TBoardPos> Pieces;
    for (const TTurn& Turn : ListTurns(Board, Color))
        if (std::find(Pieces.begin(), Pieces.end(), Turn.From) == Pieces.end())
            Pieces.push_back(Turn.From);
    if (Pieces.empty())
        return std::nullopt;
    std::sort(Pieces.begin(), Pieces.end(), BooksOrder);
    if (Forward) {
        const auto After = std::upper_bound(Pieces.begin(), Pieces.end(), From, BooksOrder);
        return After == Pieces.end() ? Pieces.front() : *After;
    }
    const auto Before = std::lower_bound(Pieces.begin(), Pieces.end(), From, BooksOrder);
    return Before == Pieces.begin() ? Pieces.back() : *std::prev(Before);
}

TBoardAnnouncer::TBoardAnnouncer(TVisualChessBoard* View)
    : QObject(View), FView(View), Notifications(std::make_unique<TNotifications>()) {}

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
    TPosList Moves, Landings, Captured;
    if (Taken)
        Board.FindMoves(To.Col, To.Row, Moves, Landings, Captured);
    Say(Landings && !Landings->Empty()
            ? Text + QStringLiteral(", бить дальше: ") + CellList(Sorted(Landings))
            : Text);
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
