#include "Endgame.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int ManCells = 28; // a man never stands on the row where it would be crowned

constexpr auto Binomials = [] {
    std::array<std::array<std::uint64_t, 6>, 33> C{};
    for (int n = 0; n <= 32; ++n) {
        C[n][0] = 1;
        for (int k = 1; k <= 5 && k <= n; ++k)
            C[n][k] = C[n - 1][k - 1] + (k <= n - 1 ? C[n - 1][k] : 0);
    }
    return C;
}();

constexpr std::uint32_t Bit(int Square) {
    return std::uint32_t{1} << Square;
}

// The combination's rank among all sets of Count cells of 0..Cells-1, by the colex order.
std::uint64_t RankOf(std::uint32_t Set, int Shift) {
    std::uint64_t Rank = 0;
    int i = 1;
    for (; Set; Set &= Set - 1, ++i)
        Rank += Binomials[std::countr_zero(Set) - Shift][i];
    return Rank;
}

// Every set of Count cells out of Cells, by rank, moved up by Shift squares.
std::vector<std::uint32_t> Sets(int Cells, int Count, int Shift) {
    std::vector<std::uint32_t> All;
    All.reserve(Binomials[Cells][Count]);
    for (std::uint64_t Rank = 0; Rank < Binomials[Cells][Count]; ++Rank) {
        std::uint64_t Left = Rank;
        std::uint32_t Set = 0;
        for (int k = Count; k >= 1; --k) {
            int r = k - 1;
            while (r + 1 < Cells && Binomials[r + 1][k] <= Left)
                ++r;
            Left -= Binomials[r][k];
            Set |= Bit(r + Shift);
        }
        All.push_back(Set);
    }
    return All;
}

// The stored byte: 0 a draw (or a cell shared by two pieces), else 1 + plies to the end; an odd
// count of plies is a win for the side to move, an even one a loss.
TTableValue ValueOf(std::uint8_t Byte) {
    if (Byte == 0)
        return {};
    const int Plies = Byte - 1;
    return {Plies % 2 == 1 ? TTableValue::Win : TTableValue::Loss, Plies};
}

constexpr int MostPlies = 250;

// Per position while a material is built.
enum : std::uint8_t { Valid = 1, Final = 2, HasWin = 4, DrawChild = 8 };

} // namespace

TMaterial TMaterial::Of(const TEnginePosition& P) {
    const std::uint32_t W = P.Pieces(ColorWhite), B = P.Pieces(ColorBlack), K = P.Kings();
    return {std::popcount(W & ~K), std::popcount(W & K), std::popcount(B & ~K),
            std::popcount(B & K)};
}

int TEndgameTables::Code(const TMaterial& M) {
    return M.WhiteMen + 5 * (M.WhiteKings + 5 * (M.BlackMen + 5 * M.BlackKings));
}

TEndgameTables::TIndexed TEndgameTables::IndexOf(const TMaterial& M, const TEnginePosition& P) {
    const std::uint32_t W = P.Pieces(ColorWhite), B = P.Pieces(ColorBlack), K = P.Kings();
    const std::uint32_t WhiteMen = W & ~K, BlackMen = B & ~K;
    if ((WhiteMen & 0xF0000000u) || (BlackMen & 0x0000000Fu))
        return {0, false};
    std::uint64_t Index = RankOf(WhiteMen, 0);
    Index = Index * Binomials[32][M.WhiteKings] + RankOf(W & K, 0);
    Index = Index * Binomials[ManCells][M.BlackMen] + RankOf(BlackMen, 4);
    Index = Index * Binomials[32][M.BlackKings] + RankOf(B & K, 0);
    return {Index * 2 + static_cast<std::uint64_t>(P.ToMove()), true};
}

std::optional<TTableValue> TEndgameTables::Probe(const TEnginePosition& P) const {
    const TMaterial M = TMaterial::Of(P);
    if (M.Pieces() > Built)
        return std::nullopt;
    const bool WhiteHas = M.WhiteMen + M.WhiteKings > 0, BlackHas = M.BlackMen + M.BlackKings > 0;
    if (!(P.ToMove() == ColorWhite ? WhiteHas : BlackHas))
        return TTableValue{TTableValue::Loss, 0};
    if (!WhiteHas || !BlackHas)
        return std::nullopt;
    const std::vector<std::uint8_t>& Table = Values[Code(M)];
    const TIndexed I = IndexOf(M, P);
    if (!I.Valid || I.Index >= Table.size())
        return std::nullopt;
    return ValueOf(Table[I.Index]);
}

bool TEndgameTables::Build(int Pieces, std::stop_token Stop) {
    Built = 0;
    Materials.clear();
    for (auto& V : Values)
        V.clear();
    Pieces = std::clamp(Pieces, 0, MostPieces);
    // Fewest pieces first, and of as many, fewest men: a capture and a crowning both lead to a
    // material built before.
    std::vector<TMaterial> Order;
    for (int n = 2; n <= Pieces; ++n)
        for (int Men = 0; Men <= n; ++Men)
            for (int White = 1; White < n; ++White)
                for (int WhiteMen = 0; WhiteMen <= White; ++WhiteMen) {
                    const int BlackMen = Men - WhiteMen, Black = n - White;
                    if (BlackMen >= 0 && BlackMen <= Black)
                        Order.push_back({WhiteMen, White - WhiteMen, BlackMen, Black - BlackMen});
                }
    for (const TMaterial& M : Order) {
        Built = M.Pieces(); // the probes of this material's children see the ones built so far
        if (!BuildMaterial(M, Stop)) {
            Built = 0;
            return false;
        }
    }
    Built = Pieces;
    return true;
}

bool TEndgameTables::BuildMaterial(const TMaterial& M, std::stop_token& Stop) {
    const std::vector<std::uint32_t> WM = Sets(ManCells, M.WhiteMen, 0),
                                     WK = Sets(32, M.WhiteKings, 0),
                                     BM = Sets(ManCells, M.BlackMen, 4),
                                     BK = Sets(32, M.BlackKings, 0);
    const std::uint64_t Size = 2 * WM.size() * WK.size() * BM.size() * BK.size();
    std::vector<std::uint8_t>& Table = Values[Code(M)];
    Table.assign(Size, 0);
    std::vector<std::uint8_t> Flags(Size, 0), Count(Size, 0), LongestChildWin(Size, 0);
    std::vector<std::vector<std::uint32_t>> Buckets(MostPlies + 2);
    TMaterialFigures Figures{M, Size};

    auto PositionAt = [&](std::uint64_t Index) {
        const std::int32_t Side = static_cast<std::int32_t>(Index % 2);
        std::uint64_t Rest = Index / 2;
        const std::uint32_t bk = BK[Rest % BK.size()];
        Rest /= BK.size();
        const std::uint32_t bm = BM[Rest % BM.size()];
        Rest /= BM.size();
        const std::uint32_t wk = WK[Rest % WK.size()];
        Rest /= WK.size();
        const std::uint32_t wm = WM[Rest];
        return TEnginePosition::FromBits(wm | wk, bm | bk, wk | bk, Side);
    };

    TEngineMoves Moves;
    for (std::uint64_t i = 0; i < Size; ++i) {
        if ((i & 0x3FF) == 0 && Stop.stop_requested())
            return false; // a thousand positions: a fraction of a millisecond
        const TEnginePosition P = PositionAt(i);
        if (std::popcount(P.Pieces(ColorWhite)) + std::popcount(P.Pieces(ColorBlack)) != M.Pieces())
            continue; // two pieces on one cell
        Flags[i] = Valid;
        ++Figures.Positions;
        P.Generate(Moves);
        int BestWin = MostPlies + 1, Longest = -1;
        for (const TEngineMove& Move : Moves) {
            if (!Move.Capture() && !Move.Crowns) {
                ++Count[i];
                continue;
            }
            const std::optional<TTableValue> Child = Probe(P.After(Move));
            if (!Child) {
                std::fprintf(stderr, "Endgame: a child of a position is in no table\n");
                std::abort();
            }
            if (Child->Kind == TTableValue::Loss)
                BestWin = std::min(BestWin, Child->Plies + 1);
            else if (Child->Kind == TTableValue::Win)
                Longest = std::max(Longest, Child->Plies);
            else
                Flags[i] |= DrawChild;
        }
        LongestChildWin[i] = static_cast<std::uint8_t>(std::max(Longest, 0));
        if (BestWin <= MostPlies) {
            Flags[i] |= HasWin;
            Buckets[BestWin].push_back(static_cast<std::uint32_t>(i));
        } else if (Count[i] == 0 && !(Flags[i] & DrawChild)) {
            Buckets[Moves.empty() ? 0 : Longest + 1].push_back(static_cast<std::uint32_t>(i));
        }
    }

    // The positions settled ply by ply: a position lost in d makes each of its predecessors won
    // in d + 1; a position won in d counts off one of its predecessors' open turns, and one left
    // with none open, and nothing better, is lost one ply beyond its longest.
    for (int Plies = 0; Plies <= MostPlies; ++Plies) {
        if (Stop.stop_requested())
            return false;
        for (std::size_t b = 0; b < Buckets[Plies].size(); ++b) {
            if ((b & 0x3FF) == 0 && Stop.stop_requested())
                return false;
            const std::uint32_t i = Buckets[Plies][b];
            if (Flags[i] & Final)
                continue;
            Flags[i] |= Final;
            Table[i] = static_cast<std::uint8_t>(Plies + 1);
            const bool Lost = Plies % 2 == 0;
            const TEnginePosition P = PositionAt(i);
            const std::int32_t Mover = 1 - P.ToMove(); // of the turn that led here
            const std::uint32_t Own = P.Pieces(Mover), Empty = ~(P.Pieces(0) | P.Pieces(1));
            auto Predecessor = [&](int From, int To) {
                const std::uint32_t Moved = (Own & ~Bit(To)) | Bit(From);
                const std::uint32_t Kings =
                    (P.Kings() & Bit(To)) ? (P.Kings() & ~Bit(To)) | Bit(From) : P.Kings();
                const TEnginePosition Q = TEnginePosition::FromBits(
                    Mover == ColorWhite ? Moved : P.Pieces(ColorWhite),
                    Mover == ColorBlack ? Moved : P.Pieces(ColorBlack), Kings, Mover);
                if (Q.HasCapture()) // the quiet turn was not open there
                    return;
                const std::uint64_t q = IndexOf(M, Q).Index;
                if (Flags[q] & Final)
                    return;
                if (Lost) {
                    Flags[q] |= HasWin;
                    Buckets[Plies + 1].push_back(static_cast<std::uint32_t>(q));
                } else {
                    LongestChildWin[q] =
                        static_cast<std::uint8_t>(std::max<int>(LongestChildWin[q], Plies));
                    if (--Count[q] == 0 && !(Flags[q] & (HasWin | DrawChild)))
                        Buckets[LongestChildWin[q] + 1].push_back(static_cast<std::uint32_t>(q));
                }
            };
            for (std::uint32_t Set = Own; Set; Set &= Set - 1) {
                const int To = std::countr_zero(Set);
                if (P.Kings() & Bit(To)) {
                    for (int d = 0; d < 4; ++d)
                        for (TSquare From = Neighbours[To][d]; From >= 0 && (Empty & Bit(From));
                             From = Neighbours[From][d])
                            Predecessor(From, To);
                } else {
                    // A man comes from one row behind it: white from below, black from above.
                    for (int d = Mover == ColorWhite ? 2 : 0, e = d + 2; d < e; ++d) {
                        const TSquare From = Neighbours[To][d];
                        if (From >= 0 && (Empty & Bit(From)))
                            Predecessor(From, To);
                    }
                }
            }
        }
        Buckets[Plies].clear();
        Buckets[Plies].shrink_to_fit();
    }
    if (!Buckets[MostPlies + 1].empty()) {
        std::fprintf(stderr, "Endgame: a line longer than %d plies\n", MostPlies);
        std::abort();
    }
    for (std::uint64_t i = 0; i < Size; ++i) {
        if (!(Flags[i] & Valid))
            continue;
        if (!(Flags[i] & Final)) {
            Table[i] = 0; // neither side can force the end
            ++Figures.Draws;
            continue;
        }
        const TTableValue V = ValueOf(Table[i]);
        ++(V.Kind == TTableValue::Win ? Figures.Wins : Figures.Losses);
        if (V.Kind == TTableValue::Win)
            Figures.LongestWin = std::max(Figures.LongestWin, V.Plies);
    }
    Materials.push_back(Figures);
    return true;
}

std::uint64_t TEndgameTables::Bytes() const {
    std::uint64_t Total = 0;
    for (const auto& V : Values)
        Total += V.size();
    return Total;
}
