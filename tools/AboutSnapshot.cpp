// Writes the About window, as it would first appear, to About.png in the folder given on the
// command line, for a look by eye.
#include "About.h"
#include "Startup.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    QApplication Application(argc, argv);
    SetUpApplication();
    const QString Folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(Folder))
        return 1;
    TfmAbout fmAbout;
    return fmAbout.grab().save(QDir(Folder).filePath(QStringLiteral("About.png"))) ? 0 : 1;
}
