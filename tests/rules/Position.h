// Compact positions for the rules tests: pieces by colour, kind and cell, set up on an empty
// board, and a snapshot of a whole board to compare before and after an operation.
#pragma once

#include "Draughts.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

struct TPiece {
    std::int32_t Color; // 0 white, 1 black
    std::int32_t King;  // 0 man, 1 king
    std::int32_t Col;
    std::int32_t Row;
};

constexpr TPiece WhiteMan(std::int32_t Col, std::int32_t Row) {
    return {0, 0, Col, Row};
}
constexpr TPiece BlackMan(std::int32_t Col, std::int32_t Row) {
    return {1, 0, Col, Row};
}
constexpr TPiece WhiteKing(std::int32_t Col, std::int32_t Row) {
    return {0, 1, Col, Row};
}
constexpr TPiece BlackKing(std::int32_t Col, std::int32_t Row) {
    return {1, 1, Col, Row};
}

using TPosition = std::vector<TPiece>;

// Places the pieces with AddDraught, so a man set on its far row stays a man.
inline void Place(TChessBoard& Board, const TPosition& Pieces) {
    for (const TPiece& P : Pieces)
        Board.AddDraught(P.Col, P.Row, P.Color, P.King);
}

// What a cell shows: empty, or a piece's colour, kind and quiet-move directions.
struct TCellView {
    bool Occupied = false;
    std::int32_t Color = 0;
    std::int32_t King = 0;
    TDirections Directions;

    friend bool operator==(const TCellView&, const TCellView&) = default;
};

using TSnapshot = std::array<std::array<TCellView, 10>, 10>; // [Row][Col]

inline TSnapshot Snapshot(const TChessBoard& Board) {
    TSnapshot S{};
    for (std::int32_t Row = 0; Row <= 9; ++Row)
        for (std::int32_t Col = 0; Col <= 9; ++Col)
            if (const TDraught* P = Board.GetDraught(Col, Row))
                S[Row][Col] = {true, P->Color(), P->King(), P->Directions()};
    return S;
}

inline void PrintTo(const TBoardPos& Pos, std::ostream* Out) {
    *Out << '(' << Pos.Col << ", " << Pos.Row << ')';
}

inline void PrintTo(const TBoardPosList& List, std::ostream* Out) {
    *Out << '[';
    for (int i = 0; i < List.Count(); ++i) {
        if (i > 0)
            *Out << ", ";
        PrintTo(List[i], Out);
    }
    *Out << ']';
}

inline void PrintTo(const TDirections& Dirs, std::ostream* Out) {
    *Out << '{';
    const char* Sep = "";
    for (int d = 1; d <= 4; ++d)
        if (Dirs.Contains(d)) {
            *Out << Sep << d;
            Sep = ", ";
        }
    *Out << '}';
}

// Lists the occupied cells only, so that a differing snapshot reads as a position.
inline void PrintTo(const TSnapshot& S, std::ostream* Out) {
    for (std::int32_t Row = 0; Row <= 9; ++Row)
        for (std::int32_t Col = 0; Col <= 9; ++Col)
            if (const TCellView& C = S[Row][Col]; C.Occupied)
                *Out << (C.Color == 0 ? " white " : " black ") << (C.King ? "king" : "man") << " ("
                     << Col << ", " << Row << ')';
}

// A table case prints as its name: gtest would otherwise dump its bytes, padding included, which
// valgrind reports as reading uninitialised memory. It stands in the anonymous namespace that
// the including file's cases are declared in, so that gtest finds it by argument lookup.
namespace {
template <class Case>
requires requires(const Case& C) {
    C.Name;
}
void PrintTo(const Case& C, std::ostream* Out) {
    *Out << C.Name;
}
} // namespace
