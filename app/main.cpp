#include "Main.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication Application(argc, argv);
    TfmCheckers fmCheckers;
    fmCheckers.show();
    return Application.exec();
}
