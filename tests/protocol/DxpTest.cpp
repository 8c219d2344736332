// The exchange protocol's messages as the protocol text gives them, the framing of the byte
// stream, the numbering of the fields, and a peer's move checked by the rules.
#include "Dxp.h"
#include "Notation.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace Dxp;

namespace {

std::string Padded(const std::string& Name) {
    return Name + std::string(32 - Name.size(), ' ');
}

// ---- Fields ----

// The square named by the first two letters of Name, which may run on into more squares.
TBoardPos Square(const char* Name) {
    const std::optional<TBoardPos> Cell = CellOfName(std::string_view(Name, 2));
    EXPECT_TRUE(Cell) << Name;
    return Cell.value_or(TBoardPos{0, 0});
}

TEST(DxpFields, AreNumberedFromBlacksBackRowLeftToRightAsWhiteSeesIt) {
    const std::vector<std::pair<int, const char*>> Table{
        {1, "b8"},  {2, "d8"},  {4, "h8"},  {5, "a7"},  {8, "g7"},  {9, "b6"},
        {17, "b4"}, {18, "d4"}, {22, "c3"}, {28, "h2"}, {29, "a1"}, {32, "g1"}};
    for (const auto& [Field, Name] : Table) {
        EXPECT_EQ(CellOfField(Field), Square(Name)) << Field;
        EXPECT_EQ(FieldOfCell(Square(Name)), Field) << Name;
    }
}

TEST(DxpFields, CoverEveryPlayingCellOnceAndNothingElse) {
    TChessBoard Board;
    int Seen = 0;
    for (std::int32_t Row = 0; Row <= 9; ++Row)
        for (std::int32_t Col = 0; Col <= 9; ++Col) {
            const std::optional<int> Field = FieldOfCell({Col, Row});
            const bool Playing = Row >= 1 && Row <= 8 && Col >= 1 && Col <= 8 && Col % 2 != Row % 2;
            ASSERT_EQ(Field.has_value(), Playing) << Col << ',' << Row;
            if (Field) {
                ++Seen;
                EXPECT_EQ(CellOfField(*Field), (TBoardPos{Col, Row}));
            }
        }
    EXPECT_EQ(Seen, 32);
    for (int Bad : {0, -1, 33, 99})
        EXPECT_FALSE(CellOfField(Bad)) << Bad;
}

TEST(DxpFields, OfTheStartHoldBlackOnOneToTwelveAndWhiteOnTwentyOneToThirtyTwo) {
    TChessBoard Board;
    Board.NewGame();
    const TFields Fields = FieldsOf(Board);
    EXPECT_EQ(std::string(Fields.begin(), Fields.end()), "zzzzzzzzzzzzeeeeeeeewwwwwwwwwwww");
    EXPECT_EQ(Fields, StartFields());
    Board.Clear();
    Board.AddDraught(Square("a1").Col, Square("a1").Row, ColorBlack, DraughtKing);
    Board.AddDraught(Square("b8").Col, Square("b8").Row, ColorWhite, DraughtKing);
    const TFields Kings = FieldsOf(Board);
    EXPECT_EQ(Kings[0], 'W');
    EXPECT_EQ(Kings[28], 'Z');
}

// ---- Messages ----

struct TGoodCase {
    const char* Name;
    std::string Text;
    TMessage Message;
};

TGameReq StartReq(const char* Name, std::int32_t Follower, int Minutes, int Moves) {
    TGameReq Req;
    Req.Name = Name;
    Req.FollowerColor = Follower;
    Req.Minutes = Minutes;
    Req.Moves = Moves;
    Req.Fields = StartFields();
    return Req;
}

TGameReq SetUpReq() {
    TGameReq Req = StartReq("Kingsrow", ColorBlack, 5, 75);
    Req.ToMove = ColorBlack;
    Req.Fields.fill('e');
    Req.Fields[0] = 'W';
    Req.Fields[31] = 'z';
    Req.Fields[12] = 'Z';
    Req.Fields[20] = 'w';
    return Req;
}

std::string SetUpText() {
    std::string Fields(32, 'e');
    Fields[0] = 'W';
    Fields[31] = 'z';
    Fields[12] = 'Z';
    Fields[20] = 'w';
    return "R01" + Padded("Kingsrow") + "Z005075BZ" + Fields;
}

class DxpGoodMessage : public testing::TestWithParam<TGoodCase> {};

// Each is read as its fields say, and made back into the very same text.
TEST_P(DxpGoodMessage, IsReadAndMadeAgainUnchanged) {
    const TGoodCase& C = GetParam();
    const TParsed Parsed = Parse(C.Text);
    ASSERT_EQ(Parsed.Error, TParseError::None) << "at " << Parsed.At;
    ASSERT_TRUE(Parsed.Message);
    EXPECT_TRUE(*Parsed.Message == C.Message);
    EXPECT_EQ(Make(C.Message), C.Text);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, DxpGoodMessage,
    testing::Values(TGoodCase{"GameReqStart", "R01" + Padded("Zarvel") + "W000000A",
                              StartReq("Zarvel", ColorWhite, 0, 0)},
                    TGoodCase{"GameReqTimed", "R01" + Padded("Dam 2.2") + "Z010050A",
                              StartReq("Dam 2.2", ColorBlack, 10, 50)},
                    TGoodCase{"GameReqSetUp", SetUpText(), SetUpReq()},
                    TGoodCase{"GameReqFullName", "R01" + std::string(32, 'N') + "W000000A",
                              StartReq("NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN", ColorWhite, 0, 0)},
                    TGoodCase{"GameAccAccepted", "A" + Padded("Flits") + "0",
                              TGameAcc{"Flits", TAccept::Accepted}},
                    TGoodCase{"GameAccNever", "A" + Padded("Truus") + "3",
                              TGameAcc{"Truus", TAccept::Never}},
                    TGoodCase{"MoveQuiet", "M0000221800", TMove{0, 22, 18, {}}},
                    TGoodCase{"MoveTimed", "M0125091300", TMove{125, 9, 13, {}}},
                    TGoodCase{"MoveCapture",
                              "M0003171001"
                              "14",
                              TMove{3, 17, 10, {14}}},
                    TGoodCase{"MoveDouble",
                              "M9999302102"
                              "2617",
                              TMove{9999, 30, 21, {26, 17}}},
                    TGoodCase{"GameEndUnknown", "E00", TGameEnd{TEndReason::Unknown, false}},
                    TGoodCase{"GameEndWinNoMore", "E31", TGameEnd{TEndReason::IWin, true}},
                    TGoodCase{"GameEndLose", "E10", TGameEnd{TEndReason::ILose, false}},
                    TGoodCase{"Chat", "Chello there", TChat{"hello there"}},
                    TGoodCase{"ChatEmpty", "C", TChat{""}},
                    TGoodCase{"BackReq", "B012W", TBackReq{12, ColorWhite}},
                    TGoodCase{"BackAccNotSupported", "K1", TBackAcc{TBackCode::NotSupported}}),
    CaseName);

struct TBadCase {
    const char* Name;
    std::string Text;
    TParseError Error;
    std::size_t At;
};

class DxpBadMessage : public testing::TestWithParam<TBadCase> {};

TEST_P(DxpBadMessage, SaysWhatIsWrongAndWhere) {
    const TBadCase& C = GetParam();
    const TParsed Parsed = Parse(C.Text);
    EXPECT_FALSE(Parsed.Message);
    EXPECT_EQ(Parsed.Error, C.Error);
    EXPECT_EQ(Parsed.At, C.At);
}

const std::string Req = "R01" + Padded("x");

INSTANTIATE_TEST_SUITE_P(
    Formats, DxpBadMessage,
    testing::Values(TBadCase{"Empty", "", TParseError::Empty, 0},
                    TBadCase{"UnknownType", "X123", TParseError::UnknownType, 0},
                    TBadCase{"LowerCaseType", "m0000221800", TParseError::UnknownType, 0},
                    TBadCase{"GameReqShort", Req + "W000000", TParseError::BadLength, 42},
                    TBadCase{"GameReqVersion", "R1a" + Padded("x") + "W000000A",
                             TParseError::BadVersion, 2},
                    TBadCase{"GameReqColor", Req + "B000000A", TParseError::BadColor, 35},
                    TBadCase{"GameReqMinutes", Req + "W0x0000A", TParseError::BadNumber, 37},
                    TBadCase{"GameReqPosition", Req + "W000000C", TParseError::BadPosition, 42},
                    TBadCase{"GameReqSetUpWithA", Req + "W000000A" + "W" + std::string(32, 'e'),
                             TParseError::BadLength, 43},
                    TBadCase{"GameReqSetUpPiece", Req + "W000000BW" + std::string(31, 'e') + "k",
                             TParseError::BadField, 75},
                    TBadCase{"GameReqSetUpToMove", Req + "W000000BX" + std::string(32, 'e'),
                             TParseError::BadColor, 43},
                    TBadCase{"GameAccLong", "A" + Padded("x") + "00", TParseError::BadLength, 34},
                    TBadCase{"GameAccCode", "A" + Padded("x") + "4", TParseError::BadCode, 33},
                    TBadCase{"MoveShort", "M000022180", TParseError::BadLength, 10},
                    TBadCase{"MoveFromZero", "M0000001800", TParseError::BadField, 5},
                    TBadCase{"MoveToBeyond", "M0000223300", TParseError::BadField, 7},
                    TBadCase{"MoveSeconds", "M00a0221800", TParseError::BadNumber, 3},
                    TBadCase{"MoveFewerCaptured",
                             "M0000171002"
                             "14",
                             TParseError::BadLength, 13},
                    TBadCase{"MoveMoreCaptured",
                             "M0000171001"
                             "1415",
                             TParseError::BadLength, 13},
                    TBadCase{"MoveCapturedField",
                             "M0000171001"
                             "40",
                             TParseError::BadField, 11},
                    TBadCase{"MoveCountSign", "M000017100-", TParseError::BadNumber, 10},
                    TBadCase{"GameEndReason", "E40", TParseError::BadCode, 1},
                    TBadCase{"GameEndStop", "E02", TParseError::BadCode, 2},
                    TBadCase{"GameEndLong", "E000", TParseError::BadLength, 3},
                    TBadCase{"BackReqColor", "B012w", TParseError::BadColor, 4},
                    TBadCase{"BackAccCode", "K3", TParseError::BadCode, 1}),
    CaseName);

TEST(DxpMake, HoldsEveryFieldToItsWidth) {
    EXPECT_EQ(Make(TGameAcc{std::string(40, 'n'), TAccept::Accepted}),
              "A" + std::string(32, 'n') + "0");
    EXPECT_EQ(Make(TGameAcc{"a\tb\xd0\x98", TAccept::NotThisGame}), "A" + Padded("a?b??") + "2");
    EXPECT_EQ(Make(TMove{12345, 1, 32, {5}}), "M9999013201"
                                              "05");
    EXPECT_EQ(Make(TChat{std::string(200, 'c')}).size(), MaxMessageLength - 1 + 1);
}

TEST(DxpAsciiName, WritesRussianInLatinAndNothingUnprintable) {
    const std::vector<std::pair<std::string, std::string>> Table{
        {"Игрок", "Igrok"},
        {"Щука Ёж", "Shchuka Ezh"},
        {"Объём", "Obem"},
        {"Zarvel 1", "Zarvel 1"},
        {"tab\there\x01", "tabhere"},
        {"日本", "??"},
        {"\xff\xfe", "??"},
        {std::string(40, 'x'), std::string(32, 'x')},
        {"Щ" + std::string(31, 'y'), "Shchyyyyyyyyyyyyyyyyyyyyyyyyyyyy"},
    };
    for (const auto& [In, Out] : Table)
        EXPECT_EQ(AsciiName(In), Out) << In;
}

// ---- Framing ----

TEST(DxpFramer, SplitsAtEveryNulWhereverTheBytesArePartedAndKeepsTheRest) {
    const std::string Stream = std::string("M0000221800") + '\0' + "E00" + '\0' + "K1";
    for (std::size_t Cut = 0; Cut <= Stream.size(); ++Cut) {
        TFramer Framer;
        std::vector<std::string> Got = Framer.Feed(std::string_view(Stream).substr(0, Cut));
        for (std::string& M : Framer.Feed(std::string_view(Stream).substr(Cut)))
            Got.push_back(std::move(M));
        EXPECT_EQ(Got, (std::vector<std::string>{"M0000221800", "E00"})) << Cut;
        EXPECT_EQ(Framer.State(), TFramer::TState::Fine);
        EXPECT_EQ(Framer.Pending(), 2u);
    }
}

TEST(DxpFramer, TakesAHundredAndTwentySevenCharactersAndRefusesOneMore) {
    TFramer Fits;
    EXPECT_EQ(Fits.Feed("C" + std::string(126, 'x') + '\0'),
              (std::vector<std::string>{"C" + std::string(126, 'x')}));
    EXPECT_EQ(Fits.State(), TFramer::TState::Fine);

    TFramer Over;
    const std::vector<std::string> Before =
        Over.Feed(std::string("E00") + '\0' + "C" + std::string(127, 'x'));
    EXPECT_EQ(Before, std::vector<std::string>{"E00"});
    EXPECT_EQ(Over.State(), TFramer::TState::TooLong);
    EXPECT_TRUE(Over.Feed(std::string(1, '\0') + "K1" + '\0').empty());
    EXPECT_EQ(Over.Pending(), 0u);
}

// The framer hands every byte but NUL on; the parser refuses one outside printable ASCII
// wherever no name is, and shows a name's as '?'.
TEST(DxpParse, RefusesAnyByteOutsidePrintableAsciiButInAName) {
    for (const char Bad : {'\x01', '\n', '\r', '\x7f', '\x80', '\xff'}) {
        TFramer Framer;
        const std::vector<std::string> Got =
            Framer.Feed(std::string("M00") + Bad + "00221800" + '\0');
        ASSERT_EQ(Got.size(), 1u) << int(Bad);
        EXPECT_EQ(Framer.State(), TFramer::TState::Fine);
        const TParsed Parsed = Parse(Got[0]);
        EXPECT_EQ(Parsed.Error, TParseError::BadByte) << int(Bad);
        EXPECT_EQ(Parsed.At, 3u);
        const TParsed Named = Parse("A" + Padded(std::string("x") + Bad + "y") + "0");
        ASSERT_TRUE(Named.Message) << int(Bad);
        EXPECT_EQ(std::get<TGameAcc>(*Named.Message).Name, "x?y");
    }
    EXPECT_EQ(Parse("A" + Padded("x") + "\xb0").Error, TParseError::BadByte);
    EXPECT_EQ(Parse("C\xd0\x9f").Error, TParseError::BadByte);
}

TEST(DxpShownName, MarksEachCharacterItCannotShowOnce) {
    const std::vector<std::pair<std::string, std::string>> Table{
        {"Zarvel 1", "Zarvel 1"}, {"\xd0\x9f\xd1\x91\xd1\x82\xd1\x80", "????"}, // UTF-8
        {"P\xebtr", "P?tr"},                                                    // Latin-1
        {"\xe6\x97\xa5x", "?x"},  {"\xc3", "?"},
        {"\xc3(", "?("},          {"a\tb\x7f", "a?b?"},
    };
    for (const auto& [In, Out] : Table)
        EXPECT_EQ(ShownName(In), Out) << In;
}

// ---- Moves against the rules ----

TMove Parsed(const std::string& Text) {
    const TParsed P = Parse(Text);
    EXPECT_EQ(P.Error, TParseError::None) << Text;
    return P.Message ? std::get<TMove>(*P.Message) : TMove{};
}

// The opening of a recorded game (1924, Pel - Russo) as a DXP program sends it; each move names
// the same squares as the book.
TEST(DxpResolve, PlaysARecordedOpeningSentInFieldNumbers) {
    struct TPly {
        const char* Move;
        const char* Book; // from, to, then each square taken
    };
    const std::vector<TPly> Plies{
        {"M0000221800", "c3 d4"},
        {"M0000101400", "d6 c5"},
        {"M0000252200", "b2 c3"},
        {"M0000111600", "f6 g5"},
        {"M0000221700", "c3 b4"},
        {"M0000162000", "g5 h4"},
        {"M0000171001"
         "14",
         "b4 d6 c5"},
        {"M0000071401"
         "10",
         "e7 c5 d6"},
    };
    TChessBoard Board;
    Board.NewGame();
    std::int32_t Color = ColorWhite;
    for (const TPly& Ply : Plies) {
        const TResolved R = ResolveMove(Board, Color, Parsed(Ply.Move));
        ASSERT_EQ(R.Result, TResolve::Legal) << Ply.Move;
        std::vector<TBoardPos> Book;
        for (const char* S = Ply.Book; *S; S += S[2] ? 3 : 2)
            Book.push_back(Square(S));
        EXPECT_EQ(R.Turn.From, Book[0]) << Ply.Move;
        EXPECT_EQ(R.Turn.Path.back(), Book[1]) << Ply.Move;
        EXPECT_EQ(CapturedCells(R.Turn), std::vector<TBoardPos>(Book.begin() + 2, Book.end()));
        ASSERT_TRUE(PlayTurn(Board, R.Turn));
        Color = 1 - Color;
    }
}

std::string F(const char* Book) {
    return std::to_string(*FieldOfCell(Square(Book)) / 10) +
           std::to_string(*FieldOfCell(Square(Book)) % 10);
}

struct TResolveCase {
    const char* Name;
    const char* Position;
    std::int32_t Color;
    std::string Move;
    TResolve Result;
    const char* To = ""; // with Legal: where the turn ends
};

class DxpResolveTable : public testing::TestWithParam<TResolveCase> {};

// A white man on e3 may take d4, or f4 and then f6; a white king on e3 can go round four men
// either way, to one and the same position.
TEST_P(DxpResolveTable, AcceptsOnlyTheOneTurnThatTakesExactlyTheListedPieces) {
    const TResolveCase& C = GetParam();
    TChessBoard Board;
    if (std::string(C.Position) == "start")
        Board.NewGame();
    else
        Place(Board, ParsePosition(C.Position));
    const std::string Before = PositionOf(Board);
    const TResolved R = ResolveMove(Board, C.Color, Parsed(C.Move));
    EXPECT_EQ(R.Result, C.Result);
    if (C.Result == TResolve::Legal) {
        EXPECT_EQ(R.Turn.Path.back(), Square(C.To));
    }
    EXPECT_EQ(PositionOf(Board), Before);
}

// a1 = (8,1), e3 = (4,3), d4 = (5,4), f4 = (3,4), d6 = (5,6), f6 = (3,6).
const char* const Double = "w81 w43 b54 b34 b36";
const char* const Ring = "W43 b54 b56 b36 b34";

INSTANTIATE_TEST_SUITE_P(
    Moves, DxpResolveTable,
    testing::Values(
        TResolveCase{"Opening", "start", ColorWhite, "M0000221800", TResolve::Legal, "d4"},
        TResolveCase{"NotADiagonal", "start", ColorWhite, "M0000221900", TResolve::Illegal},
        TResolveCase{"OutOfTurn", "start", ColorBlack, "M0000221800", TResolve::Illegal},
        TResolveCase{"OwnPieceOfTheOther", "start", ColorWhite, "M0000091300", TResolve::Illegal},
        TResolveCase{"EmptyFrom", "start", ColorWhite, "M0000181400", TResolve::Illegal},
        TResolveCase{"QuietWithACapturedList", "start", ColorWhite,
                     "M0000221801"
                     "14",
                     TResolve::Illegal},
        TResolveCase{"DoubleInOrder", Double, ColorWhite,
                     "M0000" + F("e3") + F("e7") + "02" + F("f4") + F("f6"), TResolve::Legal, "e7"},
        TResolveCase{"DoubleOtherOrder", Double, ColorWhite,
                     "M0000" + F("e3") + F("e7") + "02" + F("f6") + F("f4"), TResolve::Legal, "e7"},
        TResolveCase{"SingleBeside", Double, ColorWhite,
                     "M0000" + F("e3") + F("c5") + "01" + F("d4"), TResolve::Legal, "c5"},
        TResolveCase{"DoubleCutShort", Double, ColorWhite,
                     "M0000" + F("e3") + F("g5") + "01" + F("f4"), TResolve::Illegal},
        TResolveCase{"DoubleOneMissing", Double, ColorWhite,
                     "M0000" + F("e3") + F("e7") + "01" + F("f4"), TResolve::Illegal},
        TResolveCase{"DoubleWrongPiece", Double, ColorWhite,
                     "M0000" + F("e3") + F("e7") + "02" + F("f4") + F("d4"), TResolve::Illegal},
        TResolveCase{"DoubleTakenTwice", Double, ColorWhite,
                     "M0000" + F("e3") + F("e7") + "03" + F("f4") + F("f6") + F("f4"),
                     TResolve::Illegal},
        TResolveCase{"QuietWhileACaptureIsDue", Double, ColorWhite,
                     "M0000" + F("a1") + F("b2") + "00", TResolve::Illegal},
        TResolveCase{"RingEitherWay", Ring, ColorWhite,
                     "M0000" + F("e3") + F("e3") + "04" + F("d4") + F("d6") + F("f6") + F("f4"),
                     TResolve::Legal, "e3"}),
    CaseName);

// Every turn of many random games, made into a MOVE and read back, is the turn itself, or one
// that takes the same pieces to the same cell by another route and leaves the same position. No
// MOVE of these rules is ambiguous: a piece can take a given piece along one diagonal only, so
// every route round the same pieces makes the same jumps in another order, lands on the same
// cells, and passes the far row on all of them or on none.
TEST(DxpResolve, ReadsBackEveryTurnItMakes) {
    std::mt19937 Random(20270102);
    int Checked = 0, OtherRoute = 0;
    for (int Game = 0; Game < 60; ++Game) {
        TChessBoard Board;
        Board.NewGame();
        std::int32_t Color = ColorWhite;
        for (int Ply = 0; Ply < 150; ++Ply) {
            const std::vector<TTurn> Turns = ListTurns(Board, Color);
            if (Turns.empty())
                break;
            for (const TTurn& Turn : Turns) {
                const TMove Move = MoveOfTurn(Turn, Ply);
                const TResolved R = ResolveMove(Board, Color, Parsed(Make(Move)));
                ASSERT_EQ(R.Result, TResolve::Legal) << Make(Move);
                if (R.Turn != Turn) {
                    TChessBoard Mine, Theirs;
                    CopyPosition(Board, Mine);
                    CopyPosition(Board, Theirs);
                    ASSERT_TRUE(PlayTurn(Mine, R.Turn));
                    ASSERT_TRUE(PlayTurn(Theirs, Turn));
                    EXPECT_EQ(PositionOf(Mine), PositionOf(Theirs)) << Make(Move);
                    ++OtherRoute;
                }
                ++Checked;
            }
            ASSERT_TRUE(PlayTurn(Board, Turns[Random() % Turns.size()]));
            Color = 1 - Color;
        }
    }
    EXPECT_GT(Checked, 5000);
}

} // namespace
