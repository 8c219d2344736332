// The rules engine: the board and its pieces, placing, moving and promoting, the point lists,
// and the move finder with its position queries.
#include "Draughts.h"
#include "Notation.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

TPosList Cells(std::initializer_list<TBoardPos> List) {
    return TBoardPosList(List);
}
const TPosList Absent = std::nullopt;
const TPosList None = Cells({});

constexpr TDirections WhiteManDirs{1, 2};
constexpr TDirections BlackManDirs{3, 4};
constexpr TDirections KingDirs{1, 2, 3, 4};

// ---- Construction and Kind ----

// A new board holds no piece at all, the border cells included.
TEST(BoardConstruction, NewBoardIsEmpty) {
    const TChessBoard Board;
    for (std::int32_t Row = 0; Row <= 9; ++Row)
        for (std::int32_t Col = 0; Col <= 9; ++Col)
            EXPECT_EQ(Board.GetDraught(Col, Row), nullptr) << "(" << Col << ", " << Row << ")";
}

// The ring has 36 cells and the playing area splits evenly between the two parities.
TEST(BoardConstruction, KindsSplitIntoRingAndTwoParities) {
    const TChessBoard Board;
    int Border = 0, Same = 0, Differing = 0;
    for (std::int32_t Row = 0; Row <= 9; ++Row)
        for (std::int32_t Col = 0; Col <= 9; ++Col)
            switch (Board.GetKind(Col, Row)) {
            case KindBorder:
                ++Border;
                break;
            case 1:
                ++Same;
                break;
            case 0:
                ++Differing;
                break;
            default:
                ADD_FAILURE() << "Kind " << Board.GetKind(Col, Row) << " at (" << Col << ", " << Row
                              << ")";
            }
    EXPECT_EQ(Border, 36);
    EXPECT_EQ(Same, 32);
    EXPECT_EQ(Differing, 32);
}

struct TKindCase {
    std::string Name;
    std::int32_t Col, Row, Kind;
};

class BoardKind : public testing::TestWithParam<TKindCase> {};

// Column first, row second: (2, 1) and (1, 2) are both playing cells of parity 0, while the
// corners of the ring and the cells next to them tell a swapped index or an off-by-one.
TEST_P(BoardKind, CellHasKindOfItsPlace) {
    const TKindCase& C = GetParam();
    const TChessBoard Board;
    EXPECT_EQ(Board.GetKind(C.Col, C.Row), C.Kind);
}

INSTANTIATE_TEST_SUITE_P(Cells, BoardKind,
                         testing::Values(TKindCase{"BottomLeftCornerIsSameParity", 1, 1, 1},
                                         TKindCase{"RightOfCornerIsDifferingParity", 2, 1, 0},
                                         TKindCase{"AboveCornerIsDifferingParity", 1, 2, 0},
                                         TKindCase{"TopRightIsSameParity", 8, 8, 1},
                                         TKindCase{"BottomRightIsDifferingParity", 8, 1, 0},
                                         TKindCase{"TopLeftIsDifferingParity", 1, 8, 0},
                                         TKindCase{"RingCornerLowerLeft", 0, 0, KindBorder},
                                         TKindCase{"RingCornerUpperRight", 9, 9, KindBorder},
                                         TKindCase{"RingLeftColumn", 0, 5, KindBorder},
                                         TKindCase{"RingRightColumn", 9, 4, KindBorder},
                                         TKindCase{"RingBottomRow", 5, 0, KindBorder},
                                         TKindCase{"RingTopRow", 4, 9, KindBorder}),
                         CaseName);

// ---- NewGame ----

TPosition StartPosition() {
    TPosition P;
    for (std::int32_t Col : {2, 4, 6, 8}) {
        P.push_back(WhiteMan(Col, 1));
        P.push_back(WhiteMan(Col, 3));
        P.push_back(BlackMan(Col, 7));
    }
    for (std::int32_t Col : {1, 3, 5, 7}) {
        P.push_back(WhiteMan(Col, 2));
        P.push_back(BlackMan(Col, 6));
        P.push_back(BlackMan(Col, 8));
    }
    return P;
}

// The 24 men of the starting position, as pieces with their directions, and nothing else.
TEST(NewGame, SetsUpTheStartingPositionAndNothingElse) {
    TChessBoard Expected;
    Place(Expected, StartPosition());
    TChessBoard Board;
    Board.NewGame();
    EXPECT_EQ(Snapshot(Board), Snapshot(Expected));

    for (std::int32_t Row : {4, 5})
        for (std::int32_t Col = 1; Col <= 8; ++Col)
            EXPECT_EQ(Board.GetDraught(Col, Row), nullptr) << "(" << Col << ", " << Row << ")";
    for (std::int32_t Row = 1; Row <= 8; ++Row)
        for (std::int32_t Col = 1; Col <= 8; ++Col)
            if (const TDraught* P = Board.GetDraught(Col, Row)) {
                EXPECT_EQ(Board.GetKind(Col, Row), 0) << "pieces stand on parity-0 cells only";
                EXPECT_EQ(P->King(), DraughtMan);
                EXPECT_EQ(P->Directions(), P->Color() == ColorWhite ? WhiteManDirs : BlackManDirs);
            }
}

// A new game replaces an unfinished one: kings, extra pieces and moved men all go.
TEST(NewGame, MidGameBoardIsResetAndItsKingsReleased) {
    TChessBoard Board;
    Board.NewGame();
    ASSERT_TRUE(Board.MoveDraught(2, 3, 3, 4));
    Board.RemoveDraught(5, 6);
    Board.AddDraught(5, 4, ColorBlack, DraughtKing); // in the middle
    Board.AddDraught(4, 5, ColorWhite, DraughtKing);
    Board.AddDraught(1, 1, ColorWhite, DraughtMan); // on a cell of the other parity
    Board.NewGame();

    TChessBoard Expected;
    Expected.NewGame();
    EXPECT_EQ(Snapshot(Board), Snapshot(Expected));
}

// ---- AddDraught ----

struct TAddCase {
    std::string Name;
    TPosition Before;
    TPiece Added;
    bool Accepted;
    TCellView Cell; // what the cell holds afterwards
};

class AddDraught : public testing::TestWithParam<TAddCase> {};

// A refused placement yields nullptr and changes nothing; an accepted one yields the piece now
// on the cell, with Color and King cut down to 0 or 1 and no promotion on the far row.
TEST_P(AddDraught, PlacesOrRefuses) {
    const TAddCase& C = GetParam();
    TChessBoard Board;
    Place(Board, C.Before);
    const TDraught* Before = Board.GetDraught(C.Added.Col, C.Added.Row);
    TSnapshot Expected = Snapshot(Board);
    Expected[C.Added.Row][C.Added.Col] = C.Cell;

    const TDraught* Result =
        Board.AddDraught(C.Added.Col, C.Added.Row, C.Added.Color, C.Added.King);

    EXPECT_EQ(Snapshot(Board), Expected);
    if (C.Accepted) {
        ASSERT_NE(Result, nullptr);
        EXPECT_EQ(Result, Board.GetDraught(C.Added.Col, C.Added.Row));
    } else {
        EXPECT_EQ(Result, nullptr);
        EXPECT_EQ(Board.GetDraught(C.Added.Col, C.Added.Row), Before) << "the old piece stays";
    }
}

const TCellView Empty{};
const TCellView WhiteManCell{true, ColorWhite, DraughtMan, WhiteManDirs};
const TCellView BlackManCell{true, ColorBlack, DraughtMan, BlackManDirs};
const TCellView WhiteKingCell{true, ColorWhite, DraughtKing, KingDirs};
const TCellView BlackKingCell{true, ColorBlack, DraughtKing, KingDirs};

INSTANTIATE_TEST_SUITE_P(
    Cases, AddDraught,
    testing::Values(
        TAddCase{"OnLeftRingIsRefused", {}, WhiteMan(0, 3), false, Empty},
        TAddCase{"OnRightRingIsRefused", {}, BlackMan(9, 4), false, Empty},
        TAddCase{"OnBottomRingIsRefused", {}, WhiteKing(4, 0), false, Empty},
        TAddCase{"OnTopRingIsRefused", {}, BlackKing(5, 9), false, Empty},
        TAddCase{"OnRingCornerIsRefused", {}, WhiteMan(0, 0), false, Empty},
        TAddCase{"OnOccupiedCellIsRefusedAndOldPieceUntouched",
                 {WhiteMan(4, 3)},
                 BlackKing(4, 3),
                 false,
                 WhiteManCell},
        TAddCase{
            "OnOccupiedCellKeepsOldKing", {BlackKing(5, 4)}, WhiteMan(5, 4), false, BlackKingCell},
        TAddCase{"OnSameParityCellIsAccepted", {}, WhiteMan(1, 1), true, WhiteManCell},
        TAddCase{"OnDifferingParityCellIsAccepted", {}, BlackMan(2, 1), true, BlackManCell},
        TAddCase{"ColorFiveMakesBlack", {}, {5, DraughtMan, 4, 5}, true, BlackManCell},
        TAddCase{"NegativeColorMakesBlack", {}, {-1, DraughtMan, 4, 5}, true, BlackManCell},
        TAddCase{"KingSevenMakesKing", {}, {ColorWhite, 7, 4, 5}, true, WhiteKingCell},
        TAddCase{"NegativeKingMakesKing", {}, {ColorBlack, -3, 4, 5}, true, BlackKingCell},
        TAddCase{"WhiteManOnRowEightStaysMan", {}, WhiteMan(3, 8), true, WhiteManCell},
        TAddCase{"BlackManOnRowOneStaysMan", {}, BlackMan(2, 1), true, BlackManCell}),
    CaseName);

// ---- TDraught: Color, King and Directions ----

enum class TChange { White, Black, Black7, King, King5, Man };

struct TDraughtCase {
    std::string Name;
    std::int32_t CreatedColor;
    std::vector<TChange> Changes;
    std::int32_t Color, King;
    TDirections Directions;
};

class DraughtInvariant : public testing::TestWithParam<TDraughtCase> {};

// Directions always follows Color and King, whichever of the two was written last.
TEST_P(DraughtInvariant, DirectionsFollowColorAndKing) {
    const TDraughtCase& C = GetParam();
    TDraught Piece(C.CreatedColor);
    for (TChange Change : C.Changes)
        switch (Change) {
        case TChange::White:
            Piece.SetColor(ColorWhite);
            break;
        case TChange::Black:
            Piece.SetColor(ColorBlack);
            break;
        case TChange::Black7:
            Piece.SetColor(7);
            break;
        case TChange::King:
            Piece.SetKing(DraughtKing);
            break;
        case TChange::King5:
            Piece.SetKing(5);
            break;
        case TChange::Man:
            Piece.SetKing(DraughtMan);
            break;
        }
    EXPECT_EQ(Piece.Color(), C.Color);
    EXPECT_EQ(Piece.King(), C.King);
    EXPECT_EQ(Piece.Directions(), C.Directions);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DraughtInvariant,
    testing::Values(
        TDraughtCase{"NewWhiteIsManGoingUp", ColorWhite, {}, ColorWhite, DraughtMan, WhiteManDirs},
        TDraughtCase{
            "NewBlackIsManGoingDown", ColorBlack, {}, ColorBlack, DraughtMan, BlackManDirs},
        TDraughtCase{"NewWithColorSevenIsBlack", 7, {}, ColorBlack, DraughtMan, BlackManDirs},
        TDraughtCase{"WhiteCrownedGoesEverywhere",
                     ColorWhite,
                     {TChange::King},
                     ColorWhite,
                     DraughtKing,
                     KingDirs},
        TDraughtCase{"BlackCrownedGoesEverywhere",
                     ColorBlack,
                     {TChange::King},
                     ColorBlack,
                     DraughtKing,
                     KingDirs},
        TDraughtCase{
            "KingFiveCrowns", ColorWhite, {TChange::King5}, ColorWhite, DraughtKing, KingDirs},
        TDraughtCase{"WhiteUncrownedGoesUpAgain",
                     ColorWhite,
                     {TChange::King, TChange::Man},
                     ColorWhite,
                     DraughtMan,
                     WhiteManDirs},
        TDraughtCase{"BlackUncrownedGoesDownAgain",
                     ColorBlack,
                     {TChange::King, TChange::Man},
                     ColorBlack,
                     DraughtMan,
                     BlackManDirs},
        TDraughtCase{"WhiteManRecolouredGoesDown",
                     ColorWhite,
                     {TChange::Black},
                     ColorBlack,
                     DraughtMan,
                     BlackManDirs},
        TDraughtCase{"BlackManRecolouredGoesUp",
                     ColorBlack,
                     {TChange::White},
                     ColorWhite,
                     DraughtMan,
                     WhiteManDirs},
        TDraughtCase{"ColorSevenRecoloursBlack",
                     ColorWhite,
                     {TChange::Black7},
                     ColorBlack,
                     DraughtMan,
                     BlackManDirs},
        TDraughtCase{"WhiteKingRecolouredStaysKing",
                     ColorWhite,
                     {TChange::King, TChange::Black},
                     ColorBlack,
                     DraughtKing,
                     KingDirs},
        TDraughtCase{"BlackKingRecolouredStaysKing",
                     ColorBlack,
                     {TChange::King, TChange::White},
                     ColorWhite,
                     DraughtKing,
                     KingDirs},
        TDraughtCase{"RecolouredKingUncrownedGoesItsNewWay",
                     ColorWhite,
                     {TChange::King, TChange::Black, TChange::Man},
                     ColorBlack,
                     DraughtMan,
                     BlackManDirs}),
    CaseName);

// ---- MoveDraught ----

struct TMoveCase {
    std::string Name;
    bool StartPosition; // NewGame first, then Pieces
    TPosition Pieces;
    TBoardPos From, To;
    bool Moved;
    TCellView Arrived; // what the destination holds afterwards, when moved
};

class MoveDraught : public testing::TestWithParam<TMoveCase> {};

// A refusal changes nothing; a move carries the same piece over, empties the source, promotes
// on the far row and touches no other cell, whatever the step's shape or length.
TEST_P(MoveDraught, MovesOrRefuses) {
    const TMoveCase& C = GetParam();
    TChessBoard Board;
    SetUpBoard(Board, C);
    TSnapshot Expected = Snapshot(Board);
    const TDraught* Piece = Board.GetDraught(C.From.Col, C.From.Row);
    if (C.Moved) {
        Expected[C.From.Row][C.From.Col] = Empty;
        Expected[C.To.Row][C.To.Col] = C.Arrived;
    }

    EXPECT_EQ(Board.MoveDraught(C.From.Col, C.From.Row, C.To.Col, C.To.Row), C.Moved);

    EXPECT_EQ(Snapshot(Board), Expected);
    if (C.Moved) {
        EXPECT_EQ(Board.GetDraught(C.To.Col, C.To.Row), Piece) << "the same piece, not a copy";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, MoveDraught,
    testing::Values(
        TMoveCase{"FromEmptyCell", false, {WhiteMan(6, 3)}, {4, 3}, {5, 4}, false, {}},
        TMoveCase{
            "OntoOccupiedCell", false, {WhiteMan(4, 3), BlackMan(5, 4)}, {4, 3}, {5, 4}, false, {}},
        TMoveCase{
            "OntoOwnPiece", false, {WhiteMan(4, 3), WhiteMan(5, 4)}, {4, 3}, {5, 4}, false, {}},
        TMoveCase{"OntoLeftRing", false, {WhiteMan(1, 2)}, {1, 2}, {0, 3}, false, {}},
        TMoveCase{"OntoTopRing", false, {WhiteKing(3, 8)}, {3, 8}, {4, 9}, false, {}},
        TMoveCase{"FromRing", false, {WhiteMan(1, 2)}, {0, 1}, {2, 3}, false, {}},
        TMoveCase{"RingToRing", false, {}, {0, 0}, {9, 9}, false, {}},
        TMoveCase{"OntoItself", false, {WhiteMan(4, 3)}, {4, 3}, {4, 3}, false, {}},
        TMoveCase{"KingOntoItself", false, {BlackKing(5, 4)}, {5, 4}, {5, 4}, false, {}}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    AnythingBetweenPlayingCells, MoveDraught,
    testing::Values(
        TMoveCase{"StraightUpFourRowsFromStart", true, {}, {2, 1}, {2, 5}, true, WhiteManCell},
        TMoveCase{"DiagonalStep", false, {WhiteMan(4, 3)}, {4, 3}, {5, 4}, true, WhiteManCell},
        TMoveCase{"WhiteManBackwards", false, {WhiteMan(4, 3)}, {4, 3}, {3, 2}, true, WhiteManCell},
        TMoveCase{"SidewaysOntoSameParityCell",
                  false,
                  {BlackMan(4, 5)},
                  {4, 5},
                  {7, 5},
                  true,
                  BlackManCell},
        TMoveCase{"CornerToCorner", false, {BlackKing(1, 1)}, {1, 1}, {8, 8}, true, BlackKingCell}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(Promotion, MoveDraught,
                         testing::Values(TMoveCase{"WhiteManOnRowEightIsCrowned",
                                                   false,
                                                   {WhiteMan(4, 7)},
                                                   {4, 7},
                                                   {3, 8},
                                                   true,
                                                   WhiteKingCell},
                                         TMoveCase{"BlackManOnRowOneIsCrowned",
                                                   false,
                                                   {BlackMan(3, 2)},
                                                   {3, 2},
                                                   {2, 1},
                                                   true,
                                                   BlackKingCell},
                                         TMoveCase{"WhiteManStraightOntoRowEightIsCrowned",
                                                   false,
                                                   {WhiteMan(4, 3)},
                                                   {4, 3},
                                                   {4, 8},
                                                   true,
                                                   WhiteKingCell},
                                         TMoveCase{"WhiteManOnRowOneStaysMan",
                                                   false,
                                                   {WhiteMan(3, 2)},
                                                   {3, 2},
                                                   {2, 1},
                                                   true,
                                                   WhiteManCell},
                                         TMoveCase{"BlackManOnRowEightStaysMan",
                                                   false,
                                                   {BlackMan(2, 7)},
                                                   {2, 7},
                                                   {1, 8},
                                                   true,
                                                   BlackManCell},
                                         TMoveCase{"WhiteManOnRowSevenStaysMan",
                                                   false,
                                                   {WhiteMan(3, 6)},
                                                   {3, 6},
                                                   {4, 7},
                                                   true,
                                                   WhiteManCell},
                                         TMoveCase{"BlackKingOnRowEightStaysKing",
                                                   false,
                                                   {BlackKing(2, 7)},
                                                   {2, 7},
                                                   {1, 8},
                                                   true,
                                                   BlackKingCell},
                                         TMoveCase{"WhiteKingLeavingRowEightStaysKing",
                                                   false,
                                                   {WhiteKing(3, 8)},
                                                   {3, 8},
                                                   {6, 5},
                                                   true,
                                                   WhiteKingCell}),
                         CaseName);

// ---- SetDraught ----

// The piece that stood on the cell comes back to the caller, not released and not left behind.
TEST(SetDraught, HandsBackTheDisplacedPiece) {
    TChessBoard Board;
    TDraught* Old = Board.AddDraught(4, 5, ColorBlack, DraughtKing);
    auto Incoming = std::make_unique<TDraught>(ColorWhite);
    TDraught* New = Incoming.get();

    std::unique_ptr<TDraught> Displaced = Board.SetDraught(4, 5, std::move(Incoming));

    ASSERT_EQ(Displaced.get(), Old);
    EXPECT_EQ(Displaced->Color(), ColorBlack);
    EXPECT_EQ(Displaced->King(), DraughtKing);
    EXPECT_EQ(Board.GetDraught(4, 5), New);
}

// Setting none empties the cell and gives its piece to the caller.
TEST(SetDraught, NoneEmptiesTheCellWithoutReleasingItsPiece) {
    TChessBoard Board;
    TDraught* Old = Board.AddDraught(3, 4, ColorWhite, DraughtMan);

    std::unique_ptr<TDraught> Displaced = Board.SetDraught(3, 4, nullptr);

    EXPECT_EQ(Board.GetDraught(3, 4), nullptr);
    ASSERT_EQ(Displaced.get(), Old);
    EXPECT_EQ(Displaced->Color(), ColorWhite);
    EXPECT_EQ(Board.SetDraught(3, 4, nullptr), nullptr) << "an empty cell hands back nothing";
}

struct TSetCase {
    std::string Name;
    std::int32_t Color, King;
    TBoardPos At;
    std::int32_t KingAfter;
};

class SetDraughtPromotion : public testing::TestWithParam<TSetCase> {};

// Promotion belongs to SetDraught itself, not only to MoveDraught.
TEST_P(SetDraughtPromotion, CrownsOnlyOnTheFarRow) {
    const TSetCase& C = GetParam();
    TChessBoard Board;
    auto Piece = std::make_unique<TDraught>(C.Color);
    Piece->SetKing(C.King);

    EXPECT_EQ(Board.SetDraught(C.At.Col, C.At.Row, std::move(Piece)), nullptr);

    const TDraught* Placed = Board.GetDraught(C.At.Col, C.At.Row);
    ASSERT_NE(Placed, nullptr);
    EXPECT_EQ(Placed->Color(), C.Color);
    EXPECT_EQ(Placed->King(), C.KingAfter);
    EXPECT_EQ(Placed->Directions(),
              C.KingAfter ? KingDirs : (C.Color == ColorWhite ? WhiteManDirs : BlackManDirs));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetDraughtPromotion,
    testing::Values(TSetCase{"WhiteManOnRowEight", ColorWhite, DraughtMan, {5, 8}, DraughtKing},
                    TSetCase{"BlackManOnRowOne", ColorBlack, DraughtMan, {4, 1}, DraughtKing},
                    TSetCase{"WhiteManOnRowOne", ColorWhite, DraughtMan, {4, 1}, DraughtMan},
                    TSetCase{"BlackManOnRowEight", ColorBlack, DraughtMan, {5, 8}, DraughtMan},
                    TSetCase{"WhiteManOnRowSeven", ColorWhite, DraughtMan, {4, 7}, DraughtMan},
                    TSetCase{"BlackManOnRowTwo", ColorBlack, DraughtMan, {5, 2}, DraughtMan},
                    TSetCase{"WhiteKingOnRowOne", ColorWhite, DraughtKing, {4, 1}, DraughtKing},
                    TSetCase{"BlackKingOnRowEight", ColorBlack, DraughtKing, {5, 8}, DraughtKing}),
    CaseName);

// ---- RemoveDraught ----

TEST(RemoveDraught, EmptiesOnlyItsCell) {
    TChessBoard Board;
    Board.NewGame();
    TSnapshot Expected = Snapshot(Board);
    Expected[3][4] = Empty;

    Board.RemoveDraught(4, 3);

    EXPECT_EQ(Snapshot(Board), Expected);
}

struct TRemoveCase {
    std::string Name;
    TBoardPos At;
};

class RemoveDraughtOnEmpty : public testing::TestWithParam<TRemoveCase> {};

TEST_P(RemoveDraughtOnEmpty, ChangesNothing) {
    TChessBoard Board;
    Board.NewGame();
    const TSnapshot Before = Snapshot(Board);

    Board.RemoveDraught(GetParam().At.Col, GetParam().At.Row);

    EXPECT_EQ(Snapshot(Board), Before);
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoveDraughtOnEmpty,
                         testing::Values(TRemoveCase{"EmptyPlayingCell", {3, 4}},
                                         TRemoveCase{"SameParityCellNextToPieces", {2, 2}},
                                         TRemoveCase{"RingCell", {0, 2}},
                                         TRemoveCase{"RingCorner", {9, 9}}),
                         CaseName);

// ---- Point lists ----

struct TIndexCase {
    std::string Name;
    TPosList List;
    TBoardPos Sought;
    std::int32_t Index;
};

class PointListIndex : public testing::TestWithParam<TIndexCase> {};

// Both coordinates must match, and the first of two equal records wins.
TEST_P(PointListIndex, FindsTheFirstMatchingRecord) {
    const TIndexCase& C = GetParam();
    EXPECT_EQ(::IndexOfPos(C.Sought.Col, C.Sought.Row, C.List), C.Index);
}

const TPosList Twice = Cells({{1, 2}, {3, 4}, {5, 6}, {3, 4}});

INSTANTIATE_TEST_SUITE_P(Cases, PointListIndex,
                         testing::Values(TIndexCase{"AbsentList", Absent, {1, 2}, -1},
                                         TIndexCase{"EmptyList", None, {1, 2}, -1},
                                         TIndexCase{"FirstRecord", Twice, {1, 2}, 0},
                                         TIndexCase{"DuplicateGivesFirstIndex", Twice, {3, 4}, 1},
                                         TIndexCase{"LastDistinctRecord", Twice, {5, 6}, 2},
                                         TIndexCase{"SwappedCoordinates", Twice, {2, 1}, -1},
                                         TIndexCase{"ColumnOnlyMatches", Twice, {1, 4}, -1},
                                         TIndexCase{"RowOnlyMatches", Twice, {3, 2}, -1}),
                         CaseName);

struct TFreeCase {
    std::string Name;
    TPosList List;
};

class PointListRelease : public testing::TestWithParam<TFreeCase> {};

TEST_P(PointListRelease, LeavesTheVariableAbsent) {
    TPosList List = GetParam().List;
    ::FreePosList(List);
    EXPECT_FALSE(List.has_value());
    ::FreePosList(List); // releasing twice is harmless: the variable is absent by then
    EXPECT_FALSE(List.has_value());
}

INSTANTIATE_TEST_SUITE_P(Cases, PointListRelease,
                         testing::Values(TFreeCase{"Absent", Absent}, TFreeCase{"Empty", None},
                                         TFreeCase{"WithRecords", Twice}),
                         CaseName);

// ---- FindMoves ----

struct TFindCase {
    std::string Name;
    TPosition Pieces;
    TBoardPos At;
    TPosList Moves, Landings, Captured;
};

class FindMoves : public testing::TestWithParam<TFindCase> {};

// The exact lists, in order, absent only for an empty cell; the position stays as it was. The
// output variables hold lists beforehand, so that a call that forgot to reset them shows.
TEST_P(FindMoves, ListsMovesLandingsAndCaptured) {
    const TFindCase& C = GetParam();
    TChessBoard Board;
    Place(Board, C.Pieces);
    const TSnapshot Before = Snapshot(Board);
    TPosList Moves = Cells({{8, 8}}), Landings = Cells({{8, 8}}), Captured = Cells({{8, 8}});

    Board.FindMoves(C.At.Col, C.At.Row, Moves, Landings, Captured);

    EXPECT_EQ(Moves, C.Moves);
    EXPECT_EQ(Landings, C.Landings);
    EXPECT_EQ(Captured, C.Captured);
    EXPECT_EQ(Snapshot(Board), Before);
}

INSTANTIATE_TEST_SUITE_P(
    Men, FindMoves,
    testing::Values(
        TFindCase{"EmptyCellGivesAbsentLists", {WhiteMan(5, 4)}, {4, 3}, Absent, Absent, Absent},
        TFindCase{"EmptyBoardGivesAbsentLists", {}, {4, 3}, Absent, Absent, Absent},
        TFindCase{"WhiteManAlone", {WhiteMan(4, 3)}, {4, 3}, Cells({{3, 4}, {5, 4}}), None, None},
        TFindCase{"BlackManAlone", {BlackMan(5, 6)}, {5, 6}, Cells({{4, 5}, {6, 5}}), None, None},
        TFindCase{"WhiteManOnLeftEdge", {WhiteMan(1, 4)}, {1, 4}, Cells({{2, 5}}), None, None},
        TFindCase{"BlackManOnRightEdge", {BlackMan(8, 5)}, {8, 5}, Cells({{7, 4}}), None, None},
        TFindCase{"WhiteManOnRowEightHasNoMove", {WhiteMan(1, 8)}, {1, 8}, None, None, None},
        TFindCase{"BlockedByOwnMen",
                  {WhiteMan(4, 3), WhiteMan(3, 4), WhiteMan(5, 4)},
                  {4, 3},
                  None,
                  None,
                  None},
        TFindCase{"BackwardCaptureByMan",
                  {WhiteMan(4, 5), BlackMan(3, 4)},
                  {4, 5},
                  Cells({{3, 6}, {5, 6}}),
                  Cells({{2, 3}}),
                  Cells({{3, 4}})},
        TFindCase{"BackwardCaptureByBlackMan",
                  {BlackMan(4, 5), WhiteMan(5, 6)},
                  {4, 5},
                  Cells({{3, 4}, {5, 4}}),
                  Cells({{6, 7}}),
                  Cells({{5, 6}})},
        TFindCase{"LandingTakenByWhite",
                  {WhiteMan(4, 5), BlackMan(3, 4), WhiteMan(2, 3)},
                  {4, 5},
                  Cells({{3, 6}, {5, 6}}),
                  None,
                  None},
        TFindCase{"LandingTakenByBlack",
                  {WhiteMan(4, 5), BlackMan(3, 4), BlackMan(2, 3)},
                  {4, 5},
                  Cells({{3, 6}, {5, 6}}),
                  None,
                  None},
        TFindCase{"EnemyAgainstTheRing",
                  {WhiteMan(2, 5), BlackMan(1, 6)},
                  {2, 5},
                  Cells({{3, 6}}),
                  None,
                  None},
        TFindCase{"TwoBackwardCapturesPairedByIndex",
                  {WhiteMan(4, 5), BlackMan(3, 4), BlackMan(5, 4)},
                  {4, 5},
                  Cells({{3, 6}, {5, 6}}),
                  Cells({{2, 3}, {6, 3}}),
                  Cells({{3, 4}, {5, 4}})},
        TFindCase{"TwoForwardCaptures",
                  {WhiteMan(4, 5), BlackMan(3, 6), BlackMan(5, 6)},
                  {4, 5},
                  None,
                  Cells({{2, 7}, {6, 7}}),
                  Cells({{3, 6}, {5, 6}})},
        TFindCase{"CapturesInAllFourDirections",
                  {BlackMan(4, 5), WhiteMan(3, 6), WhiteMan(5, 6), WhiteMan(3, 4), WhiteMan(5, 4)},
                  {4, 5},
                  None,
                  Cells({{2, 7}, {6, 7}, {2, 3}, {6, 3}}),
                  Cells({{3, 6}, {5, 6}, {3, 4}, {5, 4}})},
        TFindCase{"ManDoesNotCaptureFromADistance",
                  {WhiteMan(4, 3), BlackMan(6, 5), BlackMan(2, 1)},
                  {4, 3},
                  Cells({{3, 4}, {5, 4}}),
                  None,
                  None},
        TFindCase{"TwoInARowGiveNoCapture",
                  {WhiteMan(4, 3), BlackMan(5, 4), BlackMan(6, 5)},
                  {4, 3},
                  Cells({{3, 4}}),
                  None,
                  None},
        TFindCase{"OwnPieceIsNotCaptured",
                  {WhiteMan(4, 3), WhiteKing(5, 4)},
                  {4, 3},
                  Cells({{3, 4}}),
                  None,
                  None},
        TFindCase{"EnemyKingIsCapturedLikeAMan",
                  {WhiteMan(4, 3), BlackKing(5, 4)},
                  {4, 3},
                  Cells({{3, 4}}),
                  Cells({{6, 5}}),
                  Cells({{5, 4}})}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Kings, FindMoves,
    testing::Values(
        TFindCase{"LoneKingNearestFirstInDirectionOrder",
                  {WhiteKing(1, 2)},
                  {1, 2},
                  Cells({{2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {2, 1}}),
                  None,
                  None},
        TFindCase{"LoneKingInTheMiddle",
                  {BlackKing(4, 5)},
                  {4, 5},
                  Cells({{3, 6},
                         {2, 7},
                         {1, 8},
                         {5, 6},
                         {6, 7},
                         {7, 8},
                         {3, 4},
                         {2, 3},
                         {1, 2},
                         {5, 4},
                         {6, 3},
                         {7, 2},
                         {8, 1}}),
                  None,
                  None},
        TFindCase{"KingLandsOnlyRightBehind",
                  {WhiteKing(1, 2), BlackMan(3, 4)},
                  {1, 2},
                  Cells({{2, 3}, {2, 1}}),
                  Cells({{4, 5}}),
                  Cells({{3, 4}})},
        TFindCase{"KingCapturesFromAfar",
                  {BlackKing(1, 8), WhiteMan(6, 3)},
                  {1, 8},
                  Cells({{2, 7}, {3, 6}, {4, 5}, {5, 4}}),
                  Cells({{7, 2}}),
                  Cells({{6, 3}})},
        TFindCase{"KingBlockedByOwnSide",
                  {WhiteKing(1, 2), WhiteMan(4, 5)},
                  {1, 2},
                  Cells({{2, 3}, {3, 4}, {2, 1}}),
                  None,
                  None},
        TFindCase{"KingBeforeTwoInARow",
                  {WhiteKing(1, 2), BlackMan(3, 4), BlackMan(4, 5)},
                  {1, 2},
                  Cells({{2, 3}, {2, 1}}),
                  None,
                  None},
        TFindCase{"KingBeforeEnemyAgainstTheRing",
                  {WhiteKing(2, 5), BlackMan(5, 8)},
                  {2, 5},
                  Cells({{1, 6}, {3, 6}, {4, 7}, {1, 4}, {3, 4}, {4, 3}, {5, 2}, {6, 1}}),
                  None,
                  None},
        TFindCase{"KingCapturesBackwardsAndForwards",
                  {WhiteKing(4, 5), BlackMan(2, 7), BlackMan(6, 3)},
                  {4, 5},
                  Cells({{3, 6}, {5, 6}, {6, 7}, {7, 8}, {3, 4}, {2, 3}, {1, 2}, {5, 4}}),
                  Cells({{1, 8}, {7, 2}}),
                  Cells({{2, 7}, {6, 3}})}),
    CaseName);

// ---- Position queries ----

struct TQueryCase {
    std::string Name;
    bool StartPosition;
    TPosition Pieces;
    std::int32_t Color;
    TPosList Capturing;
    std::int32_t Count;
    bool CanMove;
};

class PositionQueries : public testing::TestWithParam<TQueryCase> {};

// GetCapturingDraughts lists by rows, then columns, and is present even when empty;
// CountDraughts counts a colour's pieces exactly; CanMove counts quiet moves and captures alike.
TEST_P(PositionQueries, AnswerForOneColour) {
    const TQueryCase& C = GetParam();
    TChessBoard Board;
    SetUpBoard(Board, C);
    const TSnapshot Before = Snapshot(Board);

    EXPECT_EQ(Board.GetCapturingDraughts(C.Color), C.Capturing);
    EXPECT_EQ(Board.CountDraughts(C.Color), C.Count);
    EXPECT_EQ(Board.CanMove(C.Color), C.CanMove);
    EXPECT_EQ(Snapshot(Board), Before);
}

const TPosition Crossed{WhiteMan(6, 3), WhiteMan(2, 5), BlackMan(7, 4), BlackMan(3, 6)};

INSTANTIATE_TEST_SUITE_P(
    Cases, PositionQueries,
    testing::Values(
        TQueryCase{"StartWhite", true, {}, ColorWhite, None, 12, true},
        TQueryCase{"StartBlack", true, {}, ColorBlack, None, 12, true},
        TQueryCase{"StartNoSuchColour", true, {}, 5, None, 0, false},
        TQueryCase{"CapturersWhiteRowThreeBeforeRowFive", false, Crossed, ColorWhite,
                   Cells({{6, 3}, {2, 5}}), 2, true},
        TQueryCase{"CapturersBlackRowFourBeforeRowSix", false, Crossed, ColorBlack,
                   Cells({{7, 4}, {3, 6}}), 2, true},
        TQueryCase{"CapturersByColumnWithinARow",
                   false,
                   {WhiteMan(6, 5), WhiteMan(2, 5), WhiteMan(4, 5), BlackMan(3, 6), BlackMan(5, 6)},
                   ColorWhite,
                   Cells({{2, 5}, {4, 5}, {6, 5}}),
                   3,
                   true},
        TQueryCase{"UnpromotedManOnRowEightCannotMove",
                   false,
                   {WhiteMan(1, 8)},
                   ColorWhite,
                   None,
                   1,
                   false},
        TQueryCase{"UnpromotedManOnRowEightCapturesBackwards",
                   false,
                   {WhiteMan(1, 8), BlackMan(2, 7)},
                   ColorWhite,
                   Cells({{1, 8}}),
                   1,
                   true},
        TQueryCase{"BlockedManCannotMove",
                   false,
                   {BlackMan(1, 8), WhiteMan(2, 7), WhiteMan(3, 6)},
                   ColorBlack,
                   None,
                   1,
                   false},
        TQueryCase{"OnlyTheLastScannedPieceCanMove",
                   false,
                   {WhiteMan(1, 8), WhiteMan(3, 8), WhiteMan(5, 8), BlackMan(6, 7)},
                   ColorWhite,
                   Cells({{5, 8}}),
                   3,
                   true},
        TQueryCase{"NoPiecesOfThatColour", false, {BlackKing(4, 5)}, ColorWhite, None, 0, false},
        TQueryCase{"EmptyBoard", false, {}, ColorBlack, None, 0, false},
        TQueryCase{"KingsCountLikeMen",
                   false,
                   {BlackKing(4, 5), BlackMan(8, 7), WhiteKing(2, 1)},
                   ColorBlack,
                   None,
                   2,
                   true},
        TQueryCase{"PiecesOnSameParityCellsCount",
                   false,
                   {WhiteMan(1, 1), WhiteMan(3, 3), WhiteMan(2, 1)},
                   ColorWhite,
                   None,
                   3,
                   true}),
    CaseName);

// The two starting men the game flow shows first: one can step, the one behind it cannot.
TEST(PositionQueries, StartingMenOnTwoThreeAndOneTwo) {
    TChessBoard Board;
    Board.NewGame();
    TPosList Moves, Landings, Captured;
    Board.FindMoves(2, 3, Moves, Landings, Captured);
    EXPECT_EQ(Moves, Cells({{1, 4}, {3, 4}}));
    EXPECT_EQ(Landings, None);
    Board.FindMoves(1, 2, Moves, Landings, Captured);
    EXPECT_EQ(Moves, None);
    EXPECT_EQ(Landings, None);
    EXPECT_EQ(Captured, None);
}

// ---- The grid's entry point ----

struct TOffGridCase {
    std::string Name;
    std::int32_t Col, Row;
    std::string Message; // regular expression the abort message must match
};

class BoardDeathTest : public testing::TestWithParam<TOffGridCase> {};

// A coordinate outside 0..9 is a programming error: the program stops and names the cell,
// whichever operation received it.
TEST_P(BoardDeathTest, OffGridCoordinateStopsTheProgram) {
    const TOffGridCase& C = GetParam();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TChessBoard Board;
    Board.NewGame();
    EXPECT_DEATH(Board.GetDraught(C.Col, C.Row), C.Message);
    EXPECT_DEATH(Board.AddDraught(C.Col, C.Row, ColorWhite, DraughtMan), C.Message);
    EXPECT_DEATH(Board.RemoveDraught(C.Col, C.Row), C.Message);
    EXPECT_DEATH(Board.GetKind(C.Col, C.Row), C.Message);
    EXPECT_DEATH(Board.MoveDraught(2, 3, C.Col, C.Row), C.Message);
    EXPECT_DEATH(Board.MoveDraught(C.Col, C.Row, 3, 4), C.Message);
    TPosList Moves, Landings, Captured;
    EXPECT_DEATH(Board.FindMoves(C.Col, C.Row, Moves, Landings, Captured), C.Message);
}

INSTANTIATE_TEST_SUITE_P(Cases, BoardDeathTest,
                         testing::Values(TOffGridCase{"ColumnTen", 10, 3, "cell \\(10, 3\\)"},
                                         TOffGridCase{"ColumnMinusOne", -1, 0, "cell \\(-1, 0\\)"},
                                         TOffGridCase{"RowTen", 4, 10, "cell \\(4, 10\\)"},
                                         TOffGridCase{"RowMinusOne", 9, -1, "cell \\(9, -1\\)"},
                                         TOffGridCase{"FarAway", 1000, -1000,
                                                      "cell \\(1000, -1000\\)"}),
                         CaseName);

// A point list is read only within its cells and never grows past the grid's 64 playing cells;
// going beyond either stops the program instead of touching memory beside the list.
TEST(PointListDeathTest, ReadingPastTheLastCellStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const TBoardPosList List{{1, 2}, {3, 4}};
    EXPECT_DEATH(List[2], "index 2 outside a point list of 2 cells");
    EXPECT_DEATH(List[-1], "index -1 outside a point list of 2 cells");
    EXPECT_DEATH(TBoardPosList{}[0], "index 0 outside a point list of 0 cells");
}

TEST(PointListDeathTest, GrowingPastCapacityStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TBoardPosList List;
    for (int i = 0; i < TBoardPosList::Capacity; ++i)
        List.Add({1 + i % 8, 1 + i / 8});
    ASSERT_EQ(List.Count(), TBoardPosList::Capacity);
    EXPECT_DEATH(List.Add({1, 1}), "cannot hold more than 64 cells");
}

// ---- The books' names of the cells ----

TEST(Notation, NamesTheCellsAsTheBooksDoOnThisMirroredBoard) {
    const std::vector<std::pair<TBoardPos, const char*>> Table{{{8, 1}, "a1"}, {{6, 3}, "c3"},
                                                               {{5, 4}, "d4"}, {{1, 8}, "h8"},
                                                               {{1, 2}, "h2"}, {{8, 7}, "a7"}};
    for (const auto& [Cell, Name] : Table) {
        EXPECT_EQ(CellName(Cell), Name);
        EXPECT_EQ(CellOfName(Name), Cell) << Name;
    }
    for (int Row = 1; Row <= 8; ++Row)
        for (int Col = 1; Col <= 8; ++Col)
            EXPECT_EQ(CellOfName(CellName({Col, Row})), (TBoardPos{Col, Row}));
}

TEST(Notation, ReadsNothingButAFileLetterAndARowDigit) {
    for (const char* Name : {"", "c", "c34", "i3", "`3", "c0", "c9", "C3", "3c"})
        EXPECT_EQ(CellOfName(Name), std::nullopt) << Name;
    EXPECT_TRUE(OnPlayingArea(1, 1) && OnPlayingArea(8, 8));
    for (const auto& [Col, Row] : {std::pair{0, 1}, {9, 1}, {1, 0}, {1, 9}})
        EXPECT_FALSE(OnPlayingArea(Col, Row));
}

} // namespace
