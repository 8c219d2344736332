#include "EnginePosition.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::uint32_t Bit(int Square) {
    return std::uint32_t{1} << Square;
}

constexpr bool Has(std::uint32_t Set, int Square) {
    return (Set >> Square) & 1u;
}

constexpr std::uint32_t FarRow(std::int32_t Color) {
    return Color == ColorWhite ? 0xF0000000u : 0x0000000Fu;
}

// Directions 0 and 1 lead towards row 8: a white man's quiet steps; 2 and 3 a black man's.
constexpr bool Forward(std::int32_t Color, int d) {
    return Color == ColorWhite ? d < 2 : d >= 2;
}

std::uint64_t Mix(std::uint64_t X) { // splitmix64's finaliser
    X ^= X >> 30;
    X *= 0xBF58476D1CE4E5B9ull;
    X ^= X >> 27;
    X *= 0x94D049BB133111EBull;
    return X ^ (X >> 31);
}

// Every capture sequence from the move's last landing, depth first in direction order. The
// moving piece is lifted off the board for the whole turn and each jumped piece leaves it at
// once, so both cells are empty for the rest of the walk.
class TCaptureWalk {
public:
    TCaptureWalk(std::uint32_t Opponents, std::uint32_t Crown, TEngineMoves& Out)
        : Opponents(Opponents), Crown(Crown), Out(Out) {}

    void From(TSquare Start, bool King, std::uint32_t Empty) {
        Move.From = Start;
        Move.Length = 0;
        Move.Captured = 0;
        StartedKing = King;
        Jumps(Start, King, Empty | Bit(Start));
    }

private:
    void Jumps(TSquare At, bool King, std::uint32_t Empty) {
        bool Any = false;
        for (int d = 0; d < 4; ++d) {
            TSquare Over = Neighbours[At][d];
            if (King)
                while (Over >= 0 && Has(Empty, Over))
                    Over = Neighbours[Over][d];
            if (Over < 0 || !Has(Opponents & ~Move.Captured, Over))
                continue;
            const TSquare Landing = Neighbours[Over][d]; // only the cell right behind
            if (Landing < 0 || !Has(Empty, Landing))
                continue;
            Any = true;
            Move.Path[Move.Length++] = Landing;
            Move.Captured |= Bit(Over);
            Jumps(Landing, King || Has(Crown, Landing), Empty | Bit(Over));
            Move.Captured &= ~Bit(Over);
            --Move.Length;
        }
        if (!Any && Move.Length > 0) {
            Move.To = At;
            Move.Crowns = King && !StartedKing;
            Out.push_back(Move);
        }
    }

    std::uint32_t Opponents, Crown;
    TEngineMoves& Out;
    TEngineMove Move;
    bool StartedKing = false;
};

} // namespace

TEnginePosition TEnginePosition::FromBoard(const TChessBoard& Board, std::int32_t ToMove) {
    TEnginePosition P;
    P.Side = ToMove == ColorWhite ? ColorWhite : ColorBlack;
    for (std::int32_t Row = 1; Row <= 8; ++Row)
        for (std::int32_t Col = 1; Col <= 8; ++Col) {
            const TDraught* D = Board.GetDraught(Col, Row);
            if (!D)
                continue;
            const TSquare S = SquareOf({Col, Row});
            if (S < 0) {
                std::fprintf(stderr, "Engine: a piece on (%d, %d), which no move reaches\n", Col,
                             Row);
                std::abort();
            }
            (D->Color() == ColorWhite ? P.White : P.Black) |= Bit(S);
            if (D->King() != DraughtMan)
                P.KingBits |= Bit(S);
        }
    return P;
}

TEnginePosition TEnginePosition::Start() {
    TEnginePosition P;
    P.White = 0x00000FFFu;
    P.Black = 0xFFF00000u;
    return P;
}

TEnginePosition TEnginePosition::FromBits(std::uint32_t White, std::uint32_t Black,
                                          std::uint32_t Kings, std::int32_t ToMove) {
    TEnginePosition P;
    P.White = White;
    P.Black = Black & ~White;
    P.KingBits = Kings & (P.White | P.Black);
    P.Side = ToMove == ColorWhite ? ColorWhite : ColorBlack;
    return P;
}

std::uint64_t TEnginePosition::Hash() const {
    return Mix(White | (std::uint64_t{Black} << 32)) ^
           Mix(KingBits | (std::uint64_t(Side + 1) << 32));
}

void TEnginePosition::Generate(TEngineMoves& Moves) const {
    Moves.clear();
    const std::uint32_t Own = Pieces(Side), Empty = ~(White | Black);
    TCaptureWalk Walk(Pieces(1 - Side), FarRow(Side), Moves);
    for (int s = 0; s < SquareCount; ++s)
        if (Has(Own, s))
            Walk.From(static_cast<TSquare>(s), Has(KingBits, s), Empty);
    if (!Moves.empty())
        return;

    TEngineMove Move;
    Move.Length = 1;
    for (int s = 0; s < SquareCount; ++s) {
        if (!Has(Own, s))
            continue;
        const bool King = Has(KingBits, s);
        Move.From = static_cast<TSquare>(s);
        for (int d = 0; d < 4; ++d) {
            if (!King && !Forward(Side, d))
                continue;
            for (TSquare To = Neighbours[s][d]; To >= 0 && Has(Empty, To); To = Neighbours[To][d]) {
                Move.To = Move.Path[0] = To;
                Move.Crowns = !King && Has(FarRow(Side), To);
                Moves.push_back(Move);
                if (!King)
                    break;
            }
        }
    }
}

bool TEnginePosition::HasCapture() const {
    const std::uint32_t Own = Pieces(Side), Opponents = Pieces(1 - Side), Empty = ~(White | Black);
    for (int s = 0; s < SquareCount; ++s) {
        if (!Has(Own, s))
            continue;
        const bool King = Has(KingBits, s);
        for (int d = 0; d < 4; ++d) {
            TSquare Over = Neighbours[s][d];
            if (King)
                while (Over >= 0 && Has(Empty, Over))
                    Over = Neighbours[Over][d];
            if (Over >= 0 && Has(Opponents, Over) && Neighbours[Over][d] >= 0 &&
                Has(Empty, Neighbours[Over][d]))
                return true;
        }
    }
    return false;
}

TEnginePosition TEnginePosition::After(const TEngineMove& Move) const {
    TEnginePosition P = *this;
    std::uint32_t& Own = Side == ColorWhite ? P.White : P.Black;
    std::uint32_t& Opponents = Side == ColorWhite ? P.Black : P.White;
    const bool WasKing = Has(KingBits, Move.From);
    Own = (Own & ~Bit(Move.From)) | Bit(Move.To);
    Opponents &= ~Move.Captured;
    P.KingBits &= ~(Move.Captured | Bit(Move.From));
    if (WasKing || Move.Crowns)
        P.KingBits |= Bit(Move.To);
    P.Side = 1 - Side;
    return P;
}

std::vector<TTurn> TEnginePosition::Turns() const {
    TEngineMoves Moves;
    Generate(Moves);
    std::vector<TTurn> Result;
    Result.reserve(Moves.size());
    for (const TEngineMove& M : Moves)
        Result.push_back(TurnOf(M));
    return Result;
}

TTurn TEnginePosition::TurnOf(const TEngineMove& Move) const {
    TTurn Turn{CellOf(Move.From), {}, Move.Capture()};
    for (int i = 0; i < Move.Length; ++i)
        Turn.Path.push_back(CellOf(Move.Path[i]));
    return Turn;
}

bool TEnginePosition::Play(const TTurn& Turn) {
    TEngineMoves Moves;
    Generate(Moves);
    for (const TEngineMove& M : Moves)
        if (TurnOf(M) == Turn) {
            *this = After(M);
            return true;
        }
    return false;
}

void TEnginePosition::ToBoard(TChessBoard& Board) const {
    Board.Clear();
    for (int s = 0; s < SquareCount; ++s)
        if (Has(White | Black, s)) {
            const TBoardPos C = CellOf(static_cast<TSquare>(s));
            Board.AddDraught(C.Col, C.Row, Has(White, s) ? ColorWhite : ColorBlack,
                             Has(KingBits, s) ? DraughtKing : DraughtMan);
        }
}

namespace {

std::uint64_t PerftFrom(const TEnginePosition& P, int Depth, std::vector<TEngineMoves>& Stack) {
    TEngineMoves& Moves = Stack[Depth];
    P.Generate(Moves);
    if (Depth == 1)
        return Moves.size();
    std::uint64_t Count = 0;
    for (const TEngineMove& M : Moves)
        Count += PerftFrom(P.After(M), Depth - 1, Stack);
    return Count;
}

} // namespace

std::uint64_t TEnginePosition::Perft(int Depth) const {
    if (Depth <= 0)
        return 1;
    std::vector<TEngineMoves> Stack(static_cast<std::size_t>(Depth) + 1);
    return PerftFrom(*this, Depth, Stack);
}
