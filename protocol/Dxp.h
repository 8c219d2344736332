// The DamExchange Protocol (DXP, version 01) that draughts programs speak over TCP: its
// messages as values, parsed from and made into their ASCII text, the framing of the byte
// stream into NUL-ended messages, the numbering of the playing cells 1..32, and a peer's move
// resolved against this program's rules.
#pragma once

#include "Turns.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Dxp {

inline constexpr std::uint16_t DefaultPort = 27531;
// Characters of one message before its NUL; the NUL itself is not counted.
inline constexpr std::size_t MaxMessageLength = 127;
inline constexpr std::size_t NameLength = 32;
inline constexpr int FieldCount = 32;

// One character per field 1..32: e empty, w/z white/black man, W/Z white/black king.
using TFields = std::array<char, FieldCount>;

struct TGameReq {
    int Version = 1;
    std::string Name; // the initiator's, trailing spaces dropped, shown as ShownName gives it
    std::int32_t FollowerColor = ColorWhite;
    int Minutes = 0;                    // thinking time, read and never enforced
    int Moves = 0;                      // moves for that time
    std::optional<std::int32_t> ToMove; // with Fields: a set-up position (B), else the start (A)
    TFields Fields{};

    friend bool operator==(const TGameReq&, const TGameReq&) = default;
};

enum class TAccept { Accepted = 0, BadVersion = 1, NotThisGame = 2, Never = 3 };

struct TGameAcc {
    std::string Name; // the follower's, as in TGameReq
    TAccept Code = TAccept::Accepted;

    friend bool operator==(const TGameAcc&, const TGameAcc&) = default;
};

struct TMove {
    int Seconds = 0;
    int From = 0; // fields 1..32
    int To = 0;
    std::vector<int> Captured; // in the order the peer lists them

    friend bool operator==(const TMove&, const TMove&) = default;
};

enum class TEndReason { Unknown = 0, ILose = 1, Draw = 2, IWin = 3 };

struct TGameEnd {
    TEndReason Reason = TEndReason::Unknown;
    bool NoMoreGames = false;

    friend bool operator==(const TGameEnd&, const TGameEnd&) = default;
};

struct TChat {
    std::string Text;

    friend bool operator==(const TChat&, const TChat&) = default;
};

struct TBackReq {
    int MoveNumber = 0;
    std::int32_t Color = ColorWhite;

    friend bool operator==(const TBackReq&, const TBackReq&) = default;
};

enum class TBackCode { Accepted = 0, NotSupported = 1, Refused = 2 };

struct TBackAcc {
    TBackCode Code = TBackCode::NotSupported;

    friend bool operator==(const TBackAcc&, const TBackAcc&) = default;
};

using TMessage = std::variant<TGameReq, TGameAcc, TMove, TGameEnd, TChat, TBackReq, TBackAcc>;

enum class TParseError {
    None,
    Empty,       // no type letter
    UnknownType, // a type letter DXP does not have
    BadLength,   // too short or too long for its type
    BadVersion,  // not two digits
    BadColor,    // neither W nor Z
    BadNumber,   // a digit expected
    BadField,    // a field number outside 1..32, or a field character outside e w z W Z
    BadCode,     // an acceptance, end or back code DXP does not have
    BadPosition, // neither A nor B
    BadByte,     // a byte outside printable ASCII anywhere but in a name
};

struct TParsed {
    std::optional<TMessage> Message; // present exactly when Error is None
    TParseError Error = TParseError::None;
    std::size_t At = 0; // the offset of the character that is wrong
};

// Text is one message without its NUL.
TParsed Parse(std::string_view Text);

// A peer's name as it may be shown: printable ASCII as it stands, and '?' for each character
// that is not, a whole UTF-8 sequence counting as one and any other byte as one.
std::string ShownName(std::string_view Bytes);

// The text of a message without its NUL. A name is cut or padded to 32 characters; a chat text
// longer than a message allows is cut.
std::string Make(const TMessage& Message);

// A name for the wire: Russian letters written in Latin ones, any other character outside
// printable ASCII as '?', at most 32 characters. Text is UTF-8.
std::string AsciiName(std::string_view Text);

// Splits a byte stream into messages. A message longer than MaxMessageLength is a protocol
// error, after which the framer takes nothing more; what bytes a message may hold is Parse's
// business.
class TFramer {
public:
    enum class TState { Fine, TooLong };

    // Appends the bytes and hands back every message they complete, in order; the messages
    // that came whole before an error are still handed back.
    std::vector<std::string> Feed(std::string_view Bytes);
    TState State() const { return FState; }
    std::size_t Pending() const { return Partial.size(); }

private:
    std::string Partial; // never longer than MaxMessageLength
    TState FState = TState::Fine;
};

// Field numbers as DXP programs give them: 1..4 are b8, d8, f8, h8 (Black's back row), 29..32
// are a1, c1, e1, g1 (White's), left to right as White sees the board.
std::optional<TBoardPos> CellOfField(int Field);
std::optional<int> FieldOfCell(TBoardPos Cell);

// The fields of the board, for a GAMEREQ with a set-up position.
TFields FieldsOf(const TChessBoard& Board);
// The starting position's fields.
TFields StartFields();

// The cells a turn takes, in the order it takes them: on this board every landing is right
// behind the piece it jumps.
std::vector<TBoardPos> CapturedCells(const TTurn& Turn);

// The MOVE of a turn, for the peer.
TMove MoveOfTurn(const TTurn& Turn, int Seconds = 0);

enum class TResolve { Legal, Illegal, Ambiguous };

struct TResolved {
    TResolve Result = TResolve::Illegal;
    TTurn Turn; // with Legal
};

// The legal turn of Color on Board that goes from the move's from field to its to field taking
// exactly the listed pieces, in any order. A MOVE names no route: where several turns fit, it
// is one move if they all leave the same position, and ambiguous otherwise. Board is left as
// it was.
TResolved ResolveMove(TChessBoard& Board, std::int32_t Color, const TMove& Move);

} // namespace Dxp
