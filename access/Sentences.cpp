#include "Sentences.h"

#include "Notation.h"
#include "Turns.h"

#include <QStringList>

#include <algorithm>

namespace {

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

QString SideText(int Color) {
    return Color == ColorWhite ? QStringLiteral("белые") : QStringLiteral("черные");
}

} // namespace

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

QString CaptureGoesOnText(const TChessBoard& Board, TBoardPos At) {
    TPosList Moves, Landings, Captured;
    Board.FindMoves(At.Col, At.Row, Moves, Landings, Captured);
    return Landings && !Landings->Empty()
               ? QStringLiteral(", бить дальше: ") + CellList(Sorted(Landings))
               : QString();
}

QString TurnText(const TChessBoard& Board, int Color) {
    QString Text = QStringLiteral("ходят ") + SideText(Color);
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

QString LastTurnText(const QString& Steps) {
    return Steps.isEmpty() ? QStringLiteral("ходов еще не было")
                           : QStringLiteral("последний ход: ") + Steps;
}

QString TurnAndTimeText(const TChessBoard& Board, int Color, const QString& Clock) {
    return TurnText(Board, Color) + QStringLiteral(", время игры ") + Clock;
}

QString EdgeText() {
    return QStringLiteral("край доски");
}

QString ComputerThinksText() {
    return QStringLiteral("компьютер думает");
}

QString NotYourTurnText() {
    return QStringLiteral("сейчас ход соперника");
}

QString GameOverRefusalText() {
    return QStringLiteral("игра окончена");
}

QString GameOverBoxText() {
    return QStringLiteral("Игра закончена");
}

QString WinnerBoxText(int Color) {
    return Color == ColorWhite ? QStringLiteral("Победила команда \"Белых\"")
                               : QStringLiteral("Победила команда \"Черных\"");
}

QString WinnerBoxCaption(int Color) {
    return Color == ColorWhite ? QStringLiteral("Победили Белые!")
                               : QStringLiteral("Победили Черные!");
}

QString EndAnnouncement(int Winner) {
    return WinnerBoxText(Winner) + QStringLiteral(". Победили ") + SideText(Winner) +
           QStringLiteral(", игра окончена");
}

QString TakenBackText(const QStringList& Turns) {
    return (Turns.size() == 1 ? QStringLiteral("взят назад ход ")
                              : QStringLiteral("взяты назад ходы ")) +
           Turns.join(QStringLiteral(", "));
}

QString PlayedAgainText(const QString& Turn) {
    return QStringLiteral("ход возвращен: ") + Turn;
}

QString TakeBackQuestionText() {
    return QStringLiteral("Соперник просит взять ход назад. Согласиться?");
}

QString TakeBackRefusedText() {
    return QStringLiteral("соперник не согласен взять ход назад");
}

QString TakeBackRefusedBoxText() {
    return QStringLiteral("Соперник не согласен взять ход назад");
}
