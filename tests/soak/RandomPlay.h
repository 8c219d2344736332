// Random play through the real main window: events of the mouse, the menu, the window size and
// the clock, generated from one key so that a run can be repeated, each followed by a check of
// the rules that every state of the game must keep and of the change the event was allowed to
// make. Whole games are played to their end by random legal clicks among the noise.
#pragma once

#include "Draughts.h"

#include <QRect>
#include <QString>
#include <Qt>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

class TfmCheckers;
class TVisualChessBoard;

enum class TAction {
    Press,       // QTest on the view; the view reports it as a press
    DoubleClick, // a second press in quick succession, which the view handles as a press
    Release,
    Move,
    CallDown, // the form's handlers called with what the view could report
    CallUp,
    CallMove,
    Resize, // X and Y: the width and height asked of the board panel
    Tick,   // the clock moves on by Advance; a running game's timer fires
    Start,  // "Начать игру"
    Cancel, // "Прервать игру"
};

struct TEvent {
    TAction Action;
    Qt::MouseButton Button = Qt::NoButton;
    Qt::KeyboardModifiers Shift = {};
    int X = 0; // pixels of the view
    int Y = 0;
    std::chrono::seconds Advance{0};
};

enum TEnding { EndTaken, EndBlocked }; // the loser has no piece left, or cannot move

struct TTally {
    long long Events = 0;
    long long GameEvents = 0; // of them, while whole games were played
    long long Steps = 0;      // quiet moves and jumps
    long long Jumps = 0;
    long long Continued = 0; // jumps after which the same piece must jump again
    long long Promotions = 0;
    long long Turns = 0;
    long long Starts = 0;
    long long Cancels = 0;
    long long Resizes = 0;
    long long TinyPanels = 0; // resizes that left a board panel under 24 pixels
    long long HugePanels = 0; // and over 1223 pixels
    long long Ticks = 0;
    long long GameOverBoxes = 0;
    long long WinnerBoxes[2] = {0, 0};
    int Ended[2][2] = {{0, 0}, {0, 0}}; // whole games, [winner][TEnding]
    int Cut = 0;                        // whole games stopped after too many turns
    int EndedInNoise = 0;               // games that random events brought to an end

    int EndedGames() const { return Ended[0][0] + Ended[0][1] + Ended[1][0] + Ended[1][1]; }
};

// What the window shows and holds at one moment.
struct TWindowState {
    std::array<char, 100> Cells{}; // [Row * 10 + Col]: 0 empty, w W b B as man or king
    bool Selected = false;
    int SelCol = 0;
    int SelRow = 0;
    bool SameSelectionAsTheGame = true;
    bool SamePositionAsTheGame = true;
    bool InCapture = false;
    int CurrentColor = 0;
    int LocalColor = 0;
    bool LocalGame = false;
    bool Enabled = false;
    bool TimerActive = false;
    bool WhiteReadOnly = false;
    bool BlackReadOnly = false;
    QString Turn;
    QString Clock;
    QRect View;
    int PanelWidth = 0;
    int PanelHeight = 0;
    Qt::CursorShape Cursor = Qt::ArrowCursor;
    // Cells marked lime and red, one bit per cell at Row * 8 + Col - 9, when the board is large
    // enough for a mark and lies whole on the view's surface.
    bool MarksKnown = false;
    std::uint64_t Lime = 0;
    std::uint64_t Red = 0;
    // Of the selected piece, when the selection lies on the board, and of the colour to move.
    TPosList Moves, Landings, Captured;
    TPosList Capturing;
};

class TRandomPlay {
public:
    TRandomPlay(TfmCheckers& Form, std::uint64_t Key);
    ~TRandomPlay();
    TRandomPlay(const TRandomPlay&) = delete;
    TRandomPlay& operator=(const TRandomPlay&) = delete;

    // Each returns an empty text while every rule holds, otherwise the broken rules with the
    // key, the event's number and the events before it; the run stops at the first.

    // Random events, the menu included.
    std::string Noise(long long Count);
    // One game from its start, by random legal clicks with noise between them, until it ends or
    // MaxTurns turns have passed (then it is cancelled and counted as cut).
    std::string Game(int MaxTurns);
    std::string Do(const TEvent& Event);
    // Lets go of every button the run holds down.
    std::string ReleaseAll();

    // Takes the present position as the game's own, for a test that sets one up by hand.
    void Adopt();
    // Runs right after each event, before the checks: a test of the checks breaks a rule here.
    std::function<void()> AfterEvent;

    const TTally& Tally() const { return FTally; }
    std::uint64_t Key() const { return FKey; }
    bool Running() const { return FRunning; }

private:
    TVisualChessBoard& View() const;
    TWindowState Take() const;
    std::vector<std::string> Check(const TWindowState& Before, const TEvent& Event,
                                   const TWindowState& After, size_t FirstBox);
    void CheckStep(const TWindowState& Before, const TEvent& Event, const TWindowState& After,
                   size_t FirstBox, std::vector<std::string>& Problems);
    std::string Report(const std::vector<std::string>& Problems) const;
    std::string Describe(const TEvent& Event) const;
    void Apply(const TEvent& Event);

    TEvent RandomEvent(bool MenuToo);
    QPoint PointInView();
    QPoint PointInCell(int Col, int Row);
    QPoint AnyPoint();
    QPoint InterestingPoint();
    TEvent ResizeEvent();
    Qt::MouseButton AnyButton();
    Qt::KeyboardModifiers AnyShift();
    int Below(int Bound); // 0..Bound-1
    bool Chance(double P);
    std::string EnsureBoard();
    std::string LegalStep();

    TfmCheckers& Form;
    const std::uint64_t FKey;
    std::mt19937_64 Random;
    TTally FTally;

    struct TBox {
        QString Text;
        QString Caption;
    };
    std::vector<TBox> Boxes;
    std::chrono::steady_clock::time_point Clock;
    std::chrono::steady_clock::time_point GameStartedAt;
    bool FRunning = false; // a game runs: after a start, until a cancel or the end boxes
    bool FStarted = false; // a game has been started since the window opened
    bool InWholeGame = false;
    int Held = 0; // the buttons held down, as Qt::MouseButtons bits
    int Counts[2] = {0, 0};

    static constexpr int Remembered = 12;
    std::array<std::string, Remembered> Recent;
};
