// A second move finder for Russian draughts, written as plainly as possible from the rules of
// play, so that the engine can be checked against it position by position. It shares no code
// with the engine: only the cell record, to make the lists easy to compare.
#pragma once

#include "Draughts.h"

#include <optional>
#include <vector>

struct TPlainMoves {
    std::vector<TBoardPos> Moves;
    std::vector<TBoardPos> Landings;
    std::vector<TBoardPos> Captured; // Captured[i] is the piece jumped by the jump to Landings[i]
};

class TPlainBoard {
public:
    // What a cell of the grid holds.
    enum : int { Empty = 0, WhiteMan, WhiteKing, BlackMan, BlackKing };

    // Column and row 1..8 are the board; everything else (0 and 9) is off it.
    static bool OnBoard(int Col, int Row) { return Col >= 1 && Col <= 8 && Row >= 1 && Row <= 8; }

    // Like AddDraught: refused off the board and on an occupied cell; no promotion.
    bool Put(int Col, int Row, int Color, int King);
    void Remove(int Col, int Row);
    // Like MoveDraught: any distance, refused only for an off-board cell, an empty source or an
    // occupied destination; a man arriving on its far row is crowned.
    bool Move(int FromCol, int FromRow, int ToCol, int ToRow);
    void SetKing(int Col, int Row, int King); // the piece on the cell, which must exist
    void SetColor(int Col, int Row, int Color);
    void Clear();
    void NewGame();

    int At(int Col, int Row) const { return Grid[Col][Row]; }
    static int ColorOf(int Content) {
        return Content == WhiteMan || Content == WhiteKing ? ColorWhite : ColorBlack;
    }
    static bool IsKing(int Content) { return Content == WhiteKing || Content == BlackKing; }

    // Absent for an empty cell, as FindMoves.
    std::optional<TPlainMoves> Find(int Col, int Row) const;
    std::vector<TBoardPos> Capturing(int Color) const;
    int Count(int Color) const;
    bool CanMove(int Color) const;

private:
    static int Make(int Color, bool King);

    int Grid[10][10] = {}; // [Col][Row]; only 1..8 is ever written
};
