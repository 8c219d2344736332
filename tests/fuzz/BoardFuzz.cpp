// Drives the board model with an arbitrary sequence of operations taken from the input bytes
// and stops the program on the first broken invariant, so the fuzzer keeps the input that broke
// it. The plain move finder runs alongside and has to agree after every operation.
//
// Each operation is one byte, taken modulo the number of operations, followed by its argument
// bytes: coordinates modulo 10, so every call stays on the grid; colour and king arguments as
// signed bytes, with -128 and 127 standing for the extreme 32-bit values.
#include "BoardDiff.h"
#include "Draughts.h"
#include "PlainBoard.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Require(bool Holds, const char* What, int Col = -1, int Row = -1) {
    if (Holds)
        return;
    if (Col >= 0)
        std::fprintf(stderr, "broken: %s at (%d, %d)\n", What, Col, Row);
    else
        std::fprintf(stderr, "broken: %s\n", What);
    std::abort();
}

class TInput {
public:
    TInput(const std::uint8_t* Data, std::size_t Size) : Data(Data), Size(Size) {}
    bool Left() const { return Pos < Size; }
    std::uint8_t Byte() { return Pos < Size ? Data[Pos++] : 0; }
    std::int32_t Coord() { return Byte() % 10; }
    std::int32_t Flag() {
        const auto Value = static_cast<std::int8_t>(Byte());
        if (Value == -128)
            return INT32_MIN;
        if (Value == 127)
            return INT32_MAX;
        return Value;
    }

private:
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t Pos = 0;
};

bool IsBorder(int Col, int Row) {
    return Col == 0 || Col == 9 || Row == 0 || Row == 9;
}

int ExpectedKind(int Col, int Row) {
    if (IsBorder(Col, Row))
        return KindBorder;
    return Col % 2 == Row % 2 ? 1 : 0;
}

bool InPlay(const TBoardPos& Pos) {
    return Pos.Col >= 1 && Pos.Col <= 8 && Pos.Row >= 1 && Pos.Row <= 8;
}

int Sign(int Value) {
    return (Value > 0) - (Value < 0);
}

void CheckPiece(const TDraught& Piece, int Col, int Row) {
    Require(Piece.Color() == ColorWhite || Piece.Color() == ColorBlack, "Color is 0 or 1", Col,
            Row);
    Require(Piece.King() == DraughtMan || Piece.King() == DraughtKing, "King is 0 or 1", Col, Row);
    const TDirections Want = Piece.King() != DraughtMan    ? TDirections{1, 2, 3, 4}
                             : Piece.Color() != ColorWhite ? TDirections{3, 4}
                                                           : TDirections{1, 2};
    Require(Piece.Directions() == Want, "Directions follow from Color and King", Col, Row);
}

struct TFound {
    bool CanGo = false; // a quiet move or a capture
    bool Captures = false;
};

// Everything FindMoves says about one cell must be true of the board.
TFound CheckMoves(const TChessBoard& Board, int Col, int Row) {
    TPosList Moves, Landings, Captured;
    Board.FindMoves(Col, Row, Moves, Landings, Captured);
    const TDraught* Piece = Board.GetDraught(Col, Row);
    if (!Piece) {
        Require(!Moves && !Landings && !Captured, "lists absent for an empty cell", Col, Row);
        return {};
    }
    Require(Moves && Landings && Captured, "lists present for a piece", Col, Row);
    for (const TBoardPos& To : *Moves) {
        Require(InPlay(To), "quiet move within 1..8", Col, Row);
        Require(!Board.GetDraught(To.Col, To.Row), "quiet move onto an empty cell", Col, Row);
        const int DX = To.Col - Col, DY = To.Row - Row;
        Require(DX != 0 && (DX == DY || DX == -DY), "quiet move along a diagonal", Col, Row);
        Require(Piece->King() || (DX * DX == 1 && DY == (Piece->Color() != ColorWhite ? -1 : 1)),
                "a man steps one cell forward", Col, Row);
        for (int k = 1; k < (DX > 0 ? DX : -DX); ++k)
            Require(!Board.GetDraught(Col + k * Sign(DX), Row + k * Sign(DY)),
                    "a king slides over empty cells only", Col, Row);
    }
    Require(Landings->Count() == Captured->Count(), "Landings and Captured pair up", Col, Row);
    Require(Landings->Count() <= 4, "one capture per direction at most", Col, Row);
    for (int i = 0; i < Landings->Count(); ++i) {
        const TBoardPos Over = (*Captured)[i], To = (*Landings)[i];
        Require(InPlay(Over) && InPlay(To), "capture cells within 1..8", Col, Row);
        const TDraught* Victim = Board.GetDraught(Over.Col, Over.Row);
        Require(Victim && Victim->Color() != Piece->Color(), "an enemy piece is jumped", Col, Row);
        Require(!Board.GetDraught(To.Col, To.Row), "the landing is empty", Col, Row);
        const int DX = Over.Col - Col, DY = Over.Row - Row;
        Require(DX != 0 && (DX == DY || DX == -DY), "the jumped piece is on a diagonal", Col, Row);
        Require(To.Col == Over.Col + Sign(DX) && To.Row == Over.Row + Sign(DY),
                "the landing is the one cell behind the jumped piece", Col, Row);
        Require(Piece->King() || DX * DX == 1, "a man jumps an adjacent piece", Col, Row);
    }
    return {!Moves->Empty() || !Landings->Empty(), !Landings->Empty()};
}

void CheckBoard(const TChessBoard& Board, const TPlainBoard& Plain) {
    int Count[2] = {0, 0};
    bool Movable[2] = {false, false};
    TBoardPosList Capturing[2];
    for (int Row = 0; Row <= 9; ++Row)
        for (int Col = 0; Col <= 9; ++Col) {
            Require(Board.GetKind(Col, Row) == ExpectedKind(Col, Row), "Kind table unchanged", Col,
                    Row);
            const TDraught* Piece = Board.GetDraught(Col, Row);
            Require(!Piece || !IsBorder(Col, Row), "no piece on the border", Col, Row);
            const TFound Found = CheckMoves(Board, Col, Row);
            // Only the cells are compared with the plain board: the colour queries are checked
            // below against these same lists.
            if (const std::string Diff = CellDifference(Board, Plain, Col, Row); !Diff.empty()) {
                std::fprintf(stderr, "position: %s\n", DescribePosition(Plain).c_str());
                Require(false, Diff.c_str());
            }
            if (!Piece)
                continue;
            CheckPiece(*Piece, Col, Row);
            ++Count[Piece->Color()];
            Movable[Piece->Color()] |= Found.CanGo;
            if (Found.Captures)
                Capturing[Piece->Color()].Add({Col, Row}); // rows outer, columns inner
        }
    for (int Color : {ColorWhite, ColorBlack}) {
        Require(Board.CountDraughts(Color) == Count[Color], "CountDraughts counts the pieces");
        Require(Board.CanMove(Color) == Movable[Color], "CanMove agrees with FindMoves");
        const TPosList Found = Board.GetCapturingDraughts(Color);
        Require(Found && *Found == Capturing[Color], "GetCapturingDraughts lists the capturers");
    }
}

int DirectIndex(int Col, int Row, const TPosList& List) {
    if (!List)
        return -1;
    for (int i = 0; i < List->Count(); ++i)
        if ((*List)[i].Col == Col && (*List)[i].Row == Row)
            return i;
    return -1;
}

// A query must leave the pieces as they were; the rest of the board check would only repeat
// the one made after the last change.
void CheckPiecesUnchanged(const TChessBoard& Board, const TPlainBoard& Plain) {
    for (int Row = 1; Row <= 8; ++Row)
        for (int Col = 1; Col <= 8; ++Col) {
            const TDraught* Piece = Board.GetDraught(Col, Row);
            const int Content = Plain.At(Col, Row);
            Require((Piece != nullptr) == (Content != TPlainBoard::Empty), "a query moved a piece",
                    Col, Row);
            Require(!Piece || (Piece->Color() == TPlainBoard::ColorOf(Content) &&
                               Piece->King() == TPlainBoard::IsKing(Content)),
                    "a query changed a piece", Col, Row);
        }
}

// One operation from the input, carried out on both boards and checked on the spot. The result
// tells whether it may have changed the board.
bool Step(TInput& In, TChessBoard& Board, TPlainBoard& Plain, TPosList (&Held)[4]) {
    enum {
        Add,
        Move,
        Remove,
        King,
        Color,
        NewGame,
        Clear,
        Find,
        Capturing,
        Count,
        CanMove,
        Index,
        Free,
        Operations
    };
    const int Operation = In.Byte() % Operations;
    const bool Changes = Operation < Find;
    switch (Operation) {
    case Add: {
        const int Col = In.Coord(), Row = In.Coord();
        const std::int32_t ColorArg = In.Flag(), KingArg = In.Flag();
        const TDraught* Before = Board.GetDraught(Col, Row);
        const int OldColor = Before ? Before->Color() : -1, OldKing = Before ? Before->King() : -1;
        const TDraught* Added = Board.AddDraught(Col, Row, ColorArg, KingArg);
        Plain.Put(Col, Row, ColorArg, KingArg);
        if (IsBorder(Col, Row) || Before) {
            Require(!Added, "AddDraught refuses a border or occupied cell", Col, Row);
            Require(Board.GetDraught(Col, Row) == Before, "a refused add keeps the piece", Col,
                    Row);
            Require(!Before || (Before->Color() == OldColor && Before->King() == OldKing),
                    "a refused add leaves the piece unchanged", Col, Row);
        } else {
            Require(Added && Board.GetDraught(Col, Row) == Added, "AddDraught places", Col, Row);
            Require(Added->Color() == (ColorArg != 0) && Added->King() == (KingArg != 0),
                    "AddDraught reads any non-zero argument as 1, without promotion", Col, Row);
        }
        break;
    }
    case Move: {
        const int FromCol = In.Coord(), FromRow = In.Coord(), ToCol = In.Coord(),
                  ToRow = In.Coord();
        const TDraught* Piece = Board.GetDraught(FromCol, FromRow);
        const bool Possible = !IsBorder(FromCol, FromRow) && !IsBorder(ToCol, ToRow) && Piece &&
                              !Board.GetDraught(ToCol, ToRow);
        const int OldKing = Piece ? Piece->King() : -1;
        const bool Moved = Board.MoveDraught(FromCol, FromRow, ToCol, ToRow);
        Plain.Move(FromCol, FromRow, ToCol, ToRow);
        Require(Moved == Possible, "MoveDraught refuses only what it must", FromCol, FromRow);
        if (Moved) {
            Require(Board.GetDraught(ToCol, ToRow) == Piece && !Board.GetDraught(FromCol, FromRow),
                    "MoveDraught carries the same piece", ToCol, ToRow);
            const bool FarRow = ToRow == (Piece->Color() != ColorWhite ? 1 : 8);
            Require(Piece->King() == (OldKing || FarRow), "a man is crowned on its far row only",
                    ToCol, ToRow);
        }
        break;
    }
    case Remove: {
        const int Col = In.Coord(), Row = In.Coord();
        Board.RemoveDraught(Col, Row);
        Plain.Remove(Col, Row);
        Require(!Board.GetDraught(Col, Row), "RemoveDraught empties the cell", Col, Row);
        break;
    }
    case King:
    case Color: {
        const bool SetsKing = Operation == King;
        const int Col = In.Coord(), Row = In.Coord();
        const std::int32_t Arg = In.Flag();
        if (TDraught* Piece = Board.GetDraught(Col, Row)) {
            if (SetsKing) {
                Piece->SetKing(Arg);
                Plain.SetKing(Col, Row, Arg);
            } else {
                Piece->SetColor(Arg);
                Plain.SetColor(Col, Row, Arg);
            }
        }
        break;
    }
    case NewGame:
        Board.NewGame();
        Plain.NewGame();
        Require(Board.CountDraughts(ColorWhite) == 12 && Board.CountDraughts(ColorBlack) == 12,
                "NewGame sets up twelve men a side");
        break;
    case Clear:
        Board.Clear();
        Plain.Clear();
        Require(Board.CountDraughts(ColorWhite) == 0 && Board.CountDraughts(ColorBlack) == 0,
                "Clear empties");
        break;
    case Find: {
        const int Col = In.Coord(), Row = In.Coord();
        for (int i = 0; i < 3; ++i)
            FreePosList(Held[i]);
        Board.FindMoves(Col, Row, Held[0], Held[1], Held[2]);
        break;
    }
    case Capturing: {
        const std::int32_t Arg = In.Flag();
        FreePosList(Held[3]);
        Held[3] = Board.GetCapturingDraughts(Arg);
        Require(Held[3].has_value(), "GetCapturingDraughts is always present");
        Require(Arg == ColorWhite || Arg == ColorBlack || Held[3]->Empty(),
                "GetCapturingDraughts matches the colour exactly");
        break;
    }
    case Count: {
        const std::int32_t Arg = In.Flag();
        Require(Arg == ColorWhite || Arg == ColorBlack || Board.CountDraughts(Arg) == 0,
                "CountDraughts matches the colour exactly");
        break;
    }
    case CanMove: {
        const std::int32_t Arg = In.Flag();
        Require(Arg == ColorWhite || Arg == ColorBlack || !Board.CanMove(Arg),
                "CanMove matches the colour exactly");
        break;
    }
    case Index: {
        const TPosList& List = Held[In.Byte() % 4];
        const int Col = In.Coord(), Row = In.Coord();
        Require(IndexOfPos(Col, Row, List) == DirectIndex(Col, Row, List),
                "IndexOfPos finds the first match", Col, Row);
        break;
    }
    case Free: {
        TPosList& List = Held[In.Byte() % 4];
        FreePosList(List);
        Require(!List, "FreePosList leaves the list absent");
        break;
    }
    }
    return Changes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    TInput In(Data, Size);
    TChessBoard Board;
    TPlainBoard Plain;
    TPosList Held[4]; // the last lists handed out, for IndexOfPos and FreePosList
    CheckBoard(Board, Plain);
    while (In.Left()) {
        if (Step(In, Board, Plain, Held))
            CheckBoard(Board, Plain);
        else
            CheckPiecesUnchanged(Board, Plain);
    }
    return 0;
}
