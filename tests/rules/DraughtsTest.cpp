// The board model: cells, pieces, the starting position, placing, moving and promoting.
#include "Draughts.h"

#include <gtest/gtest.h>

TEST(NewGame, SetsUpTwelveMenPerSide) {
    TChessBoard Board;
    Board.NewGame();
    EXPECT_EQ(Board.CountDraughts(0), 12);
    EXPECT_EQ(Board.CountDraughts(1), 12);
}
