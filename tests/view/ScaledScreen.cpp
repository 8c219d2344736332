#include "ScaledScreen.h"

#include <QApplication>
#include <QByteArray>

#include <gtest/gtest.h>

#include <string>
#include <vector>

qreal ExpectedRatio = 1.0;

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests for CTest needs no display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // --scale-factor=N runs every test on a screen of N device pixels per logical pixel.
    std::vector<char*> Args(argv, argv + argc);
    for (auto It = Args.begin(); It != Args.end(); ++It)
        if (std::string(*It).rfind("--scale-factor=", 0) == 0) {
            const QByteArray Factor = QByteArray(*It).mid(15);
            qputenv("QT_SCALE_FACTOR", Factor);
            ExpectedRatio = Factor.toDouble();
            Args.erase(It);
            break;
        }
    int Count = int(Args.size());
    Args.push_back(nullptr);
    QApplication App(Count, Args.data());
    return RUN_ALL_TESTS();
}
