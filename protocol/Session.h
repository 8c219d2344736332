// One DXP connection as data: what may arrive when, and what it leads to. Each input (a message
// of the peer, or something done here) gives back what to send and what to do; the sockets,
// timers and boxes stay with whoever feeds it. Every MOVE is checked against the rules on a
// board of the session's own before anything of it is handed on.
#pragma once

#include "Dxp.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Dxp {

enum class TPhase {
    Requesting, // the initiator has sent GAMEREQ and waits for GAMEACC
    Awaiting,   // the follower waits for a GAMEREQ
    Offered,    // the follower's player is asked about the peer's GAMEREQ
    Playing,
    Finishing, // the game is over here and this side has won: the peer's GAMEEND is awaited
    Ending,    // this side has sent the first GAMEEND and waits for the answer
    Between,   // no game is played or offered, and one may be: an initiator's start, or a game
               // over at both sides that were both willing to play another
    Closed,
};

enum class TDo {
    Nothing,
    Offer,        // Req: the peer's GAMEREQ, for the player to accept or not
    Begin,        // a game starts: HereColor is played here, PeerName by the peer
    PeerTurn,     // Turn: the peer's, legal on the session's board
    Fault,        // Fault says why nothing more can be played; Close is set
    Ended,        // both sides have ended the game; NextGame: another may follow
    BackAsked,    // the peer asks to go back to MoveNumber, Color to play
    BackAnswered, // Accepted: the answer to this side's request
};

enum class TFault {
    None,
    Malformed,     // Type, At: a message that does not parse
    BadByte,       // At: a byte outside printable ASCII where no name is
    NotARequest,   // Type: the follower waited for GAMEREQ
    NotAnAnswer,   // Type: the initiator waited for GAMEACC
    Unexpected,    // Type: a message that has no place at this point of the game
    OtherVersion,  // the peer's GAMEREQ is of another version; refused with code 1
    SetUpPosition, // the peer's GAMEREQ starts from a set-up position; refused with code 2
    Declined,      // Code: the peer's GAMEACC did not accept
    OutOfTurn,     // Move
    Illegal,       // Move
    Ambiguous,     // Move: its routes end in different positions
    PeerEnded,     // Reason: the peer's GAMEEND in the middle of the game; answered
    Lost,          // the connection closed in the middle of the game
};

struct TStep {
    std::vector<TMessage> Send; // in order, before anything is done
    TDo Do = TDo::Nothing;
    TFault Fault = TFault::None;
    bool Close = false; // once Send has gone, the connection is to be closed

    char Type = 0;         // Malformed, NotARequest, NotAnAnswer, Unexpected
    std::size_t At = 0;    // Malformed, BadByte: the offset of the wrong character
    TMove Move;            // OutOfTurn, Illegal, Ambiguous
    TTurn Turn{};          // PeerTurn
    TGameReq Req;          // Offer
    TAccept Code{};        // Declined
    TEndReason Reason{};   // PeerEnded; Ended: the peer's own reason, when it ended first
    bool NextGame = false; // Ended
    std::int32_t HereColor = ColorWhite; // Begin
    std::string PeerName;                // Begin
    int MoveNumber = 0;                  // BackAsked
    std::int32_t Color = ColorWhite;     // BackAsked
    bool Accepted = false;               // BackAnswered
};

enum class TRole { Initiator, Follower };

class TSession {
public:
    // An initiator sends its GAMEREQ by Request; a follower waits for the peer's. The names are
    // this side's for each colour it may play, as they go on the wire; once a game has begun,
    // the one of that game is kept for the games after it.
    TSession(TRole Role, std::string WhiteName, std::string BlackName);

    TRole Role() const { return FRole; }
    TPhase Phase() const { return FPhase; }
    std::int32_t HereColor() const { return FHereColor; }
    // The position the two sides have played to, and the side to move on it.
    const TChessBoard& Board() const { return FBoard; }
    std::int32_t ToMove() const { return FToMove; }
    int Plies() const { return static_cast<int>(History.size()); }

    // ---- The peer ----
    // One message, without its NUL.
    TStep Receive(std::string_view Text);
    // The connection has closed, or the framing of its bytes has failed.
    TStep Lost();

    // ---- This side ----
    // Initiator, Between: offers a game from the start, this side playing HereColor.
    TStep Request(std::int32_t HereColor);
    // Follower, Offered: the player's answer.
    TStep Answer(bool Yes);
    // Between: this side will play no more; nothing is sent, the connection closes.
    TStep Leave();
    // Playing: a whole turn of this side, one of the rules' turns.
    TStep Played(const TTurn& Turn);
    // The game is over here, by the rules or broken off by the player. When the rules ended it
    // and NextGame is set, this side is willing to play another.
    TStep GameOver(bool NextGame);
    // Finishing: the peer has not ended the game in time; this side ends it as the winner.
    TStep StopWaiting();
    // Playing: to go back to the position in which Color plays its turn of move MoveNumber.
    TStep AskBack(int MoveNumber, std::int32_t Color);
    // The player's answer to a BackAsked.
    TStep AnswerBack(bool Accepted);

private:
    TStep ReceiveGameReq(const TGameReq& Req);
    TStep ReceiveGameAcc(const TGameAcc& Acc);
    TStep ReceiveMove(const TMove& Move);
    TStep ReceiveGameEnd(const TGameEnd& End);
    TStep ReceiveBackReq(const TBackReq& Req);
    TStep ReceiveBackAcc(const TBackAcc& Acc);
    TStep Fail(TFault Fault);
    TStep Unexpected(char Type);
    void Start(std::int32_t Here);
    bool Over() const; // the side to move on the board has no move
    // The number of plies played before Color's turn of move MoveNumber, when that position
    // lies behind the current one.
    std::optional<int> PlyOf(int MoveNumber, std::int32_t Color) const;
    void GoBack(int Ply);

    TRole FRole;
    TPhase FPhase;
    std::array<std::string, 2> Names; // by colour
    TGameReq Offered;                 // with TPhase::Offered
    std::int32_t FHereColor = ColorWhite;
    TChessBoard FBoard;
    std::int32_t FToMove = ColorWhite;
    std::vector<TTurn> History;
    std::optional<TGameEnd> PeerEnd; // a GAMEEND that came once the game was over here
    std::optional<int> AskedPly;     // this side's BACKREQ, unanswered
    std::optional<int> PeerAskedPly; // the peer's BACKREQ, not yet answered here
    bool WantNext = false;           // this side's stop code 0 in the game's end
};

} // namespace Dxp
