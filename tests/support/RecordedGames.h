// Recorded games of Russian draughts as the rules tests and the engine tests read them: the
// records' moves by their squares, their figures lines, and the turns on offer a move matches.
#pragma once

#include "Notation.h"
#include "Turns.h"

#include <cctype>
#include <fstream>
#include <optional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

struct TRecordedMove {
    std::string Text;
    bool Capture = false;
    std::vector<TBoardPos> Cells; // the start, then every square the record names
};

// What the record's comment line says about the game as played under the standard rules.
struct TRecordedFacts {
    int Plies = 0, Captures = 0, Multi = 0, MaxTaken = 0;
    int Promotions = 0, MidCapturePromotions = 0, KingMoves = 0, KingCaptures = 0;
    int WhitePieces = 0, WhiteKings = 0, BlackPieces = 0, BlackKings = 0;
    std::int32_t ToMove = ColorWhite;
    int Legal = 0;

    friend bool operator==(const TRecordedFacts&, const TRecordedFacts&) = default;
};

struct TRecordedGame {
    std::string Id;
    std::vector<TRecordedMove> Moves;
    std::optional<TRecordedFacts> Facts;
    std::vector<std::string> Unread; // tokens that are neither a move, a number nor a result
};

// gtest prints the figures by argument lookup, so this stands beside the type.
inline void PrintTo(const TRecordedFacts& F, std::ostream* Out) {
    *Out << "plies " << F.Plies << "; captures " << F.Captures << "; multi " << F.Multi << " (max "
         << F.MaxTaken << "); promotions " << F.Promotions << " (mid-capture "
         << F.MidCapturePromotions << "); king moves " << F.KingMoves << " (captures "
         << F.KingCaptures << "); end: W " << F.WhitePieces << " (" << F.WhiteKings << "K) B "
         << F.BlackPieces << " (" << F.BlackKings << "K), " << (F.ToMove == ColorWhite ? 'W' : 'B')
         << " to move, " << F.Legal << " legal";
}

// "c3-d4" or "e3:c5:e7"; a quiet move names exactly two squares.
inline std::optional<TRecordedMove> ReadMove(const std::string& Token) {
    TRecordedMove Move;
    Move.Text = Token;
    Move.Capture = Token.find(':') != std::string::npos;
    const char Separator = Move.Capture ? ':' : '-';
    std::stringstream Parts(Token);
    std::string Square;
    while (std::getline(Parts, Square, Separator)) {
        const std::optional<TBoardPos> Cell = CellOfName(Square);
        if (!Cell)
            return std::nullopt;
        Move.Cells.push_back(*Cell);
    }
    if (Move.Cells.size() < 2 || (!Move.Capture && Move.Cells.size() != 2) ||
        Token.back() == Separator)
        return std::nullopt;
    return Move;
}

inline bool IsResult(const std::string& Token) {
    return Token == "1-0" || Token == "0-1" || Token == "½–½" || Token == "½-½" ||
           Token == "1/2-1/2" || Token == "*";
}

// "12.a5:c3:a1" -> "a5:c3:a1"; a bare "12." becomes empty.
inline std::string WithoutMoveNumber(std::string Token) {
    std::size_t Digits = 0;
    while (Digits < Token.size() && std::isdigit(static_cast<unsigned char>(Token[Digits])))
        ++Digits;
    if (Digits > 0 && Digits < Token.size() && Token[Digits] == '.') {
        std::size_t Dots = Digits;
        while (Dots < Token.size() && Token[Dots] == '.')
            ++Dots;
        Token.erase(0, Dots);
    }
    return Token;
}

inline std::optional<TRecordedFacts> ReadFacts(const std::string& Line) {
    static const std::regex Pattern(
        R"(# plies (\d+); captures (\d+); multi (\d+) \(max (\d+)\); promotions (\d+) )"
        R"(\(mid-capture (\d+)\); king moves (\d+) \(captures (\d+)\); end: W (\d+) \((\d+)K\) )"
        R"(B (\d+) \((\d+)K\), (W|B) to move, (\d+) legal)");
    std::smatch M;
    if (!std::regex_search(Line, M, Pattern))
        return std::nullopt;
    auto N = [&M](int i) { return std::stoi(M[i].str()); };
    return TRecordedFacts{N(1),
                          N(2),
                          N(3),
                          N(4),
                          N(5),
                          N(6),
                          N(7),
                          N(8),
                          N(9),
                          N(10),
                          N(11),
                          N(12),
                          M[13].str() == "W" ? 0 : 1,
                          N(14)};
}

inline std::vector<TRecordedGame> ReadGames(const std::string& Path) {
    std::vector<TRecordedGame> Games;
    std::ifstream In(Path);
    std::string Line;
    while (std::getline(In, Line)) {
        if (Line.rfind("[Game ", 0) == 0) {
            const std::size_t Close = Line.find(']');
            Games.push_back(
                {Line.substr(6, Close == std::string::npos ? 0 : Close - 6), {}, {}, {}});
            continue;
        }
        if (Games.empty() || Line.empty())
            continue;
        if (Line[0] == '#') {
            if (!Games.back().Facts)
                Games.back().Facts = ReadFacts(Line);
            continue;
        }
        std::stringstream Tokens(Line);
        std::string Token;
        while (Tokens >> Token) {
            Token = WithoutMoveNumber(Token);
            if (Token.empty() || IsResult(Token))
                continue;
            if (std::optional<TRecordedMove> Move = ReadMove(Token))
                Games.back().Moves.push_back(*Move);
            else
                Games.back().Unread.push_back(Token);
        }
    }
    return Games;
}

// By start and every landing; a capture recorded by its two ends only, by those.
inline std::vector<TTurn> Matching(const std::vector<TTurn>& Turns, const TRecordedMove& Move) {
    const std::vector<TBoardPos> Path(Move.Cells.begin() + 1, Move.Cells.end());
    std::vector<TTurn> Exact, ByEnds;
    for (const TTurn& T : Turns) {
        if (T.Capture != Move.Capture || T.From != Move.Cells.front())
            continue;
        if (T.Path == Path)
            Exact.push_back(T);
        else if (Move.Capture && Path.size() == 1 && T.Path.back() == Path.back())
            ByEnds.push_back(T);
    }
    return Exact.empty() ? ByEnds : Exact;
}
