// The computer's choice of turn: it finds the shots a strong player finds, it always answers
// with a turn the rules offer, also when it is stopped or runs out of time, the same level and
// dice choose the same turn every time, and a won game is won rather than drawn out.
#include "Engine.h"
#include "Match.h"
#include "TestSupport.h"
#include "Turns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Master's search without its clock, so that the tests see the same choice on any machine, and
// with a table sized for the depth rather than for a second of search.
TSearchLimits MasterByDepth(int Depth) {
    TSearchLimits Limits = LimitsOf(TLevel::Master);
    Limits.MaxDepth = Depth;
    Limits.Soft = Limits.Hard = std::chrono::milliseconds{0};
    Limits.TableBits = 16;
    return Limits;
}

TEnginePosition EngineAt(const TPosition& Pieces, std::int32_t Color) {
    TChessBoard Board;
    Place(Board, Pieces);
    return TEnginePosition::FromBoard(Board, Color);
}

bool IsListed(const TEnginePosition& P, const TTurn& Turn) {
    TChessBoard Board;
    P.ToBoard(Board);
    const std::vector<TTurn> Turns = ListTurns(Board, P.ToMove());
    return std::find(Turns.begin(), Turns.end(), Turn) != Turns.end();
}

// Mirrors a position through the board's centre and hands it to the other colour: the same shot
// for Black.
TPosition Rotated(TPosition Pieces) {
    for (TPiece& P : Pieces) {
        P.Color = 1 - P.Color;
        P.Col = 9 - P.Col;
        P.Row = 9 - P.Row;
    }
    return Pieces;
}

TTurn RotatedTurn(TTurn Turn) {
    Turn.From = {9 - Turn.From.Col, 9 - Turn.From.Row};
    for (TBoardPos& To : Turn.Path)
        To = {9 - To.Col, 9 - To.Row};
    return Turn;
}

struct TShotCase {
    std::string Name;
    TPosition Pieces; // White to move
    TTurn Shot;
    int Gain; // pieces won, net, whatever the other side answers
};

// What the shot wins by the rules alone: after it, every answer of the other side is met by
// the capture that takes the most; the least net gain over all answers.
int GainOfShot(const TPosition& Pieces, std::int32_t Color, const TTurn& Shot) {
    TChessBoard Board;
    Place(Board, Pieces);
    if (!PlayTurn(Board, Shot))
        return -100;
    const int Before = Board.CountDraughts(1 - Color) - Board.CountDraughts(Color);
    int Least = 100;
    ForEachTurn(Board, 1 - Color, [&](const TTurn&) {
        int Most = -100;
        ForEachTurn(Board, Color, [&](const TTurn&) {
            Most = std::max(Most, Board.CountDraughts(Color) - Board.CountDraughts(1 - Color));
        });
        Least = std::min(Least, Most + Before);
    });
    return Least;
}

class Shot : public testing::TestWithParam<TShotCase> {};

TEST_P(Shot, IsSoundByTheRules) {
    const TShotCase& C = GetParam();
    EXPECT_GE(GainOfShot(C.Pieces, ColorWhite, C.Shot), C.Gain);
    EXPECT_GE(GainOfShot(Rotated(C.Pieces), ColorBlack, RotatedTurn(C.Shot)), C.Gain);
}

TEST_P(Shot, IsFoundByMasterForEitherColour) {
    const TShotCase& C = GetParam();
    const TSearchOutcome White =
        ChooseTurn(EngineAt(C.Pieces, ColorWhite), MasterByDepth(10), 1, {});
    EXPECT_EQ(White.Turn, C.Shot);
    const TSearchOutcome Black =
        ChooseTurn(EngineAt(Rotated(C.Pieces), ColorBlack), MasterByDepth(10), 1, {});
    EXPECT_EQ(Black.Turn, RotatedTurn(C.Shot));
}

// Novice overlooks its shots by a set chance each turn, and plays them when it does not.
TEST_P(Shot, IsMissedByNoviceMostOfTheTime) {
    const TShotCase& C = GetParam();
    const TEnginePosition P = EngineAt(C.Pieces, ColorWhite);
    int Played = 0;
    for (std::uint64_t Dice = 1; Dice <= 100; ++Dice)
        Played += ChooseTurn(P, LimitsOf(TLevel::Novice), Dice, {}).Turn == C.Shot;
    EXPECT_GT(Played, 0);
    EXPECT_LT(Played, 25);
}

INSTANTIATE_TEST_SUITE_P(
    Tactics, Shot,
    testing::Values(
        // (4,3)-(5,4) is taken either way, and the taker is taken with the man behind it.
        TShotCase{"GiveOneTakeTwo",
                  {WhiteMan(4, 3), WhiteMan(7, 2), WhiteMan(8, 1), WhiteMan(3, 2), WhiteMan(2, 1),
                   WhiteMan(1, 2), BlackMan(4, 5), BlackMan(6, 5), BlackMan(1, 6), BlackMan(3, 8),
                   BlackMan(7, 8)},
                  TTurn{{4, 3}, {{5, 4}}, false},
                  1},
        // The same, and the second jump goes on to take a third man and crown.
        TShotCase{"GiveOneTakeThree",
                  {WhiteMan(4, 3), WhiteMan(7, 2), WhiteMan(8, 1), WhiteMan(3, 2), WhiteMan(2, 1),
                   WhiteMan(1, 2), BlackMan(4, 5), BlackMan(6, 5), BlackMan(6, 7), BlackMan(2, 7),
                   BlackMan(7, 8)},
                  TTurn{{4, 3}, {{5, 4}}, false},
                  2}),
    CaseName);

// Material for Color after Depth plies, the captures due then played out: the rules engine's
// own account of what a turn costs.
int MaterialAhead(TChessBoard& Board, std::int32_t Color, int Depth) {
    if (Depth <= 0 && Board.GetCapturingDraughts(Color)->Empty()) {
        int Score = 0;
        for (std::int32_t Row = 1; Row <= 8; ++Row)
            for (std::int32_t Col = 1; Col <= 8; ++Col)
                if (const TDraught* D = Board.GetDraught(Col, Row))
                    Score += (D->King() == DraughtKing ? 3 : 1) * (D->Color() == Color ? 1 : -1);
        return Score;
    }
    int Best = -1000;
    ForEachTurn(Board, Color, [&](const TTurn&) {
        Best = std::max(Best, -MaterialAhead(Board, 1 - Color, Depth - 1));
    });
    return Best;
}

// Novice never gives a piece away to the answer it sees coming, a capture or a one-move shot,
// when some turn keeps its material: in the games it plays against the greedy player. The loss
// is the other side's next turn's, captures played out, and not won back by the turn after.
TEST(NoviceLevel, NeverLosesAPieceToTheNextTurnWhenItNeedNot) {
    const std::vector<TEnginePosition> Starts = Openings(3);
    int Checked = 0;
    for (std::size_t g = 0; g < (SanitizedBuild ? 2u : 8u); ++g) {
        const TGameRecord R = PlayGame(Starts[g * 7 % Starts.size()], LimitsOf(TLevel::Novice),
                                       GreedyLimits(), g + 1);
        TEnginePosition P = Starts[g * 7 % Starts.size()];
        for (const TTurn& Played : R.Turns) {
            if (P.ToMove() == ColorWhite) {
                TChessBoard Board;
                P.ToBoard(Board);
                const std::int32_t Us = P.ToMove();
                int Keeps = -1000;
                ForEachTurn(Board, Us, [&](const TTurn&) {
                    Keeps = std::max(Keeps, -MaterialAhead(Board, 1 - Us, 1));
                });
                TChessBoard After;
                P.ToBoard(After);
                ASSERT_TRUE(PlayTurn(After, Played));
                const int Chosen =
                    std::max(-MaterialAhead(After, 1 - Us, 1), -MaterialAhead(After, 1 - Us, 2));
                const int Now = MaterialAhead(Board, Us, 0);
                if (Keeps >= Now) {
                    EXPECT_GE(Chosen, Now)
                        << PositionOf(Board) << " played " << testing::PrintToString(Played);
                    ++Checked;
                }
            }
            ASSERT_TRUE(P.Play(Played));
        }
    }
    EXPECT_GT(Checked, 50);
}

// A search that ignores its stop or its clock must fail its test, not hang it until CTest's
// timeout: the search runs on a thread of its own, and one still running after the bound is
// left to the end of the process while the test reports it. The bound is a hundred times what
// a stop takes even in the sanitizer build, so it measures nothing but a hang.
constexpr auto StopBound = std::chrono::seconds{20};

std::optional<TSearchOutcome> SearchWithin(const TEnginePosition& P, const TSearchLimits& Limits,
                                           std::optional<std::chrono::milliseconds> StopAfter) {
    struct TShared {
        std::stop_source Source;
        std::promise<TSearchOutcome> Done;
    };
    const auto Shared = std::make_shared<TShared>();
    std::future<TSearchOutcome> Result = Shared->Done.get_future();
    if (StopAfter && StopAfter->count() == 0)
        Shared->Source.request_stop(); // before the search begins
    std::thread([Shared, P, Limits] {
        Shared->Done.set_value(ChooseTurn(P, Limits, 1, Shared->Source.get_token()));
    }).detach();
    if (StopAfter && StopAfter->count() > 0) {
        std::this_thread::sleep_for(*StopAfter);
        Shared->Source.request_stop();
    }
    if (Result.wait_for(StopBound) != std::future_status::ready)
        return std::nullopt;
    return Result.get();
}

// A stop asked for from another thread ends a search that has no limit of its own, with a turn
// the rules offer.
TEST(SearchStop, EndsAnUnlimitedSearchWithALegalTurn) {
    const TEnginePosition P = TEnginePosition::Start();
    const std::optional<TSearchOutcome> Outcome =
        SearchWithin(P, MasterByDepth(60), std::chrono::milliseconds{100});
    ASSERT_TRUE(Outcome.has_value())
        << "the search went on for " << StopBound.count() << " s after its stop was asked for";
    ASSERT_TRUE(Outcome->Turn.has_value());
    EXPECT_TRUE(IsListed(P, *Outcome->Turn));
    EXPECT_LT(Outcome->Depth, 60);
}

// Stopped before it begins, it still hands back a turn the rules offer.
TEST(SearchStop, StoppedBeforeItBeginsStillAnswers) {
    const TEnginePosition P = EngineAt(ParsePosition("w43 w72 w81 w32 b45 b65 b16 B38"), 0);
    for (TLevel Level : {TLevel::Novice, TLevel::Amateur, TLevel::Master}) {
        const std::optional<TSearchOutcome> Outcome =
            SearchWithin(P, LimitsOf(Level), std::chrono::milliseconds{0});
        ASSERT_TRUE(Outcome.has_value())
            << "a search stopped before it began went on for " << StopBound.count() << " s";
        ASSERT_TRUE(Outcome->Turn.has_value());
        EXPECT_TRUE(IsListed(P, *Outcome->Turn));
    }
}

// The clock ends a search too: with no depth limit to speak of, the answer comes from the
// deepest iteration the time allowed.
TEST(SearchStop, TheClockEndsTheSearchWithALegalTurn) {
    const TEnginePosition P = TEnginePosition::Start();
    TSearchLimits Limits = MasterByDepth(60);
    Limits.Hard = std::chrono::milliseconds{50};
    const std::optional<TSearchOutcome> Outcome = SearchWithin(P, Limits, std::nullopt);
    ASSERT_TRUE(Outcome.has_value())
        << "a search with a hard limit of 50 ms went on for " << StopBound.count() << " s";
    ASSERT_TRUE(Outcome->Turn.has_value());
    EXPECT_TRUE(IsListed(P, *Outcome->Turn));
    EXPECT_LT(Outcome->Depth, 60);
    EXPECT_GT(Outcome->Nodes, 0u);
}

TEST(Search, NoTurnWhereTheSideCannotMove) {
    const TSearchOutcome Outcome =
        ChooseTurn(EngineAt(ParsePosition("w18 b56"), ColorWhite), LimitsOf(TLevel::Master), 1, {});
    EXPECT_FALSE(Outcome.Turn.has_value());
}

// The positions of a game the levels play among themselves.
std::vector<TEnginePosition> MiddleGames() {
    std::vector<TEnginePosition> Positions;
    TEnginePosition P = TEnginePosition::Start();
    for (int Ply = 0; Ply < 24; ++Ply) {
        const TSearchOutcome O = ChooseTurn(P, MasterByDepth(4), 1, {});
        if (!O.Turn)
            break;
        P.Play(*O.Turn);
        if (Ply % 4 == 3)
            Positions.push_back(P);
    }
    return Positions;
}

// The evaluation sees both colours alike: the position turned round, colours and the side to
// move swapped, is worth the same to the side to move.
TEST(Evaluation, IsTheSameForEitherColour) {
    std::vector<TEnginePosition> Positions = MiddleGames();
    Positions.push_back(EngineAt(ParsePosition("W81 W12 W56 b38 b47 b78 B14"), ColorWhite));
    Positions.push_back(EngineAt(ParsePosition("w12 w32 w72 W56 b38 b47 b78"), ColorBlack));
    for (const TEnginePosition& P : Positions) {
        TChessBoard Board;
        P.ToBoard(Board);
        const TEnginePosition Turned =
            EngineAt(Rotated(ParsePosition(PositionOf(Board))), 1 - P.ToMove());
        EXPECT_EQ(Evaluate(Turned), Evaluate(P)) << PositionOf(Board);
    }
}

// A searcher keeps its table from one search to the next: the same position searched again to the
// same depth costs a fraction of the first search and comes to the same turn, and a position
// the first search looked at from a turn away comes cheaper than to a fresh searcher.
TEST(Searcher, KeepsWhatItLearntForTheNextTurn) {
    const TEnginePosition P = MiddleGames().back();
    TSearcher Searcher(MasterByDepth(8));
    const TSearchOutcome First = Searcher.Choose(P, 1, {});
    const TSearchOutcome Again = Searcher.Choose(P, 1, {});
    EXPECT_EQ(Again.Turn, First.Turn);
    EXPECT_LT(Again.Nodes * 4, First.Nodes);

    ASSERT_TRUE(First.Turn.has_value());
    TEnginePosition Next = P;
    ASSERT_TRUE(Next.Play(*First.Turn));
    const TEnginePosition Reply = Next.After([&] {
        TEngineMoves Moves;
        Next.Generate(Moves);
        return Moves.front();
    }());
    const TSearchOutcome Kept = Searcher.Choose(Reply, 1, {});
    const TSearchOutcome Fresh = ChooseTurn(Reply, MasterByDepth(8), 1, {});
    ASSERT_TRUE(Kept.Turn.has_value());
    EXPECT_TRUE(IsListed(Reply, *Kept.Turn));
    EXPECT_LT(Kept.Nodes, Fresh.Nodes);
}

// The same level and dice choose the same turn every time; Novice's dice do change its choice.
TEST(SearchRepeatability, SamePositionLevelAndDiceGiveTheSameTurn) {
    int Different = 0;
    for (const TEnginePosition& P : MiddleGames())
        for (TLevel Level : {TLevel::Novice, TLevel::Amateur}) {
            const TSearchOutcome First = ChooseTurn(P, LimitsOf(Level), 11, {});
            const TSearchOutcome Again = ChooseTurn(P, LimitsOf(Level), 11, {});
            EXPECT_EQ(First.Turn, Again.Turn);
            EXPECT_EQ(First.Nodes, Again.Nodes);
            if (Level == TLevel::Novice)
                for (std::uint64_t Dice = 12; Dice < 20; ++Dice)
                    Different += ChooseTurn(P, LimitsOf(Level), Dice, {}).Turn != First.Turn;
        }
    EXPECT_GT(Different, 0);
}

// Master's search, held to a depth it reaches well within its time, against the one-turn
// player from openings three turns in, with both colours.
TEST(SearchStrength, MasterNeverLosesToTheGreedyPlayer) {
    const std::vector<TEnginePosition> All = Openings(3);
    const std::size_t Games = SanitizedBuild ? 3 : 12;
    for (std::size_t i = 0; i < All.size(); i += All.size() / Games)
        for (bool MasterWhite : {true, false}) {
            const TSearchLimits Master = MasterByDepth(6), Greedy = GreedyLimits();
            const TGameRecord R = PlayGame(All[i], MasterWhite ? Master : Greedy,
                                           MasterWhite ? Greedy : Master, i + 1);
            EXPECT_NE(R.End, MasterWhite ? TGameEnd::BlackWins : TGameEnd::WhiteWins)
                << "opening " << i << (MasterWhite ? ", Master white" : ", Master black");
        }
}

TTurn Reversed(const TTurn& Quiet) {
    return {Quiet.Path.front(), {Quiet.From}, false};
}

// A position of the game met again counts as drawn: a side that is winning takes another way
// rather than go back to one.
TEST(SearchProgress, AWinningSideDoesNotGoBackToAPositionOfTheGame) {
    const TEnginePosition P = EngineAt(ParsePosition("W81 W12 W32 B58"), ColorWhite);
    const TSearchOutcome Free = ChooseTurn(P, MasterByDepth(6), 1, {});
    ASSERT_TRUE(Free.Turn.has_value());
    ASSERT_FALSE(Free.Turn->Capture);
    ASSERT_GT(Free.Score, 0);

    // A game that came to P from the very position that turn leads to: the black king stepped
    // away, the white king came back, the black king came back.
    TEnginePosition Before = P;
    ASSERT_TRUE(Before.Play(*Free.Turn));
    std::vector<TEnginePosition> History;
    for (const TTurn& Away : Before.Turns()) {
        TEnginePosition R = Before, S, Back;
        if (!R.Play(Away) || !(S = R).Play(Reversed(*Free.Turn)) ||
            !(Back = S).Play(Reversed(Away)) || Back != P)
            continue;
        History = {Before, R, S};
        break;
    }
    ASSERT_EQ(History.size(), 3u);

    const TSearchOutcome Held = ChooseTurn(P, MasterByDepth(6), 1, {}, History);
    ASSERT_TRUE(Held.Turn.has_value());
    EXPECT_NE(Held.Turn, Free.Turn);
    EXPECT_TRUE(IsListed(P, *Held.Turn));
    EXPECT_GT(Held.Score, 0);
}

struct TEndingCase {
    std::string Name;
    TPosition Pieces; // White to move and winning
    int WithinPlies;
};

class WonEnding : public testing::TestWithParam<TEndingCase> {};

// With no draw rule in the game, the side that is winning must make progress: played against
// itself, Master wins the ending long before the match's count of quiet plies would end it.
TEST_P(WonEnding, IsWonByMasterAgainstItself) {
    const TEndingCase& C = GetParam();
    const TGameRecord R = PlayGame(EngineAt(C.Pieces, ColorWhite), MasterByDepth(8),
                                   MasterByDepth(8), 1, {1000, C.WithinPlies});
    EXPECT_EQ(R.End, TGameEnd::WhiteWins) << R.Plies << " plies";
}

INSTANTIATE_TEST_SUITE_P(
    Endings, WonEnding,
    testing::Values(
        // The men must go through to crown before the lone king can be caught.
        TEndingCase{"KingAndTwoMenAgainstAKing", ParsePosition("W81 w12 w32 B58"), 80},
        TEndingCase{"TwoKingsAgainstThreeMen", ParsePosition("W21 W43 b36 b78 b58"), 80},
        TEndingCase{"ThreeKingsAgainstAKingAndThreeMen",
                    ParsePosition("W81 W12 W56 b38 b47 b78 B14"), 80}),
    CaseName);

} // namespace
