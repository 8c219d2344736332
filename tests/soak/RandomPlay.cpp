#include "RandomPlay.h"

#include "Main.h"
#include "Notation.h"
#include "QtTestSupport.h"
#include "VChessBoard.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// QTest adds the window's place on the screen to every point with int arithmetic; beyond this the
// sum would wrap before the event is made.
constexpr int FarLimit = INT_MAX - 20000;

int At(int Col, int Row) {
    return Row * 10 + Col;
}

char Code(const TDraught* D) {
    if (!D)
        return 0;
    return CodeOf(D->Color(), D->King());
}
int ColourOf(char C) {
    return PieceOf(C, 0, 0).Color;
}
bool IsMan(char C) {
    return PieceOf(C, 0, 0).King == DraughtMan;
}
char Crowned(char C) {
    return C == 'w' ? 'W' : C == 'b' ? 'B' : C;
}
bool IsFarRow(int Colour, int Row) {
    return Row == (Colour == ColorWhite ? 8 : 1);
}

int CountOf(const std::array<char, 100>& Cells, int Colour) {
    int N = 0;
    for (char C : Cells)
        N += C && ColourOf(C) == Colour;
    return N;
}

std::array<char, 100> StartingCells() {
    std::array<char, 100> Cells{};
    for (int Row = 1; Row <= 8; ++Row)
        for (int Col = 1; Col <= 8; ++Col)
            if ((Col + Row) % 2 == 1 && (Row <= 3 || Row >= 6))
                Cells[At(Col, Row)] = Row <= 3 ? 'w' : 'b';
    return Cells;
}

std::string Cell(int Col, int Row) {
    std::string Text = "(";
    Text.append(std::to_string(Col)).append(", ").append(std::to_string(Row));
    return Text += ')';
}

std::string PositionText(const std::array<char, 100>& Cells) {
    TPosition Pieces;
    for (int Row = 0; Row <= 9; ++Row)
        for (int Col = 0; Col <= 9; ++Col)
            if (char C = Cells[At(Col, Row)])
                Pieces.push_back(PieceOf(C, Col, Row));
    return Pieces.empty() ? "empty" : ::PositionText(Pieces);
}

std::string MarkText(std::uint64_t Bits) {
    std::string Text;
    for (int i = 0; i < 64; ++i)
        if (Bits >> i & 1)
            Text.append(Text.empty() ? "" : " ")
                .append(std::to_string(i % 8 + 1))
                .append(std::to_string(i / 8 + 1));
    return Text.empty() ? "none" : Text;
}

std::string Quoted(const QString& Text) {
    return '"' + Text.toStdString() + '"';
}

// Seconds shown by a clock text of the form H:MM:SS, or -1 for any other text.
long long ClockSeconds(const QString& Text) {
    const QStringList Parts = Text.split(':');
    if (Parts.size() != 3 || Parts[1].size() != 2 || Parts[2].size() != 2 || Parts[0].isEmpty())
        return -1;
    bool Ok[3];
    const long long H = Parts[0].toLongLong(&Ok[0]);
    const long long M = Parts[1].toLongLong(&Ok[1]);
    const long long S = Parts[2].toLongLong(&Ok[2]);
    if (!Ok[0] || !Ok[1] || !Ok[2] || H < 0 || M > 59 || S > 59)
        return -1;
    return H * 3600 + M * 60 + S;
}

// A clock may leave out whole days, so the text need only agree with the time of day elapsed.
bool ShowsElapsed(const QString& Text, std::chrono::steady_clock::duration Elapsed) {
    const long long Shown = ClockSeconds(Text);
    const long long Real = std::chrono::round<std::chrono::seconds>(Elapsed).count(); // nearest
    return Shown >= 0 && Shown % 86400 == Real % 86400;
}

std::string ButtonName(Qt::MouseButton B) {
    switch (B) {
    case Qt::LeftButton:
        return "left";
    case Qt::RightButton:
        return "right";
    case Qt::MiddleButton:
        return "middle";
    case Qt::NoButton:
        return "no button";
    default:
        return "button " + std::to_string(int(B));
    }
}

std::string ShiftName(Qt::KeyboardModifiers Shift) {
    std::string Text;
    const std::pair<Qt::KeyboardModifier, const char*> Names[] = {{Qt::ShiftModifier, "+Shift"},
                                                                  {Qt::ControlModifier, "+Ctrl"},
                                                                  {Qt::AltModifier, "+Alt"},
                                                                  {Qt::MetaModifier, "+Meta"},
                                                                  {Qt::KeypadModifier, "+Keypad"}};
    for (const auto& [Modifier, Name] : Names)
        if (Shift & Modifier)
            Text += Name;
    return Text;
}

// The run being made, for a report when the program under test aborts: the process is dying,
// so the report is written straight out.
const TRandomPlay* Active = nullptr;
const std::array<std::string, 12>* ActiveRecent = nullptr;

void OnAbort(int Signal) {
    if (Active && ActiveRecent) {
        const std::string Head = "\nrandom play with key " + std::to_string(Active->Key()) +
                                 " aborted at event " + std::to_string(Active->Tally().Events) +
                                 "; the last events, the latest last:\n";
        (void)!::write(2, Head.data(), Head.size());
        const int N = int(ActiveRecent->size());
        for (int i = 1; i <= N; ++i)
            if (const std::string& Line = (*ActiveRecent)[(Active->Tally().Events + i) % N];
                !Line.empty()) {
                (void)!::write(2, Line.data(), Line.size());
                (void)!::write(2, "\n", 1);
            }
    }
    std::signal(Signal, SIG_DFL);
    std::raise(Signal);
}

} // namespace

TRandomPlay::TRandomPlay(TfmCheckers& Form, std::uint64_t Key)
    : Form(Form), FKey(Key), Random(Key), Clock(std::chrono::steady_clock::time_point{} + 1000h) {
    Form.MessageBox = [this](const QString& Text, const QString& Caption) {
        Boxes.push_back({Text, Caption});
    };
    Form.Now = [this] { return Clock; };
    Active = this;
    ActiveRecent = &Recent;
    std::signal(SIGABRT, OnAbort);
}

TRandomPlay::~TRandomPlay() {
    std::signal(SIGABRT, SIG_DFL);
    Active = nullptr;
    ActiveRecent = nullptr;
}

TVisualChessBoard& TRandomPlay::View() const {
    return *Form.VisualBoard;
}

void TRandomPlay::Adopt() {
    const TWindowState S = Take();
    Counts[ColorWhite] = CountOf(S.Cells, ColorWhite);
    Counts[ColorBlack] = CountOf(S.Cells, ColorBlack);
}

// ---- Snapshots and checks ------------------------------------------------------------------

TWindowState TRandomPlay::Take() const {
    TWindowState S;
    const TChessBoard& Board = *View().Board;
    for (int Row = 0; Row <= 9; ++Row)
        for (int Col = 0; Col <= 9; ++Col)
            S.Cells[At(Col, Row)] = Code(Board.GetDraught(Col, Row));
    // The selection as the view shows it; the game's own must be the same.
    const std::optional<TBoardPos> Shown = View().SelectedCell();
    S.Selected = Shown.has_value();
    S.SelCol = Shown ? Shown->Col : 0;
    S.SelRow = Shown ? Shown->Row : 0;
    S.SameSelectionAsTheGame = Shown == Form.Game.Selection();
    S.SamePositionAsTheGame = PositionOf(Board) == PositionOf(Form.Game.Board());
    S.InCapture = Form.Game.InCapture();
    S.CurrentColor = Form.Game.ToMove();
    S.LocalColor = Form.LocalColor;
    S.LocalGame = Form.LocalGame;
    S.Enabled = Form.BoardTakesInput;
    S.TimerActive = Form.Timer1->isActive();
    S.WhiteReadOnly = Control<QLineEdit>(Form, "lbedWhiteName")->isReadOnly();
    S.BlackReadOnly = Control<QLineEdit>(Form, "lbedBlackName")->isReadOnly();
    S.Turn = Control<QLabel>(Form, "stCurrentPlayer")->text();
    S.Clock = Control<QLabel>(Form, "stTimer")->text();
    S.View = View().geometry();
    S.PanelWidth = Control<QFrame>(Form, "pnChessBoard")->width();
    S.PanelHeight = Control<QFrame>(Form, "pnChessBoard")->height();
    S.Cursor = View().cursor().shape();
    // A mark's ring crosses the middle line of its cell, and nothing else on the board is lime
    // or red, so one line per cell tells which cells are marked.
    const QImage& Surface = View().Surface();
    S.MarksKnown = View().width() >= 8 * 16 && View().width() <= Surface.width() &&
                   View().height() <= Surface.height() && Surface.devicePixelRatio() == 1.0;
    if (S.MarksKnown)
        for (int Row = 1; Row <= 8; ++Row)
            for (int Col = 1; Col <= 8; ++Col) {
                const TRect R = View().GetCellRect(Col, Row);
                const auto* Line =
                    reinterpret_cast<const QRgb*>(Surface.constScanLine((R.Top + R.Bottom) / 2));
                const std::uint64_t Bit = std::uint64_t(1) << (Row * 8 + Col - 9);
                for (int X = R.Left; X < R.Right; ++X) {
                    if (Line[X] == qRgb(0, 255, 0))
                        S.Lime |= Bit;
                    if (Line[X] == qRgb(255, 0, 0))
                        S.Red |= Bit;
                }
            }
    // Only cells on the board are asked of the model, which stops the program on any other.
    if (S.Selected && OnPlayingArea(S.SelCol, S.SelRow) && S.Cells[At(S.SelCol, S.SelRow)])
        Board.FindMoves(S.SelCol, S.SelRow, S.Moves, S.Landings, S.Captured);
    if (S.CurrentColor == ColorWhite || S.CurrentColor == ColorBlack)
        S.Capturing = Board.GetCapturingDraughts(S.CurrentColor);
    return S;
}

std::vector<std::string> TRandomPlay::Check(const TWindowState& Before, const TEvent& Event,
                                            const TWindowState& After, size_t FirstBox) {
    std::vector<std::string> Problems;
    auto Expect = [&Problems](bool Holds, const std::string& Rule) {
        if (!Holds)
            Problems.push_back(Rule);
    };
    const size_t NewBoxes = Boxes.size() - FirstBox;
    const bool SamePosition = Before.Cells == After.Cells;
    const bool SameSelection = Before.Selected == After.Selected && Before.SelCol == After.SelCol &&
                               Before.SelRow == After.SelRow && Before.InCapture == After.InCapture;
    const bool SameTurn = Before.CurrentColor == After.CurrentColor &&
                          Before.LocalColor == After.LocalColor && Before.Turn == After.Turn;

    // What the event may change.
    switch (Event.Action) {
    case TAction::Start:
        FRunning = true;
        FStarted = true;
        GameStartedAt = Clock;
        ++FTally.Starts;
        Counts[ColorWhite] = Counts[ColorBlack] = 12;
        Expect(After.Cells == StartingCells(),
               "a start sets up the starting position, but it is " + PositionText(After.Cells));
        Expect(!After.Selected && !After.InCapture, "a start leaves nothing selected");
        Expect(After.CurrentColor == ColorWhite && After.LocalColor == ColorWhite,
               "white moves first");
        Expect(NewBoxes == 0, "a start shows no box");
        Expect(Form.StartTime == Clock, "the game's clock starts at the moment of the start");
        break;
    case TAction::Cancel:
        FRunning = false;
        ++FTally.Cancels;
        Expect(NewBoxes == 1 && Boxes[FirstBox].Text == GameOverText &&
                   Boxes[FirstBox].Caption == GameOverText,
               "a cancel shows exactly the box \"Игра закончена\"");
        Expect(SamePosition, "a cancel leaves the pieces where they are");
        Expect(SameSelection && SameTurn, "a cancel keeps the game's state and the turn text");
        Expect(After.Clock == Before.Clock, "a cancel leaves the clock's last time on screen");
        if (Before.MarksKnown && After.MarksKnown)
            Expect(After.Lime == Before.Lime && After.Red == Before.Red,
                   "a cancel leaves the marks on screen");
        break;
    case TAction::Resize:
    case TAction::Tick:
        Expect(SamePosition, "the window's size and the clock leave the pieces alone");
        Expect(SameSelection && SameTurn, "the window's size and the clock leave the game alone");
        Expect(NewBoxes == 0, "the window's size and the clock show no box");
        break;
    default:
        CheckStep(Before, Event, After, FirstBox, Problems);
    }
    if (Event.Action == TAction::Resize) {
        ++FTally.Resizes;
        const int Side = std::min(After.PanelWidth, After.PanelHeight);
        FTally.TinyPanels += Side < 24;
        FTally.HugePanels += Side > 1223;
    }

    // The clock: a running game's timer shows the time since the start; otherwise it stands.
    if (Event.Action == TAction::Tick) {
        ++FTally.Ticks;
        if (Before.TimerActive)
            Expect(ShowsElapsed(After.Clock, Clock - GameStartedAt),
                   "a tick shows the time since the start, not " + Quoted(After.Clock));
        else
            Expect(After.Clock == Before.Clock, "the clock stands while no game runs");
    } else if (Event.Action != TAction::Start && After.Clock != Before.Clock) {
        // The real timer may fire while events are processed; it writes the same time.
        Expect(Before.TimerActive && ShowsElapsed(After.Clock, Clock - GameStartedAt),
               "the clock changed to " + Quoted(After.Clock) + " without a tick of its game");
    }

    for (size_t i = FirstBox; i < Boxes.size(); ++i) {
        FTally.GameOverBoxes += Boxes[i].Text == GameOverText;
        for (int Colour : {ColorWhite, ColorBlack})
            FTally.WinnerBoxes[Colour] += Boxes[i].Text == WinnerText[Colour];
    }

    // Rules of every state.
    for (int Row = 0; Row <= 9; ++Row)
        for (int Col = 0; Col <= 9; ++Col) {
            const char C = After.Cells[At(Col, Row)];
            if (!C)
                continue;
            if (!OnPlayingArea(Col, Row))
                Problems.push_back("a piece stands on the border at " + Cell(Col, Row));
            else if ((Col + Row) % 2 == 0 || View().Board->GetKind(Col, Row) != 0)
                Problems.push_back("a piece stands on a cell of equal parity " + Cell(Col, Row));
            if (IsMan(C) && IsFarRow(ColourOf(C), Row))
                Problems.push_back("a man stands on its far row at " + Cell(Col, Row));
        }
    if (After.Selected) {
        if (!OnPlayingArea(After.SelCol, After.SelRow))
            Problems.push_back("the selection " + Cell(After.SelCol, After.SelRow) +
                               " lies off the board");
        else if (const char C = After.Cells[At(After.SelCol, After.SelRow)]; !C)
            Problems.push_back("the selected cell " + Cell(After.SelCol, After.SelRow) +
                               " is empty");
        else if (ColourOf(C) != After.LocalColor)
            Problems.push_back("the selected piece on " + Cell(After.SelCol, After.SelRow) +
                               " is not of the colour at the mouse");
    }
    Expect(After.SameSelectionAsTheGame, "the view shows another selection than the game holds");
    Expect(After.SamePositionAsTheGame, "the view shows another position than the game's");
    if (After.InCapture)
        Expect(After.Selected && After.Landings && !After.Landings->Empty(),
               "a capture sequence goes on only with a selected piece that can jump");
    Expect(After.Enabled == FRunning, FRunning ? "the board is disabled during a game"
                                               : "the board is enabled while no game runs");
    Expect(After.TimerActive == FRunning, "the timer runs exactly while a game runs");
    Expect(After.WhiteReadOnly == FRunning && After.BlackReadOnly == FRunning,
           "the names are read-only exactly while a game runs");
    if (FStarted)
        Expect((After.CurrentColor == ColorWhite || After.CurrentColor == ColorBlack) &&
                   After.Turn == ColourName[After.CurrentColor],
               "the turn text " + Quoted(After.Turn) + " does not name the colour to move " +
                   std::to_string(After.CurrentColor));
    if (FRunning) {
        Expect(After.LocalGame && After.LocalColor == After.CurrentColor,
               "in a local game the mouse plays the colour to move");
        Expect(CountOf(After.Cells, ColorWhite) > 0 && CountOf(After.Cells, ColorBlack) > 0 &&
                   View().Board->CanMove(After.CurrentColor),
               "the game goes on in a position that has ended it");
        if (After.Selected && !After.InCapture && After.Capturing && !After.Capturing->Empty())
            Expect(IndexOfPos(After.SelCol, After.SelRow, After.Capturing) >= 0,
                   "a piece that cannot capture is selected while another one can");
    }
    if (FRunning && After.MarksKnown) {
        // Exactly the selected piece's targets are marked: its landings red, or else its moves.
        std::uint64_t Lime = 0, Red = 0;
        auto Bits = [](const TPosList& List) {
            std::uint64_t B = 0;
            if (List)
                for (const TBoardPos& P : *List)
                    B |= std::uint64_t(1) << (P.Row * 8 + P.Col - 9);
            return B;
        };
        if (After.Selected) {
            if (After.Landings && !After.Landings->Empty())
                Red = Bits(After.Landings);
            else
                Lime = Bits(After.Moves);
        }
        Expect(After.Lime == Lime && After.Red == Red,
               "the marks on screen (lime " + MarkText(After.Lime) + ", red " +
                   MarkText(After.Red) + ") are not the selected piece's targets (lime " +
                   MarkText(Lime) + ", red " + MarkText(Red) + ")");
    }
    for (int Colour : {ColorWhite, ColorBlack}) {
        const int N = CountOf(After.Cells, Colour);
        Expect(N <= Counts[Colour], std::string(Colour == ColorBlack ? "black" : "white") +
                                        " pieces rose in number from " +
                                        std::to_string(Counts[Colour]) + " to " +
                                        std::to_string(N));
        Counts[Colour] = N;
    }
    const int Side = std::min(After.PanelWidth, After.PanelHeight);
    // whole cells, 8 pixels around, never more than the view's 1200-pixel surface
    const int Board = Side >= 24 ? std::min((Side - 16) / 8, 150) * 8 : 0;
    Expect(After.View == QRect(8, 8, Board, Board),
           "the board does not fit its " + std::to_string(After.PanelWidth) + " x " +
               std::to_string(After.PanelHeight) + " panel: " + std::to_string(After.View.width()) +
               " x " + std::to_string(After.View.height()) + " at (" +
               std::to_string(After.View.x()) + ", " + std::to_string(After.View.y()) + ")");
    return Problems;
}

// A mouse event: either nothing moved and only the selection followed the rules, or the piece
// selected before it made exactly one legal step onto the event's cell.
void TRandomPlay::CheckStep(const TWindowState& Before, const TEvent& Event,
                            const TWindowState& After, size_t FirstBox,
                            std::vector<std::string>& Problems) {
    auto Expect = [&Problems](bool Holds, const std::string& Rule) {
        if (!Holds)
            Problems.push_back(Rule);
    };
    const bool IsPress = Event.Action == TAction::Press || Event.Action == TAction::DoubleClick ||
                         Event.Action == TAction::CallDown;
    const bool IsRelease = Event.Action == TAction::Release || Event.Action == TAction::CallUp;
    const bool IsMove = Event.Action == TAction::Move || Event.Action == TAction::CallMove;
    const size_t NewBoxes = Boxes.size() - FirstBox;
    int Col, Row;
    View().PointToCell(Event.X, Event.Y, Col, Row);
    const bool HitsBoard = OnPlayingArea(Col, Row);
    const char Hit = HitsBoard ? Before.Cells[At(Col, Row)] : 0;

    if (!Before.Enabled) {
        Expect(Before.Cells == After.Cells && Before.Selected == After.Selected &&
                   Before.InCapture == After.InCapture && Before.Cursor == After.Cursor,
               "the disabled board reacted to the mouse");
        Expect(NewBoxes == 0, "the disabled board showed a box");
        return;
    }

    if (Before.Cells == After.Cells) {
        Expect(NewBoxes == 0, "a box came without a move");
        Expect(Before.CurrentColor == After.CurrentColor, "the turn passed without a move");
        Expect(Before.InCapture == After.InCapture,
               "a capture sequence began or ended without a jump");
        if (Before.InCapture || IsMove || IsRelease)
            Expect(Before.Selected == After.Selected && Before.SelCol == After.SelCol &&
                       Before.SelRow == After.SelRow,
                   "the selection changed without a press outside a capture sequence");
        else if (IsPress && Hit && ColourOf(Hit) == Before.LocalColor) {
            // A press on an own piece selects it, unless another piece must capture.
            const bool May = !Before.Capturing || Before.Capturing->Empty() ||
                             IndexOfPos(Col, Row, Before.Capturing) >= 0;
            if (May)
                Expect(After.Selected && After.SelCol == Col && After.SelRow == Row,
                       "a press on the own piece on " + Cell(Col, Row) + " did not select it");
            else
                Expect(!After.Selected, "the piece on " + Cell(Col, Row) +
                                            " was selected although another one must capture");
        } else if (IsPress)
            Expect(Before.Selected == After.Selected && Before.SelCol == After.SelCol &&
                       Before.SelRow == After.SelRow,
                   "a press on an empty cell or an enemy piece changed the selection");
        // A move reaches the view directly while a button is held, and the handlers always.
        if (Event.Action == TAction::CallMove || (Event.Action == TAction::Move && Held)) {
            const bool Hand = Hit && ColourOf(Hit) == After.LocalColor;
            Expect(After.Cursor == (Hand ? Qt::PointingHandCursor : Qt::ArrowCursor),
                   std::string("the cursor over ") + (HitsBoard ? Cell(Col, Row) : "no cell") +
                       " should be " + (Hand ? "the hand" : "the arrow"));
        }
        return;
    }

    // Something moved: it must be one step of the piece selected before.
    const std::string Step = "the step onto " + Cell(Col, Row);
    if (!Before.Selected || IsMove || (Before.InCapture && !IsRelease)) {
        Problems.push_back(
            std::string("pieces moved on a ") +
            (IsMove    ? "mouse move"
             : IsPress ? "press"
                       : "release") +
            (Before.Selected ? " during a capture sequence" : " with nothing selected") + ": " +
            PositionText(After.Cells));
        return;
    }
    if (!HitsBoard || Hit) {
        Problems.push_back(Step + ", not an empty cell, moved pieces");
        return;
    }
    const char Piece = Before.Cells[At(Before.SelCol, Before.SelRow)];
    std::array<char, 100> Expected = Before.Cells;
    Expected[At(Before.SelCol, Before.SelRow)] = 0;
    const bool Promotes = IsMan(Piece) && IsFarRow(ColourOf(Piece), Row);
    Expected[At(Col, Row)] = Promotes ? Crowned(Piece) : Piece;
    const bool Jump = Before.Landings && !Before.Landings->Empty();
    if (Jump) {
        const int Index = IndexOfPos(Col, Row, Before.Landings);
        if (Index < 0) {
            Problems.push_back(Step + " is none of the landings of the piece on " +
                               Cell(Before.SelCol, Before.SelRow));
            return;
        }
        const TBoardPos Jumped = (*Before.Captured)[Index];
        Expected[At(Jumped.Col, Jumped.Row)] = 0;
    } else {
        Expect(!Before.Capturing || Before.Capturing->Empty(),
               "a quiet move was made while a capture was due");
        Expect(IndexOfPos(Col, Row, Before.Moves) >= 0,
               Step + " is no quiet move of the piece on " + Cell(Before.SelCol, Before.SelRow));
    }
    Expect(After.Cells == Expected,
           Step + " left " + PositionText(After.Cells) + " instead of " + PositionText(Expected));

    // Who moves next.
    TPosList Moves, Landings, Captured;
    View().Board->FindMoves(Col, Row, Moves, Landings, Captured);
    const bool Again = Jump && Landings && !Landings->Empty();
    if (Again) {
        ++FTally.Continued;
        Expect(After.InCapture && After.Selected && After.SelCol == Col && After.SelRow == Row,
               "after a jump that can go on, the piece stays selected in a capture sequence");
        Expect(After.CurrentColor == Before.CurrentColor, "the turn passed in mid-sequence");
    } else {
        Expect(!After.InCapture && !After.Selected, "after the step nothing stays selected");
        Expect(After.CurrentColor == 1 - Before.CurrentColor,
               "the turn did not pass after the step");
        ++FTally.Turns;
    }
    if (!Jump)
        Expect(After.Cursor == Qt::PointingHandCursor,
               "after a quiet move the hand shows over the piece that moved");
    ++FTally.Steps;
    FTally.Jumps += Jump;
    FTally.Promotions += Promotes;

    // The end of the game: the side to move that cannot move, or has no piece, has lost.
    const int White = CountOf(After.Cells, ColorWhite);
    const int Black = CountOf(After.Cells, ColorBlack);
    int Winner = -1;
    if (White == 0)
        Winner = ColorBlack;
    if (Black == 0)
        Winner = ColorWhite;
    if ((After.CurrentColor == ColorWhite || After.CurrentColor == ColorBlack) &&
        !View().Board->CanMove(After.CurrentColor))
        Winner = 1 - After.CurrentColor;
    if (Winner < 0) {
        Expect(NewBoxes == 0, "a box came while the game goes on");
        return;
    }
    Expect(NewBoxes == 2 && Boxes[FirstBox].Text == GameOverText &&
               Boxes[FirstBox].Caption == GameOverText &&
               Boxes[FirstBox + 1].Text == WinnerText[Winner] &&
               Boxes[FirstBox + 1].Caption == WinnerCaption[Winner],
           std::string("the end of the game shows \"Игра закончена\" and then that ") +
               (Winner == ColorBlack ? "black" : "white") + " has won");
    FRunning = false;
    const int Loser = 1 - Winner;
    const TEnding Ending = (Loser == ColorWhite ? White : Black) == 0 ? EndTaken : EndBlocked;
    if (InWholeGame)
        ++FTally.Ended[Winner][Ending];
    else
        ++FTally.EndedInNoise;
}

std::string TRandomPlay::Report(const std::vector<std::string>& Problems) const {
    std::string Text = "random play with key " + std::to_string(FKey) + ", event " +
                       std::to_string(FTally.Events) + ":";
    for (const std::string& P : Problems)
        Text += "\n  - " + P;
    Text += "\nthe last events, the latest last:";
    for (int i = 0; i < Remembered; ++i)
        if (const std::string& Line = Recent[(FTally.Events + 1 + i) % Remembered]; !Line.empty())
            Text += "\n  " + Line;
    const TWindowState S = Take();
    Text += "\nposition: " + PositionText(S.Cells) + "; to move " + std::to_string(S.CurrentColor) +
            "; selected " + (S.Selected ? Cell(S.SelCol, S.SelRow) : "nothing") +
            (S.InCapture ? " in a capture sequence" : "");
    return Text;
}

std::string TRandomPlay::Describe(const TEvent& E) const {
    // Appended piece by piece: GCC 12 at -O3 takes "#" + a temporary for an overlapping copy.
    std::string Text = "#";
    Text += std::to_string(FTally.Events);
    Text += " ";
    auto Mouse = [&](const char* Name, bool WithButton) {
        int Col, Row;
        View().PointToCell(E.X, E.Y, Col, Row);
        Text += Name;
        if (WithButton)
            Text += " " + ButtonName(E.Button);
        Text += ShiftName(E.Shift) + " at (" + std::to_string(E.X) + ", " + std::to_string(E.Y) +
                ") = cell " + Cell(Col, Row) + " of a " + std::to_string(View().width()) + "x" +
                std::to_string(View().height()) + " board";
    };
    switch (E.Action) {
    case TAction::Press:
        Mouse("press", true);
        break;
    case TAction::DoubleClick:
        Mouse("double click", true);
        break;
    case TAction::Release:
        Mouse("release", true);
        break;
    case TAction::Move:
        Mouse(Held ? "move holding a button" : "move", false);
        break;
    case TAction::CallDown:
        Mouse("BoardMouseDown", true);
        break;
    case TAction::CallUp:
        Mouse("BoardMouseUp", true);
        break;
    case TAction::CallMove:
        Mouse("BoardMouseMove", false);
        break;
    case TAction::Resize:
        Text += "resize the board panel to " + std::to_string(E.X) + " x " + std::to_string(E.Y);
        break;
    case TAction::Tick:
        Text += "tick after " + std::to_string(E.Advance.count()) + " s";
        break;
    case TAction::Start:
        Text += "\"Начать игру\"";
        break;
    case TAction::Cancel:
        Text += "\"Прервать игру\"";
        break;
    }
    return Text;
}

// ---- Events --------------------------------------------------------------------------------

void TRandomPlay::Apply(const TEvent& E) {
    const QPoint P(E.X, E.Y);
    // QTest puts a null point at the widget's centre; (0, 0) goes the same way by hand.
    auto Send = [&](QEvent::Type Type, Qt::MouseButton Button) {
        QMouseEvent Event(Type, QPointF(P), View().mapToGlobal(QPointF(P)), Button,
                          Qt::MouseButtons(Held), E.Shift);
        QSpontaneKeyEvent::setSpontaneous(&Event);
        qApp->notify(&View(), &Event);
    };
    switch (E.Action) {
    case TAction::Press:
        Held |= E.Button;
        if (P.isNull())
            Send(QEvent::MouseButtonPress, E.Button);
        else
            QTest::mousePress(&View(), E.Button, E.Shift, P);
        break;
    case TAction::DoubleClick:
        Held |= E.Button;
        if (P.isNull())
            Send(QEvent::MouseButtonDblClick, E.Button);
        else
            QTest::mouseDClick(&View(), E.Button, E.Shift, P);
        break;
    case TAction::Release:
        Held &= ~int(E.Button);
        if (P.isNull())
            Send(QEvent::MouseButtonRelease, E.Button);
        else
            QTest::mouseRelease(&View(), E.Button, E.Shift, P);
        break;
    case TAction::Move:
        // With a button held the view hears the pointer wherever it is; without one the pointer
        // goes through the window system to whatever lies under it. QTest's own move does the
        // same, but by its private record of the buttons, which a press at (0, 0) cannot update.
        if (Held) {
            Send(QEvent::MouseMove, Qt::NoButton);
        } else {
            QCursor::setPos(View().mapToGlobal(P));
            QCoreApplication::processEvents();
        }
        break;
    case TAction::CallDown:
        Form.BoardMouseDown(E.Button, E.Shift, E.X, E.Y);
        break;
    case TAction::CallUp:
        Form.BoardMouseUp(E.Button, E.Shift, E.X, E.Y);
        break;
    case TAction::CallMove:
        Form.BoardMouseMove(E.Shift, E.X, E.Y);
        break;
    case TAction::Resize: {
        const QSize Client = Form.centralWidget()->size();
        const QSize Outer = Form.size();
        Form.resize(Outer.width() - Client.width() + E.X +
                        Control<QFrame>(Form, "pnRight")->width(),
                    Outer.height() - Client.height() + E.Y);
        QCoreApplication::processEvents();
        break;
    }
    case TAction::Tick:
        Clock += E.Advance;
        if (Form.Timer1->isActive())
            Form.Timer1Timer(); // what the running timer does when it fires
        break;
    case TAction::Start:
        Form.findChild<QAction*>("miStartLocalGame")->trigger();
        break;
    case TAction::Cancel:
        Form.findChild<QAction*>("miCancelGame")->trigger();
        break;
    }
}

std::string TRandomPlay::Do(const TEvent& Event) {
    ++FTally.Events;
    FTally.GameEvents += InWholeGame;
    std::string& Line = Recent[FTally.Events % Remembered];
    Line = Describe(Event);
    static const bool Trace = !qEnvironmentVariableIsEmpty("ZARVEL_SOAK_TRACE");
    if (Trace)
        std::fprintf(stderr, "%s\n", Line.c_str());
    const TWindowState Before = Take();
    const size_t FirstBox = Boxes.size();
    Apply(Event);
    if (AfterEvent)
        AfterEvent();
    const std::vector<std::string> Problems = Check(Before, Event, Take(), FirstBox);
    if (Boxes.size() > 1000)
        Boxes.erase(Boxes.begin(), Boxes.end() - 10);
    return Problems.empty() ? std::string() : Report(Problems);
}

std::string TRandomPlay::ReleaseAll() {
    for (Qt::MouseButton B : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (Held & B)
            if (std::string P = Do({TAction::Release, B, {}, 0, 0}); !P.empty())
                return P;
    return {};
}

// ---- The generator -------------------------------------------------------------------------

int TRandomPlay::Below(int Bound) {
    return std::uniform_int_distribution<int>(0, Bound - 1)(Random);
}

bool TRandomPlay::Chance(double P) {
    return std::bernoulli_distribution(P)(Random);
}

Qt::MouseButton TRandomPlay::AnyButton() {
    const Qt::MouseButton Buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::RightButton,
                                       Qt::MiddleButton};
    return Buttons[Below(4)];
}

Qt::KeyboardModifiers TRandomPlay::AnyShift() {
    Qt::KeyboardModifiers Shift;
    if (Chance(0.6))
        return Shift;
    for (Qt::KeyboardModifier M : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier,
                                   Qt::MetaModifier, Qt::KeypadModifier})
        if (Chance(0.3))
            Shift |= M;
    return Shift;
}

QPoint TRandomPlay::PointInView() {
    const int W = View().width();
    const int H = View().height();
    return {W > 0 ? Below(W) : 0, H > 0 ? Below(H) : 0};
}

// The centre, any pixel, or an edge of a cell; cells off the board lie outside the view.
QPoint TRandomPlay::PointInCell(int Col, int Row) {
    const TRect R = View().GetCellRect(Col, Row);
    auto Between = [this](int Low, int High) { // Low..High-1, or Low when empty
        return High > Low ? Low + Below(High - Low) : Low;
    };
    switch (Below(4)) {
    case 0:
    case 1:
        return CellCentre(View(), Col, Row);
    case 2:
        return {Between(R.Left, R.Right), Between(R.Top, R.Bottom)};
    default: {
        const int Xs[] = {R.Left, R.Right - 1, R.Right, R.Left - 1};
        const int Ys[] = {R.Top, R.Bottom - 1, R.Bottom, R.Top - 1};
        return {Xs[Below(4)], Ys[Below(4)]};
    }
    }
}

// Where a player would aim: the selected piece's targets, or a piece of the colour to move.
QPoint TRandomPlay::InterestingPoint() {
    const TWindowState S = Take();
    if (S.Selected && Chance(0.6)) {
        const TPosList& Targets = S.Landings && !S.Landings->Empty() ? S.Landings : S.Moves;
        if (Targets && !Targets->Empty()) {
            const TBoardPos T = (*Targets)[Below(Targets->Count())];
            return PointInCell(T.Col, T.Row);
        }
    }
    std::vector<TBoardPos> Own;
    for (int Row = 1; Row <= 8; ++Row)
        for (int Col = 1; Col <= 8; ++Col)
            if (const char C = S.Cells[At(Col, Row)]; C && ColourOf(C) == S.LocalColor)
                Own.push_back({Col, Row});
    if (Own.empty())
        return PointInCell(1 + Below(8), 1 + Below(8));
    const TBoardPos P = Own[Below(int(Own.size()))];
    return PointInCell(P.Col, P.Row);
}

QPoint TRandomPlay::AnyPoint() {
    const int W = std::max(View().width(), 1);
    const int H = std::max(View().height(), 1);
    auto Around = [this](int Size) { return -2 * Size - 50 + Below(5 * Size + 100); };
    auto Far = [this] { return std::uniform_int_distribution<int>(-FarLimit, FarLimit)(Random); };
    const int Edges[] = {-FarLimit, FarLimit, -FarLimit + 1, FarLimit - 1, 0, -1};
    const int Roll = Below(20);
    if (Roll < 7)
        return PointInCell(Below(10), Below(10)); // the border ring's cells lie outside the view
    if (Roll < 10)
        return PointInView();
    if (Roll < 13)
        return InterestingPoint();
    if (Roll < 16)
        return {Around(W), Around(H)};
    if (Roll < 18)
        return {Far(), Far()};
    if (Roll < 19)
        return {Chance(0.5) ? Far() : Around(W), Chance(0.5) ? Far() : Around(H)};
    return {Edges[Below(6)], Edges[Below(6)]};
}

TEvent TRandomPlay::ResizeEvent() {
    TEvent E{TAction::Resize};
    const int Kind = Below(20);
    if (Kind < 3) { // no whole cell
        E.X = Below(31);
        E.Y = Chance(0.5) ? Below(24) : Below(31);
        if (E.X >= 24 && E.Y >= 24)
            E.X = Below(24);
    } else if (Kind < 4) { // beyond the largest board drawn whole
        E.X = 1224 + Below(140);
        E.Y = 1224 + Below(140);
    } else {
        E.X = 24 + Below(980);
        E.Y = 24 + Below(880);
    }
    return E;
}

TEvent TRandomPlay::RandomEvent(bool MenuToo) {
    const bool Enabled = Form.BoardTakesInput;
    if (MenuToo && Chance(FRunning ? 0.0015 : 0.02))
        return {TAction::Start};
    if (MenuToo && Chance(FRunning ? 0.001 : 0.0002))
        return {TAction::Cancel};
    TEvent E{TAction::Press, AnyButton(), AnyShift()};
    const int Roll = Below(1000);
    if (Roll < 6)
        return ResizeEvent();
    if (Roll < 50) {
        const std::chrono::seconds Steps[] = {1s, 1s, 2s, 59s, 61s, 3599s, 3600s, 86399s, 25h};
        E.Action = TAction::Tick;
        E.Advance = Steps[Below(9)];
        return E;
    }
    if (Roll < 140 && Enabled) {
        // What the view could report, down to the ends of the int range.
        const int Edges[] = {INT_MIN, INT_MIN + 1, INT_MAX, INT_MAX - 1, -1, 0};
        auto Coordinate = [&](int Other) {
            switch (Below(4)) {
            case 0:
                return Edges[Below(6)];
            case 1:
                return std::uniform_int_distribution<int>(INT_MIN, INT_MAX)(Random);
            default:
                return Other;
            }
        };
        const QPoint P = AnyPoint();
        E.X = Coordinate(P.x());
        E.Y = Coordinate(P.y());
        const TAction Calls[] = {TAction::CallDown, TAction::CallUp, TAction::CallMove};
        E.Action = Calls[Below(3)];
        if (Chance(0.1))
            E.Button = Qt::NoButton;
        return E;
    }
    // Presses land in the view; while a button is held the view hears the pointer anywhere.
    auto PressPoint = [this] {
        const int Kind = Below(3);
        QPoint P = Kind == 0   ? PointInView()
                   : Kind == 1 ? InterestingPoint()
                               : PointInCell(1 + Below(8), 1 + Below(8));
        P.setX(std::clamp(P.x(), 0, std::max(View().width() - 1, 0)));
        P.setY(std::clamp(P.y(), 0, std::max(View().height() - 1, 0)));
        return P;
    };
    QPoint P;
    if (Roll < 400) {
        E.Action = Roll < 370 ? TAction::Press : TAction::DoubleClick;
        P = PressPoint();
    } else if (Roll < 700) {
        E.Action = TAction::Release;
        // Mostly a button that is held, as a real mouse would.
        if (Held && Chance(0.9)) {
            for (Qt::MouseButton B : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
                if ((Held & B) && Chance(0.7)) {
                    E.Button = B;
                    break;
                }
        }
        P = Held ? AnyPoint() : PressPoint();
    } else {
        E.Action = TAction::Move;
        E.Shift = {};
        if (!Held && !Chance(0.1))
            return RandomEvent(MenuToo); // moves without a button go through the window: fewer
        P = Held ? AnyPoint() : PressPoint();
    }
    E.X = P.x();
    E.Y = P.y();
    return E;
}

std::string TRandomPlay::Noise(long long Count) {
    for (long long i = 0; i < Count; ++i)
        if (std::string P = Do(RandomEvent(true)); !P.empty())
            return P;
    return {};
}

// A board too small to click on is made larger first.
std::string TRandomPlay::EnsureBoard() {
    if (View().width() >= 8)
        return {};
    return Do({TAction::Resize, Qt::NoButton, {}, 100 + Below(600), 100 + Below(500)});
}

// One random legal step, as a player would make it with the mouse.
std::string TRandomPlay::LegalStep() {
    const TChessBoard& Board = *View().Board;
    const long long StepsBefore = FTally.Steps;
    const Qt::MouseButton B = AnyButton();
    auto Strictly = [this](TBoardPos Pos) { // any pixel of the cell itself
        const TRect R = View().GetCellRect(Pos.Col, Pos.Row);
        return QPoint{R.Left + Below(std::max(R.Right - R.Left, 1)),
                      R.Top + Below(std::max(R.Bottom - R.Top, 1))};
    };
    std::string Problem;
    auto Then = [&](TAction Action, Qt::MouseButton Button, QPoint P) {
        if (Problem.empty())
            Problem = Do({Action, Button, AnyShift(), P.x(), P.y()});
    };

    if (Form.Game.InCapture()) {
        TPosList Moves, Landings, Captured;
        Board.FindMoves(Form.Game.Selection()->Col, Form.Game.Selection()->Row, Moves, Landings,
                        Captured);
        const TBoardPos To = (*Landings)[Below(Landings->Count())];
        // Presses do nothing in a sequence; the release on a landing jumps.
        Then(TAction::Press, B, Strictly({1 + Below(8), 1 + Below(8)}));
        Then(TAction::Release, B, Strictly(To));
    } else {
        std::vector<TBoardPos> Movers;
        const TPosList Capturing = Board.GetCapturingDraughts(Form.Game.ToMove());
        if (!Capturing->Empty()) {
            Movers.assign(Capturing->begin(), Capturing->end());
        } else {
            for (int Row = 1; Row <= 8; ++Row)
                for (int Col = 1; Col <= 8; ++Col)
                    if (const TDraught* D = Board.GetDraught(Col, Row);
                        D && D->Color() == Form.Game.ToMove()) {
                        TPosList Moves, Landings, Captured;
                        Board.FindMoves(Col, Row, Moves, Landings, Captured);
                        if (!Moves->Empty())
                            Movers.push_back({Col, Row});
                    }
        }
        if (Movers.empty())
            return Report({"the game runs, but the colour to move has no legal step"});
        const TBoardPos From = Movers[Below(int(Movers.size()))];
        TPosList Moves, Landings, Captured;
        Board.FindMoves(From.Col, From.Row, Moves, Landings, Captured);
        const TPosList& Targets = Landings->Empty() ? Moves : Landings;
        const TBoardPos To = (*Targets)[Below(Targets->Count())];
        switch (Below(4)) {
        case 0: // drag, wandering on the way
            Then(TAction::Press, B, Strictly(From));
            for (int n = Below(3); n > 0; --n)
                Then(TAction::Move, B, AnyPoint());
            Then(TAction::Move, B, Strictly(To));
            Then(TAction::Release, B, Strictly(To));
            break;
        case 1: // a click on the piece, then a press on the target makes the step
            Then(TAction::Press, B, Strictly(From));
            Then(TAction::Release, B, Strictly(From));
            Then(TAction::DoubleClick, B, Strictly(To));
            Then(TAction::Release, B, Strictly(To));
            break;
        case 2: {
            const Qt::MouseButton Second = AnyButton();
            Then(TAction::Press, B, Strictly(From));
            Then(TAction::Release, B, Strictly(From));
            Then(TAction::Press, Second, Strictly(To));
            Then(TAction::Release, Second, Strictly(To));
            break;
        }
        default: { // the handlers, as the view calls them
            const QPoint F = Strictly(From);
            const QPoint T = Strictly(To);
            Then(TAction::CallDown, B, F);
            Then(TAction::CallMove, Qt::NoButton, T);
            Then(TAction::CallUp, B, T);
        }
        }
    }
    if (!Problem.empty())
        return Problem;
    if (FTally.Steps == StepsBefore)
        return Report({"a legal step by the mouse changed nothing"});
    return {};
}

std::string TRandomPlay::Game(int MaxTurns) {
    struct TInGame {
        bool& Flag;
        explicit TInGame(bool& F) : Flag(F) { Flag = true; }
        ~TInGame() { Flag = false; }
    } InGame(InWholeGame);
    if (std::string P = EnsureBoard(); !P.empty())
        return P;
    if (std::string P = Do({TAction::Start}); !P.empty())
        return P;
    const long long FirstTurn = FTally.Turns;
    while (FRunning) {
        if (FTally.Turns - FirstTurn >= MaxTurns) {
            ++FTally.Cut;
            return Do({TAction::Cancel});
        }
        for (int n = Below(3); n > 0 && FRunning; --n)
            if (std::string P = Do(RandomEvent(false)); !P.empty())
                return P;
        if (!FRunning)
            break;
        if (std::string P = EnsureBoard(); !P.empty())
            return P;
        if (std::string P = LegalStep(); !P.empty())
            return P;
    }
    return {};
}
