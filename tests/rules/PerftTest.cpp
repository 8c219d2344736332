// Whole turns and the move counter: compulsory capture, capture sequences jumped to their end,
// promotion in the middle of a sequence, lines that end because a side cannot move.
#include "TestSupport.h"
#include "Turns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TPerftCase {
    std::string Name;
    bool StartPosition; // NewGame first, then Pieces
    TPosition Pieces;
    std::int32_t Color;                // to move first
    std::vector<std::uint64_t> Counts; // for depths 1, 2, ...
};

class PerftCount : public testing::TestWithParam<TPerftCase> {};

TEST_P(PerftCount, CountsEveryDistinctSequenceOfTurns) {
    const TPerftCase& C = GetParam();
    TChessBoard Board;
    SetUpBoard(Board, C);
    for (std::size_t i = 0; i < C.Counts.size(); ++i)
        EXPECT_EQ(Perft(Board, C.Color, static_cast<int>(i + 1)), C.Counts[i]) << "depth " << i + 1;
}

// Every make is matched by an unmake that restores colour and kind: jumped kings come back as
// kings, and a man returned to its far row is not left crowned.
TEST_P(PerftCount, LeavesTheBoardAsItFoundIt) {
    const TPerftCase& C = GetParam();
    TChessBoard Board;
    SetUpBoard(Board, C);
    const TSnapshot Before = Snapshot(Board);
    Perft(Board, C.Color, static_cast<int>(C.Counts.size()) + 1);
    EXPECT_EQ(Snapshot(Board), Before);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, PerftCount,
    testing::Values(
        // The established counts of Russian draughts; no king or multiple capture arises so soon.
        TPerftCase{"StartingPosition", true, {}, ColorWhite, {7, 49, 302}},
        // The black reply mirrors white's seven openings.
        TPerftCase{"StartingPositionBlackFirst", true, {}, ColorBlack, {7, 49, 302}},
        // (5,6) jumps (4,7) onto row 8 and, crowned, takes (2,7) or (7,4) from afar: 2 turns; each
        // leaves one black man with 2 steps; then the king has 7 quiet moves either way.
        TPerftCase{"PromotionInTheMiddleOfACapture",
                   false,
                   {WhiteMan(5, 6), BlackMan(4, 7), BlackMan(2, 7), BlackMan(7, 4)},
                   ColorWhite,
                   {2, 4, 28}},
        // A white man set unpromoted on row 8 has no forward step and nothing to capture.
        TPerftCase{"SideToMoveWithoutAMove", false, {WhiteMan(1, 8)}, ColorWhite, {0, 0}},
        // The unpromoted black man on row 1 can only take (3,2) landing on (4,3): of white's 4
        // steps only (5,2)-(6,3) leaves it that; then white's (6,3) has 2 steps.
        TPerftCase{"LinesEndWhereTheOtherSideCannotMove",
                   false,
                   {WhiteMan(3, 2), WhiteMan(5, 2), BlackMan(2, 1)},
                   ColorWhite,
                   {4, 1, 2}},
        // Round the four men clockwise or anticlockwise: the same cells taken, the same end cell
        // (the start), two different choices of landings.
        TPerftCase{"TwoRoutesToTheSameCellCountTwice",
                   false,
                   {WhiteMan(4, 3), BlackMan(3, 4), BlackMan(5, 4), BlackMan(3, 6), BlackMan(5, 6)},
                   ColorWhite,
                   {2, 0}},
        // (7,2) could step twice, but (4,3) must take (5,4).
        TPerftCase{"CaptureIsCompulsory",
                   false,
                   {WhiteMan(4, 3), WhiteMan(7, 2), BlackMan(5, 4)},
                   ColorWhite,
                   {1, 0}},
        // The jumped king comes back as a king: the black man's one step (7,6) is then taken by
        // (6,5) landing on (8,7).
        TPerftCase{"JumpedKingIsPutBack",
                   false,
                   {WhiteMan(4, 3), BlackKing(5, 4), BlackMan(8, 7)},
                   ColorWhite,
                   {1, 1, 1}},
        // The man on row 8 takes backwards; taking it back returns it to row 8 as a man.
        TPerftCase{"UnpromotedManCapturesOffItsFarRow",
                   false,
                   {WhiteMan(1, 8), BlackMan(2, 7)},
                   ColorWhite,
                   {1, 0}},
        // A lone king's 7 quiet moves along its two diagonals; black, without pieces, has none.
        TPerftCase{"LoneKing", false, {WhiteKing(1, 2)}, ColorWhite, {7, 0}}),
    CaseName);

// The counts published for Russian draughts from the starting position. The first captures come
// at ply 3 and multiple ones soon after, so a fault in the move finder that the short counts
// above miss shows here. Slow builds stop short of the deepest, which alone costs more than the
// rest together.
TEST(PerftOfTheStartingPosition, MatchesThePublishedCounts) {
    const std::vector<std::uint64_t> Published{7, 49, 302, 1469, 7482, 37986, 190146, 929902};
    static_assert(ZARVEL_PERFT_DEPTH >= 4 && ZARVEL_PERFT_DEPTH <= 8);
    TChessBoard Board;
    Board.NewGame();
    for (int Depth = 4; Depth <= ZARVEL_PERFT_DEPTH; ++Depth)
        EXPECT_EQ(Perft(Board, ColorWhite, Depth), Published[Depth - 1]) << "depth " << Depth;
}

struct TTurnsCase {
    std::string Name;
    bool StartPosition;
    TPosition Pieces;
    std::int32_t Color;
    std::vector<TTurn> Turns;
};

class TurnList : public testing::TestWithParam<TTurnsCase> {};

// The turns in their order, each with its start cell and every landing.
TEST_P(TurnList, ListsEveryTurnInOrder) {
    const TTurnsCase& C = GetParam();
    TChessBoard Board;
    SetUpBoard(Board, C);
    EXPECT_EQ(ListTurns(Board, C.Color), C.Turns);
}

// PlayTurn of a listed turn leaves the position the walk showed for that turn.
TEST_P(TurnList, PlayTurnReachesThePositionTheWalkShowed) {
    const TTurnsCase& C = GetParam();
    TChessBoard Board;
    SetUpBoard(Board, C);
    std::vector<TTurn> Turns;
    std::vector<TSnapshot> After;
    ForEachTurn(Board, C.Color, [&](const TTurn& Turn) {
        Turns.push_back(Turn);
        After.push_back(Snapshot(Board));
    });
    ASSERT_EQ(Turns.size(), C.Turns.size());

    for (std::size_t i = 0; i < Turns.size(); ++i) {
        TChessBoard Played;
        SetUpBoard(Played, C);
        EXPECT_TRUE(PlayTurn(Played, Turns[i])) << testing::PrintToString(Turns[i]);
        EXPECT_EQ(Snapshot(Played), After[i]) << testing::PrintToString(Turns[i]);
    }
}

TTurn Step(TBoardPos From, TBoardPos To) {
    return {From, {To}, false};
}
TTurn Jumps(TBoardPos From, std::vector<TBoardPos> Path) {
    return {From, std::move(Path), true};
}

INSTANTIATE_TEST_SUITE_P(
    Positions, TurnList,
    testing::Values(
        TTurnsCase{"StartingPositionByRowsThenColumns",
                   true,
                   {},
                   ColorWhite,
                   {Step({2, 3}, {1, 4}), Step({2, 3}, {3, 4}), Step({4, 3}, {3, 4}),
                    Step({4, 3}, {5, 4}), Step({6, 3}, {5, 4}), Step({6, 3}, {7, 4}),
                    Step({8, 3}, {7, 4})}},
        TTurnsCase{"PromotionInTheMiddleOfACapture",
                   false,
                   {WhiteMan(5, 6), BlackMan(4, 7), BlackMan(2, 7), BlackMan(7, 4)},
                   ColorWhite,
                   {Jumps({5, 6}, {{3, 8}, {1, 6}}), Jumps({5, 6}, {{3, 8}, {8, 3}})}},
        TTurnsCase{"TwoRoutesToTheSameCell",
                   false,
                   {WhiteMan(4, 3), BlackMan(3, 4), BlackMan(5, 4), BlackMan(3, 6), BlackMan(5, 6)},
                   ColorWhite,
                   {Jumps({4, 3}, {{2, 5}, {4, 7}, {6, 5}, {4, 3}}),
                    Jumps({4, 3}, {{6, 5}, {4, 7}, {2, 5}, {4, 3}})}},
        // Capturing pieces in the order of GetCapturingDraughts: row 3 before row 5.
        TTurnsCase{"CapturingPiecesByRows",
                   false,
                   {WhiteMan(2, 5), WhiteMan(6, 3), BlackMan(7, 4), BlackMan(3, 6), WhiteMan(1, 2)},
                   ColorWhite,
                   {Jumps({6, 3}, {{8, 5}}), Jumps({2, 5}, {{4, 7}})}},
        // The king takes (3,4) landing right behind it, then (6,7) from afar.
        TTurnsCase{"KingJumpsTwiceFromAfar",
                   false,
                   {WhiteKing(1, 2), BlackMan(3, 4), BlackMan(6, 7), BlackMan(8, 1)},
                   ColorWhite,
                   {Jumps({1, 2}, {{4, 5}, {7, 8}})}},
        TTurnsCase{"NoTurnWithoutAMove", false, {WhiteMan(1, 8), BlackMan(5, 6)}, ColorWhite, {}}),
    CaseName);

struct TRefusedCase {
    std::string Name;
    TPosition Pieces;
    TTurn Turn;
};

class PlayTurnRefusal : public testing::TestWithParam<TRefusedCase> {};

// A turn the engine does not offer is refused, not carried out by force.
TEST_P(PlayTurnRefusal, RefusesAStepNotOnOffer) {
    const TRefusedCase& C = GetParam();
    TChessBoard Board;
    Place(Board, C.Pieces);
    EXPECT_FALSE(PlayTurn(Board, C.Turn));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayTurnRefusal,
    testing::Values(
        TRefusedCase{"StraightStep", {WhiteMan(4, 3)}, Step({4, 3}, {4, 5})},
        TRefusedCase{"ManStepsBackwards", {WhiteMan(4, 3)}, Step({4, 3}, {3, 2})},
        TRefusedCase{"FromEmptyCell", {WhiteMan(4, 3)}, Step({6, 3}, {5, 4})},
        TRefusedCase{"QuietTurnWithTwoCells", {WhiteKing(4, 3)}, {{4, 3}, {{5, 4}, {6, 5}}, false}},
        TRefusedCase{"EmptyCapture", {WhiteMan(4, 3), BlackMan(5, 4)}, Jumps({4, 3}, {})},
        TRefusedCase{"LandingBeyondTheCellBehind",
                     {WhiteKing(1, 2), BlackMan(3, 4)},
                     Jumps({1, 2}, {{5, 6}})},
        TRefusedCase{"SecondJumpNotOnOffer",
                     {WhiteMan(4, 3), BlackMan(5, 4), BlackMan(8, 7)},
                     Jumps({4, 3}, {{6, 5}, {8, 7}})}),
    CaseName);

} // namespace
