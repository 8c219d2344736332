// Linked into the program next to FirstFrame.cpp: after its first frame the program starts a
// game through the menu's handler, white moves 43-54 with the mouse on the board view, and
// once the view has painted the move one more line goes to stdout before the process ends:
//
//   in-use rss <kB> surface <bytes>
//
// "rss" is the resident memory then, "surface" the size of the board view's retained picture.
#include "FirstFrame.h"
#include "Main.h"
#include "QtTestSupport.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

TfmCheckers* MainWindow() {
    for (QWidget* W : QApplication::topLevelWidgets())
        if (auto* Form = qobject_cast<TfmCheckers*>(W))
            return Form;
    return nullptr;
}

void StartAndMove() {
    if (TfmCheckers* Form = MainWindow()) {
        Form->miStartLocalGameClick();
        TVisualChessBoard& View = *Form->VisualBoard;
        TPaintWatch Watch(View);
        PlayMouse(View, "D43 U54");
        // The paint has been flushed by the time the loop looks again.
        if (View.Board->GetDraught(5, 4) && Watch.WaitForPaint()) {
            std::printf("in-use rss %ld surface %lld\n", ResidentKilobytes(),
                        static_cast<long long>(View.Surface().sizeInBytes()));
            std::fflush(stdout);
            std::_Exit(0);
        }
    }
    std::fprintf(stderr, "no game was started, or white's move was refused or not painted\n");
    std::_Exit(1);
}

} // namespace

void AfterFirstFrame() {
    // What the program itself does right after its first frame comes first.
    QTimer::singleShot(0, StartAndMove);
}
