#include "Main.h"

#include "Accessible.h"
#include "BoardAnnouncer.h"
#include "BookNotation.h"
#include "ComputerOpponent.h"
#include "Draughts.h"
#include "NetworkGame.h"
#include "Notation.h"
#include "Opponent.h"
#include "Sentences.h"
#include "Turns.h"
#include "VChessBoard.h"
#include "ui_Main.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cassert>
#include <random>
#include <utility>
#include <vector>

namespace {

// A whole turn as the books write it: "c3–d4", "e3:c5:a7".
QString TurnNotation(const TTurn& Turn) {
    return QString::fromStdString(TurnText(Turn));
}

// The steps of a turn as the announcer says them, for the key that repeats the last turn.
QString StepsText(const std::vector<TGameStep>& Steps) {
    QStringList Parts;
    for (const TGameStep& Step : Steps)
        Parts << StepText(Step.From, Step.To, Step.Taken, Step.Crowned);
    return Parts.join(QStringLiteral(". "));
}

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
    connect(OpponentStepTimer, &QTimer::timeout, this, &TfmCheckers::ShowOpponentStep);

    connect(ui->miExit, &QAction::triggered, this, &TfmCheckers::miExitClick);
    connect(ui->miStartLocalGame, &QAction::triggered, this, &TfmCheckers::miStartLocalGameClick);
    connect(ui->miCancelGame, &QAction::triggered, this, &TfmCheckers::miCancelGameClick);
    connect(ui->miAbout, &QAction::triggered, this, &TfmCheckers::miAboutClick);
    connect(ui->miComputerGame, &QAction::triggered, this, &TfmCheckers::miComputerGameClick);
    connect(ui->miNetworkGame, &QAction::triggered, this, &TfmCheckers::miNetworkGameClick);
    connect(ui->miTakeBack, &QAction::triggered, this, &TfmCheckers::miTakeBackClick);
    connect(ui->miRedo, &QAction::triggered, this, &TfmCheckers::miRedoClick);
    ui->miStartLocalGame->setShortcuts(QKeySequence::New);
    // Windows names no key for quitting: there it is Ctrl+Q, as on the other desktops.
    const QList<QKeySequence> Quit = QKeySequence::keyBindings(QKeySequence::Quit);
    ui->miExit->setShortcuts(Quit.isEmpty() ? QList{QKeySequence(Qt::CTRL | Qt::Key_Q)} : Quit);
    ui->miAbout->setShortcuts(QKeySequence::HelpContents);
    ui->miTakeBack->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
#if defined(Q_OS_WIN)
    ui->miRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
#else
    ui->miRedo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
#endif
    // Alt with a letter that no menu takes is still no text for the names.
    ui->lbedBlackName->installEventFilter(this);
    ui->lbedWhiteName->installEventFilter(this);

    MakeClockAccessible(ui->stTimer);

    // A box asked for while a dialog of the window is open goes over the dialog, which has the
    // focus back when the box closes.
    const auto BoxParent = [this]() -> QWidget* {
        QWidget* Modal = QApplication::activeModalWidget();
        for (QWidget* Owner = Modal; Owner; Owner = Owner->parentWidget())
            if (Owner == this)
                return Modal;
        return this;
    };
    MessageBox = [BoxParent](const QString& Text, const QString& Caption) {
        QMessageBox::information(BoxParent(), Caption, Text);
    };
    Question = [BoxParent](const QString& Text, const QString& Caption) {
        QMessageBox Box(QMessageBox::Question, Caption, Text, QMessageBox::Yes | QMessageBox::No,
                        BoxParent());
        Box.setTextFormat(Qt::PlainText);
        Box.setDefaultButton(QMessageBox::Yes);
        return Box.exec() == QMessageBox::Yes;
    };
    Now = [] { return TClock::now(); };
    ThrowDice = [] { return std::uint64_t{std::random_device{}()}; };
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
    UpdateTakeBackItems();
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
    if (const std::optional<TBoardPos> Selection = Game.Selection())
        SelectDraught(Selection->Col, Selection->Row);
    else if (Shown && Shown->Next > 0)
        MarkShownStep();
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
    const std::optional<TComputerGame> Choice = AskComputerGame();
    if (!Choice)
        return;
    LastComputerGame = *Choice;
    StartGame(new TComputerOpponent(1 - Choice->PlayerColor, Choice->Level, ThrowDice()),
              TComputerOpponent::NameOf(Choice->Level));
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
        connect(Opponent, &TOpponent::TakeBackAsked, this, &TfmCheckers::OpponentTakeBackAsked,
                Qt::QueuedConnection);
        connect(Opponent, &TOpponent::TakeBackAnswered, this,
                &TfmCheckers::OpponentTakeBackAnswered, Qt::QueuedConnection);
        ReplacedNameField = NameField(Opponent->Color());
        ReplacedName = ReplacedNameField->text();
        ReplacedNameField->setText(OpponentName);
    }
    AskedTakeBack.reset();
    LocalGame = !Opponent;
    ui->lbedWhiteName->setReadOnly(true);
    ui->lbedBlackName->setReadOnly(true);
    StartTime = Now();
    LocalColor = Opponent ? 1 - Opponent->Color() : ColorWhite;
    Game.NewGame(); // white to move, nothing selected, nothing played
    FollowGame();
    VisualBoard->Refresh();
    Announcer->Reset();
    ui->pnChessBoard->setEnabled(true);
    SetBoardTakesInput(true);
    Timer1->start();
    NextTurn();
    VisualBoard->ClearKeyCursor();
    if (VisualBoard->hasFocus())
        BoardEnter();
    if (Opponent)
        QTimer::singleShot(0, this, &TfmCheckers::AskOpponent);
}

void TfmCheckers::SetUpGame(const TChessBoard& Position, std::int32_t ToMove) {
    CutShow();
    if (std::exchange(OpponentThinking, false))
        QGuiApplication::restoreOverrideCursor();
    AskedTakeBack.reset();
    Game.SetUp(SetUpOf(Position, ToMove));
    FollowGame();
    VisualBoard->Refresh();
    NextTurn();
    if (Opponent && Game.ToMove() == Opponent->Color())
        QTimer::singleShot(0, this, &TfmCheckers::AskOpponent);
}

void TfmCheckers::miCancelGameClick() {
    StopGame();
    MessageBox(GameOverBoxText(), GameOverBoxText());
}

// The board takes no more input, but stays there to be read by its keys until the next game;
// the panel, disabled, would take it out of the Tab order.
void TfmCheckers::StopGame() {
    const bool BoardHadFocus = VisualBoard->hasFocus();
    EndOpponent(-1);
    Timer1->stop();
    SetBoardTakesInput(false);
    ui->lbedWhiteName->setReadOnly(false);
    ui->lbedBlackName->setReadOnly(false);
    UpdateTakeBackItems();
    // The names take the focus, before the box that returns to them.
    if (BoardHadFocus)
        ui->lbedBlackName->setFocus(Qt::OtherFocusReason);
}

void TfmCheckers::FollowGame() {
    CopyPosition(Game.Board(), *VisualBoard->Board);
}

// The game has passed the turn already; the window follows it.
void TfmCheckers::NextTurn() {
    const int CurrentColor = Game.ToMove();
    if (LocalGame)
        LocalColor = CurrentColor;
    ui->stCurrentPlayer->setText(CurrentColor == ColorWhite ? QStringLiteral("Белые")
                                                            : QStringLiteral("Черные"));
    // The board keeps the focus through the opponent's turn, so that a player at the keys reads
    // on and hears the reply as it comes, and nothing is read again when his turn is back.
    SetBoardTakesInput(LocalColor == CurrentColor);
    Announcer->Turn(Game.Board(), CurrentColor);
    UpdateTakeBackItems();
}

// A board that takes no input keeps the look of the disabled panel it once was, the panel's
// frame and the board's colours drawn from the palette's disabled group, though the panel stays
// enabled for the keys that read the board.
void TfmCheckers::SetBoardTakesInput(bool Takes) {
    BoardTakesInput = Takes;
    if (std::exchange(PanelLooksDisabled, !Takes) == !Takes)
        return;
    if (Takes) {
        ui->pnChessBoard->setPalette(QPalette());
        return;
    }
    QPalette Look = ui->pnChessBoard->parentWidget()->palette();
    for (int Role = 0; Role < QPalette::NColorRoles; ++Role)
        if (Role != QPalette::NoRole)
            for (const QPalette::ColorGroup Group : {QPalette::Active, QPalette::Inactive})
                Look.setBrush(Group, QPalette::ColorRole(Role),
                              Look.brush(QPalette::Disabled, QPalette::ColorRole(Role)));
    ui->pnChessBoard->setPalette(Look);
}

bool TfmCheckers::IsOwnPiece(int Col, int Row) const {
    const TDraught* Draught = Game.Board().GetDraught(Col, Row);
    return Draught && Draught->Color() == LocalColor;
}

void TfmCheckers::SelectDraught(int Col, int Row) {
    assert(OnPlayingArea(Col, Row));
    // The game refuses another colour's piece and, while a capture is due, one that cannot.
    if (!IsOwnPiece(Col, Row) || !Game.Select({Col, Row}))
        return;
    VisualBoard->ShowSelected(Col, Row);
    TPosList Moves, Landings, Captured;
    Game.Board().FindMoves(Col, Row, Moves, Landings, Captured);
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
    if (!BoardTakesInput)
        return;
    if (const std::optional<TBoardPos> Cell = CellAt(X, Y))
        PressOnCell(Cell->Col, Cell->Row);
}

void TfmCheckers::BoardMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
    if (!BoardTakesInput)
        return;
    if (const std::optional<TBoardPos> Cell = CellAt(X, Y))
        ReleaseOnCell(Cell->Col, Cell->Row);
}

void TfmCheckers::BoardMouseMove(Qt::KeyboardModifiers, int X, int Y) {
    if (!BoardTakesInput)
        return;
    if (const std::optional<TBoardPos> Cell = CellAt(X, Y))
        CursorOverCell(Cell->Col, Cell->Row);
    else
        VisualBoard->setCursor(Qt::ArrowCursor);
}

void TfmCheckers::PressOnCell(int Col, int Row) {
    assert(OnPlayingArea(Col, Row));
    if (Game.InCapture())
        return; // a capture sequence is finished by releases alone
    if (!Game.Selection()) {
        SelectDraught(Col, Row);
        return;
    }
    if (!Game.Board().GetDraught(Col, Row)) {
        // A press on an empty cell while a piece is selected is a move, like a release there.
        ReleaseOnCell(Col, Row);
        return;
    }
    if (IsOwnPiece(Col, Row)) {
        VisualBoard->Refresh();
        Game.Deselect();
        PressOnCell(Col, Row);
    }
}

void TfmCheckers::ReleaseOnCell(int Col, int Row) {
    assert(OnPlayingArea(Col, Row));
    const std::optional<TBoardPos> Selection = Game.Selection();
    const TChessBoard& Board = Game.Board();
    if (!Selection || Board.GetDraught(Col, Row))
        return;
    TPosList Moves, Landings, Captured;
    Board.FindMoves(Selection->Col, Selection->Row, Moves, Landings, Captured);
    if (!Landings->Empty()) {
        CaptureTo(Col, Row, Landings, Captured); // a piece that can capture must
    } else if (IndexOfPos(Col, Row, Moves) >= 0) {
        const bool WasKing =
            Board.GetDraught(Selection->Col, Selection->Row)->King() == DraughtKing;
        if (!Game.Step({Col, Row}))
            return;
        FollowGame();
        Announcer->Step(Board, *Selection, {Col, Row}, std::nullopt, WasKing);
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
    if (!BoardTakesInput) {
        Announcer->Say(GameRunning() ? NotYourTurnText() : GameOverRefusalText());
        return;
    }
    const int Steps = Announcer->Steps();
    PressOnCell(Col, Row);
    if (BoardTakesInput)
        ReleaseOnCell(Col, Row);
    if (Announcer->Steps() != Steps)
        return;
    const TChessBoard& Board = Game.Board();
    const std::optional<TBoardPos> Selection = Game.Selection();
    if (Selection && !Game.InCapture() && *Selection == TBoardPos{Col, Row})
        Announcer->Say(SelectionText(Board, Col, Row));
    else
        Announcer->Say(RefusalText(Board, LocalColor, Selection, Game.InCapture(), Col, Row));
}

void TfmCheckers::BoardReadKey(TVisualChessBoard::TReadKey Key) {
    // The readers read what the view shows (the other side's turn as far as it is shown), and
    // walk the turns on a board of their own.
    TChessBoard Board;
    CopyPosition(*VisualBoard->Board, Board);
    const int ToMove = Shown ? Opponent->Color() : Game.ToMove();
    using enum TVisualChessBoard::TReadKey;
    switch (Key) {
    case LastTurn: {
        // Kept by the game, so that a reader started in mid-game hears it too; of the other
        // side's turn while it is shown, the steps shown so far.
        std::vector<TGameStep> Steps = Game.InCapture() || Game.Turns().empty()
                                           ? Game.StepsSoFar()
                                           : Game.Turns().back().Steps;
        if (Shown)
            Steps.resize(Shown->Next);
        Announcer->Say(LastTurnText(StepsText(Steps)));
        break;
    }
    case TurnAndTime:
        Announcer->Say(GameRunning() ? TurnAndTimeText(Board, ToMove, ui->stTimer->text())
                                     : GameOverRefusalText());
        break;
    case Position:
        Announcer->Say(PositionText(Board));
        break;
    case Turns:
        Announcer->Say(TurnsText(Board, ToMove));
        break;
    case NextPiece:
    case PreviousPiece:
        if (const std::optional<TBoardPos> Cursor = VisualBoard->KeyCursor())
            if (const std::optional<TBoardPos> To =
                    NextMovablePiece(Board, ToMove, *Cursor, Key == NextPiece))
                VisualBoard->SetKeyCursor(To->Col, To->Row);
        break;
    }
}

// The keyboard's cursor starts a game on a piece that can move, a capturing one while a
// capture is due.
void TfmCheckers::BoardEnter() {
    if (VisualBoard->KeyCursor())
        return;
    const TChessBoard& Board = Game.Board();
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

void TfmCheckers::CaptureTo(int Col, int Row, const TPosList& Landings, const TPosList&) {
    const std::optional<TBoardPos> Selection = Game.Selection();
    assert(Selection);
    const TChessBoard& Board = Game.Board();
    if (IndexOfPos(Col, Row, Landings) >= 0) {
        const bool WasKing =
            Board.GetDraught(Selection->Col, Selection->Row)->King() == DraughtKing;
        // The jumped piece leaves at once, so the next jump of the sequence finds its cell
        // empty; a man promoted here jumps on as a king.
        const std::optional<TGameStep> Step = Game.Step({Col, Row});
        assert(Step);
        FollowGame();
        Announcer->Step(Board, *Selection, {Col, Row}, Step->Taken, WasKing);
        if (!Game.InCapture()) {
            NextTurn();
            HandOver();
        }
        VisualBoard->Refresh();
    }
    if (Game.InCapture()) {
        SelectDraught(Game.Selection()->Col, Game.Selection()->Row);
        UpdateTakeBackItems();
    }
    CheckGameOver();
}

int TfmCheckers::CheckGameOver() {
    const int Outcome = Game.Winner();
    if (Outcome >= 0) {
        EndOpponent(Outcome);
        Announcer->End(EndAnnouncement(Outcome));
        miCancelGameClick();
        MessageBox(WinnerBoxText(Outcome), WinnerBoxCaption(Outcome));
    }
    return Outcome;
}

// ---- Taking back and playing again -----------------------------------------------------------

// How many turns stay: one fewer in a game of two players; against an opponent, those before
// the player's own last turn, so that it is the player's to move again.
std::optional<std::size_t> TfmCheckers::TakeBackTarget() const {
    for (std::size_t Kept = Game.Turns().size(); Kept-- > 0;)
        if (!Opponent || Game.ColorOf(Kept) == LocalColor)
            return Kept;
    return std::nullopt;
}

bool TfmCheckers::CanTakeBack() const {
    return GameRunning() && !Shown && !AskedTakeBack &&
           (Game.InCapture() || TakeBackTarget().has_value());
}

// Against an opponent only the player's own turn is played again; the other side answers it
// anew, and its answer, if the same, leaves the rest to play again.
bool TfmCheckers::CanPlayAgain() const {
    return GameRunning() && !Shown && !AskedTakeBack && !OpponentThinking && Game.CanPlayAgain() &&
           Game.TakenBack().back().Color == LocalColor;
}

void TfmCheckers::UpdateTakeBackItems() {
    ui->miTakeBack->setEnabled(CanTakeBack());
    ui->miRedo->setEnabled(CanPlayAgain());
}

void TfmCheckers::miTakeBackClick() {
    if (!CanTakeBack())
        return;
    // A capture in progress is the window's alone: the other side has not seen it.
    if (Game.InCapture() || !Opponent) {
        TakeBackTo(Game.InCapture() ? Game.Turns().size() : *TakeBackTarget());
        return;
    }
    const std::size_t Kept = *TakeBackTarget();
    AskedTakeBack = Kept;
    UpdateTakeBackItems();
    Opponent->AskTakeBack(Game.MoveNumberOf(Kept), Game.ColorOf(Kept));
}

void TfmCheckers::OpponentTakeBackAnswered(bool Accepted) {
    if (sender() != Opponent || !AskedTakeBack)
        return;
    const std::size_t Kept = *std::exchange(AskedTakeBack, std::nullopt);
    if (Accepted) {
        TakeBackTo(Kept);
        return;
    }
    UpdateTakeBackItems();
    Announcer->Say(TakeBackRefusedText());
    MessageBox(TakeBackRefusedBoxText(), windowTitle());
}

void TfmCheckers::OpponentTakeBackAsked(int MoveNumber, std::int32_t Color) {
    if (sender() != Opponent)
        return;
    const std::optional<std::size_t> Kept = Game.IndexOf(MoveNumber, Color);
    if (!GameRunning() || !Kept || *Kept > Game.Turns().size()) {
        Opponent->AnswerTakeBack(false);
        return;
    }
    const QPointer<TOpponent> Asking = Opponent;
    const bool Agreed = Question(TakeBackQuestionText(), windowTitle());
    // The box runs a loop of its own: the game may have ended while it was open.
    if (!Asking || Asking != Opponent || !GameRunning())
        return;
    Opponent->AnswerTakeBack(Agreed);
    if (Agreed && *Kept <= Game.Turns().size())
        TakeBackTo(*Kept);
}

void TfmCheckers::TakeBackTo(std::size_t Count) {
    CutShow();
    if (std::exchange(OpponentThinking, false))
        QGuiApplication::restoreOverrideCursor();
    QStringList Back;
    while (Game.InCapture() || Game.Turns().size() > Count)
        Back << TurnNotation(Game.TakeBack()->Turn);
    FollowGame();
    VisualBoard->Refresh();
    if (!Back.isEmpty())
        Announcer->Say(TakenBackText(Back));
    NextTurn();
    if (Opponent && Game.ToMove() == Opponent->Color())
        QTimer::singleShot(0, this, &TfmCheckers::AskOpponent);
}

void TfmCheckers::miRedoClick() {
    if (!CanPlayAgain())
        return;
    const std::optional<TPlayedTurn> Again = Game.PlayAgain();
    FollowGame();
    VisualBoard->Refresh();
    Announcer->Say(PlayedAgainText(TurnNotation(Again->Turn)));
    NextTurn();
    HandOver();
    CheckGameOver();
}

// ---- The opponent -------------------------------------------------------------------------

bool TfmCheckers::GameRunning() const {
    return Timer1->isActive();
}

void TfmCheckers::HandOver() {
    if (!Opponent)
        return;
    if (Game.ToMove() == Opponent->Color()) {
        Opponent->TurnPlayed(Game.Turns().back().Turn, Game.Board());
        QTimer::singleShot(0, this, &TfmCheckers::AskOpponent);
    }
}

void TfmCheckers::AskOpponent() {
    if (!Opponent || !GameRunning() || Game.ToMove() != Opponent->Color() || OpponentThinking ||
        Shown)
        return;
    OpponentThinking = true;
    // Over the whole window, as the board takes no input.
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    if (qobject_cast<TComputerOpponent*>(Opponent))
        Announcer->Say(ComputerThinksText());
    UpdateTakeBackItems();
    Opponent->YourTurn(Game.Board());
}

// The opponent's turn is played in the game whole, checked by the rules there: a turn out of
// its time or not among the side's turns ends the game. The view then shows it jump by jump.
void TfmCheckers::OpponentTurnReady(const TTurn& Turn) {
    if (sender() != Opponent || !OpponentThinking)
        return;
    OpponentThinking = false;
    QGuiApplication::restoreOverrideCursor();
    if (!Game.Play(Turn)) {
        OpponentFailed(QStringLiteral("Соперник сделал недопустимый ход"));
        return;
    }
    Shown = TShownTurn{Game.Turns().back().Steps, 0};
    UpdateTakeBackItems();
    ShowOpponentStep();
}

// The first step comes at once, each further landing of a capture after a pause. The view's
// pieces are moved as the step moved them; the game has them all at the end of the turn.
void TfmCheckers::ShowOpponentStep() {
    if (!Shown)
        return;
    const TGameStep Step = Shown->Steps[Shown->Next++];
    TChessBoard& Board = *VisualBoard->Board;
    const bool WasKing = Board.GetDraught(Step.From.Col, Step.From.Row)->King() == DraughtKing;
    if (Step.Taken)
        Board.RemoveDraught(Step.Taken->Col, Step.Taken->Row);
    (void)Board.MoveDraught(Step.From.Col, Step.From.Row, Step.To.Col, Step.To.Row);
    Announcer->Step(Board, Step.From, Step.To, Step.Taken, WasKing);
    if (Shown->Next < Shown->Steps.size()) {
        VisualBoard->Refresh();
        MarkShownStep();
        OpponentStepTimer->start(JumpPause);
        return;
    }
    Shown.reset();
    FollowGame();
    VisualBoard->Refresh();
    if (!Step.Taken)
        VisualBoard->setCursor(Qt::PointingHandCursor); // as a move made here leaves it
    NextTurn();
    if (CheckGameOver() < 0)
        VisualBoard->setCursor(Qt::ArrowCursor); // not the hand the opponent's move left
}

// The piece that has just jumped, and where it lands next, as a capture made here shows them.
void TfmCheckers::MarkShownStep() {
    const TBoardPos At = Shown->Steps[Shown->Next - 1].To;
    VisualBoard->ShowSelected(At.Col, At.Row);
    TPosList Moves, Landings, Captured;
    VisualBoard->Board->FindMoves(At.Col, At.Row, Moves, Landings, Captured);
    VisualBoard->ShowMoves(std::nullopt, Landings);
}

void TfmCheckers::CutShow() {
    OpponentStepTimer->stop();
    if (!Shown)
        return;
    Shown.reset();
    FollowGame();
    VisualBoard->Refresh();
}

// One box says that the game is over and why.
void TfmCheckers::OpponentFailed(const QString& Text) {
    if (!Opponent || (sender() && sender() != Opponent) || !GameRunning())
        return;
    StopGame();
    MessageBox(GameOverBoxText() + QStringLiteral(". ") + Text, GameOverBoxText());
}

void TfmCheckers::EndOpponent(std::int32_t Winner) {
    if (!Opponent)
        return;
    TOpponent* Leaving = std::exchange(Opponent, nullptr);
    CutShow(); // the board its whole turn made, whatever the show had come to
    AskedTakeBack.reset();
    if (std::exchange(OpponentThinking, false))
        QGuiApplication::restoreOverrideCursor();
    disconnect(Leaving, nullptr, this, nullptr);
    Leaving->GameOver(Winner);
    Leaving->deleteLater();
}
