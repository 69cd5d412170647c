// The parameter controls on the private X server: slider ranges, value texts and the held slider,
// the A/B pair's selection that only the page sets, the menu's disabled and hidden entries, and the
// execute button's way back from disabled.
#include <subpanelwidgets/PButtons.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXSlider.h>

#include <xvfb/QtEnvironment.h>

#include <QFont>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {
// Google Test takes ownership of the environment. The constant is there to run the registration
// during static initialisation, before the tests start.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);

// Gives each test a fresh page and font. The controls are locals of the test bodies with the page
// as parent, so they are destroyed first and the page does not delete them a second time.
class PControls : public ::testing::Test {
protected:
    void SetUp() override {
        page.reset(new QWidget);
        page->resize(964, 690);
    }
    // Shown once the controls are built, as the sub panel shows its pages.
    void showPage() {
        // Qt shows existing children along with their parent, but a child added to a visible
        // parent stays hidden until it is shown itself.
        page->show();
        // A failed ASSERT ends only this helper; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get(), 30000));
    }
    QTest::QTouchEventSequence finger() {
        // The sequence sends its events when the temporary is destroyed, so each statement that
        // calls finger() delivers one touch step.
        return QTest::touchEvent(page.get(), xvfb::QtEnvironment::touchDevice());
    }
    void tap(QWidget* w, QPoint at) {
        finger().press(0, at, w);
        finger().release(0, at, w);
    }
    QFont font;
    std::unique_ptr<QWidget> page;
};

TEST_F(PControls, SignedSliderRangeTextsAndHeldSetValue) {
    tagPSliderH record{"Hue", 130, 410, 120, -180.0f, 179.9f, true};
    PSliderH slider(&font, page.get(), &record);
    showPage();
    EXPECT_EQ(slider.slider()->parentWidget(), page.get());
    // x is 130 plus the title width of 120; the field starts 422 further on, at 672.
    EXPECT_EQ(slider.slider()->geometry(), QRect(250, 410, 392, 40));
    EXPECT_EQ(slider.valueField()->geometry(), QRect(672, 410, 90, 40));
    EXPECT_EQ(slider.caption()->geometry(), QRect(130, 410, 120, 40));
    EXPECT_EQ(font.pixelSize(), 24);
    // -180 times 100 plus 0.5 is -17999.5, which the cast cuts to -17999.
    EXPECT_EQ(slider.slider()->minimum(), -17999);
    EXPECT_EQ(slider.slider()->maximum(), 17990);
    EXPECT_EQ(slider.slider()->value(), 17990);
    EXPECT_EQ(slider.valueField()->text(), "+179.9");

    QSignalSpy changed(&slider, &PSliderH::signalValueChanged);
    struct {
        int position;
        const char* text;
    } const moves[] = {{0, "0.0"}, {-250, "-2.5"}, {1234, "+12.3"}};
    for (const auto& m : moves) {
        slider.slider()->setValue(m.position);
        EXPECT_EQ(slider.valueField()->text(), m.text) << m.position;
    }
    // One signal per move, with false as second argument because these are moves and not a
    // release.
    ASSERT_EQ(changed.count(), 3);
    EXPECT_FLOAT_EQ(changed[1][0].toFloat(), -2.5f);
    EXPECT_FALSE(changed[1][1].toBool());

    changed.clear();
    // The slider already stands at 1234 from the last move, so it is the -2.5 call below that
    // really moves it and shows that setValue emits nothing.
    slider.setValue(12.34f);
    EXPECT_EQ(slider.slider()->value(), 1234);
    EXPECT_EQ(slider.valueField()->text(), "+12.3");
    slider.setValue(-2.5f);
    EXPECT_EQ(slider.slider()->value(), -249) << "hundredths truncate toward zero";
    EXPECT_EQ(changed.count(), 0);

    // Under the finger the slider stays and only the stored value changes; the release sends it.
    QRect handle = slider.slider()->handleRect();
    // Proves that the click hit the handle; otherwise the slider would not be held and the
    // setValue below would move it.
    QSignalSpy pressed(slider.slider(), &QAbstractSlider::sliderPressed);
    QTest::mousePress(slider.slider(), Qt::LeftButton, Qt::NoModifier, handle.center());
    ASSERT_EQ(pressed.count(), 1);
    int held = slider.slider()->value();
    slider.setValue(50.0f);
    EXPECT_EQ(slider.slider()->value(), held);
    EXPECT_FLOAT_EQ(slider.value(), 50.0f);
    changed.clear();
    // Released where it was pressed, so no move overwrites the stored 50 and the one signal is the
    // final report.
    QTest::mouseRelease(slider.slider(), Qt::LeftButton, Qt::NoModifier, handle.center());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FLOAT_EQ(changed[0][0].toFloat(), 50.0f);
    EXPECT_TRUE(changed[0][1].toBool());
}

TEST_F(PControls, UnsignedSliderHasNoPlus) {
    tagPSliderH record{nullptr, 30, 150, 0, 0.0f, 100.0f, false};
    PSliderH slider(&font, page.get(), &record);
    showPage();
    EXPECT_EQ(slider.caption(), nullptr);
    EXPECT_EQ(slider.valueField()->text(), "100.0");
    // For the position, 0.05 times 100 plus 0.5 is 5.5, cut to 5. For the text, the float nearest
    // to 0.05 lies just above it, so one decimal rounds up to 0.1.
    slider.setValue(0.05f);
    EXPECT_EQ(slider.slider()->value(), 5);
    EXPECT_EQ(slider.valueField()->text(), "0.1");
}

TEST_F(PControls, SelectorEmitsButSelectsOnlyOnSetSelect) {
    tagPButtonSelectAB record{"Mode", "Auto", "Manual", 30, 20, 180};
    PButtonSelectAB ab(&font, page.get(), &record);
    showPage();
    EXPECT_EQ(ab.caption()->geometry(), QRect(30, 20, 180, 48));
    EXPECT_EQ(ab.button(0)->geometry(), QRect(210, 20, 141, 48));
    EXPECT_EQ(ab.button(1)->geometry(), QRect(352, 20, 141, 48));
    // mid(1, 3) skips the set name at index 0 and takes the three slices of the rest state. Side 0
    // ends in a centre slice where it meets side 1, which begins with one.
    EXPECT_EQ(ab.button(0)->imageNames().mid(1, 3),
              (QStringList{"Button_48_Rest_Left", "Button_48_Rest_Center", "Button_48_Rest_Center"}));
    EXPECT_EQ(ab.button(1)->imageNames().mid(1, 3),
              (QStringList{"Button_48_Rest_Center", "Button_48_Rest_Center", "Button_48_Rest_Right"}));

    QSignalSpy selected(&ab, &PButtonSelectAB::signalSelected);
    // Touch points are relative to the page. Button 1 covers x 352 to 492 and y 20 to 67, so this
    // one hits it.
    finger().press(0, QPoint(420, 40), page.get());
    EXPECT_EQ(ab.button(1)->getButtonState(), BUTTON_STATE_PRESSED);
    finger().release(0, QPoint(420, 40), page.get());
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected[0][0].toInt(), 1);
    EXPECT_FALSE(ab.button(1)->isSelected());
    EXPECT_EQ(ab.button(1)->getButtonState(), BUTTON_STATE_REST);

    ab.setSelect(1);
    EXPECT_TRUE(ab.button(1)->isSelected());
    EXPECT_EQ(ab.button(1)->getButtonState(), BUTTON_STATE_SELECTED);
    EXPECT_EQ(ab.button(1)->styleSheet(), "QWidget{color:rgb(220,220,220);}");
    EXPECT_EQ(ab.button(0)->styleSheet(), "QWidget{color:black;}");

    // Pressing the selected side again emits again; a release far outside emits nothing.
    tap(page.get(), QPoint(420, 40));
    EXPECT_EQ(selected.count(), 2);
    // Starts on side 0 and leaves it downwards before the finger lifts, so the button reports a
    // release outside.
    finger().press(0, QPoint(250, 40), page.get());
    finger().move(0, QPoint(250, 400), page.get());
    finger().release(0, QPoint(250, 400), page.get());
    EXPECT_EQ(selected.count(), 2);
    EXPECT_EQ(ab.button(0)->getButtonState(), BUTTON_STATE_REST);

    // Side 1 is still selected here, so its state below shows that disabled wins over selected.
    ab.setDisable(true);
    EXPECT_EQ(ab.button(0)->getButtonState(), BUTTON_STATE_DISABLED);
    EXPECT_EQ(ab.button(1)->getButtonState(), BUTTON_STATE_DISABLED);
    EXPECT_EQ(ab.button(1)->styleSheet(), "color:rgb(40,40,40)");
}

TEST_F(PControls, MenuDisabledEntryHidesStatusAndHiddenEntryIsNotEnabled) {
    // Entries 0 and 1 share one position, so hiding one leaves the other in its place.
    tagPButtonSelectMenu entries[] = {
        {0, "Chromakey", 8, 11}, {1, "Density", 8, 11}, {2, "Crop", 8, 69}, {3, "Border", 8, 127}};
    PButtonSelectMenu menu(&font, page.get(), entries, 4);
    showPage();
    EXPECT_EQ(menu.button(2)->geometry(), QRect(8, 69, 284, 48));
    EXPECT_EQ(menu.status(2)->geometry(), QRect(229, 12, 50, 24));
    menu.setStatus(2, "On");
    EXPECT_EQ(menu.status(2)->text(), "On");
    EXPECT_TRUE(menu.isEnable(2));
    menu.setDisable(2, true);
    // isVisibleTo asks whether the label would show along with its button, whatever the state of
    // the page.
    EXPECT_FALSE(menu.status(2)->isVisibleTo(menu.button(2)));
    EXPECT_FALSE(menu.isEnable(2));
    EXPECT_EQ(menu.button(2)->getButtonState(), BUTTON_STATE_DISABLED);
    menu.setDisable(2, false);
    EXPECT_TRUE(menu.status(2)->isVisibleTo(menu.button(2)));
    EXPECT_TRUE(menu.isEnable(2));

    menu.setHide(0, true);
    EXPECT_FALSE(menu.isEnable(0));
    EXPECT_TRUE(menu.isEnable(1));

    QSignalSpy selected(&menu, &PButtonSelectMenu::signalSelected);
    // Lies in entry 3, which covers x 8 to 291 and y 127 to 174.
    tap(page.get(), QPoint(100, 150));
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected[0][0].toInt(), 3);
    EXPECT_FALSE(menu.button(3)->isSelected());
    menu.setSelect(3);
    EXPECT_EQ(menu.button(3)->getButtonState(), BUTTON_STATE_SELECTED);
    // No entry has id 9, so this clears the selection made just above.
    menu.setSelect(9);
    for (int i = 0; i < menu.count(); ++i)
        EXPECT_FALSE(menu.button(i)->isSelected()) << i;
}

TEST_F(PControls, ExecuteButtonComesBackFromDisabled) {
    tagPButtonExecute record{"Reset", 760, 20, 140};
    PButtonExecute reset(&font, page.get(), &record);
    showPage();
    EXPECT_EQ(reset.button()->geometry(), QRect(760, 20, 140, 48));
    QSignalSpy selected(&reset, &PButtonExecute::signalSelected);
    reset.setDisable(true);
    EXPECT_EQ(reset.button()->getButtonState(), BUTTON_STATE_DISABLED);
    // A disabled button gets no press, so slotButtonPress does not run and mPressed stays false;
    // after enabling, the button is back at the rest look and not the pressed one.
    tap(page.get(), QPoint(800, 40));
    EXPECT_EQ(selected.count(), 0);
    reset.setDisable(false);
    EXPECT_EQ(reset.button()->getButtonState(), BUTTON_STATE_REST);
    EXPECT_EQ(reset.button()->styleSheet(), "QWidget{color:black;}");
    tap(page.get(), QPoint(800, 40));
    EXPECT_EQ(selected.count(), 1);
}

} // namespace
