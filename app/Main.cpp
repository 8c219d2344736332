#include "Main.h"

#include "Accessible.h"
#include "BoardAnnouncer.h"
#include "ComputerOpponent.h"
#include "Draughts.h"
#include "NetworkGame.h"
#include "Notation.h"
#include "Opponent.h"
#include "Turns.h"
#include "VChessBoard.h"
#include "ui_Main.h"

#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cassert>
#include <random>
#include <utility>
#include <vector>

namespace {

const QString GameOverText = QStringLiteral("Игра закончена");

// The largest board drawn; a larger panel shows its own colour around it.
constexpr int MaxBoardSide = 1200;

#if defined(Q_OS_WIN)
// At 150 % or 200 % the place the form is laid out at, and on a small screen its laid-out size
// too, reach past the work area: the window, its frame with it, is moved into it and if need be
// made smaller, its board with it. Windows knows the frame once the window has its handle.
void KeepInsideWorkArea(QWidget* Window) {
    Window->winId();
    const QMargins Frame = Window->windowHandle()->frameMargins();
    const QRect Work = Window->screen()->availableGeometry();
    QRect Outer = Window->geometry().marginsAdded(Frame);
    if (Work.contains(Outer))
        return;
    Outer.setSize(Outer.size().boundedTo(Work.size()));
    Outer.moveLeft(std::clamp(Outer.left(), Work.left(), Work.right() + 1 - Outer.width()));
    Outer.moveTop(std::clamp(Outer.top(), Work.top(), Work.bottom() + 1 - Outer.height()));
    Window->setGeometry(Outer.marginsRemoved(Frame));
}
#endif

// The line of text that AlignVCenter centres runs from the font's ascent to its descent, which
// leaves the capitals off the middle by a font's whim; the eye wants the capitals centred. The
// shift goes into the top indent of a top-aligned text: contents margins would move the frame,
// which is drawn around the contents.
void CentreCapitals(QLabel* Box) {
    // Where a capital's ink lies below the top of a top-aligned line, drawn as the label draws
    // it: read from the pixels, since some fonts give no cap height (Wine's "MS Sans Serif"
    // gives 0) or draw their glyphs lower than their ascent says.
    const QFontMetrics Metrics(Box->font());
    QImage Line(2 * Metrics.height(), 2 * Metrics.height(), QImage::Format_Grayscale8);
    Line.fill(Qt::white);
    QPainter Painter(&Line);
    Painter.setFont(Box->font());
    Painter.setPen(Qt::black);
    Painter.drawText(Line.rect(), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Н"));
    Painter.end();
    int InkTop = -1, InkBottom = -1;
    for (int Y = 0; Y < Line.height(); ++Y) {
        const uchar* Row = Line.constScanLine(Y);
        if (std::any_of(Row, Row + Line.width(), [](uchar Grey) { return Grey < 128; })) {
            InkTop = InkTop < 0 ? Y : InkTop;
            InkBottom = Y;
        }
    }
    const int Room = Box->contentsRect().height() - 1 - InkBottom - InkTop; // twice the indent
    Box->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Box->setIndent(std::max(Room / 2, 0));
}

} // namespace

TfmCheckers::TfmCheckers(QWidget* Parent)
    : QMainWindow(Parent), ui(std::make_unique<Ui::TfmCheckers>()) {
    ui->setupUi(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    // A coarse timer may fire up to 5 % early, and a tick that comes before the second is
    // complete would show the time one second behind.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &TfmCheckers::Timer1Timer);
    OpponentStepTimer = new QTimer(this);
    OpponentStepTimer->setSingleShot(true);
    connect(OpponentStepTimer, &QTimer::timeout, this, &TfmCheckers::PlayOpponentStep);

    connect(ui->miExit, &QAction::triggered, this, &TfmCheckers::miExitClick);
    connect(ui->miStartLocalGame, &QAction::triggered, this, &TfmCheckers::miStartLocalGameClick);
    connect(ui->miCancelGame, &QAction::triggered, this, &TfmCheckers::miCancelGameClick);
    connect(ui->miAbout, &QAction::triggered, this, &TfmCheckers::miAboutClick);
    connect(ui->miComputerGame, &QAction::triggered, this, &TfmCheckers::miComputerGameClick);
    connect(ui->miNetworkGame, &QAction::triggered, this, &TfmCheckers::miNetworkGameClick);
    ui->miStartLocalGame->setShortcuts(QKeySequence::New);
    // Windows names no key for quitting: there it is Ctrl+Q, as on the other desktops.
    const QList<QKeySequence> Quit = QKeySequence::keyBindings(QKeySequence::Quit);
    ui->miExit->setShortcuts(Quit.isEmpty() ? QList{QKeySequence(Qt::CTRL | Qt::Key_Q)} : Quit);
    ui->miAbout->setShortcuts(QKeySequence::HelpContents);
    // Alt with a letter that no menu takes is still no text for the names.
    ui->lbedBlackName->installEventFilter(this);
    ui->lbedWhiteName->installEventFilter(this);

    MakeClockAccessible(ui->stTimer);

    MessageBox = [this](const QString& Text, const QString& Caption) {
        QMessageBox::information(this, Caption, Text);
    };
    Question = [this](const QString& Text, const QString& Caption) {
        QMessageBox Box(QMessageBox::Question, Caption, Text, QMessageBox::Yes | QMessageBox::No,
                        this);
        Box.setTextFormat(Qt::PlainText);
        Box.setDefaultButton(QMessageBox::Yes);
        return Box.exec() == QMessageBox::Yes;
    };
    Now = [] { return TClock::now(); };
    AskComputerGame = [this]() -> std::optional<TComputerGame> {
        TfmComputerGame Dialog(this);
        Dialog.SetChoice(LastComputerGame);
        if (Dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return Dialog.Choice();
    };

    // The client area is what lies below the menu bar.
    move(242, 114);
    resize(764, 559 + menuBar()->sizeHint().height());
#if defined(Q_OS_WIN)
    KeepInsideWorkArea(this);
#endif

    CentreCapitals(ui->stCurrentPlayer);
    CentreCapitals(ui->stTimer);
    FitSidePanel();
    FormCreate();
    // The panel's size follows the window's; fitting the board waits until the view exists.
    ui->pnChessBoard->installEventFilter(this);
}

// An opponent still playing hears that the game is over before it goes with the form.
TfmCheckers::~TfmCheckers() {
    EndOpponent(-1);
}

void TfmCheckers::FormCreate() {
    VisualBoard = new TVisualChessBoard(ui->pnChessBoard);
    VisualBoard->setObjectName(QStringLiteral("VisualBoard"));
    connect(VisualBoard, &TVisualChessBoard::OnMouseMove, this, &TfmCheckers::BoardMouseMove);
    connect(VisualBoard, &TVisualChessBoard::OnMouseDown, this, &TfmCheckers::BoardMouseDown);
    connect(VisualBoard, &TVisualChessBoard::OnMouseUp, this, &TfmCheckers::BoardMouseUp);
    connect(VisualBoard, &TVisualChessBoard::OnEnter, this, &TfmCheckers::BoardEnter);
    connect(VisualBoard, &TVisualChessBoard::OnCellKey, this, &TfmCheckers::BoardCellKey);
    connect(VisualBoard, &TVisualChessBoard::OnReadKey, this, &TfmCheckers::BoardReadKey);
    Announcer = new TBoardAnnouncer(VisualBoard);
    setTabOrder(ui->lbedWhiteName, VisualBoard); // the board comes after the names
    // Placed and drawn at the panel's size, so that its surface is made at the board's size.
    FormResize();
}

bool TfmCheckers::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == ui->pnChessBoard && Event->type() == QEvent::Resize)
        FormResize();
    if ((Watched == ui->lbedBlackName || Watched == ui->lbedWhiteName) &&
        Event->type() == QEvent::KeyPress) {
        // AltGr, which some systems report as Ctrl and Alt together, still types.
        const auto* Key = static_cast<QKeyEvent*>(Event);
        if ((Key->modifiers() & Qt::AltModifier) && !(Key->modifiers() & Qt::ControlModifier) &&
            !Key->text().isEmpty())
            return true;
    }
    return QMainWindow::eventFilter(Watched, Event);
}

void TfmCheckers::FormResize() {
    const int Side = std::min(ui->pnChessBoard->width(), ui->pnChessBoard->height());
    // Under 24 pixels there is no whole cell; a negative size would only be clamped by the
    // toolkit, so say so here.
    const int Cell = std::clamp((Side - 16) / 8, 0, MaxBoardSide / 8);
    VisualBoard->setGeometry(8, 8, 8 * Cell, 8 * Cell);
    VisualBoard->Refresh();
    if (Selected)
        SelectDraught(SelCol, SelRow);
}

void TfmCheckers::Timer1Timer() {
    // To the nearest second: a tick a little early or late still shows the second it stands for.
    ui->stTimer->setText(ElapsedText(std::chrono::round<std::chrono::seconds>(Now() - StartTime)));
    FitSidePanel();
}

void TfmCheckers::FitSidePanel() {
    // The clock's box keeps its right edge and grows leftwards when a long game needs more than
    // its 71 pixels; the label before it is as wide as its text and keeps its 7 pixels of gap.
    // Only when the label would leave the panel does the box move right, towards the edge.
    const QFontMetrics Digits(ui->stTimer->font());
    // room for the text, the frame, and the indent that a framed label keeps on its text's side
    const int TimerWidth =
        std::max(71, Digits.horizontalAdvance(ui->stTimer->text()) + 2 * ui->stTimer->frameWidth() +
                         Digits.horizontalAdvance(QLatin1Char('x')) / 2 + 1);
    const int LabelWidth = ui->Label3->sizeHint().width();
    const int Edge = ui->pnRight->contentsRect().left() + 3;
    const int TimerRight = std::max(112 + 71, Edge + LabelWidth + 7 + TimerWidth);
    ui->stTimer->setGeometry(TimerRight - TimerWidth, ui->stTimer->y(), TimerWidth,
                             ui->stTimer->height());
    ui->Label3->setGeometry(ui->stTimer->x() - 7 - LabelWidth, ui->Label3->y(), LabelWidth,
                            ui->Label3->height());
}

QLineEdit* TfmCheckers::NameField(int Color) const {
    return Color == ColorWhite ? ui->lbedWhiteName : ui->lbedBlackName;
}

QString TfmCheckers::ElapsedText(TClock::duration Elapsed) {
    const long long Seconds =
        std::max<long long>(std::chrono::duration_cast<std::chrono::seconds>(Elapsed).count(), 0);
    return QStringLiteral("%1:%2:%3")
        .arg(Seconds / 3600)
        .arg(Seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(Seconds % 60, 2, 10, QLatin1Char('0'));
}

void TfmCheckers::miExitClick() {
    close();
}

void TfmCheckers::miAboutClick() {
    if (fmAbout)
        fmAbout->exec();
}

void TfmCheckers::miComputerGameClick() {
    const std::optional<TComputerGame> Game = AskComputerGame();
    if (!Game)
        return;
    LastComputerGame = *Game;
    StartGame(new TComputerOpponent(1 - Game->PlayerColor, Game->Level, std::random_device{}()),
              TComputerOpponent::NameOf(Game->Level));
}

void TfmCheckers::miNetworkGameClick() {
    auto* Dialog = new TfmNetworkGame(this);
    Dialog->setAttribute(Qt::WA_DeleteOnClose);
    Dialog->open();
}

void TfmCheckers::miStartLocalGameClick() {
    StartGame(nullptr, QString());
}

void TfmCheckers::StartGame(TOpponent* NewOpponent, const QString& OpponentName) {
    EndOpponent(-1);
    if (ReplacedNameField) {
        ReplacedNameField->setText(ReplacedName);
        ReplacedNameField = nullptr;
    }
    Opponent = NewOpponent;
    if (Opponent) {
        Opponent->setParent(this);
        // Queued, so that an opponent answering at once does not play inside the handler that
        // asked it.
        connect(Opponent, &TOpponent::TurnReady, this, &TfmCheckers::OpponentTurnReady,
                Qt::QueuedConnection);
        connect(Opponent, &TOpponent::Failed, this, &TfmCheckers::OpponentFailed,
                Qt::QueuedConnection);
        ReplacedNameField = NameField(Opponent->Color());
        ReplacedName = ReplacedNameField->text();
        ReplacedNameField->setText(OpponentName);
    }
    TurnHere = {};
    BoardFocusLent = false;
    LocalGame = !Opponent;
    ui->lbedWhiteName->setReadOnly(true);
    ui->lbedBlackName->setReadOnly(true);
    StartTime = Now();
    LocalColor = Opponent ? 1 - Opponent->Color() : ColorWhite;
    CurrentColor = ColorBlack; // NextTurn below hands the first move to white
    Selected = false;
    InCapture = false;
    VisualBoard->Board->NewGame();
    VisualBoard->Refresh();
    Announcer->Reset();
    ui->pnChessBoard->setEnabled(true);
    Timer1->start();
    NextTurn();
    VisualBoard->ClearKeyCursor();
    if (VisualBoard->hasFocus())
        BoardEnter();
    if (Opponent)
        QTimer::singleShot(0, this, &TfmCheckers::AskOpponent);
}

void TfmCheckers::miCancelGameClick() {
    const bool BoardHadFocus = VisualBoard->hasFocus();
    EndOpponent(-1);
    Timer1->stop();
    ui->pnChessBoard->setEnabled(false);
    ui->lbedWhiteName->setReadOnly(false);
    ui->lbedBlackName->setReadOnly(false);
    // A disabled board drops the focus; the names take it, before the box that returns to them.
    if (BoardHadFocus)
        ui->lbedBlackName->setFocus(Qt::OtherFocusReason);
    MessageBox(GameOverText, GameOverText);
}

void TfmCheckers::NextTurn() {
    CurrentColor = CurrentColor == ColorWhite ? ColorBlack : ColorWhite;
    if (LocalGame)
        LocalColor = CurrentColor;
    else if (Opponent)
        LocalColor = 1 - Opponent->Color(); // the hand the opponent borrowed for its turn
    ui->stCurrentPlayer->setText(CurrentColor == ColorWhite ? QStringLiteral("Белые")
                                                            : QStringLiteral("Черные"));
    // A board that had the focus when the opponent's turn disabled it gets it back for the
    // player's next turn, so that a player at the keys goes on where he was.
    const bool Ours = LocalColor == CurrentColor;
    if (!Ours && VisualBoard->hasFocus())
        BoardFocusLent = true;
    ui->pnChessBoard->setEnabled(Ours);
    if (Ours && std::exchange(BoardFocusLent, false))
        VisualBoard->setFocus(Qt::OtherFocusReason);
    Announcer->Turn(*VisualBoard->Board, CurrentColor);
}

bool TfmCheckers::IsOwnPiece(int Col, int Row) const {
    const TDraught* Draught = VisualBoard->Board->GetDraught(Col, Row);
    return Draught && Draught->Color() == LocalColor;
}

void TfmCheckers::SelectDraught(int Col, int Row) {
    assert(OnPlayingArea(Col, Row));
    if (!IsOwnPiece(Col, Row))
        return;
    const TChessBoard& Board = *VisualBoard->Board;
    // Compulsory capture: while some piece of the colour can capture, only such a piece.
    const TPosList Capturing = Board.GetCapturingDraughts(LocalColor);
    if (!Capturing->Empty() && IndexOfPos(Col, Row, Capturing) < 0)
        return;
    SelCol = Col;
    SelRow = Row;
    Selected = true;
    VisualBoard->ShowSelected(Col, Row);
    TPosList Moves, Landings, Captured;
    Board.FindMoves(Col, Row, Moves, Landings, Captured);
    if (Landings->Empty())
        VisualBoard->ShowMoves(Moves, std::nullopt);
    else
        VisualBoard->ShowMoves(std::nullopt, Landings);
}

// While a button is held the view goes on reporting the pointer beyond its edges; no such
// point reaches the board.
std::optional<TBoardPos> TfmCheckers::CellAt(int X, int Y) const {
    int Col, Row;
    VisualBoard->PointToCell(X, Y, Col, Row);
    if (!OnPlayingArea(Col, Row))
        return std::nullopt;
    return TBoardPos{Col, Row};
}

// Every button acts alike, and no modifier counts.
void TfmCheckers::BoardMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
    if (const std::optional<TBoardPos> Cell = CellAt(X, Y))
        PressOnCell(Cell->Col, Cell->Row);
}

void TfmCheckers::BoardMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
    if (const std::optional<TBoardPos> Cell = CellAt(X, Y))
        ReleaseOnCell(Cell->Col, Cell->Row);
}

void TfmCheckers::BoardMouseMove(Qt::KeyboardModifiers, int X, int Y) {
    if (const std::optional<TBoardPos> Cell = CellAt(X, Y))
        CursorOverCell(Cell->Col, Cell->Row);
    else
        VisualBoard->setCursor(Qt::ArrowCursor);
}

void TfmCheckers::PressOnCell(int Col, int Row) {
    assert(OnPlayingArea(Col, Row));
    if (InCapture)
        return; // a capture sequence is finished by releases alone
    if (!Selected) {
        SelectDraught(Col, Row);
        return;
    }
    if (!VisualBoard->Board->GetDraught(Col, Row)) {
        // A press on an empty cell while a piece is selected is a move, like a release there.
        ReleaseOnCell(Col, Row);
        return;
    }
    if (IsOwnPiece(Col, Row)) {
        VisualBoard->Refresh();
        Selected = false;
        PressOnCell(Col, Row);
    }
}

void TfmCheckers::ReleaseOnCell(int Col, int Row) {
    assert(OnPlayingArea(Col, Row));
    TChessBoard& Board = *VisualBoard->Board;
    if (!Selected || Board.GetDraught(Col, Row))
        return;
    TPosList Moves, Landings, Captured;
    Board.FindMoves(SelCol, SelRow, Moves, Landings, Captured);
    if (!Landings->Empty()) {
        CaptureTo(Col, Row, Landings, Captured); // a piece that can capture must
    } else if (IndexOfPos(Col, Row, Moves) >= 0) {
        const bool WasKing = Board.GetDraught(SelCol, SelRow)->King() == DraughtKing;
        Board.MoveDraught(SelCol, SelRow, Col, Row);
        Announcer->Step(Board, {SelCol, SelRow}, {Col, Row}, std::nullopt, WasKing);
        TurnHere = {{SelCol, SelRow}, {{Col, Row}}, false};
        Selected = false;
        VisualBoard->Refresh();
        // The cursor follows the mover's colour until the pointer moves again.
        CursorOverCell(Col, Row);
        NextTurn();
        HandOver();
        CheckGameOver();
    }
}

// The keys act as the left button pressed and let go on the cell; the release reaches the game
// only while the board takes input, as the mouse's would. A key that moves nothing says what it
// selected, or why it did nothing.
void TfmCheckers::BoardCellKey(int Col, int Row) {
    const int Steps = Announcer->Steps();
    PressOnCell(Col, Row);
    if (ui->pnChessBoard->isEnabled())
        ReleaseOnCell(Col, Row);
    if (Announcer->Steps() != Steps)
        return;
    const TChessBoard& Board = *VisualBoard->Board;
    if (Selected && !InCapture && SelCol == Col && SelRow == Row)
        Announcer->Say(SelectionText(Board, Col, Row));
    else
        Announcer->Say(RefusalText(
            Board, LocalColor, Selected ? std::optional<TBoardPos>({SelCol, SelRow}) : std::nullopt,
            InCapture, Col, Row));
}

void TfmCheckers::BoardReadKey(TVisualChessBoard::TReadKey Key) {
    TChessBoard& Board = *VisualBoard->Board;
    using enum TVisualChessBoard::TReadKey;
    switch (Key) {
    case LastTurn:
        Announcer->Say(Announcer->LastTurn().isEmpty()
                           ? QStringLiteral("ходов еще не было")
                           : QStringLiteral("последний ход: ") + Announcer->LastTurn());
        break;
    case TurnAndTime:
        Announcer->Say(TurnText(Board, CurrentColor) + QStringLiteral(", время игры ") +
                       ui->stTimer->text());
        break;
    case Position:
        Announcer->Say(PositionText(Board));
        break;
    case Turns:
        Announcer->Say(TurnsText(Board, CurrentColor));
        break;
    case NextPiece:
    case PreviousPiece:
        if (const std::optional<TBoardPos> Cursor = VisualBoard->KeyCursor())
            if (const std::optional<TBoardPos> To =
                    NextMovablePiece(Board, CurrentColor, *Cursor, Key == NextPiece))
                VisualBoard->SetKeyCursor(To->Col, To->Row);
        break;
    }
}

// The keyboard's cursor starts a game on a piece that can move, a capturing one while a
// capture is due.
void TfmCheckers::BoardEnter() {
    if (VisualBoard->KeyCursor())
        return;
    const TChessBoard& Board = *VisualBoard->Board;
    if (const TPosList Capturing = Board.GetCapturingDraughts(LocalColor); !Capturing->Empty()) {
        VisualBoard->SetKeyCursor((*Capturing)[0].Col, (*Capturing)[0].Row);
        return;
    }
    for (int Row = 1; Row <= 8; ++Row)
        for (int Col = 1; Col <= 8; ++Col)
            if (IsOwnPiece(Col, Row)) {
                TPosList Moves, Landings, Captured;
                Board.FindMoves(Col, Row, Moves, Landings, Captured);
                if (!Moves->Empty()) {
                    VisualBoard->SetKeyCursor(Col, Row);
                    return;
                }
            }
    VisualBoard->SetKeyCursor(1, 1); // no move at all: the game is over
}

void TfmCheckers::CursorOverCell(int Col, int Row) {
    VisualBoard->setCursor(IsOwnPiece(Col, Row) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TfmCheckers::CaptureTo(int Col, int Row, const TPosList& Landings, const TPosList& Captured) {
    assert(Selected);
    TChessBoard& Board = *VisualBoard->Board;
    const int Index = IndexOfPos(Col, Row, Landings);
    if (Index >= 0) {
        // The jumped piece leaves at once, so the next jump of the sequence finds its cell empty.
        const TBoardPos Jumped = (*Captured)[Index];
        const bool WasKing = Board.GetDraught(SelCol, SelRow)->King() == DraughtKing;
        Board.RemoveDraught(Jumped.Col, Jumped.Row);
        Board.MoveDraught(SelCol, SelRow, Col, Row); // a man promoted here jumps on as a king
        Announcer->Step(Board, {SelCol, SelRow}, {Col, Row}, Jumped, WasKing);
        if (!InCapture)
            TurnHere = {{SelCol, SelRow}, {}, true};
        TurnHere.Path.push_back({Col, Row});
        SelCol = Col;
        SelRow = Row;
        TPosList Moves, Next, NextCaptured;
        Board.FindMoves(SelCol, SelRow, Moves, Next, NextCaptured);
        if (!Next->Empty()) {
            InCapture = true;
        } else {
            InCapture = false;
            Selected = false;
            NextTurn();
            HandOver();
        }
        VisualBoard->Refresh();
    }
    if (InCapture) {
        Selected = false;
        SelectDraught(SelCol, SelRow);
    }
    CheckGameOver();
}

int TfmCheckers::CheckGameOver() {
    const TChessBoard& Board = *VisualBoard->Board;
    int Outcome = -1;
    if (Board.CountDraughts(ColorWhite) == 0)
        Outcome = ColorBlack;
    if (Board.CountDraughts(ColorBlack) == 0)
        Outcome = ColorWhite;
    // The side to move that cannot move has lost, whatever the counts say.
    if (!Board.CanMove(CurrentColor))
        Outcome = CurrentColor == ColorWhite ? ColorBlack : ColorWhite;
    if (Outcome >= 0) {
        EndOpponent(Outcome);
        const bool White = Outcome == ColorWhite;
        const QString Text = White ? QStringLiteral("Победила команда \"Белых\"")
                                   : QStringLiteral("Победила команда \"Черных\"");
        Announcer->End(Text);
        miCancelGameClick();
        MessageBox(Text,
                   White ? QStringLiteral("Победили Белые!") : QStringLiteral("Победили Черные!"));
    }
    return Outcome;
}

// ---- The opponent -------------------------------------------------------------------------

bool TfmCheckers::GameRunning() const {
    return Timer1->isActive();
}

void TfmCheckers::HandOver() {
    if (!Opponent)
        return;
    if (CurrentColor == Opponent->Color()) {
        Opponent->TurnPlayed(TurnHere, *VisualBoard->Board);
        QTimer::singleShot(0, this, &TfmCheckers::AskOpponent);
    }
}

void TfmCheckers::AskOpponent() {
    if (!Opponent || !GameRunning() || CurrentColor != Opponent->Color() || OpponentThinking ||
        OpponentTurn)
        return;
    OpponentThinking = true;
    // Over the whole window: a disabled board shows no cursor of its own.
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    Opponent->YourTurn(*VisualBoard->Board);
}

// The opponent's turn is checked against the rules once more before it touches the board: a
// turn out of its time or not among the side's turns ends the game.
void TfmCheckers::OpponentTurnReady(const TTurn& Turn) {
    if (sender() != Opponent || !OpponentThinking)
        return;
    OpponentThinking = false;
    QGuiApplication::restoreOverrideCursor();
    TChessBoard Scratch;
    CopyPosition(*VisualBoard->Board, Scratch);
    const std::vector<TTurn> Legal = ListTurns(Scratch, CurrentColor);
    if (std::find(Legal.begin(), Legal.end(), Turn) == Legal.end()) {
        OpponentFailed(QStringLiteral("Соперник сделал недопустимый ход"));
        return;
    }
    OpponentTurn = Turn;
    OpponentStep = 0;
    PlayOpponentStep();
}

// The first step comes at once, each further landing of a capture after a pause.
void TfmCheckers::PlayOpponentStep() {
    if (!OpponentTurn)
        return;
    const TTurn Turn = *OpponentTurn;
    LocalColor = Opponent->Color(); // the opponent plays through the mouse's own handlers
    if (OpponentStep == 0)
        PressOnCell(Turn.From.Col, Turn.From.Row);
    const TBoardPos To = Turn.Path[OpponentStep++];
    ReleaseOnCell(To.Col, To.Row);
    if (!OpponentTurn)
        return; // the end of the game, reached by this step, has let the opponent go
    if (OpponentStep < Turn.Path.size()) {
        OpponentStepTimer->start(JumpPause);
        return;
    }
    OpponentTurn.reset();
    VisualBoard->setCursor(Qt::ArrowCursor); // not the hand the opponent's move left
}

void TfmCheckers::OpponentFailed(const QString& Text) {
    if (!Opponent || (sender() && sender() != Opponent) || !GameRunning())
        return;
    miCancelGameClick();
    MessageBox(Text, windowTitle());
}

void TfmCheckers::EndOpponent(std::int32_t Winner) {
    if (!Opponent)
        return;
    TOpponent* Leaving = std::exchange(Opponent, nullptr);
    OpponentStepTimer->stop();
    OpponentTurn.reset();
    if (std::exchange(OpponentThinking, false))
        QGuiApplication::restoreOverrideCursor();
    LocalColor = 1 - Leaving->Color();
    disconnect(Leaving, nullptr, this, nullptr);
    Leaving->GameOver(Winner);
    Leaving->deleteLater();
}
