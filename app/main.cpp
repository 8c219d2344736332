#include "About.h"
#include "Main.h"

#include <QApplication>
#include <QStyleHints>

int main(int argc, char* argv[]) {
    QApplication Application(argc, argv);
    // A steady caret: a blinking one would wake the program twice a second while nobody plays.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    QApplication::setWindowIcon(ApplicationIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("zarvel")); // the desktop entry's name
    TfmCheckers fmCheckers;
    // Made hidden now and kept for the whole run; "О программе..." shows this one instance.
    TfmAbout fmAbout(&fmCheckers);
    fmCheckers.fmAbout = &fmAbout;
    fmCheckers.show();
    return Application.exec();
}
