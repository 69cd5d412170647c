// The effect pane against a fake effect controller: "Off" and one item per effect, the blue mark
// following taps and the option list's current effect, the sub panel tab while the pane is shown, the
// chroma-key reset on return, effects numbered apart from their list positions, and a pane first
// shown after all that reached it hidden drawn as one made whole at the start.
#include "OptionTestSupport.h"
#include <fixtures/qt/ToolkitTestSupport.h>

#include <mainpaneloptions/EffectOptionView.h>

#include <mainpanelcontrollers/IEffectController.h>

#include <vxtoolkit/VXWidgets.h>

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Records the calls that the tests compare, in order. It is a real QObject with a slot, because
// the pane reaches slotChangeEffectStatus through a signal; this is why the moc output is included
// at the end.
class FakeEffects : public IEffectController {
    Q_OBJECT
public:
    EffectList list;
    QStringList calls;
    // -1 stands for no effect, whereas the pane's "Off" item has the id 0.
    int current = -1;
    // Kept apart from `calls`, so a test can count how many times one signal arrived.
    QList<int> statuses;
    bool initialize() override { return true; }
    void setMainPanelFactory(MainPanelFactory*) override {}
    void setISubPanelController(ISubPanelController*) override {}
    const EffectList* loadEffectData() override { return &list; }
    // Also becomes the current effect, so a later getCurrentEffectID agrees with the last
    // selection.
    void selectEffect(int id) override {
        current = id;
        calls << QString("selectEffect %1").arg(id);
    }
    void resetAutoChromakey() override { calls << "resetAutoChromakey"; }
    void showEffectSubTab(int s) override { calls << QString("showEffectSubTab %1").arg(s); }
    void changeSubUpdateStatusFromInput(bool) override {}
    void removeEffectSubTab() override { calls << "removeEffectSubTab"; }
    std::shared_ptr<SceneCommonDefine::tagEffectItem> getEffectDataItem(int) override { return nullptr; }
    int getCurrentEffectID() override { return current; }
    void setCurrentEffectID(int id) override { current = id; }
    void setEffectOneFGPos(float, float) override {}
    void setEffectChromakey(SceneCommonDefine::tagSceneItem) override {}
    void setEffectOneFGSize(float) override {}
    SubCommonDefine::_tagEffectData gettagEffectData() override { return {}; }
    int getEffectTypeByEffectId(int) override { return 1; }
    void setEffectSelect(SystemSetupDef::emEffectSelect s) override {
        calls << QString("setEffectSelect %1").arg(static_cast<int>(s));
    }
    void setFGProp(SceneCommonDefine::tagFGProp) override {}
    void setChromakeyFRGD1AutoInfo(SceneCommonDefine::tagChromakeyAutoInfo) override {}
    void setOptionViewShowStatus(bool on) override { calls << QString("setOptionViewShowStatus %1").arg(on); }
    bool getOptionViewShowStatus() override { return false; }
    void setNextFGPropReceiver(std::function<void(const SceneCommonDefine::tagFGProp&)>) override {}
    // Replaces the list in place with one item per id, in the given order. Ids need not match
    // positions, which several tests rely on. A pane that already holds a controller must load
    // again to see the change.
    void fill(std::vector<int> ids) {
        list.clear();
        for (int id : ids) {
            auto e = std::make_shared<SceneCommonDefine::tagEffectItem>();
            e->effect.iID = id;
            e->name = L"Effect " + std::to_wstring(id);
            e->detail = L"pattern " + std::to_wstring(id);
            list.push_back(e);
        }
    }

public slots:
    void slotChangeEffectStatus(int s) override { statuses << s; }
};

// Shows the pane without a controller. A test first fills the fake and then calls
// setEffectController, which makes the pane load the list.
class EffectTest : public vxtest::ToolkitTest {
protected:
    void SetUp() override {
        vxtest::ToolkitTest::SetUp();
        window.reset(vxtest::exposedWindow(559, 1068));
        pane = new EffectOptionView(&font, window.get());
        pane->show();
        QApplication::processEvents();
    }
    // Destroys the pane with its window while the controller it points to still exists.
    void TearDown() override {
        window.reset();
        vxtest::ToolkitTest::TearDown();
    }
    // Looks an item up by effect id, with 0 for "Off", and gives null when there is none.
    EffectBaseItemWidget* item(int id) {
        for (auto* i : pane->getItems())
            if (i->getEffectID() == id)
                return i;
        return nullptr;
    }
    // Takes an effect id, not a position, and emits the list's release signal directly. The
    // assertion ends this helper if the id is absent, not the calling test.
    void tap(int id) {
        EffectBaseItemWidget* i = item(id);
        ASSERT_NE(i, nullptr);
        emit pane->getList()->widgetItemReleased(i, QPoint(100, 70), pane->getList());
        QApplication::processEvents();
    }
    // Collects every marked item, so a comparison with a single id also proves that no second item
    // kept its mark.
    QList<int> marked() {
        QList<int> r;
        for (auto* i : pane->getItems())
            if (i->isMarked())
                r << i->getEffectID();
        return r;
    }
    FakeEffects controller;
    QFont font;
    std::unique_ptr<QWidget> window;
    EffectOptionView* pane = nullptr;
};

TEST_F(EffectTest, OffAndOneItemPerEffectWithOffMarkedAtFirst) {
    controller.fill({1, 2, 3});
    pane->setEffectController(&controller);
    // Three effects and "Off".
    ASSERT_EQ(pane->getList()->count(), 4);
    EXPECT_EQ(pane->getItems()[0]->getEffectID(), 0);
    EXPECT_EQ(marked(), QList<int>{0});
    EXPECT_EQ(pane->getCurrentEffect(), 0);
    controller.fill({});
    pane->loadEffectsOptionList();
    // With no effects the list is wholly empty; even "Off" is not shown.
    EXPECT_EQ(pane->getList()->count(), 0);
}

TEST_F(EffectTest, ATapSelectsTheEffectOpensItsTabWhileShownAndLogsIt) {
    controller.fill({1, 2});
    pane->setEffectController(&controller);
    pane->slotChangeInput(1);
    // Drops what loading and choosing the input recorded, so the exact comparison below covers the
    // tap alone.
    controller.calls.clear();
    newLines();
    tap(2);
    // The order is part of the check: the chroma key is reset before the new effect is selected,
    // and the tab opens after that.
    EXPECT_EQ(controller.calls, (QStringList{"resetAutoChromakey", "selectEffect 2", "showEffectSubTab 1"}));
    EXPECT_EQ(marked(), QList<int>{2});
    EXPECT_EQ(pane->getCurrentEffect(), 2);
    const auto lines = newLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last().module, "Effect");
    EXPECT_EQ(lines.last().text, "Select the 2 Effect");
    // Tapping the current effect only logs.
    controller.calls.clear();
    tap(2);
    EXPECT_TRUE(controller.calls.isEmpty());
    EXPECT_EQ(newLines().size(), 1);
    vxtest::keepPicture(vxtest::screenOf(window.get()), "effect_pane_selected");
}

TEST_F(EffectTest, OffSwitchesEffectsOffAndTheRelayedDeleteMarksOff) {
    controller.fill({1, 2});
    pane->setEffectController(&controller);
    // An effect has to be on first, because a tap on the item that is already current does no more
    // than log.
    tap(1);
    int offs = 0;
    QObject::connect(pane, &EffectOptionView::signalSelectEffectOff, [&] { ++offs; });
    controller.calls.clear();
    tap(0);
    EXPECT_EQ(offs, 1);
    // Looks for this one call and leaves the others open.
    EXPECT_TRUE(controller.calls.contains("selectEffect 0"));
    EXPECT_FALSE(item(1)->isMarked());
    // Emits the pane's own signal, as the relay from outside would, to show that the pane itself
    // listens to it.
    emit pane->signalDeleteEffect();
    EXPECT_EQ(marked(), QList<int>{0});
    EXPECT_EQ(pane->getCurrentEffect(), 0);
}

TEST_F(EffectTest, TheOptionListsCurrentEffectIsMarkedAndMinusOneMeansOff) {
    controller.fill({1, 2, 3});
    pane->setEffectController(&controller);
    controller.current = 3;
    pane->slotCurrentEffect();
    EXPECT_EQ(marked(), QList<int>{3});
    controller.current = -1;
    controller.calls.clear();
    pane->slotCurrentEffect();
    EXPECT_EQ(marked(), QList<int>{0});
    // With no current effect the sub panel's tab is removed as well, besides the mark moving to
    // "Off".
    EXPECT_TRUE(controller.calls.contains("removeEffectSubTab"));
}

// Effects numbered apart from their positions: the previous mark is found by its id.
TEST_F(EffectTest, EffectsNumberedApartFromTheirPositionsUnmarkTheRightItem) {
    // Effects 5 and 9 stand at positions 1 and 2. Taking the id 9 as a position would point past
    // the three items, and the mark on it would not be cleared by the tap on 5.
    controller.fill({5, 9});
    pane->setEffectController(&controller);
    tap(9);
    tap(5);
    EXPECT_EQ(marked(), QList<int>{5});
}

TEST_F(EffectTest, ReturnResetsTheChromaKeyAndLeavesTheList) {
    controller.fill({12});
    pane->setEffectController(&controller);
    int back = 0;
    QObject::connect(pane, &EffectOptionView::signalBackToOptions, [&] { ++back; });
    // A release signalled with true does not leave the pane; the same signal with false does.
    emit pane->getReturnArea()->signalReleased(true);
    EXPECT_EQ(back, 0);
    controller.calls.clear();
    emit pane->getReturnArea()->signalReleased(false);
    EXPECT_EQ(back, 1);
    // The view is reported as hidden before the chroma key is reset.
    EXPECT_EQ(controller.calls, (QStringList{"setOptionViewShowStatus 0", "resetAutoChromakey"}));
    pane->changeSystemLanguage();
    EXPECT_EQ(pane->getEffectLabel()->text(), "Effect");
    // After a language change effect 12 shows this fixed description and not the "pattern 12" from
    // its data.
    EXPECT_EQ(item(12)->textWidget()->getDescriptionLabel()->text(), "Chromakey");
}

TEST_F(EffectTest, TheRelayedStatusReachesTheController) {
    controller.fill({1});
    pane->setEffectController(&controller);
    // Set a second time on purpose: one status must still arrive once, so the connection must not
    // be doubled.
    pane->setEffectController(&controller);
    emit pane->signalChangeEffectStatus(2);
    EXPECT_EQ(controller.statuses, QList<int>{2});
}

// The pane makes its return button, list and items at its first show: what reached it hidden (the
// list, the option list's current effect, a removal, a language change, its own selection, the input
// chosen) is drawn and held then as by a pane whose widgets were made at the start, and a tap on each
// after it reaches the controller and draws the same.
TEST_F(EffectTest, APaneFirstShownAfterWhatReachedItHiddenIsTheOneMadeAtTheStart) {
    // The fixture's pane has already been shown and made its widgets, so each case makes a new
    // pair.
    delete pane;
    pane = nullptr;
    using Step = std::function<void(EffectOptionView*)>;
    const auto load = [&](std::vector<int> ids) -> Step {
        // `ids` is copied into the step, which runs after this call has returned and once for each
        // pane.
        return [&, ids](EffectOptionView* p) {
            controller.fill(ids);
            p->setEffectController(&controller);
        };
    };
    const auto current = [&](int id) -> Step {
        return [&, id](EffectOptionView* p) {
            controller.current = id;
            p->slotCurrentEffect();
        };
    };
    const Step removal = [](EffectOptionView* p) { emit p->signalDeleteEffect(); };
    const Step language = [&](EffectOptionView* p) {
        // The font is shared by address, so both panes see the new family.
        font.setFamily("DejaVu Serif");
        p->changeSystemLanguage();
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // The order within a case matters: a language change before or after the load, or a reload
    // after a mark, must each survive until the first show. The ids 12 and 13 bring effects
    // numbered apart from their places into the language cases.
    const Case cases[] = {
        {"the_current_one", {load({1, 2, 3}), current(2)}},
        {"the_current_one_then_none", {load({1, 2, 3}), current(2), current(-1)}},
        {"a_removal", {load({1, 2, 3}), current(3), removal}},
        {"numbered_apart_from_their_places", {load({5, 12, 9}), current(9), current(12)}},
        {"a_language_change_after_the_load", {load({1, 12, 13}), current(13), language}},
        {"a_load_after_a_language_change", {language, load({1, 12, 13}), current(1)}},
        {"a_reload_after_a_mark", {load({1, 2}), current(2), load({3, 4})}},
        {"no_effect", {load({}), current(1), removal, language}},
        {"its_own_selection_and_off",
         {load({1, 2}), [](EffectOptionView* p) { p->selectEffect(2); },
          [](EffectOptionView* p) { p->slotChangeInput(1); },
          [](EffectOptionView* p) { p->selectEffect(0); }}},
        {"nothing", {}},
    };
    // Turns the state of the items and the pane into text for one comparison. An item without a
    // text widget contributes empty strings instead of being dereferenced.
    const auto held = [](EffectOptionView* p) {
        QStringList out;
        for (EffectBaseItemWidget* i : p->getItems())
            out << QString("%1 %2 %3 %4")
                       .arg(i->getEffectID())
                       .arg(i->isMarked())
                       .arg(i->textWidget() ? i->textWidget()->getDescriptionLabel()->text() : QString())
                       .arg(i->textWidget() ? i->textWidget()->getDescriptionLabel()->font().toString()
                                            : QString());
        out << QString("current %1, listed %2").arg(p->getCurrentEffect()).arg(p->getList()->count());
        out << p->getEffectLabel()->font().family();
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes a language step of the previous case before the new panes are made.
        font.setFamily("DejaVu Sans");
        // The panes start without a controller; a load step sets it. The case "nothing" and the
        // early language change therefore also cover a pane that has none yet.
        auto [early, late] = optionstest::earlyAndLate<EffectOptionView>(&font, window.get());
        // Both panes take a step before the next one begins, so they go through the same sequence.
        for (const Step& step : c.steps) {
            step(early.get());
            step(late.get());
        }
        // The comparison is worth something only if the late pane has not yet made its widgets.
        ASSERT_FALSE(late->isBuilt());
        if (!optionstest::expectDrawnAndHeldAlike(early.get(), late.get(), held, window.get(),
                                                  QString("effect_deferred_") + c.name))
            return;
        // The tap below needs a third item: "Off" and two effects are enough, while an empty list
        // is skipped.
        if (late->getList()->count() < 3)
            continue;
        QStringList calls[2];
        int n = 0;
        for (EffectOptionView* p : {early.get(), late.get()}) {
            // Cleared for each pane, so the two records can be compared with each other.
            controller.calls.clear();
            p->show();
            // Taken by position, not id: with the effects 5, 12 and 9 this is effect 12, since
            // "Off" comes first.
            EffectBaseItemWidget* third = p->getItems().at(2);
            emit p->getList()->widgetItemReleased(third, QPoint(100, 70), p->getList());
            p->hide();
            calls[n++] = controller.calls;
        }
        EXPECT_EQ(calls[0], calls[1]);
        EXPECT_EQ(held(early.get()), held(late.get()));
        // The tap can move the mark, so the pictures are compared again and not just the recorded
        // state.
        optionstest::expectSamePicture(optionstest::drawnAlone(early.get(), window.get()),
                                       optionstest::drawnAlone(late.get(), window.get()),
                                       QString("effect_deferred_tapped_") + c.name);
    }
}

} // namespace

#include "effect_test.moc"
