#include "Game.h"

#include "Notation.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace {

bool IsKing(const TChessBoard& Board, TBoardPos At) {
    const TDraught* Piece = Board.GetDraught(At.Col, At.Row);
    return Piece && Piece->King() == DraughtKing;
}

// One step on Board: the quiet move, or the jump, of the piece on From to To, if it has one.
std::optional<TGameStep> MakeStep(TChessBoard& Board, TBoardPos From, TBoardPos To, bool Capture) {
    TPosList Moves, Landings, Captured;
    Board.FindMoves(From.Col, From.Row, Moves, Landings, Captured);
    if (!Moves)
        return std::nullopt;
    const bool WasKing = IsKing(Board, From);
    TGameStep Step{From, To, std::nullopt, false};
    if (Capture) {
        const std::int32_t i = IndexOfPos(To.Col, To.Row, Landings);
        if (i < 0)
            return std::nullopt;
        Step.Taken = (*Captured)[i];
        // The jumped piece leaves at once, so that the next jump finds its cell empty.
        Board.RemoveDraught(Step.Taken->Col, Step.Taken->Row);
    } else if (IndexOfPos(To.Col, To.Row, Moves) < 0) {
        return std::nullopt;
    }
    const bool Moved = Board.MoveDraught(From.Col, From.Row, To.Col, To.Row);
    assert(Moved); // the move finder offered an empty playing cell
    (void)Moved;
    Step.Crowned = !WasKing && IsKing(Board, To);
    return Step;
}

bool CanJumpFrom(const TChessBoard& Board, TBoardPos At) {
    TPosList Moves, Landings, Captured;
    Board.FindMoves(At.Col, At.Row, Moves, Landings, Captured);
    return Landings && !Landings->Empty();
}

} // namespace

std::vector<TGameStep> StepsOfTurn(const TChessBoard& Before, const TTurn& Turn) {
    TChessBoard Board;
    CopyPosition(Before, Board);
    std::vector<TGameStep> Steps;
    TBoardPos At = Turn.From;
    if (!Turn.Capture && Turn.Path.size() != 1)
        return {};
    for (TBoardPos To : Turn.Path) {
        if (!OnPlayingArea(At.Col, At.Row) || !OnPlayingArea(To.Col, To.Row))
            return {};
        const std::optional<TGameStep> Step = MakeStep(Board, At, To, Turn.Capture);
        if (!Step)
            return {};
        Steps.push_back(*Step);
        At = To;
    }
    return Steps;
}

TGame::TGame() = default;

void TGame::Begin(std::int32_t ToMove) {
    FToMove = FFirstColor = ToMove == ColorWhite ? ColorWhite : ColorBlack;
    FSelection.reset();
    FStepsSoFar.clear();
    FTurns.clear();
    FTakenBack.clear();
}

void TGame::NewGame() {
    FBoard.NewGame();
    Begin(ColorWhite);
}

void TGame::SetUp(const TSetUp& Position) {
    PlaceSetUp(FBoard, Position);
    Begin(Position.ToMove);
}

bool TGame::Select(TBoardPos Cell) {
    if (!OnPlayingArea(Cell.Col, Cell.Row))
        return false;
    const TDraught* Piece = FBoard.GetDraught(Cell.Col, Cell.Row);
    if (!Piece || Piece->Color() != FToMove)
        return false;
    if (InCapture())
        return Cell == FSelection;
    // Compulsory capture: while some piece of the colour can capture, only such a piece.
    const TPosList Capturing = FBoard.GetCapturingDraughts(FToMove);
    if (!Capturing->Empty() && IndexOfPos(Cell.Col, Cell.Row, Capturing) < 0)
        return false;
    FSelection = Cell;
    return true;
}

void TGame::Deselect() {
    if (!InCapture())
        FSelection.reset();
}

std::optional<TGameStep> TGame::Step(TBoardPos To) {
    if (!FSelection || !OnPlayingArea(To.Col, To.Row))
        return std::nullopt;
    const TBoardPos From = *FSelection;
    const bool Capture = CanJumpFrom(FBoard, From); // a piece that can capture must
    const TSetUp Before = SetUpOf(FBoard, FToMove);
    const std::optional<TGameStep> Step = MakeStep(FBoard, From, To, Capture);
    if (!Step)
        return std::nullopt;
    if (!Capture) {
        TPlayedTurn Played{TTurn{From, {}, false}, FToMove, {}, Before};
        Played.Turn.Path.push_back(To);
        Played.Steps.push_back(*Step);
        EndTurn(std::move(Played));
        return Step;
    }
    if (!InCapture()) {
        FBeforeTurn = Before;
        FTurnSoFar = {From, {}, true};
    }
    FStepsSoFar.push_back(*Step);
    FTurnSoFar.Path.push_back(To);
    FSelection = To;
    if (!CanJumpFrom(FBoard, To))
        EndTurn(
            {std::exchange(FTurnSoFar, {}), FToMove, std::exchange(FStepsSoFar, {}), FBeforeTurn});
    return Step;
}

bool TGame::Play(const TTurn& Turn) {
    if (InCapture())
        return false;
    TChessBoard Scratch;
    CopyPosition(FBoard, Scratch);
    const std::vector<TTurn> Legal = ListTurns(Scratch, FToMove);
    if (std::find(Legal.begin(), Legal.end(), Turn) == Legal.end())
        return false;
    TPlayedTurn Played{Turn, FToMove, StepsOfTurn(FBoard, Turn), SetUpOf(FBoard, FToMove)};
    const bool Done = PlayTurn(FBoard, Turn);
    assert(Done); // the rules have just offered it
    (void)Done;
    EndTurn(std::move(Played));
    return true;
}

// A turn played again as it was taken back leaves the rest to play again; any other is a new
// line of the game.
void TGame::EndTurn(TPlayedTurn Played) {
    if (!FTakenBack.empty() && FTakenBack.back().Turn == Played.Turn &&
        FTakenBack.back().Color == Played.Color)
        FTakenBack.pop_back();
    else
        FTakenBack.clear();
    FTurns.push_back(std::move(Played));
    FSelection.reset();
    FToMove = 1 - FToMove;
}

std::int32_t TGame::Winner() const {
    std::int32_t Outcome = -1;
    if (FBoard.CountDraughts(ColorWhite) == 0)
        Outcome = ColorBlack;
    if (FBoard.CountDraughts(ColorBlack) == 0)
        Outcome = ColorWhite;
    // The side to move that cannot move has lost, whatever the counts say.
    if (!FBoard.CanMove(FToMove))
        Outcome = 1 - FToMove;
    return Outcome;
}

void TGame::UndoCapture() {
    PlaceSetUp(FBoard, FBeforeTurn);
    FStepsSoFar.clear();
    FTurnSoFar = {};
    FSelection.reset();
}

std::optional<TPlayedTurn> TGame::TakeBack() {
    if (InCapture()) {
        TPlayedTurn Part{FTurnSoFar, FToMove, FStepsSoFar, FBeforeTurn};
        UndoCapture();
        return Part;
    }
    if (FTurns.empty())
        return std::nullopt;
    TPlayedTurn Last = std::move(FTurns.back());
    FTurns.pop_back();
    PlaceSetUp(FBoard, Last.Before);
    FToMove = Last.Color;
    FSelection.reset();
    FTakenBack.push_back(Last);
    return Last;
}

std::optional<TPlayedTurn> TGame::PlayAgain() {
    if (!CanPlayAgain())
        return std::nullopt;
    TPlayedTurn Again = FTakenBack.back();
    const bool Played = Play(Again.Turn);
    assert(Played); // taken back from this very position
    (void)Played;
    return Again;
}

bool TGame::GoBackTo(std::size_t Count) {
    if (Count > FTurns.size())
        return false;
    if (InCapture())
        UndoCapture();
    while (FTurns.size() > Count)
        TakeBack();
    return true;
}

int TGame::MoveNumberOf(std::size_t Index) const {
    return static_cast<int>((Index + FFirstColor) / 2 + 1);
}

std::int32_t TGame::ColorOf(std::size_t Index) const {
    return static_cast<std::int32_t>((Index + FFirstColor) % 2);
}

std::optional<std::size_t> TGame::IndexOf(int MoveNumber, std::int32_t Color) const {
    if (MoveNumber < 1 || (Color != ColorWhite && Color != ColorBlack))
        return std::nullopt;
    const long long Half = 2LL * (MoveNumber - 1) + Color - FFirstColor;
    if (Half < 0)
        return std::nullopt;
    return static_cast<std::size_t>(Half);
}
