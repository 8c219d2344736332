// The board on the screen: a picture control that owns the board model, paints the board and
// its pieces onto a retained surface, marks cells, and maps pixel points to cells. It reports
// the mouse and the keys and decides nothing about the game. For the keyboard it keeps a cursor
// on a cell, framed on the screen while the view has the focus; for its readers (the accessible
// table) it remembers what it shows (marks, the selected piece) and signals each change.
#pragma once

#include "Draughts.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <compare>
#include <map>
#include <memory>
#include <optional>

class QPainter;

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

    // The full redraw: cells, frame and pieces, which wipes every mark. The screen is told only
    // of the cells that now show something else, unless the surface or its cells are new.
    void Refresh();
    TRect GetCellRect(int Col, int Row) const;
    void PointToCell(int X, int Y, int& Col, int& Row) const;
    void DrawDraught(int Col, int Row, int Color, int King);
    void MarkMove(int Col, int Row);
    void MarkCapture(int Col, int Row);
    // Quiet-move cells in lime, then capture landings in red; an absent list draws nothing.
    void ShowMoves(const TPosList& Moves, const TPosList& Landings);

    // The retained picture at the view's size, made on first need and by a larger view's Refresh.
    const QImage& Surface();

    // What the marks on a cell show until the next Refresh.
    enum class TMarkKind { None, Move, Capture };
    TMarkKind MarkOn(int Col, int Row) const;
    // The piece whose moves are shown, told by the game flow; no pixel shows it, and the next
    // Refresh forgets it, as it wipes the marks.
    void ShowSelected(int Col, int Row);
    std::optional<TBoardPos> SelectedCell() const { return FSelected; }

    // The keyboard's cursor, on any playing cell; none until it is placed.
    std::optional<TBoardPos> KeyCursor() const { return FKeyCursor; }
    void SetKeyCursor(int Col, int Row);
    void ClearKeyCursor();

    // The keys that read the game aloud, or move the cursor to a piece that can move.
    enum class TReadKey { LastTurn, TurnAndTime, Position, Turns, NextPiece, PreviousPiece };

signals:
    void OnMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void OnMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void OnMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // The view has taken the keyboard focus.
    void OnEnter();
    // Space or Enter on the cursor's cell.
    void OnCellKey(int Col, int Row);
    void OnReadKey(TVisualChessBoard::TReadKey Key);
    // A key would have taken the cursor off the board; it stays where it was.
    void OnEdge();
    // What the view shows or remembers has changed: its cells, a mark, the selection, the cursor
    // or the focus. A step may signal many times; readers take the outcome once it is done.
    void Changed();
    // The cell that holds the focus while the view has it is another: the cursor has gone to
    // another cell, or the view has just taken the focus.
    void FocusCellChanged();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;

private:
    // A cell with its piece, opaque, as DrawCell draws it.
    struct TCellTile {
        int Width;
        int Height;
        bool BlackCell;
        int Color; // ColorWhite, or ColorBlack for any other
        bool King;

        friend auto operator<=>(const TCellTile&, const TCellTile&) = default;
    };
    // A mark alone, clear around it and between its hatch lines.
    struct TMarkTile {
        int Width;
        int Height;
        QRgb Color;

        friend auto operator<=>(const TMarkTile&, const TMarkTile&) = default;
    };

    // False while the view has no area to make the surface from.
    bool MakeSurface();
    // Whether every cell begins on a whole device pixel of the surface, so a tile fits it.
    bool WholeDevicePixels() const;
    void DrawCell(QPainter& Canvas, int Col, int Row);
    const QImage& Tile(const TCellTile& Key);
    const QImage& Tile(const TMarkTile& Key);
    // A tile of so many logical pixels at the surface's device pixel ratio, its pixels unset.
    QImage NewTile(int Width, int Height, QImage::Format Format) const;
    // Tiles are drawn for one view size and ratio; another draws them anew.
    void KeepTilesOfThisSize();
    void Mark(int Col, int Row, TMarkKind Kind);
    void DrawAtNewRatio();
    // Has the widget show the cell anew; every drawing keeps within its cell.
    void ShowAnew(const TRect& Cell);

    void ShowFocusFrame();

    // A cell's piece as the surface shows it beneath any mark; Unknown until a Refresh draws
    // the cell on this surface at this size, and again once DrawDraught paints over it.
    enum class TPieceShown : unsigned char {
        Unknown,
        Empty,
        WhiteMan,
        WhiteKing,
        BlackMan,
        BlackKing
    };
    TPieceShown PieceOn(int Col, int Row) const;

    QImage FSurface;
    std::array<std::array<TMarkKind, 8>, 8> FMarks{}; // [Row - 1][Col - 1]
    std::array<std::array<TPieceShown, 8>, 8> FPieces{};
    QSize FCellsSize; // the view's size when its cells were last drawn
    std::optional<TBoardPos> FSelected;
    std::optional<TBoardPos> FKeyCursor;
    // Cells and marks drawn once by the very steps that draw them in place, per cell size and
    // what they show.
    std::map<TCellTile, QImage> CellTiles;
    std::map<TMarkTile, QImage> MarkTiles;
    QSize TilesSize;
    qreal TilesRatio = 0;
};
