// Whole turns of Russian draughts built from the engine's single steps, and the move counter
// that walks them. A turn is what one player does before the other may move: a quiet move, or
// a capture sequence jumped to its end.
#pragma once

#include "Draughts.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct TTurn {
    TBoardPos From;              // where the piece stands before the turn
    std::vector<TBoardPos> Path; // the quiet move's cell, or every landing of the capture in order
    bool Capture = false;

    friend bool operator==(const TTurn&, const TTurn&) = default;
};

// Called with the turn carried out on the board; the board is put back after the call returns.
using TTurnVisitor = std::function<void(const TTurn&)>;

// Visits every turn Color may make, compulsory capture applied: capturing pieces in the order of
// GetCapturingDraughts, landings in the order of FindMoves, depth first; otherwise quiet moves
// by rows, then columns, then the order of Moves. Two routes to the same cell are two turns.
// Leaves the board as it found it (pieces jumped and put back are new objects, equal in colour
// and kind).
void ForEachTurn(TChessBoard& Board, std::int32_t Color, const TTurnVisitor& Visit);

std::vector<TTurn> ListTurns(TChessBoard& Board, std::int32_t Color);

// The piece after From (or before it) in the books' order among those Color may move (those
// that must take, while a capture is due), round past the last to the first; none when no
// piece can move.
std::optional<TBoardPos> NextMovablePiece(TChessBoard& Board, std::int32_t Color, TBoardPos From,
                                          bool Forward);

// Makes To hold the same pieces as From, each of the same colour and kind.
void CopyPosition(const TChessBoard& From, TChessBoard& To);

// Carries out one turn of ListTurns for good. False, with the board possibly part-way through
// the turn, if a step of it is not open to the piece.
bool PlayTurn(TChessBoard& Board, const TTurn& Turn);

// The number of distinct sequences of Depth turns, Color moving first; a side to move without
// a move ends its line there. Depth 0 counts the one empty sequence.
std::uint64_t Perft(TChessBoard& Board, std::int32_t Color, int Depth);
