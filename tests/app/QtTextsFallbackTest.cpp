// Without Qt's Russian texts (their package is only recommended) the program loses nothing but
// them: Qt's own menus fall back to English, its own texts stay Russian. This program's qt.conf
// points Qt's translations at an empty folder, as where the package is not installed.
#include "Main.h"

#include "About.h"
#include "Startup.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

QStringList TextsOf(const QList<QAction*>& Actions) {
    QStringList Texts;
    for (const QAction* A : Actions)
        if (!A->isSeparator())
            Texts << A->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    return Texts;
}

TEST(QtTextsMissing, NameFieldsContextMenuIsInEnglish) {
    const QDir Translations(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    ASSERT_TRUE(Translations.entryList({QStringLiteral("qtbase_*")}).isEmpty())
        << "Qt's texts are found in " << Translations.path().toStdString();
    TfmCheckers Form;
    const std::unique_ptr<QMenu> Menu(
        Form.findChild<QLineEdit*>(QStringLiteral("lbedWhiteName"))->createStandardContextMenu());
    EXPECT_EQ(TextsOf(Menu->actions()),
              QStringList({"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"}));
}

TEST(QtTextsMissing, OwnTextsStayRussian) {
    TfmCheckers Form;
    EXPECT_EQ(Form.windowTitle(), QString("Шашки"));
    EXPECT_EQ(TextsOf(Form.menuBar()->actions()), QStringList({"Файл", "Игра", "Помощь"}));
    EXPECT_EQ(TextsOf(Form.findChild<QMenu*>(QStringLiteral("miGame"))->actions()),
              QStringList({"Начать игру", "Прервать игру", "Игра с компьютером...",
                           "Сетевая игра...", "Взять ход назад", "Вернуть ход"}));
    TfmAbout About(&Form);
    EXPECT_EQ(About.windowTitle(), QString("О программе..."));
    EXPECT_FALSE(QApplication::windowIcon().isNull());
}

} // namespace

int main(int argc, char** argv) {
    // No display is needed, also when the test list is read at build time.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);
    SetUpApplication();
    SetUpAfterFirstFrame();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
