#include "Pdn.h"

#include "BookNotation.h"
#include "Notation.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace Pdn {

namespace {

constexpr std::array<std::string_view, 4> WrittenResults{"1-0", "0-1", "1/2-1/2", "*"};
// What other writers end a game with besides: the international scores and the books' halves.
constexpr std::array<std::string_view, 7> OtherResults{
    "2-0", "0-2", "1-1", "0-0", "\u00bd-\u00bd", "\u00bd\u2013\u00bd", "1/2"};

bool IsResult(std::string_view Word) {
    return std::find(WrittenResults.begin(), WrittenResults.end(), Word) != WrittenResults.end() ||
           std::find(OtherResults.begin(), OtherResults.end(), Word) != OtherResults.end();
}

// Cut at a character's start, so that a cut value is still UTF-8.
std::string Cut(std::string Text, std::size_t Limit) {
    if (Text.size() <= Limit)
        return Text;
    std::size_t End = Limit;
    while (End > 0 && (static_cast<unsigned char>(Text[End]) & 0xC0) == 0x80)
        --End;
    Text.resize(End);
    return Text;
}

std::string TagLine(std::string_view Name, const std::string& Value) {
    std::string Clean;
    for (char C : Value)
        Clean += static_cast<unsigned char>(C) < 0x20 || C == 0x7F ? ' ' : C;
    // Appended piece by piece: GCC 12 at -O3 takes "[" + std::string for an overlapping copy.
    std::string Line = "[";
    Line += Name;
    Line += " \"";
    for (char C : Cut(Clean, MaxTagValueLength)) {
        if (C == '"' || C == '\\')
            Line += '\\';
        Line += C;
    }
    return Line + "\"]\n";
}

std::string FenOf(const TSetUp& SetUp) {
    std::string Fen(1, SetUp.ToMove == ColorWhite ? 'W' : 'B');
    for (std::int32_t Color : {ColorWhite, ColorBlack}) {
        Fen += Color == ColorWhite ? ":W" : ":B";
        const char* Comma = "";
        for (const TSetUpPiece& P : SetUp.Pieces)
            if (P.Color == Color) {
                Fen += Comma;
                if (P.King != DraughtMan)
                    Fen += 'K';
                Fen += CellName(P.Cell);
                Comma = ",";
            }
    }
    return Fen;
}

// "W:Wa1,Kc3:Bb8" in any order of sections and cells, and the move counters that some writers
// add (":H0:F1") passed over. Nothing if it is not that.
std::optional<TSetUp> ReadFen(std::string_view Fen) {
    if (!Fen.empty() && Fen.back() == '.')
        Fen.remove_suffix(1);
    if (Fen.size() < 1 || (Fen[0] != 'W' && Fen[0] != 'B'))
        return std::nullopt;
    TSetUp SetUp;
    SetUp.ToMove = Fen[0] == 'W' ? ColorWhite : ColorBlack;
    Fen.remove_prefix(1);
    while (!Fen.empty()) {
        if (Fen[0] != ':')
            return std::nullopt;
        Fen.remove_prefix(1);
        const std::string_view Section = Fen.substr(0, Fen.find(':'));
        Fen.remove_prefix(Section.size());
        if (Section.empty())
            return std::nullopt;
        if (Section[0] == 'H' || Section[0] == 'F')
            continue;
        if (Section[0] != 'W' && Section[0] != 'B')
            return std::nullopt;
        const std::int32_t Color = Section[0] == 'W' ? ColorWhite : ColorBlack;
        std::string_view Cells = Section.substr(1);
        while (!Cells.empty()) {
            std::string_view Cell = Cells.substr(0, Cells.find(','));
            Cells.remove_prefix(std::min(Cells.size(), Cell.size() + 1));
            const bool King = !Cell.empty() && Cell[0] == 'K';
            if (King)
                Cell.remove_prefix(1);
            const std::optional<TBoardPos> Pos = CellOfName(Cell);
            if (!Pos)
                return std::nullopt;
            SetUp.Pieces.push_back({*Pos, Color, King ? DraughtKing : DraughtMan});
        }
    }
    return SetUp;
}

struct TWrittenMove {
    bool Capture = false;
    std::vector<TBoardPos> Cells; // the start, then the landings written
};

// "c3-d4", "c3–d4" (the books' dash), "e3:c5:e7" or "e3xe7"; one kind of separator throughout.
std::optional<TWrittenMove> ReadMove(std::string_view Word) {
    TWrittenMove Move;
    std::optional<bool> Capture;
    for (;;) {
        const std::optional<TBoardPos> Cell = CellOfName(Word.substr(0, 2));
        if (!Cell)
            return std::nullopt;
        Move.Cells.push_back(*Cell);
        Word.remove_prefix(2);
        if (Word.empty())
            break;
        bool IsCapture;
        if (Word[0] == ':' || Word[0] == 'x') {
            IsCapture = true;
            Word.remove_prefix(1);
        } else if (Word[0] == '-') {
            IsCapture = false;
            Word.remove_prefix(1);
        } else if (Word.substr(0, BookDash.size()) == BookDash) {
            IsCapture = false;
            Word.remove_prefix(BookDash.size());
        } else {
            return std::nullopt;
        }
        if (Capture && *Capture != IsCapture)
            return std::nullopt;
        Capture = IsCapture;
    }
    if (!Capture || (!*Capture && Move.Cells.size() != 2))
        return std::nullopt;
    Move.Capture = *Capture;
    return Move;
}

// Cells written in order, the last of them where the turn ends: a capture written short.
bool WrittenWithin(const std::vector<TBoardPos>& Written, const std::vector<TBoardPos>& Path) {
    if (Written.empty() || Path.empty() || Written.back() != Path.back())
        return false;
    auto At = Path.begin();
    for (TBoardPos Cell : Written) {
        At = std::find(At, Path.end(), Cell);
        if (At == Path.end())
            return false;
        ++At;
    }
    return true;
}

bool IsSpace(char C) {
    return C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\f' || C == '\v';
}

// Ends a word of the move text: the punctuation that opens or closes something else.
bool EndsWord(char C) {
    return IsSpace(C) || C == '{' || C == '}' || C == '(' || C == ')' || C == '[' || C == ']' ||
           C == ';' || C == '"';
}

class TReader {
public:
    explicit TReader(std::string_view Text) : Text(Text) {}

    TRead Run() {
        SkipLayout();
        while (!AtEnd() && Peek() == '[') {
            if (!ReadTag())
                return Failed();
            SkipLayout();
            if (Failing())
                return Failed();
        }
        if (Failing())
            return Failed();
        if (!StartPosition())
            return Failed();
        PlaceSetUp(Board, Game.Start);
        Color = Game.Start.ToMove;
        if (!MoveText())
            return Failed();
        if (Game.Tags.empty() && !SawMoveText) {
            Error.Fault = TFault::NoGame;
            return Failed();
        }
        Game.Final = SetUpOf(Board, Color);
        TRead Read;
        Read.Game = std::move(Game);
        Read.MoreGames = MoreGames;
        return Read;
    }

private:
    bool AtEnd() const { return At >= Text.size(); }
    char Peek() const { return Text[At]; }
    bool Failing() const { return Error.Fault != TFault::None; }

    TRead Failed() {
        TRead Read;
        Read.Error = Error;
        return Read;
    }

    bool Fail(TFault Fault, int AtLine) {
        Error.Fault = Fault;
        Error.Line = AtLine;
        return false;
    }

    void Advance() {
        if (Text[At] == '\n')
            ++Line;
        ++At;
    }

    bool AtLineStart() const { return At == 0 || Text[At - 1] == '\n'; }

    void SkipToLineEnd() {
        while (!AtEnd() && Peek() != '\n')
            Advance();
    }

    // Spaces, "%" lines, ";" rest-of-line comments and braced comments.
    void SkipLayout() {
        while (!AtEnd()) {
            const char C = Peek();
            if (IsSpace(C))
                Advance();
            else if (C == ';' || (C == '%' && AtLineStart()))
                SkipToLineEnd();
            else if (C == '{') {
                if (!SkipComment())
                    return;
            } else
                return;
        }
    }

    bool SkipComment() {
        const int Opened = Line;
        while (!AtEnd() && Peek() != '}')
            Advance();
        if (AtEnd())
            return Fail(TFault::OpenComment, Opened);
        Advance();
        return true;
    }

    bool ReadTag() {
        const int TagLine = Line;
        Advance(); // '['
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t'))
            Advance();
        TTag Tag;
        while (!AtEnd() && (std::isalnum(static_cast<unsigned char>(Peek())) || Peek() == '_')) {
            if (Tag.Name.size() == MaxTagNameLength)
                return Fail(TFault::TagTooLong, TagLine);
            Tag.Name += Peek();
            Advance();
        }
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t'))
            Advance();
        if (Tag.Name.empty() || AtEnd() || Peek() != '"')
            return Fail(TFault::BadTag, TagLine);
        Advance();
        for (;;) {
            if (AtEnd() || Peek() == '\n')
                return Fail(TFault::BadTag, TagLine);
            char C = Peek();
            Advance();
            if (C == '"')
                break;
            if (C == '\\' && !AtEnd() && (Peek() == '"' || Peek() == '\\')) {
                C = Peek();
                Advance();
            }
            if (Tag.Value.size() == MaxTagValueLength)
                return Fail(TFault::TagTooLong, TagLine);
            Tag.Value += C;
        }
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t'))
            Advance();
        if (AtEnd() || Peek() != ']')
            return Fail(TFault::BadTag, TagLine);
        Advance();
        if (static_cast<int>(Game.Tags.size()) == MaxTags)
            return Fail(TFault::TooManyTags, TagLine);
        Game.Tags.push_back(std::move(Tag));
        TagLines.push_back(TagLine);
        return true;
    }

    int LineOfTag(std::string_view Name) const {
        for (std::size_t i = 0; i < Game.Tags.size(); ++i)
            if (Game.Tags[i].Name == Name)
                return TagLines[i];
        return 0;
    }

    bool StartPosition() {
        if (const std::string* Type = Game.Tag("GameType")) {
            const std::string_view Number = std::string_view(*Type).substr(0, Type->find(','));
            const std::string_view Rest = Number.size() < Type->size()
                                              ? std::string_view(*Type).substr(Number.size())
                                              : std::string_view();
            // The number and the board's size decide; a file that names its cells by numbers
            // is refused at its first move.
            if (Number != "25" ||
                (!Rest.empty() && Rest.substr(0, 7) != ",W,8,8," && Rest.substr(0, 7) != ",B,8,8,"))
                return Fail(TFault::NotRussian, LineOfTag("GameType"));
        }
        const std::string* Fen = Game.Tag("FEN");
        if (!Fen) {
            const std::string* SetUp = Game.Tag("SetUp");
            if (SetUp && *SetUp == "1")
                return Fail(TFault::BadPosition, LineOfTag("SetUp"));
            Game.Start = StartingSetUp();
            return true;
        }
        std::string Packed; // some writers space the lists out
        for (char C : *Fen)
            if (!IsSpace(C))
                Packed += C;
        const std::optional<TSetUp> SetUp = ReadFen(Packed);
        if (!SetUp)
            return Fail(TFault::BadPosition, LineOfTag("FEN"));
        if (const TSetUpFault Fault = CheckSetUp(*SetUp); Fault != TSetUpFault::None) {
            Error.SetUpFault = Fault;
            return Fail(TFault::Unplayable, LineOfTag("FEN"));
        }
        TChessBoard Placed;
        PlaceSetUp(Placed, *SetUp);
        Game.Start = SetUpOf(Placed, SetUp->ToMove);
        return true;
    }

    // A variation's moves are not this game's: passed over whole, with what it holds.
    bool SkipVariation() {
        std::vector<int> Opened{Line};
        Advance();
        while (!Opened.empty()) {
            SkipLayout();
            if (Failing())
                return false;
            if (AtEnd())
                return Fail(TFault::OpenVariation, Opened.back());
            const char C = Peek();
            if (C == '(') {
                if (static_cast<int>(Opened.size()) == MaxNesting)
                    return Fail(TFault::TooDeep, Line);
                Opened.push_back(Line);
            } else if (C == ')') {
                Opened.pop_back();
            } else if (C == '[' || C == '"') {
                return Fail(TFault::OpenVariation, Opened.back());
            }
            Advance();
        }
        return true;
    }

    bool MoveText() {
        for (;;) {
            SkipLayout();
            if (Failing())
                return false;
            if (AtEnd())
                return true;
            const char C = Peek();
            if (C == '[') {
                MoreGames = true; // the next game's tags, with no result between
                return true;
            }
            if (C == '(') {
                if (!SkipVariation())
                    return false;
                continue;
            }
            if (C == ')' || C == ']' || C == '}' || C == '"') {
                AtMove(std::string_view(&Text[At], 1));
                return Fail(C == ')' ? TFault::StrayParenthesis : TFault::NotAMove, Line);
            }
            if (C == '/') { // a diagram between slashes, as PDN 3.0 allows
                const int Opened = Line;
                Advance();
                while (!AtEnd() && Peek() != '/')
                    Advance();
                if (AtEnd())
                    return Fail(TFault::NotAMove, Opened);
                Advance();
                continue;
            }
            const int WordLine = Line;
            const std::size_t Start = At;
            while (!AtEnd() && !EndsWord(Peek()) && At - Start <= MaxTokenLength)
                Advance();
            std::string_view Word = Text.substr(Start, At - Start);
            if (Word.size() > MaxTokenLength) {
                AtMove(Word);
                Error.Move = Cut(Error.Move, MaxTokenLength);
                return Fail(TFault::NotAMove, WordLine);
            }
            bool Ended = false;
            if (!TakeWord(Word, WordLine, Ended))
                return false;
            if (Ended) {
                // The game is whole: whatever follows, even a comment never closed, is more.
                SkipLayout();
                MoreGames = Failing() || !AtEnd();
                Error = {};
                return true;
            }
        }
    }

    bool TakeWord(std::string_view Word, int WordLine, bool& Ended) {
        std::size_t Digits = 0;
        while (Digits < Word.size() && std::isdigit(static_cast<unsigned char>(Word[Digits])))
            ++Digits;
        if (Digits > 0 && Digits < Word.size() && Word[Digits] == '.')
            Word.remove_prefix(Digits);
        else if (Digits == Word.size())
            return true; // a move number written without its dot
        while (!Word.empty() && Word[0] == '.')
            Word.remove_prefix(1);
        if (Word.substr(0, BookEllipsis.size()) == BookEllipsis)
            Word.remove_prefix(BookEllipsis.size());
        if (Word.empty())
            return true;
        SawMoveText = true;
        if (IsResult(Word)) {
            Ended = true;
            return true;
        }
        if (Word[0] == '$' && Word.size() > 1 &&
            std::all_of(Word.begin() + 1, Word.end(),
                        [](char C) { return std::isdigit(static_cast<unsigned char>(C)); }))
            return true;
        while (!Word.empty() && (Word.back() == '!' || Word.back() == '?'))
            Word.remove_suffix(1);
        if (Word.empty())
            return true;
        return PlayWord(Word, WordLine);
    }

    // The move that a fault found here is put down to: the next one of the game.
    void AtMove(std::string_view Word) {
        Error.Move = std::string(Word);
        Error.MoveNumber =
            MoveOfPly(static_cast<int>(Game.Turns.size()), Game.Start.ToMove).Index + 1;
        Error.Color = Color;
    }

    bool PlayWord(std::string_view Word, int WordLine) {
        AtMove(Word);
        const std::optional<TWrittenMove> Move = ReadMove(Word);
        if (!Move)
            return Fail(TFault::NotAMove, WordLine);
        if (static_cast<int>(Game.Turns.size()) == MaxTurns)
            return Fail(TFault::TooManyMoves, WordLine);
        const std::vector<TTurn> Turns = ListTurns(Board, Color);
        if (Turns.empty())
            return Fail(TFault::GameOver, WordLine);
        const std::vector<TBoardPos> Landings(Move->Cells.begin() + 1, Move->Cells.end());
        std::vector<const TTurn*> Exact, Short;
        for (const TTurn& Turn : Turns) {
            if (Turn.Capture != Move->Capture || Turn.From != Move->Cells.front())
                continue;
            if (Turn.Path == Landings)
                Exact.push_back(&Turn);
            else if (Turn.Capture && WrittenWithin(Landings, Turn.Path))
                Short.push_back(&Turn);
        }
        const std::vector<const TTurn*>& Found = Exact.empty() ? Short : Exact;
        if (Found.size() > 1)
            return Fail(TFault::Ambiguous, WordLine);
        if (Found.empty())
            return Fail(!Move->Capture && Turns.front().Capture ? TFault::CaptureDue
                                                                : TFault::Illegal,
                        WordLine);
        if (!PlayTurn(Board, *Found.front()))
            return Fail(TFault::Illegal, WordLine); // the engine refused its own turn
        Game.Turns.push_back(*Found.front());
        Color = 1 - Color;
        Error = {};
        return true;
    }

    std::string_view Text;
    std::size_t At = 0;
    int Line = 1;
    TError Error;
    TGame Game;
    std::vector<int> TagLines;
    TChessBoard Board;
    std::int32_t Color = ColorWhite;
    bool SawMoveText = false;
    bool MoreGames = false;
};

} // namespace

std::string Write(const TGameInfo& Info, const TSetUp& Start, const std::vector<TTurn>& Turns) {
    const bool Known = std::find(WrittenResults.begin(), WrittenResults.end(), Info.Result) !=
                       WrittenResults.end();
    const std::string Result = Known ? Info.Result : "*";
    std::string Text =
        TagLine("Event", Info.Event) + TagLine("Site", Info.Site) + TagLine("Date", Info.Date) +
        TagLine("Round", Info.Round) + TagLine("White", Info.White) + TagLine("Black", Info.Black) +
        TagLine("Result", Result) + TagLine("GameType", std::string(RussianGameType)) +
        TagLine(RulesTag, std::string(OwnRules));
    if (Start != StartingSetUp())
        Text += TagLine("SetUp", "1") + TagLine("FEN", FenOf(Start));
    Text += '\n';

    // Lines of at most 79 characters, as PGN's writers keep them.
    std::string Row;
    auto Put = [&](const std::string& Word) {
        if (!Row.empty() && Row.size() + 1 + Word.size() > 79) {
            Text += Row + '\n';
            Row.clear();
        }
        Row += (Row.empty() ? "" : " ") + Word;
    };
    for (const TNumberedMove& Move : NumberedMoves(Turns, Start.ToMove, 1, "-")) {
        // A number stays on the line of the move it numbers.
        const std::string Number = std::to_string(Move.Number);
        if (Move.White.empty()) {
            Put(Number + "... " + Move.Black);
            continue;
        }
        Put(Number + ". " + Move.White);
        if (!Move.Black.empty())
            Put(Move.Black);
    }
    Put(Result);
    return Text + Row + '\n';
}

std::string ResultOf(const TSetUp& Position) {
    TChessBoard Board;
    PlaceSetUp(Board, Position);
    if (Board.CanMove(Position.ToMove))
        return "*";
    return Position.ToMove == ColorWhite ? "0-1" : "1-0";
}

const std::string* TGame::Tag(std::string_view Name) const {
    for (const TTag& T : Tags)
        if (T.Name == Name)
            return &T.Value;
    return nullptr;
}

TGameInfo TGame::Info() const {
    TGameInfo Info;
    const std::array<std::pair<std::string_view, std::string*>, 7> Fields{
        {{"Event", &Info.Event},
         {"Site", &Info.Site},
         {"Date", &Info.Date},
         {"Round", &Info.Round},
         {"White", &Info.White},
         {"Black", &Info.Black},
         {"Result", &Info.Result}}};
    for (const auto& [Name, Field] : Fields)
        if (const std::string* Value = Tag(Name))
            *Field = *Value;
    return Info;
}

TRead Read(std::string_view Text) {
    if (Text.size() > MaxTextSize) {
        TRead Read;
        Read.Error.Fault = TFault::TooLarge;
        return Read;
    }
    if (Text.substr(0, 3) == "\xEF\xBB\xBF")
        Text.remove_prefix(3);
    return TReader(Text).Run();
}

} // namespace Pdn
