#include "QtTestSupport.h"

#include "StandInFonts.h"
#include "Startup.h"

#include <QApplication>
#include <QByteArray>

#include <gtest/gtest.h>

#include <algorithm>

qreal ExpectedRatio = 1.0;

int RunWindowTests(int& Argc, char** Argv, TOptionReader ReadOptions) {
    // No display is needed, also when the test list is read at build time.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform says this at every resize; thousands of them would bury a report.
    static const QtMessageHandler Default = qInstallMessageHandler(
        [](QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
            if (Message != QLatin1String("This plugin does not support propagateSizeHints()"))
                Default(Type, Context, Message);
        });
    testing::InitGoogleTest(&Argc, Argv);
    // --scale-factor=N runs every test on a screen of N device pixels per logical pixel; the
    // screen takes it before the application is made.
    for (int i = 1; i < Argc; ++i)
        if (const QByteArray A(Argv[i]); A.startsWith("--scale-factor=")) {
            qputenv("QT_SCALE_FACTOR", A.mid(15));
            ExpectedRatio = A.mid(15).toDouble();
            std::copy(Argv + i + 1, Argv + Argc + 1, Argv + i); // argv ends in a null pointer
            --Argc;
            break;
        }
    QApplication Application(Argc, Argv);
    SetUpApplication();
    UseStandInFontsIfAsked();
    if (ReadOptions)
        if (const int Status = ReadOptions(Argc, Argv))
            return Status;
    return RUN_ALL_TESTS();
}
