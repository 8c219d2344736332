#include "VChessBoard.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>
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

QRectF Area(const TRect& R) {
    return QRectF(R.Left, R.Top, qreal(R.Right) - R.Left, qreal(R.Bottom) - R.Top);
}

// The cell's colour right up to, and not past, its edges: neighbours share their edge
// coordinates, so no two cells overlap and none leaves a gap.
void PaintCell(QPainter& Canvas, const TRect& Cell, bool Black) {
    Canvas.fillRect(Area(Cell), Black ? clBlack : clWhite);
}

// A one-pixel black outline on the view's outermost pixels, with no fill, as four filled
// strips: a stroked rectangle loses its corner pixel where it reaches past the surface.
void PaintFrame(QPainter& Canvas, int Width, int Height) {
    for (const QRect& Side : {QRect(0, 0, Width, 1), QRect(0, Height - 1, Width, 1),
                              QRect(0, 0, 1, Height), QRect(Width - 1, 0, 1, Height)})
        Canvas.fillRect(Side, clBlack);
}

// The ellipse in the rectangle R inset by X and Y, with its right and bottom edge excluded as a
// cell's are: the bounding pixels run from Left to Right - 1, and the stroke is centred on
// those pixels' centres, so a one-pixel outline lands exactly on the outermost ones.
QRectF InsetBox(const TRect& R, int X, int Y) {
    return QRectF(qreal(R.Left) + X + 0.5, qreal(R.Top) + Y + 0.5,
                  qreal(R.Right) - R.Left - 2 * X - 1, qreal(R.Bottom) - R.Top - 2 * Y - 1);
}

// Returns the area the stroke may reach.
QRectF PaintDisc(QPainter& Canvas, const QRectF& Box, const QPen& Pen, const QBrush& Brush,
                 bool Smooth) {
    Canvas.setRenderHint(QPainter::Antialiasing, Smooth);
    Canvas.setPen(Pen);
    Canvas.setBrush(Brush);
    // Between the hatch lines the cell must show through.
    Canvas.setBackgroundMode(Qt::TransparentMode);
    Canvas.drawEllipse(Box);
    const qreal Reach = Pen.widthF() / 2 + 1;
    return Box.normalized().adjusted(-Reach, -Reach, Reach, Reach);
}

QRectF PaintDraught(QPainter& Canvas, const TRect& Cell, int Color, int King) {
    const QPen Pen(clSilver, 3, Qt::SolidLine);
    const QBrush Fill(Color == 0 ? clWhite : clBlack, Qt::SolidPattern);
    const TRect Here{0, 0, Cell.Right - Cell.Left, Cell.Bottom - Cell.Top};
    // Drawn from the cell's corner: the raster engine then gives a piece the same pixels
    // wherever its cell lies, so a tile's piece is the one drawn in place.
    Canvas.translate(Cell.Left, Cell.Top);
    QRectF Drawn = PaintDisc(Canvas, InsetBox(Here, 5, 5), Pen, Fill, true);
    if (King == 1) {
        // The ring's inset comes from the cell, not from the disc.
        Drawn |=
            PaintDisc(Canvas, InsetBox(Here, Here.Right / 4, Here.Bottom / 4), Pen, Fill, true);
    }
    Canvas.translate(-qreal(Cell.Left), -qreal(Cell.Top));
    return Drawn.translated(Cell.Left, Cell.Top);
}

// Unsmoothed: a smoothed one-pixel ring would fade to a tint of its colour. The hatch is
// anchored at the surface's corner, not the cell's.
QRectF PaintMark(QPainter& Canvas, const TRect& Cell, const QColor& Color) {
    return PaintDisc(Canvas, InsetBox(Cell, 5, 5), QPen(Color, 1, Qt::SolidLine),
                     QBrush(Color, Qt::DiagCrossPattern), false);
}

} // namespace

TVisualChessBoard::TVisualChessBoard(QWidget* Owner)
    : QWidget(Owner), Board(std::make_unique<TChessBoard>()) {
    // The game follows the pointer also while no button is held.
    setMouseTracking(true);
}

TVisualChessBoard::~TVisualChessBoard() = default;

void TVisualChessBoard::Refresh() {
    if (!MakeSurface())
        return;
    if (size() != TilesSize) {
        Tiles.clear();
        TilesSize = size();
    }
    {
        // Each piece comes with its cell and keeps within it, so the frame, on the edge cells'
        // outermost pixels, goes last.
        QPainter Canvas(&FSurface);
        for (int Row = 1; Row <= 8; ++Row)
            for (int Col = 1; Col <= 8; ++Col)
                DrawCell(Canvas, Col, Row);
        PaintFrame(Canvas, width(), height());
    }
    update();
}

// The cell and the piece on it, which keeps within the cell. Where the cell begins on a whole
// device pixel the pair is copied from its tile, which the same steps drew.
void TVisualChessBoard::DrawCell(QPainter& Canvas, int Col, int Row) {
    const TRect R = GetCellRect(Col, Row);
    if (R.Right <= R.Left || R.Bottom <= R.Top)
        return; // a cell of no pixels shows nothing, not even its piece
    const bool Black = Col % 2 == Row % 2;
    const TDraught* Draught = std::as_const(*Board).GetDraught(Col, Row);
    if (!Draught) {
        PaintCell(Canvas, R, Black);
        return;
    }
    const qreal Ratio = FSurface.devicePixelRatio();
    if (Ratio == std::floor(Ratio)) {
        Canvas.drawImage(QPoint(R.Left, R.Top),
                         Tile({R.Right - R.Left, R.Bottom - R.Top, Black,
                               Draught->Color() == 0 ? 0 : 1, Draught->King() == 1}));
        return;
    }
    Canvas.save();
    Canvas.setClipRect(Area(R));
    PaintCell(Canvas, R, Black);
    PaintDraught(Canvas, R, Draught->Color(), Draught->King());
    Canvas.restore();
}

const QImage& TVisualChessBoard::Tile(const TTileKey& Key) {
    auto [It, Made] = Tiles.try_emplace(Key);
    if (Made) {
        const qreal Ratio = FSurface.devicePixelRatio();
        It->second =
            QImage(qRound(Key.Width * Ratio), qRound(Key.Height * Ratio), QImage::Format_RGB32);
        It->second.setDevicePixelRatio(Ratio);
        QPainter Canvas(&It->second);
        const TRect Cell{0, 0, Key.Width, Key.Height};
        PaintCell(Canvas, Cell, Key.BlackCell);
        PaintDraught(Canvas, Cell, Key.Color, Key.King ? 1 : 0);
    }
    return It->second;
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

void TVisualChessBoard::DrawDraught(int Col, int Row, int Color, int King) {
    if (!MakeSurface())
        return;
    const TRect R = GetCellRect(Col, Row);
    QPainter Canvas(&FSurface);
    ShowAnew(R, PaintDraught(Canvas, R, Color, King));
}

void TVisualChessBoard::MarkMove(int Col, int Row) {
    Mark(Col, Row, clLime);
}

void TVisualChessBoard::MarkCapture(int Col, int Row) {
    Mark(Col, Row, clRed);
}

void TVisualChessBoard::Mark(int Col, int Row, const QColor& Color) {
    if (!MakeSurface())
        return;
    const TRect R = GetCellRect(Col, Row);
    QPainter Canvas(&FSurface);
    ShowAnew(R, PaintMark(Canvas, R, Color));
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

// Only the cell is shown anew, or in a cell too small for its disc, what the stroke reached.
void TVisualChessBoard::ShowAnew(const TRect& Cell, const QRectF& Drawn) {
    const QRectF Shown = (Area(Cell) | Drawn) & QRectF(rect());
    if (!Shown.isEmpty())
        update(Shown.toAlignedRect());
}

bool TVisualChessBoard::MakeSurface() {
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
    return !FSurface.isNull();
}

const QImage& TVisualChessBoard::Surface() {
    MakeSurface();
    return FSurface;
}

void TVisualChessBoard::paintEvent(QPaintEvent*) {
    // Shown at its own size from the corner, never scaled; beyond it the parent shows. The
    // painter keeps to the area asked for.
    if (FSurface.isNull())
        return;
    QPainter Screen(this);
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
