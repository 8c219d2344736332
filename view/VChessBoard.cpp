#include "VChessBoard.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace {

const QColor clBlack(0, 0, 0);
const QColor clWhite(255, 255, 255);
const QColor clSilver(192, 192, 192);
const QColor clLime(0, 255, 0);
const QColor clRed(255, 0, 0);

// Results far outside the view saturate instead of wrapping round.
int Saturate(std::int64_t Value) {
    return static_cast<int>(std::clamp<std::int64_t>(Value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// trunc(Count × Size / 8): integer division in 64 bits cuts toward zero, exactly like the
// truncated real product, and cannot overflow for any 32-bit Count and Size.
std::int64_t EighthsOf(std::int64_t Count, std::int64_t Size) {
    return Count * Size / 8;
}

} // namespace

TVisualChessBoard::TVisualChessBoard(QWidget* Owner)
    : QWidget(Owner), Board(std::make_unique<TChessBoard>()) {
    // The game follows the pointer also while no button is held.
    setMouseTracking(true);
}

TVisualChessBoard::~TVisualChessBoard() = default;

bool TVisualChessBoard::EnsureSurface() {
    if (!FSurface.isNull())
        return true;
    if (width() <= 0 || height() <= 0)
        return false;
    // Device pixels keep the board crisp on a dense screen; the painter's scale keeps every
    // coordinate in logical pixels. The size is fixed from here on: a later, larger view
    // shows the board cut off.
    const qreal Ratio = devicePixelRatioF();
    FSurface = QImage(qCeil(width() * Ratio), qCeil(height() * Ratio), QImage::Format_RGB32);
    FSurface.setDevicePixelRatio(Ratio);
    FSurface.fill(clWhite);
    return true;
}

const QImage& TVisualChessBoard::Surface() {
    EnsureSurface();
    return FSurface;
}

void TVisualChessBoard::Refresh() {
    if (EnsureSurface()) {
        QPainter Canvas(&FSurface);
        Canvas.setPen(Qt::NoPen);
        for (int Row = 1; Row <= 8; ++Row)
            for (int Col = 1; Col <= 8; ++Col) {
                const TRect R = GetCellRect(Col, Row);
                // Neighbours share their edge coordinates, so each fill stops short of Right
                // and Bottom: no overlap and no gap.
                Canvas.fillRect(QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top),
                                (Col % 2 == Row % 2) ? clBlack : clWhite);
            }
        // The one-pixel frame on the outermost pixels, as four strips: a stroked rectangle
        // would straddle pixel edges once the painter scales to device pixels.
        const int W = width();
        const int H = height();
        Canvas.fillRect(QRect(0, 0, W, 1), clBlack);
        Canvas.fillRect(QRect(0, H - 1, W, 1), clBlack);
        Canvas.fillRect(QRect(0, 0, 1, H), clBlack);
        Canvas.fillRect(QRect(W - 1, 0, 1, H), clBlack);
    }
    for (int Row = 1; Row <= 8; ++Row)
        for (int Col = 1; Col <= 8; ++Col)
            if (const TDraught* Draught = std::as_const(*Board).GetDraught(Col, Row))
                DrawDraught(Col, Row, Draught->Color(), Draught->King());
    update();
}

TRect TVisualChessBoard::GetCellRect(int Col, int Row) const {
    const std::int64_t W = width();
    const std::int64_t H = height();
    TRect R;
    R.Left = Saturate(EighthsOf(std::int64_t(Col) - 1, W));
    R.Right = Saturate(EighthsOf(Col, W));
    // Rows count from the bottom edge, so row 1 always ends exactly at the view's height.
    R.Top = Saturate(H - EighthsOf(Row, H));
    R.Bottom = Saturate(H - EighthsOf(std::int64_t(Row) - 1, H));
    return R;
}

void TVisualChessBoard::PointToCell(int X, int Y, int& Col, int& Row) const {
    const std::int64_t W = width();
    const std::int64_t H = height();
    // X / (W / 8) is 8X / W; the division in 64 bits cuts toward zero like trunc. A view with
    // no width has no inside: every point lies on or beyond its right edge (column 9) or to
    // its left (column 0); likewise for the rows.
    if (W > 0)
        Col = Saturate(8 * std::int64_t(X) / W + 1);
    else
        Col = X >= 0 ? 9 : 0;
    if (H > 0)
        Row = Saturate(8 - 8 * std::int64_t(Y) / H);
    else
        Row = Y >= 0 ? 0 : 9;
}

void TVisualChessBoard::DrawEllipse(const TRect& R, const QColor& Pen, int PenWidth,
                                    const QBrush& Brush, bool Smooth) {
    if (!EnsureSurface())
        return;
    QPainter Canvas(&FSurface);
    Canvas.setRenderHint(QPainter::Antialiasing, Smooth);
    Canvas.setPen(QPen(Pen, PenWidth, Qt::SolidLine));
    Canvas.setBrush(Brush);
    // Between the hatch lines the cell must show through.
    Canvas.setBackgroundMode(Qt::TransparentMode);
    // The bounding pixels run from Left to Right - 1; the stroke is centred on those pixels'
    // centres, so a one-pixel outline lands exactly on the outermost ones.
    Canvas.drawEllipse(QRectF(R.Left + 0.5, R.Top + 0.5, qreal(R.Right) - R.Left - 1,
                              qreal(R.Bottom) - R.Top - 1));
    update();
}

void TVisualChessBoard::DrawDraught(int Col, int Row, int Color, int King) {
    const QBrush Fill(Color == 0 ? clWhite : clBlack, Qt::SolidPattern);
    const TRect R = GetCellRect(Col, Row);
    DrawEllipse({R.Left + 5, R.Top + 5, R.Right - 5, R.Bottom - 5}, clSilver, 3, Fill, true);
    if (King == 1) {
        // The ring's inset comes from the cell, not from the disc.
        const int QW = (R.Right - R.Left) / 4;
        const int QH = (R.Bottom - R.Top) / 4;
        DrawEllipse({R.Left + QW, R.Top + QH, R.Right - QW, R.Bottom - QH}, clSilver, 3, Fill,
                    true);
    }
}

void TVisualChessBoard::Mark(int Col, int Row, const QColor& Color) {
    const TRect R = GetCellRect(Col, Row);
    // Unsmoothed: a smoothed one-pixel ring would fade to a tint of its colour.
    DrawEllipse({R.Left + 5, R.Top + 5, R.Right - 5, R.Bottom - 5}, Color, 1,
                QBrush(Color, Qt::DiagCrossPattern), false);
}

void TVisualChessBoard::MarkMove(int Col, int Row) {
    Mark(Col, Row, clLime);
}

void TVisualChessBoard::MarkCapture(int Col, int Row) {
    Mark(Col, Row, clRed);
}

void TVisualChessBoard::ShowMoves(const TPosList& Moves, const TPosList& Landings) {
    // Landings go last, so red wins where a cell is in both lists.
    if (Moves)
        for (const TBoardPos& Pos : *Moves)
            MarkMove(Pos.Col, Pos.Row);
    if (Landings)
        for (const TBoardPos& Pos : *Landings)
            MarkCapture(Pos.Col, Pos.Row);
}

void TVisualChessBoard::paintEvent(QPaintEvent* Event) {
    // Shown at its own size from the corner, never scaled; beyond it the parent shows.
    if (FSurface.isNull())
        return;
    QPainter Screen(this);
    Screen.setClipRegion(Event->region());
    Screen.drawImage(QPoint(0, 0), FSurface);
}

// Points are floored, not rounded or cut toward zero, so a point half a pixel left of the
// view is X = -1 and lies outside it.
void TVisualChessBoard::mousePressEvent(QMouseEvent* Event) {
    emit OnMouseDown(Event->button(), Event->modifiers(), qFloor(Event->position().x()),
                     qFloor(Event->position().y()));
}

void TVisualChessBoard::mouseMoveEvent(QMouseEvent* Event) {
    emit OnMouseMove(Event->modifiers(), qFloor(Event->position().x()),
                     qFloor(Event->position().y()));
}

void TVisualChessBoard::mouseReleaseEvent(QMouseEvent* Event) {
    emit OnMouseUp(Event->button(), Event->modifiers(), qFloor(Event->position().x()),
                   qFloor(Event->position().y()));
}
