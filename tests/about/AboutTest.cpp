// The About window as the program shows it: its controls and texts, its fixed frame, closing
// and showing it again, its pictures, and the two links handed to the desktop.
#include "About.h"
#include "QtTestSupport.h"
#include "Startup.h"

#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// The family the layout names; Windows gives its outline twin instead of its bitmap font.
#if defined(Q_OS_WIN)
const QString LayoutFamily = QStringLiteral("Microsoft Sans Serif");
#else
const QString LayoutFamily = QStringLiteral("MS Sans Serif");
#endif

// The build settings, handed to this test by the same cache variables that fill the layout.
const QString SiteUrl = QString::fromUtf8(ZARVEL_SITE_URL);
const QString SiteCaption = QString::fromUtf8(ZARVEL_SITE_CAPTION);
const QString ContactEmail = QString::fromUtf8(ZARVEL_CONTACT_EMAIL);

template <class T = QWidget> T* Control(const TfmAbout& W, const char* Name) {
    return W.findChild<T*>(QString::fromLatin1(Name));
}

// What a label reads on the screen: a link's rich text without its markup.
QString Shown(const QLabel* L) {
    return L->textFormat() == Qt::RichText
               ? QTextDocumentFragment::fromHtml(L->text()).toPlainText()
               : L->text();
}

QString TextOf(const QWidget* W) {
    if (auto* L = qobject_cast<const QLabel*>(W))
        return Shown(L);
    if (auto* B = qobject_cast<const QPushButton*>(W))
        return B->text();
    if (auto* M = qobject_cast<const QPlainTextEdit*>(W))
        return M->toPlainText();
    return {};
}

// A link's hint; other controls have none.
QString HintOf(const QWidget* W) {
    auto* L = qobject_cast<const TLinkLabel*>(W);
    return L ? L->Hint() : QString();
}

// Everything the window shows, name by name, to compare one showing with another.
std::vector<std::pair<QString, QString>> Contents(const TfmAbout& W) {
    std::vector<std::pair<QString, QString>> Result;
    for (const QWidget* C : W.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        Result.emplace_back(C->objectName(), TextOf(C) + HintOf(C));
    return Result;
}

// --- The controls, where the layout puts them --------------------------------------------------

struct TControl {
    const char* Name;
    const char* Kind;
    QRect Geometry;
    QString Text; // null: not compared here
    int PointSize;
    bool Bold;
    Qt::Alignment Align; // horizontal alignment of a label's text; none for other kinds
};

class Controls : public testing::TestWithParam<TControl> {};

// Every control exists under its name, of its kind, at its place with its text and font; all
// inherit the window's family.
TEST_P(Controls, StandWhereTheLayoutPutsThem) {
    const TControl& C = GetParam();
    TfmAbout W;
    QWidget* Widget = Control(W, C.Name);
    ASSERT_NE(Widget, nullptr) << C.Name;
    EXPECT_TRUE(Widget->inherits(C.Kind)) << Widget->metaObject()->className();
    EXPECT_EQ(Widget->parentWidget(), &W);
    EXPECT_EQ(Widget->geometry(), C.Geometry);
    if (!C.Text.isNull()) {
        EXPECT_EQ(TextOf(Widget), C.Text);
    }
    EXPECT_EQ(Widget->font().family(), LayoutFamily);
    EXPECT_EQ(Widget->font().pointSize(), C.PointSize);
    EXPECT_EQ(Widget->font().bold(), C.Bold);
    EXPECT_FALSE(Widget->font().underline());
    if (auto* L = qobject_cast<QLabel*>(Widget); L && C.Align) {
        EXPECT_EQ(L->alignment() & Qt::AlignHorizontal_Mask, C.Align);
    }
}

// clang-format off
const TControl ControlTable[] = {
    {"lbTitle", "QLabel", {0, 0, 352, 29}, QStringLiteral("Zarvel (Шашки)"), 18, true,
     Qt::AlignLeft},
    {"lbVersionInfo", "QLabel", {0, 29, 352, 16},
     QStringLiteral("версия 0.66 от 6 июля 2004 г."), 10, false, Qt::AlignRight},
    {"lbMovraniLogo", "QLabel", {216, 48, 137, 24}, QStringLiteral("Movrani Soft®"), 14, true,
     Qt::AlignHCenter},
    {"lbYearCopyRight", "QLabel", {216, 72, 137, 13}, QStringLiteral("© 2004 Movrani Soft"), 8,
     true, Qt::AlignHCenter},
    {"memAbout", "QPlainTextEdit", {8, 48, 201, 201}, QString(), 8, false, {}},
    {"bvPhoto", "QFrame", {216, 101, 128, 148}, QString(""), 8, false, {}},
    {"imgPhoto", "QLabel", {220, 105, 120, 140}, QString(""), 8, false, {}},
    {"bbOk", "QPushButton", {216, 256, 129, 25}, QStringLiteral("OK"), 8, false, {}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(About, Controls, testing::ValuesIn(ControlTable), CaseName);

// The memo's text is filled in below; here only that it is a read-only memo of nine lines
// about the program and its maker, scrolled vertically.
TEST(Memo, HoldsNineLinesAndCannotBeEdited) {
    TfmAbout W;
    auto* M = Control<QPlainTextEdit>(W, "memAbout");
    ASSERT_NE(M, nullptr);
    EXPECT_TRUE(M->isReadOnly());
    EXPECT_EQ(M->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    const QStringList Lines = M->toPlainText().split(QLatin1Char('\n'));
    EXPECT_EQ(Lines.size(), 9) << M->toPlainText().toStdString();
    for (const QString& Line : Lines)
        EXPECT_FALSE(Line.trimmed().isEmpty());
    EXPECT_TRUE(M->toPlainText().contains(QStringLiteral("Movrani Soft")));

    // Typing into it changes nothing.
    const QString Before = M->toPlainText();
    M->setFocus();
    QTest::keyClicks(M, QStringLiteral("abc"));
    QTest::keyClick(M, Qt::Key_Backspace);
    EXPECT_EQ(M->toPlainText(), Before);
}

// --- The links -----------------------------------------------------------------------------------

struct TLink {
    const char* Name;
    QPoint Position;
    QString Caption;
    QString Hint;
};

class Links : public testing::TestWithParam<TLink> {};

// The links read and lead where the build settings say, look like links, and are as wide as
// their captions.
TEST_P(Links, ShowTheirBuildSettingsAsLinks) {
    const TLink& Link = GetParam();
    TfmAbout W;
    auto* L = Control<TLinkLabel>(W, Link.Name);
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(L->pos(), Link.Position);
    EXPECT_EQ(Shown(L), Link.Caption);
    EXPECT_EQ(L->Hint(), Link.Hint);
    EXPECT_GE(L->width(), L->fontMetrics().horizontalAdvance(Link.Caption));
    EXPECT_GE(L->height(), L->fontMetrics().height());
    EXPECT_EQ(L->font().family(), LayoutFamily);
    EXPECT_EQ(L->font().pointSize(), 8);
    EXPECT_TRUE(L->font().bold());
    EXPECT_TRUE(L->font().underline());
    EXPECT_EQ(L->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(L->palette().color(QPalette::Inactive, QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(L->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(L->toolTip().isEmpty());
}

// clang-format off
const TLink LinkTable[] = {
    {"lbSite", {7, 256}, SiteCaption, SiteUrl},
    {"lbemail", {7, 272}, QStringLiteral("e-mail: ") + ContactEmail, ContactEmail},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(About, Links, testing::ValuesIn(LinkTable), CaseName);

// A caption too long for the room left of OK is cut with an ellipsis, so that neither link
// covers the button; the link still leads to its whole hint, and OK's left part closes.
TEST(Links, LongCaptionsEndBeforeTheOkButton) {
    const QString Mail = QStringLiteral("zarvel.support.desk@movrani-soft.example");
    ASSERT_EQ(Mail.size(), 40);
    TfmAbout W;
    QStringList Targets;
    W.ShellOpen = [&Targets](const QString& Target) { Targets << Target; };
    Control<TLinkLabel>(W, "lbemail")->setHint(Mail);
    W.ShowLink(Control<TLinkLabel>(W, "lbemail"), QStringLiteral("e-mail: ") + Mail);
    W.ShowLink(Control<TLinkLabel>(W, "lbSite"),
               QStringLiteral("www.movrani-soft.example/games/zarvel/about/index.html"));
    W.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
    for (QLabel* L : {Control<TLinkLabel>(W, "lbSite"), Control<TLinkLabel>(W, "lbemail")}) {
        EXPECT_LT(L->geometry().right(), Control<QPushButton>(W, "bbOk")->x())
            << L->objectName().toStdString();
        // the font's own ellipsis: three dots where it has no "…"
        EXPECT_TRUE(Shown(L).endsWith(QChar(0x2026)) || Shown(L).endsWith(QLatin1String("...")))
            << Shown(L).toStdString();
        EXPECT_LE(L->width(), L->sizeHint().width()); // the clickable area is the caption's
        EXPECT_EQ(W.childAt(Control<QPushButton>(W, "bbOk")->geometry().topLeft() +
                            QPoint(1, L->y() - Control<QPushButton>(W, "bbOk")->y() + 2)),
                  Control<QPushButton>(W, "bbOk"));
    }
    EXPECT_TRUE(Shown(Control<TLinkLabel>(W, "lbemail")).startsWith(QStringLiteral("e-mail: ")));
    QTest::mouseClick(Control<TLinkLabel>(W, "lbemail"), Qt::LeftButton, {},
                      Control<TLinkLabel>(W, "lbemail")->rect().center());
    EXPECT_EQ(Targets, QStringList{QStringLiteral("mailto:") + Mail});
    QTest::mouseClick(Control<QPushButton>(W, "bbOk"), Qt::LeftButton, {},
                      QPoint(2, Control<QPushButton>(W, "bbOk")->height() / 2));
    EXPECT_FALSE(W.isVisible());
    EXPECT_EQ(Targets.size(), 1);
}

// Whatever font stands in for the layout's own (this test also runs with DejaVu, and with Wine's
// own fonts for Windows at three scales), every label shows its whole text inside its box and
// the window.
TEST(Labels, NoTextIsCut) {
    TfmAbout W;
    W.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
    for (const char* Name : {"lbTitle", "lbVersionInfo", "lbMovraniLogo", "lbYearCopyRight"}) {
        QLabel* L = Control<QLabel>(W, Name);
        ASSERT_NE(L, nullptr);
        // Within the label's box and the window's edges.
        ExpectWholeInk(L, L->rect().intersected(W.rect().translated(-L->pos())), L->text(), Name);
    }
}

// With the layout's own font or its metric equivalent (Liberation here, Wine's fonts at three
// scales for Windows) the memo shows its nine lines whole, none wrapped, with nothing to scroll.
TEST(Memo, ShowsItsNineLinesWhole) {
    TfmAbout W;
    W.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
    auto* M = Control<QPlainTextEdit>(W, "memAbout");
    ASSERT_NE(M, nullptr);
    for (QTextBlock Line = M->document()->begin(); Line.isValid(); Line = Line.next())
        EXPECT_EQ(Line.layout()->lineCount(), 1) << Line.text().toStdString();
    EXPECT_EQ(M->verticalScrollBar()->maximum(), 0);
}

// The build's own captions are short enough to be shown whole with the fonts the tests stand in;
// Wine's wider "MS Sans Serif" shortens the mail link instead (LongCaptionsEndBeforeTheOkButton).
TEST(Links, BuildCaptionsAreShownWhole) {
    TfmAbout W;
    W.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
    for (QLabel* L : {Control<TLinkLabel>(W, "lbSite"), Control<TLinkLabel>(W, "lbemail")}) {
        EXPECT_EQ(Shown(L), L == Control<TLinkLabel>(W, "lbSite")
                                ? SiteCaption
                                : QStringLiteral("e-mail: ") + ContactEmail);
        EXPECT_GE(L->width(), L->fontMetrics().horizontalAdvance(Shown(L)));
        EXPECT_LT(L->geometry().right(), Control<QPushButton>(W, "bbOk")->x());
    }
}

// No text of the window still holds a placeholder that the build should have filled in.
TEST(Links, NoTextKeepsAPlaceholder) {
    TfmAbout W;
    for (const QWidget* C : W.findChildren<QWidget*>()) {
        const QString Text = TextOf(C) + HintOf(C);
        EXPECT_FALSE(Text.contains(QStringLiteral("ZARVEL_"))) << C->objectName().toStdString();
        EXPECT_FALSE(Text.contains(QStringLiteral("@ZARVEL"))) << C->objectName().toStdString();
    }
}

// The hints are only the links' targets: hovering shows no tooltip anywhere in the window.
TEST(Links, HintsAreNeverShownAsTooltips) {
    TfmAbout W;
    W.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
    for (QWidget* C : W.findChildren<QWidget*>()) {
        EXPECT_TRUE(C->toolTip().isEmpty()) << C->objectName().toStdString();
        const QPoint Local = C->rect().center();
        QHelpEvent Help(QEvent::ToolTip, Local, C->mapToGlobal(Local));
        QApplication::sendEvent(C, &Help);
        EXPECT_FALSE(QToolTip::isVisible()) << C->objectName().toStdString();
    }
}

struct TClick {
    const char* Name;
    const char* Link;
    QString Caption; // null: keep the built caption
    QString Hint;
    QString Target;
};

class LinkClicks : public testing::TestWithParam<TClick> {};

// A click hands exactly one target to the desktop: the site's hint as it stands, or "mailto:"
// and the bare hint; the caption never counts, and the window stays open and unchanged.
TEST_P(LinkClicks, HandTheHintToTheDesktop) {
    const TClick& Click = GetParam();
    TfmAbout W;
    QStringList Targets;
    W.ShellOpen = [&Targets](const QString& Target) { Targets << Target; };
    W.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
    auto* L = Control<TLinkLabel>(W, Click.Link);
    ASSERT_NE(L, nullptr);
    L->setHint(Click.Hint);
    if (!Click.Caption.isNull())
        W.ShowLink(L, Click.Caption);
    const QString Caption = L->text();

    QTest::mouseClick(L, Qt::LeftButton, {}, L->rect().center());

    EXPECT_EQ(Targets, QStringList{Click.Target});
    EXPECT_TRUE(W.isVisible());
    EXPECT_EQ(L->text(), Caption);
    EXPECT_EQ(L->Hint(), Click.Hint);
}

// clang-format off
const TClick ClickTable[] = {
    {"SiteAsBuilt", "lbSite", {}, SiteUrl, SiteUrl},
    {"SiteCaptionDiffersFromHint", "lbSite", QStringLiteral("www.elsewhere.example"),
     QStringLiteral("https://movrani.example/zarvel"),
     QStringLiteral("https://movrani.example/zarvel")},
    {"SiteHintTakenAsItStands", "lbSite", {}, QStringLiteral(" https://a.example/Путь?x=1&y=2 "),
     QStringLiteral(" https://a.example/Путь?x=1&y=2 ")},
    {"SiteEmptyHint", "lbSite", {}, QString(""), QString("")},
    {"EmailAsBuilt", "lbemail", {}, ContactEmail, QStringLiteral("mailto:") + ContactEmail},
    {"EmailCaptionNeverUsed", "lbemail", QStringLiteral("e-mail: caption@elsewhere.example"),
     QStringLiteral("hint@movrani.example"), QStringLiteral("mailto:hint@movrani.example")},
    {"EmailHintTakenAsItStands", "lbemail", {}, QStringLiteral(" Имя@movrani.example"),
     QStringLiteral("mailto: Имя@movrani.example")},
    {"EmailEmptyHint", "lbemail", {}, QString(""), QStringLiteral("mailto:")},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(About, LinkClicks, testing::ValuesIn(ClickTable), CaseName);

struct TKeyLink {
    const char* Name;
    std::vector<Qt::Key> Moves; // Tab and Backtab from OK, where the window starts
    const char* Link;
    Qt::Key Key;
    QString Target;
};
void PrintTo(const TKeyLink& P, std::ostream* Out) {
    *Out << P.Name;
}

class LinkKeys : public testing::TestWithParam<TKeyLink> {};

// Tab and Backtab reach each link, one key a link, after OK and the text; Enter or Space then
// opens its hint, once, and the window stays open.
TEST_P(LinkKeys, TabReachesTheLinkAndEnterOrSpaceOpensIt) {
    const TKeyLink& Case = GetParam();
    TfmAbout W;
    QStringList Targets;
    W.ShellOpen = [&Targets](const QString& Target) { Targets << Target; };
    W.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&W));
    Control<QPushButton>(W, "bbOk")->setFocus(Qt::OtherFocusReason);
    for (Qt::Key Move : Case.Moves)
        QTest::keyClick(QApplication::focusWidget(), Move);
    ASSERT_EQ(QApplication::focusWidget(), Control(W, Case.Link))
        << QApplication::focusWidget()->objectName().toStdString();
    QTest::keyClick(QApplication::focusWidget(), Case.Key);
    EXPECT_EQ(Targets, QStringList{Case.Target});
    EXPECT_TRUE(W.isVisible());
}

// clang-format off
const TKeyLink KeyLinkTable[] = {
    {"SiteByTabsAndEnter", {Qt::Key_Tab, Qt::Key_Tab}, "lbSite", Qt::Key_Return, SiteUrl},
    {"SiteByTabsAndSpace", {Qt::Key_Tab, Qt::Key_Tab}, "lbSite", Qt::Key_Space, SiteUrl},
    {"EmailByTabsAndEnter", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab}, "lbemail", Qt::Key_Enter,
     QStringLiteral("mailto:") + ContactEmail},
    {"EmailByBacktabAndSpace", {Qt::Key_Backtab}, "lbemail", Qt::Key_Space,
     QStringLiteral("mailto:") + ContactEmail},
    {"SiteByBacktabsAndEnter", {Qt::Key_Backtab, Qt::Key_Backtab}, "lbSite", Qt::Key_Return,
     SiteUrl},
    {"EmailByTabsThereAndBack", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab,
     Qt::Key_Tab}, "lbemail", Qt::Key_Space, QStringLiteral("mailto:") + ContactEmail},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(About, LinkKeys, testing::ValuesIn(KeyLinkTable),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// To accessibility clients the links are links, named as they read and described by where
// they lead, and pressing one opens it; the photo and the text have names of their own.
TEST(Accessible, LinksArePressableAndThePictureAndTextNamed) {
    TfmAbout W;
    QStringList Targets;
    W.ShellOpen = [&Targets](const QString& Target) { Targets << Target; };
    struct TExpected {
        const char* Name;
        QAccessible::Role Role;
        QString Text;
        QString Description;
    };
    for (const TExpected& E : {
             TExpected{"lbSite", QAccessible::Link, SiteCaption, SiteUrl},
             TExpected{"lbemail", QAccessible::Link, QStringLiteral("e-mail: ") + ContactEmail,
                       QStringLiteral("mailto:") + ContactEmail},
             TExpected{"imgPhoto", QAccessible::StaticText,
                       QStringLiteral("Фотография: шашки на доске"), QString()},
             TExpected{"memAbout", QAccessible::EditableText, QStringLiteral("О программе"),
                       QString()},
         }) {
        QAccessibleInterface* I = QAccessible::queryAccessibleInterface(Control(W, E.Name));
        ASSERT_NE(I, nullptr) << E.Name;
        EXPECT_EQ(I->text(QAccessible::Name), E.Text) << E.Name;
        if (E.Role == QAccessible::Link) {
            EXPECT_EQ(I->role(), E.Role) << E.Name;
            EXPECT_EQ(I->text(QAccessible::Description), E.Description) << E.Name;
            ASSERT_NE(I->actionInterface(), nullptr) << E.Name;
            I->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
    }
    EXPECT_EQ(Targets, (QStringList{SiteUrl, QStringLiteral("mailto:") + ContactEmail}));
}

// The window's description names the program as its title label does, since a reader's
// summary leaves out a label as short as that one.
TEST(Accessible, WindowDescriptionNamesTheProgram) {
    TfmAbout W;
    QAccessibleInterface* I = QAccessible::queryAccessibleInterface(&W);
    EXPECT_EQ(I->text(QAccessible::Description), QStringLiteral("Zarvel (Шашки)"));
}

struct TPress {
    const char* Name;
    Qt::MouseButton Button;
    bool ReleaseOutside;
    int Calls;
};

class LinkPresses : public testing::TestWithParam<TPress> {};

// Only the left button pressed and let go on the link is a click; sliding off cancels it.
TEST_P(LinkPresses, OnlyALeftClickOnTheLinkCounts) {
    const TPress& Press = GetParam();
    for (const char* Link : {"lbSite", "lbemail"}) {
        TfmAbout W;
        int Calls = 0;
        W.ShellOpen = [&Calls](const QString&) { ++Calls; };
        W.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
        auto* L = Control<QLabel>(W, Link);
        ASSERT_NE(L, nullptr);
        QTest::mousePress(L, Press.Button, {}, L->rect().center());
        const QPoint Release =
            Press.ReleaseOutside ? QPoint(L->width() + 5, L->height() / 2) : L->rect().center();
        QTest::mouseRelease(L, Press.Button, {}, Release);
        EXPECT_EQ(Calls, Press.Calls) << Link;
    }
}

// clang-format off
const TPress PressTable[] = {
    {"LeftClick", Qt::LeftButton, false, 1},
    {"LeftReleasedOffTheLink", Qt::LeftButton, true, 0},
    {"RightClick", Qt::RightButton, false, 0},
    {"MiddleClick", Qt::MiddleButton, false, 0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(About, LinkPresses, testing::ValuesIn(PressTable), CaseName);

// Catches the addresses that QDesktopServices would give to the desktop's handlers.
class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Urls;
    Q_INVOKABLE void Open(const QUrl& Url) { Urls << Url; }
};

#ifndef Q_OS_WIN

struct TDesktop {
    const char* Name;
    const char* Link;
    QString Hint; // null: keep the built one
    QList<QUrl> Urls;
};

class DesktopHandler : public testing::TestWithParam<TDesktop> {};

// Without the seam replaced, a click reaches the desktop's handler for the target's scheme
// with the target as its address; an empty one reaches no handler.
TEST_P(DesktopHandler, ReceivesTheTargetOfTheRealCall) {
    const TDesktop& Case = GetParam();
    TUrlCatcher Catcher;
    const QStringList Schemes = {QUrl(SiteUrl).scheme(), QStringLiteral("https"),
                                 QStringLiteral("http"), QStringLiteral("mailto")};
    for (const QString& Scheme : Schemes)
        QDesktopServices::setUrlHandler(Scheme, &Catcher, "Open");
    {
        TfmAbout W;
        W.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
        auto* L = Control<TLinkLabel>(W, Case.Link);
        ASSERT_NE(L, nullptr);
        if (!Case.Hint.isNull())
            L->setHint(Case.Hint);
        QTest::mouseClick(L, Qt::LeftButton, {}, L->rect().center());
        EXPECT_TRUE(W.isVisible());
    }
    for (const QString& Scheme : Schemes)
        QDesktopServices::unsetUrlHandler(Scheme);
    EXPECT_EQ(Catcher.Urls, Case.Urls);
}

// clang-format off
const TDesktop DesktopTable[] = {
    {"Site", "lbSite", {}, {QUrl(SiteUrl)}},
    {"Email", "lbemail", {}, {QUrl(QStringLiteral("mailto:") + ContactEmail)}},
    {"EmptySite", "lbSite", QString(""), {}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(About, DesktopHandler, testing::ValuesIn(DesktopTable), CaseName);
#endif

// --- The window ----------------------------------------------------------------------------------

// A fixed dialog of 352 x 288 with its caption and its own icon: no minimise or maximise
// button, and asking for another size changes nothing.
TEST(Window, IsAFixedDialogWithOnlyACloseButton) {
    TfmAbout W;
    EXPECT_EQ(W.windowTitle(), QStringLiteral("О программе..."));
    EXPECT_EQ(W.objectName(), QStringLiteral("fmAbout"));
    EXPECT_EQ(W.size(), QSize(352, 288));
    EXPECT_EQ(W.minimumSize(), QSize(352, 288));
    EXPECT_EQ(W.maximumSize(), QSize(352, 288));
    const Qt::WindowFlags Flags = W.windowFlags();
    EXPECT_EQ(Flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(Flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(Flags & Qt::WindowTitleHint);
    EXPECT_TRUE(Flags & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(Flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(Flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(Flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(Flags & Qt::WindowContextHelpButtonHint);
    EXPECT_FALSE(W.isSizeGripEnabled());
    EXPECT_TRUE(W.isModal());

    W.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&W));
    W.resize(500, 400);
    EXPECT_EQ(W.size(), QSize(352, 288));
    W.resize(100, 80);
    EXPECT_EQ(W.size(), QSize(352, 288));
}

// The version line is painted over its own background, as an opaque label.
TEST(Window, VersionLineIsOpaque) {
    TfmAbout W;
    auto* L = Control<QLabel>(W, "lbVersionInfo");
    ASSERT_NE(L, nullptr);
    EXPECT_TRUE(L->autoFillBackground());
}

struct TClose {
    const char* Name;
    std::function<void(TfmAbout&)> Close;
};

class Closing : public testing::TestWithParam<TClose> {};

// While shown by exec() the window is application-modal with OK as its default button and the
// keyboard focus; each way of closing ends exec() and hides the window, which lives on.
TEST_P(Closing, EndsExecAndHidesTheWindow) {
    TfmAbout W;
    bool Visible = false, Modal = false, Default = false, Focus = false;
    QTimer::singleShot(0, &W, [&] {
        Visible = QTest::qWaitForWindowActive(&W);
        Modal =
            QApplication::activeModalWidget() == &W && W.windowModality() == Qt::ApplicationModal;
        Default = Control<QPushButton>(W, "bbOk")->isDefault();
        Focus = W.focusWidget() == Control<QPushButton>(W, "bbOk");
        GetParam().Close(W);
        QTimer::singleShot(0, &W, [&W] {
            // reached only if the way under test left the window open
            if (W.isVisible())
                W.done(-1);
        });
    });
    const int Result = W.exec();
    EXPECT_NE(Result, -1);
    EXPECT_TRUE(Visible);
    EXPECT_TRUE(Modal);
    EXPECT_TRUE(Default);
    EXPECT_TRUE(Focus);
    EXPECT_FALSE(W.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// clang-format off
const TClose CloseTable[] = {
    {"OkClicked", [](TfmAbout& W) { QTest::mouseClick(Control<QPushButton>(W, "bbOk"), Qt::LeftButton); }},
    {"ReturnPressed",
     [](TfmAbout& W) { QTest::keyClick(W.focusWidget() ? W.focusWidget() : &W, Qt::Key_Return); }},
    {"CloseButton", [](TfmAbout& W) { W.close(); }},
    {"OkHandler", [](TfmAbout& W) { W.bbOkClick(); }},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(About, Closing, testing::ValuesIn(CloseTable), CaseName);

struct TOwner {
    const char* Name;
    bool HasOwner;
};

class Showings : public testing::TestWithParam<TOwner> {};

// The first showing centres the window on the screen, not over its owner; once the user has
// moved it, the next showing opens it where it was closed, with the same content.
TEST_P(Showings, FirstCentresLaterOnesKeepThePlace) {
    QWidget Owner;
    if (GetParam().HasOwner) {
        Owner.setGeometry(0, 0, 200, 150);
        Owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Owner));
    }
    TfmAbout W(GetParam().HasOwner ? &Owner : nullptr);
    const QRect Screen = W.screen()->availableGeometry();
    const auto Before = Contents(W);

    QRect First;
    const QPoint Dragged = Screen.topLeft() + QPoint(40, 30);
    QTimer::singleShot(0, &W, [&] {
        First = W.geometry();
        // as the window manager moves a window: through the window, not the widget
        W.windowHandle()->setPosition(Dragged);
        QTimer::singleShot(0, &W, [&W] { W.bbOkClick(); });
    });
    W.exec();
    const QSize Frame = W.frameGeometry().size() - W.geometry().size();
    EXPECT_LE(std::abs(First.center().x() - Screen.center().x()), Frame.width() / 2 + 1);
    EXPECT_LE(std::abs(First.center().y() - Screen.center().y()), Frame.height() / 2 + 1);
    EXPECT_EQ(W.geometry().topLeft(), Dragged);

    QRect Second;
    QTimer::singleShot(0, &W, [&] {
        Second = W.geometry();
        W.bbOkClick();
    });
    W.exec();
    EXPECT_EQ(Second.topLeft(), Dragged);
    EXPECT_EQ(Second.size(), QSize(352, 288));
    EXPECT_EQ(Contents(W), Before);
}

INSTANTIATE_TEST_SUITE_P(About, Showings,
                         testing::Values(TOwner{"WithoutOwner", false},
                                         TOwner{"OverAnOwnerInTheCorner", true}),
                         CaseName);

// --- Pictures ------------------------------------------------------------------------------------

struct TPicture {
    const char* Name;
    const char* Path;
    QSize Size;
    int MaxColours; // 0: full colour without alpha
};

class Pictures : public testing::TestWithParam<TPicture> {};

// Icons of 16 colours, the desktop's other sizes and the 24-bit picture are in the resources.
TEST_P(Pictures, HaveTheirSizeAndColours) {
    const TPicture& P = GetParam();
    ApplicationIcon(); // registers the resources
    const QImage Image(QString::fromLatin1(P.Path));
    ASSERT_FALSE(Image.isNull()) << P.Path;
    EXPECT_EQ(Image.size(), P.Size);
    if (P.MaxColours) {
        EXPECT_EQ(Image.format(), QImage::Format_Indexed8);
        EXPECT_LE(Image.colorCount(), P.MaxColours);
    } else {
        EXPECT_EQ(Image.format(), QImage::Format_RGB32);
        EXPECT_FALSE(Image.allGray());
    }
}

// clang-format off
const TPicture PictureTable[] = {
    {"MainIcon", ":/icons/MainIcon.png", {32, 32}, 16},
    {"AboutIcon", ":/icons/AboutIcon.png", {32, 32}, 16},
    {"MainIcon16", ":/icons/MainIcon16.png", {16, 16}, 0},
    {"MainIcon22", ":/icons/MainIcon22.png", {22, 22}, 0},
    {"MainIcon24", ":/icons/MainIcon24.png", {24, 24}, 0},
    {"MainIcon48", ":/icons/MainIcon48.png", {48, 48}, 0},
    {"MainIcon64", ":/icons/MainIcon64.png", {64, 64}, 0},
    {"MainIcon128", ":/icons/MainIcon128.png", {128, 128}, 0},
    {"Photo", ":/pictures/Photo.png", {120, 140}, 0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(About, Pictures, testing::ValuesIn(PictureTable), CaseName);

QImage Rgb(const QImage& Image) {
    return Image.convertToFormat(QImage::Format_RGB32);
}

// The program's icon comes in every size a window's icon is drawn at, each its own drawing
// rather than another size scaled; the About window shows an icon of its own.
TEST(Pictures, AboutIconDiffersFromTheApplicationIcon) {
    const QIcon App = ApplicationIcon();
    ASSERT_FALSE(App.isNull());
    const QList<QSize> Sizes = App.availableSizes();
    EXPECT_EQ(Sizes.size(), 7);
    for (int Size : {16, 22, 24, 48, 64, 128}) {
        EXPECT_TRUE(Sizes.contains(QSize(Size, Size))) << Size;
        EXPECT_EQ(Rgb(App.pixmap(Size, Size).toImage()),
                  Rgb(QImage(QStringLiteral(":/icons/MainIcon%1.png").arg(Size))))
            << Size;
    }
    EXPECT_EQ(Rgb(App.pixmap(32, 32).toImage()), Rgb(QImage(":/icons/MainIcon.png")));
    TfmAbout W;
    ASSERT_FALSE(W.windowIcon().isNull());
    EXPECT_EQ(Rgb(W.windowIcon().pixmap(32, 32).toImage()),
              Rgb(QImage(":/icons/AboutIcon.png")).convertToFormat(QImage::Format_RGB32));
    EXPECT_NE(Rgb(W.windowIcon().pixmap(32, 32).toImage()), Rgb(App.pixmap(32, 32).toImage()));
}

// The picture stands unscaled inside its lowered box, above it, and is what the window shows
// there; the links' text is painted blue and the title's is not.
TEST(Pictures, WindowShowsThePhotoInItsBoxAndBlueLinks) {
    TfmAbout W;
    auto* Photo = Control<QLabel>(W, "imgPhoto");
    auto* Box = Control<QFrame>(W, "bvPhoto");
    ASSERT_NE(Photo, nullptr);
    ASSERT_NE(Box, nullptr);
    EXPECT_EQ(Box->frameShape(), QFrame::Panel);
    EXPECT_EQ(Box->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(Box->geometry().adjusted(4, 4, -4, -4), Photo->geometry());
    EXPECT_EQ(W.childAt(Photo->geometry().center()), Photo);
    ASSERT_FALSE(Photo->pixmap().isNull());
    EXPECT_EQ(Photo->pixmap().size(), QSize(120, 140));

    const QImage Shown = Rgb(W.grab().toImage());
    // A lowered frame: dark along the top and the left, light along the bottom and the right.
    const QRect Frame = Box->geometry();
    const QPoint Middle = Frame.center();
    const int Top = qGray(Shown.pixel(Middle.x(), Frame.top()));
    const int Left = qGray(Shown.pixel(Frame.left(), Middle.y()));
    const int Bottom = qGray(Shown.pixel(Middle.x(), Frame.bottom()));
    const int Right = qGray(Shown.pixel(Frame.right(), Middle.y()));
    const int Face = qGray(W.palette().color(QPalette::Window).rgb());
    EXPECT_LT(Top, Face);
    EXPECT_LT(Left, Face);
    EXPECT_GT(Bottom, Face);
    EXPECT_GT(Right, Face);
    ASSERT_EQ(Shown.size(), QSize(352, 288));
    const QImage Picture = Rgb(QImage(":/pictures/Photo.png"));
    for (const QPoint P : {QPoint(0, 0), QPoint(119, 0), QPoint(0, 139), QPoint(119, 139),
                           QPoint(60, 70), QPoint(33, 101)})
        EXPECT_EQ(Shown.pixel(Photo->pos() + P), Picture.pixel(P)) << P.x() << ',' << P.y();

    auto BluePixels = [&Shown](const QRect& R) {
        int N = 0;
        for (int Y = R.top(); Y <= R.bottom(); ++Y)
            for (int X = R.left(); X <= R.right(); ++X) {
                const QColor C = Shown.pixelColor(X, Y);
                N += C.blue() > 160 && C.red() < 90 && C.green() < 90;
            }
        return N;
    };
    EXPECT_GT(BluePixels(Control(W, "lbSite")->geometry()), 0);
    EXPECT_GT(BluePixels(Control(W, "lbemail")->geometry()), 0);
    EXPECT_EQ(BluePixels(Control(W, "lbTitle")->geometry()), 0);
}

} // namespace

#include "AboutTest.moc"
