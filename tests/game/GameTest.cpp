// The game's owner: every turn it lets through is one the rules offer, whole turns and steps
// leave the same game behind, and what is taken back can be played again until a new turn.
#include "Game.h"

#include "Draughts.h"
#include "TestSupport.h"
#include "Turns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Position(const TGame& Game) {
    return PositionOf(Game.Board());
}

TSetUp Saved(const std::string& Pieces, std::int32_t ToMove) {
    TChessBoard Board;
    SetUpPosition(Board, Pieces);
    return SetUpOf(Board, ToMove);
}

void SetUpGame(TGame& Game, const std::string& Pieces, std::int32_t ToMove) {
    Game.SetUp(Saved(Pieces, ToMove));
}

TTurn Quiet(TBoardPos From, TBoardPos To) {
    return {From, {To}, false};
}

TTurn Capture(TBoardPos From, std::vector<TBoardPos> Path) {
    return {From, std::move(Path), true};
}

// ---- Whole turns ----

struct TPlayCase {
    const char* Name;
    const char* Pieces; // empty: the starting position
    std::int32_t ToMove;
    TTurn Turn;
    const char* After; // the position after the turn; empty: refused, nothing changes
};

class Play : public ::testing::TestWithParam<TPlayCase> {};

// A whole turn changes the position only if the rules offer it to the side to move.
TEST_P(Play, AppliesOnlyTheRulesTurns) {
    const TPlayCase& C = GetParam();
    TGame Game;
    if (*C.Pieces)
        SetUpGame(Game, C.Pieces, C.ToMove);
    else
        Game.NewGame();
    const std::string Before = Position(Game);
    const bool Legal = *C.After != '\0';
    EXPECT_EQ(Game.Play(C.Turn), Legal);
    EXPECT_EQ(Position(Game), Legal ? std::string(C.After) : Before);
    EXPECT_EQ(Game.ToMove(), Legal ? 1 - C.ToMove : C.ToMove);
    ASSERT_EQ(Game.Turns().size(), Legal ? 1u : 0u);
    if (Legal) {
        EXPECT_EQ(Game.Turns()[0].Turn, C.Turn);
        EXPECT_EQ(Game.Turns()[0].Color, C.ToMove);
        EXPECT_EQ(Game.Turns()[0].Before, Saved(Before, C.ToMove));
    }
}

constexpr const char* Start = "w21 w41 w61 w81 w12 w32 w52 w72 w23 w43 w63 w83 "
                              "b16 b36 b56 b76 b27 b47 b67 b87 b18 b38 b58 b78";

INSTANTIATE_TEST_SUITE_P(
    Turns, Play,
    ::testing::Values(
        TPlayCase{"QuietMoveFromTheStart", "", ColorWhite, Quiet({2, 3}, {1, 4}),
                  "w21 w41 w61 w81 w12 w32 w52 w72 w43 w63 w83 w14 "
                  "b16 b36 b56 b76 b27 b47 b67 b87 b18 b38 b58 b78"},
        TPlayCase{"MoveOfTheOtherColour", "", ColorWhite, Quiet({1, 6}, {2, 5}), ""},
        TPlayCase{"MoveBackwards", "w45 b87", ColorWhite, Quiet({4, 5}, {3, 4}), ""},
        TPlayCase{"QuietMoveWhileACaptureIsDue", "w45 w12 b34 b54 b87", ColorWhite,
                  Quiet({1, 2}, {2, 3}), ""},
        TPlayCase{"CaptureBackwards", "w45 w12 b34 b54 b87", ColorWhite, Capture({4, 5}, {{2, 3}}),
                  "w12 w23 b54 b87"},
        TPlayCase{"SequenceJumpedToItsEnd", "w21 b32 b54 b87", ColorWhite,
                  Capture({2, 1}, {{4, 3}, {6, 5}}), "w65 b87"},
        TPlayCase{"SequenceCutShort", "w21 b32 b54 b87", ColorWhite, Capture({2, 1}, {{4, 3}}), ""},
        TPlayCase{"CrownedInMidSequenceJumpsOnAsAKing", "w36 b47 b76 b12", ColorWhite,
                  Capture({3, 6}, {{5, 8}, {8, 5}}), "b12 W85"},
        TPlayCase{"JumpOverAnEmptyCell", "w21 b32 b87", ColorWhite,
                  Capture({2, 1}, {{4, 3}, {6, 5}}), ""},
        TPlayCase{"TurnOffTheBoard", "w21 b87", ColorWhite, Quiet({2, 1}, {0, 2}), ""}),
    CaseName);

// ---- Steps ----

struct TSelectCase {
    const char* Name;
    const char* Pieces;
    std::int32_t ToMove;
    TBoardPos Cell;
    bool Selected;
};

class Select : public ::testing::TestWithParam<TSelectCase> {};

// Only a piece of the side to move is selected, and while a capture is due only one that can.
TEST_P(Select, TakesOnlyAPieceThatMayMove) {
    const TSelectCase& C = GetParam();
    TGame Game;
    SetUpGame(Game, C.Pieces, C.ToMove);
    EXPECT_EQ(Game.Select(C.Cell), C.Selected);
    EXPECT_EQ(Game.Selection(), C.Selected ? std::optional(C.Cell) : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, Select,
    ::testing::Values(
        TSelectCase{"OwnPiece", Start, ColorWhite, {2, 3}, true},
        TSelectCase{"PieceWithoutAMove", Start, ColorWhite, {2, 1}, true},
        TSelectCase{"OtherColour", Start, ColorWhite, {1, 6}, false},
        TSelectCase{"EmptyCell", Start, ColorWhite, {1, 4}, false},
        TSelectCase{"BorderCell", Start, ColorWhite, {0, 3}, false},
        TSelectCase{
            "PieceThatCannotCaptureWhileOneCan", "w45 w12 b34 b54 b87", ColorWhite, {1, 2}, false},
        TSelectCase{"PieceThatCanCapture", "w45 w12 b34 b54 b87", ColorWhite, {4, 5}, true},
        TSelectCase{"BlackToMove", "w45 b87", ColorBlack, {8, 7}, true}),
    CaseName);

// A capture made jump by jump is the turn that Play makes whole: the turn passes after the last
// jump only, and until then nothing but the capturing piece's next jump is open.
TEST(Steps, CaptureJumpByJumpIsOneWholeTurn) {
    TGame Game;
    SetUpGame(Game, "w21 w12 b32 b54 b87", ColorWhite);
    ASSERT_TRUE(Game.Select({2, 1}));
    EXPECT_FALSE(Game.Step({1, 2})); // an occupied cell
    EXPECT_FALSE(Game.Step({3, 2}));

    const std::optional<TGameStep> First = Game.Step({4, 3});
    ASSERT_TRUE(First);
    EXPECT_EQ(*First, (TGameStep{{2, 1}, {4, 3}, TBoardPos{3, 2}, false}));
    EXPECT_TRUE(Game.InCapture());
    EXPECT_EQ(Game.ToMove(), ColorWhite);
    EXPECT_TRUE(Game.Turns().empty());
    EXPECT_EQ(Position(Game), "w12 w43 b54 b87"); // the jumped piece has left at once

    Game.Deselect();
    EXPECT_EQ(Game.Selection(), std::optional(TBoardPos{4, 3}));
    EXPECT_FALSE(Game.Select({1, 2}));
    EXPECT_TRUE(Game.Select({4, 3}));
    EXPECT_FALSE(Game.Step({5, 4}));
    EXPECT_FALSE(Game.Step({3, 4})); // no quiet move in mid-sequence
    EXPECT_FALSE(Game.Play(Quiet({1, 2}, {2, 3})));
    EXPECT_EQ(Position(Game), "w12 w43 b54 b87");

    ASSERT_TRUE(Game.Step({6, 5}));
    EXPECT_FALSE(Game.InCapture());
    EXPECT_FALSE(Game.Selection());
    EXPECT_EQ(Game.ToMove(), ColorBlack);
    ASSERT_EQ(Game.Turns().size(), 1u);
    EXPECT_EQ(Game.Turns()[0].Turn, Capture({2, 1}, {{4, 3}, {6, 5}}));
    EXPECT_EQ(Game.Turns()[0].Before, Saved("w21 w12 b32 b54 b87", ColorWhite));
    EXPECT_EQ(Game.Turns()[0].Steps,
              (std::vector<TGameStep>{{{2, 1}, {4, 3}, TBoardPos{3, 2}, false},
                                      {{4, 3}, {6, 5}, TBoardPos{5, 4}, false}}));

    TGame Whole;
    SetUpGame(Whole, "w21 w12 b32 b54 b87", ColorWhite);
    ASSERT_TRUE(Whole.Play(Game.Turns()[0].Turn));
    EXPECT_EQ(Position(Whole), Position(Game));
    EXPECT_EQ(Whole.Turns()[0].Steps, Game.Turns()[0].Steps);
}

// A piece that can capture must: its quiet moves are refused, by step as by whole turn.
TEST(Steps, PieceThatCanCaptureMakesNoQuietMove) {
    TGame Game;
    SetUpGame(Game, "w45 w12 b34 b54 b87", ColorWhite);
    ASSERT_TRUE(Game.Select({4, 5}));
    EXPECT_FALSE(Game.Step({5, 6}));
    EXPECT_FALSE(Game.Step({3, 6}));
    EXPECT_EQ(Position(Game), "w12 b34 b54 w45 b87");
    const std::optional<TGameStep> Jump = Game.Step({6, 3});
    ASSERT_TRUE(Jump);
    EXPECT_EQ(Jump->Taken, std::optional(TBoardPos{5, 4}));
    EXPECT_EQ(Game.ToMove(), ColorBlack);
}

// The step that crowns a man says so, in mid-sequence as well.
TEST(Steps, CrowningIsReportedOnItsStep) {
    TGame Game;
    SetUpGame(Game, "w36 b47 b76 b12", ColorWhite);
    ASSERT_TRUE(Game.Select({3, 6}));
    const std::optional<TGameStep> First = Game.Step({5, 8});
    ASSERT_TRUE(First);
    EXPECT_TRUE(First->Crowned);
    EXPECT_TRUE(Game.InCapture()); // as a king it can jump on
    const std::optional<TGameStep> Second = Game.Step({8, 5});
    ASSERT_TRUE(Second);
    EXPECT_FALSE(Second->Crowned);
    EXPECT_EQ(Position(Game), "b12 W85");
}

// ---- Taking back and playing again ----

// Each turn taken back gives back the position before it and its side to move; played again,
// the turns lead to the very position they left.
TEST(TakeBack, WalksTheHistoryBothWays) {
    TGame Game;
    Game.NewGame();
    EXPECT_FALSE(Game.CanTakeBack());
    EXPECT_FALSE(Game.TakeBack());
    const std::vector<TTurn> Line{Quiet({6, 3}, {5, 4}), Quiet({3, 6}, {4, 5}),
                                  Capture({5, 4}, {{3, 6}})};
    std::vector<std::string> Seen{Position(Game)};
    for (const TTurn& Turn : Line) {
        ASSERT_TRUE(Game.Play(Turn)) << ::testing::PrintToString(Turn);
        Seen.push_back(Position(Game));
    }
    for (std::size_t Left = Line.size(); Left-- > 0;) {
        ASSERT_TRUE(Game.CanTakeBack());
        const std::optional<TPlayedTurn> Back = Game.TakeBack();
        ASSERT_TRUE(Back);
        EXPECT_EQ(Back->Turn, Line[Left]);
        EXPECT_EQ(Position(Game), Seen[Left]);
        EXPECT_EQ(Game.ToMove(), Left % 2 == 0 ? ColorWhite : ColorBlack);
        EXPECT_EQ(Game.Turns().size(), Left);
    }
    EXPECT_FALSE(Game.CanTakeBack());
    for (std::size_t Done = 1; Done <= Line.size(); ++Done) {
        ASSERT_TRUE(Game.CanPlayAgain());
        const std::optional<TPlayedTurn> Again = Game.PlayAgain();
        ASSERT_TRUE(Again);
        EXPECT_EQ(Again->Turn, Line[Done - 1]);
        EXPECT_EQ(Position(Game), Seen[Done]);
    }
    EXPECT_FALSE(Game.CanPlayAgain());
    EXPECT_FALSE(Game.PlayAgain());
}

// A new turn ends what can be played again; the very turn that was taken back does not.
TEST(TakeBack, NewTurnEndsPlayingAgain) {
    TGame Game;
    Game.NewGame();
    ASSERT_TRUE(Game.Play(Quiet({6, 3}, {5, 4})));
    ASSERT_TRUE(Game.Play(Quiet({3, 6}, {4, 5})));
    Game.TakeBack();
    Game.TakeBack();
    ASSERT_TRUE(Game.Play(Quiet({6, 3}, {5, 4})));
    EXPECT_TRUE(Game.CanPlayAgain());
    EXPECT_EQ(Game.TakenBack().size(), 1u);
    Game.TakeBack();
    ASSERT_TRUE(Game.Play(Quiet({2, 3}, {1, 4})));
    EXPECT_FALSE(Game.CanPlayAgain());
    EXPECT_TRUE(Game.TakenBack().empty());
}

// A capture in progress is taken back whole, to the position before its first jump, and is no
// turn to play again.
TEST(TakeBack, CaptureInProgressWhole) {
    TGame Game;
    SetUpGame(Game, "w21 w12 b32 b54 b87", ColorWhite);
    EXPECT_FALSE(Game.Play(Quiet({1, 2}, {2, 3}))); // a capture is due
    ASSERT_TRUE(Game.Select({2, 1}));
    ASSERT_TRUE(Game.Step({4, 3}));
    ASSERT_TRUE(Game.CanTakeBack());
    EXPECT_FALSE(Game.CanPlayAgain());
    const std::optional<TPlayedTurn> Back = Game.TakeBack();
    ASSERT_TRUE(Back);
    EXPECT_EQ(Back->Turn, Capture({2, 1}, {{4, 3}}));
    EXPECT_EQ(Position(Game), "w21 w12 b32 b54 b87");
    EXPECT_EQ(Game.ToMove(), ColorWhite);
    EXPECT_FALSE(Game.InCapture());
    EXPECT_FALSE(Game.Selection());
    EXPECT_FALSE(Game.CanTakeBack());
    EXPECT_FALSE(Game.CanPlayAgain());
    EXPECT_TRUE(Game.Select({2, 1})); // the capture can begin afresh
}

// A king made by the turn is a man again when the turn is taken back, and a king once more when
// it is played again.
TEST(TakeBack, AcrossAPromotion) {
    TGame Game;
    SetUpGame(Game, "w36 b47 b76 b12", ColorWhite);
    ASSERT_TRUE(Game.Play(Capture({3, 6}, {{5, 8}, {8, 5}})));
    ASSERT_TRUE(Game.TakeBack());
    EXPECT_EQ(Position(Game), "b12 w36 b76 b47");
    ASSERT_TRUE(Game.PlayAgain());
    EXPECT_EQ(Position(Game), "b12 W85");
}

// Going back to a turn count takes back every turn after it, each to be played again.
TEST(TakeBack, GoBackToACount) {
    TGame Game;
    Game.NewGame();
    const std::vector<TTurn> Line{Quiet({6, 3}, {5, 4}), Quiet({3, 6}, {4, 5}),
                                  Capture({5, 4}, {{3, 6}}), Capture({4, 7}, {{2, 5}})};
    for (const TTurn& Turn : Line)
        ASSERT_TRUE(Game.Play(Turn)) << ::testing::PrintToString(Turn);
    const std::string Last = Position(Game);
    EXPECT_FALSE(Game.GoBackTo(5));
    EXPECT_EQ(Position(Game), Last);
    ASSERT_TRUE(Game.GoBackTo(1));
    EXPECT_EQ(Game.Turns().size(), 1u);
    EXPECT_EQ(Game.ToMove(), ColorBlack);
    EXPECT_EQ(Game.TakenBack().size(), 3u);
    while (Game.PlayAgain()) {
    }
    EXPECT_EQ(Position(Game), Last);
}

// ---- Numbers of the turns ----

struct TNumberCase {
    const char* Name;
    std::int32_t FirstColor;
    std::size_t Index;
    int MoveNumber;
    std::int32_t Color;
};

class Numbers : public ::testing::TestWithParam<TNumberCase> {};

// Both colours' turns go under one move number, as the books count; a game set up with black
// to move begins with black's half of move 1.
TEST_P(Numbers, CountAsTheBooks) {
    const TNumberCase& C = GetParam();
    TGame Game;
    SetUpGame(Game, "w45 b87", C.FirstColor);
    EXPECT_EQ(Game.FirstColor(), C.FirstColor);
    EXPECT_EQ(Game.MoveNumberOf(C.Index), C.MoveNumber);
    EXPECT_EQ(Game.ColorOf(C.Index), C.Color);
    EXPECT_EQ(Game.IndexOf(C.MoveNumber, C.Color), std::optional(C.Index));
}

INSTANTIATE_TEST_SUITE_P(
    Turns, Numbers,
    ::testing::Values(TNumberCase{"WhiteFirst", ColorWhite, 0, 1, ColorWhite},
                      TNumberCase{"BlacksReply", ColorWhite, 1, 1, ColorBlack},
                      TNumberCase{"SecondMove", ColorWhite, 2, 2, ColorWhite},
                      TNumberCase{"BlackFirst", ColorBlack, 0, 1, ColorBlack},
                      TNumberCase{"WhitesReplyToBlack", ColorBlack, 1, 2, ColorWhite},
                      TNumberCase{"LaterAfterBlack", ColorBlack, 4, 3, ColorBlack}),
    CaseName);

TEST(Numbers, NoneBeforeTheStart) {
    TGame Game;
    SetUpGame(Game, "w45 b87", ColorBlack);
    EXPECT_EQ(Game.IndexOf(1, ColorWhite), std::nullopt);
    EXPECT_EQ(Game.IndexOf(0, ColorBlack), std::nullopt);
    EXPECT_EQ(Game.IndexOf(1, 2), std::nullopt);
}

// ---- The end ----

struct TEndCase {
    const char* Name;
    const char* Pieces;
    std::int32_t ToMove;
    std::int32_t Winner;
};

class End : public ::testing::TestWithParam<TEndCase> {};

TEST_P(End, SideWithoutPiecesOrMovesHasLost) {
    const TEndCase& C = GetParam();
    TGame Game;
    SetUpGame(Game, C.Pieces, C.ToMove);
    EXPECT_EQ(Game.Winner(), C.Winner);
}

INSTANTIATE_TEST_SUITE_P(Positions, End,
                         ::testing::Values(TEndCase{"GoesOn", "w12 b87", ColorWhite, -1},
                                           TEndCase{"CaptureOpen", "w12 b23", ColorWhite, -1},
                                           TEndCase{"BlockedSideToMove", "w12 b23 b34", ColorWhite,
                                                    ColorBlack},
                                           TEndCase{"NoPiecesLeft", "w12", ColorBlack, ColorWhite},
                                           TEndCase{"StartingPosition", Start, ColorWhite, -1}),
                         CaseName);

// The game ends by a whole turn too: the last piece taken leaves the other side without a move.
TEST(End, LastPieceTaken) {
    TGame Game;
    SetUpGame(Game, "w45 w12 b34", ColorWhite);
    ASSERT_TRUE(Game.Play(Capture({4, 5}, {{2, 3}})));
    EXPECT_EQ(Game.Winner(), ColorWhite);
    EXPECT_FALSE(Game.Play(Quiet({1, 2}, {2, 3})));
}

} // namespace
