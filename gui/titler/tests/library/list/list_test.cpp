// The saved-title list: loading a folder, the selection kept in view, free space, filling the rows one
// by one, the option menu's entries and pointer side, long holds and move mode.
#include "ListTestSupport.h"

#include <titler/ArchiveMenu.h>

using namespace listtest;

namespace {
class ListLoadTest : public ListTest {};

std::vector<bool> enabled(ArchiveMenu* menu) {
    std::vector<bool> out;
    for (QAction* a : menu->actions())
        out.push_back(a->isEnabled());
    return out;
}
} // namespace

TEST_F(ListLoadTest, FolderLoadsSelectFirstOrAskForATemplate) {
    XVFB_REQUIRE_DISPLAY();
    struct Case {
        const char* name;
        int titles;
        bool creating;
        bool selectsFirst;
        int pickers;
        std::vector<std::pair<int, QString>> messages;
        std::string lastCanvas;
    } cases[] = {
        {"99 titles while creating", 99, true, true, 0, {{110, "99"}}, "T0.xml"},
        {"3 titles", 3, false, true, 0, {}, "T0.xml"},
        {"3 titles while creating", 3, true, false, 1, {}, "<none>"},
        {"empty folder", 0, false, false, 1, {}, "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = makeFolder(std::string("F") + std::to_string(c.titles) + (c.creating ? "c" : ""),
                                        c.titles, "Title ", false);
        makeList();
        if (c.creating) {
            EditContextController::getInstance()->resultCallBack(new NoCallBack);
            EditContextController::getInstance()->showTitlerCreate(_CALL_TITLER_TYPE(0));
        }
        messages.posted.clear();
        canvas.clear();
        pickers = 0;
        list->refreshArchiveList(q(dir));
        EXPECT_EQ(list->count(), c.titles);
        EXPECT_EQ(list->getSelectedArchive() != nullptr && list->getSelectedArchive() == item(0),
                  c.selectsFirst);
        EXPECT_EQ(pickers, c.pickers);
        EXPECT_EQ(messages.posted, c.messages);
        ASSERT_FALSE(canvas.empty());
        const std::string last = canvas.back();
        EXPECT_EQ(last == "<none>" ? last : last.substr(last.rfind('/') + 1), c.lastCanvas);
        EXPECT_EQ(label->text().toStdString(), dir.filename().string());
        EXPECT_EQ(list->checkArchiveListIsFull(), c.titles > 98);
        EditContextController::getInstance()->setITitlerNoCallBack();
        list.reset();
    }
}

TEST_F(ListLoadTest, RowsAreFilledAfterTheLoadReturnsAndFollowALaterSave) {
    XVFB_REQUIRE_DISPLAY();
    const fs::path dir = makeFolder("Fill", 3);
    makeList();
    list->refreshArchiveList(q(dir));
    ASSERT_EQ(list->count(), 3);
    // Empty rows first: the window answers at once.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(item(i)->getLeftChild(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return item(2)->getLeftChild() != nullptr; }));
    EXPECT_EQ(item(1)->labels()[0]->text(), "Title 1");

    // The canvas saved title 1 with a new text and picture: its row takes both.
    ArchiveController controller;
    Archive saved;
    ASSERT_TRUE(controller.getOneArchive(q(dir / "T1.xml"), &saved));
    saved.getText()[0]->setText("Changed  text ");
    ASSERT_TRUE(controller.saveNewArchive(q(dir), &saved));
    // A second row of the same title file is refreshed by the same save.
    std::unique_ptr<Archive> twin(new Archive(*item(1)->getArchiveData()));
    ArchiveItem* extra = list->createBaseItem(twin.get());
    list->addWidgetItem(extra);
    extra->initArchiveItemChildWidget();
    QImage green(240, 135, QImage::Format_ARGB32);
    green.fill(QColor(0, 200, 0));
    list->refreshBaseItem(q(dir / "T1.xml"), green);
    for (ArchiveItem* row : {item(1), extra}) {
        EXPECT_EQ(row->labels()[0]->text(), "Changed text");
        EXPECT_EQ(row->pictureScene()->items().size(), 1);
        EXPECT_EQ(row->grab().toImage().pixelColor(60, 60), QColor(0, 200, 0));
    }
    EXPECT_EQ(item(0)->labels()[0]->text(), "Title 0");
    list->removeWidgetItem(extra);
    delete extra;

    // Another system language: every row draws its lines in that family at once.
    list->setSystemLanFont("DFHeiW5-A");
    EXPECT_EQ(item(0)->labels()[0]->font().family(), "DFHeiW5-A");
    EXPECT_EQ(item(2)->labels()[3]->font().pixelSize(), 28);
    EXPECT_EQ(item(1)->labels()[0]->text(), "Changed text");
    list->setSystemLanFont("KDT");
}

TEST_F(ListLoadTest, BackgroundLoadHandsItsTitlesOverAndALaterOneWins) {
    XVFB_REQUIRE_DISPLAY();
    const fs::path a = makeFolder("LoadA", 4);
    const fs::path b = makeFolder("LoadB", 2);
    ArchiveController().setLastFolderPath(q(a));
    label = std::make_unique<QLabel>();
    list = std::make_unique<ArchiveList>(label.get(), true);
    // A second load replaces the first at once; only its titles stay.
    ArchiveController().setLastFolderPath(q(b));
    list->initArchiveList();
    EXPECT_EQ(label->text(), "LoadB");
    ASSERT_TRUE(waitUntil([&] { return list->count() > 0; }));
    QTest::qWait(100);
    EXPECT_EQ(rows(), (std::vector<std::string>{"T0.xml", "T1.xml"}));
    ASSERT_TRUE(waitUntil([&] { return item(1)->getLeftChild() != nullptr; }));
}

TEST_F(ListLoadTest, FreeSpaceLimitIs200000Kilobytes) {
    makeList();
    for (auto [free, full] :
         std::vector<std::pair<long, bool>>{{200000, false}, {199999, true}, {0, true}, {-1, true}}) {
        ArchiveList::setDiskRemainSizeForTest([free = free](const QString&) { return free; });
        EXPECT_EQ(list->checkDiskSpaceIsFull(), full) << free;
    }
}

TEST_F(ListLoadTest, SelectionIsKeptInView) {
    XVFB_REQUIRE_DISPLAY();
    const fs::path dir = makeFolder("Scroll", 12, "Title ", false);
    makeList();
    list->refreshArchiveList(q(dir));
    QTest::qWait(50);
    auto visible = [&] {
        const QList<VXBaseItemWidget*> v = list->getWidgetItems(list->viewport()->rect());
        return std::make_pair(list->getIndexOfWidgetItem(v.first()), list->getIndexOfWidgetItem(v.last()));
    };
    EXPECT_EQ(visible().first, 0);
    tap(11);
    QTest::qWait(50);
    // Seven rows of 139 pixels: item 11 is the seventh.
    EXPECT_EQ(visible(), std::make_pair(5, 11));
    const QRect r(item(11)->mapTo(list.get(), QPoint(0, 0)), item(11)->size());
    EXPECT_LE(r.bottom(), list->height() - 1);
    tap(2);
    QTest::qWait(50);
    EXPECT_EQ(visible().first, 2);
}

TEST_F(ListLoadTest, MenuEntriesFollowThePlaceAndTheClipboard) {
    XVFB_REQUIRE_DISPLAY();
    const fs::path dir = makeFolder("Menu", 7, "Title ", false);
    makeList();
    list->refreshArchiveList(q(dir));
    struct Case {
        const char* name;
        int row; // -1: empty space below the rows
        bool copied;
        std::vector<bool> enabled;
    } cases[] = {
        {"empty space", -1, false, {true, false, false, false, false}},
        {"item", 1, false, {true, true, false, true, true}},
        {"item after a copy", 1, true, {true, true, true, true, true}},
        {"empty space after a copy", -1, true, {true, false, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.copied && !list->copiedArchive()) {
            openMenu(item(3), QPoint(20, 20));
            choose(COPY_ACTION);
        }
        int shows = 0;
        auto conn = QObject::connect(list.get(), &ArchiveList::archiveListMenuShow, [&] { ++shows; });
        if (c.row < 0)
            openMenu(nullptr, QPoint(100, 990));
        else
            openMenu(item(c.row), QPoint(20, 20));
        QObject::disconnect(conn);
        EXPECT_EQ(shows, 1);
        EXPECT_EQ(enabled(list->optionMenu()), c.enabled);
        EXPECT_TRUE(list->optionMenu()->isVisible());
        if (c.row >= 0) {
            EXPECT_EQ(list->getCurrentOperationArchive(), item(c.row));
            EXPECT_EQ(item(c.row)->styleSheet(), QString(OPERATE_AND_UN_SELECT_STATE));
        }
        list->optionMenu()->close();
        // Closing takes the border away; the item stays the operation item.
        if (c.row >= 0) {
            EXPECT_EQ(item(c.row)->styleSheet(), QString(UN_OPERATE_AND_UN_SELECT_STATE));
        }
    }
}

TEST_F(ListLoadTest, MenuPointsDownInTheUpperFourSeventhsAndUpBelow) {
    XVFB_REQUIRE_DISPLAY();
    const fs::path dir = makeFolder("Side", 7, "Title ", false);
    makeList();
    list->refreshArchiveList(q(dir));
    QTest::qWait(50);
    // 997 / 7 * 4 = 568: rows starting above that line point down (1), the others up (4).
    const int border = (list->height() / 7) * 4;
    for (int i = 0; i < 7; ++i) {
        const int y = item(i)->mapTo(list.get(), QPoint(0, 10)).y();
        openMenu(item(i), QPoint(20, 10));
        EXPECT_EQ(list->menuPointSide(), y < border ? 1 : 4) << "row " << i << " at " << y;
        list->optionMenu()->close();
    }
    openMenu(nullptr, QPoint(100, border - 1));
    EXPECT_EQ(list->menuPointSide(), 1);
    list->optionMenu()->close();
    openMenu(nullptr, QPoint(100, border));
    EXPECT_EQ(list->menuPointSide(), 4);
    list->optionMenu()->close();
}

TEST_F(ListLoadTest, LongHoldOpensTheMenuAndItsReleaseSelectsNothing) {
    XVFB_REQUIRE_DISPLAY();
    const fs::path dir = makeFolder("Hold", 3, "Title ", false);
    makeList();
    list->refreshArchiveList(q(dir));
    list->itemLongHoldEvent(item(2), QPoint(20, 20), list.get());
    EXPECT_TRUE(list->optionMenu()->isVisible());
    list->optionMenu()->close();
    tap(2);
    EXPECT_EQ(list->getSelectedArchive(), item(0));
    tap(2);
    EXPECT_EQ(list->getSelectedArchive(), item(2));

    // Tapping the selected row that carries the border only takes the border away.
    tap(1);
    const int steps = stack->count();
    openMenu(item(1), QPoint(20, 20));
    list->optionMenu()->hide();
    EXPECT_EQ(item(1)->styleSheet(), QString(OPERATE_AND_SELECT_STATE));
    tap(1);
    EXPECT_EQ(item(1)->styleSheet(), QString(UN_OPERATE_AND_SELECT_STATE));
    EXPECT_EQ(stack->count(), steps);
}

TEST_F(ListLoadTest, MoveModeIgnoresTapsHoldsAndRightPresses) {
    XVFB_REQUIRE_DISPLAY();
    const fs::path dir = makeFolder("Move", 4, "Title ", false);
    makeList();
    list->refreshArchiveList(q(dir));
    list->moveButtonClicked(true);
    tap(2);
    EXPECT_EQ(list->getSelectedArchive(), item(0));
    list->itemLongHoldEvent(item(2), QPoint(20, 20), list.get());
    list->itemRightPressedEvent(item(3), QPoint(20, 20), list.get());
    list->itemRightPressedEvent(nullptr, QPoint(20, 900), list.get());
    EXPECT_TRUE(list->optionMenu() == nullptr || !list->optionMenu()->isVisible());

    // A drop in place rewrites the order and reports it, and pushes nothing.
    const int steps = stack->count();
    list->slotDragOneItem(item(2), 2, list.get());
    EXPECT_TRUE(list->getMoveState());
    list->slotItemDrop();
    EXPECT_FALSE(list->getMoveState());
    EXPECT_EQ(stack->count(), steps);
    EXPECT_EQ(orderFile(dir), rows());
    ASSERT_TRUE(waitReports(1));
    EXPECT_EQ(reports(), std::vector<std::string>{"order"});
    list->moveButtonClicked(false);
    tap(2);
    EXPECT_EQ(list->getSelectedArchive(), item(2));

    // Outside move mode a press held on a row's text area is taken, one on its picture is not; a
    // flick from a row is always taken.
    ASSERT_TRUE(waitUntil([&] { return item(1)->getRightChild() != nullptr; }));
    struct Hold {
        VXBaseItemWidget* row;
        QPoint at;
        bool accepted;
    } holds[] = {{item(1), QPoint(300, 60), true},
                 {item(1), QPoint(100, 60), false},
                 {nullptr, QPoint(300, 60), false}};
    for (const Hold& h : holds) {
        bool accept = false;
        list->itemPressedAndHoldEvent(h.row, h.at, list.get(), accept);
        EXPECT_EQ(accept, h.accepted) << h.at.x();
    }
    bool flick = false;
    list->itemFlickEvent(item(1), QPoint(100, 60), list.get(), flick);
    EXPECT_TRUE(flick);
}

TEST_F(ListLoadTest, RowsShowTheirStatesOnScreen) {
    XVFB_REQUIRE_DISPLAY();
    const fs::path dir = makeFolder("Look", 4, "A rather long title text that needs more than one line ");
    makeList();
    list->move(0, 0);
    list->refreshArchiveList(q(dir));
    ASSERT_TRUE(waitUntil([&] { return item(3)->getLeftChild() != nullptr; }));
    openMenu(item(2), QPoint(20, 20));
    list->optionMenu()->hide();
    QTest::qWait(100);
    const QImage shot = xvfb::grabScreen();
    if (const char* keep = getenv("TITLER_LIST_SHOT"))
        shot.save(keep);
    auto at = [&](int row, QPoint p) { return shot.pixelColor(item(row)->mapToGlobal(p)); };
    // The selected row's gradient starts at rgb(56, 84, 178) near its top; the others are grey.
    const QColor top = at(0, QPoint(400, 3));
    EXPECT_LT(top.red(), 80);
    EXPECT_GT(top.blue(), 150);
    // A plain row keeps the button's own shading over rgb(51, 51, 51): grey, near it.
    const QColor plain = at(1, QPoint(480, 125));
    EXPECT_TRUE(plain.red() == plain.green() && plain.green() == plain.blue() &&
                std::abs(plain.red() - 51) < 16)
        << plain.name().toStdString();
    // The operation row's border.
    EXPECT_EQ(at(2, QPoint(300, 0)), QColor(0, 186, 230));
    EXPECT_EQ(at(2, QPoint(480, 125)), QColor(51, 51, 51));
    EXPECT_EQ(at(2, QPoint(0, 70)), QColor(0, 186, 230));
    // The row's picture.
    EXPECT_EQ(at(3, QPoint(3 + 60, 2 + 60)), QColor(30, 100, 200));
}

TEST_F(ListLoadTest, FolderAtOneTitleAndFolderRenames) {
    XVFB_REQUIRE_DISPLAY();
    const fs::path dir = makeFolder("Named", 4, "Title ", false);
    const fs::path other = makeFolder("Other", 2, "Title ", false);
    makeList();
    list->refreshArchiveListInFile(q(dir), "T2.xml");
    EXPECT_EQ(list->getSelectedArchive(), item(2));
    list->refreshArchiveListInFile(q(dir), "missing.xml");
    EXPECT_EQ(list->getSelectedArchive(), item(0));

    tap(3);
    // A rename of another folder changes nothing.
    ArchiveItem* before = item(3);
    list->refreshArchiveListForChangeFolderName(q(other), q(titles() / "Else"));
    EXPECT_EQ(item(3), before);
    EXPECT_EQ(list->getCurrentPath(), q(dir));
    // The shown folder renamed: its rows are read again under the new name, the same row selected,
    // and no undo step keeps pointing at the rows that went.
    openMenu(item(1), QPoint(20, 20));
    choose(DELETE_ACTION);
    ASSERT_EQ(list->count(), 3);
    EXPECT_GT(stack->count(), 0);
    const fs::path renamed = titles() / "Renamed";
    fs::rename(dir, renamed);
    list->refreshArchiveListForChangeFolderName(q(dir), q(renamed));
    EXPECT_EQ(list->getCurrentPath(), q(renamed));
    EXPECT_EQ(stack->count(), 0);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->getSelectedArchive(), item(2));
    EXPECT_EQ(item(2)->getArchiveDataPath(), (renamed / "T3.xml").string());
    EXPECT_EQ(ArchiveController().getLastFolderPath(), q(renamed));
}
