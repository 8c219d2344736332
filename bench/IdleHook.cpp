// Linked into the program next to its own main: the window is left alone with no game and no
// edit focused, then with no game and a name field focused, then during a game, while an event
// filter on the application counts timer events and the areas every widget paints, and the
// event dispatcher counts its wake-ups. A thread of its own
// marks the periods, so that the measurement adds no timer to what it counts. At the end it
// prints the table and ends the program.
//
//   ZARVEL_IDLE_SECONDS=S zarvel_idle    (each period lasts S seconds, 5 by default)
#include "Main.h"
#include "Table.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace {

// The program's main window, or none before it has been made.
TfmCheckers* MainWindow() {
    for (QWidget* W : QApplication::topLevelWidgets())
        if (auto* Form = qobject_cast<TfmCheckers*>(W))
            return Form;
    return nullptr;
}

class TCounter : public QObject {
public:
    std::atomic<bool> Counting = false;
    int Timers = 0;      // timer events, to any object
    int ClockTicks = 0;  // those of the game clock
    int CaretBlinks = 0; // those of the focused edit's caret
    int Wakeups = 0;     // the event loop woke from waiting
    QRegion Painted;     // in the main window's coordinates
    std::map<std::string, int> PaintsByWidget;
    QPointer<TfmCheckers> Form;
    QPointer<QWidget> Edit; // the name field the window gave the focus

    void Reset() {
        Timers = ClockTicks = CaretBlinks = Wakeups = 0;
        Painted = QRegion();
        PaintsByWidget.clear();
    }

    void Awake() {
        if (Counting)
            ++Wakeups;
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (!Counting || !Form)
            return false;
        if (Event->type() == QEvent::Timer) {
            ++Timers;
            ClockTicks += Watched == Form->Timer1;
            // The caret blinks by a timer of the edit's text control, a child of the edit.
            CaretBlinks += Edit && (Watched == Edit || Watched->parent() == Edit);
        } else if (Event->type() == QEvent::Paint && Watched->isWidgetType()) {
            auto* W = static_cast<QWidget*>(Watched);
            if (W->window() != Form)
                return false;
            Painted +=
                static_cast<QPaintEvent*>(Event)->region().translated(W->mapTo(Form, QPoint(0, 0)));
            ++PaintsByWidget[W->objectName().isEmpty() ? W->metaObject()->className()
                                                       : W->objectName().toStdString()];
        }
        return false;
    }
};

std::string Rate(int Count, double Seconds) {
    return TTable::Number(Count / Seconds, 2) + " a second (" + std::to_string(Count) + " in " +
           TTable::Number(Seconds, 0) + " s)";
}

std::string Widgets(const std::map<std::string, int>& Paints) {
    std::string Text;
    for (const auto& [Name, Count] : Paints)
        Text += (Text.empty() ? "" : ", ") + Name + " ×" + std::to_string(Count);
    return Text.empty() ? "none" : Text;
}

TCounter* Counter = nullptr;
std::unique_ptr<TTable> Table;
double Seconds = 5;

// Runs on the GUI thread, between the periods.
void Run(const std::function<void()>& Step) {
    QMetaObject::invokeMethod(qApp, Step, Qt::QueuedConnection);
}

QRect AreaOf(const QWidget* W) {
    return QRect(W->mapTo(Counter->Form, QPoint(0, 0)), W->size());
}

std::string Size(const QRect& R) {
    return std::to_string(R.width()) + " × " + std::to_string(R.height());
}

void Begin() {
    Counter->Form = MainWindow();
    if (!Counter->Form) {
        std::fprintf(stderr, "zarvel_idle: no main window\n");
        std::exit(1);
    }
    // Where the desktop would give it the focus, the window has it; first nothing in it is
    // focused.
    Counter->Form->activateWindow();
}

void Unfocus() {
    Counter->Edit = QApplication::focusWidget();
    if (Counter->Edit)
        Counter->Edit->clearFocus();
}

void UnfocusedDone() {
    Table =
        std::make_unique<TTable>("Idle (" + QGuiApplication::platformName().toStdString() + ", " +
                                 TTable::Number(Seconds, 0) + " s each): the program left alone");
    const TCounter& C = *Counter;
    Table->Add("No game, no edit focused: timer events", Rate(C.Timers, Seconds), "", "", "0",
               C.Timers == 0);
    Table->Add("No game, no edit focused: wake-ups of the event loop", Rate(C.Wakeups, Seconds), "",
               "", "0", C.Wakeups == 0);
    Table->Add("No game, no edit focused: widgets painted", Widgets(C.PaintsByWidget), "", "",
               "none", C.PaintsByWidget.empty());
    if (!C.Edit) {
        std::fprintf(stderr, "zarvel_idle: the window focused no edit\n");
        std::exit(1);
    }
    C.Edit->setFocus();
}

// The caret's timer fires twice in each of the desktop's flash periods: on and off.
int ExpectedBlinks() {
    const int Flash = QGuiApplication::styleHints()->cursorFlashTime();
    return Flash > 0 ? int(Seconds * 2000 / Flash + 0.5) : 0;
}

void FocusedDone() {
    const TCounter& C = *Counter;
    const std::string Name = C.Edit->objectName().toStdString();
    const int Expected = ExpectedBlinks();
    const QRect EditArea = AreaOf(C.Edit);
    Table->Add("No game, " + Name + " focused: its caret's blinks", Rate(C.CaretBlinks, Seconds),
               "the desktop's: " + Rate(Expected, Seconds), "", "the desktop's",
               std::abs(C.CaretBlinks - Expected) <= 1);
    Table->Add("No game, " + Name + " focused: timer events, all", Rate(C.Timers, Seconds), "", "",
               "the caret's", C.Timers == C.CaretBlinks);
    Table->Add("No game, " + Name + " focused: wake-ups of the event loop",
               Rate(C.Wakeups, Seconds), "", "", "", {});
    Table->Add("No game, " + Name + " focused: what was painted",
               Widgets(C.PaintsByWidget) + ", within " + Size(C.Painted.boundingRect()),
               "the edit: " + Size(EditArea), "", "only the edit",
               (C.Painted - EditArea).isEmpty());
    Counter->Form->miStartLocalGameClick();
}

void GameDone() {
    const TCounter& C = *Counter;
    const int Expected = int(Seconds + 0.5);
    Table->Add("Game: ticks of the clock", Rate(C.ClockTicks, Seconds), "", "", "1 a second",
               C.ClockTicks >= Expected - 1 && C.ClockTicks <= Expected + 1);
    // The names are read-only during a game, and a read-only edit shows no caret.
    Table->Add("Game: timer events, all", Rate(C.Timers, Seconds), "", "",
               "the clock's and the caret's", C.Timers == C.ClockTicks + C.CaretBlinks);
    Table->Add("Game: wake-ups of the event loop", Rate(C.Wakeups, Seconds), "", "", "", {});
    const QRect ClockArea = AreaOf(C.Form->stTimer);
    const QRegion Allowed = C.CaretBlinks > 0 ? QRegion(ClockArea) + AreaOf(C.Edit) : ClockArea;
    Table->Add("Game: what was painted",
               Widgets(C.PaintsByWidget) + ", within " + Size(C.Painted.boundingRect()),
               "the clock's box: " + Size(ClockArea), "",
               C.CaretBlinks > 0 ? "the clock's box and the caret's edit" : "only the clock's box",
               (C.Painted - Allowed).isEmpty());
    qApp->removeEventFilter(Counter);
    Table->Print();
    QCoreApplication::exit(0);
}

void Watch() {
    if (const char* S = std::getenv("ZARVEL_IDLE_SECONDS"); S && std::atof(S) > 0)
        Seconds = std::atof(S);
    Counter = new TCounter;
    Counter->setParent(qApp);
    qApp->installEventFilter(Counter);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                     Counter, [] { Counter->Awake(); });
    std::thread([] {
        using namespace std::chrono;
        const auto Period = duration<double>(Seconds);
        std::this_thread::sleep_for(1500ms); // shown, laid out and painted
        Run(Begin);
        std::this_thread::sleep_for(1000ms); // the focus has arrived and settled
        // Each period is counted from here, once the step that began it is over, up to the
        // moment before the next step wakes the loop.
        const auto Count = [Period] {
            Run([] { Counter->Reset(); });
            std::this_thread::sleep_for(100ms);
            Counter->Counting = true;
            std::this_thread::sleep_for(Period);
            Counter->Counting = false;
        };
        Run(Unfocus);
        std::this_thread::sleep_for(500ms);
        Count();
        Run(UnfocusedDone);
        std::this_thread::sleep_for(1200ms); // the focus has arrived and the caret blinks
        Count();
        Run(FocusedDone);
        std::this_thread::sleep_for(1500ms); // the start's repaint and the first tick
        Count();
        Run(GameDone);
    }).detach();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(Watch)
