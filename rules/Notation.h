// The notation of the draughts books: files a to h from White's left, rows 1 to 8 from White's
// side. This board is the books' board mirrored, its pieces on the white cells: columns count
// from the right edge (column 8 is file a), so the first move (6, 3) → (5, 4) is c3–d4.
#pragma once

#include "Draughts.h"

#include <optional>
#include <string>
#include <string_view>

// The 8 × 8 cells that pieces and the cursor may occupy; the grid's border ring is not one.
constexpr bool OnPlayingArea(int Col, int Row) {
    return Col >= 1 && Col <= 8 && Row >= 1 && Row <= 8;
}

// The books' file number (a = 1) of a column, and back; each is the other's inverse.
constexpr int FileOfCol(int Col) {
    return 9 - Col;
}
constexpr int ColOfFile(int File) {
    return 9 - File;
}

// The letter of a column's file: 'a' for column 8.
constexpr char FileLetter(int Col) {
    return static_cast<char>('a' + FileOfCol(Col) - 1);
}

// The books' order of cells: by rows from 1, each row from a (the columns run from h).
constexpr bool BooksOrder(TBoardPos A, TBoardPos B) {
    return A.Row != B.Row ? A.Row < B.Row : A.Col > B.Col;
}

// "c3" for a cell on the playing area.
std::string CellName(TBoardPos Cell);
// The cell a name such as "c3" stands for; nothing for anything but a file letter and a row digit.
std::optional<TBoardPos> CellOfName(std::string_view Name);
