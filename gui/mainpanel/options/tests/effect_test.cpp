// The effect pane against a fake effect controller: "Off" and one item per effect, the blue mark
// following taps and the option list's current effect, the sub panel tab while the pane is shown, the
// chroma-key reset on return, and effects numbered apart from their list positions.
#include <fixtures/qt/ToolkitTestSupport.h>

#include <mainpaneloptions/EffectOptionView.h>

#include <mainpanelcontrollers/IEffectController.h>

#include <vxtoolkit/VXWidgets.h>

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

class FakeEffects : public IEffectController {
    Q_OBJECT
public:
    EffectList list;
    QStringList calls;
    int current = -1;
    QList<int> statuses;
    bool initialize() override { return true; }
    void setMainPanelFactory(MainPanelFactory*) override {}
    void setISubPanelController(ISubPanelController*) override {}
    const EffectList* loadEffectData() override { return &list; }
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

class EffectTest : public vxtest::ToolkitTest {
protected:
    void SetUp() override {
        vxtest::ToolkitTest::SetUp();
        window.reset(vxtest::exposedWindow(559, 1068));
        pane = new EffectOptionView(&font, window.get());
        pane->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        window.reset();
        vxtest::ToolkitTest::TearDown();
    }
    EffectBaseItemWidget* item(int id) {
        for (auto* i : pane->getItems())
            if (i->getEffectID() == id)
                return i;
        return nullptr;
    }
    void tap(int id) {
        EffectBaseItemWidget* i = item(id);
        ASSERT_NE(i, nullptr);
        emit pane->getList()->widgetItemReleased(i, QPoint(100, 70), pane->getList());
        QApplication::processEvents();
    }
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
    ASSERT_EQ(pane->getList()->count(), 4);
    EXPECT_EQ(pane->getItems()[0]->getEffectID(), 0);
    EXPECT_EQ(marked(), QList<int>{0});
    EXPECT_EQ(pane->getCurrentEffect(), 0);
    controller.fill({});
    pane->loadEffectsOptionList();
    EXPECT_EQ(pane->getList()->count(), 0);
}

TEST_F(EffectTest, ATapSelectsTheEffectOpensItsTabWhileShownAndLogsIt) {
    controller.fill({1, 2});
    pane->setEffectController(&controller);
    pane->slotChangeInput(1);
    controller.calls.clear();
    newLines();
    tap(2);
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
    tap(1);
    int offs = 0;
    QObject::connect(pane, &EffectOptionView::signalSelectEffectOff, [&] { ++offs; });
    controller.calls.clear();
    tap(0);
    EXPECT_EQ(offs, 1);
    EXPECT_TRUE(controller.calls.contains("selectEffect 0"));
    EXPECT_FALSE(item(1)->isMarked());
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
    EXPECT_TRUE(controller.calls.contains("removeEffectSubTab"));
}

// Effects numbered apart from their positions: the previous mark is found by its id.
TEST_F(EffectTest, EffectsNumberedApartFromTheirPositionsUnmarkTheRightItem) {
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
    emit pane->getReturnArea()->signalReleased(true);
    EXPECT_EQ(back, 0);
    controller.calls.clear();
    emit pane->getReturnArea()->signalReleased(false);
    EXPECT_EQ(back, 1);
    EXPECT_EQ(controller.calls, (QStringList{"setOptionViewShowStatus 0", "resetAutoChromakey"}));
    pane->changeSystemLanguage();
    EXPECT_EQ(pane->getEffectLabel()->text(), "Effect");
    EXPECT_EQ(item(12)->textWidget()->getDescriptionLabel()->text(), "Chromakey");
}

TEST_F(EffectTest, TheRelayedStatusReachesTheController) {
    controller.fill({1});
    pane->setEffectController(&controller);
    pane->setEffectController(&controller);
    emit pane->signalChangeEffectStatus(2);
    EXPECT_EQ(controller.statuses, QList<int>{2});
}

} // namespace

#include "effect_test.moc"
