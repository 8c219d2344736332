// Feeds arbitrary bytes to the protocol as a peer would send them: framed into messages, each
// parsed, every message of printable text that parses made again into the very text it came
// from, and every MOVE resolved against the rules on the board the messages set up, a legal one
// played. The same messages go to a session of either role that accepts every game and plays
// the first turn on offer: what it hands on must be legal, and once closed it does nothing more.
// Stops the program on the first broken promise, so the fuzzer keeps the input.
#include "Dxp.h"
#include "Session.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool Holds, const char* What) {
    if (Holds)
        return;
    std::fprintf(stderr, "broken: %s\n", What);
    std::abort();
}

void SetUp(TChessBoard& Board, const Dxp::TFields& Fields) {
    Board.Clear();
    for (int Field = 1; Field <= Dxp::FieldCount; ++Field) {
        const TBoardPos Cell = *Dxp::CellOfField(Field);
        const char F = Fields[Field - 1];
        if (F != 'e')
            Board.AddDraught(Cell.Col, Cell.Row, F == 'w' || F == 'W' ? ColorWhite : ColorBlack,
                             F == 'W' || F == 'Z' ? DraughtKing : DraughtMan);
    }
}

// What a step promises whatever came before it; a session closed before it does nothing.
void Check(const Dxp::TSession& Session, const Dxp::TStep& Step, bool WasClosed) {
    Require(!Step.Close || Session.Phase() == Dxp::TPhase::Closed, "a closing step closes");
    Require(Step.Do != Dxp::TDo::Fault || Step.Close, "a fault closes the connection");
    Require(!WasClosed || (Step.Send.empty() && Step.Do == Dxp::TDo::Nothing && !Step.Close),
            "nothing is done once closed");
    for (const Dxp::TMessage& M : Step.Send) {
        const std::string Text = Dxp::Make(M);
        Require(Text.size() <= Dxp::MaxMessageLength, "what is sent fits a message");
        Require(Dxp::Parse(Text).Message.has_value(), "what is sent parses");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    // The first byte parts the rest into two reads, as the socket may.
    const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
    const std::size_t Cut = Size == 0 ? 0 : std::min<std::size_t>(Data[0], Size - 1);
    Dxp::TFramer Framer;
    std::vector<std::string> Messages = Framer.Feed(Bytes.substr(Size == 0 ? 0 : 1, Cut));
    for (std::string& M : Framer.Feed(Bytes.substr(std::min(Size, Cut + 1))))
        Messages.push_back(std::move(M));
    Require(Framer.Pending() <= Dxp::MaxMessageLength, "the framer's buffer is bounded");

    TChessBoard Board;
    Board.NewGame();
    std::int32_t ToMove = ColorWhite;
    for (const std::string& Text : Messages) {
        Require(Text.size() <= Dxp::MaxMessageLength, "a framed message fits");
        const Dxp::TParsed Parsed = Dxp::Parse(Text);
        Require(Parsed.Message.has_value() == (Parsed.Error == Dxp::TParseError::None),
                "a message or an error");
        if (!Parsed.Message) {
            Require(Parsed.At <= Text.size(), "the fault lies within the text");
            continue;
        }
        const bool Printable =
            std::all_of(Text.begin(), Text.end(), [](char C) { return C >= 0x20 && C <= 0x7e; });
        Require(!Printable || Dxp::Make(*Parsed.Message) == Text,
                "a parsed message is made again unchanged");
        if (const auto* Req = std::get_if<Dxp::TGameReq>(&*Parsed.Message)) {
            SetUp(Board, Req->Fields);
            ToMove = Req->ToMove.value_or(ColorWhite);
        } else if (const auto* Move = std::get_if<Dxp::TMove>(&*Parsed.Message)) {
            const Dxp::TFields Fields = Dxp::FieldsOf(Board);
            const Dxp::TResolved R = Dxp::ResolveMove(Board, ToMove, *Move);
            Require(Dxp::FieldsOf(Board) == Fields, "resolving leaves the board as it was");
            if (R.Result != Dxp::TResolve::Legal)
                continue;
            const Dxp::TMove Back = Dxp::MoveOfTurn(R.Turn, Move->Seconds);
            Require(Back.From == Move->From && Back.To == Move->To, "the turn goes from and to");
            Require(std::is_permutation(Back.Captured.begin(), Back.Captured.end(),
                                        Move->Captured.begin(), Move->Captured.end()),
                    "the turn takes exactly the listed pieces");
            Require(PlayTurn(Board, R.Turn), "a resolved turn can be played");
            ToMove = 1 - ToMove;
        }
    }

    for (const Dxp::TRole Role : {Dxp::TRole::Initiator, Dxp::TRole::Follower}) {
        Dxp::TSession Session(Role, "White", "Black");
        // Each input through Check, with whether the session had closed before it.
        const auto Step = [&Session](auto Input) {
            const bool WasClosed = Session.Phase() == Dxp::TPhase::Closed;
            const Dxp::TStep Done = Input();
            Check(Session, Done, WasClosed);
            return Done;
        };
        Step([&] { return Session.Request(Size % 2 == 0 ? ColorWhite : ColorBlack); });
        for (const std::string& Text : Messages) {
            const std::int32_t Mover = Session.ToMove();
            TChessBoard Before;
            CopyPosition(Session.Board(), Before);
            const Dxp::TStep Got = Step([&] { return Session.Receive(Text); });
            if (Got.Do == Dxp::TDo::PeerTurn) {
                const std::vector<TTurn> Legal = ListTurns(Before, Mover);
                Require(std::find(Legal.begin(), Legal.end(), Got.Turn) != Legal.end(),
                        "the session hands on only a legal turn");
                Require(PlayTurn(Before, Got.Turn) &&
                            Dxp::FieldsOf(Before) == Dxp::FieldsOf(Session.Board()),
                        "the session's board is the turn played");
            }
            if (Got.Do == Dxp::TDo::Offer)
                Step([&] { return Session.Answer(true); });
            if (Got.Do == Dxp::TDo::BackAsked)
                Step([&] { return Session.AnswerBack(Text.size() % 2 == 0); });
            if (Session.Phase() != Dxp::TPhase::Playing)
                continue;
            TChessBoard Board;
            CopyPosition(Session.Board(), Board);
            if (!Board.CanMove(Session.ToMove()))
                Step([&] { return Session.GameOver(true); });
            else if (Session.ToMove() == Session.HereColor())
                Step([&] { return Session.Played(ListTurns(Board, Session.ToMove()).front()); });
        }
        Step([&] { return Session.Lost(); });
        Require(Session.Phase() != Dxp::TPhase::Playing, "a lost connection ends the game");
    }
    return 0;
}
