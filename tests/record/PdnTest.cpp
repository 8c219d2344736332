// Games written as PDN and read back: the recorded master games survive the trip unchanged,
// what other writers put around their moves is passed over, and a file that is broken, too
// big, or holds a move the rules do not allow is refused with its line, its move and why.
#include "Pdn.h"
#include "BookNotation.h"
#include "Notation.h"
#include "RecordedGames.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace Pdn {
// gtest prints an error by argument lookup, so this stands in its namespace.
void PrintTo(const TError& E, std::ostream* Out) {
    *Out << "fault " << static_cast<int>(E.Fault) << " line " << E.Line << " move '" << E.Move
         << "' number " << E.MoveNumber << " colour " << E.Color << " set-up fault "
         << static_cast<int>(E.SetUpFault);
}
} // namespace Pdn

namespace {

using F = Pdn::TFault;
constexpr std::int32_t W = ColorWhite, B = ColorBlack;

std::string Moves(const std::vector<TTurn>& Turns) {
    std::string Text;
    for (const TTurn& Turn : Turns) {
        if (!Text.empty())
            Text += ' ';
        Text += TurnText(Turn, "-");
    }
    return Text;
}

std::string Describe(const Pdn::TError& E) {
    return testing::PrintToString(E);
}

// ---- The recorded games, replayed by the rules tests' own matching ----

struct TRecordLines {
    Pdn::TGameInfo Info;
    std::vector<std::string> MoveLines; // as the file has them
};

// The file's header line gives the players and the result; the lines under it the moves.
std::map<std::string, TRecordLines> RecordLines() {
    static const std::regex Header(R"(\[Game (\w+)\] White: (.*?)  Black: (.*?)  Result: (.*))");
    std::map<std::string, TRecordLines> Lines;
    std::ifstream In(ZARVEL_GAMES_FILE);
    std::string Line, Id;
    while (std::getline(In, Line)) {
        std::smatch M;
        if (std::regex_match(Line, M, Header)) {
            Id = M[1];
            Pdn::TGameInfo& Info = Lines[Id].Info;
            Info.Event = Id[0] == 'A' ? "1st USSR Championship" : "?";
            Info.Date = Id[0] == 'A' ? "1924.??.??" : "????.??.??";
            Info.White = M[2];
            Info.Black = M[3];
            const std::string Result = M[4];
            Info.Result = Result == "1-0" || Result == "0-1" ? Result
                          : Result == "\u00bd\u2013\u00bd"   ? "1/2-1/2"
                                                             : "*";
        } else if (!Id.empty() && !Line.empty() && Line[0] != '#') {
            Lines[Id].MoveLines.push_back(Line);
        }
    }
    return Lines;
}

struct TReplayed {
    std::vector<TTurn> Turns;        // every move up to the first one not legal here
    std::optional<std::size_t> Stop; // that move's index, if there is one
    TSetUp Final;
};

TReplayed ReplayRecord(const TRecordedGame& Game) {
    TReplayed R;
    TChessBoard Board;
    Board.NewGame();
    std::int32_t Color = ColorWhite;
    for (std::size_t i = 0; i < Game.Moves.size(); ++i) {
        const std::vector<TTurn> Matches = Matching(ListTurns(Board, Color), Game.Moves[i]);
        if (Matches.size() != 1) {
            R.Stop = i;
            break;
        }
        EXPECT_TRUE(PlayTurn(Board, Matches.front()));
        R.Turns.push_back(Matches.front());
        Color = 1 - Color;
    }
    R.Final = SetUpOf(Board, Color);
    return R;
}

const std::vector<TRecordedGame>& Records() {
    static const std::vector<TRecordedGame> All = ReadGames(ZARVEL_GAMES_FILE);
    return All;
}

TEST(PdnRoundTrip, EveryRecordedGameSavedAndOpenedIsTheSameGame) {
    const std::map<std::string, TRecordLines> Lines = RecordLines();
    ASSERT_EQ(Records().size(), 31u);
    for (const TRecordedGame& Record : Records()) {
        SCOPED_TRACE(Record.Id);
        const TReplayed R = ReplayRecord(Record);
        ASSERT_GT(R.Turns.size(), 40u);
        const Pdn::TGameInfo& Info = Lines.at(Record.Id).Info;

        const std::string Text = Pdn::Write(Info, StartingSetUp(), R.Turns);
        const Pdn::TRead Read = Pdn::Read(Text);
        ASSERT_TRUE(Read.Game.has_value()) << Describe(Read.Error) << "\n" << Text;
        EXPECT_EQ(Read.Game->Info(), Info);
        EXPECT_EQ(Read.Game->Start, StartingSetUp());
        EXPECT_EQ(Moves(Read.Game->Turns), Moves(R.Turns));
        EXPECT_EQ(Read.Game->Turns, R.Turns);
        EXPECT_EQ(Read.Game->Final, R.Final);
        EXPECT_FALSE(Read.MoreGames);
        EXPECT_EQ(Read.Game->Tag("SetUp"), nullptr);

        // The same game taken up from the middle: from its position there, either side to move.
        for (std::size_t From : {R.Turns.size() / 2, R.Turns.size() / 2 + 1}) {
            TChessBoard Board;
            Board.NewGame();
            for (std::size_t i = 0; i < From; ++i)
                ASSERT_TRUE(PlayTurn(Board, R.Turns[i]));
            const TSetUp Middle = SetUpOf(Board, From % 2 == 0 ? ColorWhite : ColorBlack);
            const std::vector<TTurn> Rest(R.Turns.begin() + static_cast<long>(From), R.Turns.end());
            const std::string FromMiddle = Pdn::Write(Info, Middle, Rest);
            const Pdn::TRead Again = Pdn::Read(FromMiddle);
            ASSERT_TRUE(Again.Game.has_value()) << Describe(Again.Error) << "\n" << FromMiddle;
            EXPECT_EQ(Again.Game->Start, Middle);
            EXPECT_EQ(Again.Game->Turns, Rest);
            EXPECT_EQ(Again.Game->Final, R.Final);
            ASSERT_NE(Again.Game->Tag("SetUp"), nullptr);
            EXPECT_EQ(*Again.Game->Tag("SetUp"), "1");
        }

        std::istringstream Written(Text);
        for (std::string Line; std::getline(Written, Line);) {
            if (Line.empty() || Line[0] != '[') {
                EXPECT_LE(Line.size(), 79u) << Line;
            }
        }
    }
}

// The records' own move text, numbers and results as the sources print them and captures
// written by their two ends, reads as the same turns; a game that goes on with a move that
// only the usual rules allow is refused at that move.
TEST(PdnRead, TheRecordsReadAsTheyStand) {
    const std::map<std::string, TRecordLines> Lines = RecordLines();
    int Refused = 0;
    for (const TRecordedGame& Record : Records()) {
        SCOPED_TRACE(Record.Id);
        const TReplayed R = ReplayRecord(Record);
        const TRecordLines& L = Lines.at(Record.Id);
        std::string Text = "[White \"" + L.Info.White + "\"]\n[Black \"" + L.Info.Black + "\"]\n\n";
        for (const std::string& Line : L.MoveLines)
            Text += Line + "\n";
        const Pdn::TRead Read = Pdn::Read(Text);
        if (!R.Stop) {
            ASSERT_TRUE(Read.Game.has_value()) << Describe(Read.Error);
            EXPECT_EQ(Read.Game->Turns, R.Turns);
            EXPECT_EQ(Read.Game->Final, R.Final);
            EXPECT_EQ(Read.Game->Info().White, L.Info.White);
            continue;
        }
        ++Refused;
        ASSERT_FALSE(Read.Game.has_value());
        const int Ply = static_cast<int>(*R.Stop);
        Pdn::TError Expected;
        Expected.Fault = Pdn::TFault::Illegal;
        Expected.Line = 4;
        Expected.Move = Record.Moves[*R.Stop].Text;
        Expected.MoveNumber = Ply / 2 + 1;
        Expected.Color = Ply % 2 == 0 ? ColorWhite : ColorBlack;
        EXPECT_EQ(Read.Error, Expected) << Describe(Read.Error);
    }
    // The rules tests list the games that run into such a move: this reader meets them too.
    EXPECT_EQ(Refused, 7);
}

TEST(PdnWrite, AGameIsWrittenWithTheTagsAReaderNeeds) {
    const std::vector<TTurn> Turns{{{6, 3}, {{5, 4}}, false},
                                   {{3, 6}, {{4, 5}}, false},
                                   {{5, 4}, {{3, 6}}, true},
                                   {{2, 7}, {{4, 5}}, true}};
    Pdn::TGameInfo Info;
    Info.Event = "Дома";
    Info.Date = "2027.01.05";
    Info.White = "Аня";
    Info.Black = "Борис";
    EXPECT_EQ(Pdn::Write(Info, StartingSetUp(), Turns),
              "[Event \"Дома\"]\n"
              "[Site \"?\"]\n"
              "[Date \"2027.01.05\"]\n"
              "[Round \"?\"]\n"
              "[White \"Аня\"]\n"
              "[Black \"Борис\"]\n"
              "[Result \"*\"]\n"
              "[GameType \"25,W,8,8,A0,0\"]\n"
              "[Rules \"Zarvel: a king lands on the cell right behind the piece it takes; a "
              "taken piece leaves the board at once\"]\n"
              "\n"
              "1. c3-d4 f6-e5 2. d4:f6 g7:e5 *\n");

    // A set-up position, Black to move: its FEN, and Black's move numbered as Black's.
    TSetUp SetUp{{{{6, 3}, ColorWhite, DraughtMan},
                  {{5, 4}, ColorWhite, DraughtKing},
                  {{3, 6}, ColorBlack, DraughtMan}},
                 ColorBlack};
    Info.Result = "0-1";
    const std::string Text =
        Pdn::Write(Info, SetUp, {{{3, 6}, {{2, 5}}, false}, {{6, 3}, {{7, 4}}, false}});
    EXPECT_NE(Text.find("[Result \"0-1\"]\n"), std::string::npos) << Text;
    EXPECT_NE(Text.find("[SetUp \"1\"]\n[FEN \"B:Wc3,Kd4:Bf6\"]\n\n1... f6-g5 2. c3-b4 0-1\n"),
              std::string::npos)
        << Text;
}

// Whatever a name holds, the file stays readable and gives back what it could keep.
TEST(PdnWrite, TagValuesAreEscapedCleanedAndBounded) {
    struct TCase {
        std::string Given, ReadBack;
    };
    std::string Cyrillic;
    for (int i = 0; i < 200; ++i)
        Cyrillic += "Я";
    const TCase Cases[] = {
        {"Say \"hi\" \\ bye", "Say \"hi\" \\ bye"},
        {"two\nlines\tand\x01", "two lines and "},
        {"]\" [Event \"x", "]\" [Event \"x"},
        {std::string(300, 'a'), std::string(255, 'a')},
        {Cyrillic, Cyrillic.substr(0, 254)}, // cut between two letters, not inside one
        {"", ""},
    };
    for (const TCase& C : Cases) {
        Pdn::TGameInfo Info;
        Info.White = C.Given;
        const Pdn::TRead Read = Pdn::Read(Pdn::Write(Info, StartingSetUp(), {}));
        ASSERT_TRUE(Read.Game.has_value()) << C.Given << ": " << Describe(Read.Error);
        EXPECT_EQ(Read.Game->Info().White, C.ReadBack);
        EXPECT_EQ(Read.Game->Info().Black, "?");
    }
    Pdn::TGameInfo Info;
    Info.Result = "won on time";
    EXPECT_EQ(Pdn::Read(Pdn::Write(Info, StartingSetUp(), {})).Game->Info().Result, "*");
}

TEST(PdnWrite, TheResultOfAPositionIsALossForASideThatCannotMove) {
    auto Piece = [](const char* Cell, std::int32_t Color) {
        return TSetUpPiece{*CellOfName(Cell), Color, DraughtMan};
    };
    struct TCase {
        const char* Name;
        TSetUp Position;
        const char* Result;
    };
    const TCase Cases[] = {
        {"BothCanMove", {{Piece("c3", W), Piece("f6", B)}, W}, "*"},
        {"WhiteHasNoPiece", {{Piece("f6", B)}, W}, "0-1"},
        {"BlackHasNoPiece", {{Piece("c3", W)}, B}, "1-0"},
        // The black man on h8 is held by the two white men in front of it.
        {"BlackIsBlocked", {{Piece("f6", W), Piece("g7", W), Piece("h8", B)}, B}, "1-0"},
        {"BlackIsBlockedButWhiteMoves", {{Piece("f6", W), Piece("g7", W), Piece("h8", B)}, W}, "*"},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(Pdn::ResultOf(C.Position), C.Result) << C.Name;
}

// ---- Reading what other writers write ----

struct TReadCase {
    std::string Name;
    std::string Text;
    std::string Moves; // the turns read, as this program writes them
    bool MoreGames = false;
};

class PdnReads : public testing::TestWithParam<TReadCase> {};

TEST_P(PdnReads, TheMainLineAndNothingElse) {
    const TReadCase& C = GetParam();
    const Pdn::TRead Read = Pdn::Read(C.Text);
    ASSERT_TRUE(Read.Game.has_value()) << Describe(Read.Error);
    EXPECT_EQ(Moves(Read.Game->Turns), C.Moves);
    EXPECT_EQ(Read.MoreGames, C.MoreGames);
}

const std::string Opening = "c3-d4 f6-e5 d4:f6 g7:e5";

INSTANTIATE_TEST_SUITE_P(
    Cases, PdnReads,
    testing::Values(
        TReadCase{"Plain", "1. c3-d4 f6-e5 2. d4:f6 g7:e5 *", Opening},
        TReadCase{"NumbersJoinedToMoves", "1.c3-d4 f6-e5 2.d4:f6 g7:e5", Opening},
        TReadCase{"BlacksNumberRepeated", "1. c3-d4 1... f6-e5 2. d4:f6 2... g7:e5", Opening},
        TReadCase{"NumbersWithoutDots", "1 c3-d4 f6-e5 2 d4:f6 g7:e5", Opening},
        TReadCase{"CaptureByX", "1. c3-d4 f6-e5 2. d4xf6 g7xe5", Opening},
        TReadCase{"TheBooksOwnText", "1. c3\u2013d4 f6\u2013e5 2. d4:f6 g7:e5", Opening},
        // What the record window copies, of a game that Black began.
        TReadCase{"TheBooksTextOfAGameBlackBegan",
                  "[FEN \"B:Wc3,Kd4:Bf6\"]\n1. \u2026 f6\u2013g5 2. c3\u2013b4", "f6-g5 c3-b4"},
        TReadCase{"CommentsAnywhere",
                  "{before} 1. c3-d4 {a\nlong (comment) [with] \"marks\"} f6-e5 2. d4:f6{x}g7:e5",
                  Opening},
        TReadCase{"Variations",
                  "1. c3-d4 (1. c3-b4 b6-a5 (1... f6-g5 {no}) ) f6-e5 ((2. x)) 2. d4:f6 g7:e5",
                  Opening},
        TReadCase{"AnnotationsAndStrengths", "1. c3-d4! $1 f6-e5?! $6 2. d4:f6 !! g7:e5?", Opening},
        TReadCase{"LineComments", "% exported\n1. c3-d4 f6-e5 ; the usual\n2. d4:f6 g7:e5",
                  Opening},
        TReadCase{"WindowsLinesAndByteOrderMark",
                  "\xEF\xBB\xBF[Event \"x\"]\r\n\r\n1. c3-d4 f6-e5\r\n2. d4:f6 g7:e5 1-0\r\n",
                  Opening},
        TReadCase{"DiagramBetweenSlashes", "1. c3-d4 /diagram/ f6-e5 2. d4:f6 g7:e5", Opening},
        TReadCase{"BooksHalfResult", "1. c3-d4 f6-e5 2. d4:f6 g7:e5 \u00bd\u2013\u00bd", Opening},
        TReadCase{"InternationalResult", "1. c3-d4 f6-e5 2. d4:f6 g7:e5 1-1", Opening},
        TReadCase{"TagsOnly", "[Event \"x\"]\n[White \"y\"]\n", ""},
        TReadCase{"ResultOnly", "*", ""},
        TReadCase{"ACaptureWrittenByItsEnds", "[FEN \"W:We3:Bd4,d6,f8\"]\n1. e3:e7", "e3:c5:e7"},
        TReadCase{"SeveralGamesTheFirstIsRead",
                  "[Event \"1\"]\n1. c3-d4 f6-e5 2. d4:f6 g7:e5 *\n\n[Event \"2\"]\n1. c3-b4 *\n",
                  Opening, true},
        TReadCase{"TheNextGameWithoutAResultBetween",
                  "[Event \"1\"]\n1. c3-d4 f6-e5 2. d4:f6 g7:e5\n[Event \"2\"]\n1. c3-b4\n",
                  Opening, true},
        TReadCase{"ACommentAfterTheResultIsNoGame", "1. c3-d4 * {end}\n% done\n", "c3-d4"},
        TReadCase{"AfterTheResultACommentNeverClosed", "1. c3-d4 * {and then", "c3-d4", true},
        TReadCase{"FenSpacedAndWithCounters",
                  "[SetUp \"1\"]\n[FEN \"B:W c3, Kd4 :B f6:H0:F12.\"]\n1... f6-g5 2. d4-h8",
                  "f6-g5 d4-h8"}),
    CaseName);

// ---- Files refused ----

struct TBadCase {
    std::string Name;
    std::string Text;
    Pdn::TFault Fault;
    int Line;
    std::string Move = {};
    int MoveNumber = 0;
    std::int32_t Color = ColorWhite;
    TSetUpFault SetUpFault = TSetUpFault::None;
};

class PdnRefuses : public testing::TestWithParam<TBadCase> {};

TEST_P(PdnRefuses, WithTheLineTheMoveAndWhy) {
    const TBadCase& C = GetParam();
    const Pdn::TRead Read = Pdn::Read(C.Text);
    EXPECT_FALSE(Read.Game.has_value());
    Pdn::TError Expected;
    Expected.Fault = C.Fault;
    Expected.Line = C.Line;
    Expected.Move = C.Move;
    Expected.MoveNumber = C.Move.empty() ? 0 : C.MoveNumber;
    Expected.Color = C.Move.empty() ? ColorWhite : C.Color;
    Expected.SetUpFault = C.SetUpFault;
    EXPECT_EQ(Read.Error, Expected) << Describe(Read.Error);
}

std::string Tags(int Count) {
    std::string Text;
    for (int i = 0; i < Count; ++i)
        Text += "[Tag" + std::to_string(i) + " \"v\"]\n";
    return Text;
}

// White king and black king far apart, each going to and fro, Plies half-moves in all, each
// move numbered on a line of its own from line 3.
std::string Shuffle(int Plies) {
    std::string Text = "[FEN \"W:WKh2:BKb8\"]\n";
    const char* Cycle[] = {"h2-g1", "b8-a7", "g1-h2", "a7-b8"};
    for (int i = 0; i < Plies; ++i)
        Text +=
            std::string(i % 2 == 0 ? "\n" + std::to_string(i / 2 + 1) + ". " : " ") + Cycle[i % 4];
    return Text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PdnRefuses,
    testing::Values(
        TBadCase{"Empty", "", F::NoGame, 0},
        TBadCase{"OnlyAComment", "{ nothing here }\n", F::NoGame, 0},
        TBadCase{"TooLarge", std::string(Pdn::MaxTextSize + 1, ' '), F::TooLarge, 0},
        TBadCase{"TagWithoutItsQuote", "[Event \"x\"]\n[Site \"y\n\"]\n", F::BadTag, 2},
        TBadCase{"TagWithoutQuotes", "[Event x]\n", F::BadTag, 1},
        TBadCase{"TagWithoutAName", "[Event \"x\"]\n\n[ \"x\"]\n", F::BadTag, 3},
        TBadCase{"TagNeverClosed", "[Event \"x\"\n1. c3-d4", F::BadTag, 1},
        TBadCase{"TagNameTooLong", "[" + std::string(33, 'N') + " \"x\"]", F::TagTooLong, 1},
        TBadCase{"TagValueTooLong", "[Event \"" + std::string(256, 'v') + "\"]", F::TagTooLong, 1},
        TBadCase{"TooManyTags", Tags(Pdn::MaxTags + 1), F::TooManyTags, Pdn::MaxTags + 1},
        TBadCase{"InternationalDraughts", "[Event \"x\"]\n[GameType \"20\"]\n1. 32-28",
                 F::NotRussian, 2},
        TBadCase{"RussianOnABigBoard", "[GameType \"25,W,10,10,N2,0\"]", F::NotRussian, 1},
        TBadCase{"SetUpWithoutAPosition", "[SetUp \"1\"]\n1. c3-d4", F::BadPosition, 1},
        TBadCase{"FenWithoutTheSideToMove", "[FEN \"Wa1:Bb8\"]", F::BadPosition, 1},
        TBadCase{"FenWithAStrangeCell", "[FEN \"W:Wa1,z9:Bb8\"]", F::BadPosition, 1},
        TBadCase{"FenByNumbers", "[FEN \"W:W21,22:B1\"]", F::BadPosition, 1},
        TBadCase{"FenOnALightCell",
                 "[FEN \"W:Wa2:Bb8\"]",
                 F::Unplayable,
                 1,
                 {},
                 0,
                 W,
                 TSetUpFault::OffThePlayingCells},
        TBadCase{"FenWithTwoPiecesOnACell",
                 "[FEN \"W:Wa1,c3:Bc3\"]",
                 F::Unplayable,
                 1,
                 {},
                 0,
                 W,
                 TSetUpFault::TwoOnOneCell},
        TBadCase{"FenWithAManOnItsCrowningRow",
                 "\n[FEN \"W:Wa1,b8:Bh8\"]",
                 F::Unplayable,
                 2,
                 {},
                 0,
                 W,
                 TSetUpFault::ManOnCrowningRow},
        TBadCase{"FenWithoutBlack",
                 "[FEN \"W:Wa1:B\"]",
                 F::Unplayable,
                 1,
                 {},
                 0,
                 W,
                 TSetUpFault::SideWithoutPieces},
        TBadCase{"CommentNeverClosed", "1. c3-d4\n{ no end\n\n", F::OpenComment, 2},
        TBadCase{"CommentInTheTagsNeverClosed", "[Event \"x\"] { no end", F::OpenComment, 1},
        TBadCase{"VariationNeverClosed", "1. c3-d4\n(1. c3-b4 (1. a3-b4)\nf6-e5", F::OpenVariation,
                 2},
        TBadCase{"VariationRunningIntoTheNextGame", "1. c3-d4 (1. c3-b4\n[Event \"2\"]",
                 F::OpenVariation, 1},
        TBadCase{"StrayParenthesis", "1. c3-d4 f6-e5\n2. d4:f6 ) g7:e5", F::StrayParenthesis, 2,
                 ")", 2, B},
        TBadCase{"VariationsTooDeep",
                 "1. c3-d4\n" + std::string(Pdn::MaxNesting + 1, '(') +
                     std::string(Pdn::MaxNesting + 1, ')'),
                 F::TooDeep, 2},
        TBadCase{"NotAMove", "1. c3-d4\n hello f6-e5", F::NotAMove, 2, "hello", 1, B},
        TBadCase{"AMoveOfThreeCells", "1. c3-d4-e5", F::NotAMove, 1, "c3-d4-e5", 1, W},
        TBadCase{"MixedSeparators", "1. c3-d4 f6-e5 2. d4:f6-g7", F::NotAMove, 1, "d4:f6-g7", 2, W},
        TBadCase{"AWordTooLong", "1. c3-d4" + std::string(80, 'x'), F::NotAMove, 1,
                 "c3-d4" + std::string(Pdn::MaxTokenLength - 5, 'x'), 1, W},
        TBadCase{"NoPieceThere", "1. d4-e5", F::Illegal, 1, "d4-e5", 1, W},
        TBadCase{"NotOnesOwnPiece", "1. f6-e5", F::Illegal, 1, "f6-e5", 1, W},
        TBadCase{"NotADiagonalStep", "[Event \"x\"]\n\n1. c3-d5", F::Illegal, 3, "c3-d5", 1, W},
        TBadCase{"NoCaptureOpen", "1. c3:e5", F::Illegal, 1, "c3:e5", 1, W},
        TBadCase{"ACaptureIsDue", "1. c3-d4 f6-e5\n2. a3-b4", F::CaptureDue, 2, "a3-b4", 2, W},
        // The king lands right behind the piece it takes, not farther.
        TBadCase{"AKingLandingFarBehind", "[FEN \"W:WKh2:Bf4\"]\n1. h2:d6", F::Illegal, 2, "h2:d6",
                 1, W},
        // Around a ring of four: two routes from e3 back to e3, by c5 or by g5.
        TBadCase{"ACaptureWrittenShortThatFitsTwoTurns",
                 "[FEN \"W:We3:Bd4,d6,f4,f6\"]\n1. e3:e7:e3", F::Ambiguous, 2, "e3:e7:e3", 1, W},
        TBadCase{"AMoveAfterTheGameIsOver", "[FEN \"W:Wc3:Bd4\"]\n1. c3:e5 d6-c5", F::GameOver, 2,
                 "d6-c5", 1, B},
        TBadCase{"TooManyMoves", Shuffle(Pdn::MaxTurns + 1), F::TooManyMoves, Pdn::MaxTurns / 2 + 3,
                 "h2-g1", Pdn::MaxTurns / 2 + 1, W}),
    CaseName);

// The two routes of the ring are both on offer, each written whole reads.
TEST(PdnRead, EachRouteOfTheRingWrittenWholeReads) {
    for (const std::string Route : {"e3:c5:e7:g5:e3", "e3:g5:e7:c5:e3"}) {
        const Pdn::TRead Read = Pdn::Read("[FEN \"W:We3:Bd4,d6,f4,f6\"]\n1. " + Route);
        ASSERT_TRUE(Read.Game.has_value()) << Route << ": " << Describe(Read.Error);
        EXPECT_EQ(Moves(Read.Game->Turns), Route);
        EXPECT_EQ(Read.Game->Final.Pieces.size(), 1u);
        EXPECT_EQ(Read.Game->Final.ToMove, ColorBlack);
    }
}

// Within the bounds a file is read: the longest game, the most tags, the deepest variation.
TEST(PdnRead, EverythingWithinTheBoundsIsRead) {
    const Pdn::TRead Long = Pdn::Read(Shuffle(Pdn::MaxTurns));
    ASSERT_TRUE(Long.Game.has_value()) << Describe(Long.Error);
    EXPECT_EQ(Long.Game->Turns.size(), static_cast<std::size_t>(Pdn::MaxTurns));
    EXPECT_EQ(Long.Game->Final, Long.Game->Start);

    const Pdn::TRead ManyTags = Pdn::Read(Tags(Pdn::MaxTags) + "[Last \"" +
                                          std::string(Pdn::MaxTagValueLength, 'v') + "\"]");
    EXPECT_EQ(ManyTags.Error.Fault, F::TooManyTags);
    const Pdn::TRead Full =
        Pdn::Read(Tags(Pdn::MaxTags - 1) + "[" + std::string(Pdn::MaxTagNameLength, 'N') + " \"" +
                  std::string(Pdn::MaxTagValueLength, 'v') + "\"]");
    ASSERT_TRUE(Full.Game.has_value()) << Describe(Full.Error);
    EXPECT_EQ(Full.Game->Tags.size(), static_cast<std::size_t>(Pdn::MaxTags));

    const Pdn::TRead Deep = Pdn::Read("1. c3-d4 " + std::string(Pdn::MaxNesting, '(') +
                                      std::string(Pdn::MaxNesting, ')') + " f6-e5");
    ASSERT_TRUE(Deep.Game.has_value()) << Describe(Deep.Error);
    EXPECT_EQ(Deep.Game->Turns.size(), 2u);

    std::string Biggest = "1. c3-d4 {" + std::string(Pdn::MaxTextSize - 20, 'c') + "} f6-e5";
    Biggest.resize(Pdn::MaxTextSize, ' ');
    const Pdn::TRead AtTheLimit = Pdn::Read(Biggest);
    ASSERT_TRUE(AtTheLimit.Game.has_value()) << Describe(AtTheLimit.Error);
    EXPECT_EQ(AtTheLimit.Game->Turns.size(), 2u);
}

} // namespace
