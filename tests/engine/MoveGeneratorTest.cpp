// The search's board must offer exactly the rules engine's turns, in the same order and form,
// and reach the same position after each: a turn the board refuses must never come out of the
// search. Checked by the move counts from the start, on hand-made and random positions, and on
// every position of the recorded games.
#include "EnginePosition.h"
#include "RecordedGames.h"
#include "TestSupport.h"
#include "Turns.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// Every turn of the rules engine against the engine board's: the same list, and after each
// turn the same position with the other side to move.
void ExpectSameTurns(TChessBoard& Board, std::int32_t Color, const std::string& Where) {
    const TEnginePosition P = TEnginePosition::FromBoard(Board, Color);
    TEngineMoves Moves;
    P.Generate(Moves);
    ASSERT_EQ(P.Turns(), ListTurns(Board, Color)) << Where;

    std::size_t i = 0;
    ForEachTurn(Board, Color, [&](const TTurn& Turn) {
        ASSERT_LT(i, Moves.size());
        EXPECT_EQ(P.After(Moves[i]), TEnginePosition::FromBoard(Board, 1 - Color))
            << Where << " after " << testing::PrintToString(Turn);
        ++i;
    });
}

TEST(EnginePerft, EqualsTheRulesEngineFromTheStart) {
    TChessBoard Board;
    Board.NewGame();
    const TEnginePosition P = TEnginePosition::FromBoard(Board, ColorWhite);
    EXPECT_EQ(P, TEnginePosition::Start());
    for (int Depth = 1; Depth <= 8; ++Depth)
        EXPECT_EQ(P.Perft(Depth), Perft(Board, ColorWhite, Depth)) << "depth " << Depth;
}

// The rules engine takes some five seconds for depth 10: a test of its own, labelled long.
TEST(EnginePerftLong, EqualsTheRulesEngineFromTheStartToDepth10) {
    TChessBoard Board;
    Board.NewGame();
    const TEnginePosition P = TEnginePosition::Start();
    for (int Depth = 9; Depth <= 10; ++Depth)
        EXPECT_EQ(P.Perft(Depth), Perft(Board, ColorWhite, Depth)) << "depth " << Depth;
}

struct TGeneratorCase {
    std::string Name;
    bool StartPosition;
    TPosition Pieces;
    std::int32_t Color;
    int Depth; // the counts of the two engines are compared to this depth
};

class EngineTurns : public testing::TestWithParam<TGeneratorCase> {};

TEST_P(EngineTurns, AreTheRulesEnginesTurns) {
    const TGeneratorCase& C = GetParam();
    TChessBoard Board;
    SetUpBoard(Board, C);
    ExpectSameTurns(Board, C.Color, C.Name);
    const TEnginePosition P = TEnginePosition::FromBoard(Board, C.Color);
    for (int Depth = 1; Depth <= C.Depth; ++Depth)
        EXPECT_EQ(P.Perft(Depth), Perft(Board, C.Color, Depth)) << "depth " << Depth;
}

INSTANTIATE_TEST_SUITE_P(
    Positions, EngineTurns,
    testing::Values(
        TGeneratorCase{"Start", true, {}, ColorWhite, 1},
        TGeneratorCase{"StartBlackFirst", true, {}, ColorBlack, 6},
        // Crowned on row 8 in the middle of the capture, the man goes on as a king from afar.
        TGeneratorCase{"PromotionInTheMiddleOfACapture",
                       false,
                       {WhiteMan(5, 6), BlackMan(4, 7), BlackMan(2, 7), BlackMan(7, 4)},
                       ColorWhite,
                       4},
        TGeneratorCase{"BlackCrownsInTheMiddleOfACapture",
                       false,
                       {BlackMan(4, 3), WhiteMan(5, 2), WhiteMan(7, 2), WhiteMan(2, 5)},
                       ColorBlack,
                       4},
        TGeneratorCase{
            "TwoRoutesToTheSameCell",
            false,
            {WhiteMan(4, 3), BlackMan(3, 4), BlackMan(5, 4), BlackMan(3, 6), BlackMan(5, 6)},
            ColorWhite,
            2},
        // The king lands right behind the first piece, turns back over the cell just freed.
        TGeneratorCase{
            "KingTurnsBackOverTheTakenPiece",
            false,
            {WhiteKing(4, 7), BlackMan(5, 6), BlackMan(7, 6), BlackMan(5, 4), BlackKing(1, 2)},
            ColorWhite,
            4},
        TGeneratorCase{"KingJumpsTwiceFromAfar",
                       false,
                       {WhiteKing(1, 2), BlackMan(3, 4), BlackMan(6, 7), BlackMan(8, 1)},
                       ColorWhite,
                       4},
        // Men set uncrowned on their far rows: no step forward, captures backwards only.
        TGeneratorCase{"UncrownedMenOnTheirFarRows",
                       false,
                       {WhiteMan(1, 8), BlackMan(2, 7), BlackMan(4, 1), WhiteMan(5, 2)},
                       ColorWhite,
                       3},
        TGeneratorCase{"SideWithoutPieces", false, {WhiteKing(1, 2)}, ColorBlack, 2},
        TGeneratorCase{"KingsEnding",
                       false,
                       {WhiteKing(1, 8), WhiteKing(8, 1), WhiteMan(3, 2), BlackKing(2, 3),
                        BlackKing(6, 5), BlackMan(5, 8)},
                       ColorWhite,
                       5}),
    CaseName);

// Random positions on the playing cells: any number of men and kings of either side, men also
// uncrowned on their own far rows. ZARVEL_ENGINE_RNG sets the start value to reproduce a run.
TEST(EngineTurnsRandom, AreTheRulesEnginesTurnsAndPerftToDepth3) {
    const char* Start = std::getenv("ZARVEL_ENGINE_RNG");
    std::mt19937_64 Random(Start && *Start ? std::strtoull(Start, nullptr, 0) : 20240701u);
    std::vector<TBoardPos> Cells;
    for (int Row = 1; Row <= 8; ++Row)
        for (int Col = 1; Col <= 8; ++Col)
            if ((Col + Row) % 2 == 1)
                Cells.push_back({Col, Row});
    for (int Round = 0; Round < 10000; ++Round) {
        TChessBoard Board;
        const int Pieces = 1 + static_cast<int>(Random() % 24);
        const int KingShare = static_cast<int>(Random() % 4); // 0: men only .. 3: mostly kings
        std::vector<TBoardPos> Free = Cells;
        for (int i = 0; i < Pieces; ++i) {
            const std::size_t k = Random() % Free.size();
            const std::int32_t Color = static_cast<std::int32_t>(Random() % 2);
            const bool King = static_cast<int>(Random() % 4) < KingShare;
            Board.AddDraught(Free[k].Col, Free[k].Row, Color, King ? DraughtKing : DraughtMan);
            Free.erase(Free.begin() + static_cast<std::ptrdiff_t>(k));
        }
        const std::int32_t Color = static_cast<std::int32_t>(Random() % 2);
        const std::string Where = "round " + std::to_string(Round) + ": " + PositionOf(Board);
        ExpectSameTurns(Board, Color, Where);
        EXPECT_EQ(TEnginePosition::FromBoard(Board, Color).Perft(3), Perft(Board, Color, 3))
            << Where;
        if (HasFailure())
            return;
    }
}

// Every position of the recorded games, up to the first move that these rules do not allow.
TEST(EngineTurnsRecorded, AreTheRulesEnginesTurnsInEveryRecordedGame) {
    const std::vector<TRecordedGame> Games = ReadGames(ZARVEL_GAMES_FILE);
    ASSERT_FALSE(Games.empty()) << ZARVEL_GAMES_FILE;
    int Positions = 0;
    for (const TRecordedGame& Game : Games) {
        TChessBoard Board;
        Board.NewGame();
        TEnginePosition Engine = TEnginePosition::Start();
        std::int32_t Color = ColorWhite;
        for (const TRecordedMove& Move : Game.Moves) {
            ExpectSameTurns(Board, Color, Game.Id + " " + Move.Text);
            ++Positions;
            const std::vector<TTurn> Matches = Matching(ListTurns(Board, Color), Move);
            if (Matches.size() != 1)
                break;
            ASSERT_TRUE(PlayTurn(Board, Matches.front()));
            ASSERT_TRUE(Engine.Play(Matches.front())) << Game.Id << " " << Move.Text;
            Color = 1 - Color;
            ASSERT_EQ(Engine, TEnginePosition::FromBoard(Board, Color)) << Game.Id;
        }
    }
    EXPECT_GT(Positions, 1000);
}

// The engine board and the rules board describe one position in both directions.
TEST(EnginePosition, GoesBackToTheSameBoard) {
    TChessBoard Board, Back;
    Place(Board, {WhiteMan(1, 8), WhiteKing(8, 1), BlackMan(4, 1), BlackKing(5, 4)});
    TEnginePosition::FromBoard(Board, ColorBlack).ToBoard(Back);
    EXPECT_EQ(Snapshot(Back), Snapshot(Board));
}

TEST(EnginePositionDeathTest, StopsOnAPieceOffThePlayingCells) {
    TChessBoard Board;
    Board.AddDraught(1, 1, ColorWhite, DraughtMan);
    EXPECT_DEATH(TEnginePosition::FromBoard(Board, ColorWhite), "which no move reaches");
}

} // namespace
