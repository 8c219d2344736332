// Whole games between two settings of the search, refereed by the rules engine: for the match
// tool that measures the levels against each other, and for the tests that play them.
#pragma once

#include "Engine.h"

#include <chrono>
#include <cstdint>
#include <vector>

enum class TGameEnd { WhiteWins, BlackWins, Draw };

struct TGameRecord {
    TGameEnd End = TGameEnd::Draw;
    int Plies = 0;
    std::vector<TTurn> Turns;
    std::chrono::microseconds LongestThought[2]{}; // by colour
};

struct TGameRules {
    // Russian practice: a game is drawn after 15 king moves each with no capture and no man's
    // move. The game itself has no such rule; matches need one to end.
    int QuietPlies = 30;
    int MaxPlies = 400;
};

// The one-turn player the levels are measured against: the turn that does best at once, with
// the captures it forces played out.
TSearchLimits GreedyLimits();

// Plays from Opening to the end: a side to move without a turn has lost.
TGameRecord PlayGame(const TEnginePosition& Opening, const TSearchLimits& White,
                     const TSearchLimits& Black, std::uint64_t Dice, TGameRules Rules = {});
// The same with the searchers given, each kept for the whole game.
TGameRecord PlayGame(const TEnginePosition& Opening, TSearcher& White, TSearcher& Black,
                     std::uint64_t Dice, TGameRules Rules = {});

// The distinct positions after Plies turns from the start that neither side has already lost
// material in or is about to, in the order of the turns.
std::vector<TEnginePosition> Openings(int Plies);
