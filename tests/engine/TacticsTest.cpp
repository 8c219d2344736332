// The computer's strength at looking ahead: the tactics table holds positions whose winning turns
// were proved by an exhaustive minimax over the rules engine's turns (tools/ProveTactics.cpp), and
// Master's search, held to a fixed depth so that the count is the same on every machine, must
// find them. A fault that blinds the search (a table entry taken for the wrong side, bounds
// mixed up, a horizon that stops in the middle of a capture) plays legal turns and passes every
// other test, but misses shots here.
#include "Engine.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TTactic {
    std::string Pieces;
    std::int32_t Color = ColorWhite;
    int ProofDepth = 0;
    std::vector<TTurn> Answers;
    int Gain = 0;
    std::string Line; // as it stands in the table, for the failure message
};

// "43-54" or "43:65:87": the start, then the step or every landing, each cell as column and row.
TTurn TurnOfText(const std::string& Text) {
    TTurn Turn;
    Turn.Capture = Text.find(':') != std::string::npos;
    Turn.From = {Text[0] - '0', Text[1] - '0'};
    for (std::size_t i = 3; i + 1 < Text.size(); i += 3)
        Turn.Path.push_back({Text[i] - '0', Text[i + 1] - '0'});
    return Turn;
}

std::vector<std::string> Fields(const std::string& Line) {
    std::vector<std::string> Out;
    std::stringstream In(Line);
    for (std::string Field; std::getline(In, Field, '|');) {
        const auto First = Field.find_first_not_of(' '), Last = Field.find_last_not_of(' ');
        Out.push_back(First == std::string::npos ? "" : Field.substr(First, Last - First + 1));
    }
    return Out;
}

std::vector<TTactic> ReadTactics() {
    std::vector<TTactic> Tactics;
    std::ifstream In(ZARVEL_TACTICS_FILE);
    for (std::string Line; std::getline(In, Line);) {
        if (Line.empty() || Line[0] == '#')
            continue;
        const std::vector<std::string> F = Fields(Line);
        if (F.size() < 5)
            continue;
        TTactic T{F[0], F[1] == "b" ? ColorBlack : ColorWhite, std::stoi(F[2]), {}, 0, Line};
        T.Gain = std::stoi(F[3]);
        std::stringstream Answers(F[4]);
        for (std::string A; Answers >> A;)
            T.Answers.push_back(TurnOfText(A));
        Tactics.push_back(T);
    }
    return Tactics;
}

TEnginePosition PositionOf(const TTactic& T) {
    TChessBoard Board;
    SetUpPosition(Board, T.Pieces);
    return TEnginePosition::FromBoard(Board, T.Color);
}

// The table itself: every answer is a turn the rules offer there, and some turn is not one.
TEST(TacticsTable, HoldsProvedTurnsOfTheRules) {
    const std::vector<TTactic> Tactics = ReadTactics();
    ASSERT_GE(Tactics.size(), 100u) << ZARVEL_TACTICS_FILE;
    for (const TTactic& T : Tactics) {
        TChessBoard Board;
        SetUpPosition(Board, T.Pieces);
        const std::vector<TTurn> Turns = ListTurns(Board, T.Color);
        ASSERT_FALSE(T.Answers.empty()) << T.Line;
        EXPECT_LT(T.Answers.size(), Turns.size()) << T.Line;
        for (const TTurn& A : T.Answers)
            EXPECT_NE(std::find(Turns.begin(), Turns.end(), A), Turns.end()) << T.Line;
        EXPECT_GE(T.ProofDepth, 3) << T.Line;
        EXPECT_GE(T.Gain, 1) << T.Line;
    }
}

TSearchLimits FixedDepth(int Depth) {
    TSearchLimits Limits = LimitsOf(TLevel::Master);
    Limits.MaxDepth = Depth;
    Limits.Soft = Limits.Hard = std::chrono::milliseconds{0};
    Limits.TableBits = 16;
    return Limits;
}

struct TSolving {
    int Solved = 0;
    std::uint64_t Nodes = 0;
    std::string Missed;
};

// Each position searched afresh at its own depth, or at Depth if that is given.
TSolving Solve(const std::vector<TTactic>& Tactics, int Depth = 0) {
    TSolving S;
    for (const TTactic& T : Tactics) {
        const TSearchOutcome Outcome =
            ChooseTurn(PositionOf(T), FixedDepth(Depth > 0 ? Depth : T.ProofDepth), 1, {});
        S.Nodes += Outcome.Nodes;
        if (Outcome.Turn &&
            std::find(T.Answers.begin(), T.Answers.end(), *Outcome.Turn) != T.Answers.end())
            ++S.Solved;
        else
            S.Missed += "\n  " + T.Line;
    }
    return S;
}

// The shares below were measured on this table: 437 of 471 at the proof depth, 418 at three
// plies. A search that sees further than the proof finds other turns in a few (a man won at the
// horizon lost again beyond it), which is why not all; the allowance of a few positions below
// the measured count leaves room for a change of the evaluation, and stays above what each of
// the faults this guards against leaves (the table's key without the side to move: 423; the
// capture search at the horizon cut off: 340 at three plies).
TEST(Tactics, MasterAtTheProofDepthFindsTheProvedTurns) {
    const std::vector<TTactic> Tactics = ReadTactics();
    const TSolving S = Solve(Tactics);
    std::printf("proof depth: %d of %d solved, %llu nodes\n", S.Solved,
                static_cast<int>(Tactics.size()), static_cast<unsigned long long>(S.Nodes));
    EXPECT_GE(S.Solved, 430) << "missed:" << S.Missed;
    // The same work with the table's lower and upper bounds swapped comes to 2,962,632 nodes, a
    // search as sound in its choices but half as slow again: its speed at a fixed depth, counted
    // in nodes so that it holds on any machine. Measured: 1,857,730.
    EXPECT_LE(S.Nodes, 2'300'000u);
}

// Three plies see a shot only because the search follows every capture to its end.
TEST(Tactics, MasterAtThreePliesFindsTheShotsThatEndInCaptures) {
    const std::vector<TTactic> Tactics = ReadTactics();
    const TSolving S = Solve(Tactics, 3);
    std::printf("three plies: %d of %d solved, %llu nodes\n", S.Solved,
                static_cast<int>(Tactics.size()), static_cast<unsigned long long>(S.Nodes));
    EXPECT_GE(S.Solved, 408) << "missed:" << S.Missed;
}

} // namespace
