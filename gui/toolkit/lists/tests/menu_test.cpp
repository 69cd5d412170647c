// The pop-up menu: geometry from its actions, placement by the point's region with the insets, the
// pointer, press-selects and release-fires (by touch), disabled rows, Escape and the right button,
// the auto-close countdown on the tick source, the outside press that swallows the rest of its touch,
// and a menu shown before any main window was named.
#include "ListsTestSupport.h"

#include <vxtoolkit/VXMenu.h>

#include <QScreen>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Roles kept in the actions' data: the menus dispatch on them, never on the translated text.
enum Role { RoleRename = 1, RoleCopy = 2, RoleDelete = 3 };

class Menu : public vxtest::ToolkitTest {
protected:
    void SetUp() override {
        vxtest::ToolkitTest::SetUp();
        ticks = std::make_unique<VXTickSource>();
        main = std::make_unique<QWidget>();
        main->setGeometry(0, 0, 1280, 768);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get(), 30000));
        VXMenu::setMainWindow(main.get());
        font.setFamily(QStringLiteral("DejaVu Sans"));
        menu = std::make_unique<VXMenu>(nullptr, &font);
        for (auto [text, role] :
             {std::pair{"Rename", RoleRename}, {"Copy", RoleCopy}, {"Delete all", RoleDelete}})
            menu->addAction(QString::fromLatin1(text))->setData(role);
    }
    void TearDown() override {
        menu.reset();
        VXMenu::setMainWindow(nullptr);
        main.reset();
        ticks.reset();
        vxtest::ToolkitTest::TearDown();
    }
    void open(const QPoint& p) {
        menu->setShowPosition(main->mapToGlobal(p));
        menu->popup(main->mapToGlobal(p));
        QCoreApplication::processEvents();
    }
    // A touch on the menu at a point in its own coordinates.
    void touchMenu(QEvent::Type type, const QPoint& at) {
        std::unique_ptr<QTouchEvent> t(vxtest::touch(type, at));
        QTouchEvent::TouchPoint tp = t->touchPoints().first();
        tp.setPos(at);
        tp.setScreenPos(menu->mapToGlobal(at));
        QTouchEvent e(type, xvfb::QtEnvironment::touchDevice(), Qt::NoModifier, tp.state(), {tp});
        QApplication::sendEvent(menu.get(), &e);
    }
    int fired(QSignalSpy& spy) {
        return spy.isEmpty() ? 0 : spy.takeFirst().at(0).value<QAction*>()->data().toInt();
    }
    QFont font;
    std::unique_ptr<VXTickSource> ticks;
    std::unique_ptr<QWidget> main;
    std::unique_ptr<VXMenu> menu;
};

TEST_F(Menu, GeometryFromItsActions) {
    open({100, 80});
    QFont f = font;
    f.setPixelSize(28);
    const int widest = QFontMetrics(f).horizontalAdvance(QStringLiteral("Delete all"));
    EXPECT_EQ(menu->height(), 64 * 3 + 20);
    EXPECT_EQ(menu->width(), widest + 60);
    const int w = menu->width();
    EXPECT_EQ(menu->getMenuBackgroundRect(), QRect(QPoint(30, 9), QPoint(w - 13, 212 - 16)));
    QRect bg = menu->getMenuBackgroundRect();
    EXPECT_EQ(menu->getMenuItemRect(bg, 1), QRect(QPoint(30, 73), QPoint(w - 13, 132)));
    // Hit zones tile the background: 9..72, 73..136, 137..200.
    struct Hit {
        int y;
        int row;
    } hits[] = {{9, 0}, {72, 0}, {73, 1}, {136, 1}, {137, 2}, {196, 2}, {8, -1}};
    for (const Hit& h : hits)
        EXPECT_EQ(menu->cursorItem(QPoint(40, h.y)), h.row) << h.y;
    EXPECT_EQ(menu->cursorItem(QPoint(29, 40)), -1);
}

TEST_F(Menu, PlacementTable) {
    // The menu's size from its definition (as GeometryFromItsActions checks it), not read back from the
    // window after a show: until the X server's answers to the show's resizes have all come in, the
    // window's size may still be the one it had before the last of them (a busy server answers late).
    QFont f = font;
    f.setPixelSize(28);
    const int w = QFontMetrics(f).horizontalAdvance(QStringLiteral("Delete all")) + 60;
    const int h = 64 * 3 + 20; // 212: half the background is 94
    struct Case {
        QPoint p;
        int bits;
        QPoint at;
    } cases[] = {
        {{100, 80}, 1 | 16, {100, 41}},              // top, right of the point
        {{5, 20}, 1 | 16, {12, 12}},                 // top-left corner: 12-pixel insets
        {{100, 400}, 2 | 16, {100, 400 - 9 - 94}},   // middle
        {{100, 700}, 4 | 16, {100, 700 + 45 - h}},   // bottom
        {{100, 760}, 4 | 16, {100, 768 - h - 12}},   // bottom edge: 12 above it
        {{1260, 400}, 2 | 32, {1260 - w, 297}},      // left of the point
        {{1275, 80}, 1 | 32, {1280 - w - 12, 41}},   // right edge: 12 inside it
        {{1275, 760}, 4 | 32, {1280 - w - 12, 544}}, // bottom-right corner
    };
    for (const Case& c : cases) {
        open(c.p);
        EXPECT_EQ(menu->getPointPos(), c.bits) << c.p.x() << "," << c.p.y();
        EXPECT_EQ(main->mapFromGlobal(menu->pos()), c.at) << c.p.x() << "," << c.p.y();
        menu->hide();
    }
    // The pointer's tip meets the point one pixel above it where no inset moved the menu.
    open({100, 80});
    QPointF three[3];
    menu->getMenuPointPoints(three);
    EXPECT_EQ(main->mapFromGlobal(menu->mapToGlobal(three[1].toPoint())), QPoint(100, 79));
    menu->hide();
    open({1260, 400});
    menu->getMenuPointPoints(three);
    EXPECT_EQ(three[1], QPointF(w, (9 + 212 - 16) / 2));
    EXPECT_EQ(main->mapFromGlobal(menu->mapToGlobal(three[1].toPoint())), QPoint(1260, 399));
}

TEST_F(Menu, SlideAndReleaseFiresTheRowUnderTheFinger) {
    QSignalSpy spy(menu.get(), &QMenu::triggered);
    open({100, 80});
    touchMenu(QEvent::TouchBegin, {60, 30});
    EXPECT_EQ(menu->currentItem(), 0);
    touchMenu(QEvent::TouchUpdate, {60, 100});
    EXPECT_EQ(menu->currentItem(), 1);
    touchMenu(QEvent::TouchEnd, {60, 100});
    EXPECT_EQ(fired(spy), RoleCopy);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(menu->currentItem(), -1);

    // Sliding off the background and releasing fires nothing and keeps the menu open.
    open({100, 80});
    touchMenu(QEvent::TouchBegin, {60, 30});
    touchMenu(QEvent::TouchUpdate, {60, 205});
    touchMenu(QEvent::TouchEnd, {60, 205});
    EXPECT_TRUE(spy.isEmpty());
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(Menu, DisabledRowsNeverFire) {
    QSignalSpy spy(menu.get(), &QMenu::triggered);
    menu->actions()[1]->setEnabled(false);
    open({100, 80});
    touchMenu(QEvent::TouchBegin, {60, 100});
    touchMenu(QEvent::TouchEnd, {60, 100});
    EXPECT_TRUE(spy.isEmpty());
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(Menu, EscapeAndRightButtonCloseWithoutFiring) {
    QSignalSpy spy(menu.get(), &QMenu::triggered);
    QSignalSpy hidden(menu.get(), &QMenu::aboutToHide);
    open({100, 80});
    QTest::keyClick(menu.get(), Qt::Key_Escape);
    EXPECT_FALSE(menu->isVisible());
    open({100, 80});
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(60, 30), menu->mapToGlobal(QPoint(60, 30)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(menu.get(), &right);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(spy.isEmpty());
    EXPECT_EQ(hidden.count(), 2);
}

TEST_F(Menu, AutoCloseCountsFromTheLastEvent) {
    open({100, 80});
    ticks->advance(4999);
    EXPECT_TRUE(menu->isVisible());
    touchMenu(QEvent::TouchBegin, {60, 30}); // any event starts the count again
    ticks->advance(4999);
    EXPECT_TRUE(menu->isVisible());
    ticks->advance(1);
    EXPECT_FALSE(menu->isVisible());

    // The events of that closing do not leave a countdown behind for the next showing.
    menu->setAutoCloseTime(0);
    open({100, 80});
    ticks->advance(600000);
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(Menu, OutsidePressClosesAndSwallowsTheRestOfThatTouch) {
    struct Spy : QWidget {
        using QWidget::QWidget;
        QStringList seen;
        bool event(QEvent* e) override {
            if (e->type() == QEvent::TouchBegin || e->type() == QEvent::TouchUpdate ||
                e->type() == QEvent::TouchEnd) {
                seen << QString::number(e->type());
                e->accept();
                return true;
            }
            return QWidget::event(e);
        }
    };
    auto* spyWidget = new Spy(main.get());
    spyWidget->setGeometry(0, 0, 1280, 768);
    spyWidget->setAttribute(Qt::WA_AcceptTouchEvents);
    spyWidget->show();
    qApp->installEventFilter(menu.get());
    QSignalSpy fired(menu.get(), &QMenu::triggered);
    open({100, 80});
    for (QEvent::Type t : {QEvent::TouchBegin, QEvent::TouchUpdate, QEvent::TouchEnd}) {
        std::unique_ptr<QTouchEvent> e(vxtest::touch(t, QPointF(600, 600)));
        QApplication::sendEvent(spyWidget, e.get());
    }
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(spyWidget->seen.isEmpty());
    EXPECT_TRUE(fired.isEmpty());
    // The next touch reaches the widget again.
    std::unique_ptr<QTouchEvent> next(vxtest::touch(QEvent::TouchBegin, QPointF(600, 600)));
    QApplication::sendEvent(spyWidget, next.get());
    EXPECT_EQ(spyWidget->seen, QStringList({QString::number(QEvent::TouchBegin)}));
    qApp->removeEventFilter(menu.get());
}

TEST_F(Menu, WithoutAMainWindowTheMenuStaysOnTheScreen) {
    VXMenu::setMainWindow(nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    open(screen.bottomRight() - QPoint(2, 2));
    EXPECT_TRUE(screen.contains(QRect(menu->pos(), menu->size())))
        << menu->pos().x() << "," << menu->pos().y();
    EXPECT_TRUE(newTexts().contains("No main window: the menu is placed on the screen"));
}

} // namespace
