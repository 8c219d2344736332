// The plain move finder is only worth comparing against if it is right itself: these are the
// rules of play worked out by hand, one position per row.
#include "PlainBoard.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Moves, Landings and Captured are compared as whole vectors, so a row must list its cells in the
// order Find produces them: up-left, up-right, down-left, down-right, and nearest first along a
// king's diagonal. Landings[i] and Captured[i] belong to the same jump.
struct TFindCase {
    std::string Name;
    TPosition Pieces;
    TBoardPos From;
    std::vector<TBoardPos> Moves;
    std::vector<TBoardPos> Landings;
    std::vector<TBoardPos> Captured;
};

// Put never crowns, so a row may start with a man standing on its far row. A refused Put, for
// instance when two pieces name the same cell, marks the test as failed but building goes on.
TPlainBoard Build(const TPosition& Pieces) {
    TPlainBoard Plain;
    for (const TPiece& P : Pieces)
        EXPECT_TRUE(Plain.Put(P.Col, P.Row, P.Color, P.King));
    return Plain;
}

// In "KingDoesNotJumpTwoInARow" the king on (8, 1) slides to (7, 2) and meets (6, 3); the cell
// behind it, (5, 4), is occupied, so that diagonal yields one quiet move and no landing.
const TFindCase FindCases[] = {
    {"WhiteManStepsForwardOnly", {WhiteMan(4, 3)}, {4, 3}, {{3, 4}, {5, 4}}, {}, {}},
    {"BlackManStepsTowardsRowOne", {BlackMan(5, 6)}, {5, 6}, {{4, 5}, {6, 5}}, {}, {}},
    {"ManOnTheEdgeHasOneStep", {WhiteMan(1, 4)}, {1, 4}, {{2, 5}}, {}, {}},
    {"ManCapturesBackwards",
     {WhiteMan(4, 5), BlackMan(3, 4)},
     {4, 5},
     {{3, 6}, {5, 6}},
     {{2, 3}},
     {{3, 4}}},
    {"OccupiedCellBehindStopsTheCapture",
     {WhiteMan(4, 5), BlackMan(3, 4), WhiteKing(2, 3)},
     {4, 5},
     {{3, 6}, {5, 6}},
     {},
     {}},
    {"BorderBehindStopsTheCapture", {WhiteMan(2, 5), BlackMan(1, 6)}, {2, 5}, {{3, 6}}, {}, {}},
    {"TwoForwardCapturesLeaveNoQuietMove",
     {WhiteMan(4, 5), BlackMan(3, 6), BlackMan(5, 6)},
     {4, 5},
     {},
     {{2, 7}, {6, 7}},
     {{3, 6}, {5, 6}}},
    {"ManDoesNotCaptureFromADistance",
     {WhiteMan(4, 3), BlackMan(6, 5)},
     {4, 3},
     {{3, 4}, {5, 4}},
     {},
     {}},
    {"LoneKingSlidesToTheBorder",
     {WhiteKing(1, 2)},
     {1, 2},
     {{2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {2, 1}},
     {},
     {}},
    {"KingCapturesFromADistanceAndLandsRightBehind",
     {WhiteKing(1, 2), BlackMan(3, 4)},
     {1, 2},
     {{2, 3}, {2, 1}},
     {{4, 5}},
     {{3, 4}}},
    {"KingStopsAtItsOwnPiece",
     {WhiteKing(1, 2), WhiteMan(4, 5)},
     {1, 2},
     {{2, 3}, {3, 4}, {2, 1}},
     {},
     {}},
    {"KingDoesNotJumpTwoInARow",
     {BlackKing(8, 1), WhiteMan(6, 3), WhiteMan(5, 4)},
     {8, 1},
     {{7, 2}},
     {},
     {}},
    {"KingCapturesInEveryDirectionInOrder",
     {BlackKing(5, 4), WhiteMan(4, 5), WhiteKing(7, 6), WhiteMan(3, 2), WhiteMan(6, 3)},
     {5, 4},
     {{6, 5}, {4, 3}},
     {{3, 6}, {8, 7}, {2, 1}, {7, 2}},
     {{4, 5}, {7, 6}, {3, 2}, {6, 3}}},
    {"ManOnTheFarRowStaysAMan", {WhiteMan(1, 8)}, {1, 8}, {}, {}, {}},
    {"PieceOnACellOfEqualParity",
     {WhiteMan(3, 3), BlackMan(4, 4)},
     {3, 3},
     {{2, 4}},
     {{5, 5}},
     {{4, 4}}},
};

class PlainFindMoves : public testing::TestWithParam<TFindCase> {};

TEST_P(PlainFindMoves, ListsFollowTheRules) {
    const TFindCase& Case = GetParam();
    const TPlainBoard Plain = Build(Case.Pieces);
    const auto Found = Plain.Find(Case.From.Col, Case.From.Row);
    // A fatal check, because the comparisons below dereference the optional.
    ASSERT_TRUE(Found.has_value());
    EXPECT_EQ(Found->Moves, Case.Moves);
    EXPECT_EQ(Found->Landings, Case.Landings);
    EXPECT_EQ(Found->Captured, Case.Captured);
}

INSTANTIATE_TEST_SUITE_P(Positions, PlainFindMoves, testing::ValuesIn(FindCases), CaseName);

TEST(PlainBoard, EmptyAndOffBoardCellsHaveNoLists) {
    TPlainBoard Plain;
    Plain.NewGame();
    EXPECT_FALSE(Plain.Find(4, 4).has_value());
    // Find tests OnBoard before it reads the grid, so ring cells give an absent result just as the
    // empty cell (4, 4) does.
    EXPECT_FALSE(Plain.Find(0, 1).has_value());
    EXPECT_FALSE(Plain.Find(9, 9).has_value());
}

TEST(PlainBoard, StartingPositionHasNoCaptureAndTwelveMenASide) {
    TPlainBoard Plain;
    Plain.NewGame();
    for (int Color : {ColorWhite, ColorBlack}) {
        EXPECT_EQ(Plain.Count(Color), 12);
        EXPECT_TRUE(Plain.CanMove(Color));
        EXPECT_TRUE(Plain.Capturing(Color).empty());
    }
    EXPECT_EQ(Plain.At(2, 1), TPlainBoard::WhiteMan);
    EXPECT_EQ(Plain.At(1, 8), TPlainBoard::BlackMan);
    EXPECT_EQ(Plain.At(1, 1), TPlainBoard::Empty);
    EXPECT_EQ(Plain.Find(2, 3)->Moves, (std::vector<TBoardPos>{{1, 4}, {3, 4}}));
    // The man on (1, 2) has the ring on one forward side and its own man on (2, 3) on the other.
    EXPECT_TRUE(Plain.Find(1, 2)->Moves.empty());
}

// The four men form two pairs that threaten each other: (6, 3) jumps (7, 4) to (8, 5) and (7, 4)
// jumps (6, 3) to (5, 2), while (2, 5) jumps (3, 6) to (4, 7) and (3, 6) jumps (2, 5) to (1, 4).
TEST(PlainBoard, CapturingPiecesAreListedRowByRow) {
    const TPlainBoard Plain =
        Build({WhiteMan(6, 3), WhiteMan(2, 5), BlackMan(7, 4), BlackMan(3, 6)});
    EXPECT_EQ(Plain.Capturing(ColorWhite), (std::vector<TBoardPos>{{6, 3}, {2, 5}}));
    EXPECT_EQ(Plain.Capturing(ColorBlack), (std::vector<TBoardPos>{{7, 4}, {3, 6}}));
}

TEST(PlainBoard, StuckManCanMoveOnlyByCapturingBackwards) {
    TPlainBoard Plain = Build({WhiteMan(1, 8)});
    EXPECT_FALSE(Plain.CanMove(ColorWhite));
    // The black man gives the stuck man a jump over (2, 7) to the free cell (3, 6).
    ASSERT_TRUE(Plain.Put(2, 7, ColorBlack, DraughtMan));
    EXPECT_TRUE(Plain.CanMove(ColorWhite));
}

TEST(PlainBoard, ColourQueriesMatchOnlyTheirOwnValue) {
    const TPlainBoard Plain = Build({WhiteKing(4, 3), BlackMan(5, 6)});
    // ColorOf answers with one of the two colour constants, so another number matches no piece.
    // Put differs: it turns a colour other than white into black.
    for (int Odd : {-1, 2, 5}) {
        EXPECT_EQ(Plain.Count(Odd), 0);
        EXPECT_FALSE(Plain.CanMove(Odd));
        EXPECT_TRUE(Plain.Capturing(Odd).empty());
    }
}

TEST(PlainBoard, MoveCrownsAManOnItsFarRowOnly) {
    TPlainBoard Plain = Build({WhiteMan(4, 7), BlackMan(3, 2), WhiteMan(6, 3), BlackMan(5, 6)});
    ASSERT_TRUE(Plain.Move(4, 7, 3, 8));
    EXPECT_EQ(Plain.At(3, 8), TPlainBoard::WhiteKing);
    ASSERT_TRUE(Plain.Move(3, 2, 2, 1));
    EXPECT_EQ(Plain.At(2, 1), TPlainBoard::BlackKing);
    // Not a legal step in play; Move checks no shape, which lets a man reach the wrong end row and
    // stay uncrowned.
    ASSERT_TRUE(Plain.Move(6, 3, 7, 1));
    EXPECT_EQ(Plain.At(7, 1), TPlainBoard::WhiteMan);
    ASSERT_TRUE(Plain.Move(5, 6, 6, 8));
    EXPECT_EQ(Plain.At(6, 8), TPlainBoard::BlackMan);
}

TEST(PlainBoard, MoveRefusesOffBoardEmptyAndOccupiedCells) {
    TPlainBoard Plain = Build({WhiteMan(4, 3), BlackMan(5, 4)});
    EXPECT_FALSE(Plain.Move(4, 3, 5, 4));
    EXPECT_FALSE(Plain.Move(4, 4, 5, 5));
    EXPECT_FALSE(Plain.Move(4, 3, 0, 3));
    // The destination is tested before the source is emptied, so a piece blocks a move onto its
    // own cell.
    EXPECT_FALSE(Plain.Move(4, 3, 4, 3));
    EXPECT_EQ(Plain.At(4, 3), TPlainBoard::WhiteMan);
    EXPECT_EQ(Plain.At(5, 4), TPlainBoard::BlackMan);
}

} // namespace
