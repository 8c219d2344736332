#include "About.h"
#include "Main.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication Application(argc, argv);
    QApplication::setWindowIcon(ApplicationIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("zarvel")); // the desktop entry's name
    TfmCheckers fmCheckers;
    // Made hidden now and kept for the whole run; "О программе..." shows this one instance.
    TfmAbout fmAbout(&fmCheckers);
    fmCheckers.fmAbout = &fmAbout;
    fmCheckers.show();
    return Application.exec();
}
