// The floor the start-up figures are measured against: a Qt Widgets window of the game's size
// with a menu bar and a 536-pixel board painted cell by cell, and nothing else.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QWidget>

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
