// The game flow driven through the real main window: mouse events on the board view at cell
// centres, boxes met through the form's message-box seam, marks read back as pixels.
#include "Main.h"

#include "About.h"

#include "BoardAccessible.h"
#include "BoardAnnouncer.h"
#include "ComputerOpponent.h"
#include "Draughts.h"
#include "Opponent.h"
#include "QtTestSupport.h"
#include "Turns.h"
#include "VChessBoard.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A box as the seam met it, with the state of the board and the clock at that moment: both
// must be off before the first box, so that nothing reaches the game while it is open.
struct TBox {
    QString Text;
    QString Caption;
    bool BoardEnabled = false;
    bool TimerActive = false;
    friend bool operator==(const TBox&, const TBox&) = default;
    friend std::ostream& operator<<(std::ostream& Out, const TBox& B) {
        return Out << '"' << B.Text.toStdString() << "\" / \"" << B.Caption.toStdString()
                   << "\" (board " << (B.BoardEnabled ? "on" : "off") << ", clock "
                   << (B.TimerActive ? "on" : "off") << ')';
    }
};

const TBox GameOverBox{GameOverText, GameOverText};
const TBox WhiteWonBox{WinnerText[ColorWhite], WinnerCaption[ColorWhite]};
const TBox BlackWonBox{WinnerText[ColorBlack], WinnerCaption[ColorBlack]};

class GameFlow : public ::testing::Test {
protected:
    void SetUp() override {
        Form.MessageBox = [this](const QString& Text, const QString& Caption) {
            Boxes.push_back({Text, Caption, Form.BoardTakesInput, Form.Timer1->isActive()});
        };
        Form.Now = [this] { return Clock; };
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    }

    TVisualChessBoard& View() { return *Form.VisualBoard; }
    TChessBoard& Board() { return *Form.VisualBoard->Board; }

    // Starts a game and, unless Position is empty, replaces the starting position by it.
    void Start(const std::string& Position = {}) {
        Form.miStartLocalGameClick();
        if (Position.empty())
            return;
        TChessBoard Pieces;
        SetUpPosition(Pieces, Position);
        Form.SetUpGame(Pieces, ColorWhite);
    }

    QPoint Centre(int Col, int Row) { return CellCentre(View(), Col, Row); }
    void Play(const std::string& Actions) { PlayMouse(View(), Actions); }

    // Pixels of a colour inside a cell of the view's surface.
    int PixelsOf(int Col, int Row, QRgb Colour) {
        const QImage& Surface = View().Surface();
        const TRect R = View().GetCellRect(Col, Row);
        int Count = 0;
        // A board larger than the surface loses what falls outside it.
        for (int Y = R.Top; Y < std::min(R.Bottom, Surface.height()); ++Y)
            for (int X = R.Left; X < std::min(R.Right, Surface.width()); ++X)
                Count += Surface.pixel(X, Y) == Colour;
        return Count;
    }

    // The cells that carry marks of a colour, in PositionOf's order, e.g. "34 54".
    std::string MarkedCells(QRgb Colour) {
        std::string Text;
        for (int Row = 1; Row <= 8; ++Row)
            for (int Col = 1; Col <= 8; ++Col)
                if (PixelsOf(Col, Row, Colour) > 0)
                    Text.append(Text.empty() ? "" : " ").append(std::to_string(Col * 10 + Row));
        return Text;
    }
    std::string Lime() { return MarkedCells(qRgb(0, 255, 0)); }
    std::string Red() { return MarkedCells(qRgb(255, 0, 0)); }

    TfmCheckers Form;
    std::vector<TBox> Boxes;
    TfmCheckers::TClock::time_point Clock{1000h};
};

// ---- The window -------------------------------------------------------------------------

// The board gets its full size at start: a 764 × 559 client area under the menu bar leaves a
// 563 × 559 board panel and a 536-pixel board at (8, 8).
TEST_F(GameFlow, WindowStartsWithTheLaidOutClientArea) {
    EXPECT_EQ(Form.centralWidget()->size(), QSize(764, 559));
    EXPECT_EQ(Control<QFrame>(Form, "pnChessBoard")->size(), QSize(563, 559));
    EXPECT_EQ(Control<QFrame>(Form, "pnRight")->geometry(), QRect(563, 0, 201, 559));
    EXPECT_EQ(View().geometry(), QRect(8, 8, 536, 536));
    EXPECT_EQ(Form.windowTitle(), QString("Шашки"));
    // The surface is made at the board's size, not at the largest board's.
    EXPECT_EQ(View().Surface().size(), QSize(536, 536));
}

TEST_F(GameFlow, BeforeTheFirstGameNothingRuns) {
    EXPECT_FALSE(Form.BoardTakesInput);
    EXPECT_FALSE(Form.Timer1->isActive());
    EXPECT_EQ(Control<QLabel>(Form, "stTimer")->text(), QString("0:00:00"));
    EXPECT_EQ(Control<QLabel>(Form, "stCurrentPlayer")->text(), QString());
    EXPECT_EQ(PositionOf(Board()), "");
    EXPECT_FALSE(Control<QLineEdit>(Form, "lbedWhiteName")->isReadOnly());
    EXPECT_EQ(Control<QLineEdit>(Form, "lbedWhiteName")->text(), QString("Light Player"));
    EXPECT_EQ(Control<QLineEdit>(Form, "lbedBlackName")->text(), QString("Dark Player"));
}

// Every title and item has an Alt key on the first letter free in its menu (after the "&"), and
// the standard commands their standard shortcuts, shown in the menu.
// The four of the game of two at one window, then the games against the computer and over the
// network after that game's items of «Игра».
TEST_F(GameFlow, MenuHoldsTheLaidOutCommandsWithTheirKeys) {
    std::vector<std::string> Items;
    for (QAction* Menu : Form.menuBar()->actions()) {
        Items.push_back(Menu->text().toStdString() + ":");
        for (QAction* Item : Menu->menu()->actions()) {
            Items.back().append(" ").append(Item->isSeparator() ? "|" : Item->text().toStdString());
            if (!Item->shortcut().isEmpty())
                Items.back().append(" [" + Item->shortcut().toString().toStdString() + "]");
            Items.back().append(";");
        }
    }
#if defined(Q_OS_WIN)
    const std::string Redo = "Ctrl+Y"; // Windows' own, with Ctrl+Shift+Z beside it
#else
    const std::string Redo = "Ctrl+Shift+Z";
#endif
    EXPECT_EQ(Items, (std::vector<std::string>{"&Файл: &Выход [Ctrl+Q];",
                                               "&Игра: &Начать игру [Ctrl+N]; &Прервать игру; |; "
                                               "Игра с &компьютером...; &Сетевая игра...; |; "
                                               "&Взять ход назад [Ctrl+Z]; "
                                               "Ве&рнуть ход [" +
                                                   Redo + "];",
                                               "&Помощь: &О программе... [F1];"}));
}

TEST_F(GameFlow, StartSetsUpTheGameWithWhiteToMove) {
    // A previous game's last time stays until the first tick.
    Control<QLabel>(Form, "stTimer")->setText("0:12:34");
    Start();
    EXPECT_EQ(PositionOf(Board()),
              PositionText(ParsePosition("w21 w41 w61 w81 w12 w32 w52 w72 w23 w43 w63 w83 "
                                         "b16 b36 b56 b76 b27 b47 b67 b87 b18 b38 b58 b78")));
    EXPECT_EQ(Control<QLabel>(Form, "stCurrentPlayer")->text(), QString("Белые"));
    EXPECT_TRUE(Form.BoardTakesInput);
    EXPECT_TRUE(Form.Timer1->isActive());
    EXPECT_EQ(Form.Timer1->interval(), 1000);
    EXPECT_TRUE(Control<QLineEdit>(Form, "lbedWhiteName")->isReadOnly());
    EXPECT_TRUE(Control<QLineEdit>(Form, "lbedBlackName")->isReadOnly());
    EXPECT_FALSE(Form.Game.Selection());
    EXPECT_EQ(Control<QLabel>(Form, "stTimer")->text(), QString("0:12:34"));
    EXPECT_TRUE(Boxes.empty());
}

// ---- Scripted scenarios -------------------------------------------------------------------

struct TScenario {
    const char* Name;
    const char* Setup; // empty: the starting position
    const char* Actions;
    const char* Position; // expected; nullptr: unchanged from Setup
    const char* Lime;
    const char* Red;
    const char* Turn;
    const char* SelectedAt; // "" when nothing is selected
    bool InCapture;
    std::vector<TBox> Boxes;
};

const char* const StartPosition = "w21 w41 w61 w81 w12 w32 w52 w72 w23 w43 w63 w83 "
                                  "b16 b36 b56 b76 b27 b47 b67 b87 b18 b38 b58 b78";

class Scenario : public GameFlow, public ::testing::WithParamInterface<TScenario> {};

TEST_P(Scenario, EndsAsExpected) {
    const TScenario& S = GetParam();
    Start(S.Setup);
    Play(S.Actions);
    const std::string Setup = *S.Setup ? S.Setup : StartPosition;
    EXPECT_EQ(PositionOf(Board()), PositionText(ParsePosition(S.Position ? S.Position : Setup)));
    EXPECT_EQ(Lime(), S.Lime);
    EXPECT_EQ(Red(), S.Red);
    EXPECT_EQ(Control<QLabel>(Form, "stCurrentPlayer")->text().toStdString(), S.Turn);
    const std::string SelectedAt =
        Form.Game.Selection()
            ? std::to_string(Form.Game.Selection()->Col * 10 + Form.Game.Selection()->Row)
            : std::string();
    EXPECT_EQ(SelectedAt, S.SelectedAt);
    EXPECT_EQ(Form.Game.InCapture(), S.InCapture);
    EXPECT_EQ(Boxes, S.Boxes);
    const bool GameOver = !S.Boxes.empty();
    EXPECT_EQ(Form.BoardTakesInput, !GameOver);
    EXPECT_EQ(Form.Timer1->isActive(), !GameOver);
    EXPECT_EQ(Control<QLineEdit>(Form, "lbedWhiteName")->isReadOnly(), !GameOver);
}

// Capture landings of a white man on (4, 5) over black men on (3, 4) and (5, 4) go backwards.
// One row a case; the rows stay on their lines so the table reads as one.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Transitions, Scenario,
    ::testing::Values(
        // Waiting for a selection.
        TScenario{"PressOnOtherColourSelectsNothing", "", "D36", nullptr, "", "", "Белые", "", false, {}},
        TScenario{"PressOnEmptyCellSelectsNothing", "", "D34", nullptr, "", "", "Белые", "", false, {}},
        TScenario{"ReleaseAloneDoesNothing", "", "U34", nullptr, "", "", "Белые", "", false, {}},
        TScenario{"PressSelectsAndMarksQuietMoves", "", "D23", nullptr, "14 34", "", "Белые", "23", false, {}},
        TScenario{"ClickKeepsTheSelection", "", "C23", nullptr, "14 34", "", "Белые", "23", false, {}},
        TScenario{"PieceWithoutMovesIsSelectedUnmarked", "", "C12", nullptr, "", "", "Белые", "12", false, {}},
        TScenario{"PressesOnEmptyCellsThenChangeNothing", "", "C12 C34 C25", nullptr, "", "", "Белые", "12", false, {}},
        // Piece selected.
        TScenario{"SecondOwnPieceTakesOverTheMarks", "", "C23 C43", nullptr, "34 54", "", "Белые", "43", false, {}},
        TScenario{"PressOnSelectedPieceRedrawsItsMarks", "", "C23 C23", nullptr, "14 34", "", "Белые", "23", false, {}},
        TScenario{"PressOnOtherColourKeepsSelection", "", "C23 C36", nullptr, "14 34", "", "Белые", "23", false, {}},
        TScenario{"ReleaseOnAPieceKeepsSelection", "", "D23 U12", nullptr, "14 34", "", "Белые", "23", false, {}},
        TScenario{"EmptyCellThatIsNoMoveKeepsSelection", "", "C23 C25 D45 U45", nullptr, "14 34", "", "Белые", "23", false, {}},
        TScenario{"DragMakesTheQuietMove", "", "D23 U34",
                  "w21 w41 w61 w81 w12 w32 w52 w72 w34 w43 w63 w83 b16 b36 b56 b76 b27 b47 b67 b87 b18 b38 b58 b78",
                  "", "", "Черные", "", false, {}},
        TScenario{"ClickThenPressMakesTheQuietMove", "", "C23 D34 U34",
                  "w21 w41 w61 w81 w12 w32 w52 w72 w34 w43 w63 w83 b16 b36 b56 b76 b27 b47 b67 b87 b18 b38 b58 b78",
                  "", "", "Черные", "", false, {}},
        TScenario{"AnyButtonMovesAlike", "", "rD23 rU34 rC36 rD45",
                  "w21 w41 w61 w81 w12 w32 w52 w72 w34 w43 w63 w83 b16 b45 b56 b76 b27 b47 b67 b87 b18 b38 b58 b78",
                  "", "", "Белые", "", false, {}},
        TScenario{"MiddleButtonMovesAlike", "", "mD23 mU34 mC36 mD45",
                  "w21 w41 w61 w81 w12 w32 w52 w72 w34 w43 w63 w83 b16 b45 b56 b76 b27 b47 b67 b87 b18 b38 b58 b78",
                  "", "", "Белые", "", false, {}},
        TScenario{"BlackMovesAfterWhite", "", "D23 U34 C36 C34",
                  "w21 w41 w61 w81 w12 w32 w52 w72 w34 w43 w63 w83 b16 b36 b56 b76 b27 b47 b67 b87 b18 b38 b58 b78", "25 45", "", "Черные", "36", false, {}},
        // Compulsory capture.
        TScenario{"NonCapturingPieceIsRefused", "w45 w12 b34 b54 b87", "C12", nullptr, "", "", "Белые", "", false, {}},
        TScenario{"CapturingPieceShowsOnlyLandings", "w45 w12 b34 b54 b87", "C45", nullptr, "", "23 63", "Белые", "45", false, {}},
        TScenario{"QuietMoveOfCapturingPieceIsRefused", "w45 w12 b34 b54 b87", "C45 C36 D56 U56", nullptr, "", "23 63", "Белые", "45", false, {}},
        TScenario{"RefusedOwnPieceDropsTheSelection", "w45 w12 b34 b54 b87", "C45 C12", nullptr, "", "", "Белые", "", false, {}},
        // Captures and sequences.
        TScenario{"SingleJumpRemovesThePieceAndPassesTheTurn", "w45 w12 b34 b54 b87", "D45 U23",
                  "w23 w12 b54 b87", "", "", "Черные", "", false, {}},
        TScenario{"ClickThenPressJumps", "w45 w12 b34 b54 b87", "C45 D63 U63",
                  "w63 w12 b34 b87", "", "", "Черные", "", false, {}},
        TScenario{"SequenceKeepsThePieceSelected", "w21 b32 b54 b87", "D21 U43",
                  "w43 b54 b87", "", "65", "Белые", "43", true, {}},
        TScenario{"PressesAreIgnoredDuringASequence", "w21 w12 b32 b54 b87", "D21 U43 C12 D65 C43",
                  "w43 w12 b54 b87", "", "65", "Белые", "43", true, {}},
        TScenario{"PressOnALandingDoesNotJumpDuringASequence", "w21 b32 b54 b87", "D21 U43 D65",
                  "w43 b54 b87", "", "65", "Белые", "43", true, {}},
        TScenario{"ReleaseOffTheLandingOnlyRedrawsTheMarks", "w21 b32 b54 b87", "D21 U43 U34 U56",
                  "w43 b54 b87", "", "65", "Белые", "43", true, {}},
                TScenario{"ManPromotedMidSequenceIsAKingAtOnce", "w56 b67 b34 b87", "D56 U78",
                  "W78 b34 b87", "", "23", "Белые", "78", true, {}},
        TScenario{"PromotedManJumpsOnAsAKing", "w56 b67 b34 b87", "D56 U78 U23", "W23 b87", "", "",
                  "Черные", "", false, {}},
        TScenario{"AfterTheLastJumpNothingIsSelected", "w21 b32 b54 b87", "D21 U43 U65 C76", "w65 b87", "",
                  "", "Черные", "", false, {}},
        // End of game: the box that ends the game, then the winner's.
        TScenario{"TakingTheLastPieceWins", "w45 w12 b34", "D45 U23", "w23 w12", "", "", "Черные", "", false,
                  {GameOverBox, WhiteWonBox}},
        TScenario{"SideLeftWithoutMovesLoses", "w21 w45 b12", "C45 C56", "w21 w56 b12", "", "", "Черные", "",
                  false, {GameOverBox, WhiteWonBox}},
        TScenario{"BlackWinsWhenWhiteCannotMove", "w18 w43 b65 b87", "C43 C54 D65 U43", "w18 b43 b87", "", "",
                  "Белые", "", false, {GameOverBox, BlackWonBox}}));
// clang-format on

// ---- Cursor ---------------------------------------------------------------------------------

struct TCursorCase {
    const char* Name;
    const char* Actions;
    int Col, Row; // where the pointer rests
    Qt::CursorShape Shape;
};

class Cursor : public GameFlow, public ::testing::WithParamInterface<TCursorCase> {};

TEST_P(Cursor, ShowsTheHandOnlyOverPiecesOfTheColourToMove) {
    const TCursorCase& C = GetParam();
    Start();
    Play(C.Actions);
    QTest::mouseMove(&View(), Centre(C.Col, C.Row));
    EXPECT_EQ(View().cursor().shape(), C.Shape);
}

INSTANTIATE_TEST_SUITE_P(
    Pointer, Cursor,
    ::testing::Values(TCursorCase{"OverOwnPiece", "", 2, 3, Qt::PointingHandCursor},
                      TCursorCase{"OverOwnPieceThatCannotMove", "", 1, 2, Qt::PointingHandCursor},
                      TCursorCase{"OverOtherColour", "", 3, 6, Qt::ArrowCursor},
                      TCursorCase{"OverEmptyCell", "", 3, 4, Qt::ArrowCursor},
                      TCursorCase{"OverWhiteAfterWhiteMoved", "D23 U34", 4, 3, Qt::ArrowCursor},
                      TCursorCase{"OverBlackAfterWhiteMoved", "D23 U34", 3, 6,
                                  Qt::PointingHandCursor}));

// The quiet move sets the cursor while the mover's colour is still to move, so the hand stays
// over the piece that has just moved until the pointer moves again.
TEST_F(GameFlow, HandStaysOverTheMovedPieceUntilThePointerMoves) {
    Start();
    Play("D23 U34");
    EXPECT_EQ(View().cursor().shape(), Qt::PointingHandCursor);
    Play("M34");
    EXPECT_EQ(View().cursor().shape(), Qt::ArrowCursor);
}

// ---- Points outside the board ---------------------------------------------------------------

// While a button is held the view keeps reporting the pointer wherever it goes; cells off the
// board never reach the model and change nothing. (A point less than a cell to the left of or
// above the view still falls into column 1 or row 8, the quotient being cut toward zero.)
TEST_F(GameFlow, EventsOffTheBoardChangeNothing) {
    Start();
    Play("D23 U23");
    const std::string Before = PositionOf(Board());
    const QPoint Far[] = {{536, 300},      {300, 536},         {-68, 300},
                          {300, -68},      {-70, -70},         {-5000, 90000},
                          {-(1 << 29), 5}, {1 << 29, 1 << 29}, {5, -(1 << 29)}};
    for (QPoint P : Far) {
        // A press inside the view grabs the mouse, so the move and the release reach the view
        // wherever they happen; (2, 5) is neither a move nor a piece.
        QTest::mousePress(&View(), Qt::LeftButton, {}, Centre(2, 5));
        QTest::mouseMove(&View(), P);
        EXPECT_EQ(View().cursor().shape(), Qt::ArrowCursor) << P.x() << "," << P.y();
        QTest::mouseRelease(&View(), Qt::LeftButton, {}, P);
    }
    EXPECT_EQ(PositionOf(Board()), Before);
    EXPECT_TRUE(Form.Game.Selection());
    EXPECT_EQ(Lime(), "14 34");
    EXPECT_EQ(Control<QLabel>(Form, "stCurrentPlayer")->text(), QString("Белые"));
}

// The pressed cell is cut toward zero, so a point just left of the view is still column 1:
// releasing there moves the selected man to (1, 4).
TEST_F(GameFlow, PointJustOutsideTheViewFallsIntoTheEdgeCell) {
    Start();
    QTest::mousePress(&View(), Qt::LeftButton, {}, Centre(2, 3));
    const QPoint JustLeft(-1, Centre(1, 4).y());
    QTest::mouseMove(&View(), JustLeft);
    QTest::mouseRelease(&View(), Qt::LeftButton, {}, JustLeft);
    EXPECT_EQ(Board().GetDraught(1, 4) != nullptr, true);
    EXPECT_EQ(Control<QLabel>(Form, "stCurrentPlayer")->text(), QString("Черные"));
}

// ---- Cancelling and restarting ----------------------------------------------------------------

TEST_F(GameFlow, CancelStopsTheGameAndLeavesThePictureAsItWas) {
    Start();
    Play("D23 U34 C36");
    Clock += 42s;
    Form.Timer1Timer();
    const std::string Position = PositionOf(Board());
    Form.miCancelGameClick();
    EXPECT_EQ(Boxes, std::vector<TBox>{GameOverBox});
    EXPECT_FALSE(Form.BoardTakesInput);
    EXPECT_FALSE(Form.Timer1->isActive());
    EXPECT_FALSE(Control<QLineEdit>(Form, "lbedWhiteName")->isReadOnly());
    EXPECT_FALSE(Control<QLineEdit>(Form, "lbedBlackName")->isReadOnly());
    EXPECT_EQ(Control<QLabel>(Form, "stCurrentPlayer")->text(), QString("Черные"));
    EXPECT_EQ(Control<QLabel>(Form, "stTimer")->text(), QString("0:00:42"));
    EXPECT_EQ(Lime(), "25 45");
    EXPECT_TRUE(Form.Game.Selection()); // the state keeps its values until the next start
    // The disabled board takes no input.
    Play("D36 U45 C34");
    EXPECT_EQ(PositionOf(Board()), Position);
    EXPECT_EQ(Lime(), "25 45");
}

TEST_F(GameFlow, CancelWithoutAGameShowsTheSameBox) {
    Form.miCancelGameClick();
    EXPECT_EQ(Boxes, std::vector<TBox>{GameOverBox});
    EXPECT_FALSE(Form.BoardTakesInput);
}

TEST_F(GameFlow, StartInTheMiddleOfAGameReplacesItAtOnce) {
    Start("w45 w12 b34 b54 b87");
    Play("D45 U23 C54");
    Form.miStartLocalGameClick();
    EXPECT_EQ(PositionOf(Board()), PositionText(ParsePosition(StartPosition)));
    EXPECT_EQ(Control<QLabel>(Form, "stCurrentPlayer")->text(), QString("Белые"));
    EXPECT_FALSE(Form.Game.Selection());
    EXPECT_EQ(Lime(), "");
    EXPECT_TRUE(Boxes.empty());
    Play("D23 U34");
    EXPECT_EQ(Control<QLabel>(Form, "stCurrentPlayer")->text(), QString("Черные"));
}

// A start in the middle of a capture sequence ends the sequence too: the new game's presses
// are not ignored as the old sequence's were.
TEST_F(GameFlow, StartInsideACaptureSequenceEndsIt) {
    Start("w21 w12 b32 b54 b87");
    Play("D21 U43");
    ASSERT_TRUE(Form.Game.InCapture());
    Form.miStartLocalGameClick();
    EXPECT_FALSE(Form.Game.InCapture());
    EXPECT_EQ(Red(), "");
    Play("C23");
    EXPECT_EQ(Lime(), "14 34");
    Play("D34");
    EXPECT_EQ(Control<QLabel>(Form, "stCurrentPlayer")->text(), QString("Черные"));
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(GameFlow, AfterTheEndANewGameCanStart) {
    Start("w45 w12 b34");
    Play("D45 U23");
    ASSERT_EQ(Boxes.size(), 2u);
    Play("C23"); // the board no longer reacts
    EXPECT_FALSE(Form.Game.Selection());
    Form.miStartLocalGameClick();
    EXPECT_TRUE(Form.BoardTakesInput);
    EXPECT_TRUE(Form.Timer1->isActive());
    Play("C23");
    EXPECT_EQ(Lime(), "14 34");
}

// ---- Fitting the board to the window --------------------------------------------------------

struct TResizeCase {
    int PanelWidth, PanelHeight;
    int Board; // side of the square board
};

std::ostream& operator<<(std::ostream& Out, const TResizeCase& C) {
    return Out << C.PanelWidth << "x" << C.PanelHeight;
}

class Resize : public GameFlow, public ::testing::WithParamInterface<TResizeCase> {
protected:
    void ResizePanel(int Width, int Height) {
        const QSize Client = Form.centralWidget()->size();
        const QSize Outer = Form.size();
        Form.resize(Outer.width() - Client.width() + Width +
                        Control<QFrame>(Form, "pnRight")->width(),
                    Outer.height() - Client.height() + Height);
        QCoreApplication::processEvents();
    }
};

TEST_P(Resize, BoardIsTheLargestSquareOfWholeCellsAtEightEight) {
    const TResizeCase& C = GetParam();
    Start();
    Play("C23");
    ResizePanel(C.PanelWidth, C.PanelHeight);
    ASSERT_EQ(Control<QFrame>(Form, "pnChessBoard")->size(), QSize(C.PanelWidth, C.PanelHeight));
    EXPECT_EQ(View().geometry(), QRect(8, 8, C.Board, C.Board));
    if (C.Board >= 8 * 12) {
        // The selection's marks are drawn again on the new cells.
        EXPECT_EQ(Lime(), "14 34");
        EXPECT_GT(PixelsOf(3, 4, qRgb(0, 255, 0)), 0);
    }
    // Nothing of a board without whole cells can be clicked.
    if (C.Board == 0) {
        QTest::mouseClick(&View(), Qt::LeftButton, {}, QPoint(0, 0));
        EXPECT_TRUE(Form.Game.Selection());
        EXPECT_EQ(Form.Game.Selection(), (TBoardPos{2, 3}));
    }
}

INSTANTIATE_TEST_SUITE_P(Panels, Resize,
                         ::testing::Values(TResizeCase{563, 559, 536}, TResizeCase{600, 400, 384},
                                           TResizeCase{400, 600, 384}, TResizeCase{30, 24, 8},
                                           TResizeCase{40, 23, 0}, TResizeCase{8, 8, 0},
                                           TResizeCase{1223, 1400, 1200},
                                           TResizeCase{1231, 1231, 1200},
                                           TResizeCase{2000, 1500, 1200}));

// A panel larger than the view's surface shows the whole board at 1200 pixels, its bottom row
// too, with the panel's colour beyond it; a move from row 1 works there.
TEST_F(GameFlow, BigPanelShowsTheWholeBoard) {
    Start();
    const QSize Client = Form.centralWidget()->size();
    Form.resize(Form.width() - Client.width() + 1600 + Control<QFrame>(Form, "pnRight")->width(),
                Form.height() - Client.height() + 1400);
    QCoreApplication::processEvents();
    ASSERT_EQ(Control<QFrame>(Form, "pnChessBoard")->size(), QSize(1600, 1400));
    EXPECT_EQ(View().geometry(), QRect(8, 8, 1200, 1200));
    EXPECT_EQ(View().GetCellRect(8, 1).Bottom, 1200);
    // Freeing (1, 2) takes two white moves; then the man on (2, 1) goes there.
    Play("C23 C14 C16 C25 C12 C23 C76 C85 C21 C12");
    EXPECT_EQ(Board().GetDraught(2, 1), nullptr);
    ASSERT_NE(Board().GetDraught(1, 2), nullptr);
    EXPECT_EQ(Board().GetDraught(1, 2)->Color(), ColorWhite);
    const QImage Panel = Control<QFrame>(Form, "pnChessBoard")
                             ->grab()
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(Panel.copy(8, 8, 1200, 1200), View().Surface().convertToFormat(QImage::Format_RGB32));
    const QRgb Beyond =
        Control<QFrame>(Form, "pnChessBoard")->palette().color(QPalette::Window).rgb();
    EXPECT_EQ(Panel.pixel(1210, 600), Beyond);
    EXPECT_EQ(Panel.pixel(600, 1210), Beyond);
    EXPECT_EQ(Panel.pixel(1590, 1390), Beyond);
}

TEST_F(GameFlow, ResizeWithoutSelectionLeavesNoMarks) {
    Start();
    Play("C23");
    Form.miStartLocalGameClick(); // drops the selection
    const QSize Outer = Form.size();
    Form.resize(Outer.width() + 37, Outer.height() + 90);
    QCoreApplication::processEvents();
    EXPECT_EQ(View().geometry(), QRect(8, 8, 584, 584)); // 600 × 649: cells of 73
    EXPECT_EQ(Lime(), "");
}

// ---- The clock ------------------------------------------------------------------------------

TEST_F(GameFlow, ClockShowsHoursMinutesAndSecondsPastADay) {
    Start();
    const std::pair<std::chrono::seconds, const char*> Cases[] = {{0s, "0:00:00"},
                                                                  {59s, "0:00:59"},
                                                                  {3600s, "1:00:00"},
                                                                  {3599s, "0:59:59"},
                                                                  {25h, "25:00:00"}};
    const auto Started = Clock;
    for (const auto& [Elapsed, Text] : Cases) {
        Clock = Started + Elapsed;
        Form.Timer1Timer();
        EXPECT_EQ(Control<QLabel>(Form, "stTimer")->text().toStdString(), Text);
    }
}

// Ticks may come a little early or late; each shows the whole seconds since the start that it
// stands for, never the second before.
TEST_F(GameFlow, ClockShowsTheSecondOfATickThatComesEarlyOrLate) {
    EXPECT_EQ(Form.Timer1->timerType(), Qt::PreciseTimer);
    Start();
    const auto Started = Clock;
    for (const auto Jitter : {-50ms, 50ms})
        for (const long long Tick : {1, 2, 3, 59, 60, 61, 3599, 3600, 36000, 360000}) {
            Clock = Started + std::chrono::seconds(Tick) + Jitter;
            Form.Timer1Timer();
            EXPECT_EQ(Control<QLabel>(Form, "stTimer")->text(),
                      TfmCheckers::ElapsedText(std::chrono::seconds(Tick)))
                << "tick " << Tick << ", " << Jitter.count() << " ms off";
        }
}

TEST_F(GameFlow, ClockTicksOnlyWhileAGameRuns) {
    Start();
    Clock += 5s;
    QTRY_COMPARE_WITH_TIMEOUT(Control<QLabel>(Form, "stTimer")->text(), QString("0:00:05"), 3000);
    Form.miCancelGameClick();
    EXPECT_FALSE(Form.Timer1->isActive());
}

// Moves that follow one another faster than the clock's tick, by two kings going to and fro
// on the mouse's clicks; after four of them each position is back.
constexpr const char* QuickMovesSetup = "W21 B78";
constexpr const char* QuickMoves[] = {"C21 C32", "C78 C67", "C32 C21", "C67 C78"};

// A move neither restarts the count nor holds it back: every tick of a game of quick moves
// shows the whole time since the start.
TEST_F(GameFlow, ClockCountsFromTheStartThroughQuickMoves) {
    Start(QuickMovesSetup);
    const auto Started = Clock;
    for (int Tick = 1; Tick <= 5; ++Tick) {
        for (const char* Move : QuickMoves) {
            Clock += 250ms;
            Play(Move);
        }
        ASSERT_EQ(PositionOf(Board()), PositionText(ParsePosition(QuickMovesSetup)))
            << "the kings did not move";
        Form.Timer1Timer();
        EXPECT_EQ(Control<QLabel>(Form, "stTimer")->text(),
                  TfmCheckers::ElapsedText(Clock - Started))
            << "tick " << Tick;
    }
    EXPECT_TRUE(Form.Timer1->isActive());
    EXPECT_TRUE(Boxes.empty());
}

// The same with the real timer and the real clock: the timer keeps ticking while moves come
// four times a second, and each tick shows the time since the start.
TEST_F(GameFlow, RealTimerTicksThroughQuickMoves) {
    Form.Now = [] { return TfmCheckers::TClock::now(); };
    Start(QuickMovesSetup);
    const auto Started = Form.StartTime;
    std::vector<std::pair<QString, QString>> Ticks; // shown, and the time since the start then
    // Connected after the form's own handler, so it reads what that tick has written; the
    // connection ends with the test.
    QObject Listening;
    QObject::connect(Form.Timer1, &QTimer::timeout, &Listening, [&] {
        Ticks.emplace_back(Control<QLabel>(Form, "stTimer")->text(),
                           TfmCheckers::ElapsedText(std::chrono::round<std::chrono::seconds>(
                               TfmCheckers::TClock::now() - Started)));
    });
    // Three ticks take three seconds; a clock held back by the moves shows none in ten.
    for (int Move = 0; Move < 40 && Ticks.size() < 3; ++Move) {
        QTest::qWait(250);
        Play(QuickMoves[Move % 4]);
        const int ToMove = Move % 2 == 0 ? ColorBlack : ColorWhite;
        ASSERT_EQ(Control<QLabel>(Form, "stCurrentPlayer")->text(), QString(ColourName[ToMove]))
            << "move " << Move << " was not made";
    }
    ASSERT_GE(Ticks.size(), 3u) << "the clock did not tick while the moves came";
    for (const auto& [Shown, Elapsed] : Ticks)
        EXPECT_EQ(Shown, Elapsed);
}

// ---- Nothing cut in the side panel ------------------------------------------------------------

// A text without descenders stands in the middle of its sunken box, as much room above it as
// below.
void ExpectCentredVertically(QLabel* Label) {
    const QPixmap Grabbed = Label->grab();
    const QImage Shown = Grabbed.toImage().convertToFormat(QImage::Format_RGB32);
    const int Frame = Label->frameWidth();
    const QRect Inside =
        DevicePixelsInside(Label->rect().marginsRemoved(QMargins(Frame, Frame, Frame, Frame)),
                           Grabbed.devicePixelRatio());
    const QRect Ink = InkOf(Shown, Inside);
    ASSERT_FALSE(Ink.isEmpty()) << Label->objectName().toStdString();
    const int Above = Ink.top() - Inside.top(), Below = Inside.bottom() - Ink.bottom();
    EXPECT_LE(std::abs(Above - Below), 2 * Grabbed.devicePixelRatio())
        << Label->objectName().toStdString() << ": " << Above << " above, " << Below << " below";
}

// The box is sunken: its outermost pixels are darker on the top and left than on the bottom and
// right, all the way round.
void ExpectSunkenFrame(QLabel* Label) {
    const QImage Shown = Label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int W = Shown.width(), H = Shown.height();
    const auto Grey = [&](int X, int Y) { return qGray(Shown.pixel(X, Y)); };
    for (int X = 1; X < W - 1; ++X)
        ASSERT_LT(Grey(X, 0), Grey(X, H - 1)) << Label->objectName().toStdString() << " x " << X;
    for (int Y = 1; Y < H - 1; ++Y)
        ASSERT_LT(Grey(0, Y), Grey(W - 1, Y)) << Label->objectName().toStdString() << " y " << Y;
}

class SidePanel : public GameFlow {};

// The clock's box keeps its right edge and grows leftwards for long games, pushing its label
// along; the label is as wide as its text.
TEST_F(SidePanel, ClockShowsItsWholeTextInLongGames) {
    Start();
    const auto Started = Clock;
    const std::pair<std::chrono::seconds, const char*> Cases[] = {{0s, "0:00:00"},
                                                                  {35999s, "9:59:59"},
                                                                  {36000s, "10:00:00"},
                                                                  {359999s, "99:59:59"},
                                                                  {360000s, "100:00:00"}};
    for (const auto& [Elapsed, Text] : Cases) {
        Clock = Started + Elapsed;
        Form.Timer1Timer();
        ASSERT_EQ(Control<QLabel>(Form, "stTimer")->text().toStdString(), Text);
        EXPECT_GE(Control<QLabel>(Form, "stTimer")->width(), 71) << Text;
        EXPECT_EQ(Control<QLabel>(Form, "Label3")->geometry().right() + 1,
                  Control<QLabel>(Form, "stTimer")->x() - 7)
            << Text;
        // The box moves right only when its label would otherwise leave the panel.
        const QRect Inside = Control<QFrame>(Form, "pnRight")->contentsRect();
        EXPECT_GE(Control<QLabel>(Form, "Label3")->x(), Inside.left()) << Text;
        EXPECT_LE(Control<QLabel>(Form, "stTimer")->geometry().right(), Inside.right()) << Text;
        if (Control<QLabel>(Form, "Label3")->x() > Inside.left() + 3) {
            EXPECT_EQ(Control<QLabel>(Form, "stTimer")->geometry().right() + 1, 183) << Text;
        }
        ExpectWholeText(Control<QLabel>(Form, "stTimer"));
        ExpectCentredVertically(Control<QLabel>(Form, "stTimer"));
        ExpectSunkenFrame(Control<QLabel>(Form, "stTimer"));
        ExpectWholeText(Control<QLabel>(Form, "Label3"));
    }
}

TEST_F(SidePanel, TurnIsCentredInItsBox) {
    Start();
    ExpectWholeText(Control<QLabel>(Form, "stCurrentPlayer"));
    ExpectCentredVertically(Control<QLabel>(Form, "stCurrentPlayer"));
    ExpectSunkenFrame(Control<QLabel>(Form, "stCurrentPlayer"));
    Play("D23 U34");
    ASSERT_EQ(Control<QLabel>(Form, "stCurrentPlayer")->text(), QString("Черные"));
    ExpectWholeText(
        Control<QLabel>(Form, "stCurrentPlayer")); // its descender leaves it off the middle
}

// Every caption of the panel, the heading with it, shows its whole text: no descender lost at
// the baseline, no letter at either end.
TEST_F(SidePanel, CaptionsShowTheirWholeText) {
    Start();
    for (QLabel* Label :
         {Control<QLabel>(Form, "Label1"), Control<QLabel>(Form, "lbedBlackNameLabel"),
          Control<QLabel>(Form, "lbedWhiteNameLabel"), Control<QLabel>(Form, "Label2"),
          Control<QLabel>(Form, "Label3"), Control<QLabel>(Form, "stCurrentPlayer"),
          Control<QLabel>(Form, "stTimer")})
        ExpectWholeText(Label);
}

// ---- The boxes at the end of a game ---------------------------------------------------------

struct TBoxCase {
    const char* Name;
    const char* Text;
    const char* Caption;
};

class Boxes : public ::testing::TestWithParam<TBoxCase> {};

// The form's own boxes show their text and their button's whole, and stand inside the screen.
TEST_P(Boxes, ShowTheirWholeTextInsideTheScreen) {
    TfmCheckers Form;
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    bool Seen = false;
    QTimer::singleShot(0, [&] {
        auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(Box, nullptr);
        const auto Close = qScopeGuard([Box] { Box->done(QMessageBox::Ok); });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Box));
        auto* Label = Box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(Label, nullptr);
        ExpectWholeText(Label);
        QAbstractButton* Ok = Box->button(QMessageBox::Ok);
        ASSERT_NE(Ok, nullptr);
        // Around the caption, inside the button's frame and focus mark.
        const QString Caption = Ok->text().remove(QLatin1Char('&'));
        const QRect Text =
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                Ok->fontMetrics().boundingRect(Caption).size(), Ok->rect());
        ExpectWholeInk(Ok, Text.adjusted(-1, -1, 1, 1), Caption, "the OK button");
        EXPECT_TRUE(Box->screen()->availableGeometry().contains(Box->frameGeometry()))
            << testing::PrintToString(Box->frameGeometry()) << " is not inside "
            << testing::PrintToString(Box->screen()->availableGeometry());
        Seen = true;
    });
    Form.MessageBox(QString::fromUtf8(GetParam().Text), QString::fromUtf8(GetParam().Caption));
    EXPECT_TRUE(Seen);
}

// clang-format off
const TBoxCase BoxTable[] = {
    {"GameOver",   GameOverText,   GameOverText},
    {"WhiteWon",   WinnerText[0],  WinnerCaption[0]},
    {"BlackWon",   WinnerText[1],  WinnerCaption[1]},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(MainWindow, Boxes, testing::ValuesIn(BoxTable), CaseName);

#if defined(Q_OS_WIN)
// On Windows the main window opens inside the screen's work area, its frame too, whatever the
// scale; elsewhere the window manager places it.
TEST(MainWindow, OpensInsideTheWorkArea) {
    TfmCheckers Form;
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    const QRect Work = Form.screen()->availableGeometry();
    EXPECT_TRUE(Work.contains(Form.frameGeometry()))
        << testing::PrintToString(Form.frameGeometry()) << " is not inside "
        << testing::PrintToString(Work);
}
#endif

// ---- Qt's own texts -------------------------------------------------------------------------

// The program speaks Russian, and so does the menu that Qt gives the name fields.
TEST(QtTexts, NameFieldsContextMenuIsInRussian) {
    TfmCheckers Form;
    const std::unique_ptr<QMenu> Menu(
        Control<QLineEdit>(Form, "lbedWhiteName")->createStandardContextMenu());
    QStringList Texts;
    for (const QAction* A : Menu->actions())
        if (!A->isSeparator())
            Texts << A->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    EXPECT_EQ(Texts, QStringList({"Отменить действие", "Повторить действие", "Вырезать",
                                  "Копировать", "Вставить", "Удалить", "Выделить всё"}));
}

// ---- The real seams -------------------------------------------------------------------------

// The form's own message box is an application-modal information box with one OK button.
TEST(MessageBoxSeam, ShowsAModalInformationBox) {
    TfmCheckers Form;
    Form.show();
    QString Text, Caption;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    Qt::WindowModality Modality = Qt::NonModal;
    QMessageBox::StandardButtons Buttons;
    QTimer::singleShot(0, [&] {
        auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(Box, nullptr);
        Text = Box->text();
        Caption = Box->windowTitle();
        Icon = Box->icon();
        Modality = Box->windowModality();
        Buttons = Box->standardButtons();
        Box->button(QMessageBox::Ok)->click();
    });
    Form.miCancelGameClick();
    EXPECT_EQ(Text, QString("Игра закончена"));
    EXPECT_EQ(Caption, QString("Игра закончена"));
    EXPECT_EQ(Icon, QMessageBox::Information);
    EXPECT_EQ(Modality, Qt::ApplicationModal);
    EXPECT_EQ(Buttons, QMessageBox::Ok);
}

// "О программе..." shows the one About window modally, the same instance every time.
TEST(MainWindow, AboutShowsTheSameModalWindowEachTime) {
    TfmCheckers Form;
    TfmAbout About(&Form);
    Form.fmAbout = &About;
    Form.show();
    std::vector<QWidget*> Shown;
    for (int Showing = 0; Showing < 2; ++Showing) {
        QTimer::singleShot(0, [&] {
            Shown.push_back(QApplication::activeModalWidget());
            Control<QPushButton>(About, "bbOk")->click();
        });
        Form.findChild<QAction*>("miAbout")->trigger();
    }
    EXPECT_EQ(Shown, (std::vector<QWidget*>{&About, &About}));
    EXPECT_FALSE(About.isVisible());
}

// A network module that is missing, is no library, or is a plugin of another kind gives a box of
// its own when «Сетевая игра...» is chosen (not when it is only pointed at), and opens nothing
// else; the rest of the game plays on.
TEST_F(GameFlow, NetworkGameWithoutItsModuleGivesABoxAndTheGamePlaysOn) {
    QTemporaryDir Folder;
    ASSERT_TRUE(Folder.isValid());
    QFile NotALibrary(Folder.filePath(QStringLiteral("zarvel-network.so")));
    ASSERT_TRUE(NotALibrary.open(QIODevice::WriteOnly));
    NotALibrary.write("no library\n");
    NotALibrary.close();
#if defined(Q_OS_WIN)
    const QString Platform = QStringLiteral("/platforms/qoffscreen.dll");
#else
    const QString Platform = QStringLiteral("/platforms/libqoffscreen.so");
#endif
    const QString Modules[] = {Folder.filePath(QStringLiteral("missing.so")),
                               NotALibrary.fileName(),
                               QLibraryInfo::path(QLibraryInfo::PluginsPath) + Platform};
    for (const QString& Module : Modules) {
        SCOPED_TRACE(Module.toStdString());
        Form.NetworkModulePath = Module;
        Boxes.clear();
        Control<QAction>(Form, "miNetworkGame")->hover(); // tries it, and says nothing yet
        EXPECT_TRUE(Boxes.empty());
        Control<QAction>(Form, "miNetworkGame")->trigger();
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Text, "Сетевая игра недоступна: не удалось загрузить её модуль " +
                                     QDir::toNativeSeparators(Module));
        EXPECT_EQ(Boxes[0].Caption, "Сетевая игра");
        EXPECT_EQ(Form.findChild<QDialog*>(), nullptr);
        Control<QAction>(Form, "miStartLocalGame")->trigger();
        Play("D43 U54");
        EXPECT_EQ(Board().GetDraught(4, 3), nullptr);
        ASSERT_NE(Board().GetDraught(5, 4), nullptr);
        EXPECT_EQ(Control<QLabel>(Form, "stCurrentPlayer")->text(), QString("Черные"));
    }
}

// The About window is made when "О программе..." is first chosen, not before, and only once.
TEST(MainWindow, AboutIsMadeWhenFirstAskedFor) {
    struct TCountingDialog : QDialog {
        int Shown = 0;
        int exec() override { return ++Shown, 0; }
    } About;
    TfmCheckers Form;
    int Made = 0;
    Form.MakeAbout = [&] { return ++Made, &About; };
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    QTest::qWait(20);
    EXPECT_EQ(Made, 0);
    Form.findChild<QAction*>("miAbout")->trigger();
    Form.findChild<QAction*>("miAbout")->trigger();
    EXPECT_EQ(Made, 1);
    EXPECT_EQ(About.Shown, 2);
}

TEST(MainWindow, ExitClosesTheWindow) {
    TfmCheckers Form;
    Form.show();
    ASSERT_TRUE(Form.isVisible());
    Form.findChild<QAction*>("miExit")->trigger();
    EXPECT_FALSE(Form.isVisible());
}

// ---- Without a mouse: menu keys and shortcuts -------------------------------------------------

// A key as the keyboard sends it, with its text: Alt and a Cyrillic letter.
void AltLetter(QWidget* Target, char16_t Letter) {
    const QChar Lower(Letter);
    const auto Key = Qt::Key(Lower.toUpper().unicode());
    QTest::sendKeyEvent(QTest::Press, Target, Key, QString(Lower), Qt::AltModifier);
    QTest::sendKeyEvent(QTest::Release, Target, Key, QString(Lower), Qt::AltModifier);
}

class WithoutMouse : public GameFlow {
protected:
    void SetUp() override {
        GameFlow::SetUp();
        Form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    }
    void TearDown() override {
        while (QWidget* Popup = QApplication::activePopupWidget())
            Popup->close();
    }
    void Key(Qt::Key K) { QTest::keyClick(QApplication::focusWidget(), K); }
    // The board takes the focus as from the names, by Tab.
    void TabToBoard() {
        Control<QLineEdit>(Form, "lbedWhiteName")->setFocus(Qt::OtherFocusReason);
        Key(Qt::Key_Tab);
    }
    // The cursor walked to a cell by the arrows.
    void CursorTo(int Col, int Row) {
        ASSERT_TRUE(View().KeyCursor());
        while (View().KeyCursor()->Col != Col)
            Key(View().KeyCursor()->Col < Col ? Qt::Key_Right : Qt::Key_Left);
        while (View().KeyCursor()->Row != Row)
            Key(View().KeyCursor()->Row < Row ? Qt::Key_Up : Qt::Key_Down);
    }
    // Then Space or Enter on it.
    void KeyOn(int Col, int Row, Qt::Key Act = Qt::Key_Space) {
        CursorTo(Col, Row);
        Key(Act);
    }
    // A key held down as the window system reports it: the press, then Repeats pairs of
    // auto-repeated release and press, then the release.
    void HoldKey(Qt::Key K, const QString& Text, int Repeats) {
        QWidget* Target = QApplication::focusWidget();
        const auto Send = [&](QEvent::Type Type, bool Repeat) {
            QKeyEvent Event(Type, K, Qt::NoModifier, Text, Repeat);
            QApplication::sendEvent(Target, &Event);
        };
        Send(QEvent::KeyPress, false);
        for (int i = 0; i < Repeats; ++i) {
            Send(QEvent::KeyRelease, true);
            Send(QEvent::KeyPress, true);
        }
        Send(QEvent::KeyRelease, false);
    }
    std::string CursorAt() {
        const std::optional<TBoardPos> C = View().KeyCursor();
        return C ? std::to_string(C->Col * 10 + C->Row) : std::string();
    }
};

// Alt and the first letter of a menu's title opens that menu, also from a name field, and
// types nothing there; Alt with a letter that no menu has types nothing either.
TEST_F(WithoutMouse, AltLetterOpensItsMenuAndNeverTypesIntoAName) {
    const std::pair<char16_t, QMenu*> Cases[] = {{u'ф', Control<QMenu>(Form, "miFile")},
                                                 {u'и', Control<QMenu>(Form, "miGame")},
                                                 {u'п', Control<QMenu>(Form, "miHelp")},
                                                 {u'ж', nullptr}};
    for (const auto& [Letter, Menu] : Cases) {
        Control<QLineEdit>(Form, "lbedBlackName")->setFocus(Qt::OtherFocusReason);
        AltLetter(Control<QLineEdit>(Form, "lbedBlackName"), Letter);
        EXPECT_EQ(QApplication::activePopupWidget(), Menu) << char(Letter & 0xff);
        EXPECT_EQ(Control<QLineEdit>(Form, "lbedBlackName")->text(), QString("Dark Player"));
        TearDown();
    }
}

// In an open menu an item's letter chooses it: Alt+И, then Н, starts a game.
TEST_F(WithoutMouse, ItemLetterChoosesTheItem) {
    Control<QLineEdit>(Form, "lbedBlackName")->setFocus(Qt::OtherFocusReason);
    AltLetter(Control<QLineEdit>(Form, "lbedBlackName"), u'и');
    ASSERT_EQ(QApplication::activePopupWidget(), Control<QMenu>(Form, "miGame"));
    QTest::sendKeyEvent(QTest::Click, Control<QMenu>(Form, "miGame"), Qt::Key(0x041D),
                        QStringLiteral("н"), {});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(Form.BoardTakesInput);
    EXPECT_EQ(PositionOf(Board()), PositionText(ParsePosition(StartPosition)));
}

// The standard keys: Ctrl+N starts a game, F1 shows the About window, Ctrl+Q ends.
TEST_F(WithoutMouse, StandardShortcutsRunTheirCommands) {
    struct TCountingDialog : QDialog {
        int Shown = 0;
        int exec() override { return ++Shown, 0; }
    } About;
    Form.fmAbout = &About;
    Control<QLineEdit>(Form, "lbedBlackName")->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(Control<QLineEdit>(Form, "lbedBlackName"), Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(Form.BoardTakesInput);
    EXPECT_EQ(PositionOf(Board()), PositionText(ParsePosition(StartPosition)));
    QTest::keyClick(Control<QLineEdit>(Form, "lbedBlackName"), Qt::Key_F1);
    EXPECT_EQ(About.Shown, 1);
    QTest::keyClick(Control<QLineEdit>(Form, "lbedBlackName"), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(Form.isVisible());
}

// ---- Without a mouse: the keyboard cursor -------------------------------------------------------

// Tab goes from the names to the board only while a game runs; the board never takes the focus
// from a click, so the mouse sees the window as it always was.
TEST_F(WithoutMouse, BoardTakesTheFocusByTabOnlyInAGame) {
    TabToBoard();
    EXPECT_EQ(QApplication::focusWidget(), Control<QLineEdit>(Form, "lbedBlackName"));
    Start();
    Control<QLineEdit>(Form, "lbedBlackName")->setFocus(Qt::OtherFocusReason);
    Play("C23");
    EXPECT_EQ(QApplication::focusWidget(), Control<QLineEdit>(Form, "lbedBlackName"));
    TabToBoard();
    EXPECT_EQ(QApplication::focusWidget(), &View());
    Key(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), Control<QLineEdit>(Form, "lbedWhiteName"));
}

struct TFirstCursor {
    const char* Name;
    const char* Setup;
    const char* Cursor;
};
class FirstCursor : public WithoutMouse, public ::testing::WithParamInterface<TFirstCursor> {};

// The cursor first stands on a piece that can move, a capturing one when a capture is due.
TEST_P(FirstCursor, StandsOnAPieceThatCanMove) {
    Start(GetParam().Setup);
    TabToBoard();
    EXPECT_EQ(CursorAt(), GetParam().Cursor);
}

INSTANTIATE_TEST_SUITE_P(
    Cursor, FirstCursor,
    ::testing::Values(TFirstCursor{"StartingPosition", "", "23"},
                      TFirstCursor{"BlockedMenAreSkipped", "w12 w21 w23 w32 b87", "32"},
                      TFirstCursor{"CaptureIsDue", "w12 w45 b34 b54 b87", "45"}),
    CaseName);

// The arrows move the cursor one cell over any cell, and stop at the edges.
TEST_F(WithoutMouse, ArrowsMoveOneCellAndStopAtTheEdges) {
    Start();
    TabToBoard();
    struct TStep {
        int Col, Row;
        Qt::Key Key;
        const char* After;
    };
    for (const TStep& S : {TStep{1, 1, Qt::Key_Left, "11"}, TStep{1, 1, Qt::Key_Down, "11"},
                           TStep{8, 8, Qt::Key_Right, "88"}, TStep{8, 8, Qt::Key_Up, "88"},
                           TStep{4, 5, Qt::Key_Left, "35"}, TStep{4, 5, Qt::Key_Right, "55"},
                           TStep{4, 5, Qt::Key_Up, "46"}, TStep{4, 5, Qt::Key_Down, "44"}}) {
        View().SetKeyCursor(S.Col, S.Row);
        Key(S.Key);
        EXPECT_EQ(CursorAt(), S.After) << S.Col << S.Row << " key " << S.Key;
    }
    EXPECT_EQ(PositionOf(Board()), PositionText(ParsePosition(StartPosition)));
    EXPECT_FALSE(Form.Game.Selection());
}

struct TKeyGame {
    const char* Name;
    const char* Setup;
    const char* Cells; // cells acted on one after another
};
class KeysPlayAsClicks : public WithoutMouse, public ::testing::WithParamInterface<TKeyGame> {};

// Space or Enter on a cell is the left button pressed and let go there: the same game, step by
// step, as clicks on the same cells in a second window.
TEST_P(KeysPlayAsClicks, EveryStepEndsAsTheClickOnTheCell) {
    const TKeyGame& G = GetParam();
    TfmCheckers Mouse;
    std::vector<TBox> MouseBoxes;
    Mouse.MessageBox = [&](const QString& Text, const QString& Caption) {
        MouseBoxes.push_back({Text, Caption, Mouse.BoardTakesInput, Mouse.Timer1->isActive()});
    };
    Mouse.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Mouse));
    Form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    for (TfmCheckers* F : {&Form, &Mouse}) {
        F->miStartLocalGameClick();
        if (*G.Setup) {
            TChessBoard Pieces;
            SetUpPosition(Pieces, G.Setup);
            F->SetUpGame(Pieces, ColorWhite);
        }
    }
    TabToBoard();
    int Step = 0;
    for (const std::string& Cell : Tokens(G.Cells)) {
        const int Col = Cell[0] - '0', Row = Cell[1] - '0';
        KeyOn(Col, Row, ++Step % 2 ? Qt::Key_Space : Qt::Key_Return);
        const TRect R = Mouse.VisualBoard->GetCellRect(Col, Row);
        QTest::mouseClick(Mouse.VisualBoard, Qt::LeftButton, {},
                          {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
        SCOPED_TRACE("after " + Cell);
        EXPECT_EQ(PositionOf(Board()), PositionOf(*Mouse.VisualBoard->Board));
        EXPECT_EQ(View().Surface(), Mouse.VisualBoard->Surface()); // marks included
        EXPECT_EQ(Form.Game.Selection(), Mouse.Game.Selection());
        EXPECT_EQ(Form.Game.InCapture(), Mouse.Game.InCapture());
        EXPECT_EQ(Control<QLabel>(Form, "stCurrentPlayer")->text(),
                  Control<QLabel>(Mouse, "stCurrentPlayer")->text());
        EXPECT_EQ(Boxes, MouseBoxes);
    }
    EXPECT_NE(PositionOf(Board()), PositionText(ParsePosition(*G.Setup ? G.Setup : StartPosition)));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Keys, KeysPlayAsClicks,
    ::testing::Values(
        TKeyGame{"SelectMoveAndReselect", "", "63 54 36 45 23 43 34 25"},
        TKeyGame{"CompulsoryCaptureRefusesOthers", "w45 w12 b34 b54 b87", "12 45 36 63"},
        TKeyGame{"SequenceIgnoresPressesUntilItEnds", "w21 w12 b32 b54 b87", "21 43 12 21 65 87"},
        TKeyGame{"PromotedManJumpsOn", "w56 b67 b34 b87", "56 78 23"},
        TKeyGame{"LastCaptureEndsTheGame", "w45 w12 b34", "45 23"}),
    CaseName);
// clang-format on

// The focus frame is drawn on the screen only, over the cursor's cell, while the board has the
// focus; without it, the screen shows the surface pixel for pixel, at every size.
TEST_F(WithoutMouse, FocusFrameIsTheScreensAloneAndOnlyWithTheFocus) {
    Start();
    Play("C23");
    const QSize Outer = Form.size();
    for (const QSize Grow : {QSize(0, 0), QSize(37, 90), QSize(-150, -200)}) {
        Form.resize(Outer + Grow);
        QCoreApplication::processEvents();
        const QRect Area = View().rect();
        const QImage Surface = View().Surface().copy(Area).convertToFormat(QImage::Format_RGB32);
        const auto Screen = [&] {
            return View().grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        Control<QLineEdit>(Form, "lbedBlackName")->setFocus(Qt::OtherFocusReason);
        EXPECT_EQ(Screen(), Surface) << Area.width();
        TabToBoard();
        View().SetKeyCursor(4, 5);
        const QImage Framed = Screen();
        const TRect Cell = View().GetCellRect(4, 5);
        const QRect CellArea(Cell.Left, Cell.Top, Cell.Right - Cell.Left, Cell.Bottom - Cell.Top);
        const QRgb Frame = View().palette().color(QPalette::Active, QPalette::Highlight).rgb();
        EXPECT_EQ(Framed.pixel(CellArea.topLeft()), Frame);
        EXPECT_EQ(Framed.pixel(CellArea.bottomRight()), Frame);
        EXPECT_EQ(Framed.pixel(CellArea.center()), Surface.pixel(CellArea.center()));
        QImage Outside = Framed;
        QPainter(&Outside).drawImage(CellArea.topLeft(), Surface.copy(CellArea));
        EXPECT_EQ(Outside, Surface) << "the frame reaches beyond its cell";
        EXPECT_EQ(View().Surface().copy(Area).convertToFormat(QImage::Format_RGB32), Surface);
    }
}

// At the end the board, read-only, hands the focus to the names before the boxes come.
TEST_F(WithoutMouse, EndOfGameHandsTheFocusToTheNames) {
    Start("w45 w12 b34");
    TabToBoard();
    QWidget* FocusAtTheBoxes = nullptr;
    Form.MessageBox = [&](const QString&, const QString&) {
        if (!FocusAtTheBoxes)
            FocusAtTheBoxes = QApplication::focusWidget();
    };
    KeyOn(4, 5);
    KeyOn(2, 3);
    EXPECT_FALSE(Form.BoardTakesInput);
    EXPECT_EQ(FocusAtTheBoxes, Control<QLineEdit>(Form, "lbedBlackName"));
    EXPECT_EQ(QApplication::focusWidget(), Control<QLineEdit>(Form, "lbedBlackName"));
}

// ---- Without a mouse: the board to accessibility clients ------------------------------------

class Accessible : public WithoutMouse {
protected:
    void SetUp() override {
        WithoutMouse::SetUp();
        auto* Board = dynamic_cast<TBoardAccessible*>(Table());
        ASSERT_NE(Board, nullptr);
        Board->TellClient = [this](QAccessibleEvent& E) {
            QAccessibleInterface* I = E.accessibleInterface();
            Told.push_back(std::to_string(E.type()) + " " +
                           (I ? I->text(QAccessible::Name).toStdString() : std::string("?")));
        };
        Form.Announcer->Spoken = [this](const QString& Text) {
            Said.push_back(Text.toStdString());
        };
    }
    QAccessibleInterface* Table() { return QAccessible::queryAccessibleInterface(&View()); }
    // The table counts as the books do: row 1 first, column a first.
    QAccessibleInterface* CellAt(int Col, int Row) {
        return Table()->tableInterface()->cellAt(Row - 1, 8 - Col);
    }
    std::string Name(int Col, int Row) {
        return CellAt(Col, Row)->text(QAccessible::Name).toStdString();
    }
    // What the clients were told since the last look, once the step is done.
    std::vector<std::string> Heard() {
        QCoreApplication::processEvents();
        return std::exchange(Told, {});
    }
    // What a screen reader was given to speak since the last look.
    std::vector<std::string> Spoken() {
        QCoreApplication::processEvents();
        return std::exchange(Said, {});
    }
    static std::string Event(QAccessible::Event Type, const char* Name) {
        return std::to_string(Type) + " " + Name;
    }
    // A key pressed on the board as the keyboard reports it, a Cyrillic letter too.
    void BoardKey(int K, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
        const QString Text = K < Qt::Key_Escape ? QString(QChar(char16_t(K))).toLower() : QString();
        QKeyEvent Press(QEvent::KeyPress, K, Modifiers, Text);
        QApplication::sendEvent(&View(), &Press);
    }
    std::vector<std::string> Told;
    std::vector<std::string> Said;
};

// After the end the board stays in the Tab order, to be read and not played: its reading keys
// answer, Space says that the game is over, and neither a key nor the mouse moves a piece; the
// next game starts with no last turn.
TEST_F(Accessible, AfterTheEndTheBoardIsReadAndNotPlayed) {
    Start("w45 w72 b34");
    TabToBoard();
    KeyOn(4, 5);
    KeyOn(2, 3); // e5 takes black's last piece
    Spoken();
    const std::string Final = PositionOf(Board());
    TabToBoard();
    ASSERT_TRUE(View().hasFocus());
    BoardKey(Qt::Key_L);
    EXPECT_EQ(Spoken(), std::vector<std::string>{"последний ход: e5:g3, f4 побита"});
    BoardKey(Qt::Key_T);
    EXPECT_EQ(Spoken(), std::vector<std::string>{"игра окончена"});
    KeyOn(7, 2);
    EXPECT_EQ(Spoken(), std::vector<std::string>{"игра окончена"});
    const QPoint At = CellCentre(View(), 7, 2);
    QTest::mouseClick(&View(), Qt::LeftButton, {}, At);
    EXPECT_FALSE(Form.Game.Selection());
    EXPECT_EQ(View().MarkOn(8, 3), TVisualChessBoard::TMarkKind::None);
    EXPECT_EQ(PositionOf(Board()), Final);
    Form.miStartLocalGameClick();
    Spoken();
    BoardKey(Qt::Key_L);
    EXPECT_EQ(Spoken(), std::vector<std::string>{"ходов еще не было"});
}

// The computer's turn is said once it begins, and the board keeps the focus through it.
TEST_F(Accessible, ComputersTurnIsSaidAndTheBoardKeepsTheFocus) {
    Form.AskComputerGame = [] {
        return std::optional<TComputerGame>({ColorWhite, TLevel::Novice});
    };
    Form.miComputerGameClick();
    TabToBoard();
    KeyOn(6, 3);
    Spoken();
    KeyOn(5, 4);
    EXPECT_FALSE(Form.BoardTakesInput);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form.BoardTakesInput; }, 20000));
    const std::vector<std::string> Told = Spoken();
    ASSERT_GE(Told.size(), 2u);
    EXPECT_EQ(Told[0], "c3–d4. ходят черные");
    EXPECT_EQ(Told[1].rfind("компьютер думает", 0), 0u) << Told[1];
    EXPECT_EQ(std::count_if(Told.begin(), Told.end(),
                            [](const std::string& T) {
                                return T.find("компьютер думает") != std::string::npos;
                            }),
              1);
    EXPECT_NE(Told.back().find("ходят белые"), std::string::npos) << Told.back();
    EXPECT_TRUE(View().hasFocus());
}

// The board is a table named «Доска» of 8 × 8 cells, each named by the books' coordinate and
// what stands there; its rows and columns are numbered as the name counts them (g3 is row 3 of
// column g), and a cell where no piece may stand says so.
TEST_F(Accessible, BoardIsATableOfCellsNamedByCoordinateAndContents) {
    Start("w63 W21 b36 B78 w54");
    Board().RemoveDraught(5, 4);
    View().Refresh();
    QAccessibleInterface* T = Table();
    ASSERT_NE(T, nullptr);
    EXPECT_EQ(T->role(), QAccessible::Table);
    EXPECT_EQ(T->text(QAccessible::Name), QString("Доска"));
    EXPECT_EQ(T->childCount(), 64);
    ASSERT_NE(T->tableInterface(), nullptr);
    EXPECT_EQ(T->tableInterface()->rowCount(), 8);
    EXPECT_EQ(T->tableInterface()->columnCount(), 8);
    EXPECT_EQ(T->tableInterface()->columnDescription(6), QString("g"));
    EXPECT_EQ(T->tableInterface()->rowDescription(2), QString("3"));
    struct TCell {
        int Col, Row;
        const char* Name;
        int TableRow, TableColumn;
    };
    for (const TCell& C :
         {TCell{6, 3, "c3, белая шашка", 2, 2}, TCell{5, 4, "d4, пусто", 3, 3},
          TCell{3, 6, "f6, черная шашка", 5, 5}, TCell{7, 8, "b8, черная дамка", 7, 1},
          TCell{2, 1, "g1, белая дамка", 0, 6}, TCell{8, 1, "a1, пусто", 0, 0},
          TCell{1, 8, "h8, пусто", 7, 7}, TCell{5, 5, "d5, поле вне игры", 4, 3}}) {
        QAccessibleInterface* Cell = CellAt(C.Col, C.Row);
        ASSERT_NE(Cell, nullptr);
        EXPECT_EQ(Cell->role(), QAccessible::Cell);
        EXPECT_EQ(Cell->text(QAccessible::Name).toStdString(), C.Name);
        EXPECT_EQ(Cell->parent(), T);
        EXPECT_EQ(T->child(T->indexOfChild(Cell)), Cell);
        EXPECT_EQ(T->indexOfChild(Cell), C.TableRow * 8 + C.TableColumn) << C.Name;
        EXPECT_EQ(Cell->tableCellInterface()->rowIndex(), C.TableRow) << C.Name;
        EXPECT_EQ(Cell->tableCellInterface()->columnIndex(), C.TableColumn) << C.Name;
        EXPECT_EQ(T->childAt(Cell->rect().center().x(), Cell->rect().center().y()), Cell);
    }
}

// Space on c3 selects it, says so in its name and offers d4 and b4; the cursor's cell has the
// focus and the focus follows it; the move is spoken with the next turn as one announcement,
// and only the cells that changed tell of it.
TEST_F(Accessible, CursorSelectionMarksAndMovesReachTheClients) {
    Start();
    EXPECT_EQ(Heard().size(), 24u); // every piece that the new game set up
    EXPECT_EQ(Spoken(), std::vector<std::string>{"ходят белые"});
    TabToBoard();
    // Its row mates hide before the focus comes, so that a reader reads the cursor's cell alone.
    EXPECT_EQ(Heard(), (std::vector{Event(QAccessible::ObjectHide, "h3, поле вне игры"),
                                    Event(QAccessible::ObjectHide, "f3, поле вне игры"),
                                    Event(QAccessible::ObjectHide, "e3, белая шашка"),
                                    Event(QAccessible::ObjectHide, "d3, поле вне игры"),
                                    Event(QAccessible::ObjectHide, "c3, белая шашка"),
                                    Event(QAccessible::ObjectHide, "b3, поле вне игры"),
                                    Event(QAccessible::ObjectHide, "a3, белая шашка"),
                                    Event(QAccessible::Focus, "g3, белая шашка")}));
    EXPECT_TRUE(CellAt(2, 3)->state().focused);
    EXPECT_FALSE(CellAt(2, 3)->state().invisible);
    EXPECT_TRUE(CellAt(8, 3)->state().invisible);
    EXPECT_FALSE(CellAt(8, 4)->state().invisible);
    EXPECT_EQ(Table()->focusChild(), CellAt(2, 3));
    KeyOn(6, 3);
    Heard();
    EXPECT_EQ(Spoken(), std::vector<std::string>{"c3 выбрана, ходы: b4, d4"});
    EXPECT_EQ(Name(6, 3), "c3, белая шашка, выбрана");
    EXPECT_TRUE(CellAt(6, 3)->state().selected);
    EXPECT_EQ(Table()->tableInterface()->selectedCells(), QList{CellAt(6, 3)});
    EXPECT_EQ(Name(5, 4), "d4, пусто, можно пойти");
    EXPECT_EQ(Name(7, 4), "b4, пусто, можно пойти");
    Key(Qt::Key_Up);
    Heard();
    Key(Qt::Key_Left);
    EXPECT_EQ(Heard(), (std::vector{Event(QAccessible::ObjectShow, "d4, пусто, можно пойти"),
                                    Event(QAccessible::ObjectHide, "c4, поле вне игры"),
                                    Event(QAccessible::Focus, "d4, пусто, можно пойти")}));
    Key(Qt::Key_Space);
    const std::vector<std::string> Told = Heard();
    EXPECT_EQ(Spoken(), std::vector<std::string>{"c3–d4. ходят черные"});
    EXPECT_EQ(Name(5, 4), "d4, белая шашка");
    EXPECT_EQ(Name(6, 3), "c3, пусто");
    EXPECT_FALSE(CellAt(6, 3)->state().selected);
    EXPECT_EQ(Told, (std::vector{Event(QAccessible::NameChanged, "c3, пусто"),
                                 Event(QAccessible::StateChanged, "c3, пусто"),
                                 Event(QAccessible::NameChanged, "d4, белая шашка"),
                                 Event(QAccessible::NameChanged, "b4, пусто")}));
}

struct THeldKey {
    const char* Name;
    const char* Setup;
    const char* Before; // cells acted on first, one key each
    int Col, Row;       // where the key is held
    Qt::Key Key;
    const char* Text;
};
class HeldKey : public Accessible, public ::testing::WithParamInterface<THeldKey> {
protected:
    struct TAfter {
        std::string Position;
        bool Selected, InCapture;
        int SelCol, SelRow;
        std::vector<std::string> Spoken;
        friend bool operator==(const TAfter&, const TAfter&) = default;
    };
    // The case's game up to the held cell, then the cell's key struck once, or held.
    TAfter Play(int Repeats) {
        const THeldKey& C = GetParam();
        Start(C.Setup);
        TabToBoard();
        for (const std::string& Cell : Tokens(C.Before))
            KeyOn(Cell[0] - '0', Cell[1] - '0');
        CursorTo(C.Col, C.Row);
        Spoken();
        if (Repeats == 0)
            Key(C.Key);
        else
            HoldKey(C.Key, QString::fromLatin1(C.Text), Repeats);
        const std::optional<TBoardPos> Selection = Form.Game.Selection();
        return {PositionOf(Board()),
                Selection.has_value(),
                Form.Game.InCapture(),
                Selection ? Selection->Col : 0,
                Selection ? Selection->Row : 0,
                Spoken()};
    }
};

// A key held on the board acts once, as a button held down does: its repeats neither select
// again, nor move again, nor say again why nothing happened.
TEST_P(HeldKey, ActsOnceLikeASinglePress) {
    const TAfter Once = Play(0);
    ASSERT_EQ(Once.Spoken.size(), 1u); // the single press did something to compare with
    const TAfter Held = Play(5);
    EXPECT_EQ(Held.Position, Once.Position);
    EXPECT_EQ(std::tie(Held.Selected, Held.InCapture, Held.SelCol, Held.SelRow),
              std::tie(Once.Selected, Once.InCapture, Once.SelCol, Once.SelRow));
    EXPECT_EQ(Held.Spoken, Once.Spoken);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HeldKey,
    ::testing::Values(THeldKey{"SelectsOnce", "", "", 6, 3, Qt::Key_Space, " "},
                      THeldKey{"MovesOnce", "", "63", 5, 4, Qt::Key_Return, "\r"},
                      THeldKey{"RefusesOnce", "", "", 5, 4, Qt::Key_Space, " "},
                      // The jump lands on 43 and must go on; a repeat there would be refused.
                      THeldKey{"JumpsOnce", "w21 w12 b32 b54 b87", "21", 4, 3, Qt::Key_Enter,
                               "\r"}),
    CaseName);

// A jump names the cell of the piece it took, a king's from afar too, and where a capture that
// goes on may land next; a man that reaches the far row is crowned; the end names the winner as
// the box does, with no turn after it, before the first box; the last turn is both jumps.
TEST_F(Accessible, JumpsPromotionAndTheEndAreSpoken) {
    Start("w21 b32 b54");
    TabToBoard();
    Spoken();
    KeyOn(2, 1);
    EXPECT_EQ(Spoken(), std::vector<std::string>{"g1 выбрана, взятие: e3"});
    EXPECT_EQ(Name(4, 3), "e3, пусто, взятие");
    KeyOn(4, 3);
    EXPECT_EQ(Spoken(), std::vector<std::string>{"g1:e3, f2 побита, бить дальше: c5"});
    // The next jump takes black's last piece.
    std::vector<std::string> SaidAtTheBox;
    Form.MessageBox = [&](const QString&, const QString&) {
        if (SaidAtTheBox.empty())
            SaidAtTheBox = Said;
    };
    KeyOn(6, 5);
    EXPECT_EQ(SaidAtTheBox,
              std::vector<std::string>{"e3:c5, d4 побита. Победила команда \"Белых\". Победили "
                                       "белые, игра окончена"});
    EXPECT_EQ(Spoken(), SaidAtTheBox);
    EXPECT_EQ(Form.Announcer->LastTurn(), QString("g1:e3, f2 побита. e3:c5, d4 побита"));

    Start("W81 b54 b12");
    TabToBoard();
    Spoken();
    KeyOn(8, 1);
    EXPECT_EQ(Spoken(), std::vector<std::string>{"a1 выбрана, взятие: e5"});
    KeyOn(4, 5); // the king takes d4 from afar
    EXPECT_EQ(Spoken(), std::vector<std::string>{"a1:e5, d4 побита. ходят черные"});
    EXPECT_EQ(Form.Announcer->LastTurn(), QString("a1:e5, d4 побита"));

    Start("w27 b18");
    TabToBoard();
    Spoken();
    KeyOn(2, 7);
    Spoken();
    KeyOn(3, 8);
    EXPECT_EQ(Spoken(), std::vector<std::string>{"g7–f8, дамка. ходят черные"});
}

// A key that does nothing says why, in a few words.
TEST_F(Accessible, RefusedKeysSayWhy) {
    struct TCase {
        const char* Position;
        std::vector<std::pair<int, int>> Keys; // Space on each cell in turn
        const char* Said;                      // after the last
    };
    const TCase Cases[] = {
        {"w63 b36", {{3, 6}}, "не ваша шашка"},
        {"w63 w21 b32 b78", {{6, 3}}, "нужно бить: g1"},
        {"w63 b78", {{4, 5}}, "нет шашки"},
        {"w63 b78", {{6, 3}, {6, 5}}, "сюда нельзя"},
        {"w63 w21 b32 b78", {{2, 1}, {5, 4}}, "сюда нельзя"},
        {"w21 b32 b54 b87", {{2, 1}, {4, 3}, {2, 5}}, "сюда нельзя, бить дальше: c5"},
        {"w81 w72 b78", {{8, 1}}, "a1 выбрана, ходов нет"},
    };
    for (const TCase& C : Cases) {
        Start(C.Position);
        TabToBoard();
        Spoken();
        std::vector<std::string> Got;
        for (const auto& [Col, Row] : C.Keys) {
            KeyOn(Col, Row);
            Got = Spoken();
        }
        EXPECT_EQ(Got, std::vector<std::string>{C.Said}) << C.Position;
    }
}

// The reading keys speak the last turn, the turn and the time, the whole position and the legal
// turns; N and Shift+N take the cursor round the pieces that can move; on the Russian layout the
// same keys read the same; none of them types or moves a piece.
TEST_F(Accessible, ReadingKeysSpeakTheGame) {
    Start("w21 W18 b32 b78 B81");
    Clock += 75s;
    Form.Timer1Timer();
    TabToBoard();
    Spoken();
    const std::pair<int, const char*> Reads[] = {
        {Qt::Key_L, "ходов еще не было"},
        {Qt::Key_T, "ходят белые, нужно бить: g1, время игры 0:01:15"},
        {u'Е', "ходят белые, нужно бить: g1, время игры 0:01:15"},
        {Qt::Key_P, "белые шашки: g1. белые дамки: h8. черные шашки: f2, b8. черные дамки: a1"},
        {Qt::Key_M, "ходы: g1:e3"},
    };
    for (const auto& [K, Text] : Reads) {
        BoardKey(K);
        EXPECT_EQ(Spoken(), std::vector<std::string>{Text}) << K;
    }
    KeyOn(2, 1);
    KeyOn(4, 3);
    Spoken();
    const std::string Position = PositionOf(Board());
    BoardKey(Qt::Key_L);
    EXPECT_EQ(Spoken(), std::vector<std::string>{"последний ход: g1:e3, f2 побита"});
    BoardKey(u'Ь');
    EXPECT_EQ(Spoken(), std::vector<std::string>{
                            "ходы: a1–b2, a1–c3, a1–d4, a1–e5, a1–f6, a1–g7, b8–c7, b8–a7"});

    // Black to move, nothing to take: N from the cursor on e3 goes on to b8, then round to a1;
    // Shift+N back round to b8.
    EXPECT_EQ(CursorAt(), "43");
    BoardKey(Qt::Key_N);
    EXPECT_EQ(CursorAt(), "78");
    BoardKey(u'Т');
    EXPECT_EQ(CursorAt(), "81");
    BoardKey(Qt::Key_N, Qt::ShiftModifier);
    EXPECT_EQ(CursorAt(), "78");
    EXPECT_EQ(PositionOf(Board()), Position);
}

// Pieces move diagonally, and so does the cursor: the keypad's 7, 9, 1 and 3 with Num Lock on
// or off; a step that would leave the board stays put.
TEST_F(Accessible, KeypadStepsTheCursorDiagonally) {
    Start();
    TabToBoard();
    KeyOn(6, 3, Qt::Key_Shift); // on c3, with nothing selected
    const std::pair<Qt::Key, const char*> Steps[] = {
        {Qt::Key_PageUp, "74"}, {Qt::Key_9, "85"}, {Qt::Key_Home, "76"},     {Qt::Key_7, "67"},
        {Qt::Key_End, "56"},    {Qt::Key_1, "45"}, {Qt::Key_PageDown, "54"}, {Qt::Key_3, "63"}};
    for (const auto& [K, At] : Steps) {
        BoardKey(K, Qt::KeypadModifier);
        EXPECT_EQ(CursorAt(), At) << K;
    }
    KeyOn(8, 1, Qt::Key_Shift);
    BoardKey(Qt::Key_End, Qt::KeypadModifier);
    EXPECT_EQ(CursorAt(), "81");
    BoardKey(Qt::Key_7); // the digit row's 7 is no step
    EXPECT_EQ(CursorAt(), "81");
}

// Q, E, Z and C, and the Russian letters on their keys, step as the keypad's 7, 9, 1 and 3, keys
// that a screen reader leaves to the program; a step off the board stays and says so.
TEST_F(Accessible, LettersStepTheCursorDiagonallyAndTheEdgeIsSaid) {
    Start();
    TabToBoard();
    KeyOn(6, 3, Qt::Key_Shift);
    const std::pair<int, const char*> Steps[] = {
        {Qt::Key_E, "74"}, {u'У', "85"}, {Qt::Key_Q, "76"}, {u'Й', "67"},
        {Qt::Key_Z, "56"}, {u'Я', "45"}, {Qt::Key_C, "54"}, {u'С', "63"}};
    Spoken();
    for (const auto& [K, At] : Steps) {
        BoardKey(K);
        EXPECT_EQ(CursorAt(), At) << K;
    }
    EXPECT_EQ(Spoken(), std::vector<std::string>{});
    KeyOn(8, 1, Qt::Key_Shift);
    Spoken();
    for (const int K : {int(Qt::Key_Z), int(Qt::Key_C), int(Qt::Key_Down), int(Qt::Key_Right)}) {
        BoardKey(K);
        EXPECT_EQ(CursorAt(), "81") << K;
        EXPECT_EQ(Spoken(), std::vector<std::string>{"край доски"}) << K;
    }
    BoardKey(Qt::Key_Q, Qt::ShiftModifier); // no step with Shift
    EXPECT_EQ(CursorAt(), "81");
}
// The turn box and the clock are labelled by the texts before them; the clock's name is its
// time, and it has a name of its own that keeps QLabel from telling of every tick.
TEST_F(Accessible, TurnAndClockAreLabelled) {
    Start();
    Clock += 75s;
    Form.Timer1Timer();
    for (const auto& [Box, Label] :
         {std::pair<QWidget*, QWidget*>{Control<QLabel>(Form, "stCurrentPlayer"),
                                        Control<QLabel>(Form, "Label2")},
          {Control<QLabel>(Form, "stTimer"), Control<QLabel>(Form, "Label3")}}) {
        QAccessibleInterface* I = QAccessible::queryAccessibleInterface(Box);
        const auto Labels = I->relations(QAccessible::Label);
        ASSERT_EQ(Labels.size(), 1) << Box->objectName().toStdString();
        EXPECT_EQ(Labels[0].first->object(), Label);
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Control<QLabel>(Form, "stCurrentPlayer"))
                  ->text(QAccessible::Name),
              QString("Белые"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Control<QLabel>(Form, "stTimer"))
                  ->text(QAccessible::Name),
              QString("0:01:15"));
    EXPECT_FALSE(Control<QLabel>(Form, "stTimer")->accessibleName().isEmpty());
}

} // namespace

// ---- The opponent ---------------------------------------------------------------------------

// What the form told an opponent, kept by the test, since the form lets its opponent go.
struct TOpponentLog {
    std::vector<std::string> Calls; // "played 63-54", "asked", "over 0"
    std::vector<TTurn> Answers;     // handed back, one each time it is asked, while there are any
};

std::string TurnText(const TTurn& Turn) {
    std::string Text = std::to_string(Turn.From.Col * 10 + Turn.From.Row);
    for (const TBoardPos& At : Turn.Path) {
        // Appended piece by piece: GCC 12 at -O3 takes a prepended temporary for an overlap.
        Text += Turn.Capture ? ':' : '-';
        Text += std::to_string(At.Col * 10 + At.Row);
    }
    return Text;
}

class TStandInOpponent : public TOpponent {
public:
    TStandInOpponent(std::int32_t Color, std::shared_ptr<TOpponentLog> Log)
        : TOpponent(Color), Log(*Log), Keep(std::move(Log)) {}

    void TurnPlayed(const TTurn& Turn, const TChessBoard&) override {
        Log.Calls.push_back("played " + TurnText(Turn));
    }
    void YourTurn(const TChessBoard&) override {
        Log.Calls.push_back("asked");
        if (!Log.Answers.empty()) {
            const TTurn Turn = Log.Answers.front();
            Log.Answers.erase(Log.Answers.begin());
            emit TurnReady(Turn); // at once: the form must not play it inside its own handler
        }
    }
    void GameOver(std::int32_t Winner) override {
        Log.Calls.push_back("over " + std::to_string(Winner));
    }

private:
    TOpponentLog& Log;
    std::shared_ptr<TOpponentLog> Keep; // the form may outlive the test's own hold on it
};

TTurn Quiet(int From, int To) {
    return {{From / 10, From % 10}, {{To / 10, To % 10}}, false};
}
TTurn Jumps(int From, std::vector<int> Landings) {
    TTurn Turn{{From / 10, From % 10}, {}, true};
    for (int At : Landings)
        Turn.Path.push_back({At / 10, At % 10});
    return Turn;
}

class AgainstAnOpponent : public GameFlow {
protected:
    // Starts a game against a stand-in for Color on Position (empty: the starting position).
    void StartAgainst(std::int32_t Color, const std::string& Position = {}) {
        Form.JumpPause = 1ms;
        Opponent = new TStandInOpponent(Color, Shared);
        Form.StartGame(Opponent, QStringLiteral("Соперник"));
        if (!Position.empty()) {
            TChessBoard Pieces;
            SetUpPosition(Pieces, Position);
            Form.SetUpGame(Pieces, ColorWhite);
        }
    }
    // Lets the form take the opponent's answer and play it to its last jump.
    void Settle() { QTest::qWait(30); }

    std::shared_ptr<TOpponentLog> Shared = std::make_shared<TOpponentLog>();
    TOpponentLog& Log = *Shared;
    QPointer<TStandInOpponent> Opponent;
};

// The opponent is told the whole turn played here, is asked for its own, and its answer is
// played on the board, after which the mouse has the board again.
TEST_F(AgainstAnOpponent, TurnsAlternateBetweenTheMouseAndTheOpponent) {
    Log.Answers = {Quiet(36, 45)};
    StartAgainst(ColorBlack);
    EXPECT_FALSE(Form.LocalGame);
    EXPECT_EQ(Form.LocalColor, ColorWhite);
    EXPECT_EQ(Control<QLineEdit>(Form, "lbedBlackName")->text(), QString("Соперник"));
    Settle();
    EXPECT_TRUE(Log.Calls.empty()); // white moves first, here
    Play("D63 U54");
    EXPECT_FALSE(Form.BoardTakesInput); // until the opponent has moved
    Settle();
    EXPECT_EQ(Log.Calls, (std::vector<std::string>{"played 63-54", "asked"}));
    EXPECT_EQ(Board().GetDraught(4, 5)->Color(), ColorBlack);
    EXPECT_EQ(Board().GetDraught(3, 6), nullptr);
    EXPECT_EQ(Control<QLabel>(Form, "stCurrentPlayer")->text(), QString("Белые"));
    EXPECT_TRUE(Form.BoardTakesInput);
    EXPECT_EQ(Form.LocalColor, ColorWhite);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Black's pieces stay out of the mouse's reach.
    Play("C27 D36");
    EXPECT_FALSE(Form.Game.Selection());
    EXPECT_TRUE(Boxes.empty());
}

// An opponent that plays white moves first; a capture of its own goes jump by jump, the board
// out of the mouse's reach all the while, and the captured pieces leave one by one.
TEST_F(AgainstAnOpponent, OpponentCapturesJumpByJump) {
    Log.Answers = {Jumps(21, {43, 65})};
    StartAgainst(ColorWhite, "w21 b32 b54 b87");
    Form.JumpPause = 1s; // room for the look at the first landing on a busy machine
    EXPECT_EQ(Form.LocalColor, ColorBlack);
    EXPECT_FALSE(Form.BoardTakesInput);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Board().GetDraught(4, 3) != nullptr; }));
    EXPECT_EQ(PositionOf(Board()), PositionText(ParsePosition("w43 b54 b87")));
    EXPECT_EQ(View().SelectedCell(), (TBoardPos{4, 3})); // shown as a capture here is
    EXPECT_EQ(Red(), "65");
    EXPECT_FALSE(Form.BoardTakesInput);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Board().GetDraught(6, 5) != nullptr; }));
    EXPECT_EQ(PositionOf(Board()), PositionText(ParsePosition("w65 b87")));
    EXPECT_FALSE(View().SelectedCell());
    EXPECT_EQ(Control<QLabel>(Form, "stCurrentPlayer")->text(), QString("Черные"));
    EXPECT_TRUE(Form.BoardTakesInput);
    EXPECT_EQ(Log.Calls, (std::vector<std::string>{"asked"}));
}

// A move here that ends the game reaches the opponent before the end does, and the boxes are
// those of any game's end: «Игра закончена», then the winner's.
TEST_F(AgainstAnOpponent, EndReachedHereIsToldAfterTheTurn) {
    StartAgainst(ColorBlack, "w45 w12 b34");
    Play("D45 U23");
    Settle();
    EXPECT_EQ(Log.Calls, (std::vector<std::string>{"played 45:23", "over 0"}));
    EXPECT_EQ(Boxes, (std::vector<TBox>{GameOverBox, WhiteWonBox}));
    EXPECT_TRUE(Opponent.isNull()); // let go once the game is over
}

TEST_F(AgainstAnOpponent, EndReachedByTheOpponentEndsTheGame) {
    Log.Answers = {Jumps(45, {23})};
    StartAgainst(ColorBlack, "w23 b45");
    Play("D23 U34");
    Settle();
    EXPECT_EQ(Log.Calls, (std::vector<std::string>{"played 23-34", "asked", "over 1"}));
    EXPECT_EQ(Boxes, (std::vector<TBox>{GameOverBox, BlackWonBox}));
    EXPECT_EQ(Form.LocalColor, ColorWhite);
}

// A turn that is not the side's, or a failure of the opponent, ends the game through the cancel
// path with one box that says the game is over and why; the board stays as it was.
TEST_F(AgainstAnOpponent, IllegalTurnOrFailureEndsTheGameWithItsBox) {
    struct TCase {
        const char* Name;
        std::vector<TTurn> Answers;
        const char* Failure; // emitted instead of an answer, when set
        const char* Box;
    };
    for (const TCase& C :
         {TCase{"not a legal move", {Quiet(36, 34)}, nullptr, "Соперник сделал недопустимый ход"},
          TCase{
              "a capture not taken", {Quiet(16, 25)}, nullptr, "Соперник сделал недопустимый ход"},
          TCase{"its failure", {}, "Связь с соперником потеряна", "Связь с соперником потеряна"}}) {
        SCOPED_TRACE(C.Name);
        Boxes.clear();
        Log = {};
        Log.Answers = C.Answers;
        StartAgainst(ColorBlack, "w21 w63 b16 b65 b87"); // white's move gives black a capture
        Play("D63 U54");
        const std::string Before = PositionOf(Board());
        if (C.Failure) {
            Settle();
            emit Opponent->Failed(QString::fromUtf8(C.Failure));
        }
        Settle();
        EXPECT_EQ(PositionOf(Board()), Before);
        EXPECT_EQ(Boxes,
                  (std::vector<TBox>{
                      {QString(GameOverText) + ". " + QString::fromUtf8(C.Box), GameOverText}}));
        EXPECT_EQ(Log.Calls.back(), "over -1");
        EXPECT_FALSE(Control<QLineEdit>(Form, "lbedWhiteName")->isReadOnly());
    }
}

// Cancelling while the opponent thinks or between its jumps lets it go at once: nothing it
// hands back afterwards reaches the board, and a turn cut short in its show stands whole.
TEST_F(AgainstAnOpponent, CancelStopsTheOpponentAtOnce) {
    StartAgainst(ColorBlack, "w63 b16 b87");
    Play("D63 U74"); // black is asked; the stand-in has no answer yet
    Settle();
    const QPointer<TStandInOpponent> Thinking = Opponent;
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor); // it thinks
    Form.miCancelGameClick();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Log.Calls, (std::vector<std::string>{"played 63-74", "asked", "over -1"}));
    const std::string Before = PositionOf(Board());
    if (Thinking)
        emit Thinking->TurnReady(Quiet(87, 76));
    Settle();
    EXPECT_EQ(PositionOf(Board()), Before);

    // Between two jumps of its sequence.
    Log = {};
    Log.Answers = {Jumps(56, {34, 52})};
    StartAgainst(ColorBlack, "w45 w43 w81 b56 b67 b87");
    Form.JumpPause = 10s;
    Play("D81 U72");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Board().GetDraught(3, 4) != nullptr; }));
    Form.miCancelGameClick();
    Settle();
    // The board its whole turn made, not the half that was shown, and no mark left.
    EXPECT_EQ(PositionOf(Board()), PositionText(ParsePosition("w72 b52 b67 b87")));
    EXPECT_EQ(Red(), "");
    EXPECT_EQ(Form.LocalColor, ColorWhite);
}

// The opponent's name gives the field back when the next game starts; a game of two players
// after one against an opponent is the game of two at one window again.
TEST_F(AgainstAnOpponent, NextGameGivesTheNameBackAndPlaysAsTwoAtOneWindow) {
    const QString Before = Control<QLineEdit>(Form, "lbedWhiteName")->text();
    StartAgainst(ColorWhite);
    EXPECT_EQ(Control<QLineEdit>(Form, "lbedWhiteName")->text(), QString("Соперник"));
    EXPECT_TRUE(Control<QLineEdit>(Form, "lbedWhiteName")->isReadOnly());
    Form.miStartLocalGameClick();
    EXPECT_EQ(Log.Calls, (std::vector<std::string>{"over -1"}));
    EXPECT_EQ(Control<QLineEdit>(Form, "lbedWhiteName")->text(), Before);
    EXPECT_TRUE(Form.LocalGame);
    Play("D23 U34 D36 U45");
    EXPECT_EQ(Control<QLabel>(Form, "stCurrentPlayer")->text(), QString("Белые"));
    EXPECT_TRUE(Form.BoardTakesInput);
}

// ---- The computer ---------------------------------------------------------------------------

class AgainstTheComputer : public GameFlow {
protected:
    void Choose(std::optional<TComputerGame> Game) {
        Form.JumpPause = 1ms;
        Form.AskComputerGame = [Game] { return Game; };
        Form.miComputerGameClick();
    }
    TComputerOpponent* Computer() { return Form.findChild<TComputerOpponent*>(); }
    // Until the computer has played and the mouse may move.
    bool WaitForOurTurn() {
        return QTest::qWaitFor([this] { return Form.BoardTakesInput || !Boxes.empty(); }, 20000);
    }
    // One of the home side's turns, played by the mouse: presses and releases on its cells.
    void PlayTurnByMouse(const TTurn& Turn) { ::PlayTurnByMouse(View(), Turn); }
};

// The computer playing white moves first, and its name stands in white's field; the player's
// turn follows on a board the mouse may touch again.
TEST_F(AgainstTheComputer, ComputerWithWhiteMovesFirst) {
    Choose(TComputerGame{ColorBlack, TLevel::Novice});
    ASSERT_NE(Computer(), nullptr);
    EXPECT_EQ(Control<QLineEdit>(Form, "lbedWhiteName")->text(), QString("Компьютер (Новичок)"));
    EXPECT_FALSE(Form.LocalGame);
    EXPECT_EQ(Form.LocalColor, ColorBlack);
    ASSERT_TRUE(WaitForOurTurn());
    EXPECT_EQ(Control<QLabel>(Form, "stCurrentPlayer")->text(), QString("Черные"));
    EXPECT_EQ(Board().CountDraughts(ColorWhite), 12);
    int Moved = 0; // white men off their starting rows
    for (int Row = 4; Row <= 8; ++Row)
        for (int Col = 1; Col <= 8; ++Col)
            Moved +=
                Board().GetDraught(Col, Row) && Board().GetDraught(Col, Row)->Color() == ColorWhite;
    EXPECT_EQ(Moved, 1);
}

// The next game gives the player's name back to the field the computer's took, unless the
// player has typed another over the computer's meanwhile: what he typed stays.
TEST_F(AgainstTheComputer, NextGameGivesTheNameBackUnlessTypedOver) {
    for (const char* Typed : {"", "Вася"}) {
        SCOPED_TRACE(Typed);
        auto* Black = Control<QLineEdit>(Form, "lbedBlackName");
        Black->setText(QStringLiteral("Борис"));
        Choose(TComputerGame{ColorWhite, TLevel::Novice});
        ASSERT_EQ(Black->text(), QString("Компьютер (Новичок)"));
        Form.miCancelGameClick();
        if (*Typed)
            Black->setText(QString::fromUtf8(Typed));
        Form.miStartLocalGameClick();
        EXPECT_EQ(Black->text(), QString::fromUtf8(*Typed ? Typed : "Борис"));
        Form.miCancelGameClick();
    }
}

TEST_F(AgainstTheComputer, DialogThoughtBetterOfChangesNothing) {
    Choose(std::nullopt);
    EXPECT_EQ(Computer(), nullptr);
    EXPECT_FALSE(Form.BoardTakesInput);
    EXPECT_FALSE(Form.Timer1->isActive());
}

// «Прервать игру» while the strongest level thinks: the search stops and nothing is played.
TEST_F(AgainstTheComputer, CancelWhileItThinksPlaysNothing) {
    Choose(TComputerGame{ColorBlack, TLevel::Master});
    QCoreApplication::processEvents(); // the search starts
    const QPointer<TComputerOpponent> Thinking = Computer();
    ASSERT_FALSE(Thinking.isNull());
    Form.miCancelGameClick();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Thinking.isNull(); })); // its thread has ended
    QTest::qWait(20);
    EXPECT_EQ(PositionOf(Board()), PositionText(ParsePosition(StartPosition)));
    EXPECT_EQ(Boxes, (std::vector<TBox>{GameOverBox}));
}

// A whole game against the lowest level, the player taking its first turn each time, ends with
// the boxes of any game's end; every turn of the computer's on the way was one of the side's turns.
TEST_F(AgainstTheComputer, WholeGameAgainstTheNoviceEndsWithItsBoxes) {
    // A fixed throw: with no draw rule two weak sides can chase each other's kings for ever.
    Form.ThrowDice = [] { return std::uint64_t{1}; };
    Choose(TComputerGame{ColorWhite, TLevel::Novice});
    for (int Ply = 0; Ply < 400 && Boxes.empty(); ++Ply) {
        ASSERT_TRUE(WaitForOurTurn() || !Boxes.empty()) << "ply " << Ply;
        if (!Boxes.empty())
            break;
        TChessBoard Scratch;
        CopyPosition(Board(), Scratch);
        const std::vector<TTurn> Turns = ListTurns(Scratch, ColorWhite);
        ASSERT_FALSE(Turns.empty());
        PlayTurnByMouse(Turns.front());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Form.Game.Selection() || !Boxes.empty(); }));
        QTest::qWait(5);
    }
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[0], GameOverBox);
    EXPECT_TRUE(Boxes[1] == WhiteWonBox || Boxes[1] == BlackWonBox) << Boxes[1];
    EXPECT_EQ(Computer(), nullptr);
}

// At the keys the board keeps the focus through the computer's turns: a whole game is played by
// arrows and Space alone, Tab only once at the start.
class AgainstTheComputerByKeys : public WithoutMouse {};

TEST_F(AgainstTheComputerByKeys, WholeGameByKeysKeepsTheFocusOnTheBoard) {
    Form.JumpPause = 1ms;
    Form.ThrowDice = [] { return std::uint64_t{1}; };
    Form.AskComputerGame = [] {
        return std::optional<TComputerGame>({ColorWhite, TLevel::Novice});
    };
    Form.miComputerGameClick();
    TabToBoard();
    ASSERT_TRUE(View().hasFocus());
    for (int Ply = 0; Ply < 400 && Boxes.empty(); ++Ply) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return Form.BoardTakesInput || !Boxes.empty(); }, 20000))
            << "ply " << Ply;
        ASSERT_TRUE(View().hasFocus() || !Boxes.empty()) << "ply " << Ply;
        if (!Boxes.empty())
            break;
        TChessBoard Scratch;
        CopyPosition(Board(), Scratch);
        const TTurn Turn = ListTurns(Scratch, ColorWhite).front();
        KeyOn(Turn.From.Col, Turn.From.Row);
        for (const TBoardPos& At : Turn.Path)
            KeyOn(At.Col, At.Row);
        EXPECT_FALSE(Form.Game.Selection());
    }
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[0], GameOverBox);
}

namespace {

// ---- The turn shown jump by jump --------------------------------------------------------------

// A peer's capture is played in the game whole before the first jump is shown: a fault during
// the pauses leaves the board its whole turn made, without a mark.
TEST_F(AgainstAnOpponent, FaultDuringAShownCaptureLeavesTheWholeTurn) {
    Log.Answers = {Jumps(56, {34, 52})};
    StartAgainst(ColorBlack, "w45 w43 w81 b56 b67 b87");
    Form.JumpPause = 10s;
    Play("D81 U72");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Board().GetDraught(3, 4) != nullptr; }));
    emit Opponent->Failed(QStringLiteral("Связь с соперником потеряна"));
    Settle();
    EXPECT_EQ(PositionOf(Board()), PositionText(ParsePosition("w72 b52 b67 b87")));
    EXPECT_EQ(PositionOf(Board()), PositionOf(Form.Game.Board()));
    EXPECT_EQ(Red(), "");
    EXPECT_EQ(Boxes, (std::vector<TBox>{
                         {QString(GameOverText) + ". Связь с соперником потеряна", GameOverText}}));
}

// The next jump of a shown capture waits for its pause: until then the view shows the first
// landing, the next one marked, and the board stays out of the mouse's reach.
TEST_F(AgainstAnOpponent, ShownJumpsWaitForThePause) {
    Log.Answers = {Jumps(56, {34, 52})};
    StartAgainst(ColorBlack, "w45 w43 w81 b56 b67 b87");
    Form.JumpPause = 10s;
    Play("D81 U72");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Board().GetDraught(3, 4) != nullptr; }));
    QTest::qWait(100);
    EXPECT_EQ(PositionOf(Board()), PositionText(ParsePosition("w43 w72 b34 b67 b87")));
    EXPECT_EQ(Red(), "52");
    EXPECT_FALSE(Form.BoardTakesInput);
    EXPECT_EQ(Control<QLabel>(Form, "stCurrentPlayer")->text(), QString("Черные"));
}

// The end of the game or a new one during a shown turn stops what is left of the show: nothing
// moves on the board afterwards.
TEST_F(AgainstAnOpponent, CancelOrNewGameDuringAShownTurnStopsItsSteps) {
    for (const bool NewGame : {false, true}) {
        SCOPED_TRACE(NewGame ? "a new game" : "a cancel");
        Log = {};
        Log.Answers = {Jumps(56, {34, 52})};
        StartAgainst(ColorBlack, "w45 w43 w81 b56 b67 b87");
        Form.JumpPause = 20ms;
        Play("D81 U72");
        ASSERT_TRUE(QTest::qWaitFor([&] { return Board().GetDraught(3, 4) != nullptr; }));
        if (NewGame)
            Form.miStartLocalGameClick();
        else
            Form.miCancelGameClick();
        const std::string After = PositionOf(Board());
        EXPECT_EQ(After, NewGame ? PositionText(ParsePosition(StartPosition))
                                 : PositionText(ParsePosition("w72 b52 b67 b87")));
        QTest::qWait(100); // the pauses that were left
        EXPECT_EQ(PositionOf(Board()), After);
        EXPECT_EQ(Red(), "");
        EXPECT_EQ(Form.BoardTakesInput, NewGame);
    }
}

// ---- Taking back and playing again ----------------------------------------------------------

class TakeBack : public GameFlow {
protected:
    QAction* Item(const char* Name) { return Form.findChild<QAction*>(Name); }
    bool Enabled(const char* Name) { return Item(Name)->isEnabled(); }
    void Back() { Item("miTakeBack")->trigger(); }
    void Again() { Item("miRedo")->trigger(); }
};

// In a game of two players each whole turn is taken back and played again, by the menu and by
// its keys; a new turn ends what can be played again, and the items say what there is to do.
TEST_F(TakeBack, TurnsOfTwoPlayersGoBackAndAgain) {
    EXPECT_FALSE(Enabled("miTakeBack"));
    EXPECT_FALSE(Enabled("miRedo"));
    Start();
    EXPECT_FALSE(Enabled("miTakeBack"));
    const std::string Start = PositionOf(Board());
    Play("D63 U54");
    const std::string AfterWhite = PositionOf(Board());
    Play("D36 U45");
    const std::string AfterBlack = PositionOf(Board());
    EXPECT_TRUE(Enabled("miTakeBack"));
    EXPECT_FALSE(Enabled("miRedo"));

    Back();
    EXPECT_EQ(PositionOf(Board()), AfterWhite);
    EXPECT_EQ(Control<QLabel>(Form, "stCurrentPlayer")->text(), QString("Черные"));
    EXPECT_TRUE(Enabled("miRedo"));
    Form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    QTest::keyClick(&Form, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(PositionOf(Board()), Start);
    EXPECT_EQ(Control<QLabel>(Form, "stCurrentPlayer")->text(), QString("Белые"));
    EXPECT_FALSE(Enabled("miTakeBack"));
    EXPECT_EQ(Lime(), "");

    QTest::keyClick(&Form, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(PositionOf(Board()), AfterWhite);
    Again();
    EXPECT_EQ(PositionOf(Board()), AfterBlack);
    EXPECT_FALSE(Enabled("miRedo"));
    EXPECT_EQ(Control<QLabel>(Form, "stCurrentPlayer")->text(), QString("Белые"));

    Back();
    Play("D16 U25"); // another reply: a new line of the game
    EXPECT_FALSE(Enabled("miRedo"));
    Again();
    EXPECT_EQ(Form.Game.Turns().size(), 2u);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_TRUE(Form.Timer1->isActive()); // the clock goes on
}

// A capture in progress is taken back whole, its marks and the jumped piece with it; a turn
// that crowned a man gives back the man.
TEST_F(TakeBack, CaptureInProgressAndPromotion) {
    Start("w21 b32 b54 b87");
    Play("D21 U43");
    ASSERT_TRUE(Form.Game.InCapture());
    EXPECT_TRUE(Enabled("miTakeBack"));
    EXPECT_FALSE(Enabled("miRedo"));
    Back();
    EXPECT_EQ(PositionOf(Board()), PositionText(ParsePosition("w21 b32 b54 b87")));
    EXPECT_FALSE(Form.Game.InCapture());
    EXPECT_FALSE(View().SelectedCell());
    EXPECT_EQ(Red(), "");
    EXPECT_FALSE(Enabled("miTakeBack"));
    Play("D21 U43 U65"); // the capture begins afresh
    EXPECT_EQ(PositionOf(Board()), PositionText(ParsePosition("w65 b87")));

    Start("w36 b47 b76 b12");
    Play("D36 U58 U85");
    EXPECT_EQ(PositionOf(Board()), PositionText(ParsePosition("b12 W85")));
    Back();
    EXPECT_EQ(PositionOf(Board()), PositionText(ParsePosition("w36 b47 b76 b12")));
    Again();
    EXPECT_EQ(PositionOf(Board()), PositionText(ParsePosition("b12 W85")));
}

// What was taken back or played again is said, with whose turn it is then.
TEST_F(TakeBack, ScreenReaderHearsIt) {
    std::vector<std::string> Said;
    Form.Announcer->Spoken = [&](const QString& Text) { Said.push_back(Text.toStdString()); };
    Start();
    Play("D63 U54");
    QCoreApplication::processEvents();
    Said.clear();
    Back();
    QCoreApplication::processEvents();
    EXPECT_EQ(Said, std::vector<std::string>{"взят назад ход c3–d4. ходят белые"});
    Said.clear();
    Again();
    QCoreApplication::processEvents();
    EXPECT_EQ(Said, std::vector<std::string>{"ход возвращен: c3–d4. ходят черные"});
}

// A reader that starts in mid-game hears the last turn from «L»: the game keeps it, whether or
// not anyone listened when it was played.
TEST_F(WithoutMouse, LastTurnIsKeptWhileNoReaderListens) {
    Start();
    TabToBoard();
    KeyOn(6, 3);
    KeyOn(5, 4);
    std::vector<std::string> Said;
    Form.Announcer->Spoken = [&](const QString& T) { Said.push_back(T.toStdString()); };
    Key(Qt::Key_L);
    QCoreApplication::processEvents();
    EXPECT_EQ(Said, std::vector<std::string>{"последний ход: c3–d4"});
}

// Against an opponent the player's own turn goes back with the reply to it, once the other side
// agrees; a refusal is said and changes nothing. The other side's request is the player's to
// answer.
class TTakeBackOpponent : public TStandInOpponent {
public:
    using TStandInOpponent::TStandInOpponent;
    void AskTakeBack(int MoveNumber, std::int32_t Color) override {
        Asked.push_back(std::to_string(MoveNumber) + " " + std::to_string(Color));
    }
    void AnswerTakeBack(bool Accepted) override { Answers.push_back(Accepted); }
    std::vector<std::string> Asked;
    std::vector<bool> Answers;
};

class TakeBackAgainstAnOpponent : public AgainstAnOpponent {
protected:
    void StartWithConsent() {
        Form.JumpPause = 1ms;
        Peer = new TTakeBackOpponent(ColorBlack, Shared);
        Opponent = Peer;
        Form.StartGame(Peer, QStringLiteral("Соперник"));
    }
    QAction* Item(const char* Name) { return Form.findChild<QAction*>(Name); }
    QPointer<TTakeBackOpponent> Peer;
};

TEST_F(TakeBackAgainstAnOpponent, OwnTurnGoesBackWithTheReplyOnConsent) {
    Log.Answers = {Quiet(36, 45)};
    StartWithConsent();
    Settle();
    Play("D63 U54");
    Settle();
    const std::string AfterReply = PositionOf(Board());
    ASSERT_TRUE(Item("miTakeBack")->isEnabled());
    Item("miTakeBack")->trigger();
    EXPECT_EQ(Peer->Asked, std::vector<std::string>{"1 0"}); // white's move 1
    EXPECT_FALSE(Item("miTakeBack")->isEnabled());           // until the answer
    emit Peer->TakeBackAnswered(false);
    Settle();
    EXPECT_EQ(PositionOf(Board()), AfterReply);
    EXPECT_EQ(Boxes,
              (std::vector<TBox>{{"Соперник не согласен взять ход назад", "Шашки", true, true}}));
    Boxes.clear();
    Item("miTakeBack")->trigger();
    emit Peer->TakeBackAnswered(true);
    Settle();
    EXPECT_EQ(PositionOf(Board()), PositionText(ParsePosition(StartPosition)));
    EXPECT_EQ(Control<QLabel>(Form, "stCurrentPlayer")->text(), QString("Белые"));
    EXPECT_TRUE(Form.BoardTakesInput);
    EXPECT_TRUE(Boxes.empty());

    // Played again, the player's turn goes to the other side as any turn does.
    Log.Calls.clear();
    Log.Answers = {Quiet(36, 45)};
    ASSERT_TRUE(Item("miRedo")->isEnabled());
    Item("miRedo")->trigger();
    Settle();
    EXPECT_EQ(Log.Calls, (std::vector<std::string>{"played 63-54", "asked"}));
    EXPECT_EQ(PositionOf(Board()), AfterReply);
    EXPECT_FALSE(Item("miRedo")->isEnabled());
}

TEST_F(TakeBackAgainstAnOpponent, OtherSidesRequestIsThePlayersToAnswer) {
    Log.Answers = {Quiet(36, 45)};
    StartWithConsent();
    Settle();
    Play("D63 U54");
    Settle();
    const std::string AfterReply = PositionOf(Board());
    const std::string AfterWhite =
        PositionText(ParsePosition("w21 w41 w61 w81 w12 w32 w52 w72 w23 w43 w54 w83 "
                                   "b16 b36 b56 b76 b27 b47 b67 b87 b18 b38 b58 b78"));
    std::vector<std::string> Questions;
    bool Agree = false;
    Form.Question = [&](const QString& Text, const QString&) {
        Questions.push_back(Text.toStdString());
        return Agree;
    };
    emit Peer->TakeBackAsked(1, ColorBlack); // back to black's move 1
    Settle();
    EXPECT_EQ(Questions, std::vector<std::string>{"Соперник просит взять ход назад. Согласиться?"});
    EXPECT_EQ(Peer->Answers, std::vector<bool>{false});
    EXPECT_EQ(PositionOf(Board()), AfterReply);

    emit Peer->TakeBackAsked(7, ColorWhite); // a move not yet played: no question
    Settle();
    EXPECT_EQ(Questions.size(), 1u);
    EXPECT_EQ(Peer->Answers, (std::vector<bool>{false, false}));

    Agree = true;
    Log.Calls.clear();
    emit Peer->TakeBackAsked(1, ColorBlack);
    Settle();
    EXPECT_EQ(Peer->Answers, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(PositionOf(Board()), PositionText(ParsePosition(AfterWhite)));
    EXPECT_EQ(Control<QLabel>(Form, "stCurrentPlayer")->text(), QString("Черные"));
    EXPECT_FALSE(Form.BoardTakesInput);
    EXPECT_EQ(Log.Calls, std::vector<std::string>{"asked"}); // the other side is to move again
}

// ---- Against the computer ----

// The computer's reply and the player's turn go back together, also while it thinks (its
// search stopped first); played again, the player's turn gets the computer's answer anew.
TEST_F(AgainstTheComputer, TakeBackGoesBehindThePlayersOwnTurn) {
    Choose(TComputerGame{ColorWhite, TLevel::Novice});
    QAction* Back = Form.findChild<QAction*>("miTakeBack");
    QAction* Again = Form.findChild<QAction*>("miRedo");
    EXPECT_FALSE(Back->isEnabled());
    PlayTurnByMouse(Quiet(63, 54));
    ASSERT_TRUE(WaitForOurTurn());
    ASSERT_TRUE(Back->isEnabled());
    Back->trigger();
    QTest::qWait(30);
    EXPECT_EQ(PositionOf(Board()), PositionText(ParsePosition(StartPosition)));
    EXPECT_EQ(Control<QLabel>(Form, "stCurrentPlayer")->text(), QString("Белые"));
    EXPECT_TRUE(Form.BoardTakesInput);
    ASSERT_TRUE(Again->isEnabled());
    Again->trigger();
    ASSERT_TRUE(WaitForOurTurn());
    // The player's turn again, and an answer to it: a searcher that has searched before may
    // choose another.
    ASSERT_NE(Board().GetDraught(5, 4), nullptr);
    EXPECT_EQ(Board().GetDraught(5, 4)->Color(), ColorWhite);
    EXPECT_EQ(Board().GetDraught(6, 3), nullptr);
    EXPECT_EQ(Form.Game.Turns().size(), 2u);
    EXPECT_EQ(Board().CountDraughts(ColorBlack), 12);
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(AgainstTheComputer, TakeBackWhileItThinksStopsTheSearch) {
    Choose(TComputerGame{ColorWhite, TLevel::Master});
    PlayTurnByMouse(Quiet(63, 54));
    QCoreApplication::processEvents(); // the search starts
    QAction* Back = Form.findChild<QAction*>("miTakeBack");
    ASSERT_TRUE(Back->isEnabled());
    Back->trigger();
    QTest::qWait(30);
    EXPECT_EQ(PositionOf(Board()), PositionText(ParsePosition(StartPosition)));
    EXPECT_TRUE(Form.BoardTakesInput);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    QTest::qWait(300); // whatever the search would have found
    EXPECT_EQ(PositionOf(Board()), PositionText(ParsePosition(StartPosition)));
    EXPECT_EQ(Control<QLabel>(Form, "stCurrentPlayer")->text(), QString("Белые"));
}

} // namespace
