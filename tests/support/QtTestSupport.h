// What the window tests share beyond the positions: where a cell's centre lies on the view, the
// mouse sent there by a short script, a watch on the paints a widget receives, the ink of the
// texts shown, the texts the game shows, printers for Qt's values, and the start of a window
// test binary.
#pragma once

#include "TestSupport.h"
#include "VChessBoard.h"

#include <QEvent>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPaintEvent>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

class QLabel;
class QWidget;

// The device-pixel ratio the tests run at: 1, or N from --scale-factor=N.
extern qreal ExpectedRatio;

// Reads the options left after the test framework's and Qt's own; returns 0 to run the tests,
// otherwise the status to exit with.
using TOptionReader = int (*)(int Argc, char** Argv);

// Everything a window test binary does before its tests: the offscreen platform unless another
// is asked for, --scale-factor=N, the application set up as the program sets itself up, the
// stand-in fonts if asked; then the tests. QtTestMain's main is this with no options of its own.
int RunWindowTests(int& Argc, char** Argv, TOptionReader ReadOptions = nullptr);

// A window's control by its layout name; a test that asks for one the window lacks fails there.
template <class T> T* Control(const QObject& Window, const char* Name) {
    T* Found = Window.findChild<T*>(QString::fromLatin1(Name));
    if (!Found)
        throw std::logic_error(std::string("the window has no control ") + Name);
    return Found;
}
template <class T> T* Control(const QObject* Window, const char* Name) {
    return Control<T>(*Window, Name);
}

inline QPoint CellCentre(const TVisualChessBoard& View, int Col, int Row) {
    const TRect R = View.GetCellRect(Col, Row);
    return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
}

// One action of a mouse script such as "D23 U34 rC36": the action's letter, then column and
// row; a leading r uses the right button, m the middle one, none the left.
struct TMouseStep {
    char Action;
    Qt::MouseButton Button;
    int Col;
    int Row;
};

inline TMouseStep ParseMouseStep(const std::string& Token) {
    const bool Other = Token.size() == 4 && (Token[0] == 'r' || Token[0] == 'm');
    const std::string A = Other ? Token.substr(1) : Token;
    const Qt::MouseButton Button = !Other            ? Qt::LeftButton
                                   : Token[0] == 'r' ? Qt::RightButton
                                                     : Qt::MiddleButton;
    if (A.size() != 3)
        return {'?', Button, 0, 0};
    return {A[0], Button, A[1] - '0', A[2] - '0'};
}

// The script's token for a left-button action on a cell: MouseStep('D', {4, 3}) is "D43".
inline std::string MouseStep(char Action, TBoardPos Cell) {
    return {Action, char('0' + Cell.Col), char('0' + Cell.Row)};
}

inline std::vector<std::string> Tokens(const std::string& Text) {
    std::istringstream In(Text);
    std::vector<std::string> Result;
    for (std::string T; In >> T;)
        Result.push_back(T);
    return Result;
}

// Sends the script's mouse to the cell centres of the view: D press, U release, C press and
// release, M move without a button.
inline void PlayMouse(TVisualChessBoard& View, const std::string& Script) {
    for (const std::string& Token : Tokens(Script)) {
        const TMouseStep S = ParseMouseStep(Token);
        const QPoint At = CellCentre(View, S.Col, S.Row);
        switch (S.Action) {
        case 'D':
            QTest::mousePress(&View, S.Button, {}, At);
            break;
        case 'U':
            QTest::mouseRelease(&View, S.Button, {}, At);
            break;
        case 'C':
            QTest::mouseClick(&View, S.Button, {}, At);
            break;
        case 'M':
            QTest::mouseMove(&View, At);
            break;
        default:
            ADD_FAILURE() << "unknown mouse action " << Token;
            return;
        }
    }
}

// A whole turn as the mouse plays it: a press on its piece, a release on each landing.
inline void PlayTurnByMouse(TVisualChessBoard& View, const TTurn& Turn) {
    std::string Script = "D";
    Script += std::to_string(Turn.From.Col * 10 + Turn.From.Row);
    for (const TBoardPos& At : Turn.Path) {
        Script += " U";
        Script += std::to_string(At.Col * 10 + At.Row);
    }
    PlayMouse(View, Script);
}

// The paint events a widget receives while the watch lasts, and the area they covered.
class TPaintWatch : public QObject {
public:
    explicit TPaintWatch(QWidget& Watched) : Widget(Watched) { Widget.installEventFilter(this); }
    ~TPaintWatch() override { Widget.removeEventFilter(this); }
    TPaintWatch(const TPaintWatch&) = delete;
    TPaintWatch& operator=(const TPaintWatch&) = delete;

    // Runs the event loop until a paint has come, or gives up after QTest's usual wait.
    bool WaitForPaint() {
        return QTest::qWaitFor([this] { return Paints > 0; });
    }

    int Paints = 0;
    QRegion Painted;

protected:
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Paint) {
            ++Paints;
            Painted += static_cast<QPaintEvent*>(Event)->region();
        }
        return false;
    }

private:
    QWidget& Widget;
};

// ---- The ink of texts, at any device-pixel ratio ----

// The extent of the dark pixels of Image within Area, both in device pixels.
QRect InkOf(const QImage& Image, const QRect& Area);

// The device pixels wholly inside Area (logical) at Ratio: a frame drawn at a fractional ratio
// bleeds into the pixels it partly covers.
QRect DevicePixelsInside(const QRect& Area, qreal Ratio);

// The ink, in device pixels, of Text drawn whole in Font with room to spare, at Ratio device
// pixels to a logical one.
QRect WholeInk(const QFont& Font, const QString& Text, qreal Ratio);

// Widget shows Text whole in its font inside Inside (logical, the widget's own coordinates): its
// ink there is as wide and as high as the text drawn with room to spare. What failed is named
// by What.
void ExpectWholeInk(QWidget* Widget, const QRect& Inside, const QString& Text,
                    const std::string& What);

// A label shows its whole text inside its frame.
void ExpectWholeText(QLabel* Label);

// The texts the game shows: the boxes at its end and the colour to move, indexed by colour.
inline const char* const GameOverText = "Игра закончена";
inline const char* const WinnerText[2] = {"Победила команда \"Белых\"",
                                          "Победила команда \"Черных\""};
inline const char* const WinnerCaption[2] = {"Победили Белые!", "Победили Черные!"};
inline const char* const ColourName[2] = {"Белые", "Черные"};

// Lets GoogleTest print the Qt values it compares.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& S, std::ostream* Out) {
    *Out << '"' << S.toStdString() << '"';
}
inline void PrintTo(const QRect& R, std::ostream* Out) {
    *Out << R.x() << ',' << R.y() << ' ' << R.width() << 'x' << R.height();
}
inline void PrintTo(const QPoint& P, std::ostream* Out) {
    *Out << P.x() << ',' << P.y();
}
inline void PrintTo(const QSize& S, std::ostream* Out) {
    *Out << S.width() << 'x' << S.height();
}
QT_END_NAMESPACE
