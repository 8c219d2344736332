// The engine's move finder and position queries must agree with the plain finder on every
// position, not only on the hand-picked ones: random positions, and positions reached by play.
// ZARVEL_ORACLE_RNG sets the generator's start value and ZARVEL_ORACLE_POSITIONS the number of
// random positions, to reproduce or widen a run.
#include "BoardDiff.h"
#include "Draughts.h"
#include "PlainBoard.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// A fifth of the work in the sanitizer build still reaches every kind of position many times
// over.
constexpr int WorkShare = SanitizedBuild ? 5 : 1;

std::uint64_t FromEnvironment(const char* Name, std::uint64_t Default) {
    const char* Text = std::getenv(Name);
    return Text && *Text ? std::strtoull(Text, nullptr, 0) : Default;
}

// mt19937_64 is the same on every standard library; the distributions are not, so we reduce
// with % ourselves to keep a start value meaning the same positions everywhere.
class TRandom {
public:
    explicit TRandom(std::uint64_t Start) : Engine(Start) {}
    int Below(int N) { return static_cast<int>(Engine() % static_cast<std::uint64_t>(N)); }
    bool OneIn(int N) { return Below(N) == 0; }

private:
    std::mt19937_64 Engine;
};

// A colour or king argument as a caller could pass it: mostly 0 and 1, sometimes any other
// non-zero value, which the model must read as 1.
std::int32_t FlagArgument(TRandom& Rng, bool Set) {
    static constexpr std::int32_t Odd[] = {2, 5, 7, -1, 255, INT32_MIN, INT32_MAX};
    if (!Set)
        return 0;
    return Rng.OneIn(4) ? Odd[Rng.Below(std::size(Odd))] : 1;
}

std::int32_t OddColor(TRandom& Rng) {
    static constexpr std::int32_t Odd[] = {-1, 2, 5, 255, INT32_MIN};
    return Odd[Rng.Below(std::size(Odd))];
}

struct TMix {
    int OnEqualParity = 0; // positions with a piece on a cell whose column and row share parity
    int ManOnFarRow = 0;   // positions with a man standing uncrowned on its own far row
    int RefusedAdds = 0;   // AddDraught calls on a border or occupied cell
};

// Places the same random position on both boards. Most positions use only the cells pieces
// play on; some use all 64, which AddDraught allows.
void PlaceRandomPosition(TRandom& Rng, TChessBoard& Board, TPlainBoard& Plain, TMix& Mix) {
    const bool AllCells = Rng.OneIn(5);
    std::vector<TBoardPos> Free;
    for (int Row = 1; Row <= 8; ++Row)
        for (int Col = 1; Col <= 8; ++Col)
            if (AllCells || (Col + Row) % 2 == 1)
                Free.push_back({Col, Row});

    const int Pieces = Rng.Below(33);
    const int KingShare = Rng.Below(5);  // in quarters: none, some, half, most, all kings
    const int WhiteShare = Rng.Below(5); // likewise for white pieces
    bool EqualParity = false, FarRowMan = false;
    for (int i = 0; i < Pieces; ++i) {
        const int Pick = Rng.Below(static_cast<int>(Free.size()));
        const TBoardPos Pos = Free[Pick];
        Free[Pick] = Free.back();
        Free.pop_back();
        const bool Black = Rng.Below(4) >= WhiteShare;
        const bool King = Rng.Below(4) < KingShare;
        const std::int32_t ColorArg = FlagArgument(Rng, Black);
        const std::int32_t KingArg = FlagArgument(Rng, King);
        const TDraught* Added = Board.AddDraught(Pos.Col, Pos.Row, ColorArg, KingArg);
        const bool Put = Plain.Put(Pos.Col, Pos.Row, ColorArg, KingArg);
        ASSERT_TRUE(Put);
        ASSERT_NE(Added, nullptr) << "AddDraught refused the free cell (" << Pos.Col << ", "
                                  << Pos.Row << ")";
        EqualParity |= (Pos.Col + Pos.Row) % 2 == 0;
        FarRowMan |= !King && Pos.Row == (Black ? 1 : 8);
    }

    // Now and then a placement that must be refused and change nothing.
    if (Rng.OneIn(8)) {
        const int Edge = Rng.Below(10);
        const TBoardPos Border[] = {{0, Edge}, {9, Edge}, {Edge, 0}, {Edge, 9}};
        const TBoardPos Pos = Border[Rng.Below(4)];
        ASSERT_EQ(Board.AddDraught(Pos.Col, Pos.Row, ColorWhite, DraughtMan), nullptr)
            << "AddDraught accepted the border cell (" << Pos.Col << ", " << Pos.Row << ")";
        ++Mix.RefusedAdds;
    }
    if (Pieces > 0 && Rng.OneIn(8)) {
        const int Col = 1 + Rng.Below(8), Row = 1 + Rng.Below(8);
        if (Plain.At(Col, Row) != TPlainBoard::Empty) {
            ASSERT_EQ(Board.AddDraught(Col, Row, 1 - TPlainBoard::ColorOf(Plain.At(Col, Row)),
                                       DraughtKing),
                      nullptr)
                << "AddDraught accepted the occupied cell (" << Col << ", " << Row << ")";
            ++Mix.RefusedAdds;
        }
    }
    Mix.OnEqualParity += EqualParity;
    Mix.ManOnFarRow += FarRowMan;
}

TEST(FindMovesOracle, AgreesOnRandomPositions) {
    const std::uint64_t Start = FromEnvironment("ZARVEL_ORACLE_RNG", 0x5a4b3c2d1e0f);
    const std::uint64_t Count = FromEnvironment("ZARVEL_ORACLE_POSITIONS", 100000 / WorkShare);
    std::cout << "random positions: ZARVEL_ORACLE_RNG=0x" << std::hex << Start << std::dec
              << " ZARVEL_ORACLE_POSITIONS=" << Count << std::endl;

    TRandom Rng(Start);
    TChessBoard Board;
    TMix Mix;
    std::uint64_t Compared = 0, Mismatches = 0;
    for (std::uint64_t i = 0; i < Count; ++i) {
        Board.Clear();
        TPlainBoard Plain;
        PlaceRandomPosition(Rng, Board, Plain, Mix);
        if (HasFatalFailure())
            return;
        const std::string Diff = FirstDifference(Board, Plain, OddColor(Rng));
        ++Compared;
        if (!Diff.empty() && ++Mismatches <= 5)
            ADD_FAILURE() << "position " << i << ": " << DescribePosition(Plain) << "\n  " << Diff;
    }
    std::cout << Compared << " positions compared, " << Mismatches << " mismatches ("
              << Mix.OnEqualParity << " with pieces on cells of equal parity, " << Mix.ManOnFarRow
              << " with an uncrowned man on its far row, " << Mix.RefusedAdds
              << " refused placements)" << std::endl;
    EXPECT_EQ(Mismatches, 0u);
}

// Random games from the starting position, with compulsory capture and jump sequences, move
// the pieces through MoveDraught and RemoveDraught, so crowning in the middle of a sequence and
// the positions of real play are compared too.
TEST(FindMovesOracle, AgreesThroughoutRandomGames) {
    const std::uint64_t Start = FromEnvironment("ZARVEL_ORACLE_RNG", 0x5a4b3c2d1e0f) + 1;
    constexpr int Games = 2000 / WorkShare;
    constexpr int MaxTurns = 200; // two kings can chase each other for ever

    TRandom Rng(Start);
    TChessBoard Board;
    std::uint64_t Compared = 0, Mismatches = 0;
    auto Check = [&](const TPlainBoard& Plain, int Game) {
        ++Compared;
        const std::string Diff = FirstDifference(Board, Plain, OddColor(Rng));
        if (!Diff.empty() && ++Mismatches <= 5)
            ADD_FAILURE() << "game " << Game << ": " << DescribePosition(Plain) << "\n  " << Diff;
        return Diff.empty();
    };

    for (int Game = 0; Game < Games; ++Game) {
        TPlainBoard Plain;
        Board.NewGame();
        Plain.NewGame();
        if (!Check(Plain, Game))
            continue;
        int Color = ColorWhite;
        for (int Turn = 0; Turn < MaxTurns && Plain.CanMove(Color); ++Turn, Color = 1 - Color) {
            const std::vector<TBoardPos> Capturing = Plain.Capturing(Color);
            if (Capturing.empty()) {
                std::vector<std::pair<TBoardPos, TBoardPos>> Quiet;
                for (int Row = 1; Row <= 8; ++Row)
                    for (int Col = 1; Col <= 8; ++Col)
                        if (const auto Found = Plain.Find(Col, Row);
                            Found && TPlainBoard::ColorOf(Plain.At(Col, Row)) == Color)
                            for (const TBoardPos& To : Found->Moves)
                                Quiet.push_back({{Col, Row}, To});
                const auto [QuietFrom, To] = Quiet[Rng.Below(static_cast<int>(Quiet.size()))];
                ASSERT_TRUE(Board.MoveDraught(QuietFrom.Col, QuietFrom.Row, To.Col, To.Row));
                ASSERT_TRUE(Plain.Move(QuietFrom.Col, QuietFrom.Row, To.Col, To.Row));
                if (!Check(Plain, Game))
                    break;
                continue;
            }
            TBoardPos From = Capturing[Rng.Below(static_cast<int>(Capturing.size()))];
            bool Agreed = true;
            for (auto Found = Plain.Find(From.Col, From.Row); Agreed && !Found->Landings.empty();
                 Found = Plain.Find(From.Col, From.Row)) {
                const int Jump = Rng.Below(static_cast<int>(Found->Landings.size()));
                const TBoardPos Over = Found->Captured[Jump], To = Found->Landings[Jump];
                Board.RemoveDraught(Over.Col, Over.Row);
                Plain.Remove(Over.Col, Over.Row);
                ASSERT_TRUE(Board.MoveDraught(From.Col, From.Row, To.Col, To.Row));
                ASSERT_TRUE(Plain.Move(From.Col, From.Row, To.Col, To.Row));
                From = To;
                Agreed = Check(Plain, Game);
            }
            if (!Agreed)
                break;
        }
    }
    std::cout << Compared << " positions of " << Games << " games compared, " << Mismatches
              << " mismatches" << std::endl;
    EXPECT_EQ(Mismatches, 0u);
}

} // namespace
