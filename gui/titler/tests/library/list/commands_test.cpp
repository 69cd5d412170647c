// The saved-title list's undo commands, one table of their edge cases: after every step the rows, the
// folder's order file (read by xmllint, values 0 to n-1) and the selection agree, and at the end the
// back-end has had the title reports (2 out, 4 in) and order reports in their order.
#include "ListTestSupport.h"

#include <algorithm>

using namespace listtest;

namespace {
class CommandsTest : public ListTest {
protected:
    // Titles made during the test (17-digit names) read as "NEW".
    static std::vector<std::string> named(std::vector<std::string> files) {
        for (std::string& f : files)
            if (f.size() == 21 && std::all_of(f.begin(), f.begin() + 17, ::isdigit))
                f = "NEW";
        return files;
    }
    static std::string named(const std::string& report) {
        const auto space = report.find(' ');
        return report.substr(0, space + 1) + named(std::vector<std::string>{report.substr(space + 1)})[0];
    }
    bool createdDuringTheCall(const std::string& file) const {
        for (const std::wstring& n : EditContextController::getInstance()->newFileNames())
            if (named(std::vector<std::string>{QString::fromStdWString(n).toStdString()})[0] == file)
                return true;
        return false;
    }
    void menu(int row, int type) {
        openMenu(item(row), QPoint(20, 20));
        choose(type);
    }
    void drag(int from, int to) {
        ArchiveItem* it = item(from);
        list->slotDragOneItem(it, from, list.get());
        // What the list widget does with the row at the drop.
        list->removeWidgetItem(it);
        list->addWidgetItem(it, to);
        list->slotItemDrop();
    }
    void create(int row) {
        menu(row, CREATE_NEW_ACTION);
        Archive lowerThird;
        ASSERT_TRUE(ArchiveController().getOneArchive(q(factoryTemplates() / "LowerThird.xml"), &lowerThird));
        list->createArchiveFromTemplate(&lowerThird);
    }
    std::string canvasLast() const { return canvas.empty() ? "" : canvas.back(); }
    int selected() const {
        ArchiveItem* s = list->getSelectedArchive();
        return s ? list->getItemIndex(s) : -1;
    }
};

constexpr int kAny = -2;

struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> rows;
    int selected;
    std::function<void()> check;
};

struct Case {
    const char* name;
    int titles;
    std::function<void()> setup;
    std::vector<Step> steps;
    std::vector<std::string> reports;
};
} // namespace

TEST_F(CommandsTest, EditsUndoAndRedoInStepWithTheOrderAndTheBackEnd) {
    XVFB_REQUIRE_DISPLAY();
    const std::vector<std::string> five{"T0.xml", "T1.xml", "T2.xml", "T3.xml", "T4.xml"};
    const Case cases[] = {
        {"delete the selected last of five",
         5,
         [this] { tap(4); },
         {{"delete", [this] { menu(4, DELETE_ACTION); }, {"T0.xml", "T1.xml", "T2.xml", "T3.xml"}, 3, {}},
          {"undo", [this] { stack->undo(); }, five, 4, {}},
          {"redo", [this] { stack->redo(); }, {"T0.xml", "T1.xml", "T2.xml", "T3.xml"}, 3, {}}},
         {"2 T4.xml", "4 T4.xml", "2 T4.xml"}},
        {"delete the only item",
         1,
         {},
         {{"delete",
           [this] { menu(0, DELETE_ACTION); },
           {},
           -1,
           [this] { EXPECT_EQ(canvasLast(), "<none>"); }},
          {"undo", [this] { stack->undo(); }, {"T0.xml"}, 0, [this] { EXPECT_NE(canvasLast(), "<none>"); }}},
         {"2 T0.xml", "4 T0.xml"}},
        {"delete an unselected one",
         5,
         {},
         {{"delete", [this] { menu(2, DELETE_ACTION); }, {"T0.xml", "T1.xml", "T3.xml", "T4.xml"}, 0, {}},
          {"undo", [this] { stack->undo(); }, five, 0, {}},
          {"redo", [this] { stack->redo(); }, {"T0.xml", "T1.xml", "T3.xml", "T4.xml"}, 0, {}}},
         {"2 T2.xml", "4 T2.xml", "2 T2.xml"}},
        {"delete a created one",
         2,
         {},
         {{"create after row 0",
           [this] { create(0); },
           {"T0.xml", "NEW", "T1.xml"},
           1,
           [this] { EXPECT_TRUE(createdDuringTheCall("NEW")); }},
          {"delete it",
           [this] { menu(1, DELETE_ACTION); },
           {"T0.xml", "T1.xml"},
           1,
           [this] { EXPECT_FALSE(createdDuringTheCall("NEW")); }},
          {"undo",
           [this] { stack->undo(); },
           {"T0.xml", "NEW", "T1.xml"},
           1,
           [this] { EXPECT_TRUE(createdDuringTheCall("NEW")); }},
          {"delete an old one", [this] { menu(2, DELETE_ACTION); }, {"T0.xml", "NEW"}, 1, {}},
          {"undo",
           [this] { stack->undo(); },
           {"T0.xml", "NEW", "T1.xml"},
           1,
           [this] { EXPECT_FALSE(createdDuringTheCall("T1.xml")); }}},
         {"4 NEW", "2 NEW", "4 NEW", "2 T1.xml", "4 T1.xml"}},
        {"move 0 to 3",
         5,
         {},
         {{"drag",
           [this] { drag(0, 3); },
           {"T1.xml", "T2.xml", "T3.xml", "T0.xml", "T4.xml"},
           kAny,
           [this] { EXPECT_EQ(stack->count(), 1); }},
          {"undo", [this] { stack->undo(); }, five, kAny, {}},
          {"redo", [this] { stack->redo(); }, {"T1.xml", "T2.xml", "T3.xml", "T0.xml", "T4.xml"}, kAny, {}}},
         {"order", "order", "order"}},
        {"paste at 2",
         5,
         [this] { menu(0, COPY_ACTION); },
         {{"paste",
           [this] { menu(2, PASTE_ACTION); },
           {"T0.xml", "T1.xml", "T2.xml", "NEW", "T3.xml", "T4.xml"},
           3,
           [this] { EXPECT_EQ(item(3)->styleSheet(), QString(OPERATE_AND_SELECT_STATE)); }},
          {"undo", [this] { stack->undo(); }, five, 0, {}},
          {"redo",
           [this] { stack->redo(); },
           {"T0.xml", "T1.xml", "T2.xml", "NEW", "T3.xml", "T4.xml"},
           3,
           [this] { EXPECT_EQ(item(3)->styleSheet(), QString(UN_OPERATE_AND_SELECT_STATE)); }}},
         {"4 NEW", "2 NEW", "4 NEW"}},
        {"three selections after another command",
         5,
         [this] { menu(4, DELETE_ACTION); },
         {{"select 1, 2, 3",
           [this] {
               tap(1);
               tap(2);
               tap(3);
           },
           {"T0.xml", "T1.xml", "T2.xml", "T3.xml"},
           3,
           [this] { EXPECT_EQ(stack->count(), 2); }},
          {"undo", [this] { stack->undo(); }, {"T0.xml", "T1.xml", "T2.xml", "T3.xml"}, 0, {}},
          {"redo", [this] { stack->redo(); }, {"T0.xml", "T1.xml", "T2.xml", "T3.xml"}, 3, {}},
          {"undo twice",
           [this] {
               stack->undo();
               stack->undo();
           },
           five,
           0,
           {}}},
         // The delete of the set-up was reported before the steps.
         {"4 T4.xml"}},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = makeFolder("Cmd" + std::to_string(k++), c.titles, "Title ", false);
        makeList();
        ArchiveList::setDiskRemainSizeForTest([](const QString&) { return 1000000L; });
        list->refreshArchiveList(q(dir));
        if (c.setup)
            c.setup();
        QTest::qWait(100);
        mark = BackEndEnvironment::instance->calls().size();
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.what);
            s.act();
            EXPECT_EQ(named(rows()), s.rows);
            EXPECT_EQ(named(orderFile(dir)), s.rows);
            if (s.selected != kAny) {
                EXPECT_EQ(selected(), s.selected);
            }
            if (s.check)
                s.check();
        }
        EXPECT_TRUE(waitReports(c.reports.size()));
        QTest::qWait(100);
        std::vector<std::string> got;
        for (const std::string& r : reports())
            got.push_back(named(r));
        EXPECT_EQ(got, c.reports);
        list.reset();
        stack.reset();
        EditContextController::getInstance()->setITitlerNoCallBack();
    }
}

TEST_F(CommandsTest, LeavingAFolderAfterADeleteRemovesTheFilesAndTheUndoSteps) {
    XVFB_REQUIRE_DISPLAY();
    const fs::path dir = makeFolder("Leave", 3);
    makeList();
    list->refreshArchiveList(q(dir));
    // Leaving without a delete keeps the steps.
    tap(1);
    tap(2);
    const int steps = stack->count();
    list->synchronizationFolderFile();
    EXPECT_EQ(stack->count(), steps);

    menu(1, DELETE_ACTION);
    EXPECT_GT(stack->count(), 0);
    EXPECT_TRUE(fs::exists(dir / "T1.xml"));
    list->synchronizationFolderFile();
    for (const char* f : {"T1.xml", "T1_240.png", "T1_240S.png", "T1_960.png", "T1_1920.png"})
        EXPECT_FALSE(fs::exists(dir / f)) << f;
    EXPECT_TRUE(fs::exists(dir / "T0.xml"));
    EXPECT_TRUE(fs::exists(dir / "T2_240.png"));
    EXPECT_EQ(stack->count(), 0);
    EXPECT_FALSE(stack->canUndo());
    EXPECT_EQ(orderFile(dir), (std::vector<std::string>{"T0.xml", "T2.xml"}));
}
