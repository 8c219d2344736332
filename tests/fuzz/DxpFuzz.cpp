// Feeds arbitrary bytes to the protocol as a peer would send them: framed into messages, each
// parsed, every message that parses made again into the very text it came from, and every MOVE
// resolved against the rules on the board the messages set up, a legal one played. Stops the
// program on the first broken promise, so the fuzzer keeps the input.
#include "Dxp.h"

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
        Require(Dxp::Make(*Parsed.Message) == Text, "a parsed message is made again unchanged");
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
    return 0;
}
