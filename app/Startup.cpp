#include "Startup.h"

#include "Accessible.h"
#include "Resources.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>

#include <clocale>
#if defined(Q_OS_UNIX)
#include <langinfo.h>
#endif

#if defined(Q_OS_WIN)
namespace {

// Windows has the layouts' "MS Sans Serif", but as a bitmap font of three pixel sizes, which Qt
// takes for every size and every scale: the heading comes out at half its size, and at 150 % or
// 200 % strokes and descenders are lost. Wherever a window or a control is given that family,
// it gets the outline font of the same metrics instead, before anything measures a text in it:
// Windows' own "Microsoft Sans Serif"; under Wine, which lacks it, the host's Liberation Sans
// as elsewhere, or Wine's own Tahoma, whose bold and larger sizes are poor.
class TScalableFaces : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::FontChange && Watched->isWidgetType()) {
            auto* Widget = static_cast<QWidget*>(Watched);
            if (Widget->testAttribute(Qt::WA_SetFont) &&
                Widget->font().families().value(0) == QLatin1String("MS Sans Serif")) {
                QFont Font = Widget->font();
                Font.setFamilies({QStringLiteral("Microsoft Sans Serif"),
                                  QStringLiteral("Liberation Sans"), QStringLiteral("Tahoma")});
                Widget->setFont(Font);
            }
        }
        return false;
    }
};

} // namespace
#endif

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
#if defined(Q_OS_UNIX)
    // Qt hands its texts over as UTF-8 whatever the locale, but X's old-style window title is
    // encoded for the C library's character set: with no locale set, as on a fresh system,
    // window managers that read it would show the title garbled. A UTF-8 locale the system has
    // stands in, for character handling only.
    if (QByteArray(nl_langinfo(CODESET)) != "UTF-8") {
        for (const char* Name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
            if (std::setlocale(LC_CTYPE, Name))
                break;
    }
#endif
#if defined(Q_OS_WIN)
    qApp->installEventFilter(new TScalableFaces(qApp));
#endif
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
    QGuiApplication::setDesktopFileName(QStringLiteral(ZARVEL_APP_ID)); // its entry
    InstallBoardAccessible();
}

void SetUpAfterFirstFrame() {
    // Windows shown already take it up as well.
    QApplication::setWindowIcon(ApplicationIcon());
}
