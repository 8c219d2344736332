#include "Startup.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

// Zarvel.qrc is compiled into this static library; the linker keeps its pictures only if
// something calls their registration.
static void InitResources() {
    Q_INIT_RESOURCE(Zarvel);
}

QIcon ApplicationIcon() {
    InitResources();
    QIcon Icon(QStringLiteral(":/icons/MainIcon.png"));
    Icon.addFile(QStringLiteral(":/icons/MainIcon128.png"));
    return Icon;
}

void SetUpApplication() {
    // The layouts name the fonts of the system they were drawn on; elsewhere the nearest
    // metric equivalents stand in for them.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Courier New"), {QStringLiteral("Liberation Mono"),
                                                               QStringLiteral("DejaVu Sans Mono")});
    // The program speaks Russian whatever the locale, and so must Qt's own texts: the edits'
    // context menus, the standard buttons.
    auto* QtTexts = new QTranslator(qApp);
    if (QtTexts->load(QStringLiteral("qtbase_ru"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(QtTexts);
    QApplication::setWindowIcon(ApplicationIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("zarvel")); // the desktop entry's name
}
