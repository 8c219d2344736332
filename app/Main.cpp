#include "Main.h"

#include "Draughts.h"
#include "VChessBoard.h"

#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cassert>

namespace {

const QString GameOverText = QStringLiteral("Игра закончена");

// The view's surface is made at this size and keeps it: a larger board would be cut.
constexpr int SurfaceSide = 1200;

bool OnPlayingArea(int Col, int Row) {
    return Col >= 1 && Col <= 8 && Row >= 1 && Row <= 8;
}

void ShowInformation(QWidget* Owner, const QString& Text, const QString& Caption) {
    QMessageBox Box(QMessageBox::Information, Caption, Text, QMessageBox::Ok, Owner);
    Box.setWindowModality(Qt::ApplicationModal);
    Box.exec();
}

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

TfmCheckers::TfmCheckers(QWidget* Parent) : QMainWindow(Parent) {
    setupUi(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    // A coarse timer may fire up to 5 % early, and a tick that comes before the second is
    // complete would show the time one second behind.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &TfmCheckers::Timer1Timer);

    connect(miExit, &QAction::triggered, this, &TfmCheckers::miExitClick);
    connect(miStartLocalGame, &QAction::triggered, this, &TfmCheckers::miStartLocalGameClick);
    connect(miCancelGame, &QAction::triggered, this, &TfmCheckers::miCancelGameClick);
    connect(miAbout, &QAction::triggered, this, &TfmCheckers::miAboutClick);

    MessageBox = [this](const QString& Text, const QString& Caption) {
        ShowInformation(this, Text, Caption);
    };
    Now = [] { return TClock::now(); };

    // The client area is what lies below the menu bar.
    move(242, 114);
    resize(764, 559 + menuBar()->sizeHint().height());

    CentreCapitals(stCurrentPlayer);
    CentreCapitals(stTimer);
    FitSidePanel();
    FormCreate();
    // The panel's size follows the window's; fitting the board waits until the view exists.
    pnChessBoard->installEventFilter(this);
}

TfmCheckers::~TfmCheckers() = default;

void TfmCheckers::FormCreate() {
    VisualBoard = new TVisualChessBoard(pnChessBoard);
    VisualBoard->setObjectName(QStringLiteral("VisualBoard"));
    // The surface is made at the view's size when it is first drawn and keeps it: give the
    // view the largest board before the first Refresh.
    VisualBoard->setGeometry(8, 8, SurfaceSide, SurfaceSide);
    connect(VisualBoard, &TVisualChessBoard::OnMouseMove, this, &TfmCheckers::BoardMouseMove);
    connect(VisualBoard, &TVisualChessBoard::OnMouseDown, this, &TfmCheckers::BoardMouseDown);
    connect(VisualBoard, &TVisualChessBoard::OnMouseUp, this, &TfmCheckers::BoardMouseUp);
    VisualBoard->Refresh();
}

bool TfmCheckers::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == pnChessBoard && Event->type() == QEvent::Resize)
        FormResize();
    return QMainWindow::eventFilter(Watched, Event);
}

void TfmCheckers::FormResize() {
    const int Side = std::min(pnChessBoard->width(), pnChessBoard->height());
    // Under 24 pixels there is no whole cell; a negative size would only be clamped by the
    // toolkit, so say so here. Beyond the surface the board would be cut: it stops there, with
    // the panel's colour around it.
    const int Cell = std::clamp((Side - 16) / 8, 0, SurfaceSide / 8);
    VisualBoard->setGeometry(8, 8, 8 * Cell, 8 * Cell);
    VisualBoard->Refresh();
    if (Selected)
        SelectDraught(SelCol, SelRow);
}

void TfmCheckers::Timer1Timer() {
    // To the nearest second: a tick a little early or late still shows the second it stands for.
    stTimer->setText(ElapsedText(std::chrono::round<std::chrono::seconds>(Now() - StartTime)));
    FitSidePanel();
}

void TfmCheckers::FitSidePanel() {
    // The clock's box keeps its right edge and grows leftwards when a long game needs more than
    // its 71 pixels; the label before it is as wide as its text and keeps its 7 pixels of gap.
    // Only when the label would leave the panel does the box move right, towards the edge.
    const QFontMetrics Digits(stTimer->font());
    // room for the text, the frame, and the indent that a framed label keeps on its text's side
    const int TimerWidth =
        std::max(71, Digits.horizontalAdvance(stTimer->text()) + 2 * stTimer->frameWidth() +
                         Digits.horizontalAdvance(QLatin1Char('x')) / 2 + 1);
    const int LabelWidth = Label3->sizeHint().width();
    const int Edge = pnRight->contentsRect().left() + 3;
    const int TimerRight = std::max(112 + 71, Edge + LabelWidth + 7 + TimerWidth);
    stTimer->setGeometry(TimerRight - TimerWidth, stTimer->y(), TimerWidth, stTimer->height());
    Label3->setGeometry(stTimer->x() - 7 - LabelWidth, Label3->y(), LabelWidth, Label3->height());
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

void TfmCheckers::miStartLocalGameClick() {
    LocalGame = true;
    lbedWhiteName->setReadOnly(true);
    lbedBlackName->setReadOnly(true);
    StartTime = Now();
    LocalColor = 0;
    CurrentColor = 1; // NextTurn below hands the first move to white
    Selected = false;
    InCapture = false;
    VisualBoard->Board->NewGame();
    VisualBoard->Refresh();
    pnChessBoard->setEnabled(true);
    Timer1->start();
    NextTurn();
}

void TfmCheckers::miCancelGameClick() {
    Timer1->stop();
    pnChessBoard->setEnabled(false);
    lbedWhiteName->setReadOnly(false);
    lbedBlackName->setReadOnly(false);
    MessageBox(GameOverText, GameOverText);
}

void TfmCheckers::NextTurn() {
    CurrentColor = CurrentColor == 0 ? 1 : 0;
    if (LocalGame)
        LocalColor = CurrentColor;
    stCurrentPlayer->setText(CurrentColor == 0 ? QStringLiteral("Белые")
                                               : QStringLiteral("Черные"));
    pnChessBoard->setEnabled(LocalColor == CurrentColor);
}

void TfmCheckers::SelectDraught(int Col, int Row) {
    assert(OnPlayingArea(Col, Row));
    TChessBoard& Board = *VisualBoard->Board;
    const TDraught* Draught = Board.GetDraught(Col, Row);
    if (!Draught || Draught->Color() != LocalColor)
        return;
    // Compulsory capture: while some piece of the colour can capture, only such a piece.
    TPosList Capturing = Board.GetCapturingDraughts(LocalColor);
    if (!Capturing->Empty() && IndexOfPos(Col, Row, Capturing) < 0)
        return;
    SelCol = Col;
    SelRow = Row;
    Selected = true;
    TPosList Moves, Landings, Captured;
    Board.FindMoves(Col, Row, Moves, Landings, Captured);
    if (Landings->Empty())
        VisualBoard->ShowMoves(Moves, std::nullopt);
    else
        VisualBoard->ShowMoves(std::nullopt, Landings);
}

void TfmCheckers::BoardMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                                 int Y) {
    if (InCapture)
        return; // a capture sequence is finished by releases alone
    int Col, Row;
    VisualBoard->PointToCell(X, Y, Col, Row);
    if (!OnPlayingArea(Col, Row))
        return;
    if (!Selected) {
        SelectDraught(Col, Row);
        return;
    }
    const TDraught* Draught = VisualBoard->Board->GetDraught(Col, Row);
    if (!Draught) {
        // A press on an empty cell while a piece is selected is a move, like a release there.
        BoardMouseUp(Button, Shift, X, Y);
        return;
    }
    if (Draught->Color() == LocalColor) {
        VisualBoard->Refresh();
        Selected = false;
        BoardMouseDown(Button, Shift, X, Y);
    }
}

void TfmCheckers::BoardMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
    (void)Button;
    int Col, Row;
    VisualBoard->PointToCell(X, Y, Col, Row);
    if (!OnPlayingArea(Col, Row))
        return;
    TChessBoard& Board = *VisualBoard->Board;
    if (!Selected || Board.GetDraught(Col, Row))
        return;
    TPosList Moves, Landings, Captured;
    Board.FindMoves(SelCol, SelRow, Moves, Landings, Captured);
    if (!Landings->Empty()) {
        CaptureTo(Col, Row); // a piece that can capture must
    } else if (IndexOfPos(Col, Row, Moves) >= 0) {
        Board.MoveDraught(SelCol, SelRow, Col, Row);
        Selected = false;
        VisualBoard->Refresh();
        // The cursor follows the mover's colour until the pointer moves again.
        BoardMouseMove(Shift, X, Y);
        NextTurn();
        CheckGameOver();
    }
}

void TfmCheckers::BoardMouseMove(Qt::KeyboardModifiers Shift, int X, int Y) {
    (void)Shift;
    VisualBoard->setCursor(Qt::ArrowCursor);
    int Col, Row;
    VisualBoard->PointToCell(X, Y, Col, Row);
    if (!OnPlayingArea(Col, Row))
        return;
    const TDraught* Draught = VisualBoard->Board->GetDraught(Col, Row);
    if (Draught && Draught->Color() == LocalColor)
        VisualBoard->setCursor(Qt::PointingHandCursor);
}

void TfmCheckers::CaptureTo(int Col, int Row) {
    if (!Selected)
        return;
    TChessBoard& Board = *VisualBoard->Board;
    TPosList Moves, Landings, Captured;
    Board.FindMoves(SelCol, SelRow, Moves, Landings, Captured);
    const int Index = IndexOfPos(Col, Row, Landings);
    if (Index >= 0) {
        // The jumped piece leaves at once, so the next jump of the sequence finds its cell empty.
        const TBoardPos Jumped = (*Captured)[Index];
        Board.RemoveDraught(Jumped.Col, Jumped.Row);
        Board.MoveDraught(SelCol, SelRow, Col, Row); // a man promoted here jumps on as a king
        SelCol = Col;
        SelRow = Row;
        Board.FindMoves(SelCol, SelRow, Moves, Landings, Captured);
        if (!Landings->Empty()) {
            InCapture = true;
        } else {
            InCapture = false;
            Selected = false;
            NextTurn();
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
    if (Board.CountDraughts(0) == 0)
        Outcome = 1;
    if (Board.CountDraughts(1) == 0)
        Outcome = 0;
    // The side to move that cannot move has lost, whatever the counts say.
    if (!Board.CanMove(CurrentColor))
        Outcome = CurrentColor == 0 ? 1 : 0;
    if (Outcome >= 0) {
        miCancelGameClick();
        if (Outcome == 0)
            MessageBox(QStringLiteral("Победила команда \"Белых\""),
                       QStringLiteral("Победили Белые!"));
        else
            MessageBox(QStringLiteral("Победила команда \"Черных\""),
                       QStringLiteral("Победили Черные!"));
    }
    return Outcome;
}
