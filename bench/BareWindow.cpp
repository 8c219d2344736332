// The floor the start-up figures are measured against: a Qt Widgets window with a menu bar and
// a 536-pixel board painted cell by cell, and nothing else.
//
// After the first frame it lets the event loop go idle, as the game does while it starts a game
// and makes a move, prints "in-use rss <kB> surface 0" and ends.
#include "FirstFrame.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

class TBoard : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter Canvas(this);
        for (int Row = 0; Row < 8; ++Row)
            for (int Col = 0; Col < 8; ++Col)
                Canvas.fillRect(8 + Col * 67, 8 + Row * 67, 67, 67,
                                (Row + Col) % 2 ? Qt::black : Qt::white);
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication Application(argc, argv);
    QMainWindow Window;
    Window.setWindowTitle(QStringLiteral("Шашки"));
    Window.menuBar()->addMenu(QStringLiteral("Файл"))->addAction(QStringLiteral("Выход"));
    QMenu* Game = Window.menuBar()->addMenu(QStringLiteral("Игра"));
    Game->addAction(QStringLiteral("Начать игру"));
    Game->addAction(QStringLiteral("Прервать игру"));
    Window.menuBar()
        ->addMenu(QStringLiteral("Помощь"))
        ->addAction(QStringLiteral("О программе..."));
    Window.setCentralWidget(new TBoard);
    Window.move(242, 114);
    Window.resize(764, 559 + Window.menuBar()->sizeHint().height());
    Window.show();
    return Application.exec();
}

void AfterFirstFrame() {
    // A zero timer runs once nothing else is waiting.
    QTimer::singleShot(100, [] {
        QTimer::singleShot(0, [] {
            std::printf("in-use rss %ld surface 0\n", ResidentKilobytes());
            std::fflush(stdout);
            std::_Exit(0);
        });
    });
}
