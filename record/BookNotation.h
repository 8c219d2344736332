// The game's moves as the draughts books print them: each turn by the cell it starts on and
// every cell it lands on, "c3–d4" for a quiet move and "e3:c5:e7" for a capture; turns paired
// under move numbers, White's then Black's, "1. c3–d4 f6–e5 2. …".
#pragma once

#include "Turns.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The books' dash between the two cells of a quiet move, U+2013 in UTF-8.
inline constexpr std::string_view BookDash = "\u2013";
// Stands for the half of a move that the record does not hold: Black began.
inline constexpr std::string_view BookEllipsis = "\u2026";

// Every landing of a capture is named, so that no two turns share a text. QuietSeparator stands
// between the cells of a quiet move; a capture's cells are always parted by ':'.
std::string TurnText(const TTurn& Turn, std::string_view QuietSeparator = BookDash);

struct TNumberedMove {
    int Number = 1;
    int FirstPly = 0;  // index of its first turn in the game's turns
    std::string White; // empty where the game began with Black
    std::string Black; // empty until Black has replied
};

// The turns under their numbers; the first number is FirstNumber, and if Black moves first its
// move stands alone under it.
std::vector<TNumberedMove> NumberedMoves(const std::vector<TTurn>& Turns, std::int32_t FirstToMove,
                                         int FirstNumber = 1,
                                         std::string_view QuietSeparator = BookDash);

// Where a turn of the game stands among the numbered moves: its index there, and which half.
struct TMoveOfPly {
    int Index = 0;
    std::int32_t Color = ColorWhite;

    friend bool operator==(const TMoveOfPly&, const TMoveOfPly&) = default;
};

TMoveOfPly MoveOfPly(int Ply, std::int32_t FirstToMove);

// The whole record on one line, "1. c3–d4 f6–e5 2. b2–c3", "1. … f6–e5 2. c3–d4" when Black
// began; empty for no turns.
std::string GameText(const std::vector<TTurn>& Turns, std::int32_t FirstToMove,
                     int FirstNumber = 1);
