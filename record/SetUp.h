// A position as a value: the pieces on the playing area and the side to move. The board itself
// cannot be copied; a game's start, its end and a position set up by hand travel as this.
#pragma once

#include "Draughts.h"

#include <cstdint>
#include <vector>

struct TSetUpPiece {
    TBoardPos Cell;
    std::int32_t Color = ColorWhite;
    std::int32_t King = DraughtMan;

    friend bool operator==(const TSetUpPiece&, const TSetUpPiece&) = default;
};

struct TSetUp {
    std::vector<TSetUpPiece> Pieces; // by rows from 1, within a row from file a
    std::int32_t ToMove = ColorWhite;

    friend bool operator==(const TSetUp&, const TSetUp&) = default;
};

TSetUp SetUpOf(const TChessBoard& Board, std::int32_t ToMove);
TSetUp StartingSetUp();
// Clears the board and places the pieces as they are given: a man stays a man on any row.
void PlaceSetUp(TChessBoard& Board, const TSetUp& SetUp);

// Why the rules cannot play from a position; the checks run in this order.
enum class TSetUpFault {
    None,
    OffThePlayingCells, // a piece outside the dark cells of the playing area
    TwoOnOneCell,
    ManOnCrowningRow, // it would have been crowned when it arrived there
    SideWithoutPieces,
};

TSetUpFault CheckSetUp(const TSetUp& SetUp);
