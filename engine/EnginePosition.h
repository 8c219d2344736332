// The search's own board: the 32 playing cells as bits, a move generator that gives exactly the
// rules engine's turns, and the conversions between the two boards.
#pragma once

#include "Draughts.h"
#include "Turns.h"

#include <array>
#include <cstdint>
#include <vector>

// A playing cell, 0..31, row by row from row 1 and by column within a row.
using TSquare = std::int8_t;
inline constexpr int SquareCount = 32;

// One turn on the bit board; the landings are kept so that it can become a TTurn again.
struct TEngineMove {
    std::uint32_t Captured = 0; // the cells of the pieces taken
    TSquare From = 0;
    TSquare To = 0;
    bool Crowns = false; // a man ends the turn as a king
    std::uint8_t Length = 0;
    std::array<TSquare, SquareCount> Path{}; // the first Length entries: the landings, or the step

    bool Capture() const { return Captured != 0; }
    // Two routes that take the same pieces to the same cell lead to one position.
    bool SameAs(const TEngineMove& Other) const {
        return From == Other.From && To == Other.To && Captured == Other.Captured;
    }
};

using TEngineMoves = std::vector<TEngineMove>;

class TEnginePosition {
public:
    TEnginePosition() = default; // the empty board, White to move
    // Pieces on cells that are not playing cells have no square here: a game never puts them
    // there, and such a board stops the program.
    static TEnginePosition FromBoard(const TChessBoard& Board, std::int32_t ToMove);
    static TEnginePosition Start();
    // The pieces as bit sets of squares; Kings a subset of the two colours' pieces.
    static TEnginePosition FromBits(std::uint32_t White, std::uint32_t Black, std::uint32_t Kings,
                                    std::int32_t ToMove);

    std::int32_t ToMove() const { return Side; }
    std::uint32_t Pieces(std::int32_t Color) const { return Color == ColorWhite ? White : Black; }
    std::uint32_t Kings() const { return KingBits; }
    std::uint64_t Hash() const;

    // Every turn of the side to move, in the order and form of ListTurns.
    void Generate(TEngineMoves& Moves) const;
    bool HasCapture() const;
    TEnginePosition After(const TEngineMove& Move) const;

    std::vector<TTurn> Turns() const;
    TTurn TurnOf(const TEngineMove& Move) const;
    // The position after one of Turns(); false if the turn is not one of them.
    bool Play(const TTurn& Turn);
    void ToBoard(TChessBoard& Board) const;

    std::uint64_t Perft(int Depth) const;

    friend bool operator==(const TEnginePosition&, const TEnginePosition&) = default;

private:
    std::uint32_t White = 0;
    std::uint32_t Black = 0;
    std::uint32_t KingBits = 0;
    std::int32_t Side = ColorWhite;
};

// -1 for a cell that is not a playing cell.
constexpr TSquare SquareOf(TBoardPos Cell) {
    if (Cell.Col < 1 || Cell.Col > 8 || Cell.Row < 1 || Cell.Row > 8 ||
        (Cell.Col + Cell.Row) % 2 == 0)
        return -1;
    return static_cast<TSquare>((Cell.Row - 1) * 4 + (Cell.Col - 1) / 2);
}

constexpr TBoardPos CellOf(TSquare Square) {
    const std::int32_t Row = Square / 4 + 1;
    return {2 * (Square % 4) + (Row % 2 == 1 ? 2 : 1), Row};
}

// The neighbour of each square in the rules engine's four directions, -1 off the board, so
// that every walk stops there without a bounds test of its own.
inline constexpr auto Neighbours = [] {
    std::array<std::array<TSquare, 4>, SquareCount> Table{};
    for (int s = 0; s < SquareCount; ++s) {
        const TBoardPos C = CellOf(static_cast<TSquare>(s));
        for (int d = 0; d < 4; ++d)
            Table[s][d] = SquareOf({C.Col + DirSteps[d + 1].DX, C.Row + DirSteps[d + 1].DY});
    }
    return Table;
}();
