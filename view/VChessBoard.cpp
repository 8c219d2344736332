#include "VChessBoard.h"

#include "Notation.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cassert>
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

// The ellipse in the cell inset by X and Y, with its right and bottom edge excluded as a
// cell's are: the bounding pixels run from Left to Right - 1, and the stroke is centred on
// those pixels' centres, so a one-pixel outline lands exactly on the outermost ones. It is
// drawn from the cell's corner: the raster engine then gives it the same pixels wherever the
// cell lies, and a tile's disc is the one drawn in place.
void PaintDisc(QPainter& Canvas, const TRect& Cell, int X, int Y, const QPen& Pen,
               const QBrush& Brush, bool Smooth) {
    Canvas.setRenderHint(QPainter::Antialiasing, Smooth);
    Canvas.setPen(Pen);
    Canvas.setBrush(Brush);
    // Between the hatch lines the cell must show through.
    Canvas.setBackgroundMode(Qt::TransparentMode);
    Canvas.translate(Cell.Left, Cell.Top);
    Canvas.drawEllipse(QRectF(X + 0.5, Y + 0.5, qreal(Cell.Right) - Cell.Left - 2 * X - 1,
                              qreal(Cell.Bottom) - Cell.Top - 2 * Y - 1));
    Canvas.translate(-qreal(Cell.Left), -qreal(Cell.Top));
}

void PaintDraught(QPainter& Canvas, const TRect& Cell, int Color, int King) {
    const QPen Pen(clSilver, 3, Qt::SolidLine);
    const QBrush Fill(Color == ColorWhite ? clWhite : clBlack, Qt::SolidPattern);
    PaintDisc(Canvas, Cell, 5, 5, Pen, Fill, true);
    if (King == DraughtKing) {
        // The ring's inset comes from the cell, not from the disc.
        PaintDisc(Canvas, Cell, (Cell.Right - Cell.Left) / 4, (Cell.Bottom - Cell.Top) / 4, Pen,
                  Fill, true);
    }
}

// Unsmoothed: a smoothed one-pixel ring would fade to a tint of its colour.
void PaintMark(QPainter& Canvas, const TRect& Cell, const QColor& Color) {
    PaintDisc(Canvas, Cell, 5, 5, QPen(Color, 1, Qt::SolidLine),
              QBrush(Color, Qt::DiagCrossPattern), false);
}

bool HasPixels(const TRect& R) {
    return R.Right > R.Left && R.Bottom > R.Top;
}

constexpr int FocusFrameWidth = 3;

} // namespace

TVisualChessBoard::TVisualChessBoard(QWidget* Owner)
    : QWidget(Owner), Board(std::make_unique<TChessBoard>()) {
    // The game follows the pointer also while no button is held.
    setMouseTracking(true);
    // The view paints every pixel it covers itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Reached by Tab only: a click leaves the focus where it was, so the mouse sees the window
    // as it always was.
    setFocusPolicy(Qt::TabFocus);
}

TVisualChessBoard::~TVisualChessBoard() = default;

void TVisualChessBoard::Refresh() {
    // The whole board is drawn anew here, so a view that has grown past its surface, or come to
    // a screen of another pixel density, gets a new one.
    if (FSurface.deviceIndependentSize().toSize().boundedTo(size()) != size() ||
        FSurface.devicePixelRatio() != devicePixelRatioF())
        FSurface = QImage();
    if (!MakeSurface())
        return;
    // Other cell rectangles leave nothing of what the cells showed.
    if (size() != FCellsSize) {
        FPieces = {};
        FCellsSize = size();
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
    // Sending the window system only what changed keeps a move's cost off the board's area.
    for (int Row = 1; Row <= 8; ++Row)
        for (int Col = 1; Col <= 8; ++Col) {
            TPieceShown& Shown = FPieces[Row - 1][Col - 1];
            const TPieceShown Now = PieceOn(Col, Row);
            if (Shown != Now || FMarks[Row - 1][Col - 1] != TMarkKind::None)
                ShowAnew(GetCellRect(Col, Row));
            Shown = Now;
        }
    FMarks = {};
    FSelected.reset();
    emit Changed();
}

TVisualChessBoard::TPieceShown TVisualChessBoard::PieceOn(int Col, int Row) const {
    const TDraught* Draught = std::as_const(*Board).GetDraught(Col, Row);
    if (!Draught)
        return TPieceShown::Empty;
    const bool King = Draught->King() == DraughtKing;
    if (Draught->Color() == ColorWhite)
        return King ? TPieceShown::WhiteKing : TPieceShown::WhiteMan;
    return King ? TPieceShown::BlackKing : TPieceShown::BlackMan;
}

// The cell and the piece on it, from the pair's tile where one fits.
void TVisualChessBoard::DrawCell(QPainter& Canvas, int Col, int Row) {
    const TRect R = GetCellRect(Col, Row);
    const bool Black = Col % 2 == Row % 2;
    const TDraught* Draught = std::as_const(*Board).GetDraught(Col, Row);
    if (!Draught) {
        PaintCell(Canvas, R, Black);
        return;
    }
    if (!HasPixels(R))
        return; // no room even for the piece
    if (WholeDevicePixels()) {
        Canvas.drawImage(QPoint(R.Left, R.Top),
                         Tile(TCellTile{R.Right - R.Left, R.Bottom - R.Top, Black,
                                        Draught->Color() == ColorWhite ? ColorWhite : ColorBlack,
                                        Draught->King() == DraughtKing}));
        return;
    }
    Canvas.save();
    Canvas.setClipRect(Area(R));
    PaintCell(Canvas, R, Black);
    PaintDraught(Canvas, R, Draught->Color(), Draught->King());
    Canvas.restore();
}

bool TVisualChessBoard::WholeDevicePixels() const {
    const qreal Ratio = FSurface.devicePixelRatio();
    return Ratio == std::floor(Ratio);
}

const QImage& TVisualChessBoard::Tile(const TCellTile& Key) {
    KeepTilesOfThisSize();
    auto [It, Made] = CellTiles.try_emplace(Key);
    if (Made) {
        It->second = NewTile(Key.Width, Key.Height, QImage::Format_RGB32);
        QPainter Canvas(&It->second);
        const TRect Cell{0, 0, Key.Width, Key.Height};
        PaintCell(Canvas, Cell, Key.BlackCell);
        PaintDraught(Canvas, Cell, Key.Color, Key.King ? DraughtKing : DraughtMan);
    }
    return It->second;
}

const QImage& TVisualChessBoard::Tile(const TMarkTile& Key) {
    KeepTilesOfThisSize();
    auto [It, Made] = MarkTiles.try_emplace(Key);
    if (Made) {
        // Unsmoothed, so every pixel is the mark's colour or left clear, and copying the tile
        // over a cell gives exactly the pixels of drawing the mark there.
        It->second = NewTile(Key.Width, Key.Height, QImage::Format_ARGB32_Premultiplied);
        It->second.fill(Qt::transparent);
        QPainter Canvas(&It->second);
        PaintMark(Canvas, {0, 0, Key.Width, Key.Height}, QColor::fromRgb(Key.Color));
    }
    return It->second;
}

QImage TVisualChessBoard::NewTile(int Width, int Height, QImage::Format Format) const {
    const qreal Ratio = FSurface.devicePixelRatio();
    QImage Tile(qRound(Width * Ratio), qRound(Height * Ratio), Format);
    Tile.setDevicePixelRatio(Ratio);
    return Tile;
}

void TVisualChessBoard::KeepTilesOfThisSize() {
    if (size() != TilesSize || FSurface.devicePixelRatio() != TilesRatio) {
        CellTiles.clear();
        MarkTiles.clear();
        TilesSize = size();
        TilesRatio = FSurface.devicePixelRatio();
    }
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
    if (OnPlayingArea(Col, Row))
        FPieces[Row - 1][Col - 1] = TPieceShown::Unknown;
    const TRect R = GetCellRect(Col, Row);
    QPainter Canvas(&FSurface);
    Canvas.setClipRect(Area(R));
    PaintDraught(Canvas, R, Color, King);
    ShowAnew(R);
    emit Changed();
}

void TVisualChessBoard::MarkMove(int Col, int Row) {
    Mark(Col, Row, TMarkKind::Move);
}

void TVisualChessBoard::MarkCapture(int Col, int Row) {
    Mark(Col, Row, TMarkKind::Capture);
}

void TVisualChessBoard::Mark(int Col, int Row, TMarkKind Kind) {
    assert(Kind != TMarkKind::None);
    if (OnPlayingArea(Col, Row)) {
        FMarks[Row - 1][Col - 1] = Kind;
        emit Changed();
    }
    const QColor& Color = Kind == TMarkKind::Capture ? clRed : clLime;
    if (!MakeSurface())
        return;
    const TRect R = GetCellRect(Col, Row);
    if (!HasPixels(R))
        return;
    QPainter Canvas(&FSurface);
    if (WholeDevicePixels()) {
        Canvas.drawImage(QPoint(R.Left, R.Top),
                         Tile(TMarkTile{R.Right - R.Left, R.Bottom - R.Top, Color.rgb()}));
    } else {
        Canvas.setClipRect(Area(R));
        PaintMark(Canvas, R, Color);
    }
    ShowAnew(R);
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

void TVisualChessBoard::ShowAnew(const TRect& Cell) {
    const QRectF Shown = Area(Cell) & QRectF(rect());
    if (!Shown.isEmpty())
        update(Shown.toAlignedRect());
}

bool TVisualChessBoard::MakeSurface() {
    if (!FSurface.isNull())
        return true;
    if (width() <= 0 || height() <= 0)
        return false;
    // Device pixels keep the board crisp on a dense screen; the painter's scale keeps every
    // coordinate in logical pixels.
    const qreal Ratio = devicePixelRatioF();
    FSurface = QImage(qCeil(width() * Ratio), qCeil(height() * Ratio), QImage::Format_RGB32);
    FSurface.setDevicePixelRatio(Ratio);
    FSurface.fill(clWhite);
    FPieces = {};
    return !FSurface.isNull();
}

const QImage& TVisualChessBoard::Surface() {
    MakeSurface();
    return FSurface;
}

// The surface is shown at its own size from the corner, never scaled, one rectangle of the
// area asked for at a time, so that each is a plain copy; beyond it the view's background.
void TVisualChessBoard::paintEvent(QPaintEvent* Event) {
    if (!FSurface.isNull() && FSurface.devicePixelRatio() != devicePixelRatioF())
        DrawAtNewRatio();
    QPainter Screen(this);
    const qreal Ratio = FSurface.devicePixelRatio();
    const QRect Drawn(QPoint(0, 0), FSurface.deviceIndependentSize().toSize());
    const QRegion Beyond = Event->region() - Drawn;
    for (const QRect& R : Event->region() & Drawn)
        Screen.drawImage(
            R, FSurface,
            QRectF(R.x() * Ratio, R.y() * Ratio, R.width() * Ratio, R.height() * Ratio));
    for (const QRect& R : Beyond)
        Screen.fillRect(R, palette().window());
    // The focus frame is the screen's alone: the surface keeps the board as the game drew it.
    if (hasFocus() && FKeyCursor) {
        const TRect R = GetCellRect(FKeyCursor->Col, FKeyCursor->Row);
        const int W = R.Right - R.Left, H = R.Bottom - R.Top, F = FocusFrameWidth;
        const QColor Frame = palette().color(QPalette::Active, QPalette::Highlight);
        for (const QRect& Side : {QRect(R.Left, R.Top, W, F), QRect(R.Left, R.Bottom - F, W, F),
                                  QRect(R.Left, R.Top, F, H), QRect(R.Right - F, R.Top, F, H)})
            Screen.fillRect(Side, Frame);
    }
}

// The window has come to a screen of another density: the same board and marks, drawn crisp
// at its ratio rather than scaled from the old one.
void TVisualChessBoard::DrawAtNewRatio() {
    const auto Marks = FMarks;
    const std::optional<TBoardPos> Selected = FSelected;
    Refresh();
    for (int Row = 1; Row <= 8; ++Row)
        for (int Col = 1; Col <= 8; ++Col)
            if (Marks[Row - 1][Col - 1] != TMarkKind::None)
                Mark(Col, Row, Marks[Row - 1][Col - 1]);
    FSelected = Selected;
}

TVisualChessBoard::TMarkKind TVisualChessBoard::MarkOn(int Col, int Row) const {
    assert(OnPlayingArea(Col, Row));
    return FMarks[Row - 1][Col - 1];
}

void TVisualChessBoard::ShowSelected(int Col, int Row) {
    assert(OnPlayingArea(Col, Row));
    FSelected = TBoardPos{Col, Row};
    emit Changed();
}

void TVisualChessBoard::SetKeyCursor(int Col, int Row) {
    assert(OnPlayingArea(Col, Row));
    if (FKeyCursor && FKeyCursor->Col == Col && FKeyCursor->Row == Row)
        return;
    ShowFocusFrame(); // where it was
    FKeyCursor = TBoardPos{Col, Row};
    ShowFocusFrame();
    emit FocusCellChanged();
    emit Changed();
}

void TVisualChessBoard::ClearKeyCursor() {
    ShowFocusFrame();
    FKeyCursor.reset();
    emit Changed();
}

void TVisualChessBoard::ShowFocusFrame() {
    if (FKeyCursor)
        ShowAnew(GetCellRect(FKeyCursor->Col, FKeyCursor->Row));
}

// Arrows move the cursor one cell and stop at the edge; the keypad's 7, 9, 1 and 3, Home, Page
// Up, End and Page Down, or Q, E, Z and C (keys no screen reader takes for its own) one cell
// diagonally; Space and Enter act on its cell. Letters read the game or step, each also as the
// letter on its key in the Russian layout.
void TVisualChessBoard::keyPressEvent(QKeyEvent* Event) {
    const Qt::KeyboardModifiers Modifiers = Event->modifiers() & ~Qt::KeypadModifier;
    if (!FKeyCursor || (Modifiers & ~Qt::ShiftModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(Event);
        return;
    }
    struct TReading {
        int Latin;
        char16_t Russian;
        TReadKey Key;
    };
    static constexpr TReading Readings[] = {{Qt::Key_L, u'Д', TReadKey::LastTurn},
                                            {Qt::Key_T, u'Е', TReadKey::TurnAndTime},
                                            {Qt::Key_P, u'З', TReadKey::Position},
                                            {Qt::Key_M, u'Ь', TReadKey::Turns},
                                            {Qt::Key_N, u'Т', TReadKey::NextPiece}};
    for (const TReading& R : Readings)
        if (Event->key() == R.Latin || Event->key() == R.Russian) {
            const bool Back = R.Key == TReadKey::NextPiece && Modifiers == Qt::ShiftModifier;
            emit OnReadKey(Back ? TReadKey::PreviousPiece : R.Key);
            return;
        }
    if (Modifiers != Qt::NoModifier) {
        QWidget::keyPressEvent(Event);
        return;
    }
    const int Col = FKeyCursor->Col, Row = FKeyCursor->Row;
    const bool Keypad = Event->modifiers() & Qt::KeypadModifier;
    // A step off the board stays put, a diagonal one rather than sliding along the edge.
    const auto Step = [&](int DCol, int DRow) {
        if (OnPlayingArea(Col + DCol, Row + DRow))
            SetKeyCursor(Col + DCol, Row + DRow);
        else
            emit OnEdge();
    };
    struct TDiagonal {
        int Latin;
        char16_t Russian;
        int DCol;
        int DRow;
    };
    static constexpr TDiagonal Diagonals[] = {{Qt::Key_Q, u'Й', -1, 1},
                                              {Qt::Key_E, u'У', 1, 1},
                                              {Qt::Key_Z, u'Я', -1, -1},
                                              {Qt::Key_C, u'С', 1, -1}};
    for (const TDiagonal& D : Diagonals)
        if (Event->key() == D.Latin || Event->key() == D.Russian) {
            Step(D.DCol, D.DRow);
            return;
        }
    switch (Event->key()) {
    case Qt::Key_Left:
        Step(-1, 0);
        break;
    case Qt::Key_Right:
        Step(1, 0);
        break;
    case Qt::Key_Up: // rows count from the bottom
        Step(0, 1);
        break;
    case Qt::Key_Down:
        Step(0, -1);
        break;
    case Qt::Key_Home:
        Step(-1, 1);
        break;
    case Qt::Key_PageUp:
        Step(1, 1);
        break;
    case Qt::Key_End:
        Step(-1, -1);
        break;
    case Qt::Key_PageDown:
        Step(1, -1);
        break;
    case Qt::Key_7:
    case Qt::Key_9:
    case Qt::Key_1:
    case Qt::Key_3:
        if (Keypad) {
            const int Digit = Event->key() - Qt::Key_0;
            Step(Digit == 7 || Digit == 1 ? -1 : 1, Digit >= 7 ? 1 : -1);
        } else {
            QWidget::keyPressEvent(Event);
        }
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A key held down acts once, as a button held down does.
        if (!Event->isAutoRepeat())
            emit OnCellKey(Col, Row);
        break;
    default:
        QWidget::keyPressEvent(Event);
    }
}

void TVisualChessBoard::focusInEvent(QFocusEvent* Event) {
    emit OnEnter();
    ShowFocusFrame();
    emit FocusCellChanged();
    emit Changed();
    QWidget::focusInEvent(Event);
}

void TVisualChessBoard::focusOutEvent(QFocusEvent* Event) {
    ShowFocusFrame();
    emit Changed();
    QWidget::focusOutEvent(Event);
}

// Points are floored, not rounded or cut toward zero, so a point half a pixel left of the
// view is X = -1 and lies outside it.
void TVisualChessBoard::mousePressEvent(QMouseEvent* Event) {
    // With the focus here, the keyboard goes on from where the mouse pressed.
    if (hasFocus()) {
        int Col, Row;
        PointToCell(qFloor(Event->position().x()), qFloor(Event->position().y()), Col, Row);
        if (OnPlayingArea(Col, Row))
            SetKeyCursor(Col, Row);
    }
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
