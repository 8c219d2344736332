// What the test folders share: compact positions (pieces by colour, kind and cell, also written
// as text), a board set up from a table case, a snapshot of a whole board to compare before and
// after an operation, printers, and the names of table cases.
#pragma once

#include "Draughts.h"
#include "Turns.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

// The sanitizer build is unoptimised and some twenty times slower: the heaviest tests do a share
// of their work there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool SanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool SanitizedBuild = true;
#else
inline constexpr bool SanitizedBuild = false;
#endif
#else
inline constexpr bool SanitizedBuild = false;
#endif

struct TPiece {
    std::int32_t Color; // ColorWhite or ColorBlack
    std::int32_t King;  // DraughtMan or DraughtKing
    std::int32_t Col;
    std::int32_t Row;
};

constexpr TPiece WhiteMan(std::int32_t Col, std::int32_t Row) {
    return {ColorWhite, DraughtMan, Col, Row};
}
constexpr TPiece BlackMan(std::int32_t Col, std::int32_t Row) {
    return {ColorBlack, DraughtMan, Col, Row};
}
constexpr TPiece WhiteKing(std::int32_t Col, std::int32_t Row) {
    return {ColorWhite, DraughtKing, Col, Row};
}
constexpr TPiece BlackKing(std::int32_t Col, std::int32_t Row) {
    return {ColorBlack, DraughtKing, Col, Row};
}

using TPosition = std::vector<TPiece>;

// A position is written as tokens "w23": colour and kind (w white man, W white king, b, B
// black), then column and row.
constexpr char CodeOf(std::int32_t Color, std::int32_t King) {
    if (Color == ColorWhite)
        return King != DraughtMan ? 'W' : 'w';
    return King != DraughtMan ? 'B' : 'b';
}

constexpr TPiece PieceOf(char Code, std::int32_t Col, std::int32_t Row) {
    return {Code == 'b' || Code == 'B' ? ColorBlack : ColorWhite,
            Code == 'W' || Code == 'B' ? DraughtKing : DraughtMan, Col, Row};
}

inline TPosition ParsePosition(const std::string& Text) {
    TPosition Pieces;
    std::istringstream In(Text);
    for (std::string T; In >> T;)
        Pieces.push_back(PieceOf(T[0], T[1] - '0', T[2] - '0'));
    return Pieces;
}

// The tokens row by row from the bottom, by column within a row, whatever the order given.
inline std::string PositionText(TPosition Pieces) {
    std::stable_sort(Pieces.begin(), Pieces.end(), [](const TPiece& A, const TPiece& B) {
        return A.Row != B.Row ? A.Row < B.Row : A.Col < B.Col;
    });
    std::string Text;
    for (const TPiece& P : Pieces) {
        if (!Text.empty())
            Text += ' ';
        Text += CodeOf(P.Color, P.King);
        Text += std::to_string(P.Col) + std::to_string(P.Row);
    }
    return Text;
}

// The pieces on the playing area.
inline std::string PositionOf(const TChessBoard& Board) {
    TPosition Pieces;
    for (std::int32_t Row = 1; Row <= 8; ++Row)
        for (std::int32_t Col = 1; Col <= 8; ++Col)
            if (const TDraught* D = Board.GetDraught(Col, Row))
                Pieces.push_back({D->Color(), D->King(), Col, Row});
    return PositionText(Pieces);
}

// Places the pieces with AddDraught, so a man set on its far row stays a man.
inline void Place(TChessBoard& Board, const TPosition& Pieces) {
    for (const TPiece& P : Pieces)
        Board.AddDraught(P.Col, P.Row, P.Color, P.King);
}

// The board cleared and then set to a position written as text.
inline void SetUpPosition(TChessBoard& Board, const std::string& Text) {
    Board.Clear();
    Place(Board, ParsePosition(Text));
}

// The board of a table case: the starting position first if the case asks for it, then its
// pieces.
template <class Case>
requires requires(const Case& C) {
    C.StartPosition;
    C.Pieces;
}
void SetUpBoard(TChessBoard& Board, const Case& C) {
    if (C.StartPosition)
        Board.NewGame();
    Place(Board, C.Pieces);
}

// What a cell shows: empty, or a piece's colour, kind and quiet-move directions.
struct TCellView {
    bool Occupied = false;
    std::int32_t Color = ColorWhite;
    std::int32_t King = DraughtMan;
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

// A turn as the books write it, in the board's coordinates: (2, 3)-(3, 4), (4, 3):(6, 5):(4, 7).
inline void PrintTo(const TTurn& Turn, std::ostream* Out) {
    PrintTo(Turn.From, Out);
    for (const TBoardPos& To : Turn.Path) {
        *Out << (Turn.Capture ? ':' : '-');
        PrintTo(To, Out);
    }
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
                *Out << (C.Color == ColorWhite ? " white " : " black ")
                     << (C.King != DraughtMan ? "king" : "man") << " (" << Col << ", " << Row
                     << ')';
}

// Each instance of a table is named after its case.
inline constexpr auto CaseName = [](const auto& Info) { return std::string(Info.param.Name); };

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
