// The endgame tables against the rules engine: every position of each material is placed anew on
// the rules board, cell by cell, without the tables' own numbering, and counted; and every one
// must agree with its turns as the rules engine lists them. A loss in d plies has only turns to
// wins of at most d - 1, one of them d - 1; a win in d has a turn to a loss in d - 1 and none to a
// shorter one; a draw has no turn to a loss and one to a draw; a side with no turn has lost in 0.
// By induction on d, a table that passes this is the game's truth, draws included. Master then
// plays won positions out to the end within the plies the tables give.
#include "Endgame.h"
#include "Engine.h"
#include "Match.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string NameOf(const TMaterial& M) {
    return std::string(M.WhiteKings, 'K') + std::string(M.WhiteMen, 'M') + "v" +
           std::string(M.BlackKings, 'k') + std::string(M.BlackMen, 'm');
}

// Every way to put the material's pieces on the playing cells, a man never on the row that
// would have crowned it; each placement once, whatever the order of like pieces.
void ForEachPlacement(const TMaterial& M, const std::function<void(TChessBoard&)>& Visit) {
    struct TKind {
        std::int32_t Color, King;
    };
    std::vector<TKind> Pieces;
    for (int i = 0; i < M.WhiteMen; ++i)
        Pieces.push_back({ColorWhite, DraughtMan});
    for (int i = 0; i < M.WhiteKings; ++i)
        Pieces.push_back({ColorWhite, DraughtKing});
    for (int i = 0; i < M.BlackMen; ++i)
        Pieces.push_back({ColorBlack, DraughtMan});
    for (int i = 0; i < M.BlackKings; ++i)
        Pieces.push_back({ColorBlack, DraughtKing});
    TChessBoard Board;
    std::vector<TBoardPos> Cells;
    for (std::int32_t Row = 1; Row <= 8; ++Row)
        for (std::int32_t Col = 1; Col <= 8; ++Col)
            if (Board.GetKind(Col, Row) == 0)
                Cells.push_back({Col, Row});
    std::function<void(std::size_t, std::size_t)> Place = [&](std::size_t k, std::size_t From) {
        if (k == Pieces.size()) {
            Visit(Board);
            return;
        }
        const bool LikeBefore =
            k > 0 && Pieces[k - 1].Color == Pieces[k].Color && Pieces[k - 1].King == Pieces[k].King;
        for (std::size_t c = LikeBefore ? From : 0; c < Cells.size(); ++c) {
            const TBoardPos At = Cells[c];
            if (Pieces[k].King == DraughtMan && At.Row == (Pieces[k].Color == ColorWhite ? 8 : 1))
                continue;
            if (!Board.AddDraught(At.Col, At.Row, Pieces[k].Color, Pieces[k].King))
                continue; // taken by a piece of another kind
            Place(k + 1, c + 1);
            Board.RemoveDraught(At.Col, At.Row);
        }
    };
    Place(0, 0);
}

// What the position's turns by the rules engine say its value must be.
TTableValue ValueByTurns(TChessBoard& Board, std::int32_t Color, const TEndgameTables& Tables) {
    int ShortestWin = 1 << 20, LongestLoss = -1;
    bool Draw = false, Any = false;
    ForEachTurn(Board, Color, [&](const TTurn&) {
        Any = true;
        const std::optional<TTableValue> Child =
            Tables.Probe(TEnginePosition::FromBoard(Board, 1 - Color));
        if (!Child) {
            ADD_FAILURE() << "a turn from " << PositionOf(Board) << " leaves the tables";
            return;
        }
        if (Child->Kind == TTableValue::Loss)
            ShortestWin = std::min(ShortestWin, Child->Plies + 1);
        else if (Child->Kind == TTableValue::Win)
            LongestLoss = std::max(LongestLoss, Child->Plies + 1);
        else
            Draw = true;
    });
    if (!Any)
        return {TTableValue::Loss, 0};
    if (ShortestWin < (1 << 20))
        return {TTableValue::Win, ShortestWin};
    if (Draw)
        return {};
    return {TTableValue::Loss, LongestLoss};
}

struct TCount {
    std::uint64_t Positions = 0, Wins = 0, Losses = 0, Draws = 0, Wrong = 0;
    std::string FirstWrong;
};

// Every Every-th placement of the material checked, all of them counted.
TCount CheckMaterial(const TEndgameTables& Tables, const TMaterial& M, int Every) {
    TCount C;
    std::uint64_t Seen = 0;
    ForEachPlacement(M, [&](TChessBoard& Board) {
        for (std::int32_t Color : {ColorWhite, ColorBlack}) {
            ++C.Positions;
            const std::optional<TTableValue> Stored =
                Tables.Probe(TEnginePosition::FromBoard(Board, Color));
            if (!Stored) {
                ++C.Wrong;
                continue;
            }
            ++(Stored->Kind == TTableValue::Win    ? C.Wins
               : Stored->Kind == TTableValue::Loss ? C.Losses
                                                   : C.Draws);
            if (Seen++ % static_cast<std::uint64_t>(Every) != 0)
                continue;
            const TTableValue Due = ValueByTurns(Board, Color, Tables);
            if (Due != *Stored && C.Wrong++ == 0)
                C.FirstWrong = PositionOf(Board) + (Color == ColorWhite ? " w" : " b") +
                               " to move: stored " + std::to_string(Stored->Kind) + "/" +
                               std::to_string(Stored->Plies) + ", by its turns " +
                               std::to_string(Due.Kind) + "/" + std::to_string(Due.Plies);
        }
    });
    return C;
}

// Every material of the tables, on as many threads as the machine has.
void ExpectAgreement(const TEndgameTables& Tables, int Every) {
    const std::vector<TMaterialFigures>& Figures = Tables.Figures();
    std::vector<TCount> Counts(Figures.size());
    std::atomic<std::size_t> Next{0};
    {
        std::vector<std::jthread> Pool;
        for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
            Pool.emplace_back([&] {
                for (std::size_t i; (i = Next++) < Figures.size();)
                    Counts[i] = CheckMaterial(Tables, Figures[i].Material, Every);
            });
    }
    for (std::size_t i = 0; i < Figures.size(); ++i) {
        const TMaterialFigures& F = Figures[i];
        const TCount& C = Counts[i];
        SCOPED_TRACE(NameOf(F.Material));
        EXPECT_EQ(C.Positions, F.Positions);
        EXPECT_EQ(C.Wins, F.Wins);
        EXPECT_EQ(C.Losses, F.Losses);
        EXPECT_EQ(C.Draws, F.Draws);
        EXPECT_EQ(C.Wrong, 0u) << C.FirstWrong;
    }
}

// A material and its colours swapped, the board turned round, hold the same figures.
void ExpectColourSymmetry(const TEndgameTables& Tables) {
    std::map<std::string, const TMaterialFigures*> ByName;
    for (const TMaterialFigures& F : Tables.Figures())
        ByName[NameOf(F.Material)] = &F;
    for (const TMaterialFigures& F : Tables.Figures()) {
        const TMaterial& M = F.Material;
        const TMaterialFigures* Other =
            ByName.at(NameOf({M.BlackMen, M.BlackKings, M.WhiteMen, M.WhiteKings}));
        EXPECT_EQ(F.Positions, Other->Positions) << NameOf(M);
        EXPECT_EQ(F.Wins, Other->Wins) << NameOf(M);
        EXPECT_EQ(F.Draws, Other->Draws) << NameOf(M);
        EXPECT_EQ(F.LongestWin, Other->LongestWin) << NameOf(M);
    }
}

TEST(EndgameTables, AgreeWithTheRulesEngineUpToThreePieces) {
    TEndgameTables Tables;
    ASSERT_TRUE(Tables.Build(3));
    EXPECT_EQ(Tables.Figures().size(), 16u); // 4 materials of two pieces, 12 of three
    ExpectAgreement(Tables, SanitizedBuild ? 13 : 1);
    ExpectColourSymmetry(Tables);
}

// Some five seconds of building and a minute of checking on one core: labelled long.
TEST(EndgameTablesLong, AgreeWithTheRulesEngineUpToFourPieces) {
    TEndgameTables Tables;
    ASSERT_TRUE(Tables.Build(4));
    EXPECT_EQ(Tables.Figures().size(), 41u);
    ExpectAgreement(Tables, 1);
    ExpectColourSymmetry(Tables);
}

TEST(EndgameTables, AStoppedBuildAnswersNothing) {
    TEndgameTables Tables;
    std::stop_source Source;
    Source.request_stop();
    EXPECT_FALSE(Tables.Build(3, Source.get_token()));
    EXPECT_FALSE(Tables.Probe(TEnginePosition::FromBits(1u << 5, 1u << 20, 0, 0)).has_value());
}

// Master at a fixed depth, with the tables.
TSearcher MasterWith(std::shared_ptr<const TEndgameTables> Tables) {
    TSearchLimits Limits = LimitsOf(TLevel::Master);
    Limits.MaxDepth = 4;
    Limits.Soft = Limits.Hard = std::chrono::milliseconds{0};
    Limits.TableBits = 14;
    return TSearcher(Limits, std::move(Tables));
}

// For each material, its longest win and wins spread over the distances below it, for either
// side to move.
std::vector<std::pair<TEnginePosition, TTableValue>> WonPositions(const TEndgameTables& Tables,
                                                                  int PerMaterial) {
    std::vector<std::pair<TEnginePosition, TTableValue>> Chosen;
    for (const TMaterialFigures& F : Tables.Figures()) {
        if (F.LongestWin == 0)
            continue;
        std::map<int, TEnginePosition> ByPlies; // the first position met of each distance
        ForEachPlacement(F.Material, [&](TChessBoard& Board) {
            for (std::int32_t Color : {ColorWhite, ColorBlack}) {
                const TEnginePosition P = TEnginePosition::FromBoard(Board, Color);
                const std::optional<TTableValue> V = Tables.Probe(P);
                if (V && V->Kind == TTableValue::Win)
                    ByPlies.try_emplace(V->Plies, P);
            }
        });
        std::vector<int> Plies;
        for (const auto& [Distance, P] : ByPlies)
            Plies.insert(Plies.begin(), Distance); // longest first
        for (std::size_t i = 0; i < Plies.size() && i < 3 * std::size_t(PerMaterial); i += 3)
            Chosen.push_back({ByPlies.at(Plies[i]), {TTableValue::Win, Plies[i]}});
    }
    return Chosen;
}

// The winner never lets the win go and takes the shortest way, the loser the longest: the game
// ends with the table's winner winning after exactly the table's plies.
void ExpectWonWithinTheirPlies(std::shared_ptr<const TEndgameTables> Tables, int PerMaterial) {
    const auto Won = WonPositions(*Tables, PerMaterial);
    ASSERT_FALSE(Won.empty());
    for (const auto& [Start, Value] : Won) {
        TSearcher White = MasterWith(Tables), Black = MasterWith(Tables);
        const TGameRecord R = PlayGame(Start, White, Black, 1, {1000, Value.Plies + 1});
        TChessBoard Board;
        Start.ToBoard(Board);
        const TGameEnd Due =
            Start.ToMove() == ColorWhite ? TGameEnd::WhiteWins : TGameEnd::BlackWins;
        EXPECT_EQ(R.End, Due) << PositionOf(Board) << ", won in " << Value.Plies << " plies";
        EXPECT_EQ(R.Plies, Value.Plies) << PositionOf(Board);
    }
}

TEST(EndgameMaster, WinsWonPositionsOfThreePiecesInTheTablesPlies) {
    auto Tables = std::make_shared<TEndgameTables>();
    ASSERT_TRUE(Tables->Build(3));
    ExpectWonWithinTheirPlies(Tables, SanitizedBuild ? 2 : 6);
}

TEST(EndgameMasterLong, WinsWonPositionsOfFourPiecesInTheTablesPlies) {
    auto Tables = std::make_shared<TEndgameTables>();
    ASSERT_TRUE(Tables->Build(4));
    ExpectWonWithinTheirPlies(Tables, 6);
}

// A game against Master builds its tables on a thread of their own; once they stand, its level's
// own search, clock and all, plays the shortest win of the longest wins of four pieces. Some six
// seconds of two cores: labelled long.
TEST(EndgameMasterLong, BuildsItsOwnTablesAndPlaysTheShortestWin) {
    TSearcher Searcher(TLevel::Master);
    auto Tables = std::make_shared<TEndgameTables>();
    ASSERT_TRUE(Tables->Build(4)); // beside the searcher's own build
    for (int Waited = 0; !Searcher.EndgamesReady() && Waited < 1200; ++Waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(Searcher.EndgamesReady()) << "the tables were not built in 120 s";

    int Played = 0;
    for (const auto& [Start, Value] : WonPositions(*Tables, 2)) {
        if (TMaterial::Of(Start).Pieces() < 4)
            continue;
        const TSearchOutcome Outcome = Searcher.Choose(Start, 1, {});
        ASSERT_TRUE(Outcome.Turn.has_value());
        TEnginePosition After = Start;
        ASSERT_TRUE(After.Play(*Outcome.Turn));
        EXPECT_EQ(Tables->Probe(After), (TTableValue{TTableValue::Loss, Value.Plies - 1}));
        ++Played;
    }
    EXPECT_GE(Played, 25); // some for each material of four pieces
}

} // namespace
