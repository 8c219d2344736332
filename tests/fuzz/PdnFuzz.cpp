// Feeds arbitrary bytes to the PDN reader as a file would bring them: every text is either a
// game or a fault within it, a game's turns replay from its start to its end position, and a
// game read is written again and read back the same. Stops the program on the first broken
// promise, so the fuzzer keeps the input.
#include "Pdn.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void Require(bool Holds, const char* What) {
    if (Holds)
        return;
    std::fprintf(stderr, "broken: %s\n", What);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    const Pdn::TRead Read = Pdn::Read(Text);
    Require(Read.Game.has_value() == (Read.Error.Fault == Pdn::TFault::None), "a game or a fault");
    if (!Read.Game) {
        const auto Lines = std::count(Text.begin(), Text.end(), '\n') + 1;
        Require(Read.Error.Line >= 0 && Read.Error.Line <= Lines, "the fault lies within the text");
        Require(Read.Error.Move.size() <= Pdn::MaxTokenLength, "the move named is bounded");
        return 0;
    }
    const Pdn::TGame& Game = *Read.Game;
    Require(Game.Tags.size() <= static_cast<std::size_t>(Pdn::MaxTags), "tags bounded");
    for (const Pdn::TTag& Tag : Game.Tags)
        Require(Tag.Name.size() <= Pdn::MaxTagNameLength &&
                    Tag.Value.size() <= Pdn::MaxTagValueLength,
                "a tag bounded");
    Require(Game.Turns.size() <= static_cast<std::size_t>(Pdn::MaxTurns), "turns bounded");
    Require(CheckSetUp(Game.Start) == TSetUpFault::None, "a start the rules can play from");

    TChessBoard Board;
    PlaceSetUp(Board, Game.Start);
    std::int32_t Color = Game.Start.ToMove;
    for (const TTurn& Turn : Game.Turns) {
        const std::vector<TTurn> Open = ListTurns(Board, Color);
        Require(std::count(Open.begin(), Open.end(), Turn) == 1, "each turn one of those open");
        Require(PlayTurn(Board, Turn), "each turn plays");
        Color = 1 - Color;
    }
    Require(SetUpOf(Board, Color) == Game.Final, "the turns end on the final position");

    const Pdn::TRead Again = Pdn::Read(Pdn::Write(Game.Info(), Game.Start, Game.Turns));
    Require(Again.Game.has_value(), "a game written is read");
    Require(Again.Game->Start == Game.Start && Again.Game->Turns == Game.Turns &&
                Again.Game->Final == Game.Final,
            "a game written is read back the same");
    Require(!Again.MoreGames, "a game written is one game");
    return 0;
}
