// Linked into a program next to its own main: when the program's first window has been painted
// and flushed, prints one line to stdout and hands over to AfterFirstFrame.
//
//   frame <ns> main <ns> rss <kB> gl <names>
//
// "frame" is the monotonic clock at that moment, "main" the same clock as the program began to
// run its own code (this file's static initialisation, just before main), "rss" the resident
// memory then, and "gl" the OpenGL libraries mapped into the process, comma-separated or "-".
#include "FirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

namespace {

const long long MainStart = MonotonicNow();

// Every mapped library whose name says OpenGL: the dispatchers (libGL, libEGL, libOpenGL,
// libGLX, libGLES) and any implementation behind them (Mesa's, a DRI driver, libglapi).
std::string OpenGlLibraries() {
    std::ifstream Maps("/proc/self/maps");
    std::set<std::string> Found;
    for (std::string Line; std::getline(Maps, Line);) {
        const auto Slash = Line.rfind('/');
        if (Slash == std::string::npos)
            continue;
        const std::string Name = Line.substr(Slash + 1);
        for (const char* Mark :
             {"libGL", "libEGL", "libOpenGL", "libgbm", "libglapi", "_dri.so", "mesa"})
            if (Name.find(Mark) != std::string::npos)
                Found.insert(Name);
    }
    std::string List;
    for (const std::string& Name : Found)
        List += (List.empty() ? "" : ",") + Name;
    return List.empty() ? "-" : List;
}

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
                std::printf("frame %lld main %lld rss %ld gl %s\n", Frame, MainStart,
                            ResidentKilobytes(), OpenGlLibraries().c_str());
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
