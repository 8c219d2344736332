// prove_tactics [-j THREADS] [-n SELFPLAY] GAMES_FILE: finds the positions where one
// turn wins material that the others do not, and proves each by an exhaustive minimax over the
// rules engine's own turns, printing the tactics table the engine's tests read.
//
// It is kept apart from the computer's search on purpose: it knows nothing of the engine's board,
// its move generator or its evaluation. A value is material (a man 1, a king 3) after the proof
// depth in plies, with every capture sequence due at that point played out; a side without a turn
// has lost. The turns that reach the best value are the answers; a position is kept only when
// every other turn falls at least a man short, at the proof depth and a ply less, and a two-ply
// look does not already tell the answer, so that the position asks the search to look ahead.
//
// Candidates come from the recorded games, up to the first move these rules do not allow, and
// from games of a two-ply player against itself (it takes its pick at random among the turns that
// lose nothing at once), so that the shots it misses are there to be found.
//
// The table was made by `prove_tactics -j 12 -n 60 tests/rules/data/games-russian.txt >
// tests/engine/data/tactics.txt`, 2 min 40 s on 12 threads; the same command makes the same file.
#include "RecordedGames.h"
#include "TestSupport.h"
#include "Turns.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int Mate = 1000;
constexpr int Infinite = 1 << 20;

int Material(const TChessBoard& Board, std::int32_t Color) {
    int Score = 0;
    for (std::int32_t Row = 1; Row <= 8; ++Row)
        for (std::int32_t Col = 1; Col <= 8; ++Col)
            if (const TDraught* D = Board.GetDraught(Col, Row))
                Score += (D->King() == DraughtKing ? 3 : 1) * (D->Color() == Color ? 1 : -1);
    return Score;
}

int PieceCount(const TChessBoard& Board) {
    return Board.CountDraughts(ColorWhite) + Board.CountDraughts(ColorBlack);
}

// The value for Color to move, Depth plies ahead, captures that are due played out.
int Minimax(TChessBoard& Board, std::int32_t Color, int Depth, int Ply) {
    if (Depth <= 0 && Board.GetCapturingDraughts(Color)->Empty())
        return Material(Board, Color);
    int Best = -Infinite;
    ForEachTurn(Board, Color, [&](const TTurn&) {
        Best = std::max(Best, -Minimax(Board, 1 - Color, Depth - 1, Ply + 1));
    });
    return Best == -Infinite ? -(Mate - Ply) : Best;
}

// Every root turn's value at Depth plies, the root turn counted.
std::vector<int> RootValues(TChessBoard& Board, std::int32_t Color, int Depth) {
    std::vector<int> Values;
    ForEachTurn(Board, Color,
                [&](const TTurn&) { Values.push_back(-Minimax(Board, 1 - Color, Depth - 1, 1)); });
    return Values;
}

std::string TurnText(const TTurn& Turn) {
    std::string Text = std::to_string(Turn.From.Col) + std::to_string(Turn.From.Row);
    for (const TBoardPos& To : Turn.Path)
        Text += (Turn.Capture ? ":" : "-") + std::to_string(To.Col) + std::to_string(To.Row);
    return Text;
}

struct TCandidate {
    std::string Pieces;
    std::int32_t Color;
    std::string Source;
};

struct TProof {
    TCandidate Position;
    int Depth = 0;
    int Gain = 0; // the best value less the material now
    std::vector<std::string> Answers;
    std::set<std::string> Tags;
};

// What a capture turn shows: how many it takes, whether a man crowns on the way and goes on as a
// king, whether a king takes from afar, and whether a jump crosses a cell emptied earlier in the
// same turn, which only the pieces' leaving at once makes possible.
void TagCapture(const TChessBoard& Before, const TTurn& Turn, std::set<std::string>& Tags,
                bool Ours) {
    TChessBoard Board;
    CopyPosition(Before, Board);
    TBoardPos At = Turn.From;
    bool King = Board.GetDraught(At.Col, At.Row)->King() == DraughtKing;
    const std::int32_t Color = Board.GetDraught(At.Col, At.Row)->Color();
    std::vector<TBoardPos> Taken;
    for (std::size_t i = 0; i < Turn.Path.size(); ++i) {
        const TBoardPos To = Turn.Path[i];
        TPosList Moves, Landings, Captured;
        Board.FindMoves(At.Col, At.Row, Moves, Landings, Captured);
        const std::int32_t k = IndexOfPos(To.Col, To.Row, Landings);
        if (k < 0)
            return;
        const TBoardPos Over = (*Captured)[k];
        const int DX = To.Col > At.Col ? 1 : -1, DY = To.Row > At.Row ? 1 : -1;
        if (King && std::abs(Over.Col - At.Col) > 1 && Ours)
            Tags.insert("king-from-afar");
        for (TBoardPos C{At.Col + DX, At.Row + DY};; C = {C.Col + DX, C.Row + DY}) {
            if (C != Over && std::find(Taken.begin(), Taken.end(), C) != Taken.end() && Ours)
                Tags.insert("through-a-taken-cell");
            if (C == To)
                break;
        }
        Taken.push_back(Over);
        Board.RemoveDraught(Over.Col, Over.Row);
        Board.MoveDraught(At.Col, At.Row, To.Col, To.Row);
        const bool Crowned = !King && To.Row == (Color == ColorWhite ? 8 : 1);
        if (Crowned && i + 1 < Turn.Path.size() && Ours)
            Tags.insert("crowns-mid-capture");
        King = King || Crowned;
        At = To;
    }
    if (Ours && Taken.size() >= 2)
        Tags.insert("takes-" + std::to_string(std::min<std::size_t>(Taken.size(), 5)));
}

// The line both sides play: at each ply the first turn that keeps the minimax value.
void TagLine(TChessBoard& Board, std::int32_t Color, const TTurn& First, int Depth,
             std::set<std::string>& Tags) {
    TChessBoard Line;
    CopyPosition(Board, Line);
    TTurn Turn = First;
    std::int32_t Side = Color;
    for (int Ply = 0; Ply < Depth + 4; ++Ply) {
        if (Turn.Capture)
            TagCapture(Line, Turn, Tags, Side == Color);
        else if (Ply == 0)
            Tags.insert("quiet-first");
        if (Ply == 1 && Turn.Capture)
            Tags.insert("sacrifice");
        if (!PlayTurn(Line, Turn))
            return;
        Side = 1 - Side;
        const std::vector<TTurn> Turns = ListTurns(Line, Side);
        if (Turns.empty() || (Ply + 1 >= Depth && !Turns.front().Capture))
            return;
        const std::vector<int> Values = RootValues(Line, Side, std::max(1, Depth - Ply - 1));
        Turn = Turns[std::max_element(Values.begin(), Values.end()) - Values.begin()];
    }
}

std::optional<TProof> Prove(const TCandidate& C) {
    TChessBoard Board;
    SetUpPosition(Board, C.Pieces);
    const std::vector<TTurn> Turns = ListTurns(Board, C.Color);
    if (Turns.size() < 2)
        return std::nullopt;
    const int Pieces = PieceCount(Board);
    const int Depth = Pieces <= 8 ? 7 : Pieces <= 14 ? 6 : 5;
    const std::vector<int> Values = RootValues(Board, C.Color, Depth);
    const int Best = *std::max_element(Values.begin(), Values.end());
    int Second = -Infinite;
    for (int V : Values)
        if (V < Best)
            Second = std::max(Second, V);
    const int Now = Material(Board, C.Color);
    if (Best - Now < 1 || Best - Second < 1 || Second == -Infinite)
        return std::nullopt;
    // The answer must already stand a ply shorter: a value that the last ply alone decides is
    // the horizon's, not the position's.
    const std::vector<int> Shorter = RootValues(Board, C.Color, Depth - 1);
    const int ShorterBest = *std::max_element(Shorter.begin(), Shorter.end());
    for (std::size_t i = 0; i < Turns.size(); ++i)
        if ((Shorter[i] == ShorterBest) != (Values[i] == Best) ||
            (Values[i] != Best && Shorter[i] > ShorterBest - 1))
            return std::nullopt;
    TProof Proof{C, Depth, Best - Now, {}, {}};
    int Winning = 0;
    for (std::size_t i = 0; i < Turns.size(); ++i)
        if (Values[i] == Best) {
            Proof.Answers.push_back(TurnText(Turns[i]));
            ++Winning;
        }
    if (2 * Winning > static_cast<int>(Turns.size()))
        return std::nullopt;
    // A shot the two-ply look already sees is no test of looking ahead.
    const std::vector<int> Short = RootValues(Board, C.Color, 2);
    const int ShortBest = *std::max_element(Short.begin(), Short.end());
    bool ShortFinds = true;
    for (std::size_t i = 0; i < Turns.size(); ++i)
        if ((Short[i] == ShortBest) != (Values[i] == Best))
            ShortFinds = false;
    if (ShortFinds)
        return std::nullopt;
    if (Best > Mate / 2)
        Proof.Tags.insert("wins-the-game");
    bool Kings = false;
    for (std::int32_t Row = 1; Row <= 8; ++Row)
        for (std::int32_t Col = 1; Col <= 8; ++Col)
            if (const TDraught* D = Board.GetDraught(Col, Row))
                Kings = Kings || D->King() == DraughtKing;
    if (Kings)
        Proof.Tags.insert("kings");
    TagLine(Board, C.Color, Turns[std::find(Values.begin(), Values.end(), Best) - Values.begin()],
            Depth, Proof.Tags);
    return Proof;
}

void FromRecordedGames(const std::string& Path, std::vector<TCandidate>& Out) {
    for (const TRecordedGame& Game : ReadGames(Path)) {
        TChessBoard Board;
        Board.NewGame();
        std::int32_t Color = ColorWhite;
        for (const TRecordedMove& Move : Game.Moves) {
            Out.push_back({PositionOf(Board), Color, "game " + Game.Id});
            const std::vector<TTurn> Matches = Matching(ListTurns(Board, Color), Move);
            if (Matches.size() != 1 || !PlayTurn(Board, Matches.front()))
                break;
            Color = 1 - Color;
        }
    }
}

// A game of the two-ply player against itself from the start.
void FromSelfPlay(std::uint64_t Seed, std::vector<TCandidate>& Out) {
    std::mt19937_64 Random(Seed);
    TChessBoard Board;
    Board.NewGame();
    std::int32_t Color = ColorWhite;
    for (int Ply = 0; Ply < 200; ++Ply) {
        const std::vector<TTurn> Turns = ListTurns(Board, Color);
        if (Turns.empty() || PieceCount(Board) < 4)
            return;
        if (Ply >= 6)
            Out.push_back({PositionOf(Board), Color, "self-play " + std::to_string(Seed)});
        const std::vector<int> Values = RootValues(Board, Color, 2);
        const int Best = *std::max_element(Values.begin(), Values.end());
        std::vector<std::size_t> Near;
        for (std::size_t i = 0; i < Turns.size(); ++i)
            if (Values[i] == Best)
                Near.push_back(i);
        if (!PlayTurn(Board, Turns[Near[Random() % Near.size()]]))
            std::abort();
        Color = 1 - Color;
    }
}

int Usage(const char* Program) {
    std::fprintf(stderr, "usage: %s [-j THREADS] [-n SELFPLAY_GAMES] GAMES_FILE\n", Program);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    unsigned Threads = std::max(1u, std::thread::hardware_concurrency());
    int SelfPlay = 60;
    std::string GamesFile;
    for (int i = 1; i < argc; ++i) {
        if ((!std::strcmp(argv[i], "-j") || !std::strcmp(argv[i], "-n")) && i + 1 < argc) {
            const int Value = std::atoi(argv[++i]);
            if (Value < 1)
                return Usage(argv[0]);
            if (argv[i - 1][1] == 'j')
                Threads = static_cast<unsigned>(Value);
            else
                SelfPlay = Value;
        } else if (GamesFile.empty()) {
            GamesFile = argv[i];
        } else {
            return Usage(argv[0]);
        }
    }
    if (GamesFile.empty())
        return Usage(argv[0]);

    std::vector<TCandidate> Candidates;
    FromRecordedGames(GamesFile, Candidates);
    for (int s = 1; s <= SelfPlay; ++s)
        FromSelfPlay(static_cast<std::uint64_t>(s), Candidates);
    std::fprintf(stderr, "%d candidate positions\n", static_cast<int>(Candidates.size()));

    std::vector<std::optional<TProof>> Proofs(Candidates.size());
    std::atomic<std::size_t> Next{0};
    {
        std::vector<std::jthread> Pool;
        for (unsigned t = 0; t < Threads; ++t)
            Pool.emplace_back([&] {
                for (std::size_t i; (i = Next++) < Candidates.size();)
                    Proofs[i] = Prove(Candidates[i]);
            });
    }

    std::set<std::pair<std::string, std::int32_t>> Seen;
    std::printf(
        "# Tactics of this game's rules, proved by tools/ProveTactics.cpp: position | side to "
        "move | proof depth in plies | material won (man 1, king 3) | the winning turns | "
        "what the line shows | where the position comes from.\n");
    int Kept = 0;
    for (const std::optional<TProof>& P : Proofs) {
        if (!P || !Seen.insert({P->Position.Pieces, P->Position.Color}).second)
            continue;
        std::string Answers, Tags;
        for (const std::string& A : P->Answers)
            Answers += (Answers.empty() ? "" : " ") + A;
        for (const std::string& T : P->Tags)
            Tags += (Tags.empty() ? "" : " ") + T;
        std::printf("%s | %c | %d | %d | %s | %s | %s\n", P->Position.Pieces.c_str(),
                    P->Position.Color == ColorWhite ? 'w' : 'b', P->Depth, P->Gain, Answers.c_str(),
                    Tags.c_str(), P->Position.Source.c_str());
        ++Kept;
    }
    std::fprintf(stderr, "%d positions proved\n", Kept);
    return 0;
}
