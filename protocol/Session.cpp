#include "Session.h"

#include <algorithm>
#include <utility>

namespace Dxp {

namespace {

TStep Sending(TMessage Message) {
    TStep Step;
    Step.Send.push_back(std::move(Message));
    return Step;
}

char TypeOf(const TMessage& Message) {
    static constexpr char Letters[] = {'R', 'A', 'M', 'E', 'C', 'B', 'K'};
    return Letters[Message.index()];
}

const TBackAcc Refused{TBackCode::Refused};

} // namespace

TSession::TSession(TRole Role, std::string WhiteName, std::string BlackName)
    : FRole(Role), FPhase(Role == TRole::Initiator ? TPhase::Between : TPhase::Awaiting),
      Names{std::move(WhiteName), std::move(BlackName)} {
    FBoard.NewGame();
}

TStep TSession::Fail(TFault Fault) {
    FPhase = TPhase::Closed;
    TStep Step;
    Step.Do = TDo::Fault;
    Step.Fault = Fault;
    Step.Close = true;
    return Step;
}

TStep TSession::Unexpected(char Type) {
    const TPhase Was = FPhase;
    TStep Step = Fail(Was == TPhase::Requesting                           ? TFault::NotAnAnswer
                      : Was == TPhase::Awaiting || Was == TPhase::Offered ? TFault::NotARequest
                                                                          : TFault::Unexpected);
    Step.Type = Type;
    return Step;
}

bool TSession::Over() const {
    return !FBoard.CanMove(FToMove);
}

void TSession::Start(std::int32_t Here) {
    FHereColor = Here;
    Names = {Names[Here], Names[Here]};
    FBoard.NewGame();
    FToMove = ColorWhite;
    History.clear();
    PeerEnd.reset();
    AskedPly.reset();
    PeerAskedPly.reset();
    WantNext = false;
    FPhase = TPhase::Playing;
}

// ---- The peer ----

TStep TSession::Receive(std::string_view Text) {
    if (FPhase == TPhase::Closed)
        return {};
    const TParsed Parsed = Parse(Text);
    if (!Parsed.Message) {
        TStep Step =
            Fail(Parsed.Error == TParseError::BadByte ? TFault::BadByte : TFault::Malformed);
        Step.Type = Text.empty() ? '\0' : Text[0];
        Step.At = Parsed.At;
        return Step;
    }
    const TMessage& Message = *Parsed.Message;
    if (std::holds_alternative<TChat>(Message))
        return {};
    switch (FPhase) {
    case TPhase::Requesting:
        if (const auto* Acc = std::get_if<TGameAcc>(&Message))
            return ReceiveGameAcc(*Acc);
        break;
    case TPhase::Awaiting:
        if (const auto* Req = std::get_if<TGameReq>(&Message))
            return ReceiveGameReq(*Req);
        break;
    case TPhase::Offered:
        break;
    case TPhase::Playing:
        if (const auto* Move = std::get_if<TMove>(&Message))
            return ReceiveMove(*Move);
        if (const auto* End = std::get_if<TGameEnd>(&Message))
            return ReceiveGameEnd(*End);
        if (const auto* Req = std::get_if<TBackReq>(&Message))
            return ReceiveBackReq(*Req);
        if (const auto* Acc = std::get_if<TBackAcc>(&Message))
            return ReceiveBackAcc(*Acc);
        break;
    case TPhase::Finishing:
    case TPhase::Ending:
        if (const auto* End = std::get_if<TGameEnd>(&Message))
            return ReceiveGameEnd(*End);
        if (std::holds_alternative<TBackReq>(Message))
            return Sending(Refused);
        if (std::holds_alternative<TBackAcc>(Message))
            return {};
        if (const auto* Move = std::get_if<TMove>(&Message)) {
            // A move the peer sent before it saw this side's GAMEEND crosses it.
            if (FPhase == TPhase::Ending)
                return {};
            TStep Step = Fail(TFault::OutOfTurn);
            Step.Move = *Move;
            return Step;
        }
        break;
    case TPhase::Between:
        if (FRole == TRole::Follower)
            if (const auto* Req = std::get_if<TGameReq>(&Message))
                return ReceiveGameReq(*Req);
        if (std::holds_alternative<TBackReq>(Message))
            return Sending(Refused);
        if (std::holds_alternative<TBackAcc>(Message))
            return {};
        break;
    case TPhase::Closed:
        return {};
    }
    return Unexpected(TypeOf(Message));
}

TStep TSession::ReceiveGameAcc(const TGameAcc& Acc) {
    if (Acc.Code != TAccept::Accepted) {
        TStep Step = Fail(TFault::Declined);
        Step.Code = Acc.Code;
        return Step;
    }
    Start(FHereColor);
    TStep Step;
    Step.Do = TDo::Begin;
    Step.HereColor = FHereColor;
    Step.PeerName = Acc.Name;
    return Step;
}

TStep TSession::ReceiveGameReq(const TGameReq& Req) {
    const std::string& Name = Names[Req.FollowerColor];
    if (Req.Version != 1) {
        TStep Step = Fail(TFault::OtherVersion);
        Step.Send.push_back(TGameAcc{Name, TAccept::BadVersion});
        return Step;
    }
    // Only the start: this game has no way to set up a position.
    if (Req.ToMove) {
        TStep Step = Fail(TFault::SetUpPosition);
        Step.Send.push_back(TGameAcc{Name, TAccept::NotThisGame});
        return Step;
    }
    Offered = Req;
    FPhase = TPhase::Offered;
    TStep Step;
    Step.Do = TDo::Offer;
    Step.Req = Req;
    return Step;
}

TStep TSession::ReceiveMove(const TMove& Move) {
    TStep Step;
    Step.Move = Move;
    if (FToMove == FHereColor || Over()) {
        Step = Fail(TFault::OutOfTurn);
        Step.Move = Move;
        return Step;
    }
    TResolved Resolved = ResolveMove(FBoard, FToMove, Move);
    if (Resolved.Result != TResolve::Legal) {
        Step = Fail(Resolved.Result == TResolve::Ambiguous ? TFault::Ambiguous : TFault::Illegal);
        Step.Move = Move;
        return Step;
    }
    PlayTurn(FBoard, Resolved.Turn);
    History.push_back(Resolved.Turn);
    FToMove = 1 - FToMove;
    Step.Do = TDo::PeerTurn;
    Step.Turn = std::move(Resolved.Turn);
    return Step;
}

TStep TSession::ReceiveGameEnd(const TGameEnd& End) {
    if (FPhase == TPhase::Playing) {
        // The game's last move, the peer's or ours, has ended it there first; here it ends when
        // the player has seen that move, and the answer goes then.
        if (Over()) {
            PeerEnd = End;
            return {};
        }
        TStep Step = Fail(TFault::PeerEnded);
        Step.Reason = End.Reason;
        Step.Send.push_back(TGameEnd{TEndReason::Unknown, true});
        return Step;
    }
    TStep Step;
    Step.Do = TDo::Ended;
    Step.Reason = End.Reason;
    if (FPhase == TPhase::Finishing)
        Step.Send.push_back(TGameEnd{TEndReason::Unknown, !WantNext});
    Step.NextGame = WantNext && !End.NoMoreGames;
    FPhase = Step.NextGame ? TPhase::Between : TPhase::Closed;
    Step.Close = !Step.NextGame;
    return Step;
}

TStep TSession::ReceiveBackReq(const TBackReq& Req) {
    const std::optional<int> Ply = PlyOf(Req.MoveNumber, Req.Color);
    if (!Ply || AskedPly || PeerAskedPly)
        return Sending(Refused);
    PeerAskedPly = Ply;
    TStep Step;
    Step.Do = TDo::BackAsked;
    Step.MoveNumber = Req.MoveNumber;
    Step.Color = Req.Color;
    return Step;
}

TStep TSession::ReceiveBackAcc(const TBackAcc& Acc) {
    if (!AskedPly)
        return Unexpected('K');
    const int Ply = *std::exchange(AskedPly, std::nullopt);
    TStep Step;
    Step.Do = TDo::BackAnswered;
    Step.Accepted = Acc.Code == TBackCode::Accepted;
    if (Step.Accepted)
        GoBack(Ply);
    return Step;
}

TStep TSession::Lost() {
    switch (FPhase) {
    case TPhase::Closed:
        return {};
    case TPhase::Playing:
        if (Over()) {
            FPhase = TPhase::Closed;
            return {};
        }
        return Fail(TFault::Lost);
    case TPhase::Finishing:
    case TPhase::Ending: {
        FPhase = TPhase::Closed;
        TStep Step;
        Step.Do = TDo::Ended;
        Step.Close = true;
        return Step;
    }
    default:
        return Fail(TFault::Lost);
    }
}

// ---- This side ----

TStep TSession::Request(std::int32_t Here) {
    if (FRole != TRole::Initiator || FPhase != TPhase::Between)
        return {};
    FHereColor = Here;
    FPhase = TPhase::Requesting;
    TGameReq Req;
    Req.Name = Names[Here];
    Req.FollowerColor = 1 - Here;
    Req.Fields = StartFields();
    return Sending(Req);
}

TStep TSession::Answer(bool Yes) {
    if (FPhase != TPhase::Offered)
        return {};
    const std::int32_t Here = Offered.FollowerColor;
    if (!Yes) {
        FPhase = TPhase::Closed;
        TStep Step = Sending(TGameAcc{Names[Here], TAccept::NotThisGame});
        Step.Close = true;
        return Step;
    }
    TStep Step = Sending(TGameAcc{Names[Here], TAccept::Accepted});
    Start(Here);
    Step.Do = TDo::Begin;
    Step.HereColor = Here;
    Step.PeerName = Offered.Name;
    return Step;
}

TStep TSession::Leave() {
    if (FPhase == TPhase::Closed)
        return {};
    FPhase = TPhase::Closed;
    TStep Step;
    Step.Close = true;
    return Step;
}

TStep TSession::Played(const TTurn& Turn) {
    if (FPhase != TPhase::Playing || FToMove != FHereColor)
        return {};
    const std::vector<TTurn> Legal = ListTurns(FBoard, FToMove);
    if (std::find(Legal.begin(), Legal.end(), Turn) == Legal.end())
        return {};
    PlayTurn(FBoard, Turn);
    History.push_back(Turn);
    FToMove = 1 - FToMove;
    return Sending(MoveOfTurn(Turn));
}

TStep TSession::GameOver(bool NextGame) {
    if (FPhase != TPhase::Playing)
        return {};
    AskedPly.reset();
    PeerAskedPly.reset();
    if (!Over()) {
        // Broken off here: the peer is told at once, whoever is to move, and may answer.
        WantNext = false;
        FPhase = TPhase::Ending;
        return Sending(TGameEnd{TEndReason::Unknown, true});
    }
    WantNext = NextGame;
    if (PeerEnd) {
        const TGameEnd End = *std::exchange(PeerEnd, std::nullopt);
        FPhase = TPhase::Finishing;
        return ReceiveGameEnd(End);
    }
    // The side that cannot move ends the game in place of its move; the winner waits for it.
    if (FToMove != FHereColor) {
        FPhase = TPhase::Finishing;
        return {};
    }
    FPhase = TPhase::Ending;
    return Sending(TGameEnd{TEndReason::ILose, !NextGame});
}

TStep TSession::StopWaiting() {
    if (FPhase != TPhase::Finishing && FPhase != TPhase::Ending)
        return {};
    TStep Step;
    if (FPhase == TPhase::Finishing)
        Step.Send.push_back(TGameEnd{TEndReason::IWin, true});
    FPhase = TPhase::Closed;
    Step.Do = TDo::Ended;
    Step.Close = true;
    return Step;
}

TStep TSession::AskBack(int MoveNumber, std::int32_t Color) {
    const std::optional<int> Ply = PlyOf(MoveNumber, Color);
    if (FPhase != TPhase::Playing || !Ply || AskedPly || PeerAskedPly || MoveNumber > 999) {
        TStep Step;
        Step.Do = TDo::BackAnswered;
        return Step;
    }
    AskedPly = Ply;
    return Sending(TBackReq{MoveNumber, Color});
}

TStep TSession::AnswerBack(bool Accepted) {
    if (FPhase != TPhase::Playing || !PeerAskedPly)
        return {};
    const int Ply = *std::exchange(PeerAskedPly, std::nullopt);
    if (Accepted)
        GoBack(Ply);
    return Sending(TBackAcc{Accepted ? TBackCode::Accepted : TBackCode::Refused});
}

std::optional<int> TSession::PlyOf(int MoveNumber, std::int32_t Color) const {
    if (MoveNumber < 1 || (Color != ColorWhite && Color != ColorBlack))
        return std::nullopt;
    const long Ply = 2L * (MoveNumber - 1) + (Color == ColorBlack ? 1 : 0);
    if (Ply >= static_cast<long>(History.size()))
        return std::nullopt;
    return static_cast<int>(Ply);
}

void TSession::GoBack(int Ply) {
    History.resize(static_cast<std::size_t>(Ply));
    FBoard.NewGame();
    for (const TTurn& Turn : History)
        PlayTurn(FBoard, Turn);
    FToMove = Ply % 2 == 0 ? ColorWhite : ColorBlack;
}

} // namespace Dxp
