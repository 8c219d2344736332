#include "Engine.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <thread>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

constexpr int ManValue = 100;
constexpr int KingValue = 300;
constexpr int MaxPly = 96;
constexpr int Infinity = WinScore + 1;

constexpr std::uint32_t MainDiagonal = [] { // the long road a1-h8: column + row = 9
    std::uint32_t Set = 0;
    for (int Col = 1; Col <= 8; ++Col)
        Set |= std::uint32_t{1} << SquareOf({Col, 9 - Col});
    return Set;
}();

constexpr std::uint32_t Centre = [] {
    std::uint32_t Set = 0;
    for (int Row = 3; Row <= 6; ++Row)
        for (int Col = 3; Col <= 6; ++Col)
            if (SquareOf({Col, Row}) >= 0)
                Set |= std::uint32_t{1} << SquareOf({Col, Row});
    return Set;
}();

// What a man gains by each row it has come up from its own back row (index 0): the nearer the
// crowning row, the harder it is to stop.
constexpr std::array<int, 8> Advance{0, 0, 3, 6, 10, 15, 22, 0};

int Count(std::uint32_t Set) {
    return std::popcount(Set);
}

int RowOf(int Square) {
    return Square / 4;
}

// How many rows a man of Color has come up.
int Rank(std::int32_t Color, int Square) {
    return Color == ColorWhite ? RowOf(Square) : 7 - RowOf(Square);
}

int Distance(int A, int B) {
    const TBoardPos PA = CellOf(static_cast<TSquare>(A)), PB = CellOf(static_cast<TSquare>(B));
    return std::max(std::abs(PA.Col - PB.Col), std::abs(PA.Row - PB.Row));
}

template <class Body> void ForEachSquare(std::uint32_t Set, Body&& Do) {
    for (; Set; Set &= Set - 1)
        Do(std::countr_zero(Set));
}

int MaterialOf(const TEnginePosition& P) {
    const std::uint32_t Us = P.Pieces(P.ToMove()), Them = P.Pieces(1 - P.ToMove());
    return ManValue * (Count(Us) - Count(Them)) +
           (KingValue - ManValue) * (Count(Us & P.Kings()) - Count(Them & P.Kings()));
}

// One side's material and placing, from that side's own view.
int SideTerms(const TEnginePosition& P, std::int32_t Color) {
    const std::uint32_t Pieces = P.Pieces(Color), Kings = Pieces & P.Kings(), Men = Pieces & ~Kings;
    int Score = ManValue * Count(Men) + KingValue * Count(Kings);
    ForEachSquare(Men, [&](int s) { Score += Advance[Rank(Color, s)]; });
    Score += 4 * Count(Men & Centre);
    // Men at home keep the other side's men from crowning, as long as there are such men.
    const std::uint32_t Home = Color == ColorWhite ? 0x0000000Fu : 0xF0000000u;
    if (P.Pieces(1 - Color) & ~P.Kings())
        Score += 5 * Count(Men & Home);
    Score += 20 * Count(Kings & MainDiagonal);
    return Score;
}

// The side ahead wants to trade down and to bring its kings to the other side's pieces: with no
// draw rule, a won ending is won only by a side that makes progress.
int Progress(const TEnginePosition& P, std::int32_t Strong, int Lead) {
    const std::uint32_t Weak = P.Pieces(1 - Strong);
    const int Total = Count(P.Pieces(Strong) | Weak);
    int Score = Lead * (24 - Total) / 64;
    if (Count(Weak) <= 6)
        ForEachSquare(P.Pieces(Strong) & P.Kings(), [&](int k) {
            int Nearest = 8;
            ForEachSquare(Weak, [&](int w) { Nearest = std::min(Nearest, Distance(k, w)); });
            Score -= 2 * Nearest;
        });
    return Score;
}

// All zero is an empty entry: no position hashes to key 0 but by a chance of 2^-64.
struct TEntry {
    std::uint64_t Key;
    std::uint32_t Captured;
    std::int16_t Score;
    std::int8_t Depth;
    std::uint8_t Bound;
    TSquare From, To;
};

// The table comes from calloc, whose large blocks are pages the system hands out zeroed as they
// are first touched: a value-initialised vector writes all of them before the search begins,
// some 30 ms for Master's table, during which a stop would go unanswered.
class TTable {
public:
    explicit TTable(int Bits)
        : Size(std::size_t{1} << Bits),
          Entries(static_cast<TEntry*>(std::calloc(Size, sizeof(TEntry)))) {
        if (!Entries)
            throw std::bad_alloc();
    }
    TEntry& operator[](std::uint64_t Hash) { return Entries.get()[Hash & (Size - 1)]; }

private:
    struct TFree {
        void operator()(TEntry* P) const { std::free(P); }
    };
    std::size_t Size;
    std::unique_ptr<TEntry, TFree> Entries;
};

enum : std::uint8_t { BoundUpper = 1, BoundLower = 2, BoundExact = 3 };

// Mate scores are kept relative to the node that stores them.
int ToTable(int Score, int Ply) {
    return Score > WonGame ? Score + Ply : Score < -WonGame ? Score - Ply : Score;
}
int FromTable(int Score, int Ply) {
    return Score > WonGame ? Score - Ply : Score < -WonGame ? Score + Ply : Score;
}

// A position before the last capture or man's move can never come back: only positions with
// the same men and the same number of pieces are worth comparing.
struct TTrail {
    std::uint64_t Hash;
    std::uint64_t Men;
    int Pieces;

    static TTrail Of(const TEnginePosition& P) {
        const std::uint32_t W = P.Pieces(ColorWhite), B = P.Pieces(ColorBlack);
        return {P.Hash(), (W & ~P.Kings()) | (std::uint64_t{B & ~P.Kings()} << 32), Count(W | B)};
    }
};

class TSearch {
public:
    TSearch(const TSearchLimits& Limits, TTable& Table, const TEndgameTables* Endgames,
            std::stop_token Stop, std::span<const TEnginePosition> History)
        : Limits(Limits), Stop(std::move(Stop)), Started(TClock::now()), Table(Table),
          Endgames(Endgames), MoveStack(MaxPly + 1) {
        for (const TEnginePosition& P : History)
            Trail.push_back(TTrail::Of(P));
    }

    TSearchOutcome Run(const TEnginePosition& Root, std::uint64_t Dice);

private:
    bool OutOfTime() {
        if (Stop.stop_requested())
            return true;
        return Limits.Hard.count() > 0 && TClock::now() - Started >= Limits.Hard;
    }

    std::optional<TTableValue> Probe(const TEnginePosition& P) const {
        if (!Endgames || Count(P.Pieces(ColorWhite) | P.Pieces(ColorBlack)) > Endgames->Pieces())
            return std::nullopt;
        return Endgames->Probe(P);
    }

    // A known end counts as the search's own: the plies to it from the root.
    static int ScoreOf(const TTableValue& V, int Ply) {
        const int End = WinScore - Ply - V.Plies;
        return V.Kind == TTableValue::Win ? End : V.Kind == TTableValue::Loss ? -End : 0;
    }

    bool Repeated(const TTrail& Here) const {
        for (auto It = Trail.rbegin(); It != Trail.rend(); ++It) {
            if (It->Men != Here.Men || It->Pieces != Here.Pieces)
                return false;
            if (It->Hash == Here.Hash)
                return true;
        }
        return false;
    }

    void Order(const TEnginePosition& P, TEngineMoves& Moves, const TEntry* Hit, int Ply);
    int Search(const TEnginePosition& P, int Depth, int Alpha, int Beta, int Ply);
    int Child(const TEnginePosition& P, const TEngineMove& M, int Depth, int Alpha, int Beta,
              int Ply) {
        Trail.push_back(TTrail::Of(P));
        const int Score = -Search(P.After(M), Depth, -Beta, -Alpha, Ply + 1);
        Trail.pop_back();
        return Score;
    }

    const TSearchLimits& Limits;
    std::stop_token Stop;
    TClock::time_point Started;
    TTable& Table;
    const TEndgameTables* Endgames; // none, or complete
    std::vector<TEngineMoves> MoveStack;
    std::vector<std::vector<int>> OrderKeys = std::vector<std::vector<int>>(MaxPly + 1);
    std::vector<TTrail> Trail;
    std::array<std::array<TEngineMove, 2>, MaxPly + 1> Killers{};
    std::array<std::array<int, SquareCount>, SquareCount> Successes{};
    std::uint64_t Nodes = 0;
    bool Aborted = false;
    // Material alone at the leaves, the table neither read nor written: what a turn costs.
    bool MaterialOnly = false;
};

void TSearch::Order(const TEnginePosition& P, TEngineMoves& Moves, const TEntry* Hit, int Ply) {
    std::vector<int>& Keys = OrderKeys[Ply];
    Keys.resize(Moves.size());
    for (std::size_t i = 0; i < Moves.size(); ++i) {
        const TEngineMove& M = Moves[i];
        int Key;
        if (Hit && M.From == Hit->From && M.To == Hit->To && M.Captured == Hit->Captured)
            Key = 1 << 30;
        else if (M.Capture())
            Key = (1 << 28) + 1000 * Count(M.Captured) + 500 * Count(M.Captured & P.Kings());
        else if (M.Crowns)
            Key = 1 << 27;
        else if (M.SameAs(Killers[Ply][0]))
            Key = (1 << 26) + 1;
        else if (M.SameAs(Killers[Ply][1]))
            Key = 1 << 26;
        else
            Key = std::min(Successes[M.From][M.To], (1 << 26) - 1); // below the killers
        Keys[i] = Key;
    }
    // Insertion sort: the lists are short, it needs no memory, and equal keys keep their order,
    // so the search is the same from run to run.
    for (std::size_t i = 1; i < Moves.size(); ++i)
        for (std::size_t j = i; j > 0 && Keys[j - 1] < Keys[j]; --j) {
            std::swap(Keys[j - 1], Keys[j]);
            std::swap(Moves[j - 1], Moves[j]);
        }
}

int TSearch::Search(const TEnginePosition& P, int Depth, int Alpha, int Beta, int Ply) {
    if ((++Nodes & 255) == 0 && OutOfTime())
        Aborted = true;
    if (Aborted)
        return 0;
    const TTrail Here = TTrail::Of(P);
    if (Repeated(Here))
        return 0;
    if (const std::optional<TTableValue> Known = Probe(P))
        return ScoreOf(*Known, Ply);
    TEngineMoves& Moves = MoveStack[Ply];
    P.Generate(Moves);
    if (Moves.empty())
        return -WinScore + Ply;
    // Captures are compulsory, so a position with one on offer is never quiet: the search goes
    // on through whole capture sequences before it trusts the evaluation.
    if (Ply >= MaxPly || (Depth <= 0 && !Moves.front().Capture()))
        return MaterialOnly ? MaterialOf(P) : Evaluate(P);

    TEntry Scratch{};
    TEntry& Slot = MaterialOnly ? Scratch : Table[Here.Hash];
    const TEntry* Hit = Slot.Key == Here.Hash ? &Slot : nullptr;
    if (Hit && Hit->Depth >= Depth) {
        const int Stored = FromTable(Hit->Score, Ply);
        if (Hit->Bound == BoundExact || (Hit->Bound == BoundLower && Stored >= Beta) ||
            (Hit->Bound == BoundUpper && Stored <= Alpha))
            return Stored;
    }
    Order(P, Moves, Hit, Ply);

    // A forced reply costs no depth: forced lines are where shots hide.
    const int Next = Moves.size() == 1 && Depth > 0 ? Depth : Depth - 1;
    const int AlphaIn = Alpha;
    int Best = -Infinity;
    TEngineMove BestMove = Moves.front();
    for (std::size_t i = 0; i < Moves.size(); ++i) {
        const TEngineMove M = Moves[i]; // the list is reused below this node
        int Score;
        if (i == 0) {
            Score = Child(P, M, Next, Alpha, Beta, Ply);
        } else {
            Score = Child(P, M, Next, Alpha, Alpha + 1, Ply);
            if (Score > Alpha && Score < Beta)
                Score = Child(P, M, Next, Alpha, Beta, Ply);
        }
        if (Aborted)
            return 0;
        if (Score > Best) {
            Best = Score;
            BestMove = M;
        }
        if (Score > Alpha)
            Alpha = Score;
        if (Alpha >= Beta) {
            if (!M.Capture()) {
                if (!M.SameAs(Killers[Ply][0])) {
                    Killers[Ply][1] = Killers[Ply][0];
                    Killers[Ply][0] = M;
                }
                Successes[M.From][M.To] += Depth * Depth;
            }
            break;
        }
    }
    Slot = {Here.Hash,
            BestMove.Captured,
            static_cast<std::int16_t>(ToTable(Best, Ply)),
            static_cast<std::int8_t>(std::clamp(Depth, 0, 127)),
            Best >= Beta     ? BoundLower
            : Best > AlphaIn ? BoundExact
                             : BoundUpper,
            BestMove.From,
            BestMove.To};
    return Best;
}

TSearchOutcome TSearch::Run(const TEnginePosition& Root, std::uint64_t Dice) {
    TSearchOutcome Outcome;
    TEngineMoves Moves;
    Root.Generate(Moves);
    if (Moves.empty()) {
        Outcome.Score = -WinScore;
        return Outcome;
    }
    TEngineMove Chosen = Moves.front();
    std::vector<int> Scores(Moves.size(), -Infinity);
    const TTrail RootTrail = TTrail::Of(Root);

    for (int Depth = 1; Depth <= Limits.MaxDepth && !Aborted; ++Depth) {
        int Alpha = -Infinity;
        bool Finished = true;
        for (std::size_t i = 0; i < Moves.size(); ++i) {
            Trail.push_back(RootTrail);
            int Score;
            if (i == 0) {
                Score = -Search(Root.After(Moves[i]), Depth - 1, -Infinity, -Alpha, 1);
            } else {
                Score = -Search(Root.After(Moves[i]), Depth - 1, -Alpha - 1, -Alpha, 1);
                if (Score > Alpha && !Aborted)
                    Score = -Search(Root.After(Moves[i]), Depth - 1, -Infinity, -Alpha, 1);
            }
            Trail.pop_back();
            if (Aborted) {
                Finished = false;
                break;
            }
            if (Score > Alpha) {
                Alpha = Score;
                // The best so far goes first, so the next iteration starts from it.
                std::rotate(Moves.begin(), Moves.begin() + static_cast<std::ptrdiff_t>(i),
                            Moves.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                Chosen = Moves.front();
                Outcome.Score = Score;
            }
        }
        if (!Finished)
            break;
        Outcome.Depth = Depth;
        if (std::abs(Outcome.Score) > WonGame && WinScore - std::abs(Outcome.Score) <= Depth)
            break; // the end of the game is in sight: a deeper look changes nothing
        if (Probe(Root))
            break; // every turn leads to a position the tables know
        if (Limits.Soft.count() > 0 && TClock::now() - Started >= Limits.Soft)
            break;
    }

    // By chance among the turns that lose little against the best, each scored on its own, and
    // never one that comes out with less material than another, as far as the level looks.
    if (Limits.Margin > 0 && Outcome.Depth > 0 && Moves.size() > 1 && !Aborted) {
        std::vector<int> Material(Moves.size(), -Infinity);
        for (std::size_t i = 0; i < Moves.size() && !Aborted; ++i) {
            Trail.push_back(RootTrail);
            Scores[i] = -Search(Root.After(Moves[i]), Outcome.Depth - 1, -Infinity, Infinity, 1);
            MaterialOnly = true;
            Material[i] = -Search(Root.After(Moves[i]), Outcome.Depth - 1, -Infinity, Infinity, 1);
            MaterialOnly = false;
            Trail.pop_back();
        }
        if (!Aborted) {
            std::mt19937_64 Random(Dice);
            // A shot gives a piece away for more: a quiet turn that the other side must answer
            // by taking, and that comes out ahead of every turn that gives nothing. A level that
            // misses its shots this turn sees only the other turns.
            std::vector<bool> Open(Moves.size(), true);
            if (Limits.MissShots > 0 && static_cast<int>(Random() % 100) < Limits.MissShots) {
                std::vector<bool> Gives(Moves.size());
                int BestPlain = -Infinity;
                for (std::size_t i = 0; i < Moves.size(); ++i) {
                    Gives[i] = !Moves[i].Capture() && Root.After(Moves[i]).HasCapture();
                    if (!Gives[i])
                        BestPlain = std::max(BestPlain, Material[i]);
                }
                for (std::size_t i = 0; i < Moves.size() && BestPlain > -Infinity; ++i)
                    Open[i] = !Gives[i] || Material[i] <= BestPlain;
            }
            int Keep = -Infinity, Best = -Infinity;
            for (std::size_t i = 0; i < Moves.size(); ++i)
                if (Open[i])
                    Keep = std::max(Keep, Material[i]);
            for (std::size_t i = 0; i < Moves.size(); ++i)
                if (Open[i] && Material[i] == Keep)
                    Best = std::max(Best, Scores[i]);
            std::vector<std::size_t> Near;
            for (std::size_t i = 0; i < Moves.size(); ++i)
                if (Open[i] && Material[i] == Keep && Scores[i] >= Best - Limits.Margin)
                    Near.push_back(i);
            const std::size_t Pick = Near[Random() % Near.size()];
            Chosen = Moves[Pick];
            Outcome.Score = Scores[Pick];
        }
    }

    Outcome.Turn = Root.TurnOf(Chosen);
    Outcome.Nodes = Nodes;
    return Outcome;
}

} // namespace

TSearchLimits LimitsOf(TLevel Level) {
    using std::chrono::milliseconds;
    switch (Level) {
    case TLevel::Novice:
        return {.MaxDepth = 2,
                .Hard = milliseconds{1500},
                .Margin = 150,
                .TableBits = 16,
                .MissShots = 97};
    case TLevel::Amateur:
        return {.MaxDepth = 6, .Hard = milliseconds{1500}, .TableBits = 18};
    case TLevel::Master:
        break;
    }
    return {.MaxDepth = 40, .Soft = milliseconds{500}, .Hard = milliseconds{1000}, .TableBits = 20};
}

int Evaluate(const TEnginePosition& P) {
    const std::int32_t Us = P.ToMove(), Them = 1 - Us;
    int Score = SideTerms(P, Us) - SideTerms(P, Them);
    const int Lead = ManValue * (Count(P.Pieces(Us)) - Count(P.Pieces(Them))) +
                     (KingValue - ManValue) *
                         (Count(P.Pieces(Us) & P.Kings()) - Count(P.Pieces(Them) & P.Kings()));
    if (Lead > 0)
        Score += Progress(P, Us, Lead);
    else if (Lead < 0)
        Score -= Progress(P, Them, -Lead);
    return Score;
}

struct TSearcher::TState {
    TState(const TSearchLimits& Limits, std::shared_ptr<const TEndgameTables> Endgames)
        : Limits(Limits), Table(Limits.TableBits), Endgames(std::move(Endgames)),
          EndgamesReady(this->Endgames != nullptr) {}

    TSearchLimits Limits;
    TTable Table;
    std::shared_ptr<const TEndgameTables> Endgames;
    std::atomic<bool> EndgamesReady;
    std::jthread Builder; // last, so that it is stopped and joined before the rest goes
};

TSearcher::TSearcher(const TSearchLimits& Limits, std::shared_ptr<const TEndgameTables> Endgames)
    : State(std::make_unique<TState>(Limits, std::move(Endgames))) {}

// Master's tables are built beside the game's first turns; its searches use them once they are
// complete.
TSearcher::TSearcher(TLevel Level) : TSearcher(LimitsOf(Level)) {
    if (Level != TLevel::Master)
        return;
    auto Building = std::make_shared<TEndgameTables>();
    State->Endgames = Building;
    State->Builder = std::jthread([Building, &Ready = State->EndgamesReady](std::stop_token Stop) {
        if (Building->Build(MasterEndgamePieces, Stop))
            Ready.store(true, std::memory_order_release);
    });
}

TSearcher::~TSearcher() = default;
TSearcher::TSearcher(TSearcher&&) noexcept = default;
TSearcher& TSearcher::operator=(TSearcher&&) noexcept = default;

const TSearchLimits& TSearcher::Limits() const {
    return State->Limits;
}

bool TSearcher::EndgamesReady() const {
    return State->EndgamesReady.load(std::memory_order_acquire);
}

TSearchOutcome TSearcher::Choose(const TEnginePosition& Position, std::uint64_t Dice,
                                 std::stop_token Stop, std::span<const TEnginePosition> History) {
    const TEndgameTables* Endgames =
        State->EndgamesReady.load(std::memory_order_acquire) ? State->Endgames.get() : nullptr;
    TSearch Search(State->Limits, State->Table, Endgames, std::move(Stop), History);
    return Search.Run(Position, Dice);
}

TSearchOutcome ChooseTurn(const TEnginePosition& Position, const TSearchLimits& Limits,
                          std::uint64_t Dice, std::stop_token Stop,
                          std::span<const TEnginePosition> History) {
    return TSearcher(Limits).Choose(Position, Dice, std::move(Stop), History);
}
