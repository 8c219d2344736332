#include "SetUp.h"

#include "Notation.h"

#include <algorithm>

TSetUp SetUpOf(const TChessBoard& Board, std::int32_t ToMove) {
    TSetUp SetUp;
    SetUp.ToMove = ToMove;
    for (std::int32_t Row = 1; Row <= 8; ++Row)
        for (std::int32_t File = 1; File <= 8; ++File) {
            const std::int32_t Col = ColOfFile(File);
            if (const TDraught* Piece = Board.GetDraught(Col, Row))
                SetUp.Pieces.push_back({{Col, Row}, Piece->Color(), Piece->King()});
        }
    return SetUp;
}

TSetUp StartingSetUp() {
    TChessBoard Board;
    Board.NewGame();
    return SetUpOf(Board, ColorWhite);
}

void PlaceSetUp(TChessBoard& Board, const TSetUp& SetUp) {
    Board.Clear();
    for (const TSetUpPiece& P : SetUp.Pieces)
        if (OnPlayingArea(P.Cell.Col, P.Cell.Row))
            Board.AddDraught(P.Cell.Col, P.Cell.Row, P.Color, P.King);
}

TSetUpFault CheckSetUp(const TSetUp& SetUp) {
    const TChessBoard Empty;
    for (const TSetUpPiece& P : SetUp.Pieces)
        if (!OnPlayingArea(P.Cell.Col, P.Cell.Row) || Empty.GetKind(P.Cell.Col, P.Cell.Row) != 0)
            return TSetUpFault::OffThePlayingCells;
    for (auto P = SetUp.Pieces.begin(); P != SetUp.Pieces.end(); ++P)
        if (std::any_of(P + 1, SetUp.Pieces.end(),
                        [&P](const TSetUpPiece& Q) { return Q.Cell == P->Cell; }))
            return TSetUpFault::TwoOnOneCell;
    for (const TSetUpPiece& P : SetUp.Pieces)
        if (P.King == DraughtMan && P.Cell.Row == (P.Color == ColorWhite ? 8 : 1))
            return TSetUpFault::ManOnCrowningRow;
    for (std::int32_t Color : {ColorWhite, ColorBlack})
        if (std::none_of(SetUp.Pieces.begin(), SetUp.Pieces.end(),
                         [Color](const TSetUpPiece& P) { return P.Color == Color; }))
            return TSetUpFault::SideWithoutPieces;
    return TSetUpFault::None;
}
