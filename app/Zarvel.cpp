#include "Main.h"
#include "About.h"
#include "Startup.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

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

// While the application opens its platform, Qt's messages are held back: if no display can be
// opened, Qt aborts with advice to reinstall, and the user should read one plain line instead.
struct THeldMessage {
    QtMsgType Type;
    QByteArray Category;
    QString Text;
};
std::vector<THeldMessage> HeldMessages;

void HoldOrExit(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
    if (Type == QtFatalMsg) {
        std::fputs("zarvel: не удаётся открыть экран для окна программы / cannot open a display "
                   "for the program's window\n",
                   stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    HeldMessages.push_back({Type, Context.category, Text});
}

void ReleaseMessages(QtMessageHandler Handler) {
    qInstallMessageHandler(Handler);
    for (const THeldMessage& M : HeldMessages)
        Handler(M.Type, QMessageLogContext(nullptr, 0, nullptr, M.Category.constData()), M.Text);
    HeldMessages.clear();
}

} // namespace

int main(int argc, char* argv[]) {
    const QtMessageHandler QtHandler = qInstallMessageHandler(HoldOrExit);
    QApplication Application(argc, argv);
    ReleaseMessages(QtHandler);
    SetUpApplication();
    TfmCheckers fmCheckers;
    // One hidden About window for the whole run, which "О программе..." shows. It is made right
    // after the main window's first frame, which it would otherwise hold up, as would the icon;
    // no click can reach the menu before then.
    std::optional<TfmAbout> fmAbout;
    new TAfterFirstFrame(&fmCheckers, [&] {
        SetUpAfterFirstFrame();
        fmAbout.emplace(&fmCheckers);
        fmCheckers.fmAbout = &*fmAbout;
    });
    fmCheckers.show();
    return Application.exec();
}
