#include "Main.h"
#include "About.h"

#include <QApplication>
#include <QEvent>
#include <QStyleHints>
#include <QTimer>

#include <functional>
#include <optional>

namespace {

// Runs Action once, as soon as Window's first frame has been painted and shown.
class TAfterFirstFrame : public QObject {
public:
    TAfterFirstFrame(QWidget* Window, std::function<void()> Action)
        : QObject(Window), FAction(std::move(Action)) {
        Window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Paint) {
            Watched->removeEventFilter(this);
            // The paint is flushed to the screen once this event is done.
            QTimer::singleShot(0, this, FAction);
        }
        return false;
    }

private:
    std::function<void()> FAction;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication Application(argc, argv);
    // A steady caret: a blinking one would wake the program twice a second while nobody plays.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    QApplication::setWindowIcon(ApplicationIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("example.movrani.zarvel")); // its entry
    TfmCheckers fmCheckers;
    // One hidden About window for the whole run, which "О программе..." shows. It is made right
    // after the main window's first frame, which it would otherwise hold up; no click can reach
    // the menu before then.
    std::optional<TfmAbout> fmAbout;
    new TAfterFirstFrame(&fmCheckers, [&] {
        fmAbout.emplace(&fmCheckers);
        fmCheckers.fmAbout = &*fmAbout;
    });
    fmCheckers.show();
    return Application.exec();
}
