#include "BoardDiff.h"

#include <sstream>
#include <vector>

namespace {

// Appended piece by piece: GCC 12 at -O3 takes chains of string + for overlapping copies
// (a false -Wrestrict).
std::string CellText(int Col, int Row) {
    std::string Text = "(";
    Text += std::to_string(Col);
    Text += ", ";
    Text += std::to_string(Row);
    Text += ')';
    return Text;
}

std::string ListText(const TPosList& List) {
    if (!List)
        return "absent";
    std::string Text = "[";
    for (const TBoardPos& Pos : *List)
        Text.append(Text.size() > 1 ? " " : "").append(CellText(Pos.Col, Pos.Row));
    return Text += ']';
}

std::string ListText(const std::vector<TBoardPos>& List) {
    std::string Text = "[";
    for (const TBoardPos& Pos : List)
        Text.append(Text.size() > 1 ? " " : "").append(CellText(Pos.Col, Pos.Row));
    return Text += ']';
}

bool SameCells(const TBoardPosList& Got, const std::vector<TBoardPos>& Want) {
    if (Got.Count() != static_cast<int>(Want.size()))
        return false;
    for (int i = 0; i < Got.Count(); ++i)
        if (!(Got[i] == Want[i]))
            return false;
    return true;
}

TDirections DirectionsOf(int Content) {
    if (TPlainBoard::IsKing(Content))
        return {1, 2, 3, 4};
    return TPlainBoard::ColorOf(Content) == ColorWhite ? TDirections{1, 2} : TDirections{3, 4};
}

std::string ComparePiece(const TChessBoard& Board, const TPlainBoard& Plain, int Col, int Row) {
    const TDraught* Piece = Board.GetDraught(Col, Row);
    const int Content =
        (Col >= 1 && Col <= 8 && Row >= 1 && Row <= 8) ? Plain.At(Col, Row) : TPlainBoard::Empty;
    // The texts are built only on a disagreement: this runs millions of times.
    auto Where = [&] { return "cell " + CellText(Col, Row) + ": "; };
    if ((Piece != nullptr) != (Content != TPlainBoard::Empty))
        return Where() + (Piece ? "the engine has a piece, the plain board none"
                                : "the plain board has a piece, the engine none");
    if (!Piece)
        return {};
    if (Piece->Color() != TPlainBoard::ColorOf(Content))
        return Where() + "Color " + std::to_string(Piece->Color());
    if (Piece->King() != (TPlainBoard::IsKing(Content) ? DraughtKing : DraughtMan))
        return Where() + "King " + std::to_string(Piece->King());
    if (!(Piece->Directions() == DirectionsOf(Content)))
        return Where() + "Directions do not follow from Color and King";
    return {};
}

std::string CompareMoves(const TChessBoard& Board, const TPlainBoard& Plain, int Col, int Row) {
    TPosList Moves, Landings, Captured;
    Board.FindMoves(Col, Row, Moves, Landings, Captured);
    const auto Want = TPlainBoard::OnBoard(Col, Row) ? Plain.Find(Col, Row) : std::nullopt;
    auto Where = [&] { return "FindMoves" + CellText(Col, Row) + ": "; };
    if (!Want) {
        if (Moves || Landings || Captured)
            return Where() + "empty cell, but lists present: Moves " + ListText(Moves) +
                   ", Landings " + ListText(Landings) + ", Captured " + ListText(Captured);
        return {};
    }
    if (!Moves || !Landings || !Captured)
        return Where() + "piece on the cell, but a list is absent";
    if (!SameCells(*Moves, Want->Moves))
        return Where() + "Moves " + ListText(Moves) + ", expected " + ListText(Want->Moves);
    if (!SameCells(*Landings, Want->Landings))
        return Where() + "Landings " + ListText(Landings) + ", expected " +
               ListText(Want->Landings);
    if (!SameCells(*Captured, Want->Captured))
        return Where() + "Captured " + ListText(Captured) + ", expected " +
               ListText(Want->Captured);
    return {};
}

std::string CompareColor(const TChessBoard& Board, const TPlainBoard& Plain, std::int32_t Color) {
    auto Where = [&] { return " for colour " + std::to_string(Color) + ": "; };
    const TPosList Capturing = Board.GetCapturingDraughts(Color);
    const std::vector<TBoardPos> WantCapturing = Plain.Capturing(Color);
    if (!Capturing)
        return "GetCapturingDraughts" + Where() + "absent";
    if (!SameCells(*Capturing, WantCapturing))
        return "GetCapturingDraughts" + Where() + ListText(Capturing) + ", expected " +
               ListText(WantCapturing);
    if (Board.CountDraughts(Color) != Plain.Count(Color))
        return "CountDraughts" + Where() + std::to_string(Board.CountDraughts(Color)) +
               ", expected " + std::to_string(Plain.Count(Color));
    if (Board.CanMove(Color) != Plain.CanMove(Color))
        return "CanMove" + Where() + (Board.CanMove(Color) ? "true" : "false");
    return {};
}

} // namespace

std::string CellDifference(const TChessBoard& Board, const TPlainBoard& Plain, int Col, int Row) {
    if (std::string Diff = ComparePiece(Board, Plain, Col, Row); !Diff.empty())
        return Diff;
    return CompareMoves(Board, Plain, Col, Row);
}

std::string FirstDifference(const TChessBoard& Board, const TPlainBoard& Plain,
                            std::int32_t OddColor) {
    for (int Row = 0; Row <= 9; ++Row)
        for (int Col = 0; Col <= 9; ++Col)
            if (std::string Diff = CellDifference(Board, Plain, Col, Row); !Diff.empty())
                return Diff;
    for (std::int32_t Color : {ColorWhite, ColorBlack, OddColor})
        if (std::string Diff = CompareColor(Board, Plain, Color); !Diff.empty())
            return Diff;
    return {};
}

std::string DescribePosition(const TPlainBoard& Plain) {
    std::ostringstream Text;
    const char* Separator = "";
    for (int Row = 1; Row <= 8; ++Row)
        for (int Col = 1; Col <= 8; ++Col)
            if (const int Content = Plain.At(Col, Row); Content != TPlainBoard::Empty) {
                Text << Separator
                     << (TPlainBoard::ColorOf(Content) == ColorWhite ? "white " : "black ")
                     << (TPlainBoard::IsKing(Content) ? "king " : "man ") << CellText(Col, Row);
                Separator = ", ";
            }
    return Separator[0] ? Text.str() : "empty board";
}
