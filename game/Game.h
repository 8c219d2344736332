// The one owner of a game: the position, the side to move, the piece selected, the capture in
// progress, and the turns played with the position before each. Every turn, a step at a time
// from the mouse and the keys or whole from the computer, a peer or the history, is checked by
// the rules before it changes the position; what shows the game follows what this reports.
#pragma once

#include "Draughts.h"
#include "SetUp.h"
#include "Turns.h"

#include <cstdint>
#include <optional>
#include <vector>

// One step of a turn as it was made: a quiet move, or one jump and the piece it took.
struct TGameStep {
    TBoardPos From;
    TBoardPos To;
    std::optional<TBoardPos> Taken;
    bool Crowned = false; // a man became a king on this step

    friend bool operator==(const TGameStep&, const TGameStep&) = default;
};

struct TPlayedTurn {
    TTurn Turn;
    std::int32_t Color;
    std::vector<TGameStep> Steps;
    TSetUp Before; // with Color to move
};

// The steps of a turn, worked out on a copy of the position before it; none if the turn is
// not open to the side whose piece stands on its first cell.
std::vector<TGameStep> StepsOfTurn(const TChessBoard& Before, const TTurn& Turn);

class TGame {
public:
    TGame();
    TGame(const TGame&) = delete;
    TGame& operator=(const TGame&) = delete;

    // The starting position, white to move, nothing played.
    void NewGame();
    // A game from a position set up, its side to move first; nothing played before it.
    void SetUp(const TSetUp& Position);

    const TChessBoard& Board() const { return FBoard; }
    std::int32_t ToMove() const { return FToMove; }
    std::optional<TBoardPos> Selection() const { return FSelection; }
    // The selected piece has jumped and must jump again; nothing else may be done.
    bool InCapture() const { return !FStepsSoFar.empty(); }
    const std::vector<TGameStep>& StepsSoFar() const { return FStepsSoFar; }

    // Selects a piece of the side to move; while a capture is due only one that can capture,
    // and during a capture only the piece that is capturing. False, and nothing changes, else.
    bool Select(TBoardPos Cell);
    void Deselect(); // refused during a capture
    // The selected piece's quiet move, or its jump, to a cell: a piece that can capture must.
    // A turn ends with the step after which the piece cannot jump on; the turn then passes.
    std::optional<TGameStep> Step(TBoardPos To);
    // A whole turn of the side to move, at once; false, and nothing changes, if the rules do
    // not offer it. A capture in progress must be finished by steps.
    bool Play(const TTurn& Turn);

    // -1 while the game goes on, else the colour that has won: a side without pieces, or the
    // side to move without a move, has lost.
    std::int32_t Winner() const;

    // The whole turns played, oldest first.
    const std::vector<TPlayedTurn>& Turns() const { return FTurns; }
    // The turns taken back and not yet played again, the next to play again last.
    const std::vector<TPlayedTurn>& TakenBack() const { return FTakenBack; }
    // A capture in progress, or else a whole turn, to take back.
    bool CanTakeBack() const { return InCapture() || !FTurns.empty(); }
    bool CanPlayAgain() const { return !InCapture() && !FTakenBack.empty(); }
    // Takes back the capture in progress whole, or else the last whole turn, which can then be
    // played again. What was taken back, or none.
    std::optional<TPlayedTurn> TakeBack();
    // Plays again the last turn taken back.
    std::optional<TPlayedTurn> PlayAgain();
    // Takes back whole turns (a capture in progress first) until Count turns are left; false,
    // and nothing changes, if fewer have been played.
    bool GoBackTo(std::size_t Count);

    // Where the game began: the colour that moved first. Turn i (from 0) is the books' move
    // number MoveNumberOf(i), played by ColorOf(i).
    std::int32_t FirstColor() const { return FFirstColor; }
    int MoveNumberOf(std::size_t Index) const;
    std::int32_t ColorOf(std::size_t Index) const;
    // The count of turns before the one Color plays as move MoveNumber; none before the start.
    std::optional<std::size_t> IndexOf(int MoveNumber, std::int32_t Color) const;

private:
    void Begin(std::int32_t ToMove);
    void EndTurn(TPlayedTurn Played);
    void UndoCapture();

    TChessBoard FBoard;
    std::int32_t FToMove = ColorWhite;
    std::int32_t FFirstColor = ColorWhite;
    std::optional<TBoardPos> FSelection;
    std::vector<TGameStep> FStepsSoFar; // of the capture in progress
    TTurn FTurnSoFar;
    TSetUp FBeforeTurn; // the position before the capture in progress
    std::vector<TPlayedTurn> FTurns;
    std::vector<TPlayedTurn> FTakenBack;
};
