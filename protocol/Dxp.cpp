#include "Dxp.h"

#include "Notation.h"

#include <algorithm>
#include <cstdio>

namespace Dxp {

namespace {

bool Printable(char C) {
    return C >= 0x20 && C <= 0x7e;
}

// Reads the fixed-width fields of a message left to right and remembers the first fault.
class TReader {
public:
    explicit TReader(std::string_view Text) : Text(Text) {}

    bool Fine() const { return Error == TParseError::None; }
    std::size_t Left() const { return Text.size() - Pos; }
    std::size_t Position() const { return Pos; }

    void Fail(TParseError What, std::size_t At) {
        if (Fine()) {
            Error = What;
            ErrorAt = At;
        }
    }

    int Number(std::size_t Digits, TParseError What = TParseError::BadNumber) {
        int Value = 0;
        for (std::size_t i = 0; i < Digits; ++i) {
            const char C = Take();
            if (C < '0' || C > '9') {
                Fail(What, Pos - 1);
                return 0;
            }
            Value = Value * 10 + (C - '0');
        }
        return Value;
    }

    std::int32_t Color() {
        const char C = Take();
        if (C == 'W')
            return ColorWhite;
        if (C == 'Z')
            return ColorBlack;
        Fail(TParseError::BadColor, Pos - 1);
        return ColorWhite;
    }

    std::string Name() {
        std::string Name = ShownName(Text.substr(Pos, NameLength));
        Pos += NameLength;
        Name.erase(Name.find_last_not_of(' ') + 1);
        return Name;
    }

    int Field() {
        const std::size_t At = Pos;
        const int Value = Number(2);
        if (Fine() && (Value < 1 || Value > FieldCount))
            Fail(TParseError::BadField, At);
        return Value;
    }

    char Take() { return Pos < Text.size() ? Text[Pos++] : '\0'; }

    TParsed Result(TMessage Message) const {
        if (!Fine())
            return {std::nullopt, Error, ErrorAt};
        return {std::move(Message), TParseError::None, 0};
    }

private:
    std::string_view Text;
    std::size_t Pos = 1; // past the type letter
    TParseError Error = TParseError::None;
    std::size_t ErrorAt = 0;
};

TParsed Failure(TParseError What, std::size_t At) {
    return {std::nullopt, What, At};
}

// Each type has one length, or a least one and a rule for the rest; checked before any field
// so that no reader runs past the end.
TParsed ParseGameReq(std::string_view Text) {
    constexpr std::size_t Fixed = 1 + 2 + NameLength + 1 + 3 + 3 + 1;
    if (Text.size() != Fixed && Text.size() != Fixed + 1 + FieldCount)
        return Failure(TParseError::BadLength, std::min(Text.size(), Fixed));
    TReader In(Text);
    TGameReq Req;
    Req.Version = In.Number(2, TParseError::BadVersion);
    Req.Name = In.Name();
    Req.FollowerColor = In.Color();
    Req.Minutes = In.Number(3);
    Req.Moves = In.Number(3);
    const std::size_t PositionAt = In.Position();
    const char Position = In.Take();
    if (Position == 'A') {
        if (In.Left() != 0)
            In.Fail(TParseError::BadLength, In.Position());
        Req.Fields = StartFields();
    } else if (Position == 'B') {
        if (In.Left() != 1 + FieldCount)
            In.Fail(TParseError::BadLength, In.Position());
        Req.ToMove = In.Color();
        for (char& F : Req.Fields) {
            F = In.Take();
            if (F != 'e' && F != 'w' && F != 'z' && F != 'W' && F != 'Z')
                In.Fail(TParseError::BadField, In.Position() - 1);
        }
    } else {
        In.Fail(TParseError::BadPosition, PositionAt);
    }
    return In.Result(std::move(Req));
}

TParsed ParseGameAcc(std::string_view Text) {
    if (Text.size() != 1 + NameLength + 1)
        return Failure(TParseError::BadLength, std::min(Text.size(), 1 + NameLength + 1));
    TReader In(Text);
    TGameAcc Acc;
    Acc.Name = In.Name();
    const std::size_t CodeAt = In.Position();
    const int Code = In.Number(1, TParseError::BadCode);
    if (In.Fine() && Code > 3)
        In.Fail(TParseError::BadCode, CodeAt);
    Acc.Code = static_cast<TAccept>(Code);
    return In.Result(std::move(Acc));
}

TParsed ParseMove(std::string_view Text) {
    constexpr std::size_t Fixed = 1 + 4 + 2 + 2 + 2;
    if (Text.size() < Fixed)
        return Failure(TParseError::BadLength, Text.size());
    TReader In(Text);
    TMove Move;
    Move.Seconds = In.Number(4);
    Move.From = In.Field();
    Move.To = In.Field();
    const int Count = In.Number(2);
    if (In.Fine() && In.Left() != 2 * static_cast<std::size_t>(Count))
        return Failure(TParseError::BadLength, std::min(Text.size(), Fixed + 2 * Count));
    for (int i = 0; i < Count && In.Fine(); ++i)
        Move.Captured.push_back(In.Field());
    return In.Result(std::move(Move));
}

TParsed ParseGameEnd(std::string_view Text) {
    if (Text.size() != 3)
        return Failure(TParseError::BadLength, std::min<std::size_t>(Text.size(), 3));
    TReader In(Text);
    const int Reason = In.Number(1, TParseError::BadCode);
    const int Stop = In.Number(1, TParseError::BadCode);
    if (In.Fine() && Reason > 3)
        In.Fail(TParseError::BadCode, 1);
    if (In.Fine() && Stop > 1)
        In.Fail(TParseError::BadCode, 2);
    return In.Result(TGameEnd{static_cast<TEndReason>(Reason), Stop == 1});
}

TParsed ParseBackReq(std::string_view Text) {
    if (Text.size() != 5)
        return Failure(TParseError::BadLength, std::min<std::size_t>(Text.size(), 5));
    TReader In(Text);
    TBackReq Req;
    Req.MoveNumber = In.Number(3);
    Req.Color = In.Color();
    return In.Result(Req);
}

TParsed ParseBackAcc(std::string_view Text) {
    if (Text.size() != 2)
        return Failure(TParseError::BadLength, std::min<std::size_t>(Text.size(), 2));
    TReader In(Text);
    const int Code = In.Number(1, TParseError::BadCode);
    if (In.Fine() && Code > 2)
        In.Fail(TParseError::BadCode, 1);
    return In.Result(TBackAcc{static_cast<TBackCode>(Code)});
}

// Cut or padded with spaces to Width, anything unprintable as '?'.
std::string Fixed(std::string_view Text, std::size_t Width) {
    std::string Out(Text.substr(0, Width));
    for (char& C : Out)
        if (!Printable(C))
            C = '?';
    Out.resize(Width, ' ');
    return Out;
}

// A number in exactly Width digits, held to what they can show.
std::string Digits(int Value, int Width) {
    int Most = 1;
    for (int i = 0; i < Width; ++i)
        Most *= 10;
    char Buffer[16];
    std::snprintf(Buffer, sizeof Buffer, "%0*d", Width, std::clamp(Value, 0, Most - 1));
    return Buffer;
}

char ColorLetter(std::int32_t Color) {
    return Color == ColorWhite ? 'W' : 'Z';
}

char Digit(int Value) {
    return static_cast<char>('0' + Value);
}

// Each text is appended piece by piece from its type letter: GCC 12 at -O3 takes a string
// prepended to a temporary for an overlapping copy.
struct TMaker {
    std::string operator()(const TGameReq& R) const {
        std::string Text(1, 'R');
        Text += Digits(R.Version, 2);
        Text += Fixed(R.Name, NameLength);
        Text += ColorLetter(R.FollowerColor);
        Text += Digits(R.Minutes, 3);
        Text += Digits(R.Moves, 3);
        if (!R.ToMove)
            return Text += 'A';
        Text += 'B';
        Text += ColorLetter(*R.ToMove);
        return Text.append(R.Fields.begin(), R.Fields.end());
    }
    std::string operator()(const TGameAcc& A) const {
        std::string Text(1, 'A');
        Text += Fixed(A.Name, NameLength);
        return Text += Digit(static_cast<int>(A.Code));
    }
    std::string operator()(const TMove& M) const {
        std::string Text(1, 'M');
        Text += Digits(M.Seconds, 4);
        Text += Digits(M.From, 2);
        Text += Digits(M.To, 2);
        Text += Digits(static_cast<int>(M.Captured.size()), 2);
        for (int Field : M.Captured)
            Text += Digits(Field, 2);
        return Text;
    }
    std::string operator()(const TGameEnd& E) const {
        std::string Text(1, 'E');
        Text += Digit(static_cast<int>(E.Reason));
        return Text += E.NoMoreGames ? '1' : '0';
    }
    std::string operator()(const TChat& C) const {
        std::string Text(1, 'C');
        return Text += Fixed(C.Text, std::min(C.Text.size(), MaxMessageLength - 1));
    }
    std::string operator()(const TBackReq& B) const {
        std::string Text(1, 'B');
        Text += Digits(B.MoveNumber, 3);
        return Text += ColorLetter(B.Color);
    }
    std::string operator()(const TBackAcc& B) const {
        std::string Text(1, 'K');
        return Text += Digit(static_cast<int>(B.Code));
    }
};

// Russian letters in the common passport transliteration, by their place in the alphabet; Ё last.
constexpr std::array<const char*, 33> LatinOfRussian{
    "a", "b", "v", "g", "d",  "e",  "zh", "z",  "i",    "y", "k", "l", "m", "n",  "o",  "p", "r",
    "s", "t", "u", "f", "kh", "ts", "ch", "sh", "shch", "",  "y", "",  "e", "yu", "ya", "e"};

// The next code point of UTF-8 text, or -1 for a malformed sequence (one byte consumed).
long NextCodePoint(std::string_view Text, std::size_t& Pos) {
    const auto Lead = static_cast<unsigned char>(Text[Pos++]);
    if (Lead < 0x80)
        return Lead;
    const int More = Lead >= 0xf0 && Lead < 0xf8 ? 3 : Lead >= 0xe0 ? 2 : Lead >= 0xc0 ? 1 : -1;
    if (More < 0 || Pos + More > Text.size())
        return -1;
    long Code = Lead & (0x3f >> More);
    for (int i = 0; i < More; ++i) {
        const auto Next = static_cast<unsigned char>(Text[Pos]);
        if ((Next & 0xc0) != 0x80)
            return -1;
        Code = (Code << 6) | (Next & 0x3f);
        ++Pos;
    }
    return Code;
}

int Sign(int Value) {
    return (Value > 0) - (Value < 0);
}

} // namespace

namespace {

// Where a message of this type holds a name, the one place a byte outside printable ASCII is
// let through.
std::pair<std::size_t, std::size_t> NameSpan(std::string_view Text) {
    if (Text[0] == 'R')
        return {3, 3 + NameLength};
    if (Text[0] == 'A')
        return {1, 1 + NameLength};
    return {0, 0};
}

} // namespace

TParsed Parse(std::string_view Text) {
    if (Text.empty())
        return Failure(TParseError::Empty, 0);
    const auto [NameFrom, NameTo] = NameSpan(Text);
    for (std::size_t i = 0; i < Text.size(); ++i)
        if (!Printable(Text[i]) && (i < NameFrom || i >= NameTo))
            return Failure(TParseError::BadByte, i);
    switch (Text[0]) {
    case 'R':
        return ParseGameReq(Text);
    case 'A':
        return ParseGameAcc(Text);
    case 'M':
        return ParseMove(Text);
    case 'E':
        return ParseGameEnd(Text);
    case 'C':
        return {TChat{std::string(Text.substr(1))}, TParseError::None, 0};
    case 'B':
        return ParseBackReq(Text);
    case 'K':
        return ParseBackAcc(Text);
    default:
        return Failure(TParseError::UnknownType, 0);
    }
}

std::string Make(const TMessage& Message) {
    return std::visit(TMaker{}, Message);
}

std::string AsciiName(std::string_view Text) {
    std::string Out;
    std::size_t Pos = 0;
    while (Pos < Text.size() && Out.size() < NameLength) {
        const long Code = NextCodePoint(Text, Pos);
        std::string Latin;
        if (Code < 0) {
            Latin = "?";
        } else if (Code >= 0x20 && Code <= 0x7e) {
            Latin = static_cast<char>(Code);
        } else if (Code < 0x20 || Code == 0x7f) {
            continue; // control characters carry nothing a name needs
        } else if ((Code >= 0x410 && Code <= 0x44f) || Code == 0x401 || Code == 0x451) {
            const bool Upper = Code < 0x430 || Code == 0x401;
            const int Index = Code == 0x401 || Code == 0x451 ? 32 : (Code - 0x410) % 32;
            Latin = LatinOfRussian[Index];
            if (Upper && !Latin.empty())
                Latin[0] = static_cast<char>(Latin[0] - 'a' + 'A');
        } else {
            Latin = "?";
        }
        Out += Latin;
    }
    Out.resize(std::min(Out.size(), NameLength));
    return Out;
}

std::string ShownName(std::string_view Bytes) {
    std::string Shown;
    std::size_t Pos = 0;
    while (Pos < Bytes.size()) {
        const std::size_t At = Pos;
        const long Code = NextCodePoint(Bytes, Pos);
        if (Code < 0)
            Pos = At + 1;
        Shown += Code >= 0 && Code < 0x80 && Printable(static_cast<char>(Code))
                     ? static_cast<char>(Code)
                     : '?';
    }
    return Shown;
}

std::vector<std::string> TFramer::Feed(std::string_view Bytes) {
    std::vector<std::string> Messages;
    for (const char C : Bytes) {
        if (FState != TState::Fine)
            break;
        if (C == '\0') {
            Messages.push_back(std::move(Partial));
            Partial.clear();
        } else if (Partial.size() == MaxMessageLength) {
            FState = TState::TooLong;
        } else {
            Partial += C;
        }
    }
    if (FState != TState::Fine)
        Partial.clear();
    return Messages;
}

std::optional<TBoardPos> CellOfField(int Field) {
    if (Field < 1 || Field > FieldCount)
        return std::nullopt;
    const int Index = Field - 1;
    const int Rank = 8 - Index / 4;
    const int File = 2 * (Index % 4) + (Rank % 2 == 0 ? 2 : 1); // a = 1
    return TBoardPos{ColOfFile(File), Rank};
}

std::optional<int> FieldOfCell(TBoardPos Cell) {
    const int File = FileOfCol(Cell.Col);
    const int Rank = Cell.Row;
    if (File < 1 || File > 8 || Rank < 1 || Rank > 8 || (File + Rank) % 2 != 0)
        return std::nullopt;
    return (8 - Rank) * 4 + (File - 1) / 2 + 1;
}

TFields FieldsOf(const TChessBoard& Board) {
    TFields Fields;
    for (int Field = 1; Field <= FieldCount; ++Field) {
        const TBoardPos Cell = *CellOfField(Field);
        const TDraught* Piece = Board.GetDraught(Cell.Col, Cell.Row);
        char& F = Fields[Field - 1];
        if (!Piece)
            F = 'e';
        else if (Piece->Color() == ColorWhite)
            F = Piece->King() != DraughtMan ? 'W' : 'w';
        else
            F = Piece->King() != DraughtMan ? 'Z' : 'z';
    }
    return Fields;
}

TFields StartFields() {
    TFields Fields;
    std::fill(Fields.begin(), Fields.begin() + 12, 'z');
    std::fill(Fields.begin() + 12, Fields.begin() + 20, 'e');
    std::fill(Fields.begin() + 20, Fields.end(), 'w');
    return Fields;
}

std::vector<TBoardPos> CapturedCells(const TTurn& Turn) {
    std::vector<TBoardPos> Cells;
    if (!Turn.Capture)
        return Cells;
    TBoardPos Before = Turn.From;
    for (const TBoardPos& Landing : Turn.Path) {
        Cells.push_back({Landing.Col - Sign(Landing.Col - Before.Col),
                         Landing.Row - Sign(Landing.Row - Before.Row)});
        Before = Landing;
    }
    return Cells;
}

TMove MoveOfTurn(const TTurn& Turn, int Seconds) {
    TMove Move;
    Move.Seconds = Seconds;
    Move.From = FieldOfCell(Turn.From).value_or(0);
    Move.To = Turn.Path.empty() ? Move.From : FieldOfCell(Turn.Path.back()).value_or(0);
    for (const TBoardPos& Cell : CapturedCells(Turn))
        Move.Captured.push_back(FieldOfCell(Cell).value_or(0));
    return Move;
}

TResolved ResolveMove(TChessBoard& Board, std::int32_t Color, const TMove& Move) {
    const std::optional<TBoardPos> From = CellOfField(Move.From);
    const std::optional<TBoardPos> To = CellOfField(Move.To);
    if (!From || !To)
        return {};
    const TDraught* Piece = Board.GetDraught(From->Col, From->Row);
    if (!Piece || Piece->Color() != Color)
        return {};
    std::vector<int> Wanted = Move.Captured;
    std::sort(Wanted.begin(), Wanted.end());
    std::vector<TTurn> Matches;
    for (TTurn& Turn : ListTurns(Board, Color)) {
        if (Turn.From != *From || Turn.Path.empty() || Turn.Path.back() != *To)
            continue;
        std::vector<int> Taken = MoveOfTurn(Turn).Captured;
        std::sort(Taken.begin(), Taken.end());
        if (Taken == Wanted && std::find(Matches.begin(), Matches.end(), Turn) == Matches.end())
            Matches.push_back(std::move(Turn));
    }
    if (Matches.empty())
        return {};
    // Two routes round the same pieces to the same cell may still differ in the piece that
    // arrives: a man that passes the far row on one of them is a king at the end.
    TChessBoard After;
    std::optional<TFields> First;
    for (const TTurn& Turn : Matches) {
        CopyPosition(Board, After);
        PlayTurn(After, Turn);
        if (!First)
            First = FieldsOf(After);
        else if (FieldsOf(After) != *First)
            return {TResolve::Ambiguous, {}};
    }
    return {TResolve::Legal, std::move(Matches.front())};
}

} // namespace Dxp
