// Portable Draughts Notation, the text files that draughts programs and sites exchange games
// in: a game written with the tags a reader needs, and a file read back into a game whose every
// move has been replayed through the rules. Reading is bounded: a text of any size or shape
// is refused or read in time and memory proportional to these limits.
#pragma once

#include "SetUp.h"
#include "Turns.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Pdn {

inline constexpr std::size_t MaxTextSize = 1 << 20; // bytes; a long game is a few kilobytes
inline constexpr int MaxTags = 64;
inline constexpr std::size_t MaxTagNameLength = 32;
inline constexpr std::size_t MaxTagValueLength = 255; // bytes, after the escapes are undone
inline constexpr int MaxTurns = 10000;                // this game knows no draw
inline constexpr int MaxNesting = 16;                 // variations within variations
inline constexpr std::size_t MaxTokenLength = 64;     // twelve pieces taken at once is 38

// The standard's number for Russian draughts, White first on an 8 × 8 board, cells named a1..h8.
inline constexpr std::string_view RussianGameType = "25,W,8,8,A0,0";
// This program's rules differ from the usual Russian ones in two points; a reader is told.
inline constexpr std::string_view RulesTag = "Rules";
inline constexpr std::string_view OwnRules =
    "Zarvel: a king lands on the cell right behind the piece it takes; "
    "a taken piece leaves the board at once";

struct TTag {
    std::string Name;
    std::string Value;

    friend bool operator==(const TTag&, const TTag&) = default;
};

// The seven tags that archives keep, "?" where unknown; Date as "2027.01.05".
struct TGameInfo {
    std::string Event = "?";
    std::string Site = "?";
    std::string Date = "????.??.??";
    std::string Round = "?";
    std::string White = "?";
    std::string Black = "?";
    std::string Result = "*"; // "1-0", "0-1", "1/2-1/2" or "*"

    friend bool operator==(const TGameInfo&, const TGameInfo&) = default;
};

// The file's text. Moves are written as Russian files write them, "c3-d4" and, naming every
// landing, "e3:c5:e7"; a start other than the usual one goes in SetUp and FEN. Tag values lose
// their control characters and are cut to MaxTagValueLength; a result other than the four is
// written as "*".
std::string Write(const TGameInfo& Info, const TSetUp& Start, const std::vector<TTurn>& Turns);

// "1-0" or "0-1" when the side to move has lost (no piece, or no move), else "*".
std::string ResultOf(const TSetUp& Position);

struct TGame {
    std::vector<TTag> Tags; // in the file's order
    TSetUp Start;           // with the side to move first
    std::vector<TTurn> Turns;
    TSetUp Final; // after the last turn, with the side to move then

    const std::string* Tag(std::string_view Name) const; // the first of that name
    TGameInfo Info() const;
};

enum class TFault {
    None,
    TooLarge,      // more than MaxTextSize bytes
    NoGame,        // neither a tag nor a move
    BadTag,        // not [Name "value"] on one line
    TooManyTags,   // more than MaxTags
    TagTooLong,    // a name or a value over its limit
    NotRussian,    // GameType names another game
    BadPosition,   // FEN unreadable, or SetUp "1" without it
    Unplayable,    // FEN a position the rules cannot play from; see SetUpFault
    OpenComment,   // "{" never closed; Line is where it opened
    OpenVariation, // "(" never closed; Line is where it opened
    StrayParenthesis,
    TooDeep,    // variations nested over MaxNesting
    NotAMove,   // a word that is no move, number, result or annotation
    GameOver,   // a move after the side to move has lost
    CaptureDue, // a quiet move while a capture is compulsory
    Illegal,    // no turn open here matches it
    Ambiguous,  // a capture written short that fits more than one turn
    TooManyMoves,
};

struct TError {
    TFault Fault = TFault::None;
    int Line = 0;                    // from 1; 0 for the whole text
    std::string Move;                // the move's text as written, where a move is at fault
    int MoveNumber = 0;              // its number counted from the start, 1 for the first
    std::int32_t Color = ColorWhite; // the side whose move it is
    TSetUpFault SetUpFault = TSetUpFault::None;

    friend bool operator==(const TError&, const TError&) = default;
};

struct TRead {
    std::optional<TGame> Game; // or Error says why not
    TError Error;
    bool MoreGames = false; // the text goes on after the first game, which is the one read
};

// Reads the text's first game. Comments, variations, annotations and move numbers are passed
// over; only the main line is replayed, every move of it exactly one turn of the rules.
TRead Read(std::string_view Text);

} // namespace Pdn
