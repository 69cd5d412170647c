// The transition pane against a fake transition controller: one item per transition whatever their
// count, the tap that makes one current and logs it, the blue mark following the current one, the
// return button, the title after a language change, items that outlive a reload of the list, and a
// pane first shown after all that reached it hidden drawn as one made whole at the start.
#include "OptionTestSupport.h"
#include <fixtures/qt/ToolkitTestSupport.h>

#include <mainpaneloptions/TransOptionView.h>

#include <mainpanelcontrollers/ITransController.h>

#include <cmnfw/PathManagerEx.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXWidgets.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Stands in for the real controller. A selection sets current and leaves a line in calls, and the
// records belong to list, so a test can swap or free them while the pane is alive.
class FakeTrans : public ITransController {
public:
    TransList list;
    QStringList calls;
    // With fill numbering ids from 1, -1 matches no transition, so no item is marked until
    // something is selected.
    int current = -1;
    bool initialize() override { return true; }
    void setMainPanelFactory(MainPanelFactory*) override {}
    // Hands out the address of the member, so the result is non-null even for an empty list. A
    // refusal of an empty list therefore rests on the pane looking at its size.
    const TransList* loadTransData() override { return &list; }
    void selectTrans(int id) override {
        current = id;
        calls << QString("selectTrans %1").arg(id);
    }
    // Changes current without a line in calls, so the log holds only the selections that came
    // through selectTrans.
    void setCurrentTransID(int id) override { current = id; }
    std::shared_ptr<SceneCommonDefine::tagTransItem> getTrans(int) override { return nullptr; }
    int getCurrentTransID() override { return current; }
    // Replaces the whole list with fresh records whose ids run from 1 to count, so the record at
    // index 2 has id 3. After the call list is the only owner of each record, which the test that
    // frees them depends on.
    void fill(int count) {
        list.clear();
        for (int i = 1; i <= count; ++i) {
            auto t = std::make_shared<SceneCommonDefine::tagTransItem>();
            t->transID = i;
            t->name = L"Trans " + std::to_wstring(i);
            t->detail = L"seeded transition " + std::to_wstring(i);
            list.push_back(t);
        }
    }
};

class TransTest : public vxtest::ToolkitTest {
protected:
    // The pane is shown before any test runs, because its list and items are made at its first
    // show and the tests reach for them at once.
    void SetUp() override {
        vxtest::ToolkitTest::SetUp();
        window.reset(vxtest::exposedWindow(559, 1068));
        pane = new TransOptionView(&font, window.get());
        pane->show();
        QApplication::processEvents();
    }
    // Deleting the window deletes the pane as its child. This comes before the base tear-down, and
    // while the controller and the font, which the pane was given by address, still exist.
    void TearDown() override {
        window.reset();
        vxtest::ToolkitTest::TearDown();
    }
    // Keeps the order of the items, so a comparison with it checks their sequence as well as their
    // number.
    QList<int> ids() const {
        QList<int> r;
        for (auto* i : pane->getItems())
            r << i->getTransID();
        return r;
    }
    // Takes a zero-based position, not an id: after fill, tap(2) selects transition 3. The list's
    // own signals are emitted directly, and press and release carry the same point so that they
    // form one tap.
    void tap(int index) {
        TransBaseItemWidget* item = pane->getItems().at(index);
        emit pane->getList()->widgetItemPressed(item, QPoint(100, 70), pane->getList());
        emit pane->getList()->widgetItemReleased(item, QPoint(100, 70), pane->getList());
        QApplication::processEvents();
    }
    FakeTrans controller;
    QFont font;
    std::unique_ptr<QWidget> window;
    TransOptionView* pane = nullptr;
};

TEST_F(TransTest, BuildsOneItemPerTransitionWhateverTheirCount) {
    EXPECT_FALSE(pane->setTransInstance(nullptr));
    // The counts shrink, grow and shrink again on the same pane, so an item left over from the
    // list before would show up in the ids or in the count.
    for (int count : {6, 5, 7, 1}) {
        controller.fill(count);
        EXPECT_TRUE(pane->setTransInstance(&controller)) << count;
        QList<int> expected;
        for (int i = 1; i <= count; ++i)
            expected << i;
        EXPECT_EQ(ids(), expected) << count;
        EXPECT_EQ(pane->getList()->count(), count);
    }
    // An empty list is refused with false, yet the one item left from the last round has to go as
    // well.
    controller.fill(0);
    EXPECT_FALSE(pane->setTransInstance(&controller));
    EXPECT_EQ(pane->getList()->count(), 0);
}

TEST_F(TransTest, ATapOnId3MakesItCurrentLogsItOnceAndMarksItAlone) {
    controller.fill(6);
    pane->setTransInstance(&controller);
    pane->setTransInstance(&controller); // a second hand-over connects nothing twice
    QList<int> seen;
    QObject::connect(pane, &TransOptionView::signalSelectTrans, [&](int32_t id) { seen << id; });
    // Reads and drops the lines logged while loading, so that the next read holds only what the
    // tap wrote.
    newLines();
    tap(2);
    EXPECT_EQ(controller.calls, QStringList{"selectTrans 3"});
    EXPECT_EQ(seen, QList<int>{3});
    const auto lines = newLines();
    // Has to stop the test on failure, since the checks below read lines[0].
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].module, "Transition");
    EXPECT_EQ(lines[0].code, 200);
    EXPECT_EQ(lines[0].text, "Select the 3Transition");
    for (auto* item : pane->getItems())
        EXPECT_EQ(item->isMarked(), item->getTransID() == 3) << item->getTransID();
    QApplication::processEvents();
    const QImage shot = vxtest::screenOf(window.get());
    vxtest::keepPicture(shot, "trans_pane_selected");
    // The screenshot is of the window, so the point inside the third item is mapped to window
    // coordinates first. The tolerance of 20 accepts a blue value from 144 to 184.
    const QPoint inMarked = pane->getItems()[2]->mapTo(window.get(), QPoint(150, 130));
    EXPECT_NEAR(shot.pixelColor(inMarked).blue(), 164, 20);
    // The current id still -1: every item unmarked.
    controller.current = -1;
    // Setting the fake's field tells the pane nothing. The slot makes it read the current id again
    // and redraw the marks.
    pane->slotCurrentTrans();
    for (auto* item : pane->getItems())
        EXPECT_FALSE(item->isMarked());
}

TEST_F(TransTest, ItemsKeepTheirOwnCopyWhenTheControllerFreesItsRecords) {
    controller.fill(6);
    pane->setTransInstance(&controller);
    // A reload starts: the controller drops every record before the new list arrives.
    std::weak_ptr<SceneCommonDefine::tagTransItem> gone = controller.list[2];
    controller.list.clear();
    // The weak pointer expires only if the pane kept no shared pointer to the record. Without this
    // the checks below would not show that the items hold copies.
    ASSERT_TRUE(gone.expired());
    tap(2);
    EXPECT_EQ(controller.calls, QStringList{"selectTrans 3"});
    // Both calls go over the items after the records are gone, and the name must still be there
    // afterwards.
    pane->slotSelectScene();
    pane->changeSystemLanguage();
    EXPECT_EQ(pane->getItems()[2]->getName(), "Trans 3");
}

TEST_F(TransTest, TheReturnButtonLeavesOnlyOnAReleaseInside) {
    int back = 0;
    QObject::connect(pane, &TransOptionView::signalBackToOptions, [&] { ++back; });
    emit pane->getReturnArea()->signalMousePress();
    EXPECT_EQ(pane->getReturnButton()->getButtonState(), BUTTON_STATE_PRESSED);
    // The flag says whether the release fell outside: true restores the rest look and goes
    // nowhere, false in the next release raises back to 1.
    emit pane->getReturnArea()->signalReleased(true);
    EXPECT_EQ(pane->getReturnButton()->getButtonState(), BUTTON_STATE_REST);
    EXPECT_EQ(back, 0);
    emit pane->getReturnArea()->signalReleased(false);
    EXPECT_EQ(back, 1);
}

TEST_F(TransTest, TheTitleReadsTransThenTransitionAfterALanguageChange) {
    EXPECT_EQ(pane->getTitleLabel()->text(), "Trans");
    // This test installs no translator, so the different wording comes from changeSystemLanguage
    // itself.
    pane->changeSystemLanguage();
    EXPECT_EQ(pane->getTitleLabel()->text(), "Transition");
}

TEST_F(TransTest, ThePaneIsFramedWithItsHeaderAndTheListFrame) {
    ASSERT_NE(pane->getPanelPixmap(), nullptr);
    EXPECT_EQ(pane->getPanelPixmap()->size(), QSize(559, 1068));
    const QImage shot = vxtest::screenOf(window.get());
    vxtest::keepPicture(shot, "trans_pane_empty");
    EXPECT_EQ(shot.pixelColor(300, 44), QColor(0, 0, 0));
    EXPECT_EQ(shot.pixelColor(8, 500), QColor(0, 0, 0)) << "the stretched list frame";
}

// The factory list names its pictures relative to the data root, as ./run.sh installs them: the pane
// finds them there and shows them; an absolute path stands as given.
TEST_F(TransTest, PicturesNamedRelativeToTheDataRootAreShown) {
    const QString root = QString::fromStdWString(PathManagerEx::getInstance()->getBasePath());
    // With an empty root the pictures would be written below the working directory, and the
    // resolved path would equal the relative one, so the check would show nothing.
    ASSERT_FALSE(root.isEmpty());
    const QString relative = "resources/Projects/CurrentProject/ProjectResource/Trans/Trans_3.png";
    QDir().mkpath(QFileInfo(root + relative).path());
    // Each picture is one flat colour, so scaling leaves it unchanged and a single pixel tells
    // which picture an item shows.
    QImage red(240, 135, QImage::Format_RGB32);
    red.fill(QColor(200, 30, 30));
    ASSERT_TRUE(red.save(root + relative));
    const QString absolute = QString::fromStdString(tempRoot.sys("/other/Trans_4.png").string());
    QDir().mkpath(QFileInfo(absolute).path());
    QImage green(240, 135, QImage::Format_RGB32);
    green.fill(QColor(30, 200, 30));
    ASSERT_TRUE(green.save(absolute));
    // The paths are put into the records before the hand-over, because the items take their own
    // copies at that moment.
    controller.fill(2);
    controller.list[0]->thumbnailPath = relative.toStdWString();
    controller.list[1]->thumbnailPath = absolute.toStdWString();
    ASSERT_TRUE(pane->setTransInstance(&controller));
    QApplication::processEvents();
    EXPECT_EQ(pane->getItems().at(0)->getThumbnailPath(), (root + relative).toStdWString());
    EXPECT_EQ(pane->getItems().at(1)->getThumbnailPath(), absolute.toStdWString());
    const QImage shot = vxtest::screenOf(window.get());
    vxtest::keepPicture(shot, "trans_pane_pictures");
    const auto at = [&](int i) {
        return shot.pixelColor(pane->getItems().at(i)->mapTo(window.get(), QPoint(380, 70)));
    };
    EXPECT_EQ(at(0), QColor(200, 30, 30)) << at(0).name().toStdString();
    EXPECT_EQ(at(1), QColor(30, 200, 30)) << at(1).name().toStdString();
}

// The pane makes its return button, list and items at its first show: what reached it hidden (the
// list, the mark, a language change, its own selection) is drawn and held then as by a pane whose
// widgets were made at the start, and a tap on each after it does the same.
TEST_F(TransTest, APaneFirstShownAfterWhatReachedItHiddenIsTheOneMadeAtTheStart) {
    // The fixture's pane has already been shown and so is built. Deleting it also takes it out of
    // the window's children, so the window will not delete it a second time.
    delete pane;
    pane = nullptr;
    font.setFamily("DejaVu Sans");
    using Step = std::function<void(TransOptionView*)>;
    const auto load = [&](int n) -> Step {
        // The count is captured by value because the step runs after load has returned, when a
        // reference to n would dangle. The step made by current does the same with id.
        return [&, n](TransOptionView* p) {
            controller.fill(n);
            p->setTransInstance(&controller);
        };
    };
    const auto current = [&](int id) -> Step {
        return [&, id](TransOptionView* p) {
            controller.current = id;
            p->slotCurrentTrans();
        };
    };
    const Step language = [&](TransOptionView* p) {
        // Both panes share this font by address, so its family changes before the pane is told to
        // apply it.
        font.setFamily("DejaVu Serif");
        p->changeSystemLanguage();
    };
    const Step scene = [&](TransOptionView* p) { p->slotSelectScene(); };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"the_current_one", {load(6), current(3)}},
        {"a_scene_s_then_a_reload", {load(6), current(4), scene, load(5)}},
        {"a_language_change_after_the_load", {load(6), current(2), language}},
        {"a_load_after_a_language_change", {language, load(6), current(5)}},
        {"its_own_selection", {load(7), [](TransOptionView* p) { p->selectTrans(6); }}},
        {"none_at_all", {load(0), language}},
        {"nothing", {}},
    };
    // Flattens what a pane holds into strings so that two panes compare in one go: one string per
    // item, then the title's text and font family. Six transitions give eight strings.
    const auto held = [](TransOptionView* p) {
        QStringList out;
        for (TransBaseItemWidget* i : p->getItems())
            out << QString("%1 %2 %3 %4 %5")
                       .arg(i->getTransID())
                       .arg(i->getName())
                       .arg(i->isMarked())
                       .arg(i->textWidget()->getNameLabel()->font().toString())
                       .arg(i->textWidget()->getDescriptionLabel()->font().toString());
        out << p->getTitleLabel()->text() << p->getTitleLabel()->font().family();
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A language step of the case before may have left the serif family in the shared font.
        font.setFamily("DejaVu Sans");
        auto [early, late] = optionstest::earlyAndLate<TransOptionView>(&font, window.get());
        for (const Step& step : c.steps) {
            step(early.get());
            step(late.get());
        }
        // If a step had already built the late pane, the comparison would no longer test a pane
        // built at its first show.
        ASSERT_FALSE(late->isBuilt());
        if (!optionstest::expectDrawnAndHeldAlike(early.get(), late.get(), held, window.get(),
                                                  QString("trans_deferred_") + c.name))
            return;
        // The tap below uses the item at index 1, so a case such as none_at_all ends here.
        if (late->getItems().size() < 2)
            continue;
        QList<int> selected;
        for (TransOptionView* p : {early.get(), late.get()}) {
            QObject::connect(p, &TransOptionView::signalSelectTrans, [&](int32_t id) { selected << id; });
            p->show();
            TransBaseItemWidget* second = p->getItems().at(1);
            emit p->getList()->widgetItemPressed(second, QPoint(100, 70), p->getList());
            emit p->getList()->widgetItemReleased(second, QPoint(100, 70), p->getList());
            p->hide();
        }
        // Index 1 holds id 2, and each pane must report it exactly once.
        EXPECT_EQ(selected, (QList<int>{2, 2}));
        optionstest::expectSamePicture(optionstest::drawnAlone(early.get(), window.get()),
                                       optionstest::drawnAlone(late.get(), window.get()),
                                       QString("trans_deferred_tapped_") + c.name);
    }
}

} // namespace
