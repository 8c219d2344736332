// Random play through the real main window, and the proof that its checks catch what they
// are there to catch.
//
// Options, after the test framework's own: --events=N (at least N events in all), --games=N
// (N whole games played to their end), --key=N (the generator's start), --every-ending (fail
// unless both colours have won both by taking every piece and by leaving the other side without
// a move). ZARVEL_SOAK_EVENTS, ZARVEL_SOAK_GAMES and ZARVEL_SOAK_KEY override them, so that a
// CTest entry can be rerun with another key; ZARVEL_SOAK_TRACE=1 prints every event.
#include "RandomPlay.h"

#include "Main.h"
#include "QtTestSupport.h"
#include "VChessBoard.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Defaults for a run without options or environment variables. ReadOptions overwrites them before
// the soak reads them. The Checks fixture takes no notice of them and plays with key 1, so another
// --key changes the soak but leaves the table of faults as it is.
struct TOptions {
    // Compared with TTally::Events, which includes the events of whole games, so a long game also
    // works off part of this quota.
    long long Events = 20000;
    // Compared with EndedGames(), which sums the four cells of TTally::Ended. A game that was cut
    // or that noise brought to an end does not count towards it.
    int Games = 20;
    std::uint64_t Key = 20061;
    bool EveryEnding = false;
};
TOptions Options;

// A whole game that is still going after this many turns is a shuffle of kings: there is no draw.
constexpr int MaxTurns = 300;
// The longest stretch of noise between two whole games. With 20000 events asked and 19500 done,
// the last stretch asks for min(2000, 500) = 500.
constexpr long long NoiseBlock = 2000;

// ---- The soak --------------------------------------------------------------------------------

TEST(Soak, RandomPlayKeepsTheRulesOfTheGame) {
    TfmCheckers Form;
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    // Play keeps a reference to Form. Declaring it second means it is destroyed first, while the
    // window still exists.
    TRandomPlay Play(Form, Options.Key);
    std::printf("random play: key %llu, at least %lld events and %d whole games\n",
                static_cast<unsigned long long>(Options.Key), Options.Events, Options.Games);
    // The key has to be out before play begins: stdout may be buffered, and a crash in mid-run
    // would otherwise take with it the one number needed to repeat the run.
    std::fflush(stdout);
    // Real time, used for the printed duration alone. The time the game shows is moved on by Tick
    // events and does not depend on how fast the run goes.
    const auto Began = std::chrono::steady_clock::now();

    // A reference into Play, not a copy, so the loop condition sees the counts rise as Noise and
    // Game work. The loop goes on until both quotas are met or a rule breaks. A cut game leaves
    // EndedGames() unchanged and simply costs another pass.
    const TTally& T = Play.Tally();
    std::string Problem;
    // Noise and whole games take turns, so that games begin in whatever state noise left and
    // noise meets the positions that games leave.
    while (Problem.empty() && (T.Events < Options.Events || T.EndedGames() < Options.Games)) {
        // Skipped once the event quota is met; later passes then play whole games alone, until
        // enough of them have ended.
        if (T.Events < Options.Events) {
            Problem = Play.Noise(std::min(NoiseBlock, Options.Events - T.Events));
            // Noise can stop with buttons held down, so they are released before a whole game
            // begins. After a broken rule nothing more is sent, which keeps the first report from
            // being overwritten.
            if (Problem.empty())
                Problem = Play.ReleaseAll();
        }
        if (Problem.empty() && T.EndedGames() < Options.Games)
            Problem = Play.Game(MaxTurns);
    }
    // The last game has noise between its clicks and may leave a button down. Releasing it here
    // puts that final release under the checks too.
    if (Problem.empty())
        Problem = Play.ReleaseAll();

    const double Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Began).count();
    std::printf("events %lld (%lld in whole games), steps %lld, jumps %lld (%lld going on), "
                "promotions %lld, turns %lld\n",
                T.Events, T.GameEvents, T.Steps, T.Jumps, T.Continued, T.Promotions, T.Turns);
    std::printf("whole games ended %d: white won by taking %d, by blocking %d; black won by "
                "taking %d, by blocking %d; cut after %d turns %d; ended by noise %d\n",
                T.EndedGames(), T.Ended[ColorWhite][EndTaken], T.Ended[ColorWhite][EndBlocked],
                T.Ended[ColorBlack][EndTaken], T.Ended[ColorBlack][EndBlocked], MaxTurns, T.Cut,
                T.EndedInNoise);
    std::printf("boxes: game over %lld, white won %lld, black won %lld; starts %lld, cancels "
                "%lld, resizes %lld (%lld under 24 px, %lld over 1223 px), ticks %lld; %.1f s\n",
                T.GameOverBoxes, T.WinnerBoxes[ColorWhite], T.WinnerBoxes[ColorBlack], T.Starts,
                T.Cancels, T.Resizes, T.TinyPanels, T.HugePanels, T.Ticks, Seconds);
    // Comes after the printed totals, so a failing run shows them as well. ASSERT leaves the test
    // at once: a run stopped early would also miss many of the counts below, and those failures
    // would only hide the real report.
    ASSERT_TRUE(Problem.empty()) << Problem;

    // A run that never got there has proved nothing about it.
    EXPECT_GT(T.Jumps, 0) << "no capture was made";
    // Asked for apart from Jumps, because a run made up of single captures would leave the rules
    // for a continued sequence untried.
    EXPECT_GT(T.Continued, 0) << "no capture sequence went on";
    EXPECT_GT(T.Promotions, 0) << "no man was crowned";
    // Panels this small or this large are rare among ordinary sizes, so both extremes have to be
    // shown to have occurred.
    EXPECT_GT(T.TinyPanels, 0) << "the board panel was never under 24 pixels";
    EXPECT_GT(T.HugePanels, 0) << "the board panel was never over 1223 pixels";
    EXPECT_GT(T.WinnerBoxes[ColorWhite], 0) << "white never won";
    EXPECT_GT(T.WinnerBoxes[ColorBlack], 0) << "black never won";
    // Four separate demands, one for each winner and way of winning, counted over whole games
    // alone. A short run can miss one by chance, so they are made only on request, with enough
    // games behind them.
    if (Options.EveryEnding) {
        // The colours serve directly as the first index of Ended, which has two rows, so their
        // values must stay 0 and 1.
        for (int Winner : {ColorWhite, ColorBlack})
            for (TEnding Ending : {EndTaken, EndBlocked}) {
                EXPECT_GT(T.Ended[Winner][Ending], 0)
                    << (Winner == ColorBlack ? "black" : "white") << " never won a whole game "
                    << (Ending == EndTaken ? "by taking every piece" : "by leaving no move");
            }
    }
}

// A whole game that goes on too long is cancelled and counted apart from the games that ended.
TEST(Soak, GameOverTooManyTurnsIsCut) {
    TfmCheckers Form;
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    TRandomPlay Play(Form, Options.Key);
    ASSERT_EQ(Play.Game(4), "");
    EXPECT_EQ(Play.Tally().Cut, 1);
    EXPECT_EQ(Play.Tally().EndedGames(), 0);
    EXPECT_GE(Play.Tally().Turns, 4);
    EXPECT_EQ(Play.Tally().Cancels, 1);
    EXPECT_FALSE(Play.Running());
    EXPECT_FALSE(Form.BoardTakesInput);
    EXPECT_EQ(Play.ReleaseAll(), "");
}

// ---- The checks catch what they are for --------------------------------------------------

// Mouse actions on cell centres, as "D23 U34": D press, U release, d and u the form's press and
// release handlers, m its move handler; T a tick of 61 seconds, X "Прервать игру".
std::vector<TEvent> Events(TfmCheckers& Form, const std::string& Text) {
    std::vector<TEvent> List;
    std::istringstream In(Text);
    for (std::string A; In >> A;) {
        // Starts as a tick with the left button. "T" then needs only its Advance, "X" only its
        // Action, and the mouse steps replace the Action and add a point, keeping the button.
        TEvent E{TAction::Tick, Qt::LeftButton};
        if (A == "T") {
            // More than a minute, so that seconds and minutes both change: one tick brings the
            // clock to 0:01:01, a second to 0:02:02. That is why the row ClockShowsTheWrongTime
            // can use 0:01:01 as the wrong text after its second tick.
            E.Advance = 61s;
        } else if (A == "X") {
            E.Action = TAction::Cancel;
        } else {
            // "D23" gives the action D, column 2 and row 3. The case of the letter matters: D goes
            // through the view, d straight to the form's handler.
            const TMouseStep S = ParseMouseStep(A);
            // The pixels come from the board's geometry at this moment, and the whole text is
            // converted before its first event is played. An action that resized the board would
            // leave the later points of the same list out of date.
            const QPoint P = CellCentre(*Form.VisualBoard, S.Col, S.Row);
            E.X = P.x();
            E.Y = P.y();
            switch (S.Action) {
            case 'D':
                E.Action = TAction::Press;
                break;
            case 'U':
                E.Action = TAction::Release;
                break;
            case 'd':
                E.Action = TAction::CallDown;
                break;
            case 'u':
                E.Action = TAction::CallUp;
                break;
            case 'm':
                E.Action = TAction::CallMove;
                break;
            default:
                // The failure does not stop the conversion. The event still joins the list, as a
                // tick that moves the clock by nothing.
                ADD_FAILURE() << "unknown action " << A;
            }
        }
        List.push_back(E);
    }
    return List;
}

// The game's own state holds to the rules by construction; what can still go wrong is that the
// window shows another, or that the turn goes to the wrong side.
void DropTheSelection(TfmCheckers& F) {
    F.Game.Deselect();
    F.VisualBoard->Refresh();
}
void HandTheTurnOver(TfmCheckers& F) {
    F.Game.SetUp(SetUpOf(F.Game.Board(), 1 - F.Game.ToMove()));
}

// One row of the table of faults. Setup and Actions lead to a state that keeps every rule, Probe
// is one more lawful event, and Fault then changes the window behind the generator's back, as a
// defect in the form might. The checks run after that and should report Caught.
struct TBreak {
    const char* Name;
    const char* Setup; // pieces as w45 (w W b B: man or king, column, row); empty: the start
    // For example, with "w21 b32 b54 b87" the action D21 selects the white man and the probe U43
    // jumps (3, 2). The man must then go on over (5, 4) to (6, 5), so passing the turn at that
    // point is a fault in mid-sequence.
    const char* Actions;
    const char* Probe; // one event; the fault strikes right after it
    // Called through TRandomPlay::AfterEvent, between the event and its checks, so the checks put
    // the change down to the probe.
    std::function<void(TfmCheckers&)> Fault;
    // Searched for anywhere in the report. A fault may break several rules at once, and the row
    // names just the one it is there for.
    const char* Caught; // part of the report
};

class Checks : public ::testing::TestWithParam<TBreak> {
protected:
    // The report after the probe, with or without the fault.
    std::string Run(bool WithFault) {
        const TBreak& B = GetParam();
        TfmCheckers Form;
        Form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Form));
        TRandomPlay Play(Form, 1);
        std::string Problem = Play.Do({TAction::Start});
        if (*B.Setup) {
            TChessBoard Position;
            SetUpPosition(Position, B.Setup);
            Form.SetUpGame(Position, ColorWhite);
            Play.Adopt();
        }
        for (const TEvent& E : Events(Form, B.Actions))
            if (Problem.empty())
                Problem = Play.Do(E);
        EXPECT_EQ(Problem, "") << "the set-up itself breaks a rule";
        if (WithFault)
            Play.AfterEvent = [&] { B.Fault(Form); };
        std::string Report = Play.Do(Events(Form, B.Probe).at(0));
        // Let go of the buttons the actions hold, for the tests that follow.
        Play.AfterEvent = nullptr;
        (void)Play.ReleaseAll();
        return Report;
    }
};

TEST_P(Checks, CatchTheFault) {
    // Without this run a match below would prove little, since the probe itself might be what
    // breaks the rule.
    EXPECT_EQ(Run(false), "") << "the probe alone must keep every rule";
    const std::string Report = Run(true);
    EXPECT_NE(Report.find(GetParam().Caught), std::string::npos) << Report;
    // A report names the way back to the fault.
    EXPECT_NE(Report.find("key 1, event"), std::string::npos) << Report;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, Checks,
    ::testing::Values(
        // Where pieces stand.
        TBreak{
            "PieceOnACellOfEqualParity", "", "", "T",
            [](TfmCheckers& F) { F.VisualBoard->Board->AddDraught(4, 4, ColorWhite, DraughtMan); },
            "on a cell of equal parity (4, 4)"},
        TBreak{"PieceOnTheBorder", "", "", "T",
               [](TfmCheckers& F) {
                   auto Old = F.VisualBoard->Board->SetDraught(
                       0, 5, std::make_unique<TDraught>(ColorBlack));
                   (void)Old;
               },
               "on the border at (0, 5)"},
        TBreak{"WhiteManOnItsFarRow", "", "", "T",
               [](TfmCheckers& F) {
                   F.VisualBoard->Board->RemoveDraught(1, 8);
                   F.VisualBoard->Board->AddDraught(1, 8, ColorWhite, DraughtMan);
               },
               "a man stands on its far row at (1, 8)"},
        TBreak{"BlackManOnItsFarRow", "", "", "T",
               [](TfmCheckers& F) {
                   F.VisualBoard->Board->RemoveDraught(2, 1);
                   F.VisualBoard->Board->AddDraught(2, 1, ColorBlack, DraughtMan);
               },
               "a man stands on its far row at (2, 1)"},
        TBreak{
            "PiecesRiseInNumber", "", "", "T",
            [](TfmCheckers& F) { F.VisualBoard->Board->AddDraught(4, 5, ColorBlack, DraughtMan); },
            "black pieces rose in number from 12 to 13"},
        // The selection and the capture sequence.
        TBreak{"SelectionOfAnEmptyCell", "", "", "T",
               [](TfmCheckers& F) { F.VisualBoard->ShowSelected(4, 5); },
               "the selected cell (4, 5) is empty"},
        TBreak{"SelectionOfTheOtherColour", "", "", "T",
               [](TfmCheckers& F) { F.VisualBoard->ShowSelected(1, 6); },
               "is not of the colour at the mouse"},
        TBreak{"SelectionDespiteCompulsoryCapture", "w45 w12 b34 b54 b87", "", "T",
               [](TfmCheckers& F) { F.VisualBoard->ShowSelected(1, 2); },
               "a piece that cannot capture is selected while another one can"},
        TBreak{"PressThatDoesNotSelect", "", "", "D23", DropTheSelection,
               "a press on the own piece on (2, 3) did not select it"},
        TBreak{"PressOnAnEnemyThatDropsTheSelection", "", "D23", "D36", DropTheSelection,
               "a press on an empty cell or an enemy piece changed the selection"},
        // Steps.
        TBreak{
            "JumpedPieceStays", "w45 w12 b34 b54 b87", "D45", "U23",
            [](TfmCheckers& F) { F.VisualBoard->Board->AddDraught(3, 4, ColorBlack, DraughtMan); },
            "the step onto (2, 3) left"},
        TBreak{"QuietMoveOfAPieceThatMustCapture", "w45 w12 b34 b54 b87", "D45", "U56",
               [](TfmCheckers& F) {
                   (void)F.VisualBoard->Board->MoveDraught(4, 5, 5, 6);
                   DropTheSelection(F);
               },
               "the step onto (5, 6) is none of the landings of the piece on (4, 5)"},
        TBreak{"ManNotCrowned", "w56 b67 b34 b87", "D56", "U78",
               [](TfmCheckers& F) { F.VisualBoard->Board->GetDraught(7, 8)->SetKing(DraughtMan); },
               "a man stands on its far row at (7, 8)"},
        TBreak{"TurnDoesNotPass", "", "D23", "U34", HandTheTurnOver,
               "the turn did not pass after the step"},
        TBreak{"TurnPassesInMidSequence", "w21 b32 b54 b87", "D21", "U43", HandTheTurnOver,
               "the turn passed in mid-sequence"},
        TBreak{"PieceMovesWithoutASelection", "", "", "U34",
               [](TfmCheckers& F) { (void)F.VisualBoard->Board->MoveDraught(2, 3, 3, 4); },
               "pieces moved on a release with nothing selected"},
        TBreak{"CursorStaysTheArrowOverAnOwnPiece", "", "", "m23",
               [](TfmCheckers& F) { F.VisualBoard->setCursor(Qt::ArrowCursor); },
               "the cursor over (2, 3) should be the hand"},
        TBreak{"MarkOfACellThatIsNoTarget", "", "D23", "T",
               [](TfmCheckers& F) { F.VisualBoard->MarkMove(5, 4); },
               "the marks on screen (lime 14 34 54, red none) are not the selected piece's "
               "targets (lime 14 34, red none)"},
        TBreak{"MarksLeftAfterAMove", "", "D23", "U34",
               [](TfmCheckers& F) { F.VisualBoard->MarkCapture(1, 4); },
               "the marks on screen (lime none, red 14)"},
        TBreak{"QuietMovesShownBesideTheLandings", "w45 w12 b34 b54 b87", "", "D45",
               [](TfmCheckers& F) { F.VisualBoard->MarkMove(3, 6); },
               "the marks on screen (lime 36, red 23 63)"},
        // The end of the game and the boxes.
        TBreak{
            "GameGoesOnWhenBlocked", "w12 b23", "", "T",
            [](TfmCheckers& F) { F.VisualBoard->Board->AddDraught(3, 4, ColorBlack, DraughtMan); },
            "the game goes on in a position that has ended it"},
        TBreak{
            "WrongBoxesAtTheEnd", "w45 w12 b34", "D45", "U23",
            [](TfmCheckers& F) { F.MessageBox(WinnerText[ColorBlack], WinnerCaption[ColorBlack]); },
            "the end of the game shows \"Игра закончена\" and then that white has won"},
        TBreak{"BoxWithoutAMove", "", "", "D23",
               [](TfmCheckers& F) { F.MessageBox(GameOverText, GameOverText); },
               "a box came without a move"},
        TBreak{"CancelWithASecondBox", "", "D23", "X",
               [](TfmCheckers& F) { F.MessageBox(GameOverText, GameOverText); },
               "a cancel shows exactly the box"},
        TBreak{"CancelThatMovesAPiece", "", "", "X",
               [](TfmCheckers& F) { (void)F.VisualBoard->Board->MoveDraught(2, 3, 3, 4); },
               "a cancel leaves the pieces where they are"},
        // The window.
        TBreak{"BoardEnabledAfterACancel", "", "", "X",
               [](TfmCheckers& F) { F.BoardTakesInput = true; },
               "the board is enabled while no game runs"},
        TBreak{"BoardDisabledDuringAGame", "", "", "T",
               [](TfmCheckers& F) { F.BoardTakesInput = false; },
               "the board is disabled during a game"},
        TBreak{"DisabledBoardThatReacts", "", "X", "D23",
               [](TfmCheckers& F) {
                   // past the handlers' gate, as a press would that reached the game
                   F.PressOnCell(2, 3);
               },
               "the disabled board reacted to the mouse"},
        TBreak{"TurnTextNamesTheWrongColour", "", "", "T",
               [](TfmCheckers& F) { Control<QLabel>(F, "stCurrentPlayer")->setText("Черные"); },
               "the turn text \"Черные\" does not name the colour to move 0"},
        TBreak{"TimerStoppedDuringAGame", "", "", "T", [](TfmCheckers& F) { F.Timer1->stop(); },
               "the timer runs exactly while a game runs"},
        TBreak{"NamesEditableDuringAGame", "", "", "T",
               [](TfmCheckers& F) { Control<QLineEdit>(F, "lbedBlackName")->setReadOnly(false); },
               "the names are read-only exactly while a game runs"},
        TBreak{"ClockShowsTheWrongTime", "", "T", "T",
               [](TfmCheckers& F) { Control<QLabel>(F, "stTimer")->setText("0:01:01"); },
               "a tick shows the time since the start, not \"0:01:01\""},
        TBreak{"ClockThatMovesAfterACancel", "", "X", "D23",
               [](TfmCheckers& F) { Control<QLabel>(F, "stTimer")->setText("0:00:07"); },
               "the clock changed to \"0:00:07\" without a tick of its game"},
        TBreak{"BoardThatDoesNotFitItsPanel", "", "", "T",
               [](TfmCheckers& F) { F.VisualBoard->setGeometry(8, 8, 100, 100); },
               "the board does not fit its"}));

// The soak's own options, after the test framework's and Qt's.
int ReadOptions(int argc, char** argv) {
    // Accepts decimal digits up to the end of the text: "20k" and "0x10" leave End on a letter and
    // are refused, and so is an empty text. It exits on the spot, so callers can use the result
    // without a test.
    auto Number = [](const char* Text, const char* Name) {
        char* End = nullptr;
        const unsigned long long N = std::strtoull(Text, &End, 10);
        if (!*Text || *End) {
            std::fprintf(stderr, "%s: not a number: %s\n", Name, Text);
            std::exit(2);
        }
        return N;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string A = argv[i];
        // rfind with position 0 can match only at the start, which makes it a test for the prefix.
        // "--games=5" gives "5", and another option gives null, so the chain below moves on. The
        // pointer leads into A and is good for this pass of the loop.
        auto Value = [&](const char* Prefix) {
            return A.rfind(Prefix, 0) == 0 ? A.c_str() + std::strlen(Prefix) : nullptr;
        };
        if (const char* V = Value("--events="))
            Options.Events = static_cast<long long>(Number(V, "--events"));
        else if (const char* V = Value("--games="))
            Options.Games = static_cast<int>(Number(V, "--games"));
        else if (const char* V = Value("--key="))
            Options.Key = Number(V, "--key");
        else if (A == "--every-ending")
            Options.EveryEnding = true;
        else {
            // Refused rather than passed over, since a misspelt --evnts=9 would otherwise run
            // quietly with the defaults.
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    // Read after the arguments, so the environment wins over them. A variable that is set but
    // empty counts as not set.
    if (const QByteArray V = qgetenv("ZARVEL_SOAK_EVENTS"); !V.isEmpty())
        Options.Events = static_cast<long long>(Number(V.constData(), "ZARVEL_SOAK_EVENTS"));
    if (const QByteArray V = qgetenv("ZARVEL_SOAK_GAMES"); !V.isEmpty())
        Options.Games = static_cast<int>(Number(V.constData(), "ZARVEL_SOAK_GAMES"));
    if (const QByteArray V = qgetenv("ZARVEL_SOAK_KEY"); !V.isEmpty())
        Options.Key = Number(V.constData(), "ZARVEL_SOAK_KEY");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // ReadOptions is handed over instead of called here: it refuses every argument it does not
    // know, so the options of the test framework and Qt must be taken out first.
    return RunWindowTests(argc, argv, ReadOptions);
}
