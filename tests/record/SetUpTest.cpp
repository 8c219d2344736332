// Positions as values: a board read into one and placed back is the same board, and a position
// that the rules cannot play from is told apart by its reason.
#include "SetUp.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(SetUp, ABoardReadAndPlacedBackIsTheSameBoard) {
    TChessBoard Board;
    SetUpPosition(Board, "w21 W43 b36 B78 b18");
    const TSetUp SetUp = SetUpOf(Board, ColorBlack);
    EXPECT_EQ(SetUp.ToMove, ColorBlack);
    ASSERT_EQ(SetUp.Pieces.size(), 5u);
    // The books' order: rows from 1, files from a (the board's column 8).
    EXPECT_EQ(SetUp.Pieces.front(), (TSetUpPiece{{2, 1}, ColorWhite, DraughtMan}));
    EXPECT_EQ(SetUp.Pieces[1], (TSetUpPiece{{4, 3}, ColorWhite, DraughtKing}));
    EXPECT_EQ(SetUp.Pieces[2], (TSetUpPiece{{3, 6}, ColorBlack, DraughtMan}));
    EXPECT_EQ(SetUp.Pieces[3], (TSetUpPiece{{7, 8}, ColorBlack, DraughtKing}));

    TChessBoard Again;
    Again.NewGame();
    PlaceSetUp(Again, SetUp);
    EXPECT_EQ(Snapshot(Again), Snapshot(Board));

    Board.NewGame();
    EXPECT_EQ(SetUpOf(Board, ColorWhite), StartingSetUp());
    EXPECT_EQ(StartingSetUp().Pieces.size(), 24u);
}

TEST(SetUp, APositionTheRulesCannotPlayFromIsToldWhy) {
    struct TCase {
        const char* Name;
        TSetUp SetUp;
        TSetUpFault Fault;
    };
    const TSetUpPiece White{{2, 1}, ColorWhite, DraughtMan};
    const TSetUpPiece Black{{3, 6}, ColorBlack, DraughtMan};
    const TCase Cases[] = {
        {"Playable", {{White, Black}, ColorWhite}, TSetUpFault::None},
        {"KingsOnTheirFarRows",
         {{{{1, 8}, ColorWhite, DraughtKing}, {{2, 1}, ColorBlack, DraughtKing}}, ColorBlack},
         TSetUpFault::None},
        {"MenOnTheirOwnBackRows",
         {{{{8, 1}, ColorWhite, DraughtMan}, {{1, 8}, ColorBlack, DraughtMan}}, ColorWhite},
         TSetUpFault::None},
        {"LightCell",
         {{White, Black, {{1, 1}, ColorBlack, DraughtMan}}},
         TSetUpFault::OffThePlayingCells},
        {"Border",
         {{White, Black, {{0, 1}, ColorBlack, DraughtMan}}},
         TSetUpFault::OffThePlayingCells},
        {"TwoOnOneCell",
         {{White, Black, {{3, 6}, ColorWhite, DraughtKing}}},
         TSetUpFault::TwoOnOneCell},
        {"WhiteManOnRow8",
         {{White, Black, {{1, 8}, ColorWhite, DraughtMan}}},
         TSetUpFault::ManOnCrowningRow},
        {"BlackManOnRow1",
         {{White, Black, {{8, 1}, ColorBlack, DraughtMan}}},
         TSetUpFault::ManOnCrowningRow},
        {"NoWhite", {{Black}, ColorBlack}, TSetUpFault::SideWithoutPieces},
        {"NoBlack", {{White}, ColorWhite}, TSetUpFault::SideWithoutPieces},
        {"Empty", {{}, ColorWhite}, TSetUpFault::SideWithoutPieces},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(CheckSetUp(C.SetUp), C.Fault) << C.Name;
}

} // namespace
