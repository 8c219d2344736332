// The accessible table on bare board views, with no game around them: it follows its own view
// alone, and it may go before its view, or with it, while a telling is still to come.
#include "BoardAccessible.h"

#include "QtTestSupport.h"
#include "VChessBoard.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

TBoardAccessible* TableOf(TVisualChessBoard& View) {
    return dynamic_cast<TBoardAccessible*>(QAccessible::queryAccessibleInterface(&View));
}

std::string Told(const QAccessibleEvent& E) {
    QAccessibleInterface* I = E.accessibleInterface();
    return std::to_string(E.type()) + " " +
           (I ? I->text(QAccessible::Name).toStdString() : std::string("?"));
}

std::string Event(QAccessible::Event Type, const char* Name) {
    return std::to_string(Type) + " " + Name;
}

// Two boards side by side in one window, each heard through its own table.
class TwoBoards : public ::testing::Test {
protected:
    void SetUp() override {
        Window.emplace();
        Window->resize(400, 200);
        for (int I = 0; I < 2; ++I) {
            Views[I] = new TVisualChessBoard(&*Window);
            Views[I]->setGeometry(200 * I, 0, 160, 160);
        }
        Window->show();
        Window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&*Window));
        for (int I = 0; I < 2; ++I)
            Listen(I);
    }
    void Listen(int I) {
        TBoardAccessible* Table = TableOf(*Views[I]);
        ASSERT_NE(Table, nullptr);
        Table->TellClient = [this, I](QAccessibleEvent& E) { Heard[I].push_back(Told(E)); };
    }
    // What each table told since the last look, once the step is done.
    std::array<std::vector<std::string>, 2> Look() {
        QCoreApplication::processEvents();
        return std::exchange(Heard, {});
    }
    using THeard = std::array<std::vector<std::string>, 2>;

    std::optional<QWidget> Window;
    std::array<TVisualChessBoard*, 2> Views{}; // owned by Window
    THeard Heard;
};

// A piece set on one board, a mark, a selection and the focus on the other: each table tells its
// own view's changes and nothing of the other's.
TEST_F(TwoBoards, EachTableTellsOfItsOwnViewAlone) {
    Place(*Views[0]->Board, ParsePosition("w63"));
    Views[0]->Refresh();
    EXPECT_EQ(Look(), (THeard{{{Event(QAccessible::NameChanged, "c3, белая шашка")}, {}}}));

    Views[1]->MarkMove(5, 4);
    Views[1]->ShowSelected(5, 4);
    EXPECT_EQ(Look(),
              (THeard{{{},
                       {Event(QAccessible::NameChanged, "d4, пусто, выбрана, можно пойти"),
                        Event(QAccessible::StateChanged, "d4, пусто, выбрана, можно пойти")}}}));

    Views[1]->SetKeyCursor(2, 3);
    Views[1]->setFocus(Qt::TabFocusReason);
    const THeard Focused = Look();
    EXPECT_EQ(Focused[0], std::vector<std::string>{});
    ASSERT_FALSE(Focused[1].empty()); // the cursor's row mates hide first
    EXPECT_EQ(Focused[1].back(), Event(QAccessible::Focus, "g3, пусто"));
}

// The table's caches start from what the view shows when it is made: a table made anew tells
// only what changes after it.
TEST_F(TwoBoards, TableLetGoWhileATellingIsPendingIsMadeAnewFromTheView) {
    Place(*Views[0]->Board, ParsePosition("w63"));
    Views[0]->Refresh();
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(TableOf(*Views[0])));
    EXPECT_EQ(Look(), THeard{});
    Listen(0);
    Views[0]->MarkMove(5, 4);
    EXPECT_EQ(Look(), (THeard{{{Event(QAccessible::NameChanged, "d4, пусто, можно пойти")}, {}}}));
}

TEST_F(TwoBoards, ViewsGoneWhileATellingIsPendingTellNothing) {
    Views[0]->MarkCapture(5, 4);
    Views[1]->MarkCapture(5, 4);
    Window.reset();
    EXPECT_EQ(Look(), THeard{});
}

} // namespace
