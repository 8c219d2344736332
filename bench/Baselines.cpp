#include "Baselines.h"

#include "Positions.h"
#include "VChessBoard.h"

#include <QPainter>

#include <map>
#include <memory>

namespace {

struct TFill {
    std::unique_ptr<TVisualChessBoard> View;
    QImage Target;
};

std::unique_ptr<TVisualChessBoard> Crowded536;
std::map<int, TFill> Fills;

} // namespace

void Baselines::Refresh536() {
    if (!Crowded536) {
        Crowded536 = std::make_unique<TVisualChessBoard>(nullptr);
        Crowded536->resize(536, 536);
        SetUpPosition(*Crowded536->Board, Positions::Crowded);
    }
    Crowded536->Refresh();
}

void Baselines::CellFill(int Side) {
    TFill& F = Fills[Side];
    if (!F.View) {
        F.View = std::make_unique<TVisualChessBoard>(nullptr);
        F.View->resize(Side, Side);
        F.Target = F.View->Surface().copy(); // the same size, format and pixel ratio
    }
    QPainter Canvas(&F.Target);
    for (int Row = 1; Row <= 8; ++Row)
        for (int Col = 1; Col <= 8; ++Col) {
            const TRect R = F.View->GetCellRect(Col, Row);
            Canvas.fillRect(QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top),
                            Col % 2 == Row % 2 ? Qt::black : Qt::white);
        }
}

void Baselines::Finish() {
    Crowded536.reset();
    Fills.clear();
}
