// The board view: its pixel-cell geometry, the pixels it leaves on its retained surface, what the
// widget shows of that surface, and the mouse signals it passes on.
#include "VChessBoard.h"

#include "QtTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <QtMath>

#include <algorithm>
#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct TRgb {
    int R;
    int G;
    int B;

    friend bool operator==(const TRgb&, const TRgb&) = default;
    friend void PrintTo(const TRgb& C, std::ostream* Os) {
        *Os << "rgb(" << C.R << ", " << C.G << ", " << C.B << ")";
    }
};

constexpr TRgb Black{0, 0, 0};
constexpr TRgb White{255, 255, 255};
constexpr TRgb Silver{192, 192, 192};
constexpr TRgb Lime{0, 255, 0};
constexpr TRgb Red{255, 0, 0};

TRgb ToRgb(QRgb P) {
    return {qRed(P), qGreen(P), qBlue(P)};
}

// The colour of the logical pixel (X, Y): the centre of its block of device pixels.
TRgb At(const QImage& Image, int X, int Y) {
    const qreal Ratio = Image.devicePixelRatio();
    return ToRgb(Image.pixel(qFloor((X + 0.5) * Ratio), qFloor((Y + 0.5) * Ratio)));
}

// Antialiased strokes may blend a little at their edges; a stroke's middle stays near its colour.
bool Near(TRgb A, TRgb B) {
    return std::abs(A.R - B.R) <= 24 && std::abs(A.G - B.G) <= 24 && std::abs(A.B - B.B) <= 24;
}

// The device pixels of a logical rectangle (right and bottom excluded), counted by colour.
struct TTally {
    int Total = 0;
    int White = 0;
    int Lime = 0;
    int Red = 0;
};

TTally Tally(const QImage& Image, const TRect& R) {
    const qreal Ratio = Image.devicePixelRatio();
    TTally T;
    for (int Y = qFloor(R.Top * Ratio); Y < qFloor(R.Bottom * Ratio); ++Y)
        for (int X = qFloor(R.Left * Ratio); X < qFloor(R.Right * Ratio); ++X) {
            const TRgb C = ToRgb(Image.pixel(X, Y));
            ++T.Total;
            T.White += C == White;
            T.Lime += C == Lime;
            T.Red += C == Red;
        }
    return T;
}

// The device pixels of a logical rectangle, to compare parts of two pictures.
QImage DevicePixels(const QImage& Image, const TRect& R) {
    const qreal Ratio = Image.devicePixelRatio();
    return Image.copy(QRect(QPoint(qFloor(R.Left * Ratio), qFloor(R.Top * Ratio)),
                            QPoint(qFloor(R.Right * Ratio) - 1, qFloor(R.Bottom * Ratio) - 1)));
}

TRgb CellColor(int Col, int Row) {
    return Col % 2 == Row % 2 ? Black : White;
}

// The pixels at the far left, right, top and bottom of an ellipse whose bounding pixels are
// Left..Right-1 and Top..Bottom-1.
std::vector<QPoint> Extremes(const TRect& Box) {
    const int CX = (Box.Left + Box.Right - 1) / 2;
    const int CY = (Box.Top + Box.Bottom - 1) / 2;
    return {{Box.Left, CY}, {Box.Right - 1, CY}, {CX, Box.Top}, {CX, Box.Bottom - 1}};
}

std::string Where(QPoint P) {
    return "pixel (" + std::to_string(P.x()) + ", " + std::to_string(P.y()) + ")";
}

// A top-level view of the given size, not shown.
struct TView {
    explicit TView(int Width, int Height) : View(nullptr) { View.resize(Width, Height); }
    TVisualChessBoard View;
};

} // namespace

void PrintTo(const TRect& R, std::ostream* Os) {
    *Os << "{" << R.Left << ", " << R.Top << ", " << R.Right << ", " << R.Bottom << "}";
}

// ---------------------------------------------------------------------------------------------
// Geometry

struct TCellRectCase {
    int Width;
    int Height;
    int Col;
    int Row;
    TRect Expected; // Left, Top, Right, Bottom
};

class CellRect : public testing::TestWithParam<TCellRectCase> {};

// Every edge is the truncated product of the cell number with the real cell size, rows
// counted from the bottom; cells outside 1..8 lie outside the view.
TEST_P(CellRect, TruncatesTheRealProductAndCountsRowsFromTheBottom) {
    const TCellRectCase& C = GetParam();
    TView V(C.Width, C.Height);
    EXPECT_EQ(V.View.GetCellRect(C.Col, C.Row), C.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Views, CellRect,
    testing::Values(
        // cells of 67 pixels
        TCellRectCase{536, 536, 1, 1, {0, 469, 67, 536}},
        TCellRectCase{536, 536, 2, 1, {67, 469, 134, 536}},
        TCellRectCase{536, 536, 8, 8, {469, 0, 536, 67}},
        TCellRectCase{536, 536, 1, 8, {0, 0, 67, 67}},
        TCellRectCase{536, 536, 8, 1, {469, 469, 536, 536}},
        TCellRectCase{536, 536, 0, 0, {-67, 536, 0, 603}},
        TCellRectCase{536, 536, 9, 9, {536, -67, 603, 0}},
        // the largest board that shows whole
        TCellRectCase{1200, 1200, 1, 1, {0, 1050, 150, 1200}},
        TCellRectCase{1200, 1200, 8, 8, {1050, 0, 1200, 150}},
        // cells of 12.5 pixels: the fractions are cut, and row 1 still ends at the height
        TCellRectCase{100, 100, 1, 1, {0, 88, 12, 100}},
        TCellRectCase{100, 100, 2, 2, {12, 75, 25, 88}},
        TCellRectCase{100, 100, 3, 3, {25, 63, 37, 75}},
        TCellRectCase{100, 100, 8, 8, {87, 0, 100, 13}},
        // toward zero, not downward: -12.5 becomes -12
        TCellRectCase{100, 100, 0, 0, {-12, 100, 0, 112}},
        TCellRectCase{100, 100, -1, -1, {-25, 112, -12, 125}},
        // width and height apart
        TCellRectCase{200, 100, 1, 1, {0, 88, 25, 100}},
        TCellRectCase{200, 100, 8, 8, {175, 0, 200, 13}},
        // far outside, still exact
        TCellRectCase{1200, 1200, 1 << 20, 1, {157286250, 1050, 157286400, 1200}},
        TCellRectCase{1200, 1200, 1, -(1 << 20), {0, 157287600, 150, 157287750}},
        // beyond the int range the edges saturate instead of wrapping round
        TCellRectCase{1200, 1200, INT_MAX, INT_MIN, {INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
        TCellRectCase{1200, 1200, INT_MIN, INT_MAX, {INT_MIN, INT_MIN, INT_MIN, INT_MIN}},
        // a view with no area
        TCellRectCase{0, 0, 1, 1, {0, 0, 0, 0}}, TCellRectCase{0, 0, 8, 8, {0, 0, 0, 0}}));

// Neighbouring cells share their edge coordinates, and the 64 cells cover the view exactly,
// whatever its size.
TEST(CellRectTiling, CellsShareEdgesAndCoverTheView) {
    const std::vector<QSize> Sizes{{536, 536}, {100, 100}, {1201, 1199}, {13, 21}, {7, 7}, {1, 1}};
    for (const QSize& Size : Sizes) {
        SCOPED_TRACE(std::to_string(Size.width()) + " x " + std::to_string(Size.height()));
        TView V(Size.width(), Size.height());
        for (int Row = 1; Row <= 8; ++Row)
            for (int Col = 1; Col <= 8; ++Col) {
                SCOPED_TRACE("cell " + std::to_string(Col) + ", " + std::to_string(Row));
                const TRect R = V.View.GetCellRect(Col, Row);
                if (Col == 1)
                    EXPECT_EQ(R.Left, 0);
                else
                    EXPECT_EQ(R.Left, V.View.GetCellRect(Col - 1, Row).Right);
                if (Col == 8) {
                    EXPECT_EQ(R.Right, Size.width());
                }
                if (Row == 1)
                    EXPECT_EQ(R.Bottom, Size.height());
                else
                    EXPECT_EQ(R.Bottom, V.View.GetCellRect(Col, Row - 1).Top);
                if (Row == 8) {
                    EXPECT_EQ(R.Top, 0);
                }
            }
    }
}

struct TPointCase {
    int Width;
    int Height;
    int X;
    int Y;
    int Col;
    int Row;
};

void PrintTo(const TPointCase& C, std::ostream* Os) {
    *Os << C.Width << " x " << C.Height << " view, point (" << C.X << ", " << C.Y << ")";
}

class PointCell : public testing::TestWithParam<TPointCase> {};

// The quotient of the point by the real cell size, cut toward zero, with nothing clamped.
TEST_P(PointCell, CutsTheQuotientTowardZero) {
    const TPointCase& C = GetParam();
    TView V(C.Width, C.Height);
    int Col = -12345;
    int Row = -12345;
    V.View.PointToCell(C.X, C.Y, Col, Row);
    EXPECT_EQ(Col, C.Col);
    EXPECT_EQ(Row, C.Row);
}

INSTANTIATE_TEST_SUITE_P(
    Points, PointCell,
    testing::Values(
        // corners and edges of the 536 view
        TPointCase{536, 536, 0, 0, 1, 8}, TPointCase{536, 536, 535, 535, 8, 1},
        TPointCase{536, 536, 67, 469, 2, 1}, TPointCase{536, 536, 66, 468, 1, 2},
        TPointCase{536, 536, 535, 0, 8, 8}, TPointCase{536, 536, 0, 535, 1, 1},
        // on and beyond the right and bottom edges
        TPointCase{536, 536, 536, 0, 9, 8}, TPointCase{536, 536, 0, 536, 1, 0},
        TPointCase{536, 536, 603, 603, 10, -1},
        // less than a cell to the left or above still gives column 1 or row 8
        TPointCase{536, 536, -1, -1, 1, 8}, TPointCase{536, 536, -66, -66, 1, 8},
        TPointCase{536, 536, -67, -67, 0, 9}, TPointCase{536, 536, -134, -134, -1, 10},
        // cells of 12.5 pixels
        TPointCase{100, 100, 12, 12, 1, 8}, TPointCase{100, 100, 13, 13, 2, 7},
        TPointCase{100, 100, 99, 99, 8, 1}, TPointCase{100, 100, 100, 100, 9, 0},
        TPointCase{200, 100, 25, 87, 2, 2},
        // huge coordinates: exact in 64 bits
        TPointCase{536, 536, INT_MAX, INT_MAX, 32051995, -32051986},
        TPointCase{536, 536, INT_MIN, INT_MIN, -32051993, 32052002},
        // ... and saturated where even the cell number leaves the int range
        TPointCase{1, 1, INT_MAX, INT_MAX, INT_MAX, INT_MIN},
        TPointCase{1, 1, INT_MIN, INT_MIN, INT_MIN, INT_MAX},
        // a view with no width or height has no inside: every point is beyond its right and
        // bottom edges, or left of and above it
        TPointCase{0, 0, 0, 0, 9, 0}, TPointCase{0, 0, 100, 100, 9, 0},
        TPointCase{0, 0, -5, -5, 0, 9}, TPointCase{0, 0, INT_MAX, INT_MIN, 9, 9},
        TPointCase{0, 536, 10, 10, 9, 8}, TPointCase{536, 0, 10, 10, 1, 0}));

// Where the view's size is a multiple of 8, each pixel lies in the cell PointToCell names.
TEST(PointCellAgreement, EveryPixelMapsToTheCellWhoseRectangleHoldsIt) {
    for (int Size : {536, 1200, 64}) {
        SCOPED_TRACE(std::to_string(Size));
        TView V(Size, Size);
        for (int P = 0; P < Size; ++P) {
            int Col = 0;
            int Row = 0;
            V.View.PointToCell(P, P, Col, Row);
            ASSERT_GE(Col, 1);
            ASSERT_LE(Col, 8);
            ASSERT_GE(Row, 1);
            ASSERT_LE(Row, 8);
            const TRect R = V.View.GetCellRect(Col, Row);
            ASSERT_TRUE(R.Left <= P && P < R.Right) << "x " << P << " column " << Col;
            ASSERT_TRUE(R.Top <= P && P < R.Bottom) << "y " << P << " row " << Row;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The surface

// It is made at the view's size on first need, in device pixels; a Refresh makes it anew when
// the view has grown past it and draws the whole board on it, and a smaller view keeps it.
TEST(Surface, IsMadeAtTheViewsSizeAndGrowsWithIt) {
    TView V(536, 536);
    EXPECT_DOUBLE_EQ(V.View.devicePixelRatioF(), ExpectedRatio);
    const QImage& First = V.View.Surface();
    ASSERT_FALSE(First.isNull());
    EXPECT_EQ(First.size(), QSize(qCeil(536 * ExpectedRatio), qCeil(536 * ExpectedRatio)));
    EXPECT_DOUBLE_EQ(First.devicePixelRatio(), ExpectedRatio);

    V.View.Board->NewGame();
    struct TStep {
        QSize View;
        QSize Surface;    // in logical pixels
        bool CellsOfArea; // large enough to find the black man on (8, 7) at its cell's centre
    };
    // clang-format off
    const TStep Steps[] = {
        {{100, 300}, {536, 536}, false},    // smaller: kept
        {{0, 0}, {536, 536}, false},        // no area: kept
        {{600, 536}, {600, 536}, true},     // wider only: made anew at the view's size
        {{536, 1200}, {536, 1200}, true},   // taller only: made anew, narrower than before
        {{1200, 1200}, {1200, 1200}, true},
        {{536, 536}, {1200, 1200}, true},   // back to the start: kept
    };
    // clang-format on
    for (const TStep& S : Steps) {
        SCOPED_TRACE(std::to_string(S.View.width()) + " x " + std::to_string(S.View.height()));
        V.View.resize(S.View);
        V.View.Refresh();
        EXPECT_EQ(V.View.Surface().size(), QSize(qCeil(S.Surface.width() * ExpectedRatio),
                                                 qCeil(S.Surface.height() * ExpectedRatio)));
        if (S.CellsOfArea) {
            const TRect R = V.View.GetCellRect(8, 7);
            EXPECT_EQ(At(V.View.Surface(), (R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2), Black);
        }
    }
}

// A view with no area makes no surface and draws nothing, without crashing; once it has an
// area, the first drawing makes the surface at that size.
TEST(Surface, ZeroSizeViewDrawsNothingUntilItHasAnArea) {
    for (const QSize& Size : {QSize(0, 0), QSize(0, 536), QSize(536, 0)}) {
        SCOPED_TRACE(std::to_string(Size.width()) + " x " + std::to_string(Size.height()));
        TView V(Size.width(), Size.height());
        V.View.Board->NewGame();
        V.View.Refresh();
        V.View.DrawDraught(2, 1, ColorWhite, DraughtKing);
        V.View.MarkMove(2, 1);
        V.View.MarkCapture(2, 1);
        V.View.ShowMoves(TBoardPosList{{2, 1}}, TBoardPosList{{3, 2}});
        EXPECT_TRUE(V.View.Surface().isNull());

        V.View.resize(536, 536);
        V.View.Refresh();
        EXPECT_EQ(V.View.Surface().size(),
                  QSize(qCeil(536 * ExpectedRatio), qCeil(536 * ExpectedRatio)));
        EXPECT_EQ(At(V.View.Surface(), 100, 502), White); // the man drawn by that Refresh
        EXPECT_EQ(At(V.View.Surface(), 72, 502), Silver);
    }
}

// The view makes its own board model, empty, and keeps it.
TEST(Surface, NewViewHoldsAnEmptyBoard) {
    TView V(536, 536);
    ASSERT_NE(V.View.Board, nullptr);
    for (int Row = 1; Row <= 8; ++Row)
        for (int Col = 1; Col <= 8; ++Col)
            EXPECT_EQ(V.View.Board->GetDraught(Col, Row), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Board pixels

// Each cell is filled in its colour right up to, and not past, its own edges; (1, 1) and
// (8, 8) are black, (1, 8) and (8, 1) white.
TEST(BoardPixels, CellsAreChequeredUpToTheirEdges) {
    TView Views[] = {TView(536, 536), TView(100, 100), TView(203, 117)};
    for (TView& V : Views) {
        const int W = V.View.width();
        const int H = V.View.height();
        SCOPED_TRACE(std::to_string(W) + " x " + std::to_string(H));
        V.View.Refresh();
        const QImage& S = V.View.Surface();
        for (int Row = 1; Row <= 8; ++Row)
            for (int Col = 1; Col <= 8; ++Col) {
                SCOPED_TRACE("cell " + std::to_string(Col) + ", " + std::to_string(Row));
                const TRect R = V.View.GetCellRect(Col, Row);
                // The corner pixels, kept clear of the frame on the view's outermost pixels.
                const int L = std::max(R.Left, 1);
                const int T = std::max(R.Top, 1);
                const int Ri = std::min(R.Right - 1, W - 2);
                const int Bi = std::min(R.Bottom - 1, H - 2);
                for (QPoint P : {QPoint(L, T), QPoint(Ri, T), QPoint(L, Bi), QPoint(Ri, Bi)})
                    EXPECT_EQ(At(S, P.x(), P.y()), CellColor(Col, Row)) << Where(P);
            }
        EXPECT_EQ(At(S, 2, H - 2), Black);     // (1, 1)
        EXPECT_EQ(At(S, W - 2, 2), Black);     // (8, 8)
        EXPECT_EQ(At(S, 2, 2), White);         // (1, 8)
        EXPECT_EQ(At(S, W - 2, H - 2), White); // (8, 1)
    }
}

// A one-pixel black frame on the outermost pixels; the pixels just inside keep the cell colour.
TEST(BoardPixels, FrameIsOnePixelOnTheOutermostPixels) {
    TView V(536, 536);
    V.View.Refresh();
    const QImage& S = V.View.Surface();
    for (int P = 0; P < 536; ++P) {
        SCOPED_TRACE(P);
        EXPECT_EQ(At(S, P, 0), Black);
        EXPECT_EQ(At(S, P, 535), Black);
        EXPECT_EQ(At(S, 0, P), Black);
        EXPECT_EQ(At(S, 535, P), Black);
    }
    // Beside the white cells (1, 8) and (8, 1), inside the frame.
    EXPECT_EQ(At(S, 30, 1), White);
    EXPECT_EQ(At(S, 1, 30), White);
    EXPECT_EQ(At(S, 500, 534), White);
    EXPECT_EQ(At(S, 534, 500), White);
}

// After a new game and Refresh: a man on every white cell of rows 1-3 (white) and 6-8 (black),
// nothing on rows 4 and 5 nor on any black cell.
TEST(BoardPixels, RefreshDrawsThePiecesOfTheModel) {
    TView V(536, 536);
    V.View.Board->NewGame();
    V.View.Refresh();
    const QImage& S = V.View.Surface();
    for (int Row = 1; Row <= 8; ++Row)
        for (int Col = 1; Col <= 8; ++Col) {
            SCOPED_TRACE("cell " + std::to_string(Col) + ", " + std::to_string(Row));
            const TRect R = V.View.GetCellRect(Col, Row);
            const TRect Disc{R.Left + 5, R.Top + 5, R.Right - 5, R.Bottom - 5};
            const QPoint Left = Extremes(Disc)[0];
            const QPoint Centre = CellCentre(V.View, Col, Row);
            const bool Piece = CellColor(Col, Row) == White && (Row <= 3 || Row >= 6);
            if (Piece) {
                EXPECT_EQ(At(S, Left.x(), Left.y()), Silver);
                EXPECT_EQ(At(S, Centre.x(), Centre.y()), Row <= 3 ? White : Black);
            } else {
                EXPECT_EQ(At(S, Left.x(), Left.y()), CellColor(Col, Row));
                EXPECT_EQ(At(S, Centre.x(), Centre.y()), CellColor(Col, Row));
            }
        }
}

// A Refresh after a change shows the model as it now stands: the old pieces are painted over.
TEST(BoardPixels, RefreshPaintsOverPiecesThatLeft) {
    TView V(536, 536);
    V.View.Board->NewGame();
    V.View.Refresh();
    ASSERT_TRUE(V.View.Board->MoveDraught(2, 3, 1, 4));
    V.View.Refresh();
    const QImage& S = V.View.Surface();
    const TRect From = V.View.GetCellRect(2, 3);
    const TRect To = V.View.GetCellRect(1, 4);
    EXPECT_EQ(At(S, From.Left + 5, (From.Top + From.Bottom) / 2), White);
    EXPECT_EQ(At(S, To.Left + 5, (To.Top + To.Bottom) / 2), Silver);
}

// Refresh may copy a cell with its piece from a picture drawn once; it must be exactly what
// DrawDraught draws in place, for every kind of piece on both cell colours, at every size the
// view passes through.
TEST(BoardPixels, RefreshDrawsEachPieceAsDrawDraughtDoes) {
    const auto Kind = [](int Col, int Row) { return (Row - 1) * 8 + Col - 1; };
    TView Refreshed(1200, 1200);
    for (int Row = 1; Row <= 8; ++Row)
        for (int Col = 1; Col <= 8; ++Col)
            Refreshed.View.Board->AddDraught(Col, Row, Kind(Col, Row) % 2, Kind(Col, Row) / 2 % 2);
    for (const QSize& Size : {QSize(1200, 1200), QSize(536, 536), QSize(601, 599), QSize(203, 157),
                              QSize(1200, 1200)}) {
        SCOPED_TRACE(std::to_string(Size.width()) + " x " + std::to_string(Size.height()));
        Refreshed.View.resize(Size);
        Refreshed.View.Refresh();
        TView Drawn(Size.width(), Size.height());
        Drawn.View.Refresh();
        for (int Row = 1; Row <= 8; ++Row)
            for (int Col = 1; Col <= 8; ++Col)
                Drawn.View.DrawDraught(Col, Row, Kind(Col, Row) % 2, Kind(Col, Row) / 2 % 2);
        const TRect Whole{0, 0, Size.width(), Size.height()};
        EXPECT_TRUE(DevicePixels(Refreshed.View.Surface(), Whole) ==
                    DevicePixels(Drawn.View.Surface(), Whole));
    }
}

namespace {
struct TPieceCase {
    const char* Name;
    int Color;
    int King;
    TRgb Fill;
    bool Ring;
};
} // namespace

class PiecePixels : public testing::TestWithParam<TPieceCase> {};

// On (2, 1) of the 536 view: the disc in (72, 474, 129, 531) outlined in silver and filled in
// the piece's colour, the king's ring in (83, 485, 118, 520), the cell around them untouched.
TEST_P(PiecePixels, DiscAndRingSitWhereTheCellSays) {
    const TPieceCase& C = GetParam();
    TView V(536, 536);
    V.View.Refresh();
    V.View.DrawDraught(2, 1, C.Color, C.King);
    const QImage& S = V.View.Surface();

    for (QPoint P : Extremes({72, 474, 129, 531}))
        EXPECT_EQ(At(S, P.x(), P.y()), Silver) << "disc outline at " << Where(P);
    for (QPoint P : Extremes({83, 485, 118, 520}))
        EXPECT_EQ(At(S, P.x(), P.y()), C.Ring ? Silver : C.Fill) << "ring at " << Where(P);
    // Between the disc's outline and the ring, and at the centre.
    for (QPoint P : {QPoint(78, 502), QPoint(122, 502), QPoint(100, 480), QPoint(100, 502)})
        EXPECT_EQ(At(S, P.x(), P.y()), C.Fill) << "fill at " << Where(P);
    // Outside the disc: the white cell, and the black neighbours untouched.
    for (QPoint P : {QPoint(68, 502), QPoint(132, 502), QPoint(100, 471), QPoint(100, 534),
                     QPoint(70, 472), QPoint(131, 533)})
        EXPECT_EQ(At(S, P.x(), P.y()), White) << "cell at " << Where(P);
    EXPECT_EQ(At(S, 66, 502), Black);
    EXPECT_EQ(At(S, 134, 502), Black);
    EXPECT_EQ(At(S, 100, 468), Black);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, PiecePixels,
    testing::Values(TPieceCase{"WhiteMan", ColorWhite, DraughtMan, White, false},
                    TPieceCase{"BlackMan", ColorBlack, DraughtMan, Black, false},
                    TPieceCase{"WhiteKing", ColorWhite, DraughtKing, White, true},
                    TPieceCase{"BlackKing", ColorBlack, DraughtKing, Black, true},
                    TPieceCase{"AnyOtherColourIsBlack", 7, DraughtMan, Black, false},
                    TPieceCase{"OnlyKingFlagOneRings", ColorWhite, 2, White, false}),
    CaseName);

// ---------------------------------------------------------------------------------------------
// Marks

// The area well inside the ring of a mark on (2, 1) of the 536 view.
constexpr TRect MarkInside{85, 487, 116, 518};

namespace {
struct TMarkCase {
    const char* Name;
    std::function<void(TVisualChessBoard&)> Draw;
    TRgb Outline;
    bool LimeInside;
    bool RedInside;
};
} // namespace

class MarkPixels : public testing::TestWithParam<TMarkCase> {};

// A mark is a thin ring and a cross-hatch of its colour with the white cell showing between the
// hatch lines; where a cell is in both lists the red capture mark lies over the lime one.
TEST_P(MarkPixels, HatchLetsTheCellShowThrough) {
    const TMarkCase& C = GetParam();
    TView V(536, 536);
    V.View.Refresh();
    C.Draw(V.View);
    const QImage& S = V.View.Surface();

    for (QPoint P : Extremes({72, 474, 129, 531})) {
        const TRgb Got = At(S, P.x(), P.y());
        EXPECT_TRUE(Near(Got, C.Outline))
            << "ring at " << Where(P) << " is " << testing::PrintToString(Got);
    }
    const TTally T = Tally(S, MarkInside);
    EXPECT_GT(T.White, T.Total / 4) << "the cell shows between the hatch lines";
    EXPECT_EQ(T.Lime > 0, C.LimeInside);
    EXPECT_EQ(T.Red > 0, C.RedInside);
    EXPECT_EQ(T.White + T.Lime + T.Red, T.Total) << "inside, only hatch lines and the cell";
    // The thin ring leaves the cell around it alone.
    EXPECT_EQ(At(S, 69, 502), White);
    EXPECT_EQ(At(S, 100, 471), White);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, MarkPixels,
    testing::Values(TMarkCase{"MarkMoveIsLime", [](TVisualChessBoard& V) { V.MarkMove(2, 1); },
                              Lime, true, false},
                    TMarkCase{"MarkCaptureIsRed", [](TVisualChessBoard& V) { V.MarkCapture(2, 1); },
                              Red, false, true},
                    TMarkCase{"ShowMovesMarksQuietMovesInLime",
                              [](TVisualChessBoard& V) {
                                  V.ShowMoves(TBoardPosList{{2, 1}}, std::nullopt);
                              },
                              Lime, true, false},
                    TMarkCase{"ShowMovesMarksLandingsInRed",
                              [](TVisualChessBoard& V) {
                                  V.ShowMoves(std::nullopt, TBoardPosList{{2, 1}});
                              },
                              Red, false, true},
                    TMarkCase{"RedIsDrawnOverLime",
                              [](TVisualChessBoard& V) {
                                  V.ShowMoves(TBoardPosList{{2, 1}}, TBoardPosList{{2, 1}});
                              },
                              Red, false, true}),
    CaseName);

// Between the hatch lines lies whatever was beneath, not a background of the toolkit's: on a
// black cell the gaps stay black.
TEST(Marks, HatchGapsShowTheCellBeneathWhateverItsColour) {
    TView V(536, 536);
    V.View.Refresh();
    V.View.MarkMove(1, 1);
    V.View.MarkCapture(3, 1);
    const QImage& S = V.View.Surface();
    for (int Col : {1, 3}) {
        SCOPED_TRACE(Col);
        const TRect R = V.View.GetCellRect(Col, 1);
        const TRect Inside{R.Left + 18, R.Top + 18, R.Right - 18, R.Bottom - 18};
        const TTally T = Tally(S, Inside);
        int Blacks = 0;
        const QImage Part = DevicePixels(S, Inside);
        for (int Y = 0; Y < Part.height(); ++Y)
            for (int X = 0; X < Part.width(); ++X)
                Blacks += ToRgb(Part.pixel(X, Y)) == Black;
        EXPECT_EQ(T.White, 0);
        EXPECT_GT(Blacks, T.Total / 4);
        EXPECT_GT(Col == 1 ? T.Lime : T.Red, 0);
        EXPECT_EQ(Blacks + T.Lime + T.Red, T.Total);
    }
}

// Every entry of each list is marked, each in its own colour, and no other cell is touched.
TEST(Marks, ShowMovesMarksEveryEntryOfBothLists) {
    TView V(536, 536);
    V.View.Board->NewGame();
    V.View.Refresh();
    const QImage Before = V.View.Surface().copy();
    const TBoardPosList Moves{{1, 4}, {3, 4}, {7, 4}};
    const TBoardPosList Landings{{2, 5}, {8, 5}};
    V.View.ShowMoves(Moves, Landings);
    const QImage& S = V.View.Surface();
    for (int Row = 1; Row <= 8; ++Row)
        for (int Col = 1; Col <= 8; ++Col) {
            SCOPED_TRACE("cell " + std::to_string(Col) + ", " + std::to_string(Row));
            const TRect R = V.View.GetCellRect(Col, Row);
            const TRect Inside{R.Left + 13, R.Top + 13, R.Right - 13, R.Bottom - 13};
            const TTally T = Tally(S, Inside);
            const bool Lime = IndexOfPos(Col, Row, Moves) >= 0;
            const bool Red = IndexOfPos(Col, Row, Landings) >= 0;
            EXPECT_EQ(T.Lime > 0, Lime);
            EXPECT_EQ(T.Red > 0, Red);
            if (!Lime && !Red) {
                EXPECT_EQ(DevicePixels(S, R), DevicePixels(Before, R));
            }
        }
}

namespace {
// The longest run of device pixels of a colour in Image that steps by (DX, DY).
int LongestRun(const QImage& Image, TRgb Colour, int DX, int DY) {
    const auto Is = [&](int X, int Y) {
        return Image.rect().contains(X, Y) && ToRgb(Image.pixel(X, Y)) == Colour;
    };
    int Longest = 0;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            if (Is(X, Y) && !Is(X - DX, Y - DY)) {
                int Run = 1;
                while (Is(X + Run * DX, Y + Run * DY))
                    ++Run;
                Longest = std::max(Longest, Run);
            }
    return Longest;
}
} // namespace

// The hatch of either mark is a cross of diagonal lines, whatever the cell size and the screen's
// ratio: inside the ring its colour runs far along both diagonals, and straight across or down
// no further than where two lines cross. Upright lines, or one diagonal alone, make another
// mark that the other tests of the marks would still take for a hatch.
TEST(Marks, HatchIsMadeOfBothDiagonalsOnly) {
    using TMark = void (TVisualChessBoard::*)(int, int);
    const std::pair<TMark, TRgb> Marks[] = {{&TVisualChessBoard::MarkMove, Lime},
                                            {&TVisualChessBoard::MarkCapture, Red}};
    for (int Size : {536, 1200, 203})
        for (const auto& [Mark, Colour] : Marks) {
            SCOPED_TRACE(std::to_string(Size) + " view, " + testing::PrintToString(Colour));
            TView V(Size, Size);
            V.View.Refresh();
            (V.View.*Mark)(2, 1);
            // The square inscribed in the ring, two pixels clear of it.
            const TRect Cell = V.View.GetCellRect(2, 1);
            const int Half = int((Cell.Right - Cell.Left - 10) / 2 / std::sqrt(2.0)) - 2;
            const QPoint C = CellCentre(V.View, 2, 1);
            const QImage Inside = DevicePixels(
                V.View.Surface(), {C.x() - Half, C.y() - Half, C.x() + Half, C.y() + Half});
            const int Crossing = qCeil(3 * V.View.Surface().devicePixelRatio()) - 1;
            EXPECT_LE(LongestRun(Inside, Colour, 1, 0), Crossing) << "a run across";
            EXPECT_LE(LongestRun(Inside, Colour, 0, 1), Crossing) << "a run down";
            EXPECT_GE(LongestRun(Inside, Colour, 1, 1), Inside.width() / 2) << "down to the right";
            EXPECT_GE(LongestRun(Inside, Colour, 1, -1), Inside.width() / 2) << "up to the right";
        }
}

// Absent and empty lists draw nothing at all.
TEST(Marks, AbsentOrEmptyListsLeaveTheSurfaceUnchanged) {
    TView V(536, 536);
    V.View.Board->NewGame();
    V.View.Refresh();
    const QImage Before = V.View.Surface().copy();
    V.View.ShowMoves(std::nullopt, std::nullopt);
    EXPECT_EQ(V.View.Surface(), Before);
    V.View.ShowMoves(TBoardPosList{}, TBoardPosList{});
    EXPECT_EQ(V.View.Surface(), Before);
    V.View.ShowMoves(TBoardPosList{}, std::nullopt);
    EXPECT_EQ(V.View.Surface(), Before);
}

// ---------------------------------------------------------------------------------------------
// What the widget shows

namespace {

// A shown top-level view with a background colour of its own, so the area beyond the surface
// can be told from the board.
struct TShownView {
    explicit TShownView(int Size) : View(nullptr) {
        QPalette P = View.palette();
        P.setColor(QPalette::Window, QColor(10, 20, 30));
        View.setPalette(P);
        View.resize(Size, Size);
        View.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&View));
    }
    QImage Shown() { return View.grab().toImage(); }
    TVisualChessBoard View;
};

constexpr TRgb Background{10, 20, 30};

} // namespace

// The window system may ask for the view again at any time; it shows the retained surface,
// marks included, and only the next Refresh removes them.
TEST(Shown, MarksSurviveHideAndShowAndVanishAtRefresh) {
    TShownView V(536);
    V.View.Board->NewGame();
    V.View.Refresh();
    V.View.ShowMoves(TBoardPosList{{1, 4}}, TBoardPosList{{3, 4}});
    V.View.hide();
    QCoreApplication::processEvents();
    V.View.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&V.View));

    const TRect Lime4 = V.View.GetCellRect(1, 4);
    const TRect Red4 = V.View.GetCellRect(3, 4);
    const auto Inside = [](TRect R) {
        return TRect{R.Left + 13, R.Top + 13, R.Right - 13, R.Bottom - 13};
    };
    QImage Shown = V.Shown();
    EXPECT_GT(Tally(Shown, Inside(Lime4)).Lime, 0);
    EXPECT_GT(Tally(Shown, Inside(Red4)).Red, 0);

    V.View.Refresh();
    Shown = V.Shown();
    EXPECT_EQ(Tally(Shown, Inside(Lime4)).Lime, 0);
    EXPECT_EQ(Tally(Shown, Inside(Red4)).Red, 0);
    EXPECT_EQ(Shown, V.Shown()); // showing does not draw
    EXPECT_EQ(At(Shown, Lime4.Left + 20, Lime4.Top + 20), White);
}

// A view grown past its surface shows the old picture, and beyond it the widget's own
// background, until the next Refresh makes the surface anew at the view's size and draws the
// whole board on it.
TEST(Shown, ViewGrownPastItsSurfaceIsDrawnWholeByTheNextRefresh) {
    TShownView V(536);
    V.View.Refresh();
    V.View.resize(600, 600);
    const QPoint Outside[] = {{536, 10}, {550, 300}, {599, 599}, {10, 536}, {300, 599}};
    const QImage Before = V.Shown();
    for (QPoint P : Outside)
        EXPECT_EQ(At(Before, P.x(), P.y()), Background) << Where(P);

    V.View.Refresh();
    const QImage Shown = V.Shown();
    ASSERT_EQ(Shown.size(), QSize(qCeil(600 * ExpectedRatio), qCeil(600 * ExpectedRatio)));
    // The cells follow the new size: (1, 2) and (7, 7) of the 600 view; the old frame was
    // painted over by (8, 5) and (2, 1), and the new frame lies on the outermost pixels of white
    // cells.
    EXPECT_EQ(At(Shown, 70, 460), White);
    EXPECT_EQ(At(Shown, 500, 100), Black);
    EXPECT_EQ(At(Shown, 535, 260), White);
    EXPECT_EQ(At(Shown, 100, 535), White);
    for (QPoint P : {QPoint(0, 190), QPoint(599, 260), QPoint(190, 0), QPoint(260, 599)})
        EXPECT_EQ(At(Shown, P.x(), P.y()), Black) << Where(P);
    for (QPoint P : Outside)
        EXPECT_NE(At(Shown, P.x(), P.y()), Background) << Where(P);
}

// A view shrunk below its surface draws into the top-left part of it, frame and all.
TEST(Shown, ViewSmallerThanItsSurfaceDrawsInItsCorner) {
    TShownView V(536);
    V.View.Refresh();
    V.View.resize(400, 400);
    V.View.Refresh();
    const QImage Shown = V.Shown();
    ASSERT_EQ(Shown.size(), QSize(qCeil(400 * ExpectedRatio), qCeil(400 * ExpectedRatio)));
    EXPECT_EQ(At(Shown, 399, 200), Black);
    EXPECT_EQ(At(Shown, 200, 399), Black);
    EXPECT_EQ(At(Shown, 398, 398), White); // (8, 1) of the 400 view
    EXPECT_EQ(At(V.View.Surface(), 398, 398), White);
}

namespace {
struct TDrawCase {
    const char* Name;
    std::function<void(TVisualChessBoard&)> Draw;
};
} // namespace

class ShownAnew : public testing::TestWithParam<TDrawCase> {};

// Every drawing operation has the widget painted again, so the screen catches up with the
// surface without anyone asking.
TEST_P(ShownAnew, DrawingSchedulesAPaint) {
    TShownView V(536);
    V.View.Refresh();
    QCoreApplication::processEvents();

    TPaintWatch Watch(V.View);
    GetParam().Draw(V.View);
    EXPECT_TRUE(Watch.WaitForPaint());
}

INSTANTIATE_TEST_SUITE_P(
    Operations, ShownAnew,
    testing::Values(TDrawCase{"Refresh",
                              [](TVisualChessBoard& V) {
                                  V.Board->AddDraught(2, 1, ColorWhite, DraughtMan);
                                  V.Refresh();
                              }},
                    TDrawCase{
                        "DrawDraught",
                        [](TVisualChessBoard& V) { V.DrawDraught(2, 1, ColorBlack, DraughtKing); }},
                    TDrawCase{"MarkMove", [](TVisualChessBoard& V) { V.MarkMove(2, 1); }},
                    TDrawCase{"MarkCapture", [](TVisualChessBoard& V) { V.MarkCapture(2, 1); }},
                    TDrawCase{"ShowMoves",
                              [](TVisualChessBoard& V) {
                                  V.ShowMoves(TBoardPosList{{2, 1}}, std::nullopt);
                              }}),
    CaseName);

// Marking a piece's moves shows anew only the marked cells, not the whole board.
TEST(Shown, ShowMovesRepaintsOnlyTheMarkedCells) {
    TShownView V(536);
    V.View.Board->NewGame();
    V.View.Refresh();
    QCoreApplication::processEvents();

    QRegion Painted;
    {
        TPaintWatch Watch(V.View);
        V.View.ShowMoves(TBoardPosList{{1, 4}, {3, 4}}, std::nullopt);
        EXPECT_TRUE(Watch.WaitForPaint());
        Painted = Watch.Painted;
    }

    QRegion Cells;
    QRegion Around; // a pixel more, where a fractional ratio rounds outward
    for (const TRect R : {V.View.GetCellRect(1, 4), V.View.GetCellRect(3, 4)}) {
        Cells += QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
        Around += QRect(R.Left - 1, R.Top - 1, R.Right - R.Left + 2, R.Bottom - R.Top + 2);
    }
    EXPECT_TRUE((Cells - Painted).isEmpty());
    EXPECT_TRUE((Painted - Around).isEmpty());
}

namespace {
struct TMoveCase {
    const char* Name;
    TBoardPosList Marked; // shown before the move, wiped by it
    std::function<void(TChessBoard&)> Play;
    TBoardPosList Changed; // every cell whose pixels the move changes, marks included
};
} // namespace

class MoveShown : public testing::TestWithParam<TMoveCase> {};

// A move's Refresh has the window system show anew only the cells it changed, and what the
// screen then holds is the whole surface, as a full repaint would show it.
TEST_P(MoveShown, PaintsOnlyTheChangedCellsAndTheScreenMatchesTheSurface) {
    const TMoveCase& C = GetParam();
    TShownView V(536);
    V.View.Board->NewGame();
    V.View.Board->AddDraught(5, 4, ColorBlack, DraughtMan); // to be jumped
    V.View.Refresh();
    V.View.ShowMoves(C.Marked, std::nullopt);
    QCoreApplication::processEvents();

    QRegion Painted;
    {
        TPaintWatch Watch(V.View);
        C.Play(*V.View.Board);
        V.View.Refresh();
        EXPECT_TRUE(Watch.WaitForPaint());
        Painted = Watch.Painted;
    }
    QRegion Cells;
    QRegion Around; // a pixel more, where a fractional ratio rounds outward
    for (const TBoardPos& Pos : C.Changed) {
        const TRect R = V.View.GetCellRect(Pos.Col, Pos.Row);
        Cells += QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
        Around += QRect(R.Left - 1, R.Top - 1, R.Right - R.Left + 2, R.Bottom - R.Top + 2);
    }
    EXPECT_TRUE((Cells - Painted).isEmpty());
    EXPECT_TRUE((Painted - Around).isEmpty());

    // The window's backing store holds what the paints left, not a fresh paint of the whole.
    const auto* Stored = dynamic_cast<const QImage*>(V.View.backingStore()->paintDevice());
    ASSERT_NE(Stored, nullptr);
    const QImage Screen = Stored->convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(Screen.size(), QSize(qCeil(536 * ExpectedRatio), qCeil(536 * ExpectedRatio)));
    EXPECT_TRUE(Screen == V.View.Surface().convertToFormat(QImage::Format_RGB32));
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MoveShown,
    testing::Values(TMoveCase{"Quiet", TBoardPosList{},
                              [](TChessBoard& B) { B.MoveDraught(2, 3, 1, 4); },
                              TBoardPosList{{2, 3}, {1, 4}}},
                    TMoveCase{"QuietWithItsMarks", TBoardPosList{{1, 4}, {3, 4}},
                              [](TChessBoard& B) { B.MoveDraught(2, 3, 1, 4); },
                              TBoardPosList{{2, 3}, {1, 4}, {3, 4}}},
                    TMoveCase{"MarksOfAnotherPieceWiped", TBoardPosList{{7, 4}},
                              [](TChessBoard& B) { B.MoveDraught(2, 3, 1, 4); },
                              TBoardPosList{{2, 3}, {1, 4}, {7, 4}}},
                    TMoveCase{"Jump", TBoardPosList{{6, 5}},
                              [](TChessBoard& B) {
                                  B.MoveDraught(4, 3, 6, 5);
                                  B.RemoveDraught(5, 4);
                              },
                              TBoardPosList{{4, 3}, {5, 4}, {6, 5}}}),
    CaseName);

// Moved to a screen of another density, the view paints the same board and marks at that
// screen's ratio, not the old picture scaled. Needs two screens of different ratios (the
// offscreen platform's configfile option).
TEST(Shown, ViewMovedToADenserScreenPaintsAtItsRatio) {
    TShownView V(200);
    const qreal Old = V.View.devicePixelRatioF();
    const QList<QScreen*> Screens = QGuiApplication::screens();
    const auto Other = std::find_if(Screens.begin(), Screens.end(),
                                    [&](QScreen* S) { return S->devicePixelRatio() != Old; });
    if (Other == Screens.end())
        GTEST_SKIP() << "one density only";
    V.View.Board->NewGame();
    V.View.Refresh();
    V.View.MarkCapture(1, 4);
    V.View.move((*Other)->geometry().topLeft());
    ASSERT_TRUE(QTest::qWaitFor([&] { return V.View.devicePixelRatioF() != Old; }));
    const qreal Ratio = V.View.devicePixelRatioF();

    const QImage Shown = V.Shown();
    EXPECT_DOUBLE_EQ(Shown.devicePixelRatio(), Ratio);
    EXPECT_DOUBLE_EQ(V.View.Surface().devicePixelRatio(), Ratio);
    EXPECT_EQ(V.View.Surface().size(), QSize(qCeil(200 * Ratio), qCeil(200 * Ratio)));
    EXPECT_EQ(V.View.MarkOn(1, 4), TVisualChessBoard::TMarkKind::Capture);

    // What a view made on the dense screen draws.
    TShownView Fresh(200);
    Fresh.View.move((*Other)->geometry().topLeft());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Fresh.View.devicePixelRatioF() == Ratio; }));
    Fresh.View.Board->NewGame();
    Fresh.View.Refresh();
    Fresh.View.MarkCapture(1, 4);
    EXPECT_TRUE(Shown == Fresh.Shown());
}

// ---------------------------------------------------------------------------------------------
// Mouse

namespace {

struct TMouseRecord {
    std::string Signal;
    Qt::MouseButton Button = Qt::NoButton;
    Qt::KeyboardModifiers Shift;
    int X = 0;
    int Y = 0;

    friend bool operator==(const TMouseRecord&, const TMouseRecord&) = default;
    friend void PrintTo(const TMouseRecord& R, std::ostream* Os) {
        *Os << R.Signal << "(button " << int(R.Button) << ", modifiers " << int(R.Shift) << ", "
            << R.X << ", " << R.Y << ")";
    }
};

// Everything the view's three signals report, in order.
struct TMouseLog {
    explicit TMouseLog(TVisualChessBoard& View) {
        QObject::connect(&View, &TVisualChessBoard::OnMouseDown,
                         [this](Qt::MouseButton B, Qt::KeyboardModifiers S, int X, int Y) {
                             Records.push_back({"Down", B, S, X, Y});
                         });
        QObject::connect(&View, &TVisualChessBoard::OnMouseMove,
                         [this](Qt::KeyboardModifiers S, int X, int Y) {
                             Records.push_back({"Move", Qt::NoButton, S, X, Y});
                         });
        QObject::connect(&View, &TVisualChessBoard::OnMouseUp,
                         [this](Qt::MouseButton B, Qt::KeyboardModifiers S, int X, int Y) {
                             Records.push_back({"Up", B, S, X, Y});
                         });
    }
    std::vector<TMouseRecord> Records;
};

} // namespace

namespace {
struct TMouseCase {
    const char* Name;
    QEvent::Type Type;
    QPointF At;
    Qt::MouseButton Button;
    Qt::MouseButtons Held;
    Qt::KeyboardModifiers Shift;
    TMouseRecord Expected;
};
} // namespace

class MouseSignals : public testing::TestWithParam<TMouseCase> {};

// Each mouse event becomes exactly one signal with the button, the modifiers and the point
// floored to whole pixels (so a point just left of the view lies outside it).
TEST_P(MouseSignals, ReportButtonModifiersAndFlooredPoint) {
    const TMouseCase& C = GetParam();
    TView V(536, 536);
    TMouseLog Log(V.View);
    QMouseEvent Event(C.Type, C.At, C.At, C.Button, C.Held, C.Shift);
    QCoreApplication::sendEvent(&V.View, &Event);
    ASSERT_EQ(Log.Records.size(), 1u);
    EXPECT_EQ(Log.Records[0], C.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Events, MouseSignals,
    testing::Values(TMouseCase{"PressWithShift",
                               QEvent::MouseButtonPress,
                               {10.7, 20.2},
                               Qt::LeftButton,
                               Qt::LeftButton,
                               Qt::ShiftModifier,
                               {"Down", Qt::LeftButton, Qt::ShiftModifier, 10, 20}},
                    TMouseCase{"PressLeftOfTheView",
                               QEvent::MouseButtonPress,
                               {-67.2, 3.0},
                               Qt::RightButton,
                               Qt::RightButton,
                               Qt::NoModifier,
                               {"Down", Qt::RightButton, Qt::NoModifier, -68, 3}},
                    TMouseCase{"MoveHalfAPixelAboveTheCorner",
                               QEvent::MouseMove,
                               {-0.5, -0.5},
                               Qt::NoButton,
                               Qt::NoButton,
                               Qt::ControlModifier,
                               {"Move", Qt::NoButton, Qt::ControlModifier, -1, -1}},
                    TMouseCase{
                        "MoveBeyondTheRightEdgeWhileHeld",
                        QEvent::MouseMove,
                        {600.9, 535.99},
                        Qt::NoButton,
                        Qt::LeftButton,
                        Qt::ShiftModifier | Qt::AltModifier,
                        {"Move", Qt::NoButton, Qt::ShiftModifier | Qt::AltModifier, 600, 535}},
                    TMouseCase{"ReleaseOnTheBottomEdge",
                               QEvent::MouseButtonRelease,
                               {535.5, 536.0},
                               Qt::LeftButton,
                               Qt::NoButton,
                               Qt::AltModifier,
                               {"Up", Qt::LeftButton, Qt::AltModifier, 535, 536}},
                    TMouseCase{"ReleaseFarAbove",
                               QEvent::MouseButtonRelease,
                               {-0.01, -3000.5},
                               Qt::MiddleButton,
                               Qt::NoButton,
                               Qt::NoModifier,
                               {"Up", Qt::MiddleButton, Qt::NoModifier, -1, -3001}}),
    CaseName);

// Through the window system: moves arrive with no button held, and while a button is held the
// view keeps the moves and the release also outside itself.
TEST(MouseDelivery, MovesWithoutButtonAndOutsideWhileHeld) {
    QWidget Window;
    Window.resize(700, 700);
    TVisualChessBoard View(&Window);
    View.setGeometry(50, 50, 536, 536);
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    TMouseLog Log(View);

    // The window overloads go the way of real input, through the window's event handling.
    QWindow* Handle = Window.windowHandle();
    ASSERT_NE(Handle, nullptr);
    QTest::mouseMove(Handle, QPoint(100, 120));
    QTest::mousePress(Handle, Qt::LeftButton, Qt::NoModifier, QPoint(100, 120));
    QTest::mouseMove(Handle, QPoint(20, 650));
    QTest::mouseRelease(Handle, Qt::LeftButton, Qt::NoModifier, QPoint(20, 650));

    const std::vector<TMouseRecord> Expected{
        {"Move", Qt::NoButton, Qt::NoModifier, 50, 70},
        {"Down", Qt::LeftButton, Qt::NoModifier, 50, 70},
        {"Move", Qt::NoButton, Qt::NoModifier, -30, 600},
        {"Up", Qt::LeftButton, Qt::NoModifier, -30, 600},
    };
    EXPECT_EQ(Log.Records, Expected);
}
