#include "PlainBoard.h"

#include <cstdlib>

namespace {

// The four diagonals in the order the lists are written: up-left, up-right, down-left,
// down-right (row 8 is "up").
constexpr int Diagonals[4][2] = {{-1, +1}, {+1, +1}, {-1, -1}, {+1, -1}};

} // namespace

int TPlainBoard::Make(int Color, bool King) {
    if (Color == ColorWhite)
        return King ? WhiteKing : WhiteMan;
    return King ? BlackKing : BlackMan;
}

bool TPlainBoard::Put(int Col, int Row, int Color, int King) {
    if (!OnBoard(Col, Row) || Grid[Col][Row] != Empty)
        return false;
    Grid[Col][Row] = Make(Color, King != DraughtMan);
    return true;
}

void TPlainBoard::Remove(int Col, int Row) {
    if (OnBoard(Col, Row))
        Grid[Col][Row] = Empty;
}

bool TPlainBoard::Move(int FromCol, int FromRow, int ToCol, int ToRow) {
    if (!OnBoard(FromCol, FromRow) || !OnBoard(ToCol, ToRow))
        return false;
    const int Piece = Grid[FromCol][FromRow];
    if (Piece == Empty || Grid[ToCol][ToRow] != Empty)
        return false;
    Grid[FromCol][FromRow] = Empty;
    if (Piece == WhiteMan && ToRow == 8)
        Grid[ToCol][ToRow] = WhiteKing;
    else if (Piece == BlackMan && ToRow == 1)
        Grid[ToCol][ToRow] = BlackKing;
    else
        Grid[ToCol][ToRow] = Piece;
    return true;
}

void TPlainBoard::SetKing(int Col, int Row, int King) {
    if (Grid[Col][Row] == Empty)
        std::abort();
    Grid[Col][Row] = Make(ColorOf(Grid[Col][Row]), King != DraughtMan);
}

void TPlainBoard::SetColor(int Col, int Row, int Color) {
    if (Grid[Col][Row] == Empty)
        std::abort();
    Grid[Col][Row] = Make(Color, IsKing(Grid[Col][Row]));
}

void TPlainBoard::Clear() {
    for (auto& Column : Grid)
        for (int& Content : Column)
            Content = Empty;
}

void TPlainBoard::NewGame() {
    Clear();
    // Men stand on the cells whose column and row differ in parity: white on rows 1-3,
    // black on rows 6-8.
    for (int Row = 1; Row <= 8; ++Row)
        for (int Col = 1; Col <= 8; ++Col)
            if ((Col + Row) % 2 == 1) {
                if (Row <= 3)
                    Grid[Col][Row] = WhiteMan;
                else if (Row >= 6)
                    Grid[Col][Row] = BlackMan;
            }
}

std::optional<TPlainMoves> TPlainBoard::Find(int Col, int Row) const {
    if (!OnBoard(Col, Row) || Grid[Col][Row] == Empty)
        return std::nullopt;
    const int Piece = Grid[Col][Row];
    const int Color = ColorOf(Piece);
    const bool King = IsKing(Piece);
    const int Forward = Color == ColorWhite ? +1 : -1; // the row step of a man's quiet move

    auto IsEnemy = [&](int C, int R) {
        return Grid[C][R] != Empty && ColorOf(Grid[C][R]) != Color;
    };
    auto IsFree = [&](int C, int R) { return OnBoard(C, R) && Grid[C][R] == Empty; };

    TPlainMoves Result;
    for (const auto& [DX, DY] : Diagonals) {
        int C = Col + DX;
        int R = Row + DY;
        if (King) {
            // A king slides over every empty cell; the first piece it meets may be jumped if
            // the very next cell is free.
            while (IsFree(C, R)) {
                Result.Moves.push_back({C, R});
                C += DX;
                R += DY;
            }
        } else if (IsFree(C, R)) {
            // A man steps one cell, and only forward; an empty neighbour ends the diagonal,
            // so a man never captures from a distance.
            if (DY == Forward)
                Result.Moves.push_back({C, R});
            continue;
        }
        if (OnBoard(C, R) && IsEnemy(C, R) && IsFree(C + DX, R + DY)) {
            Result.Captured.push_back({C, R});
            Result.Landings.push_back({C + DX, R + DY});
        }
    }
    return Result;
}

std::vector<TBoardPos> TPlainBoard::Capturing(int Color) const {
    std::vector<TBoardPos> Result;
    for (int Row = 1; Row <= 8; ++Row)
        for (int Col = 1; Col <= 8; ++Col)
            if (Grid[Col][Row] != Empty && ColorOf(Grid[Col][Row]) == Color &&
                !Find(Col, Row)->Landings.empty())
                Result.push_back({Col, Row});
    return Result;
}

int TPlainBoard::Count(int Color) const {
    int Result = 0;
    for (int Row = 1; Row <= 8; ++Row)
        for (int Col = 1; Col <= 8; ++Col)
            if (Grid[Col][Row] != Empty && ColorOf(Grid[Col][Row]) == Color)
                ++Result;
    return Result;
}

bool TPlainBoard::CanMove(int Color) const {
    for (int Row = 1; Row <= 8; ++Row)
        for (int Col = 1; Col <= 8; ++Col)
            if (Grid[Col][Row] != Empty && ColorOf(Grid[Col][Row]) == Color) {
                const TPlainMoves Found = *Find(Col, Row);
                if (!Found.Moves.empty() || !Found.Landings.empty())
                    return true;
            }
    return false;
}
