#include "Startup.h"

#include "Resources.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

QIcon ApplicationIcon() {
    InitResources();
    // The sizes a window's icon is drawn at, so none is scaled from another; 32 is the design's.
    // 256 is left to the icon theme: handed to every window it would hold up start-up by a
    // millisecond or two.
    QIcon Icon(QStringLiteral(":/icons/MainIcon.png"));
    for (int Size : {16, 22, 24, 48, 64, 128})
        Icon.addFile(QStringLiteral(":/icons/MainIcon%1.png").arg(Size));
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
    QGuiApplication::setDesktopFileName(QStringLiteral(ZARVEL_APP_ID)); // its entry
}
