// The record's moves as the books print them: every landing named, turns paired under their
// numbers, and a game that Black begins numbered from Black's half.
#include "BookNotation.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// (6, 3) is c3: the board's columns run from file h.
const TTurn C3D4{{6, 3}, {{5, 4}}, false};
const TTurn F6E5{{3, 6}, {{4, 5}}, false};
const TTurn B2C3{{7, 2}, {{6, 3}}, false};
const TTurn E3C5E7{{4, 3}, {{6, 5}, {4, 7}}, true};

TEST(BookNotation, ATurnNamesItsStartAndEveryLanding) {
    EXPECT_EQ(TurnText(C3D4), "c3\u2013d4");
    EXPECT_EQ(TurnText(C3D4, "-"), "c3-d4");
    EXPECT_EQ(TurnText(E3C5E7), "e3:c5:e7");
    EXPECT_EQ(TurnText(E3C5E7, "-"), "e3:c5:e7");
}

TEST(BookNotation, TurnsStandUnderTheirNumbersWhiteFirst) {
    EXPECT_EQ(GameText({}, ColorWhite), "");
    EXPECT_EQ(GameText({C3D4}, ColorWhite), "1. c3\u2013d4");
    EXPECT_EQ(GameText({C3D4, F6E5, B2C3}, ColorWhite), "1. c3\u2013d4 f6\u2013e5 2. b2\u2013c3");
    EXPECT_EQ(GameText({C3D4, F6E5}, ColorWhite, 12), "12. c3\u2013d4 f6\u2013e5");
}

TEST(BookNotation, AGameBlackBeginsHasNoWhiteHalfInItsFirstMove) {
    EXPECT_EQ(GameText({F6E5, C3D4, E3C5E7}, ColorBlack),
              "1. \u2026 f6\u2013e5 2. c3\u2013d4 e3:c5:e7");

    const std::vector<TNumberedMove> Moves = NumberedMoves({F6E5, C3D4, E3C5E7}, ColorBlack);
    ASSERT_EQ(Moves.size(), 2u);
    EXPECT_EQ(Moves[0].Number, 1);
    EXPECT_EQ(Moves[0].FirstPly, 0);
    EXPECT_EQ(Moves[0].White, "");
    EXPECT_EQ(Moves[0].Black, "f6\u2013e5");
    EXPECT_EQ(Moves[1].Number, 2);
    EXPECT_EQ(Moves[1].FirstPly, 1);
    EXPECT_EQ(Moves[1].White, "c3\u2013d4");
    EXPECT_EQ(Moves[1].Black, "e3:c5:e7");
}

// The mark of the current move finds its row and half, whichever side began.
TEST(BookNotation, APlyIsFoundAmongTheNumberedMoves) {
    struct TCase {
        int Ply;
        std::int32_t First;
        TMoveOfPly Expected;
    };
    for (const TCase& C :
         {TCase{0, ColorWhite, {0, ColorWhite}}, TCase{1, ColorWhite, {0, ColorBlack}},
          TCase{2, ColorWhite, {1, ColorWhite}}, TCase{0, ColorBlack, {0, ColorBlack}},
          TCase{1, ColorBlack, {1, ColorWhite}}, TCase{2, ColorBlack, {1, ColorBlack}}})
        EXPECT_EQ(MoveOfPly(C.Ply, C.First), C.Expected) << C.Ply << " " << C.First;

    const std::vector<TTurn> Turns{F6E5, C3D4, E3C5E7, B2C3};
    for (std::int32_t First : {ColorWhite, ColorBlack}) {
        const std::vector<TNumberedMove> Moves = NumberedMoves(Turns, First);
        for (int Ply = 0; Ply < 4; ++Ply) {
            const TMoveOfPly At = MoveOfPly(Ply, First);
            const TNumberedMove& Move = Moves.at(At.Index);
            EXPECT_EQ(At.Color == ColorWhite ? Move.White : Move.Black, TurnText(Turns[Ply]))
                << "ply " << Ply << " first " << First;
        }
    }
}

} // namespace
