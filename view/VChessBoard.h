// The board on the screen: a picture control that owns the board model, paints the board and
// its pieces onto a retained surface, marks cells, and maps pixel points to cells. It reports
// the mouse and decides nothing about the game.
#pragma once

#include "Draughts.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <memory>

// A pixel rectangle whose Right and Bottom lie just outside it.
struct TRect {
    int Left;
    int Top;
    int Right;
    int Bottom;

    friend bool operator==(const TRect&, const TRect&) = default;
};

class TVisualChessBoard : public QWidget {
    Q_OBJECT

public:
    explicit TVisualChessBoard(QWidget* Owner);
    ~TVisualChessBoard() override;

    const std::unique_ptr<TChessBoard> Board;

    // The full redraw: cells, frame and pieces, which wipes every mark.
    void Refresh();
    TRect GetCellRect(int Col, int Row) const;
    void PointToCell(int X, int Y, int& Col, int& Row) const;
    void DrawDraught(int Col, int Row, int Color, int King);
    void MarkMove(int Col, int Row);
    void MarkCapture(int Col, int Row);
    // Quiet-move cells in lime, then capture landings in red; an absent list draws nothing.
    void ShowMoves(const TPosList& Moves, const TPosList& Landings);

    // The retained picture, made at the view's size the first time it is needed.
    const QImage& Surface();

signals:
    void OnMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void OnMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void OnMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    struct TDrawCache;

    // Fixes the surface's size on first need; false while the view has no area to take it from.
    bool EnsureSurface();
    // Makes final the surface's pixels in a region of device pixels, drawing there whatever
    // was put off.
    void Keep(const QRegion& Device);
    // Keeps whatever a drawing in the cell may touch: the cell, or for a cell too small to hold
    // its drawing, the whole surface.
    void KeepAround(const TRect& Cell);
    // The disc of a piece or a mark: the inset rectangle with its right and bottom edge
    // excluded, as cells are.
    void DrawEllipse(const TRect& R, const QColor& Pen, int PenWidth, const QBrush& Brush,
                     bool Smooth);
    void Mark(int Col, int Row, const QColor& Color);

    // The retained picture's pixels, made when the first of them must be kept.
    QImage FSurface;
    // What the surface shows where its pixels are not kept yet, and the pieces and marks drawn
    // once per cell size and reused; every pixel is that of the plain drawing functions.
    std::unique_ptr<TDrawCache> Cache;
};
