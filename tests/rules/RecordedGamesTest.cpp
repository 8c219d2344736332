// Recorded master games replayed through the engine the way the game flow plays them. The
// records follow the standard rules, which differ from this program's in two ways: a king may
// land on any free cell behind the piece it takes, and taken pieces leave the board only when
// the whole capture is over. Every move up to the first one that needs either must be exactly
// one of the turns the engine offers.
#include "RecordedGames.h"
#include "TestSupport.h"
#include "Turns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::vector<TRecordedGame>& Games() {
    static const std::vector<TRecordedGame> All = ReadGames(ZARVEL_GAMES_FILE);
    return All;
}

const TRecordedGame* FindGame(const std::string& Id) {
    for (const TRecordedGame& Game : Games())
        if (Game.Id == Id)
            return &Game;
    return nullptr;
}

// ---- Capture turns under other rules, for telling why a recorded move is not on offer ----

struct TRules {
    bool FlyingLandings; // a king may land on any free cell behind the piece it takes
    bool DelayedRemoval; // taken pieces stay, and block, until the capture is over
};

struct TGridCell {
    bool Border = true;
    bool Occupied = false;
    std::int32_t Color = ColorWhite;
    bool King = false;
    bool Taken = false; // jumped in this turn, still standing under delayed removal
};

using TGrid = std::array<std::array<TGridCell, 10>, 10>; // [Row][Col]

TGrid GridOf(const TChessBoard& Board) {
    TGrid G{};
    for (std::int32_t Row = 1; Row <= 8; ++Row)
        for (std::int32_t Col = 1; Col <= 8; ++Col) {
            TGridCell& C = G[Row][Col];
            C.Border = false;
            if (const TDraught* P = Board.GetDraught(Col, Row))
                C = {false, true, P->Color(), P->King() != DraughtMan, false};
        }
    return G;
}

struct TJump {
    TBoardPos Over;
    std::vector<TBoardPos> Landings;
};

class TCaptureRules {
public:
    explicit TCaptureRules(TRules Rules) : Rules(Rules) {}

    // Every complete capture turn of Color, as a list of landings, for the piece's whole sequence.
    std::vector<TTurn> Captures(const TGrid& G, std::int32_t Color) const {
        std::vector<TTurn> Turns;
        for (std::int32_t Row = 1; Row <= 8; ++Row)
            for (std::int32_t Col = 1; Col <= 8; ++Col)
                if (G[Row][Col].Occupied && G[Row][Col].Color == Color) {
                    TTurn Turn{{Col, Row}, {}, true};
                    Extend(G, {Col, Row}, Turn, Turns);
                }
        return Turns;
    }

private:
    std::vector<TJump> Jumps(const TGrid& G, TBoardPos At) const {
        const TGridCell& Piece = G[At.Row][At.Col];
        std::vector<TJump> Found;
        for (int d = 1; d <= 4; ++d) {
            const TDirStep S = DirSteps[d];
            for (int k = 1;; ++k) {
                const TGridCell& C = G[At.Row + k * S.DY][At.Col + k * S.DX];
                if (C.Border)
                    break;
                if (!C.Occupied) {
                    if (!Piece.King)
                        break;
                    continue;
                }
                if (C.Color == Piece.Color || C.Taken)
                    break;
                TJump Jump{{At.Col + k * S.DX, At.Row + k * S.DY}, {}};
                for (int j = k + 1;; ++j) {
                    const TGridCell& Behind = G[At.Row + j * S.DY][At.Col + j * S.DX];
                    if (Behind.Border || Behind.Occupied)
                        break;
                    Jump.Landings.push_back({At.Col + j * S.DX, At.Row + j * S.DY});
                    if (!(Piece.King && Rules.FlyingLandings))
                        break;
                }
                if (!Jump.Landings.empty())
                    Found.push_back(Jump);
                break;
            }
        }
        return Found;
    }

    TGrid Jumped(TGrid G, TBoardPos From, TBoardPos Over, TBoardPos To) const {
        TGridCell& Victim = G[Over.Row][Over.Col];
        if (Rules.DelayedRemoval)
            Victim.Taken = true;
        else
            Victim = {false, false, ColorWhite, false, false};
        TGridCell& Piece = G[To.Row][To.Col];
        Piece = G[From.Row][From.Col];
        G[From.Row][From.Col] = {false, false, ColorWhite, false, false};
        if ((Piece.Color == ColorWhite && To.Row == 8) ||
            (Piece.Color == ColorBlack && To.Row == 1))
            Piece.King = true; // at once, also when the capture goes on
        return G;
    }

    // Where a flying king has a choice of landings, it must take one from which it can capture
    // again if there is such a one.
    void Extend(const TGrid& G, TBoardPos At, TTurn& Turn, std::vector<TTurn>& Out) const {
        for (const TJump& Jump : Jumps(G, At)) {
            std::vector<std::pair<TBoardPos, TGrid>> GoingOn, Ending;
            for (TBoardPos To : Jump.Landings) {
                TGrid Next = Jumped(G, At, Jump.Over, To);
                (Jumps(Next, To).empty() ? Ending : GoingOn).emplace_back(To, Next);
            }
            for (const auto& [To, Next] : GoingOn) {
                Turn.Path.push_back(To);
                Extend(Next, To, Turn, Out);
                Turn.Path.pop_back();
            }
            if (GoingOn.empty())
                for (const auto& [To, Next] : Ending) {
                    Turn.Path.push_back(To);
                    Out.push_back(Turn);
                    Turn.Path.pop_back();
                }
        }
    }

    TRules Rules;
};

enum class TStopKind { FlyingLanding, TurkishStrike };

struct TStop {
    int Ply; // 1 for White's first move
    std::string Move;
    TStopKind Kind;

    friend bool operator==(const TStop&, const TStop&) = default;
};

void PrintTo(TStopKind Kind, std::ostream* Out) {
    *Out << (Kind == TStopKind::FlyingLanding ? "FlyingLanding" : "TurkishStrike");
}

void PrintTo(const TStop& Stop, std::ostream* Out) {
    *Out << "ply " << Stop.Ply << " " << Stop.Move << " ";
    PrintTo(Stop.Kind, Out);
}

std::vector<TTurn> Sorted(std::vector<TTurn> Turns) {
    auto Key = [](const TTurn& T) {
        std::vector<std::int32_t> K{T.From.Col, T.From.Row, T.Capture};
        for (TBoardPos P : T.Path) {
            K.push_back(P.Col);
            K.push_back(P.Row);
        }
        return K;
    };
    std::sort(Turns.begin(), Turns.end(),
              [&Key](const TTurn& A, const TTurn& B) { return Key(A) < Key(B); });
    return Turns;
}

// Which one of the two differences makes a move that the engine does not offer legal; none if
// neither alone does.
std::optional<TStopKind> WhyNotOnOffer(const TChessBoard& Board, std::int32_t Color,
                                       const TRecordedMove& Move) {
    const TGrid G = GridOf(Board);
    const bool Flying = Matching(TCaptureRules({true, false}).Captures(G, Color), Move).size() == 1;
    const bool Turkish =
        Matching(TCaptureRules({false, true}).Captures(G, Color), Move).size() == 1;
    if (Flying == Turkish)
        return std::nullopt;
    return Flying ? TStopKind::FlyingLanding : TStopKind::TurkishStrike;
}

// The number of moves the standard rules allow: their captures if there are any (a capture is
// open under both rule sets alike, as long as no jump has been made), else the quiet moves,
// which the two share.
int StandardMoveCount(TChessBoard& Board, std::int32_t Color) {
    const std::vector<TTurn> Captures = TCaptureRules({true, true}).Captures(GridOf(Board), Color);
    return static_cast<int>(Captures.empty() ? ListTurns(Board, Color).size() : Captures.size());
}

struct TReplay {
    std::optional<TStop> Stop;
    TRecordedFacts Played; // counted while replaying, to set against the record's own figures
};

TReplay Replay(const TRecordedGame& Game) {
    TReplay R;
    TRecordedFacts& F = R.Played;
    TChessBoard Board;
    Board.NewGame();
    std::int32_t Color = ColorWhite;
    for (std::size_t i = 0; i < Game.Moves.size(); ++i) {
        const TRecordedMove& Move = Game.Moves[i];
        const int Ply = static_cast<int>(i) + 1;
        const std::vector<TTurn> Turns = ListTurns(Board, Color);

        // The rule variants share their walk with the engine's rules: with neither difference
        // switched on they must offer exactly the engine's captures.
        std::vector<TTurn> EngineCaptures;
        for (const TTurn& T : Turns)
            if (T.Capture)
                EngineCaptures.push_back(T);
        EXPECT_EQ(Sorted(TCaptureRules({false, false}).Captures(GridOf(Board), Color)),
                  Sorted(EngineCaptures))
            << Game.Id << " ply " << Ply;

        const std::vector<TTurn> Matches = Matching(Turns, Move);
        if (Matches.size() > 1) {
            ADD_FAILURE() << Game.Id << " ply " << Ply << " " << Move.Text << " matches "
                          << testing::PrintToString(Matches);
            return R;
        }
        if (Matches.empty()) {
            const std::optional<TStopKind> Kind = WhyNotOnOffer(Board, Color, Move);
            if (!Kind) {
                ADD_FAILURE() << Game.Id << " ply " << Ply << " " << Move.Text
                              << " is not on offer, and not for one of the two known reasons;"
                              << " the engine offers " << testing::PrintToString(Turns);
                return R;
            }
            R.Stop = TStop{Ply, Move.Text, *Kind};
            return R;
        }

        const TTurn& Turn = Matches.front();
        const bool WasKing = Board.GetDraught(Turn.From.Col, Turn.From.Row)->King() != DraughtMan;
        ++F.Plies;
        if (Turn.Capture) {
            ++F.Captures;
            const int Taken = static_cast<int>(Turn.Path.size());
            F.Multi += Taken > 1;
            F.MaxTaken = std::max(F.MaxTaken, Taken);
        }
        if (WasKing) {
            ++F.KingMoves;
            F.KingCaptures += Turn.Capture;
        } else {
            const std::int32_t FarRow = Color == ColorWhite ? 8 : 1;
            for (std::size_t j = 0; j < Turn.Path.size(); ++j)
                if (Turn.Path[j].Row == FarRow) {
                    ++F.Promotions;
                    F.MidCapturePromotions += j + 1 < Turn.Path.size();
                    break;
                }
        }
        EXPECT_TRUE(PlayTurn(Board, Turn)) << Game.Id << " ply " << Ply << " " << Move.Text;
        Color = 1 - Color;
    }

    for (std::int32_t Row = 1; Row <= 8; ++Row)
        for (std::int32_t Col = 1; Col <= 8; ++Col)
            if (const TDraught* P = Board.GetDraught(Col, Row)) {
                (P->Color() == ColorWhite ? F.WhitePieces : F.BlackPieces) += 1;
                (P->Color() == ColorWhite ? F.WhiteKings : F.BlackKings) += P->King();
            }
    F.ToMove = Color;
    F.Legal = StandardMoveCount(Board, Color);
    return R;
}

// ---- Telling the two reasons apart ----

struct TReasonCase {
    std::string Name;
    TPosition Pieces;
    std::int32_t Color;
    std::string Move;
    bool OnOffer;
    std::optional<TStopKind> Why; // when not on offer
};

class RecordedMoveNotOnOffer : public testing::TestWithParam<TReasonCase> {};

// A long king landing and a capture cut short by a piece already taken are told apart, and a
// move illegal under every rule set is put down to neither.
TEST_P(RecordedMoveNotOnOffer, IsPutDownToItsReason) {
    const TReasonCase& C = GetParam();
    TChessBoard Board;
    Place(Board, C.Pieces);
    const std::optional<TRecordedMove> Move = ReadMove(C.Move);
    ASSERT_TRUE(Move.has_value()) << C.Move;

    EXPECT_EQ(Matching(ListTurns(Board, C.Color), *Move).size(), C.OnOffer ? 1u : 0u);
    if (!C.OnOffer) {
        EXPECT_EQ(WhyNotOnOffer(Board, C.Color, *Move), C.Why);
    }
}

// The king on (6,5) takes (7,6) landing on (8,7); with (7,6) gone at once it must turn back
// over the freed cell and take (5,4) too, while a piece left standing would block that. The
// same two pieces can also be taken the other way round, ending on (8,7).
const TPosition TurnBack{WhiteKing(6, 5), BlackMan(7, 6), BlackMan(5, 4)};
// The same after a first jump from (4,7) over (5,6), so that the record names three squares.
const TPosition JumpThenTurnBack{WhiteKing(4, 7), BlackMan(5, 6), BlackMan(7, 6), BlackMan(5, 4)};
// The king on (1,2) takes (3,4): here it lands on (4,5) only.
const TPosition FromAfar{WhiteKing(1, 2), BlackMan(3, 4)};
// The same with (6,5) to take next: the standard rules make the king land on (5,6), the one
// landing from which it can take (6,5); here it lands on (4,5) and stops there.
const TPosition FromAfarThenOn{WhiteKing(1, 2), BlackMan(3, 4), BlackMan(6, 5)};

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordedMoveNotOnOffer,
    testing::Values(
        TReasonCase{"TurnBackOverTheTakenPiece", TurnBack, ColorWhite, "c5:a7:e3", true,
                    std::nullopt},
        TReasonCase{"TwoSquaresAreMatchedByTheirEnds", TurnBack, ColorWhite, "c5:a7", true,
                    std::nullopt},
        TReasonCase{"JumpThenTurnBack", JumpThenTurnBack, ColorWhite, "e7:c5:a7:e3", true,
                    std::nullopt},
        TReasonCase{"StopBeforeTheTakenPiece", JumpThenTurnBack, ColorWhite, "e7:c5:a7", false,
                    TStopKind::TurkishStrike},
        TReasonCase{"LandRightBehind", FromAfar, ColorWhite, "h2:e5", true, std::nullopt},
        TReasonCase{"LandFartherBehind", FromAfar, ColorWhite, "h2:c7", false,
                    TStopKind::FlyingLanding},
        TReasonCase{"LandOnTheLastCellOfTheDiagonal", FromAfar, ColorWhite, "h2:b8", false,
                    TStopKind::FlyingLanding},
        TReasonCase{"LandWhereItCanGoOn", FromAfarThenOn, ColorWhite, "h2:d6:a3", false,
                    TStopKind::FlyingLanding},
        TReasonCase{"LandWhereItCannotGoOn", FromAfarThenOn, ColorWhite, "h2:c7", false,
                    std::nullopt},
        TReasonCase{"StopRightBehind", FromAfarThenOn, ColorWhite, "h2:e5", true, std::nullopt},
        TReasonCase{"JumpWithoutAVictim", FromAfar, ColorWhite, "h2:g1", false, std::nullopt},
        TReasonCase{"QuietMoveWhileACaptureIsDue", FromAfar, ColorWhite, "h2-g1", false,
                    std::nullopt},
        TReasonCase{"WrongSideMoves", FromAfar, ColorBlack, "f4:h2", false, std::nullopt}),
    CaseName);

// ---- The games ----

struct TGameCase {
    std::string Id;
    std::optional<TStop> Stop; // none: the whole game is legal here
};

class RecordedGame : public testing::TestWithParam<TGameCase> {};

// Every move before the stop is exactly one legal turn here; the stop is the first move that
// needs a long king landing or pieces left standing during a capture.
TEST_P(RecordedGame, ReplaysUpToItsFirstMoveIllegalHere) {
    const TGameCase& C = GetParam();
    const TRecordedGame* Game = FindGame(C.Id);
    ASSERT_NE(Game, nullptr) << "no game " << C.Id << " in " << ZARVEL_GAMES_FILE;
    EXPECT_EQ(Game->Unread, std::vector<std::string>{});

    const TReplay R = Replay(*Game);

    EXPECT_EQ(R.Stop, C.Stop);
    // Played to the end, the game must have run exactly as recorded: the same captures, kings
    // and final material.
    if (!C.Stop && !R.Stop) {
        ASSERT_TRUE(Game->Facts.has_value()) << "no figures line for " << C.Id;
        EXPECT_EQ(R.Played, *Game->Facts);
    }
}

void PrintTo(const TGameCase& C, std::ostream* Out) {
    *Out << C.Id;
}

std::string GameName(const testing::TestParamInfo<TGameCase>& Info) {
    return Info.param.Id;
}

// A king landing farther than the cell behind: by the record's rules the move is legal, here
// it is not.
constexpr TStopKind Flying = TStopKind::FlyingLanding;

const std::vector<TGameCase> GameCases{TGameCase{"A01", std::nullopt},
                                       TGameCase{"A02", std::nullopt},
                                       TGameCase{"A03", std::nullopt},
                                       TGameCase{"A04", std::nullopt},
                                       TGameCase{"A05", std::nullopt},
                                       TGameCase{"A06", std::nullopt},
                                       TGameCase{"A07", TStop{89, "a1:f6:d8", Flying}},
                                       TGameCase{"A08", std::nullopt},
                                       TGameCase{"A09", std::nullopt},
                                       TGameCase{"A10", std::nullopt},
                                       TGameCase{"A11", std::nullopt},
                                       TGameCase{"A12", std::nullopt},
                                       TGameCase{"A13", TStop{58, "c1:h6", Flying}},
                                       TGameCase{"A14", std::nullopt},
                                       TGameCase{"A15", std::nullopt},
                                       TGameCase{"A16", TStop{48, "a1:e5:g3", Flying}},
                                       TGameCase{"A17", std::nullopt},
                                       TGameCase{"A18", std::nullopt},
                                       TGameCase{"A19", std::nullopt},
                                       TGameCase{"A20", std::nullopt},
                                       TGameCase{"A21", TStop{45, "h8:a1", Flying}},
                                       TGameCase{"A22", std::nullopt},
                                       TGameCase{"A23", std::nullopt},
                                       TGameCase{"A24", std::nullopt},
                                       TGameCase{"A25", std::nullopt},
                                       TGameCase{"A26", TStop{49, "h4:f6:d8:a5:c3:f6", Flying}},
                                       TGameCase{"A27", std::nullopt},
                                       TGameCase{"A28", std::nullopt},
                                       TGameCase{"A29", std::nullopt},
                                       TGameCase{"B01", TStop{60, "a3:f8", Flying}},
                                       TGameCase{"B02", TStop{65, "a7:g1", Flying}}};

INSTANTIATE_TEST_SUITE_P(Games, RecordedGame, testing::ValuesIn(GameCases), GameName);

// The figures line of every game agrees with what the reader made of its moves, so no move was
// dropped or misread.
TEST(RecordedGames, EveryRecordReadsCompletely) {
    ASSERT_FALSE(Games().empty()) << ZARVEL_GAMES_FILE;
    for (const TRecordedGame& Game : Games()) {
        EXPECT_EQ(Game.Unread, std::vector<std::string>{}) << Game.Id;
        ASSERT_TRUE(Game.Facts.has_value()) << Game.Id;
        int Captures = 0, Multi = 0, MaxTaken = 0;
        for (const TRecordedMove& Move : Game.Moves)
            if (Move.Capture) {
                ++Captures;
                const int Taken = static_cast<int>(Move.Cells.size()) - 1;
                Multi += Taken > 1;
                MaxTaken = std::max(MaxTaken, Taken);
            }
        EXPECT_EQ(static_cast<int>(Game.Moves.size()), Game.Facts->Plies) << Game.Id;
        EXPECT_EQ(Captures, Game.Facts->Captures) << Game.Id;
        // A capture written by its two ends only hides the pieces between them.
        EXPECT_LE(Multi, Game.Facts->Multi) << Game.Id;
        EXPECT_LE(MaxTaken, Game.Facts->MaxTaken) << Game.Id;
    }
}

// A game added to the file is replayed only once it has its row in the table.
TEST(RecordedGames, EveryGameHasItsRow) {
    std::vector<std::string> InFile, InTable;
    for (const TRecordedGame& Game : Games())
        InFile.push_back(Game.Id);
    for (const TGameCase& C : GameCases)
        InTable.push_back(C.Id);
    EXPECT_EQ(InFile, InTable);
}

} // namespace
