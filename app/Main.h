// The main window and the game flow: the menu, the side panel, the board view sized to the
// window, the clock, and the handlers that turn the view's mouse events into selections, moves
// and capture sequences of the game, up to the end of the game. The game itself is its owner's;
// the view, the announcer and the panel follow it.
#pragma once

#include "ComputerGame.h"
#include "Draughts.h"
#include "Game.h"
#include "Turns.h"
#include "VChessBoard.h"

#include <QMainWindow>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QDialog;
class QLineEdit;
class QTimer;
class TBoardAnnouncer;
class TOpponent;
namespace Ui {
class TfmCheckers;
}

// The layout's controls (pnChessBoard, stTimer, miStartLocalGame...) are the form's children
// under their layout names.
class TfmCheckers : public QMainWindow {
    Q_OBJECT

public:
    using TClock = std::chrono::steady_clock;

    explicit TfmCheckers(QWidget* Parent = nullptr);
    ~TfmCheckers() override;

    QTimer* Timer1 = nullptr; // the one control the layout does not hold

    // The game: its position, the side to move, the selection, the capture in progress and the
    // turns played. Every turn reaches the position through it.
    TGame Game;
    // The window's part of the game state; all zero but VisualBoard, which the constructor
    // makes, until the first game starts.
    TVisualChessBoard* VisualBoard = nullptr; // owned by pnChessBoard; shows Game's position
    TBoardAnnouncer* Announcer = nullptr;     // owned by VisualBoard; says the game aloud
    int LocalColor = ColorWhite;              // the colour the mouse at this window may touch
    TClock::time_point StartTime{};
    bool LocalGame = false;
    // The mouse and Space may play on the board: the colour to move is this window's, in a game
    // that runs. Once a game has started the board panel stays enabled, so that the board can
    // be read by keys in the opponent's turn and after the end.
    bool BoardTakesInput = false;

    // The side not played here, in a game against the computer or a peer; owned by the form.
    TOpponent* Opponent = nullptr;
    // How long the opponent's piece rests on each landing of a capture, so that the eye (and a
    // screen reader) can follow the sequence.
    std::chrono::milliseconds JumpPause{450};

    // Seams for the tests: every modal box goes through MessageBox, and the clock reads Now.
    // The defaults show an information box with an OK button and read the monotonic clock.
    std::function<void(const QString& Text, const QString& Caption)> MessageBox;
    // A question with Yes and No, its text plain; true for Yes.
    std::function<bool(const QString& Text, const QString& Caption)> Question;
    std::function<TClock::time_point()> Now;
    // Asks for the colour and the level of a game against the computer; none when the player
    // thinks better of it. The default shows the dialog, set to the last choice.
    std::function<std::optional<TComputerGame>()> AskComputerGame;
    // What the computer's chance is thrown with, once a game; by default a fresh throw.
    std::function<std::uint64_t()> ThrowDice;

    // The About window that "О программе..." shows; none means the item does nothing.
    QDialog* fmAbout = nullptr;

    // Menu and timer handlers.
    void miExitClick();
    void miStartLocalGameClick();
    void miCancelGameClick();
    void miAboutClick();
    void miComputerGameClick();
    void miNetworkGameClick();
    // Take back the last whole turn (against an opponent, the player's own turn and the reply
    // to it, with the other side's consent), and play again what was taken back.
    void miTakeBackClick();
    void miRedoClick();
    // Starts a game whose other side is played by Opponent (the form takes it), its name shown
    // in that side's name field; with none, the game of two players sharing this window.
    void StartGame(TOpponent* NewOpponent, const QString& OpponentName);
    // The running game goes on from a position set up, ToMove to move, with nothing played
    // before it.
    void SetUpGame(const TChessBoard& Position, std::int32_t ToMove);
    void Timer1Timer();
    void FormResize();

    // The board view's mouse events: each turns its point into a cell and hands it on.
    void BoardMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void BoardMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void BoardMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);

    // The game's steps on a playing cell, whatever pointed at it: a press selects or moves,
    // a release moves or jumps, and the cursor shows which pieces the mouse may touch.
    void PressOnCell(int Col, int Row);
    void ReleaseOnCell(int Col, int Row);
    void CursorOverCell(int Col, int Row);

    // The board view's keys: Space or Enter on a cell, the keys that read the game, and the
    // focus coming to the board.
    void BoardCellKey(int Col, int Row);
    void BoardReadKey(TVisualChessBoard::TReadKey Key);
    void BoardEnter();

    void SelectDraught(int Col, int Row);
    // Landings and Captured are the selected piece's, as the release has just found them.
    void CaptureTo(int Col, int Row, const TPosList& Landings, const TPosList& Captured);
    void NextTurn();
    // -1 while the game goes on, otherwise the colour that has won.
    int CheckGameOver();

    // The name field of a colour's player: lbedWhiteName or lbedBlackName.
    QLineEdit* NameField(int Color) const;

    // "H:MM:SS", the hours running on past a day.
    static QString ElapsedText(TClock::duration Elapsed);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    std::unique_ptr<Ui::TfmCheckers> ui;

    void FormCreate();
    // The playing cell under a point of the view, or none beyond the board.
    std::optional<TBoardPos> CellAt(int X, int Y) const;
    bool IsOwnPiece(int Col, int Row) const; // a piece the mouse may touch stands there
    void SetBoardTakesInput(bool Takes);
    bool PanelLooksDisabled = false; // its palette is the disabled group's
    void FitSidePanel();
    void FollowGame(); // the view's pieces made those of the game

    // The opponent's side of the game flow.
    void HandOver();    // after a whole turn: tells the opponent and, if it is to move, asks it
    void AskOpponent(); // once the end-of-game test has passed
    void OpponentTurnReady(const TTurn& Turn);
    void ShowOpponentStep();
    void MarkShownStep();
    void CutShow(); // the shown turn stopped, the view showing the whole of it
    void OpponentFailed(const QString& Text);
    void EndOpponent(std::int32_t Winner);
    void StopGame(); // «Прервать игру» without its box
    bool GameRunning() const;

    // Taking back and playing again.
    std::optional<std::size_t> TakeBackTarget() const; // the turns to keep
    bool CanTakeBack() const;
    bool CanPlayAgain() const;
    void TakeBackTo(std::size_t Count);
    void OpponentTakeBackAsked(int MoveNumber, std::int32_t Color);
    void OpponentTakeBackAnswered(bool Accepted);
    void UpdateTakeBackItems();

    // The opponent's turn, already played in the game, while the view shows it jump by jump.
    struct TShownTurn {
        std::vector<TGameStep> Steps;
        std::size_t Next = 0;
    };

    TComputerGame LastComputerGame{ColorWhite, TLevel::Novice};
    std::optional<TShownTurn> Shown;
    std::optional<std::size_t> AskedTakeBack; // the turns to keep, once the opponent agrees
    bool OpponentThinking = false;
    QTimer* OpponentStepTimer = nullptr;
    // The name that the opponent's took the place of, given back when the next game starts.
    QLineEdit* ReplacedNameField = nullptr;
    QString ReplacedName;
};
