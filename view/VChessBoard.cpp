#include "VChessBoard.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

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

TRect CellRect(std::int64_t W, std::int64_t H, int Col, int Row) {
    TRect R;
    R.Left = Saturate(EighthsOf(std::int64_t(Col) - 1, W));
    R.Right = Saturate(EighthsOf(Col, W));
    // Rows count from the bottom edge, so row 1 always ends exactly at the view's height.
    R.Top = Saturate(H - EighthsOf(Row, H));
    R.Bottom = Saturate(H - EighthsOf(std::int64_t(Row) - 1, H));
    return R;
}

TRect Inset(const TRect& R, int X, int Y) {
    return {R.Left + X, R.Top + Y, R.Right - X, R.Bottom - Y};
}

// The disc of a piece or a mark: the inset rectangle with its right and bottom edge excluded,
// as cells are. Every property the drawing relies on is set here.
void Ellipse(QPainter& Canvas, const TRect& R, const QPen& Pen, const QBrush& Brush, bool Smooth) {
    Canvas.setRenderHint(QPainter::Antialiasing, Smooth);
    Canvas.setPen(Pen);
    Canvas.setBrush(Brush);
    // Between the hatch lines the cell must show through.
    Canvas.setBackgroundMode(Qt::TransparentMode);
    // The bounding pixels run from Left to Right - 1; the stroke is centred on those pixels'
    // centres, so a one-pixel outline lands exactly on the outermost ones.
    Canvas.drawEllipse(QRectF(R.Left + 0.5, R.Top + 0.5, qreal(R.Right) - R.Left - 1,
                              qreal(R.Bottom) - R.Top - 1));
}

QPen Outline(const QColor& Color, int Width) {
    return QPen(Color, Width, Qt::SolidLine);
}

void PaintPiece(QPainter& Canvas, const TRect& Cell, int Color, int King) {
    const QBrush Fill(Color == 0 ? clWhite : clBlack, Qt::SolidPattern);
    Ellipse(Canvas, Inset(Cell, 5, 5), Outline(clSilver, 3), Fill, true);
    if (King == 1) {
        // The ring's inset comes from the cell, not from the disc.
        Ellipse(Canvas, Inset(Cell, (Cell.Right - Cell.Left) / 4, (Cell.Bottom - Cell.Top) / 4),
                Outline(clSilver, 3), Fill, true);
    }
}

// In smaller cells the raster engine's antialiasing of a piece depends on where the cell
// lies, and a piece's stroke may leave its cell; such cells are drawn the plain way, in place.
// From this size on a piece keeps at least three pixels clear of its cell's edges.
constexpr int SmallestCachedCell = 17;

bool Cacheable(const TRect& R) {
    return R.Right - R.Left >= SmallestCachedCell && R.Bottom - R.Top >= SmallestCachedCell;
}

// Device pixels of the surface, X1 and Y1 excluded.
struct TSpan {
    int X0;
    int Y0;
    int X1;
    int Y1;

    bool Empty() const { return X0 >= X1 || Y0 >= Y1; }
    QRect Rect() const { return Empty() ? QRect() : QRect(X0, Y0, X1 - X0, Y1 - Y0); }
    static TSpan Of(const QRect& R) { return {R.left(), R.top(), R.right() + 1, R.bottom() + 1}; }
};

// The device pixels under a logical rectangle, cut to a span.
TSpan DeviceSpan(int Ratio, const TRect& R, const TSpan& Within) {
    const auto Cut = [](std::int64_t V, int Low, int High) {
        return int(std::clamp<std::int64_t>(V, Low, High));
    };
    return {Cut(std::int64_t(R.Left) * Ratio, Within.X0, Within.X1),
            Cut(std::int64_t(R.Top) * Ratio, Within.Y0, Within.Y1),
            Cut(std::int64_t(R.Right) * Ratio, Within.X0, Within.X1),
            Cut(std::int64_t(R.Bottom) * Ratio, Within.Y0, Within.Y1)};
}

// Rows of an image whose pixel (0, 0) shows the surface's device pixel (OX, OY), found once
// per drawing: asking the image for each row would check it for sharing every time.
class TPixels {
public:
    TPixels(QImage& Image, int OX, int OY)
        : Bits(Image.bits()), Stride(Image.bytesPerLine()), OX(OX), OY(OY) {}

    QRgb* At(int X, int Y) const {
        return reinterpret_cast<QRgb*>(Bits + qsizetype(Y - OY) * Stride) + (X - OX);
    }
    void Fill(const TSpan& S, QRgb Pixel) const {
        for (int Y = S.Y0; Y < S.Y1; ++Y)
            std::fill(At(S.X0, Y), At(S.X1, Y), Pixel);
    }
    // From's pixel (0, 0) belongs at the surface's (FX, FY).
    void Copy(const TSpan& S, const QImage& From, int FX, int FY) const {
        const uchar* Line = From.constBits() + std::size_t(S.X0 - FX) * sizeof(QRgb);
        for (int Y = S.Y0; Y < S.Y1; ++Y)
            std::memcpy(At(S.X0, Y), Line + qsizetype(Y - FY) * From.bytesPerLine(),
                        std::size_t(S.X1 - S.X0) * sizeof(QRgb));
    }

private:
    uchar* Bits;
    qsizetype Stride;
    int OX;
    int OY;
};

// A full redraw: the view's size and what stood on each cell at the time.
struct TPicture {
    int W = 0;
    int H = 0;
    std::array<std::int8_t, 64>
        Pieces{}; // by (Row - 1) × 8 + Col - 1: -1 none, else 2 × colour + king
    QRegion Area; // the device pixels of which it is still the content, while it is put off
};

int PieceCode(const TDraught* D) {
    return D ? 2 * (D->Color() == 0 ? 0 : 1) + (D->King() == 1 ? 1 : 0) : -1;
}

} // namespace

// A full redraw is mostly copying: a cell with a piece is a picture drawn once per cell size,
// colour and kind, and a mark is a set of pixel runs worked out once per cell size. Both are
// drawn by the very calls that draw directly, in a cell at the origin, and the raster engine
// gives the same pixels for a whole-pixel shift. Only whole device-pixel ratios are cached:
// otherwise cells begin at fractions of a device pixel.
//
// The surface's pixels are kept only where something needs them. A full redraw made while
// none is kept is put off as a TPicture; the widget shows such parts by drawing them in strips,
// and any other drawing first makes the pixels beneath it final. The surface's content is
// always exactly what drawing everything at once would have left.
struct TVisualChessBoard::TDrawCache {
    struct TRun {
        int Y;  // device row within the cell
        int X0; // device columns within the cell, X1 excluded
        int X1;
    };
    struct TPiece {
        int W;
        int H;
        int Color;
        int King;
        bool OnBlack;
        QImage Cell;
    };
    struct TMark {
        int W;
        int H;
        std::vector<TRun> Ring;   // the outline: every pixel in the mark's colour
        std::vector<TRun> Inside; // the hatched area: only the hatch's pixels
    };

    bool Sized = false;
    QSize Size;              // device pixels, fixed at the first need
    qreal DeviceRatio = 1.0; // the view's at that moment
    int Ratio = 0;           // the same if whole, else 0: then nothing is cached or put off
    QRegion Blank;           // never drawn on: white
    QRegion Kept;            // the surface image holds these pixels
    std::vector<TPicture> Pictures;

    std::vector<TPiece> Pieces;
    std::vector<TMark> Marks;
    // Bit X of Hatch[Y] is set where the cross-hatch paints device pixel (X, Y) mod 8; the
    // pattern is anchored at the surface's origin and never scaled.
    std::array<std::uint8_t, 8> Hatch{};
    bool HatchKnown = false;
    bool HatchChecked = false;

    TSpan Whole() const { return {0, 0, Size.width(), Size.height()}; }

    // Drops what belongs to cells of other sizes: a view of a given size has cells of two
    // widths and two heights at most.
    void KeepSizes(int W, int H) {
        const auto Other = [W, H](int CW, int CH) {
            return CW < W / 8 || CW > W / 8 + 1 || CH < H / 8 || CH > H / 8 + 1;
        };
        std::erase_if(Pieces, [&](const TPiece& P) { return Other(P.W, P.H); });
        std::erase_if(Marks, [&](const TMark& M) { return Other(M.W, M.H); });
    }

    const QImage& Piece(int W, int H, int Color, int King, bool OnBlack) {
        for (const TPiece& P : Pieces)
            if (P.W == W && P.H == H && P.Color == Color && P.King == King && P.OnBlack == OnBlack)
                return P.Cell;
        QImage Cell(W * Ratio, H * Ratio, QImage::Format_RGB32);
        Cell.setDevicePixelRatio(Ratio);
        Cell.fill(OnBlack ? clBlack : clWhite);
        {
            QPainter Canvas(&Cell);
            PaintPiece(Canvas, {0, 0, W, H}, Color, King);
        }
        Pieces.push_back({W, H, Color, King, OnBlack, std::move(Cell)});
        return Pieces.back().Cell;
    }

    // The cells and the frame of a picture within Clip, and its pieces where their cells are
    // cached; other pieces are the caller's to draw.
    void Draw(const TPicture& P, const TPixels& Into, const TSpan& Clip) {
        for (int Row = 1; Row <= 8; ++Row)
            for (int Col = 1; Col <= 8; ++Col) {
                // Neighbours share their edge coordinates, so each cell stops short of Right
                // and Bottom: no overlap and no gap.
                const TRect R = CellRect(P.W, P.H, Col, Row);
                const TSpan S = DeviceSpan(Ratio, R, Clip);
                if (S.Empty())
                    continue;
                const bool OnBlack = Col % 2 == Row % 2;
                const int Code = P.Pieces[(Row - 1) * 8 + Col - 1];
                if (Code < 0 || !Cacheable(R))
                    Into.Fill(S, (OnBlack ? clBlack : clWhite).rgb());
                else
                    Into.Copy(
                        S, Piece(R.Right - R.Left, R.Bottom - R.Top, Code / 2, Code % 2, OnBlack),
                        R.Left * Ratio, R.Top * Ratio);
            }
        // The one-pixel frame on the outermost pixels, as four strips: a stroked rectangle
        // would straddle pixel edges once the painter scales to device pixels. It never
        // reaches a cached piece, which keeps clear of its cell's edges.
        const QRgb Frame = clBlack.rgb();
        Into.Fill(DeviceSpan(Ratio, {0, 0, P.W, 1}, Clip), Frame);
        Into.Fill(DeviceSpan(Ratio, {0, P.H - 1, P.W, P.H}, Clip), Frame);
        Into.Fill(DeviceSpan(Ratio, {0, 0, 1, P.H}, Clip), Frame);
        Into.Fill(DeviceSpan(Ratio, {P.W - 1, 0, P.W, P.H}, Clip), Frame);
    }

    // Whatever was put off, drawn into an image that shows the surface from (OX, OY).
    void DrawPutOff(const QRegion& Where, const TPixels& Into) {
        for (const QRect& R : Where& Blank)
            Into.Fill(TSpan::Of(R), clWhite.rgb());
        for (const TPicture& P : Pictures)
            for (const QRect& R : Where& P.Area)
                Draw(P, Into, TSpan::Of(R));
    }

    const TMark& Mark(int W, int H) {
        for (const TMark& M : Marks)
            if (M.W == W && M.H == H)
                return M;
        // The outline in one colour and the fill in another, drawn by the same call as a
        // mark; the fill's pixels are the same whatever its brush.
        QImage Shape(W * Ratio, H * Ratio, QImage::Format_ARGB32_Premultiplied);
        Shape.setDevicePixelRatio(Ratio);
        Shape.fill(Qt::transparent);
        {
            QPainter Canvas(&Shape);
            Ellipse(Canvas, Inset({0, 0, W, H}, 5, 5), Outline(clRed, 1),
                    QBrush(clLime, Qt::SolidPattern), false);
        }
        TMark M{W, H, {}, {}};
        for (int Y = 0; Y < Shape.height(); ++Y) {
            const QRgb* Line = reinterpret_cast<const QRgb*>(Shape.constScanLine(Y));
            for (int X = 0; X < Shape.width();) {
                const QRgb P = Line[X];
                int End = X + 1;
                while (End < Shape.width() && Line[End] == P)
                    ++End;
                if (P == clRed.rgba())
                    M.Ring.push_back({Y, X, End});
                else if (P == clLime.rgba())
                    M.Inside.push_back({Y, X, End});
                X = End;
            }
        }
        Marks.push_back(std::move(M));
        return Marks.back();
    }

    // Learns the cross-hatch from the toolkit itself; false if it is not the 8 × 8 pattern
    // anchored at the origin that the runs are laid over.
    bool LearnHatch() {
        if (HatchChecked)
            return HatchKnown;
        HatchChecked = true;
        QImage Probe(16, 16, QImage::Format_ARGB32_Premultiplied);
        Probe.setDevicePixelRatio(Ratio);
        Probe.fill(Qt::transparent);
        {
            QPainter Canvas(&Probe);
            Canvas.setPen(Qt::NoPen);
            Canvas.setBrush(QBrush(clRed, Qt::DiagCrossPattern));
            Canvas.setBackgroundMode(Qt::TransparentMode);
            Canvas.drawRect(QRectF(0, 0, 16.0 / Ratio, 16.0 / Ratio));
        }
        for (int Y = 0; Y < 16; ++Y)
            for (int X = 0; X < 16; ++X) {
                const QRgb P = Probe.pixel(X, Y);
                if (P != clRed.rgba() && qAlpha(P) != 0)
                    return false;
                const bool Set = P == clRed.rgba();
                if (Y < 8 && X < 8)
                    Hatch[Y] |= std::uint8_t(Set << X);
                else if (Set != bool((Hatch[Y % 8] >> (X % 8)) & 1))
                    return false;
            }
        HatchKnown = true;
        return true;
    }
};

TVisualChessBoard::TVisualChessBoard(QWidget* Owner)
    : QWidget(Owner), Board(std::make_unique<TChessBoard>()),
      Cache(std::make_unique<TDrawCache>()) {
    // The game follows the pointer also while no button is held.
    setMouseTracking(true);
}

TVisualChessBoard::~TVisualChessBoard() = default;

bool TVisualChessBoard::EnsureSurface() {
    if (Cache->Sized)
        return true;
    if (width() <= 0 || height() <= 0)
        return false;
    // Device pixels keep the board crisp on a dense screen; the painter's scale keeps every
    // coordinate in logical pixels. The size is fixed from here on: a later, larger view
    // shows the board cut off.
    const qreal Ratio = devicePixelRatioF();
    Cache->Sized = true;
    Cache->Size = QSize(qCeil(width() * Ratio), qCeil(height() * Ratio));
    Cache->DeviceRatio = Ratio;
    Cache->Ratio = Ratio >= 1 && Ratio == std::floor(Ratio) ? int(Ratio) : 0;
    Cache->Blank = Cache->Whole().Rect();
    if (Cache->Ratio == 0)
        Keep(Cache->Whole().Rect());
    return true;
}

void TVisualChessBoard::Keep(const QRegion& Device) {
    const QRegion Need = (Device & Cache->Whole().Rect()) - Cache->Kept;
    if (Need.isEmpty())
        return;
    if (FSurface.isNull()) {
        // Not filled: pages nobody draws on are never touched, so they take no memory.
        FSurface = QImage(Cache->Size, QImage::Format_RGB32);
        FSurface.setDevicePixelRatio(Cache->DeviceRatio);
    }
    if (Cache->Ratio == 0) {
        FSurface.fill(clWhite); // only ever the first time, over the whole surface
    } else {
        Cache->DrawPutOff(Need, TPixels(FSurface, 0, 0));
        for (TPicture& P : Cache->Pictures)
            P.Area -= Need;
        std::erase_if(Cache->Pictures, [](const TPicture& P) { return P.Area.isEmpty(); });
    }
    Cache->Blank -= Need;
    Cache->Kept += Need;
}

void TVisualChessBoard::KeepAround(const TRect& Cell) {
    if (Cache->Ratio > 0 && Cacheable(Cell))
        Keep(DeviceSpan(Cache->Ratio, Cell, Cache->Whole()).Rect());
    else
        Keep(Cache->Whole().Rect());
}

const QImage& TVisualChessBoard::Surface() {
    if (EnsureSurface())
        Keep(Cache->Whole().Rect());
    return FSurface;
}

void TVisualChessBoard::Refresh() {
    // Pieces that came with their cell's picture; the rest are drawn one by one afterwards.
    std::array<bool, 64> Drawn{};
    if (EnsureSurface()) {
        const int W = width();
        const int H = height();
        const int Ratio = Cache->Ratio;
        TPicture Picture{W, H, {}, {}};
        bool AllCached = true;
        for (int Row = 1; Row <= 8; ++Row)
            for (int Col = 1; Col <= 8; ++Col) {
                const int Code = PieceCode(std::as_const(*Board).GetDraught(Col, Row));
                Picture.Pieces[(Row - 1) * 8 + Col - 1] = std::int8_t(Code);
                const bool Cached = Ratio > 0 && Cacheable(CellRect(W, H, Col, Row));
                Drawn[(Row - 1) * 8 + Col - 1] = Cached;
                AllCached = AllCached && (Code < 0 || Cached);
            }
        if (Ratio == 0) {
            QPainter Canvas(&FSurface);
            for (int Row = 1; Row <= 8; ++Row)
                for (int Col = 1; Col <= 8; ++Col) {
                    const TRect R = GetCellRect(Col, Row);
                    Canvas.fillRect(QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top),
                                    Col % 2 == Row % 2 ? clBlack : clWhite);
                }
            Canvas.fillRect(QRect(0, 0, W, 1), clBlack);
            Canvas.fillRect(QRect(0, H - 1, W, 1), clBlack);
            Canvas.fillRect(QRect(0, 0, 1, H), clBlack);
            Canvas.fillRect(QRect(W - 1, 0, 1, H), clBlack);
        } else {
            Cache->KeepSizes(W, H);
            // A piece drawn the plain way may reach past its cell, even past the view.
            if (!AllCached)
                Keep(Cache->Whole().Rect());
            const TSpan Area = DeviceSpan(Ratio, {0, 0, W, H}, Cache->Whole());
            const QRegion Covered = Area.Rect();
            Cache->Blank -= Covered;
            for (TPicture& P : Cache->Pictures)
                P.Area -= Covered;
            std::erase_if(Cache->Pictures, [](const TPicture& P) { return P.Area.isEmpty(); });
            if (FSurface.isNull()) {
                // Nothing is kept yet: put it off until its pixels are needed.
                Picture.Area = Covered;
                if (!Covered.isEmpty())
                    Cache->Pictures.push_back(std::move(Picture));
            } else {
                Cache->Draw(Picture, TPixels(FSurface, 0, 0), Area);
                Cache->Kept += Covered;
            }
        }
    }
    for (int Row = 1; Row <= 8; ++Row)
        for (int Col = 1; Col <= 8; ++Col)
            if (const TDraught* Draught = std::as_const(*Board).GetDraught(Col, Row))
                if (!Drawn[(Row - 1) * 8 + Col - 1])
                    DrawDraught(Col, Row, Draught->Color(), Draught->King());
    update();
}

TRect TVisualChessBoard::GetCellRect(int Col, int Row) const {
    return CellRect(width(), height(), Col, Row);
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
    {
        QPainter Canvas(&FSurface);
        Ellipse(Canvas, R, Outline(Pen, PenWidth), Brush, Smooth);
    }
    update();
}

void TVisualChessBoard::DrawDraught(int Col, int Row, int Color, int King) {
    if (!EnsureSurface())
        return;
    const TRect R = GetCellRect(Col, Row);
    KeepAround(R);
    {
        QPainter Canvas(&FSurface);
        PaintPiece(Canvas, R, Color, King);
    }
    update();
}

void TVisualChessBoard::Mark(int Col, int Row, const QColor& Color) {
    if (!EnsureSurface())
        return;
    const TRect R = GetCellRect(Col, Row);
    KeepAround(R);
    const int Ratio = Cache->Ratio;
    // Aliased, every pixel of a mark is either its colour or left alone, so its runs can be
    // laid over whatever the cell holds. A cell reaching past the surface is drawn directly.
    const TSpan S = DeviceSpan(Ratio, R, Cache->Whole());
    const bool Whole =
        Ratio > 0 && S.X0 == std::int64_t(R.Left) * Ratio && S.Y0 == std::int64_t(R.Top) * Ratio &&
        S.X1 == std::int64_t(R.Right) * Ratio && S.Y1 == std::int64_t(R.Bottom) * Ratio;
    if (!Whole || !Cacheable(R) || !Cache->LearnHatch()) {
        // Unsmoothed: a smoothed one-pixel ring would fade to a tint of its colour.
        DrawEllipse(Inset(R, 5, 5), Color, 1, QBrush(Color, Qt::DiagCrossPattern), false);
        return;
    }
    const TDrawCache::TMark& M = Cache->Mark(R.Right - R.Left, R.Bottom - R.Top);
    const QRgb Pixel = Color.rgb();
    const TPixels Pixels(FSurface, 0, 0);
    for (const TDrawCache::TRun& Run : M.Ring)
        Pixels.Fill({S.X0 + Run.X0, S.Y0 + Run.Y, S.X0 + Run.X1, S.Y0 + Run.Y + 1}, Pixel);
    for (const TDrawCache::TRun& Run : M.Inside) {
        const int Y = S.Y0 + Run.Y;
        QRgb* Line = Pixels.At(0, Y);
        const int X0 = S.X0 + Run.X0;
        const int X1 = S.X0 + Run.X1;
        // Each set column of the hatch's row recurs every 8 pixels.
        for (unsigned Bits = Cache->Hatch[Y & 7]; Bits != 0; Bits &= Bits - 1) {
            const int Column = std::countr_zero(Bits);
            for (int X = X0 + ((Column - X0) & 7); X < X1; X += 8)
                Line[X] = Pixel;
        }
    }
    update();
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
    if (!Cache->Sized)
        return;
    QPainter Screen(this);
    const int Ratio = Cache->Ratio;
    if (Ratio == 0) {
        Screen.setClipRegion(Event->region());
        Screen.drawImage(QPoint(0, 0), FSurface);
        return;
    }
    QRegion Wanted;
    for (const QRect& R : Event->region())
        Wanted += QRect(R.x() * Ratio, R.y() * Ratio, R.width() * Ratio, R.height() * Ratio);
    Wanted &= Cache->Whole().Rect();
    if (!FSurface.isNull()) {
        QRegion Shown;
        for (const QRect& R : Wanted & Cache->Kept)
            Shown += QRect(R.x() / Ratio, R.y() / Ratio, R.width() / Ratio, R.height() / Ratio);
        if (!Shown.isEmpty()) {
            Screen.setClipRegion(Shown);
            Screen.drawImage(QPoint(0, 0), FSurface);
            Screen.setClipping(false);
        }
    }
    // What is put off is drawn in strips, so that showing it holds little memory.
    constexpr int StripRows = 64;
    for (const QRect& R : Wanted - Cache->Kept)
        for (int Y = R.top(); Y <= R.bottom(); Y += StripRows) {
            const QRect Part(R.left(), Y, R.width(), std::min(StripRows, R.bottom() + 1 - Y));
            QImage Strip(Part.size(), QImage::Format_RGB32);
            Strip.setDevicePixelRatio(Ratio);
            Cache->DrawPutOff(Part, TPixels(Strip, Part.left(), Part.top()));
            Screen.drawImage(QPointF(qreal(Part.left()) / Ratio, qreal(Part.top()) / Ratio), Strip);
        }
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
