// Linked into a program next to its own main: when the program's first window has been painted
// and flushed, prints one line to stdout and hands over to AfterFirstFrame.
//
//   frame <ns>
//
// "frame" is the monotonic clock at that moment.
#include "FirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Waits for the first paint of a shown window and reports once the paint has been flushed,
// which happens before the event loop takes its next event.
class TWatcher : public QObject {
protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (!Seen && Event->type() == QEvent::Paint && Watched->isWidgetType() &&
            static_cast<QWidget*>(Watched)->window()->isVisible()) {
            Seen = true;
            QTimer::singleShot(0, [] {
                const long long Frame = MonotonicNow();
                std::printf("frame %lld\n", Frame);
                std::fflush(stdout);
                AfterFirstFrame();
            });
        }
        return false;
    }

private:
    bool Seen = false;
};

void Watch() {
    QCoreApplication::instance()->installEventFilter(new TWatcher);
}

} // namespace

long ResidentKilobytes() {
    std::ifstream Status("/proc/self/status");
    for (std::string Line; std::getline(Status, Line);)
        if (Line.rfind("VmRSS:", 0) == 0)
            return std::atol(Line.c_str() + 6);
    return -1;
}

Q_COREAPP_STARTUP_FUNCTION(Watch)
