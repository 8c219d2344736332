#include "Notation.h"

#include <cassert>

std::string CellName(TBoardPos Cell) {
    assert(OnPlayingArea(Cell.Col, Cell.Row));
    return {FileLetter(Cell.Col), static_cast<char>('0' + Cell.Row)};
}

std::optional<TBoardPos> CellOfName(std::string_view Name) {
    if (Name.size() != 2 || Name[0] < 'a' || Name[0] > 'h' || Name[1] < '1' || Name[1] > '8')
        return std::nullopt;
    return TBoardPos{ColOfFile(Name[0] - 'a' + 1), Name[1] - '0'};
}
