// The computer's player: an alpha-beta search over the engine's own board, at three levels.
// Plain C++ on the rules library; it runs on whatever thread calls it.
#pragma once

#include "EnginePosition.h"
#include "Turns.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>

enum class TLevel { Novice, Amateur, Master }; // «Новичок», «Любитель», «Мастер»

struct TSearchLimits {
    int MaxDepth = 1;
    // No new iteration begins after Soft; the search breaks off at Hard. Zero: no limit.
    std::chrono::milliseconds Soft{0};
    std::chrono::milliseconds Hard{0};
    // Chooses by chance among the turns that score at most this much below the best.
    int Margin = 0;
    int TableBits = 18; // the transposition table holds 2^TableBits entries
};

TSearchLimits LimitsOf(TLevel Level);

struct TSearchOutcome {
    std::optional<TTurn> Turn; // none only when the side to move has no turn at all
    int Depth = 0;             // the deepest whole iteration
    std::uint64_t Nodes = 0;
    int Score = 0; // from the mover's side
};

// A score beyond this is a won or lost game, nearer to it by the plies to the end.
inline constexpr int WinScore = 30000;
inline constexpr int WonGame = WinScore - 1000;

// Runs on the calling thread until the limits are reached or Stop is requested; on a stop it
// returns at once with the best turn found so far, or any legal turn. The same position, limits
// and dice give the same turn when no stop or time limit intervenes. A level's limits are
// LimitsOf(Level).
// History: the positions of the game before this one, oldest first. A position met again
// counts as a draw, so a side that is winning looks for progress instead of repeating itself.
TSearchOutcome ChooseTurn(const TEnginePosition& Position, const TSearchLimits& Limits,
                          std::uint64_t Dice, std::stop_token Stop,
                          std::span<const TEnginePosition> History = {});

// The static evaluation, from the side to move's view.
int Evaluate(const TEnginePosition& Position);
