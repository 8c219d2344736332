#include "QtTestSupport.h"

#include "StandInFonts.h"
#include "Startup.h"

#include <QApplication>
#include <QByteArray>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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
    SetUpAfterFirstFrame();
    UseStandInFontsIfAsked();
    if (ReadOptions)
        if (const int Status = ReadOptions(Argc, Argv))
            return Status;
    return RUN_ALL_TESTS();
}

QRect InkOf(const QImage& Image, const QRect& Area) {
    QRect Ink;
    const QRect Within = Area.intersected(Image.rect());
    for (int Y = Within.top(); Y <= Within.bottom(); ++Y)
        for (int X = Within.left(); X <= Within.right(); ++X)
            if (qGray(Image.pixel(X, Y)) < 128)
                Ink |= QRect(X, Y, 1, 1);
    return Ink;
}

QRect DevicePixelsInside(const QRect& Area, qreal Ratio) {
    const int Left = int(std::ceil(Area.left() * Ratio));
    const int Top = int(std::ceil(Area.top() * Ratio));
    const int Right = int(std::floor((Area.right() + 1) * Ratio)) - 1;
    const int Bottom = int(std::floor((Area.bottom() + 1) * Ratio)) - 1;
    return {QPoint(Left, Top), QPoint(Right, Bottom)};
}

QRect WholeInk(const QFont& Font, const QString& Text, qreal Ratio) {
    QImage Image(QSize(600, 120) * Ratio, QImage::Format_RGB32);
    Image.setDevicePixelRatio(Ratio);
    Image.fill(Qt::white);
    QPainter Painter(&Image);
    Painter.setFont(Font);
    Painter.setPen(Qt::black);
    Painter.drawText(QRect(0, 0, 600, 120), Qt::AlignCenter, Text);
    Painter.end();
    return InkOf(Image, Image.rect());
}

void ExpectWholeInk(QWidget* Widget, const QRect& Inside, const QString& Text,
                    const std::string& What) {
    const QPixmap Grabbed = Widget->grab();
    const QImage Shown = Grabbed.toImage().convertToFormat(QImage::Format_RGB32);
    const qreal Ratio = Grabbed.devicePixelRatio();
    const QRect Ink = InkOf(Shown, DevicePixelsInside(Inside, Ratio));
    const QRect Whole = WholeInk(Widget->font(), Text, Ratio);
    EXPECT_NEAR(Ink.width(), Whole.width(), 1)
        << What << " \"" << Text.toStdString() << "\" at " << Ratio << ": " << Ink.width()
        << " pixels wide, whole " << Whole.width();
    // At a fractional ratio a text's place falls between device pixels, and its ink may be one
    // pixel higher or lower than elsewhere; a lost descender or top is several.
    const int Slack = Ratio == std::floor(Ratio) ? 0 : 1;
    EXPECT_NEAR(Ink.height(), Whole.height(), Slack)
        << What << " \"" << Text.toStdString() << "\" at " << Ratio << ": " << Ink.height()
        << " pixels high, whole " << Whole.height();
}

void ExpectWholeText(QLabel* Label) {
    const int Frame = Label->frameWidth();
    ExpectWholeInk(Label, Label->rect().marginsRemoved(QMargins(Frame, Frame, Frame, Frame)),
                   Label->text(), Label->objectName().toStdString());
}
