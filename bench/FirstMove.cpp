// Linked into the program next to FirstFrame.cpp: after its first frame the program starts a
// game through the menu's handler, white moves 43-54 with the mouse on the board view, and
// once the view has painted the move one more line goes to stdout before the process ends:
//
//   in-use rss <kB> surface <bytes>
//
// "rss" is the resident memory then, "surface" the size of the board view's retained picture.
#include "Drive.h"
#include "FirstFrame.h"

#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

// Reports once the view's next paint has been flushed.
class TAfterPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Paint) {
            Watched->removeEventFilter(this);
            auto* View = static_cast<TVisualChessBoard*>(Watched);
            QTimer::singleShot(0, [View] {
                std::printf("in-use rss %ld surface %lld\n", ResidentKilobytes(),
                            static_cast<long long>(View->Surface().sizeInBytes()));
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }
};

void StartAndMove() {
    if (TfmCheckers* Form = Drive::MainWindow()) {
        Form->miStartLocalGameClick();
        TVisualChessBoard& View = *Form->VisualBoard;
        Drive::Mouse(View, QEvent::MouseButtonPress, {4, 3});
        Drive::Mouse(View, QEvent::MouseButtonRelease, {5, 4});
        if (View.Board->GetDraught(5, 4)) {
            View.installEventFilter(new TAfterPaint(&View));
            return;
        }
    }
    std::fprintf(stderr, "no game was started, or white's move was refused\n");
    std::_Exit(1);
}

} // namespace

void AfterFirstFrame() {
    // What the program itself does right after its first frame comes first.
    QTimer::singleShot(0, StartAndMove);
}
