#include "Draughts.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// A coordinate outside the grid is a programming error, never a position to report: stop loudly
// in every build type rather than touch memory beside the grid.
void CheckOnGrid(std::int32_t Col, std::int32_t Row) {
    if (Col >= 0 && Col <= 9 && Row >= 0 && Row <= 9)
        return;
    std::fprintf(stderr, "Draughts: cell (%d, %d) lies outside the grid 0..9\n", Col, Row);
    std::abort();
}

[[noreturn]] void ListOverflow() {
    std::fprintf(stderr, "Draughts: a point list cannot hold more than %d cells\n",
                 TBoardPosList::Capacity);
    std::abort();
}

bool IsFarRow(std::int32_t Color, std::int32_t Row) {
    return (Color == ColorWhite && Row == 8) || (Color == ColorBlack && Row == 1);
}

// Visits the cells of Color's pieces row by row from row 1, each row by rising column, until
// Visit(Col, Row) answers true; whether it did is the answer. The order is the one the callers'
// lists have always had.
template <typename TVisit>
bool ScanPieces(const TChessBoard& Board, std::int32_t Color, TVisit&& Visit) {
    for (std::int32_t Row = 1; Row <= 8; ++Row)
        for (std::int32_t Col = 1; Col <= 8; ++Col) {
            const TDraught* P = Board.GetDraught(Col, Row);
            if (P && P->Color() == Color && Visit(Col, Row))
                return true;
        }
    return false;
}

} // namespace

TBoardPosList::TBoardPosList(std::initializer_list<TBoardPos> Cells) {
    for (TBoardPos Pos : Cells)
        Add(Pos);
}

TBoardPosList& TBoardPosList::operator=(const TBoardPosList& Other) {
    for (int i = 0; i < Other.Size; ++i)
        Items[i] = Other.Items[i];
    Size = Other.Size;
    return *this;
}

void TBoardPosList::Add(TBoardPos Pos) {
    if (Size == Capacity)
        ListOverflow();
    Items[Size++] = Pos;
}

const TBoardPos& TBoardPosList::operator[](int Index) const {
    if (Index < 0 || Index >= Size) {
        std::fprintf(stderr, "Draughts: index %d outside a point list of %d cells\n", Index, Size);
        std::abort();
    }
    return Items[Index];
}

bool operator==(const TBoardPosList& A, const TBoardPosList& B) {
    if (A.Size != B.Size)
        return false;
    for (int i = 0; i < A.Size; ++i)
        if (A.Items[i] != B.Items[i])
            return false;
    return true;
}

void FreePosList(TPosList& List) {
    List.reset();
}

std::int32_t IndexOfPos(std::int32_t Col, std::int32_t Row, const TPosList& List) {
    if (!List)
        return -1;
    for (int i = 0; i < List->Count(); ++i)
        if ((*List)[i] == TBoardPos{Col, Row})
            return i;
    return -1;
}

TDraught::TDraught(std::int32_t Color) {
    SetColor(Color);
    SetKing(DraughtMan);
}

void TDraught::SetColor(std::int32_t Color) {
    if (Color == ColorWhite) {
        FColor = ColorWhite;
        FDirections = {1, 2};
    } else {
        FColor = ColorBlack;
        FDirections = {3, 4};
    }
    if (FKing == DraughtKing)
        FDirections = {1, 2, 3, 4};
}

void TDraught::SetKing(std::int32_t King) {
    FKing = King == DraughtMan ? DraughtMan : DraughtKing;
    SetColor(FColor);
}

TChessBoard::TChessBoard() {
    for (std::int32_t Row = 0; Row <= 9; ++Row)
        for (std::int32_t Col = 0; Col <= 9; ++Col) {
            TBoardCell& C = Cells[Row][Col];
            if (Col == 0 || Col == 9 || Row == 0 || Row == 9)
                C.Kind = KindBorder;
            else
                C.Kind = (Col % 2 == Row % 2) ? 1 : 0;
        }
}

TChessBoard::~TChessBoard() {
    Clear();
}

TBoardCell& TChessBoard::Cell(std::int32_t Col, std::int32_t Row) {
    CheckOnGrid(Col, Row);
    return Cells[Row][Col];
}

const TBoardCell& TChessBoard::Cell(std::int32_t Col, std::int32_t Row) const {
    CheckOnGrid(Col, Row);
    return Cells[Row][Col];
}

TDraught* TChessBoard::AddDraught(std::int32_t Col, std::int32_t Row, std::int32_t Color,
                                  std::int32_t King) {
    TBoardCell& C = Cell(Col, Row);
    if (C.Kind == KindBorder || C.Draught)
        return nullptr;
    C.Draught = std::make_unique<TDraught>(Color);
    C.Draught->SetKing(King);
    return C.Draught.get();
}

void TChessBoard::RemoveDraught(std::int32_t Col, std::int32_t Row) {
    Cell(Col, Row).Draught.reset();
}

TDraught* TChessBoard::GetDraught(std::int32_t Col, std::int32_t Row) {
    return Cell(Col, Row).Draught.get();
}

const TDraught* TChessBoard::GetDraught(std::int32_t Col, std::int32_t Row) const {
    return Cell(Col, Row).Draught.get();
}

std::unique_ptr<TDraught> TChessBoard::SetDraught(std::int32_t Col, std::int32_t Row,
                                                  std::unique_ptr<TDraught> Draught) {
    TBoardCell& C = Cell(Col, Row);
    std::unique_ptr<TDraught> Displaced = std::exchange(C.Draught, std::move(Draught));
    if (C.Draught && IsFarRow(C.Draught->Color(), Row))
        C.Draught->SetKing(DraughtKing);
    return Displaced;
}

std::int32_t TChessBoard::GetKind(std::int32_t Col, std::int32_t Row) const {
    return Cell(Col, Row).Kind;
}

void TChessBoard::Clear() {
    for (std::int32_t Row = 0; Row <= 9; ++Row)
        for (std::int32_t Col = 0; Col <= 9; ++Col)
            RemoveDraught(Col, Row);
}

void TChessBoard::NewGame() {
    Clear();
    for (std::int32_t Col = 1; Col <= 8; ++Col) {
        if (Col % 2 == 1) {
            AddDraught(Col, 2, ColorWhite, DraughtMan);
        } else {
            AddDraught(Col, 1, ColorWhite, DraughtMan);
            AddDraught(Col, 3, ColorWhite, DraughtMan);
        }
    }
    for (std::int32_t Col = 1; Col <= 8; ++Col) {
        if (Col % 2 == 0) {
            AddDraught(Col, 7, ColorBlack, DraughtMan);
        } else {
            AddDraught(Col, 8, ColorBlack, DraughtMan);
            AddDraught(Col, 6, ColorBlack, DraughtMan);
        }
    }
}

bool TChessBoard::MoveDraught(std::int32_t FromCol, std::int32_t FromRow, std::int32_t ToCol,
                              std::int32_t ToRow) {
    if (Cell(FromCol, FromRow).Kind == KindBorder || Cell(ToCol, ToRow).Kind == KindBorder)
        return false;
    if (!Cell(FromCol, FromRow).Draught || Cell(ToCol, ToRow).Draught)
        return false;
    std::unique_ptr<TDraught> Piece = SetDraught(FromCol, FromRow, nullptr);
    std::unique_ptr<TDraught> Nothing = SetDraught(ToCol, ToRow, std::move(Piece));
    (void)Nothing; // the destination was checked to be empty
    return true;
}

void TChessBoard::FindMoves(std::int32_t Col, std::int32_t Row, TPosList& Moves, TPosList& Landings,
                            TPosList& Captured) const {
    Moves.reset();
    Landings.reset();
    Captured.reset();
    const TDraught* P = GetDraught(Col, Row);
    if (!P)
        return;
    Moves.emplace();
    Landings.emplace();
    Captured.emplace();
    for (int d = 1; d <= 4; ++d) {
        const TDirStep Step = DirSteps[d];
        // The border ring ends every walk, so the walk needs no bounds test of its own.
        for (std::int32_t k = 1;; ++k) {
            const std::int32_t C = Col + k * Step.DX, R = Row + k * Step.DY;
            const TBoardCell& Here = Cell(C, R);
            if (Here.Kind == KindBorder)
                break;
            if (!Here.Draught) {
                if (!P->Directions().Contains(d))
                    break;
                Moves->Add({C, R});
                if (P->King() == DraughtMan)
                    break;
                continue;
            }
            if (Here.Draught->Color() == P->Color())
                break;
            const TBoardCell& Beyond = Cell(C + Step.DX, R + Step.DY); // the one cell behind it
            if (Beyond.Kind != KindBorder && !Beyond.Draught) {
                Captured->Add({C, R});
                Landings->Add({C + Step.DX, R + Step.DY});
            }
            break;
        }
    }
}

// One set of lists serves the whole scan. FindMoves makes them anew for each piece, which is
// cheap: an empty list leaves its inline cells unset.
TPosList TChessBoard::GetCapturingDraughts(std::int32_t Color) const {
    TPosList Result{std::in_place};
    TPosList Moves, Landings, Captured;
    ScanPieces(*this, Color, [&](std::int32_t Col, std::int32_t Row) {
        FindMoves(Col, Row, Moves, Landings, Captured);
        if (!Landings->Empty())
            Result->Add({Col, Row});
        return false;
    });
    return Result;
}

std::int32_t TChessBoard::CountDraughts(std::int32_t Color) const {
    std::int32_t Count = 0;
    ScanPieces(*this, Color, [&](std::int32_t, std::int32_t) {
        ++Count;
        return false;
    });
    return Count;
}

bool TChessBoard::CanMove(std::int32_t Color) const {
    TPosList Moves, Landings, Captured;
    return ScanPieces(*this, Color, [&](std::int32_t Col, std::int32_t Row) {
        FindMoves(Col, Row, Moves, Landings, Captured);
        return !Moves->Empty() || !Landings->Empty();
    });
}
