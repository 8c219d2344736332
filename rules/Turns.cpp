#include "Turns.h"

#include "Notation.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Making and unmaking only ever ask the board for steps it has just offered, so a refusal means
// the board and this walk through its turns disagree: stop rather than list or count turns from
// a corrupted position.
void Require(bool Done, const char* What, TBoardPos From, TBoardPos To) {
    if (Done)
        return;
    std::fprintf(stderr,
                 "Listing turns: the board refused to %s (%d, %d) -> (%d, %d), a step it had just "
                 "offered\n",
                 What, From.Col, From.Row, To.Col, To.Row);
    std::abort();
}

// Moves a piece and, on the way back, undoes a promotion the move caused: MoveDraught promotes
// on the far row, also when a man set up there unpromoted is merely returned to it.
void MovePiece(TChessBoard& Board, TBoardPos From, TBoardPos To, std::int32_t KingBefore,
               const char* What) {
    Require(Board.MoveDraught(From.Col, From.Row, To.Col, To.Row), What, From, To);
    TDraught* Piece = Board.GetDraught(To.Col, To.Row);
    if (Piece->King() != KingBefore)
        Piece->SetKing(KingBefore);
}

class TWalk {
public:
    TWalk(TChessBoard& Board, const TTurnVisitor& Visit) : Board(Board), Visit(Visit) {}

    void Captures(const TBoardPosList& Capturing) {
        Turn.Capture = true;
        for (TBoardPos From : Capturing) {
            Turn.From = From;
            Turn.Path.clear();
            TPosList Moves, Landings, Captured;
            Board.FindMoves(From.Col, From.Row, Moves, Landings, Captured);
            Jumps(From, *Landings, *Captured);
        }
    }

    void QuietMoves(std::int32_t Color) {
        Turn.Capture = false;
        for (std::int32_t Row = 1; Row <= 8; ++Row)
            for (std::int32_t Col = 1; Col <= 8; ++Col) {
                const TDraught* Piece = Board.GetDraught(Col, Row);
                if (!Piece || Piece->Color() != Color)
                    continue;
                const std::int32_t King = Piece->King();
                TPosList Moves, Landings, Captured;
                Board.FindMoves(Col, Row, Moves, Landings, Captured);
                Turn.From = {Col, Row};
                for (TBoardPos To : *Moves) {
                    Turn.Path.assign(1, To);
                    Require(Board.MoveDraught(Col, Row, To.Col, To.Row), "move", Turn.From, To);
                    Visit(Turn);
                    MovePiece(Board, To, Turn.From, King, "take back");
                }
            }
    }

private:
    // Every jump open from At, each followed by the jumps it forces; a sequence ends where the
    // landing cell offers no further capture.
    void Jumps(TBoardPos At, const TBoardPosList& Landings, const TBoardPosList& Captured) {
        const std::int32_t King = Board.GetDraught(At.Col, At.Row)->King();
        for (int i = 0; i < Landings.Count(); ++i) {
            const TBoardPos To = Landings[i], Over = Captured[i];
            const TDraught* Victim = Board.GetDraught(Over.Col, Over.Row);
            const std::int32_t VictimColor = Victim->Color(), VictimKing = Victim->King();

            Board.RemoveDraught(Over.Col, Over.Row); // at once, before the piece lands
            Require(Board.MoveDraught(At.Col, At.Row, To.Col, To.Row), "jump", At, To);
            Turn.Path.push_back(To);
            TPosList NextMoves, NextLandings, NextCaptured;
            Board.FindMoves(To.Col, To.Row, NextMoves, NextLandings, NextCaptured);
            if (NextLandings->Empty())
                Visit(Turn);
            else
                Jumps(To, *NextLandings, *NextCaptured);
            Turn.Path.pop_back();
            MovePiece(Board, To, At, King, "take back the jump");
            Require(Board.AddDraught(Over.Col, Over.Row, VictimColor, VictimKing) != nullptr,
                    "put back the piece jumped by", At, To);
        }
    }

    TChessBoard& Board;
    const TTurnVisitor& Visit;
    TTurn Turn;
};

} // namespace

void ForEachTurn(TChessBoard& Board, std::int32_t Color, const TTurnVisitor& Visit) {
    TWalk Walk(Board, Visit);
    const TPosList Capturing = Board.GetCapturingDraughts(Color);
    if (!Capturing->Empty())
        Walk.Captures(*Capturing);
    else
        Walk.QuietMoves(Color);
}

std::vector<TTurn> ListTurns(TChessBoard& Board, std::int32_t Color) {
    std::vector<TTurn> Turns;
    ForEachTurn(Board, Color, [&Turns](const TTurn& Turn) { Turns.push_back(Turn); });
    return Turns;
}

std::optional<TBoardPos> NextMovablePiece(TChessBoard& Board, std::int32_t Color, TBoardPos From,
                                          bool Forward) {
    std::vector<TBoardPos> Pieces;
    for (const TTurn& Turn : ListTurns(Board, Color))
        if (std::find(Pieces.begin(), Pieces.end(), Turn.From) == Pieces.end())
            Pieces.push_back(Turn.From);
    if (Pieces.empty())
        return std::nullopt;
    std::sort(Pieces.begin(), Pieces.end(), BooksOrder);
    if (Forward) {
        const auto After = std::upper_bound(Pieces.begin(), Pieces.end(), From, BooksOrder);
        return After == Pieces.end() ? Pieces.front() : *After;
    }
    const auto Before = std::lower_bound(Pieces.begin(), Pieces.end(), From, BooksOrder);
    return Before == Pieces.begin() ? Pieces.back() : *std::prev(Before);
}

void CopyPosition(const TChessBoard& From, TChessBoard& To) {
    To.Clear();
    for (std::int32_t Row = 1; Row <= 8; ++Row)
        for (std::int32_t Col = 1; Col <= 8; ++Col)
            if (const TDraught* Piece = From.GetDraught(Col, Row))
                To.AddDraught(Col, Row, Piece->Color(), Piece->King());
}

bool PlayTurn(TChessBoard& Board, const TTurn& Turn) {
    TBoardPos At = Turn.From;
    if (!Turn.Capture) {
        if (Turn.Path.size() != 1)
            return false;
        const TBoardPos To = Turn.Path[0];
        TPosList Moves, Landings, Captured;
        Board.FindMoves(At.Col, At.Row, Moves, Landings, Captured);
        return IndexOfPos(To.Col, To.Row, Moves) >= 0 &&
               Board.MoveDraught(At.Col, At.Row, To.Col, To.Row);
    }
    for (TBoardPos To : Turn.Path) {
        TPosList Moves, Landings, Captured;
        Board.FindMoves(At.Col, At.Row, Moves, Landings, Captured);
        const std::int32_t i = IndexOfPos(To.Col, To.Row, Landings);
        if (i < 0)
            return false;
        const TBoardPos Over = (*Captured)[i];
        Board.RemoveDraught(Over.Col, Over.Row);
        if (!Board.MoveDraught(At.Col, At.Row, To.Col, To.Row))
            return false;
        At = To;
    }
    return !Turn.Path.empty();
}

std::uint64_t Perft(TChessBoard& Board, std::int32_t Color, int Depth) {
    if (Depth <= 0)
        return 1;
    std::uint64_t Count = 0;
    ForEachTurn(Board, Color, [&](const TTurn&) {
        Count += Depth == 1 ? 1 : Perft(Board, 1 - Color, Depth - 1);
    });
    return Count;
}
