// The plain move finder is only worth comparing against if it is right itself: these are the
// rules of play worked out by hand, one position per row.
#include "PlainBoard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TPiece {
    int Color;
    int King;
    int Col;
    int Row;
};

struct TFindCase {
    std::string Name;
    std::vector<TPiece> Pieces;
    TBoardPos From;
    std::vector<TBoardPos> Moves;
    std::vector<TBoardPos> Landings;
    std::vector<TBoardPos> Captured;
};

void PrintTo(const TFindCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

TPlainBoard Build(const std::vector<TPiece>& Pieces) {
    TPlainBoard Plain;
    for (const TPiece& P : Pieces)
        EXPECT_TRUE(Plain.Put(P.Col, P.Row, P.Color, P.King));
    return Plain;
}

constexpr int W = 0, B = 1, Man = 0, King = 1;

const TFindCase FindCases[] = {
    {"WhiteManStepsForwardOnly", {{W, Man, 4, 3}}, {4, 3}, {{3, 4}, {5, 4}}, {}, {}},
    {"BlackManStepsTowardsRowOne", {{B, Man, 5, 6}}, {5, 6}, {{4, 5}, {6, 5}}, {}, {}},
    {"ManOnTheEdgeHasOneStep", {{W, Man, 1, 4}}, {1, 4}, {{2, 5}}, {}, {}},
    {"ManCapturesBackwards",
     {{W, Man, 4, 5}, {B, Man, 3, 4}},
     {4, 5},
     {{3, 6}, {5, 6}},
     {{2, 3}},
     {{3, 4}}},
    {"OccupiedCellBehindStopsTheCapture",
     {{W, Man, 4, 5}, {B, Man, 3, 4}, {W, King, 2, 3}},
     {4, 5},
     {{3, 6}, {5, 6}},
     {},
     {}},
    {"BorderBehindStopsTheCapture", {{W, Man, 2, 5}, {B, Man, 1, 6}}, {2, 5}, {{3, 6}}, {}, {}},
    {"TwoForwardCapturesLeaveNoQuietMove",
     {{W, Man, 4, 5}, {B, Man, 3, 6}, {B, Man, 5, 6}},
     {4, 5},
     {},
     {{2, 7}, {6, 7}},
     {{3, 6}, {5, 6}}},
    {"ManDoesNotCaptureFromADistance",
     {{W, Man, 4, 3}, {B, Man, 6, 5}},
     {4, 3},
     {{3, 4}, {5, 4}},
     {},
     {}},
    {"LoneKingSlidesToTheBorder",
     {{W, King, 1, 2}},
     {1, 2},
     {{2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {2, 1}},
     {},
     {}},
    {"KingCapturesFromADistanceAndLandsRightBehind",
     {{W, King, 1, 2}, {B, Man, 3, 4}},
     {1, 2},
     {{2, 3}, {2, 1}},
     {{4, 5}},
     {{3, 4}}},
    {"KingStopsAtItsOwnPiece",
     {{W, King, 1, 2}, {W, Man, 4, 5}},
     {1, 2},
     {{2, 3}, {3, 4}, {2, 1}},
     {},
     {}},
    {"KingDoesNotJumpTwoInARow",
     {{B, King, 8, 1}, {W, Man, 6, 3}, {W, Man, 5, 4}},
     {8, 1},
     {{7, 2}},
     {},
     {}},
    {"KingCapturesInEveryDirectionInOrder",
     {{B, King, 5, 4}, {W, Man, 4, 5}, {W, King, 7, 6}, {W, Man, 3, 2}, {W, Man, 6, 3}},
     {5, 4},
     {{6, 5}, {4, 3}},
     {{3, 6}, {8, 7}, {2, 1}, {7, 2}},
     {{4, 5}, {7, 6}, {3, 2}, {6, 3}}},
    {"ManOnTheFarRowStaysAMan", {{W, Man, 1, 8}}, {1, 8}, {}, {}, {}},
    {"PieceOnACellOfEqualParity",
     {{W, Man, 3, 3}, {B, Man, 4, 4}},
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
    ASSERT_TRUE(Found.has_value());
    EXPECT_EQ(Found->Moves, Case.Moves);
    EXPECT_EQ(Found->Landings, Case.Landings);
    EXPECT_EQ(Found->Captured, Case.Captured);
}

INSTANTIATE_TEST_SUITE_P(Positions, PlainFindMoves, testing::ValuesIn(FindCases),
                         [](const auto& Info) { return Info.param.Name; });

TEST(PlainBoard, EmptyAndOffBoardCellsHaveNoLists) {
    TPlainBoard Plain;
    Plain.NewGame();
    EXPECT_FALSE(Plain.Find(4, 4).has_value());
    EXPECT_FALSE(Plain.Find(0, 1).has_value());
    EXPECT_FALSE(Plain.Find(9, 9).has_value());
}

TEST(PlainBoard, StartingPositionHasNoCaptureAndTwelveMenASide) {
    TPlainBoard Plain;
    Plain.NewGame();
    for (int Color : {0, 1}) {
        EXPECT_EQ(Plain.Count(Color), 12);
        EXPECT_TRUE(Plain.CanMove(Color));
        EXPECT_TRUE(Plain.Capturing(Color).empty());
    }
    EXPECT_EQ(Plain.At(2, 1), TPlainBoard::WhiteMan);
    EXPECT_EQ(Plain.At(1, 8), TPlainBoard::BlackMan);
    EXPECT_EQ(Plain.At(1, 1), TPlainBoard::Empty);
    EXPECT_EQ(Plain.Find(2, 3)->Moves, (std::vector<TBoardPos>{{1, 4}, {3, 4}}));
    EXPECT_TRUE(Plain.Find(1, 2)->Moves.empty());
}

TEST(PlainBoard, CapturingPiecesAreListedRowByRow) {
    const TPlainBoard Plain =
        Build({{W, Man, 6, 3}, {W, Man, 2, 5}, {B, Man, 7, 4}, {B, Man, 3, 6}});
    EXPECT_EQ(Plain.Capturing(0), (std::vector<TBoardPos>{{6, 3}, {2, 5}}));
    EXPECT_EQ(Plain.Capturing(1), (std::vector<TBoardPos>{{7, 4}, {3, 6}}));
}

TEST(PlainBoard, StuckManCanMoveOnlyByCapturingBackwards) {
    TPlainBoard Plain = Build({{W, Man, 1, 8}});
    EXPECT_FALSE(Plain.CanMove(0));
    ASSERT_TRUE(Plain.Put(2, 7, B, Man));
    EXPECT_TRUE(Plain.CanMove(0));
}

TEST(PlainBoard, ColourQueriesMatchOnlyTheirOwnValue) {
    const TPlainBoard Plain = Build({{W, King, 4, 3}, {B, Man, 5, 6}});
    for (int Odd : {-1, 2, 5}) {
        EXPECT_EQ(Plain.Count(Odd), 0);
        EXPECT_FALSE(Plain.CanMove(Odd));
        EXPECT_TRUE(Plain.Capturing(Odd).empty());
    }
}

TEST(PlainBoard, MoveCrownsAManOnItsFarRowOnly) {
    TPlainBoard Plain = Build({{W, Man, 4, 7}, {B, Man, 3, 2}, {W, Man, 6, 3}, {B, Man, 5, 6}});
    ASSERT_TRUE(Plain.Move(4, 7, 3, 8));
    EXPECT_EQ(Plain.At(3, 8), TPlainBoard::WhiteKing);
    ASSERT_TRUE(Plain.Move(3, 2, 2, 1));
    EXPECT_EQ(Plain.At(2, 1), TPlainBoard::BlackKing);
    ASSERT_TRUE(Plain.Move(6, 3, 7, 1));
    EXPECT_EQ(Plain.At(7, 1), TPlainBoard::WhiteMan);
    ASSERT_TRUE(Plain.Move(5, 6, 6, 8));
    EXPECT_EQ(Plain.At(6, 8), TPlainBoard::BlackMan);
}

TEST(PlainBoard, MoveRefusesOffBoardEmptyAndOccupiedCells) {
    TPlainBoard Plain = Build({{W, Man, 4, 3}, {B, Man, 5, 4}});
    EXPECT_FALSE(Plain.Move(4, 3, 5, 4));
    EXPECT_FALSE(Plain.Move(4, 4, 5, 5));
    EXPECT_FALSE(Plain.Move(4, 3, 0, 3));
    EXPECT_FALSE(Plain.Move(4, 3, 4, 3));
    EXPECT_EQ(Plain.At(4, 3), TPlainBoard::WhiteMan);
    EXPECT_EQ(Plain.At(5, 4), TPlainBoard::BlackMan);
}

} // namespace
