#include "Match.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// A king's move that captures nothing: what the count towards a drawn match is made of.
bool IsKingQuietMove(const TEnginePosition& Before, const TTurn& Turn) {
    const TSquare From = SquareOf(Turn.From);
    return !Turn.Capture && ((Before.Kings() >> From) & 1u);
}

} // namespace

TSearchLimits GreedyLimits() {
    return {.MaxDepth = 1, .TableBits = 12};
}

TGameRecord PlayGame(const TEnginePosition& Opening, const TSearchLimits& White,
                     const TSearchLimits& Black, std::uint64_t Dice, TGameRules Rules) {
    TSearcher WhiteSearcher(White), BlackSearcher(Black);
    return PlayGame(Opening, WhiteSearcher, BlackSearcher, Dice, Rules);
}

TGameRecord PlayGame(const TEnginePosition& Opening, TSearcher& White, TSearcher& Black,
                     std::uint64_t Dice, TGameRules Rules) {
    TGameRecord Record;
    TChessBoard Referee;
    Opening.ToBoard(Referee);
    TEnginePosition Position = Opening;
    std::vector<TEnginePosition> History;
    // Each side keeps its searcher for the whole game, as the computer does in a game played
    // through the window.
    TSearcher* Searchers[2] = {&White, &Black};
    int Quiet = 0;
    for (;;) {
        const std::int32_t Side = Position.ToMove();
        if (ListTurns(Referee, Side).empty()) {
            Record.End = Side == ColorWhite ? TGameEnd::BlackWins : TGameEnd::WhiteWins;
            return Record;
        }
        if (Quiet >= Rules.QuietPlies || Record.Plies >= Rules.MaxPlies) {
            Record.End = TGameEnd::Draw;
            return Record;
        }
        const auto Began = std::chrono::steady_clock::now();
        const TSearchOutcome Outcome = Searchers[Side]->Choose(
            Position, Dice * 1000003u + static_cast<std::uint64_t>(Record.Plies), {}, History);
        const auto Took = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - Began);
        Record.LongestThought[Side] = std::max(Record.LongestThought[Side], Took);
        if (!Outcome.Turn || !PlayTurn(Referee, *Outcome.Turn)) {
            std::fprintf(stderr, "Match: the search chose a turn the rules refuse\n");
            std::abort();
        }
        Quiet = IsKingQuietMove(Position, *Outcome.Turn) ? Quiet + 1 : 0;
        History.push_back(Position);
        if (!Position.Play(*Outcome.Turn))
            std::abort(); // the rules took it, so the engine board must take it too
        Record.Turns.push_back(*Outcome.Turn);
        ++Record.Plies;
    }
}

std::vector<TEnginePosition> Openings(int Plies) {
    std::vector<TEnginePosition> Level{TEnginePosition::Start()};
    TEngineMoves Moves;
    for (int i = 0; i < Plies; ++i) {
        std::vector<TEnginePosition> Next;
        for (const TEnginePosition& P : Level) {
            P.Generate(Moves);
            for (const TEngineMove& M : Moves) {
                const TEnginePosition After = P.After(M);
                if (std::find(Next.begin(), Next.end(), After) == Next.end())
                    Next.push_back(After);
            }
        }
        Level = std::move(Next);
    }
    // An opening that loses a man for nothing measures nothing: keep the ones a search at a
    // fair depth finds even.
    std::vector<TEnginePosition> Even;
    for (const TEnginePosition& P : Level)
        if (std::abs(ChooseTurn(P, TSearchLimits{.MaxDepth = 6, .TableBits = 16}, 1, {}).Score) <=
            50)
            Even.push_back(P);
    return Even;
}
