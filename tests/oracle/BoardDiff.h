// Compares the engine's board with the plain one: pieces, FindMoves on every cell of the grid,
// and the per-colour queries.
#pragma once

#include "Draughts.h"
#include "PlainBoard.h"

#include <cstdint>
#include <string>

// The first disagreement in words, or an empty string when the two boards agree. Besides white
// and black, the colour queries are also asked for OddColor, which matches no piece.
std::string FirstDifference(const TChessBoard& Board, const TPlainBoard& Plain,
                            std::int32_t OddColor);

// The same for one cell: its piece, and FindMoves on it.
std::string CellDifference(const TChessBoard& Board, const TPlainBoard& Plain, int Col, int Row);

// The pieces of the plain board, e.g. "white man (4, 3), black king (5, 6)", to rebuild a
// failing position by hand.
std::string DescribePosition(const TPlainBoard& Plain);
