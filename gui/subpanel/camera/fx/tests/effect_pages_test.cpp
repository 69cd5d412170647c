// The effect tab and its pages over the real effect controller and a recording service: the menu's
// enable and hide rules, the moved selection, what the pages send for drags, selections and resets,
// and that they redraw only from the controller's copy.
#include "FxTestSupport.h"

#include <subpanelfx/SubEffectMain.h>

#include <subpanelcommon/CameraControlPanel.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXSlider.h>

#include <xvfb/QtEnvironment.h>

#include <QSignalSpy>
#include <QTranslator>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace KeyDefine;
using fxtest::Call;

namespace {

// Wires the tab to a real controller whose video service only records. A change made on a page
// goes through the controller into calls and stops there; the page shows it only after a test
// plays it back with echoAll or setFGPropCallBack. That gap lets the tests tell what was sent from
// what was confirmed.
class EffectTab : public ::testing::Test {
protected:
    void SetUp() override {
        controller.reset(new SubEffectController);
        // The factory goes in before the client id is given, and that id, 5, is expected in the
        // properties sent later.
        controller->setSubPanelFactoryInstance(&factory);
        controller->getClientID(5);
        tab.reset(new SubEffectMain(&font, nullptr));
        tab->setEffectController(controller.get());
        tab->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tab.get(), 30000));
        // Drops what was recorded while wiring up, so a test starts with an empty list.
        calls.clear();
    }
    // The tab goes first because it was given a bare pointer to the controller.
    void TearDown() override {
        tab.reset();
        controller.reset();
    }
    // Starts from a copy of the controller's present status and changes two fields, so properties
    // set earlier in the test survive the change of effect or target.
    void sendStatus(int effect, int target) {
        SceneCommonDefine::tagEffectStatus s = *controller->getEffectStatus();
        s.status = effect;
        s.kind = target;
        controller->changeEffectAllStatus(&s);
    }
    // The service's echo of every change sent since the last call, as the back-end gives it.
    void echoAll() {
        // The list is emptied by the swap before the first echo. Anything the controller or a page
        // sends in answer to an echo lands in calls for the next round and doesn't disturb the
        // loop.
        std::vector<Call> sent;
        sent.swap(calls);
        for (const Call& c : sent)
            if (c.name == "setFGProp")
                controller->setFGPropCallBack(c.fg);
    }
    // Returns copies, so the result stays valid when calls is cleared afterwards.
    std::vector<Call> fg() const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.name == "setFGProp")
                out.push_back(c);
        return out;
    }
    // Sends the touch to the tab at the button's centre, in the tab's coordinates. Each touch
    // sequence is delivered when its temporary object dies at the end of the statement, so the
    // press arrives before the release.
    void tapButton(VXPushbutton* b) {
        QPoint at = b->mapTo(tab.get(), b->rect().center());
        QTest::touchEvent(tab.get(), xvfb::QtEnvironment::touchDevice()).press(0, at, tab.get());
        QTest::touchEvent(tab.get(), xvfb::QtEnvironment::touchDevice()).release(0, at, tab.get());
    }
    QFont font;
    // Declared before the factory, which takes its address, and so destroyed after it. The factory
    // in turn outlives the controller and the tab.
    std::vector<Call> calls;
    fxtest::RecordingFactory factory{&calls};
    std::unique_ptr<SubEffectController> controller;
    std::unique_ptr<SubEffectMain> tab;
};

TEST_F(EffectTab, MenuEnableAndHideTable) {
    // Enabled entries (E) and hidden ones (H), for entries 0 to 4, and the page shown after the status
    // (the selection moves only when the shown entry is no longer enabled).
    struct Case {
        int effect;
        int target;
        const char* enabled;
        const char* hidden;
        int shown;
    } const cases[] = {
        {0, 0, "...E.", "H....", 3},  {1, 0, ".EEEE", "H....", 3},  {2, 1, ".EEEE", "H....", 3},
        {5, 0, "...E.", "H....", 3},  {5, 2, "...E.", "H....", 3},  {12, 0, "E.E.E", ".H...", 0},
        {12, 1, "E.E.E", ".H...", 0}, {12, 2, "..EEE", "H....", 2}, {13, 0, "E.E.E", ".H...", 2},
        {13, 2, "..EEE", "H....", 2}, {1, 2, ".EEEE", "H....", 2},  {2, 0, ".EEEE", "H....", 2},
        {0, 1, "...E.", "H....", 3},  {0, 2, "...E.", "H....", 3},  {1, 1, ".EEEE", "H....", 3},
        {2, 2, ".EEEE", "H....", 3},  {5, 1, "...E.", "H....", 3},  {13, 1, "E.E.E", ".H...", 0},
    };
    QSignalSpy target(tab.get(), &SubEffectMain::signalChangeEffectTargetID);
    // The order of the rows matters, since the shown entry carries over from row to row. 12/2
    // turns entry 0 off and the selection goes to 2, the lowest one enabled; 13/0 would allow 0
    // again, but 2 is still enabled and stays. A row put in between can change the expected page
    // of those after it.
    for (const Case& c : cases) {
        sendStatus(c.effect, c.target);
        std::string enabled, hidden;
        for (int i = 0; i < 5; ++i) {
            // isHidden() reads the button's own flag, so it doesn't depend on whether its parents
            // are on screen.
            enabled += tab->menu()->button(i)->isEnabled() && !tab->menu()->button(i)->isHidden() ? 'E' : '.';
            hidden += tab->menu()->button(i)->isHidden() ? 'H' : '.';
        }
        EXPECT_EQ(enabled, c.enabled) << c.effect << "/" << c.target;
        EXPECT_EQ(hidden, c.hidden) << c.effect << "/" << c.target;
        EXPECT_TRUE(tab->menu()->isEnable(tab->currentEntry())) << c.effect << "/" << c.target;
        EXPECT_EQ(tab->currentEntry(), c.shown) << c.effect << "/" << c.target;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(tab->page(i)->isVisible(), i == tab->currentEntry()) << c.effect << "/" << c.target;
        ASSERT_FALSE(target.isEmpty());
        // The spy collects over all rows, so the last signal is the one that belongs to this row.
        EXPECT_EQ(static_cast<int>(target.last()[0].value<SceneCommonDefine::emTargetID>()), c.target);
    }
}

TEST_F(EffectTab, ChromakeyAndTransformEntriesSetManualEachTime) {
    sendStatus(12, 0); // moves from Border to Chromakey
    calls.clear();
    // Entry 0 is already selected when the loop starts, so its first tap shows that pressing the
    // current entry sends the pair as well. Entry 2 is the counterexample that sends nothing.
    for (int entry : {0, 4, 0, 2}) {
        calls.clear();
        tapButton(tab->menu()->button(entry));
        EXPECT_EQ(tab->currentEntry(), entry);
        auto sent = fg();
        if (entry == 0 || entry == 4) {
            ASSERT_EQ(sent.size(), 2u) << entry;
            EXPECT_EQ(sent[0].fg.ePropID, MODE_CRK);
            EXPECT_EQ(sent[0].fg.iValue, 0);
            EXPECT_EQ(sent[1].fg.ePropID, SW_CRK_IS_DISABLE_OTHERS_ON);
            EXPECT_FALSE(sent[1].fg.bValue);
            EXPECT_TRUE(sent[0].fg.bIsSave && sent[1].fg.bIsSave);
            EXPECT_EQ(sent[0].fg.iClientID, 5);
        } else {
            EXPECT_TRUE(sent.empty()) << entry;
        }
    }
    // The enable rules moving the selection to Chromakey send them too.
    sendStatus(1, 0);
    // Entry 1 is hidden under status 12 with target 0, which forces the selection to move in the
    // next step.
    tapButton(tab->menu()->button(1));
    EXPECT_EQ(tab->currentEntry(), 1);
    calls.clear();
    sendStatus(12, 0);
    EXPECT_EQ(tab->currentEntry(), 0);
    auto sent = fg();
    // Other properties may come before the pair, so it is looked for at the end of the list.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[sent.size() - 2].fg.ePropID, MODE_CRK);
}

TEST_F(EffectTab, StatusTextsFollowTheTarget) {
    SceneCommonDefine::tagEffectStatus s = *controller->getEffectStatus();
    s.status = 1;
    // Target 2 makes the menu read the fg2 values. Border differs from its two neighbours, so a
    // text taken from the wrong entry would show.
    s.kind = 2;
    s.effect.fg2.crop.bIsOn = true;
    s.effect.fg2.border.bIsOn = false;
    s.effect.fg2.tform.bIsOn = true;
    controller->changeEffectAllStatus(&s);
    EXPECT_EQ(tab->menu()->status(2)->text(), "On");
    EXPECT_EQ(tab->menu()->status(3)->text(), "Off");
    EXPECT_EQ(tab->menu()->status(4)->text(), "On");
}

TEST_F(EffectTab, SliderDragSendsUnsavedValuesThenOneSavedAndWaitsForTheEcho) {
    sendStatus(12, 0);
    auto* page = static_cast<SubEffectSubChromakey*>(tab->page(0));
    ASSERT_TRUE(page->isVisible());
    // Moving to the Chromakey page has already sent its mode; playing it back brings the
    // controller's copy up to date before the drag.
    echoAll();
    VXSLider* clip = page->clipSlider()->slider();
    ASSERT_TRUE(clip->isEnabled());
    // Moves only the slider. The controller's copy stays at 0, which is what the redraw further
    // down returns to.
    page->clipSlider()->setValue(20);
    calls.clear();
    QRect handle = clip->handleRect();
    QPoint at = handle.center();
    QTest::mousePress(clip, Qt::LeftButton, Qt::NoModifier, at);
    for (int i = 1; i <= 4; ++i) {
        QPoint to = at + QPoint(i * 16, 0);
        QMouseEvent move(QEvent::MouseMove, to, clip->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(clip, &move);
    }
    // The release is at the last move's position, 4 * 16 = 64 pixels from the start, so the saved
    // value must equal the last unsaved one.
    QTest::mouseRelease(clip, Qt::LeftButton, Qt::NoModifier, at + QPoint(64, 0));
    auto sent = fg();
    ASSERT_GE(sent.size(), 3u);
    for (size_t i = 0; i + 1 < sent.size(); ++i) {
        EXPECT_EQ(sent[i].fg.ePropID, AN_CRK_CLIP);
        EXPECT_FALSE(sent[i].fg.bIsSave) << i;
    }
    const Call& last = sent.back();
    EXPECT_EQ(last.fg.ePropID, AN_CRK_CLIP);
    EXPECT_TRUE(last.fg.bIsSave);
    float finalValue = last.fg.fValue;
    EXPECT_GT(finalValue, 20.0f);
    EXPECT_FLOAT_EQ(finalValue, sent[sent.size() - 2].fg.fValue);
    // No echo yet: the copy and so the page still hold the old value once redrawn.
    page->updateStatus();
    EXPECT_FLOAT_EQ(page->clipSlider()->value(), 0.0f);
    echoAll();
    EXPECT_FLOAT_EQ(page->clipSlider()->value(), finalValue);
    // The slider counts in hundredths: 35.5 would be 3550. Adding 0.5 before the cast rounds, as a
    // float product can fall just short of the whole number.
    EXPECT_EQ(clip->value(), static_cast<int>(finalValue * 100 + 0.5f));
}

TEST_F(EffectTab, ChromakeyModeRemembersDisableOthers) {
    sendStatus(12, 0);
    auto* page = static_cast<SubEffectSubChromakey*>(tab->page(0));
    SceneCommonDefine::tagFGProp on;
    on.ePropID = SW_CRK_IS_DISABLE_OTHERS_ON;
    on.bValue = true;
    controller->setFGPropCallBack(on);
    EXPECT_EQ(page->othersSelector()->selected(), 1);
    calls.clear();
    // Button 0 stands for mode value 1 and button 1 for value 0. Both send the confirmed setting
    // of the others switch along, here true, whereas choosing the menu entry sends false.
    page->slotModeButtonSelected(0);
    page->slotModeButtonSelected(1);
    auto sent = fg();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].fg.ePropID, MODE_CRK);
    EXPECT_EQ(sent[0].fg.iValue, 1);
    EXPECT_TRUE(sent[1].fg.bValue);
    EXPECT_EQ(sent[2].fg.iValue, 0);
    EXPECT_EQ(sent[3].fg.ePropID, SW_CRK_IS_DISABLE_OTHERS_ON);
    EXPECT_TRUE(sent[3].fg.bValue);
    // Automatic mode locks the key controls, direct mode opens clip, gain and hue again.
    echoAll();
    SceneCommonDefine::tagFGProp mode;
    mode.ePropID = MODE_CRK;
    mode.iValue = 1;
    controller->setFGPropCallBack(mode);
    EXPECT_FALSE(page->clipSlider()->slider()->isEnabled());
    EXPECT_TRUE(page->densitySlider()->slider()->isEnabled());
    EXPECT_FALSE(page->othersSelector()->button(0)->isEnabled());
}

TEST_F(EffectTab, DensityPriorityDependsOnTheLayer) {
    sendStatus(2, 0);
    auto* page = static_cast<SubEffectSubDensity*>(tab->page(1));
    struct {
        int target;
        int id;
        bool reversed;
    } const cases[] = {{0, 0, true}, {0, 1, false}, {2, 0, false}, {2, 1, true}};
    for (const auto& c : cases) {
        sendStatus(2, c.target);
        // Drops whatever the change of target sent, so that exactly one property is left to check.
        calls.clear();
        page->slotPriorityButtonSelected(c.id);
        auto sent = fg();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].fg.ePropID, SW_DENSITY_IS_REV_PRI);
        EXPECT_EQ(sent[0].fg.bValue, c.reversed) << c.target << "/" << c.id;
        EXPECT_EQ(sent[0].fg.eFGNo, c.target == 2 ? FG2 : FG1);
        // Reading the selection back needs the same swap in the other direction; if only one of
        // the two were changed, the echo would light the other button.
        echoAll();
        EXPECT_EQ(page->prioritySelector()->selected(), c.id) << "the echo selects what was pressed";
    }
    sendStatus(1, 0);
    EXPECT_FALSE(page->prioritySelector()->button(0)->isEnabled());
}

TEST_F(EffectTab, CropDragClearsTheResetChoiceAndSavesAtRelease) {
    sendStatus(1, 0);
    tapButton(tab->menu()->button(2));
    auto* page = static_cast<SubEffectSubCrop*>(tab->page(2));
    SceneCommonDefine::tagFGProp on;
    on.ePropID = SW_CROP_IS_ON;
    on.bValue = true;
    controller->setFGPropCallBack(on);
    EXPECT_EQ(page->resetSelector()->selected(), 0);
    ASSERT_FALSE(page->panel()->isPanelDisabled());
    calls.clear();
    // The handle on the top side, which moves the left edge.
    EffectControlHundle* left = page->panel()->handle(HUNDLE_TOP);
    QTest::mousePress(left, Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
    QPoint g = left->mapToGlobal(QPoint(15, 15));
    for (int i = 0; i < 2; ++i) {
        g += QPoint(30, 0);
        QMouseEvent m(QEvent::MouseMove, left->mapFromGlobal(g), g, Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(left, &m);
    }
    auto sent = fg();
    // Two moves with two properties each. As long as the controller's copy doesn't show the
    // cleared reset choice, value 2, each move sends it again after the edge.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].fg.ePropID, AN_CROP_LEFT);
    EXPECT_FALSE(sent[0].fg.bIsSave);
    EXPECT_EQ(sent[1].fg.ePropID, MODE_CROP_RESET);
    EXPECT_EQ(sent[1].fg.iValue, 2);
    EXPECT_FALSE(sent[1].fg.bIsSave);
    // The first echo of the reset choice stops the second clearing.
    calls.clear();
    // Plays back the reset choice alone, without the edges, so the next move has only its edge to
    // send.
    controller->setFGPropCallBack(sent[1].fg);
    g += QPoint(30, 0);
    QMouseEvent m(QEvent::MouseMove, left->mapFromGlobal(g), g, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(left, &m);
    sent = fg();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fg.ePropID, AN_CROP_LEFT);
    calls.clear();
    QTest::mouseRelease(left, Qt::LeftButton, Qt::NoModifier, left->mapFromGlobal(g));
    sent = fg();
    ASSERT_EQ(sent.size(), 1u);
    // The release carries no new value: NOP with the save flag closes the drag, whose moves were
    // all sent unsaved.
    EXPECT_EQ(sent[0].fg.ePropID, NOP);
    EXPECT_TRUE(sent[0].fg.bIsSave);

    // A crop that is off shows no crop and locks the panel, whatever edges it stores.
    SceneCommonDefine::tagFGProp edge;
    edge.ePropID = AN_CROP_LEFT;
    edge.fValue = 40;
    controller->setFGPropCallBack(edge);
    on.bValue = false;
    controller->setFGPropCallBack(on);
    // (12, 0) is the place for -100, no crop, although the stored left edge is 40.
    EXPECT_EQ(page->panel()->handle(HUNDLE_TOP)->pos(), QPoint(12, 0));
    EXPECT_TRUE(page->panel()->isPanelDisabled());
    EXPECT_FALSE(page->resetSelector()->button(1)->isEnabled());
}

TEST_F(EffectTab, TransformPositionInPadUnits) {
    sendStatus(1, 0);
    tapButton(tab->menu()->button(4));
    auto* page = static_cast<SubEffectSubTransform*>(tab->page(4));
    QRect r = page->pad()->getBallMoveRect();
    int w = r.width(), h = r.height();
    ASSERT_GT(w, 0);
    calls.clear();
    // The vertical offset is negative for a ball below the centre, so the expected sign is turned
    // round.
    page->slotPositionChanged(w / 2, -h / 4);
    auto sent = fg();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].fg.ePropID, AN_TFORM_POS_X);
    // The full width of the pad is 32 units and the full height 18. With a width of 100 the half
    // gives 50 / 100 * 32 = 16; with 101 it gives 50 / 101 * 32, about 15.84, which is why the
    // expected value keeps the whole-number division.
    EXPECT_FLOAT_EQ(sent[0].fg.fValue, static_cast<float>(w / 2) / w * 32);
    EXPECT_EQ(sent[1].fg.ePropID, AN_TFORM_POS_Y);
    // The ball below the centre is a location below it (the renderer's y runs downwards).
    EXPECT_FLOAT_EQ(sent[1].fg.fValue, static_cast<float>(h / 4) / h * 18);
    EXPECT_FALSE(sent[0].fg.bIsSave || sent[1].fg.bIsSave);
    calls.clear();
    // The end of the movement saves without repeating the position, as the release of a crop
    // handle does.
    page->slotStopMovement();
    sent = fg();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fg.ePropID, NOP);
    EXPECT_TRUE(sent[0].fg.bIsSave);
}

TEST_F(EffectTab, ResetsAndSwitchesSendTheirIds) {
    sendStatus(1, 0);
    auto* border = static_cast<SubEffectSubBorder*>(tab->page(3));
    calls.clear();
    border->slotOnOffButtonSelected(1);
    border->slotOnOffButtonSelected(1);
    border->slotResetButtonSelected();
    auto sent = fg();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].fg.ePropID, SW_BORDER_IS_ON);
    EXPECT_TRUE(sent[0].fg.bValue);
    EXPECT_EQ(sent[1].fg.ePropID, SW_BORDER_IS_ON) << "pressing On again sends again";
    EXPECT_EQ(sent[2].fg.ePropID, SW_BORDER_RESET);
    // The reset is recognised by its id; its value is false even though it asks for an action.
    EXPECT_FALSE(sent[2].fg.bValue);
    EXPECT_TRUE(sent[2].fg.bIsSave);
    // The width follows the controller's copy of the switch, not the button just pressed.
    EXPECT_FALSE(border->widthSlider()->slider()->isEnabled()) << "no echo yet: still off";
    echoAll();
    EXPECT_TRUE(border->widthSlider()->slider()->isEnabled());
}

TEST_F(EffectTab, LanguagesFromTheCompiledInTranslations) {
    struct {
        const char* file;
        const char* others;
        const char* crop;
    } const cases[] = {{":/translations/subpanel_fx_en.qm", "Disable Others", "Crop"},
                       {":/translations/subpanel_fx_cn.qm", "禁用其他", "裁剪"}};
    auto* chroma = static_cast<SubEffectSubChromakey*>(tab->page(0));
    for (const auto& c : cases) {
        QTranslator tr;
        // The path names a resource inside the program, so the test needs no translation files on
        // disk.
        ASSERT_TRUE(tr.load(QString::fromUtf8(c.file))) << c.file;
        QCoreApplication::installTranslator(&tr);
        // Called after the translator is installed, so that the texts are looked up in the new
        // language.
        tab->changeSystemLanguage();
        EXPECT_EQ(chroma->othersSelector()->caption()->text(), QString::fromUtf8(c.others));
        EXPECT_EQ(tab->menu()->button(2)->text(), QString::fromUtf8(c.crop));
        // The tab was given a pointer to this font, so its size can be checked here directly.
        EXPECT_EQ(font.pixelSize(), 24);
        // Taken out before the next round, so the two languages are never installed together.
        QCoreApplication::removeTranslator(&tr);
    }
}

TEST_F(EffectTab, Picture) {
    sendStatus(13, 0);
    // Status 13 leaves the selection on entry 0, so the crop page has to be tapped; the crop is
    // then switched on to draw its panel unlocked.
    tapButton(tab->menu()->button(2));
    SceneCommonDefine::tagFGProp on;
    on.ePropID = SW_CROP_IS_ON;
    on.bValue = true;
    controller->setFGPropCallBack(on);
    QImage shot = tab->grab().toImage();
    // The picture is written only when the variable names a directory. Otherwise the test just
    // checks that the tab could be drawn into an image.
    if (const char* dir = getenv("VX_SCREENSHOT_DIR"))
        shot.save(QString("%1/effect_tab_crop.png").arg(dir));
    EXPECT_FALSE(shot.isNull());
}

} // namespace
