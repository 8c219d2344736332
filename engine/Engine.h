// The computer's player: an alpha-beta search over the engine's own board, at three levels.
// Plain C++ on the rules library; it runs on whatever thread calls it.
#pragma once

#include "Endgame.h"
#include "EnginePosition.h"
#include "Turns.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>

enum class TLevel { Novice, Amateur, Master }; // «Новичок», «Любитель», «Мастер»

struct TSearchLimits {
    int MaxDepth = 1;
    // No new iteration begins after Soft; the search breaks off at Hard. Zero: no limit.
    std::chrono::milliseconds Soft{0};
    std::chrono::milliseconds Hard{0};
    // Chooses by chance among the turns that keep the most material the search sees and score at
    // most this much below the best of them.
    int Margin = 0;
    int TableBits = 18; // the transposition table holds 2^TableBits entries
    // The chance in a hundred, drawn each turn, that the level overlooks its shots: the quiet
    // turns that give a piece away to win more.
    int MissShots = 0;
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

// The most pieces of Master's endgame tables: all of up to four take some six seconds of one
// core and 14 MiB; five would take minutes and a third of a gigabyte.
inline constexpr int MasterEndgamePieces = 4;

// One game's search: its transposition table is made with it and kept from turn to turn, so that
// each search begins with what the ones before it learnt about the game's positions, and it is
// released with the searcher. One search at a time: whoever runs Choose on a thread of its own
// keeps the searcher alive, and unshared, until that thread has returned.
class TSearcher {
public:
    // With Endgames, complete, the search knows the end of every position they hold.
    explicit TSearcher(const TSearchLimits& Limits,
                       std::shared_ptr<const TEndgameTables> Endgames = nullptr);
    // Master builds tables of its own on a thread of their own as the searcher is made.
    explicit TSearcher(TLevel Level);
    ~TSearcher();
    TSearcher(TSearcher&&) noexcept;
    TSearcher& operator=(TSearcher&&) noexcept;

    // As ChooseTurn below; a searcher that has searched before may choose otherwise than a fresh
    // one, for what its table holds.
    TSearchOutcome Choose(const TEnginePosition& Position, std::uint64_t Dice, std::stop_token Stop,
                          std::span<const TEnginePosition> History = {});
    const TSearchLimits& Limits() const;
    // Whether the searches now know the endgame tables' positions: for Master's own tables, once
    // their build has finished.
    bool EndgamesReady() const;

private:
    struct TState;
    std::unique_ptr<TState> State;
};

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
