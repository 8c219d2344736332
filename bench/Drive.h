// How the benchmarks reach the game's main window and press on its board, as a player would.
#pragma once

#include "Main.h"
#include "VChessBoard.h"

#include <QApplication>
#include <QMouseEvent>

namespace Drive {

// The program's main window, or none before it has been made.
inline TfmCheckers* MainWindow() {
    for (QWidget* W : QApplication::topLevelWidgets())
        if (auto* Form = qobject_cast<TfmCheckers*>(W))
            return Form;
    return nullptr;
}

// The left button pressed or released at a cell's centre, sent to the view as the window system
// delivers it.
inline void Mouse(TVisualChessBoard& View, QEvent::Type Type, TBoardPos Cell) {
    const TRect R = View.GetCellRect(Cell.Col, Cell.Row);
    const QPointF At((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    const bool Press = Type == QEvent::MouseButtonPress;
    QMouseEvent Event(Type, At, View.mapToGlobal(At), Qt::LeftButton,
                      Press ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&View, &Event);
}

// Counts the paints of the widgets it is installed on, and the area they covered.
class TPaints : public QObject {
public:
    int Count = 0;
    QRegion Painted;

protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Paint) {
            ++Count;
            Painted += static_cast<QPaintEvent*>(Event)->region();
        }
        return false;
    }
};

} // namespace Drive
