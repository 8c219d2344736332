// The board view draws pieces and marks from pictures it keeps per cell size. These tests hold
// those pictures to the plain drawing: every cell, the frame and every piece or mark drawn one
// by one with the painter, exactly as the board is described, must give the very same pixels.
#include "VChessBoard.h"

#include "ScaledScreen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QtMath>

#include <string>
#include <vector>

namespace {

const QColor Black(0, 0, 0);
const QColor White(255, 255, 255);
const QColor Silver(192, 192, 192);
const QColor Lime(0, 255, 0);
const QColor Red(255, 0, 0);

void PlainEllipse(QPainter& P, TRect R, const QColor& Pen, int Width, const QBrush& Brush,
                  bool Smooth) {
    P.setRenderHint(QPainter::Antialiasing, Smooth);
    P.setPen(QPen(Pen, Width, Qt::SolidLine));
    P.setBrush(Brush);
    P.setBackgroundMode(Qt::TransparentMode);
    P.drawEllipse(QRectF(R.Left + 0.5, R.Top + 0.5, qreal(R.Right) - R.Left - 1,
                         qreal(R.Bottom) - R.Top - 1));
}

// A full redraw the plain way: the cells, the frame, then each piece, in rows from the bottom.
void PlainRefresh(QImage& Image, TVisualChessBoard& View) {
    QPainter P(&Image);
    const int W = View.width();
    const int H = View.height();
    for (int Row = 1; Row <= 8; ++Row)
        for (int Col = 1; Col <= 8; ++Col) {
            const TRect R = View.GetCellRect(Col, Row);
            P.fillRect(QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top),
                       Col % 2 == Row % 2 ? Black : White);
        }
    P.fillRect(QRect(0, 0, W, 1), Black);
    P.fillRect(QRect(0, H - 1, W, 1), Black);
    P.fillRect(QRect(0, 0, 1, H), Black);
    P.fillRect(QRect(W - 1, 0, 1, H), Black);
    for (int Row = 1; Row <= 8; ++Row)
        for (int Col = 1; Col <= 8; ++Col) {
            const TDraught* D = View.Board->GetDraught(Col, Row);
            if (!D)
                continue;
            const TRect R = View.GetCellRect(Col, Row);
            const QBrush Fill(D->Color() == 0 ? White : Black);
            PlainEllipse(P, {R.Left + 5, R.Top + 5, R.Right - 5, R.Bottom - 5}, Silver, 3, Fill,
                         true);
            if (D->King() == 1) {
                const int QW = (R.Right - R.Left) / 4;
                const int QH = (R.Bottom - R.Top) / 4;
                PlainEllipse(P, {R.Left + QW, R.Top + QH, R.Right - QW, R.Bottom - QH}, Silver, 3,
                             Fill, true);
            }
        }
}

void PlainMark(QImage& Image, TVisualChessBoard& View, int Col, int Row, const QColor& Color) {
    QPainter P(&Image);
    const TRect R = View.GetCellRect(Col, Row);
    PlainEllipse(P, {R.Left + 5, R.Top + 5, R.Right - 5, R.Bottom - 5}, Color, 1,
                 QBrush(Color, Qt::DiagCrossPattern), false);
}

// Where two pictures differ: how many device pixels, and the first of them.
std::string Difference(const QImage& Got, const QImage& Expected) {
    if (Got.size() != Expected.size())
        return "sizes differ";
    int Count = 0;
    std::string First;
    for (int Y = 0; Y < Got.height(); ++Y)
        for (int X = 0; X < Got.width(); ++X)
            if (Got.pixel(X, Y) != Expected.pixel(X, Y)) {
                if (Count++ == 0)
                    First = "device pixel (" + std::to_string(X) + ", " + std::to_string(Y) +
                            ") is " + QColor(Got.pixel(X, Y)).name().toStdString() +
                            " instead of " + QColor(Expected.pixel(X, Y)).name().toStdString();
            }
    return Count == 0 ? "" : std::to_string(Count) + " device pixels differ; " + First;
}

// Every one of the 64 cells holds a piece, the four kinds taking turns, so that each kind
// stands on white and on black cells, beside the frame and in the middle.
void FillEveryCell(TChessBoard& Board) {
    Board.Clear();
    int Kind = 0;
    for (int Row = 1; Row <= 8; ++Row)
        for (int Col = 1; Col <= 8; ++Col, ++Kind)
            Board.AddDraught(Col, Row, Kind % 2, Kind / 2 % 2);
}

struct TSizeCase {
    const char* Name;
    std::vector<QSize> Sizes; // one view taken through these sizes in turn
};

void PrintTo(const TSizeCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class SameAsPlainDrawing : public testing::TestWithParam<TSizeCase> {};

// After each Refresh, and after marks on every cell over it, the surface is pixel for pixel
// what the plain drawing leaves, also where earlier, larger boards are left beyond the view.
TEST_P(SameAsPlainDrawing, RefreshAndMarksAtEverySize) {
    const TSizeCase& C = GetParam();
    TVisualChessBoard View(nullptr);
    View.resize(C.Sizes.front());
    FillEveryCell(*View.Board);
    QImage Expected = View.Surface().copy(); // the surface as it is made
    ASSERT_DOUBLE_EQ(Expected.devicePixelRatio(), ExpectedRatio);

    for (const QSize& Size : C.Sizes) {
        SCOPED_TRACE(std::to_string(Size.width()) + " x " + std::to_string(Size.height()));
        View.resize(Size);
        View.Refresh();
        PlainRefresh(Expected, View);
        ASSERT_EQ(Difference(View.Surface(), Expected), "") << "after Refresh";

        // Marks over pieces of every kind and over both cell colours; red over lime on the
        // cells of the second list.
        TBoardPosList Moves, Landings;
        for (int Row = 1; Row <= 8; ++Row)
            for (int Col = 1; Col <= 8; ++Col)
                ((Col + 2 * Row) % 3 == 0 ? Landings : Moves).Add({Col, Row});
        Landings.Add({1, 1});
        Moves.Add({1, 1});
        View.ShowMoves(Moves, Landings);
        for (const TBoardPos& P : Moves)
            PlainMark(Expected, View, P.Col, P.Row, Lime);
        for (const TBoardPos& P : Landings)
            PlainMark(Expected, View, P.Col, P.Row, Red);
        ASSERT_EQ(Difference(View.Surface(), Expected), "") << "after ShowMoves";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SameAsPlainDrawing,
    testing::Values(
        TSizeCase{"Start536", {{536, 536}}},
        TSizeCase{"Largest1200ThenFitted", {{1200, 1200}, {536, 536}, {544, 544}, {1200, 1200}}},
        TSizeCase{"Cells12And13", {{100, 100}}}, TSizeCase{"CellsOfOnePixel", {{8, 8}}},
        TSizeCase{"OddSizes", {{203, 117}, {13, 21}, {601, 599}, {9, 9}}},
        TSizeCase{"CellsAroundTheCacheThreshold", {{127, 127}, {128, 129}, {120, 136}}},
        TSizeCase{"GrownBeyondTheSurface", {{536, 536}, {603, 601}, {400, 400}}},
        TSizeCase{"ShrunkAndGrownAgain", {{1200, 1200}, {24, 24}, {777, 777}, {1199, 1201}}}),
    [](const testing::TestParamInfo<TSizeCase>& I) { return std::string(I.param.Name); });

// A piece drawn on its own, over whatever the cell shows, is the plain drawing too.
TEST(SameAsPlainDrawing, DrawDraughtOverMarks) {
    TVisualChessBoard View(nullptr);
    View.resize(536, 536);
    View.Refresh();
    QImage Expected = View.Surface().copy();
    View.MarkCapture(2, 1);
    View.MarkMove(3, 3);
    View.DrawDraught(2, 1, 0, 1);
    View.DrawDraught(3, 3, 1, 0);
    PlainMark(Expected, View, 2, 1, Red);
    PlainMark(Expected, View, 3, 3, Lime);
    {
        QPainter P(&Expected);
        PlainEllipse(P, {72, 474, 129, 531}, Silver, 3, QBrush(White), true);
        PlainEllipse(P, {83, 485, 118, 520}, Silver, 3, QBrush(White), true);
        const TRect R = View.GetCellRect(3, 3);
        PlainEllipse(P, {R.Left + 5, R.Top + 5, R.Right - 5, R.Bottom - 5}, Silver, 3,
                     QBrush(Black), true);
    }
    EXPECT_EQ(Difference(View.Surface(), Expected), "");
}

// A white picture of the size and pixel ratio the view's surface will have, made without
// asking the view for its surface.
QImage WhiteSurface(const TVisualChessBoard& View) {
    const qreal R = View.devicePixelRatioF();
    QImage Image(qCeil(View.width() * R), qCeil(View.height() * R), QImage::Format_RGB32);
    Image.setDevicePixelRatio(R);
    Image.fill(White);
    return Image;
}

// The widget's picture of its top-left Width × Height logical pixels, in device pixels.
QImage Part(const QImage& Image, int Width, int Height) {
    const qreal R = Image.devicePixelRatio();
    return Image.copy(0, 0, qCeil(Width * R), qCeil(Height * R));
}

// A Refresh made before any pixel of the surface is kept may be drawn only when it is shown
// or read; the widget must show what drawing everything at once would, also where it has
// grown over what an earlier, larger Refresh left beyond a later one.
TEST(PutOffDrawing, WidgetShowsWhatThePlainDrawingLeaves) {
    TVisualChessBoard Fresh(nullptr);
    Fresh.resize(1200, 1200); // the main window's order: largest first, then fitted
    QImage Expected = WhiteSurface(Fresh);
    Fresh.Refresh();
    PlainRefresh(Expected, Fresh);
    Fresh.resize(536, 536);
    FillEveryCell(*Fresh.Board);
    Fresh.Refresh();
    PlainRefresh(Expected, Fresh);

    Fresh.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Fresh));
    EXPECT_EQ(Difference(Fresh.grab().toImage(), Part(Expected, 536, 536)), "") << "at 536";

    // Grown without a Refresh: beyond 536 the 1200 board shows.
    Fresh.resize(800, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(Difference(Fresh.grab().toImage(), Part(Expected, 800, 800)), "") << "at 800";

    // Marks over the mixture, then the whole surface.
    Fresh.ShowMoves(TBoardPosList{{1, 1}, {4, 5}, {8, 8}}, TBoardPosList{{5, 4}});
    for (const TBoardPos P : {TBoardPos{1, 1}, TBoardPos{4, 5}, TBoardPos{8, 8}})
        PlainMark(Expected, Fresh, P.Col, P.Row, Lime);
    PlainMark(Expected, Fresh, 5, 4, Red);
    EXPECT_EQ(Difference(Fresh.grab().toImage(), Part(Expected, 800, 800)), "") << "marked";
    EXPECT_EQ(Difference(Fresh.Surface(), Expected), "") << "the surface";
}

// Drawing on a surface that has not been drawn on shows the white it is made with.
TEST(PutOffDrawing, MarksAndPiecesOnAFreshSurfaceLieOnWhite) {
    TVisualChessBoard View(nullptr);
    View.resize(536, 536);
    QImage Expected = WhiteSurface(View);
    View.MarkCapture(3, 3);
    View.DrawDraught(6, 6, 1, 1);
    PlainMark(Expected, View, 3, 3, Red);
    {
        QPainter P(&Expected);
        const TRect R = View.GetCellRect(6, 6);
        PlainEllipse(P, {R.Left + 5, R.Top + 5, R.Right - 5, R.Bottom - 5}, Silver, 3,
                     QBrush(Black), true);
        const int Q = (R.Right - R.Left) / 4;
        PlainEllipse(P, {R.Left + Q, R.Top + Q, R.Right - Q, R.Bottom - Q}, Silver, 3,
                     QBrush(Black), true);
    }
    EXPECT_EQ(Difference(View.Surface(), Expected), "");
}

} // namespace
