// The DXP session as tables: each row is a transcript, every input (a peer's message, or what
// the player here did) with what the session sends and does about it, checked step by step.
#include "Session.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace Dxp;

namespace {

std::string Name(std::string_view Text) {
    std::string Field(Text);
    Field.resize(32, ' ');
    return Field;
}

// A whole game of random legal turns that ends within 200 plies, the same in every run: the
// side to move at its end has no move.
const std::vector<TTurn>& WholeGame() {
    static const std::vector<TTurn> Game = [] {
        for (unsigned Dice = 1;; ++Dice) {
            std::mt19937 Random(Dice);
            TChessBoard Board;
            Board.NewGame();
            std::int32_t Color = ColorWhite;
            std::vector<TTurn> Turns;
            while (Board.CanMove(Color) && Turns.size() < 200) {
                const std::vector<TTurn> Offer = ListTurns(Board, Color);
                Turns.push_back(Offer[Random() % Offer.size()]);
                PlayTurn(Board, Turns.back());
                Color = 1 - Color;
            }
            if (!Board.CanMove(Color))
                return Turns;
        }
    }();
    return Game;
}

// The colour that has lost the whole game: the one to move at its end.
std::int32_t Loser() {
    return WholeGame().size() % 2 == 0 ? ColorWhite : ColorBlack;
}

std::string ColorText(std::int32_t Color) {
    return Color == ColorWhite ? "W" : "Z";
}

std::string Describe(const TStep& Step) {
    std::vector<std::string> Parts;
    for (const TMessage& M : Step.Send)
        Parts.push_back(">" + Make(M));
    std::ostringstream Do;
    switch (Step.Do) {
    case TDo::Nothing:
        break;
    case TDo::Offer:
        Do << "offer " << Step.Req.Name << " plays " << ColorText(1 - Step.Req.FollowerColor);
        break;
    case TDo::Begin:
        Do << "begin " << ColorText(Step.HereColor) << " against " << Step.PeerName;
        break;
    case TDo::PeerTurn:
        Do << "turn " << Make(MoveOfTurn(Step.Turn));
        break;
    case TDo::Fault: {
        static const char* const Names[] = {
            "None",       "Malformed",    "BadByte",       "NotARequest", "NotAnAnswer",
            "Unexpected", "OtherVersion", "SetUpPosition", "Declined",    "OutOfTurn",
            "Illegal",    "Ambiguous",    "PeerEnded",     "Lost"};
        Do << "fault " << Names[static_cast<int>(Step.Fault)];
        if (Step.Type)
            Do << ' ' << Step.Type;
        if (Step.Fault == TFault::Malformed || Step.Fault == TFault::BadByte)
            Do << " at " << Step.At;
        if (Step.Fault == TFault::OutOfTurn || Step.Fault == TFault::Illegal ||
            Step.Fault == TFault::Ambiguous)
            Do << ' ' << Make(Step.Move);
        if (Step.Fault == TFault::Declined)
            Do << " code " << static_cast<int>(Step.Code);
        if (Step.Fault == TFault::PeerEnded)
            Do << " reason " << static_cast<int>(Step.Reason);
        break;
    }
    case TDo::Ended:
        Do << "ended, " << (Step.NextGame ? "another may follow" : "no more") << ", reason "
           << static_cast<int>(Step.Reason);
        break;
    case TDo::BackAsked:
        Do << "back asked " << Step.MoveNumber << ColorText(Step.Color);
        break;
    case TDo::BackAnswered:
        Do << "back answered " << (Step.Accepted ? "yes" : "no");
        break;
    }
    if (!Do.str().empty())
        Parts.push_back(Do.str());
    if (Step.Close)
        Parts.push_back("close");
    std::string Text;
    for (const std::string& Part : Parts)
        Text += (Text.empty() ? "" : " | ") + Part;
    return Text;
}

std::string PhaseText(TPhase Phase) {
    switch (Phase) {
    case TPhase::Requesting:
        return "Requesting";
    case TPhase::Awaiting:
        return "Awaiting";
    case TPhase::Offered:
        return "Offered";
    case TPhase::Playing:
        return "Playing";
    case TPhase::Finishing:
        return "Finishing";
    case TPhase::Ending:
        return "Ending";
    case TPhase::Between:
        return "Between";
    case TPhase::Closed:
        return "Closed";
    }
    return "?";
}

// One input of a transcript:
//   <TEXT       the peer's message
//   >MOVE       this side's turn, given as the MOVE that names it
//   request C   an initiator offers a game, this side playing C (W or Z)
//   answer yes|no, over next|stop, stop waiting, leave, lost
//   ask NC      this side asks to go back to move N, colour C to play; back yes|no answers
//   game        the whole game to its end, every ply checked on the way
//   state       the phase, the plies played and the side to move
struct TLine {
    std::string In;
    std::string Out; // Describe of the step, or the state
};

struct TTranscript {
    const char* Name;
    TRole Role;
    std::vector<TLine> Lines;
};

// The start of a game between "Anna" (white here) or "Boris" (black here) and the peer "Bot".
std::vector<TLine> Begun(TRole Role, std::int32_t Here) {
    if (Role == TRole::Initiator)
        return {{"request " + ColorText(Here), ">R01" +
                                                   Name(Here == ColorWhite ? "Anna" : "Boris") +
                                                   ColorText(1 - Here) + "000000A"},
                {"<A" + Name("Bot") + "0", "begin " + ColorText(Here) + " against Bot"}};
    return {{"<R01" + Name("Bot") + ColorText(Here) + "000000A",
             "offer Bot plays " + ColorText(1 - Here)},
            {"answer yes", ">A" + Name(Here == ColorWhite ? "Anna" : "Boris") + "0 | begin " +
                               ColorText(Here) + " against Bot"}};
}

std::vector<TLine> Then(std::vector<TLine> Lines, const std::vector<TLine>& More) {
    Lines.insert(Lines.end(), More.begin(), More.end());
    return Lines;
}

class SessionTranscript : public testing::TestWithParam<TTranscript> {
protected:
    std::string Run(TSession& S, const std::string& In) {
        const auto Word = [&](std::size_t At) { return In.substr(At); };
        if (In[0] == '<')
            return Describe(S.Receive(In.substr(1)));
        if (In[0] == '>')
            return Describe(S.Played(TurnOf(S, S.HereColor(), In.substr(1))));
        if (In.rfind("request ", 0) == 0)
            return Describe(S.Request(Word(8) == "W" ? ColorWhite : ColorBlack));
        if (In.rfind("answer ", 0) == 0)
            return Describe(S.Answer(Word(7) == "yes"));
        if (In.rfind("over ", 0) == 0)
            return Describe(S.GameOver(Word(5) == "next"));
        if (In == "stop waiting")
            return Describe(S.StopWaiting());
        if (In == "leave")
            return Describe(S.Leave());
        if (In == "lost")
            return Describe(S.Lost());
        if (In.rfind("ask ", 0) == 0)
            return Describe(
                S.AskBack(std::stoi(In.substr(4)), In.back() == 'W' ? ColorWhite : ColorBlack));
        if (In.rfind("back ", 0) == 0)
            return Describe(S.AnswerBack(Word(5) == "yes"));
        if (In == "state")
            return PhaseText(S.Phase()) + ", " + std::to_string(S.Plies()) + " plies, " +
                   ColorText(S.ToMove()) + " to move";
        if (In == "game") {
            PlayWholeGame(S);
            return "";
        }
        ADD_FAILURE() << "no such input: " << In;
        return "";
    }

    // The turn of Color that a MOVE names.
    static TTurn TurnOf(const TSession& S, std::int32_t Color, const std::string& Text) {
        TChessBoard Board;
        CopyPosition(S.Board(), Board);
        const TParsed P = Parse(Text);
        EXPECT_TRUE(P.Message) << Text;
        const TResolved R = ResolveMove(Board, Color, std::get<TMove>(*P.Message));
        EXPECT_EQ(R.Result, TResolve::Legal) << Text;
        return R.Turn;
    }

    static void PlayWholeGame(TSession& S) {
        for (const TTurn& Turn : WholeGame()) {
            const std::string Move = Make(MoveOfTurn(Turn));
            if (S.ToMove() == S.HereColor())
                ASSERT_EQ(Describe(S.Played(Turn)), ">" + Move);
            else
                ASSERT_EQ(Describe(S.Receive(Move)), "turn " + Move);
        }
        ASSERT_FALSE(S.Board().CanMove(S.ToMove()));
    }
};

TEST_P(SessionTranscript, SendsAndDoesWhatEachStepCallsFor) {
    const TTranscript& T = GetParam();
    TSession S(T.Role, "Anna", "Boris");
    for (std::size_t i = 0; i < T.Lines.size(); ++i)
        EXPECT_EQ(Run(S, T.Lines[i].In), T.Lines[i].Out)
            << "line " << i + 1 << ": " << T.Lines[i].In;
}

const TRole Initiator = TRole::Initiator;
const TRole Follower = TRole::Follower;

INSTANTIATE_TEST_SUITE_P(
    Handshake, SessionTranscript,
    testing::Values(
        TTranscript{"InitiatorAccepted", Initiator, Begun(Initiator, ColorBlack)},
        TTranscript{"InitiatorRefusedForTheVersion",
                    Initiator,
                    {{"request W", ">R01" + Name("Anna") + "Z000000A"},
                     {"<A" + Name("Bot") + "1", "fault Declined code 1 | close"},
                     {"<M0000221800", ""}}},
        TTranscript{"InitiatorRefused",
                    Initiator,
                    {{"request W", ">R01" + Name("Anna") + "Z000000A"},
                     {"<Chello", ""},
                     {"<A" + Name("Bot") + "3", "fault Declined code 3 | close"}}},
        TTranscript{"InitiatorAnsweredByAMove",
                    Initiator,
                    {{"request W", ">R01" + Name("Anna") + "Z000000A"},
                     {"<M0000091300", "fault NotAnAnswer M | close"}}},
        TTranscript{"FollowerAccepts", Follower, Begun(Follower, ColorWhite)},
        TTranscript{"FollowerDeclines",
                    Follower,
                    {{"<R01" + Name("Bot") + "Z000000A", "offer Bot plays W"},
                     {"answer no", ">A" + Name("Boris") + "2 | close"},
                     {"state", "Closed, 0 plies, W to move"}}},
        TTranscript{"FollowerRefusesAnotherVersion",
                    Follower,
                    {{"<R02" + Name("Bot") + "W000000A",
                      ">A" + Name("Anna") + "1 | fault OtherVersion | close"}}},
        TTranscript{"FollowerRefusesASetUpPosition",
                    Follower,
                    {{"<R01" + Name("Bot") + "Z005075BW" + std::string(31, 'e') + "w",
                      ">A" + Name("Boris") + "2 | fault SetUpPosition | close"}}},
        TTranscript{
            "FollowerSentAMove", Follower, {{"<M0000221800", "fault NotARequest M | close"}}},
        TTranscript{
            "FollowerSentABackRequest", Follower, {{"<B001W", "fault NotARequest B | close"}}},
        TTranscript{"ConnectionLostDuringTheHandshake", Follower, {{"lost", "fault Lost | close"}}},
        // A name is shown text: what cannot be shown becomes '?', and the game goes on.
        TTranscript{
            "NameInUtf8",
            Follower,
            {{"<R01" + Name("\xd0\x9f\xd1\x91\xd1\x82\xd1\x80") + "W000000A", "offer ???? plays Z"},
             {"answer yes", ">A" + Name("Anna") + "0 | begin W against ????"}}},
        TTranscript{"NameInLatin1",
                    Follower,
                    {{"<R01" + Name("P\xebtr \x01") + "W000000A", "offer P?tr ? plays Z"}}},
        TTranscript{"AcceptedNameInUtf8",
                    Initiator,
                    {{"request W", ">R01" + Name("Anna") + "Z000000A"},
                     {"<A" + Name("J\xc3\xb6rg") + "0", "begin W against J?rg"}}},
        // Everywhere else the strict check stays.
        TTranscript{"ByteOutsideAsciiBesideTheName",
                    Follower,
                    {{"<R01" + Name("Bot") + "\xe9" + "000000A", "fault BadByte R at 35 | close"}}},
        TTranscript{"MalformedRequest",
                    Follower,
                    {{"<R01" + Name("Bot") + "W00000", "fault Malformed R at 41 | close"}}}),
    CaseName);

// The first moves of a game as the peer and this side send them; this side is white.
std::vector<TLine> Opening() {
    return Then(Begun(Follower, ColorWhite), {{">M0000211700", ">M0000211700"},
                                              {"<M0000121600", "turn M0000121600"},
                                              {">M0000252100", ">M0000252100"}});
}

INSTANTIATE_TEST_SUITE_P(
    Moves, SessionTranscript,
    testing::Values(
        TTranscript{"BothWays", Follower,
                    Then(Opening(), {{"<M0000091300", "turn M0000091300"},
                                     {"state", "Playing, 4 plies, W to move"}})},
        TTranscript{
            "PeerOutOfTurn", Follower,
            Then(Begun(Follower, ColorWhite),
                 {{"<M0000091300", "fault OutOfTurn M0000091300 | close"}, {"<M0000221800", ""}})},
        TTranscript{"PeerIllegal", Follower,
                    Then(Opening(), {{"<M0000061000", "fault Illegal M0000061000 | close"}})},
        TTranscript{
            "HereOutOfTurnSendsNothing", Follower,
            Then(Opening(), {{">M0000221800", ""}, {"state", "Playing, 3 plies, Z to move"}})},
        TTranscript{
            "PeerSendsAGameRequest", Follower,
            Then(Opening(), {{"<R01" + Name("Bot") + "W000000A", "fault Unexpected R | close"}})},
        TTranscript{"PeerSendsAnAnswerUnasked", Follower,
                    Then(Opening(), {{"<K0", "fault Unexpected K | close"}})},
        TTranscript{"PeerSendsAByteOutsideAscii", Follower,
                    Then(Opening(), {{"<M0000\x01"
                                      "091300",
                                      "fault BadByte M at 5 | close"}})},
        TTranscript{"ChatIsLetGo", Follower, Then(Opening(), {{"<Chello", ""}})},
        // 24-19 11-15 27-24 15-18 22x15 7-11 19-16: black's man on f6 takes e5, e3, g3 and g5
        // and comes back to f6, round either way; both routes leave the same position.
        TTranscript{
            "CaptureWithTwoRoutesAndOneResult", Follower,
            Then(Begun(Follower, ColorWhite), {{">M0000241900", ">M0000241900"},
                                               {"<M0000111500", "turn M0000111500"},
                                               {">M0000272400", ">M0000272400"},
                                               {"<M0000151800", "turn M0000151800"},
                                               {">M0000221501"
                                                "18",
                                                ">M0000221501"
                                                "18"},
                                               {"<M0000071100", "turn M0000071100"},
                                               {">M0000191600", ">M0000191600"},
                                               {"<M000011110415232416", "turn M000011110416242315"},
                                               {"state", "Playing, 8 plies, W to move"}})}),
    CaseName);

// The side that cannot move ends the game with its GAMEEND in place of a move, the reason
// saying that it has lost; the other answers with reason 0; the stop codes say whether another
// game may follow.
std::vector<TLine> Lost(TRole Role) {
    return Then(Begun(Role, Loser()), {{"game", ""}});
}
std::vector<TLine> Won(TRole Role) {
    return Then(Begun(Role, 1 - Loser()), {{"game", ""}});
}

INSTANTIATE_TEST_SUITE_P(
    End, SessionTranscript,
    testing::Values(
        TTranscript{
            "LostAndWillingToPlayOn", Initiator,
            Then(Lost(Initiator), {{"over next", ">E10"},
                                   {"state", "Ending, " + std::to_string(WholeGame().size()) +
                                                 " plies, " + ColorText(Loser()) + " to move"},
                                   {"<E00", "ended, another may follow, reason 0"}})},
        TTranscript{"LostAndStopping", Follower,
                    Then(Lost(Follower),
                         {{"over stop", ">E11"}, {"<E00", "ended, no more, reason 0 | close"}})},
        TTranscript{"LostAndThePeerStops", Follower,
                    Then(Lost(Follower),
                         {{"over next", ">E10"}, {"<E01", "ended, no more, reason 0 | close"}})},
        TTranscript{"WonAndThePeerMovesStill", Follower,
                    Then(Won(Follower), {{"over next", ""},
                                         {"<M0000221800", "fault OutOfTurn M0000221800 | close"}})},
        TTranscript{"WonWaitsForThePeersEnd", Initiator,
                    Then(Won(Initiator), {{"over next", ""},
                                          {"<B001W", ">K2"},
                                          {"<E10", ">E00 | ended, another may follow, reason 1"}})},
        TTranscript{"WonAndThePeerStops", Initiator,
                    Then(Won(Initiator),
                         {{"over next", ""}, {"<E11", ">E00 | ended, no more, reason 1 | close"}})},
        TTranscript{"WonAndStopping", Initiator,
                    Then(Won(Initiator),
                         {{"over stop", ""}, {"<E10", ">E01 | ended, no more, reason 1 | close"}})},
        // A peer that ends the game on its own winning move, before this side has shown it.
        TTranscript{"PeersEndBeforeTheEndHere", Follower,
                    Then(Lost(Follower),
                         {{"<E31", ""}, {"over next", ">E00 | ended, no more, reason 3 | close"}})},
        TTranscript{
            "PeersEndBeforeTheWinHere", Follower,
            Then(Won(Follower),
                 {{"<E10", ""}, {"over next", ">E00 | ended, another may follow, reason 1"}})},
        TTranscript{
            "WonAndThePeerIsSilent", Initiator,
            Then(Won(Initiator),
                 {{"over next", ""}, {"stop waiting", ">E31 | ended, no more, reason 0 | close"}})},
        TTranscript{"LostAndThePeerIsSilent", Initiator,
                    Then(Lost(Initiator), {{"over next", ">E10"},
                                           {"stop waiting", "ended, no more, reason 0 | close"}})},
        TTranscript{"ConnectionLostAfterTheLastMove", Initiator,
                    Then(Won(Initiator), {{"lost", ""}, {"over next", ""}})},
        TTranscript{"ConnectionLostWhileTheEndIsAnswered", Initiator,
                    Then(Lost(Initiator),
                         {{"over next", ">E10"}, {"lost", "ended, no more, reason 0 | close"}})},
        // Broken off here: the GAMEEND goes at once, and its answer is awaited; a move that
        // crosses it is let go.
        TTranscript{"BrokenOffHere", Follower,
                    Then(Opening(), {{"over next", ">E01"},
                                     {"<M0000091300", ""},
                                     {"<E00", "ended, no more, reason 0 | close"}})},
        TTranscript{"BrokenOffThere", Follower,
                    Then(Opening(),
                         {{"<E00", ">E01 | fault PeerEnded reason 0 | close"}, {"over next", ""}})},
        TTranscript{"GivenUpThere", Follower,
                    Then(Opening(), {{"<E11", ">E01 | fault PeerEnded reason 1 | close"}})},
        TTranscript{"ClaimedThereMidGame", Follower,
                    Then(Opening(), {{"<E30", ">E01 | fault PeerEnded reason 3 | close"}})},
        TTranscript{"ConnectionLostMidGame", Follower,
                    Then(Opening(), {{"lost", "fault Lost | close"}})}),
    CaseName);

// Another game on the same connection: the initiator offers it, colours swapped, with the name
// it played the first one under.
INSTANTIATE_TEST_SUITE_P(
    AnotherGame, SessionTranscript,
    testing::Values(
        TTranscript{
            "InitiatorOffersIt", Initiator,
            Then(Lost(Initiator),
                 {{"over next", ">E10"},
                  {"<E00", "ended, another may follow, reason 0"},
                  {"request " + ColorText(1 - Loser()),
                   ">R01" + Name(Loser() == ColorWhite ? "Anna" : "Boris") + ColorText(Loser()) +
                       "000000A"},
                  {"<A" + Name("Bot") + "0", "begin " + ColorText(1 - Loser()) + " against Bot"},
                  {"state", "Playing, 0 plies, W to move"}})},
        TTranscript{"FollowerTakesIt", Follower,
                    Then(Won(Follower),
                         {{"<E10", ""},
                          {"over next", ">E00 | ended, another may follow, reason 1"},
                          {"<Cagain?", ""},
                          {"<R01" + Name("Bot") + ColorText(Loser()) + "000000A",
                           "offer Bot plays " + ColorText(1 - Loser())},
                          {"answer yes", ">A" + Name(Loser() == ColorWhite ? "Boris" : "Anna") +
                                             "0 | begin " + ColorText(Loser()) + " against Bot"}})},
        TTranscript{
            "FollowerSaysNo", Follower,
            Then(Won(Follower), {{"<E10", ""},
                                 {"over next", ">E00 | ended, another may follow, reason 1"},
                                 {"leave", "close"},
                                 {"<R01" + Name("Bot") + "W000000A", ""}})},
        TTranscript{
            "FollowerGetsAMoveBetweenGames", Follower,
            Then(Won(Follower), {{"<E10", ""},
                                 {"over next", ">E00 | ended, another may follow, reason 1"},
                                 {"<M0000221800", "fault Unexpected M | close"}})},
        TTranscript{"InitiatorGetsAGameRequest", Initiator,
                    Then(Lost(Initiator),
                         {{"over next", ">E10"},
                          {"<E00", "ended, another may follow, reason 0"},
                          {"<R01" + Name("Bot") + "W000000A", "fault Unexpected R | close"}})},
        TTranscript{
            "OnlyTheInitiatorOffers", Follower,
            Then(Won(Follower), {{"<E10", ""},
                                 {"over next", ">E00 | ended, another may follow, reason 1"},
                                 {"request W", ""}})}),
    CaseName);

// Taking back: either side may ask to go back to a position the game has passed through; the
// other's player answers. A position that is not behind the current one is refused at once.
INSTANTIATE_TEST_SUITE_P(
    TakeBack, SessionTranscript,
    testing::Values(
        TTranscript{"AskedAndAccepted", Follower,
                    Then(Opening(), {{"ask 2W", ">B002W"},
                                     {"state", "Playing, 3 plies, Z to move"},
                                     {"<K0", "back answered yes"},
                                     {"state", "Playing, 2 plies, W to move"},
                                     {">M0000221800", ">M0000221800"}})},
        TTranscript{"AskedAndRefused", Follower,
                    Then(Opening(), {{"ask 1W", ">B001W"},
                                     {"<K2", "back answered no"},
                                     {"state", "Playing, 3 plies, Z to move"}})},
        TTranscript{"AskedOfAPeerThatCannot", Follower,
                    Then(Opening(), {{"ask 1Z", ">B001Z"}, {"<K1", "back answered no"}})},
        TTranscript{"AskedWhileThePeerMoves", Follower,
                    Then(Opening(), {{"ask 1Z", ">B001Z"},
                                     {"<M0000091300", "turn M0000091300"},
                                     {"<K0", "back answered yes"},
                                     {"state", "Playing, 1 plies, Z to move"}})},
        TTranscript{"AskedTwice", Follower,
                    Then(Opening(), {{"ask 1W", ">B001W"},
                                     {"ask 1Z", "back answered no"},
                                     {"<K2", "back answered no"}})},
        TTranscript{"AskedForWhatIsNotBehind", Follower,
                    Then(Opening(), {{"ask 2Z", "back answered no"},
                                     {"ask 0W", "back answered no"},
                                     {"state", "Playing, 3 plies, Z to move"}})},
        TTranscript{"AskedAndThePeerBreaksOff", Follower,
                    Then(Opening(), {{"ask 1W", ">B001W"},
                                     {"<E00", ">E01 | fault PeerEnded reason 0 | close"}})},
        TTranscript{"PeerAsksAndIsAccepted", Follower,
                    Then(Opening(), {{"<B001Z", "back asked 1Z"},
                                     {"back yes", ">K0"},
                                     {"state", "Playing, 1 plies, Z to move"},
                                     {"<M0000091300", "turn M0000091300"}})},
        TTranscript{"PeerAsksAndIsRefused", Follower,
                    Then(Opening(), {{"<B001W", "back asked 1W"},
                                     {"back no", ">K2"},
                                     {"state", "Playing, 3 plies, Z to move"}})},
        TTranscript{"PeerAsksForWhatIsNotBehind", Follower,
                    Then(Opening(), {{"<B002Z", ">K2"},
                                     {"<B000W", ">K2"},
                                     {"<B999W", ">K2"},
                                     {"back yes", ""},
                                     {"state", "Playing, 3 plies, Z to move"}})},
        TTranscript{"PeerAsksTwice", Follower,
                    Then(Opening(), {{"<B001W", "back asked 1W"},
                                     {"<B001Z", ">K2"},
                                     {"back yes", ">K0"},
                                     {"state", "Playing, 0 plies, W to move"}})},
        TTranscript{"PeerAsksWhileAsked", Follower,
                    Then(Opening(),
                         {{"ask 1W", ">B001W"}, {"<B001Z", ">K2"}, {"<K0", "back answered yes"}})},
        TTranscript{"PeerAsksOnceTheGameIsOver", Follower,
                    Then(Lost(Follower), {{"over next", ">E10"}, {"<B001W", ">K2"}})}),
    CaseName);

} // namespace
