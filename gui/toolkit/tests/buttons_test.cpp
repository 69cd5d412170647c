// Touch buttons and the touch widget under a finger: tolerance rectangle, slide-off, clamping, the
// id signals and the release-outside log line.
#include <fixtures/qt/ToolkitTestSupport.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXWidgets.h>

#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A group name followed by 18 slice names, separated by colons. They come in threes (left, centre,
// right) for rest, pressed and disabled, then again in the same order for the selected look, so
// the position of a name decides its use.
const char kSkin[] =
    "Buttons:Button_48_Rest_Left:Button_48_Rest_Center:Button_48_Rest_Right:Button_48_Pressed_Left:"
    "Button_48_Pressed_Center:Button_48_Pressed_Right:Button_48_Disabled_Left:Button_48_Disabled_Center:"
    "Button_48_Disabled_Right:Button_48selected_Rest_Left:Button_48selected_Rest_Center:"
    "Button_48selected_Rest_Right:Button_48selected_Pressed_Left:Button_48selected_Pressed_Center:"
    "Button_48selected_Pressed_Right:Button_48selected_Disabled_Left:Button_48selected_Disabled_Center:"
    "Button_48selected_Disabled_Right";

// Records the positions its synthetic moves arrive at.
class RecordingButton : public VXPushbutton {
public:
    RecordingButton(QWidget* parent) : VXPushbutton(QString::fromLatin1(kSkin), parent) {}
    QList<QPoint> moves;

protected:
    // Notes the position before the base class handles the move, so a test sees the point exactly
    // as it was delivered to the button.
    void mouseMoveEvent(QMouseEvent* e) override {
        moves << e->pos();
        VXPushbutton::mouseMoveEvent(e);
    }
};

// Gives each test a fresh window with one skinned button. The window owns the button as its
// parent, so the raw pointer is valid only as long as the window.
class ToolkitButtons : public vxtest::ToolkitTest {
protected:
    void SetUp() override {
        vxtest::ToolkitTest::SetUp();
        window.reset(vxtest::exposedWindow(400, 200));
        // Skipping in SetUp keeps the test body from running, so tests can use window and button
        // without a null check.
        if (!window)
            GTEST_SKIP() << xvfb::XvfbEnvironment::skipReason();
        button = new RecordingButton(window.get());
        // Touch points in the tests are relative to this 128 x 48 button, not to the window. With
        // the tolerance set below, x from -20 to 147 and y from -20 to 67 count as still on it.
        button->setGeometry(100, 50, 128, 48);
        button->setID(7);
        button->setText("OK");
        button->show();
        // 20 pixels of tolerance on every side.
        button->setVidodRect(QRect(-20, -20, 168, 88));
    }
    // The returned sequence sends its events when it is destroyed, so a statement such as
    // finger().press(...) delivers its touch at the semicolon. A test that needs several points to
    // be remembered must keep one sequence in a variable instead.
    QTest::QTouchEventSequence finger() {
        return QTest::touchEvent(window.get(), xvfb::QtEnvironment::touchDevice());
    }
    std::unique_ptr<QWidget> window;
    RecordingButton* button = nullptr;
};

TEST_F(ToolkitButtons, SlideOffWithinToleranceStillClicksOnce) {
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    // The casts choose between overloads: the signal with the outside flag and the id here, and
    // below the pressed signal that carries the id rather than the plain one of QAbstractButton.
    QSignalSpy released(button,
                        static_cast<void (VXPushbutton::*)(bool, int)>(&VXPushbutton::signalReleased));
    QSignalSpy pressedId(button, static_cast<void (VXPushbutton::*)(int)>(&VXPushbutton::pressed));
    finger().press(0, QPoint(60, 20), button);
    EXPECT_TRUE(button->isDown());
    // x = 140 is past the button's last column, 127, but short of the tolerance's end at 147, so
    // the button stays down and the later release counts as a click.
    finger().move(0, QPoint(140, 20), button);
    EXPECT_TRUE(button->isDown());
    finger().release(0, QPoint(140, 20), button);
    EXPECT_EQ(clicked.count(), 1);
    ASSERT_EQ(released.count(), 1);
    // False means that the finger was lifted within the tolerance; the next test gets true for
    // leaving it.
    EXPECT_EQ(released[0][0].toBool(), false);
    EXPECT_EQ(released[0][1].toInt(), 7);
    ASSERT_EQ(pressedId.count(), 1);
    EXPECT_EQ(pressedId[0][0].toInt(), 7);
    EXPECT_FALSE(newTexts().contains("Outside!"));
}

TEST_F(ToolkitButtons, LeavingTheToleranceReleasesWithoutClick) {
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QSignalSpy released(button,
                        static_cast<void (VXPushbutton::*)(bool, int)>(&VXPushbutton::signalReleased));
    finger().press(0, QPoint(60, 20), button);
    // Throws away what was logged up to and including the press, so the single line expected below
    // can only come from the move.
    newLines();
    // x = 200 is beyond 147, so the button lets go during the move, while the finger is still
    // down.
    finger().move(0, QPoint(200, 20), button);
    EXPECT_FALSE(button->isDown());
    const QList<vxtest::OpLine> lines = newLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].module, "TEB slotEmitReleased");
    EXPECT_EQ(lines[0].code, 239);
    EXPECT_EQ(lines[0].text, "Outside!");
    ASSERT_EQ(released.count(), 1);
    EXPECT_TRUE(released[0][0].toBool());
    // The release was already reported on leaving, so lifting the finger out there adds neither a
    // click nor a second signal.
    finger().release(0, QPoint(200, 20), button);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(released.count(), 1);
}

TEST_F(ToolkitButtons, PointsInsideTheToleranceAreClampedOntoTheButton) {
    finger().press(0, QPoint(60, 20), button);
    struct Row {
        QPoint at;
        QPoint arrives;
    };
    const Row rows[] = {{{60, 0}, {60, 1}},     {{60, -10}, {60, 1}}, {{-5, 20}, {0, 20}},
                        {{140, 20}, {127, 20}}, {{60, 60}, {60, 47}}, {{-15, -15}, {0, 1}}};
    for (const Row& r : rows) {
        // Cleared for each row, so the size check proves that one touch move produces exactly one
        // mouse move.
        button->moves.clear();
        finger().move(0, r.at, button);
        ASSERT_EQ(button->moves.size(), 1);
        EXPECT_EQ(button->moves[0], r.arrives) << r.at.x() << "," << r.at.y();
        EXPECT_TRUE(button->isDown());
    }
    finger().release(0, QPoint(60, 20), button);
}

TEST_F(ToolkitButtons, SecondFingerOnlyReportsItsPoint) {
    QSignalSpy points(button, &VidodEventButton::signalPressedPoint);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    // One sequence, so that a stationary finger keeps its place.
    QTest::QTouchEventSequence seq = finger();
    seq.press(0, QPoint(60, 20), button).commit();
    seq.stationary(0).press(1, QPoint(90, 20), button).commit();
    EXPECT_EQ(points.count(), 1); // the second finger reaches the same widget as an update
    // Lifting the second finger must not release the button; the first finger holds it down, and
    // only its own release gives the click.
    seq.stationary(0).release(1, QPoint(90, 20), button).commit();
    EXPECT_TRUE(button->isDown());
    seq.release(0, QPoint(60, 20), button).commit();
    EXPECT_EQ(clicked.count(), 1);
}

// The first half shows that a button built without a skin sends no id signals. The second half
// shows that a disabled button gives no click when tapped.
TEST_F(ToolkitButtons, WithoutSkinNoIdSignalsAndDisabledIgnoresTouches) {
    auto* plain = new VXPushbutton(window.get());
    plain->setGeometry(10, 120, 100, 40);
    plain->show();
    QSignalSpy released(plain, static_cast<void (VXPushbutton::*)(bool, int)>(&VXPushbutton::signalReleased));
    QSignalSpy pressedId(plain, static_cast<void (VXPushbutton::*)(int)>(&VXPushbutton::pressed));
    // Giving the skin after construction doesn't turn the id signals on: the tap below still
    // produces none.
    plain->setBackgroudImage(QString::fromLatin1(kSkin));
    QTest::touchEvent(window.get(), xvfb::QtEnvironment::touchDevice()).press(0, QPoint(20, 20), plain);
    QTest::touchEvent(window.get(), xvfb::QtEnvironment::touchDevice()).release(0, QPoint(20, 20), plain);
    EXPECT_EQ(released.count(), 0);
    EXPECT_EQ(pressedId.count(), 0);

    button->setEnabled(false);
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    finger().press(0, QPoint(60, 20), button);
    finger().release(0, QPoint(60, 20), button);
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(ToolkitButtons, StatesPaintTheirOwnSlices) {
    // Rest, pressed and disabled slices are painted in distinct colours (the skin table's families).
    const struct {
        _enumButtonState state;
        QRgb centre;
    } rows[] = {{BUTTON_STATE_REST, 0x6b90c2},
                {BUTTON_STATE_PRESSED, 0xf09a3c},
                {BUTTON_STATE_DISABLED, 0x707070},
                {BUTTON_STATE_SELECTED, 0x256b30}};
    // The label would otherwise be painted over the middle of the button, where the centre colour
    // is sampled.
    button->setText(QString());
    for (const auto& r : rows) {
        button->changeButtonState(r.state);
        const QImage image = button->grab().toImage();
        // (64, 24) is the middle of the 128 x 48 button and lies in the stretched centre slice,
        // while x = 2 falls in the left cap.
        EXPECT_EQ(image.pixel(64, 24) & 0xffffff, r.centre) << r.state;
        EXPECT_NE(image.pixel(2, 24) & 0xffffff, r.centre) << "left cap differs from the centre";
    }
}

// Three slice names at the end of the skin are empty, which are the places of the disabled state.
// That state must leave the window's background visible while the two images are still painted.
TEST_F(ToolkitButtons, EmptyNamesDrawNothingButIconAndText) {
    // Disabled states left empty, as the sub panel's tab skin leaves them.
    auto* b = new VXPushbutton("Buttons:Button_48_Rest_Left:Button_48_Rest_Center:Button_48_Rest_Right:"
                               "Button_48_Pressed_Left:Button_48_Pressed_Center:Button_48_Pressed_Right:::",
                               window.get());
    b->setGeometry(10, 120, 128, 48);
    b->show();
    // Skin pictures whose grounds are known as the icons (the ticks lie in their middles).
    b->setImage(":/CheckBox/Checkbox_On_Rest"); // 25 x 25, centred
    b->setMovableImage(":/Radio_On_Rest");      // 36 x 36 at (4, 6)
    b->setMovableImagePosition(4, 6);
    b->changeButtonState(BUTTON_STATE_DISABLED);
    // Taken from the screen so that the window behind the unpainted slices is in the picture.
    // Cutting by geometry() fits because b is a direct child of the window, and it relies on the
    // window having no frame around it.
    const QImage image = vxtest::screenOf(window.get()).copy(b->geometry());
    const QRgb background = qRgb(51, 51, 51) & 0xffffff;
    EXPECT_EQ(image.pixel(120, 2) & 0xffffff, background);                   // no slice drawn
    EXPECT_EQ(image.pixel(53, 13) & 0xffffff, 0x4faf5fu);                    // icon centred on (63, 23)
    // The second image covers x from 4 to 39 and y from 6 to 41, so both sampled points lie on it
    // and clear of the centred icon. Equal colours that differ from the background show that it
    // was painted.
    EXPECT_EQ(image.pixel(6, 8) & 0xffffff, image.pixel(30, 30) & 0xffffff); // second image on top
    EXPECT_NE(image.pixel(6, 8) & 0xffffff, background);
    // Going back to rest shows that the missing disabled slices were due to their empty names,
    // since the same button paints its right cap again.
    b->changeButtonState(BUTTON_STATE_REST);
    const QImage rest = vxtest::screenOf(window.get()).copy(b->geometry());
    EXPECT_EQ(rest.pixel(120, 2) & 0xffffff, 0x4f73a4u); // right cap of the rest state
}

TEST_F(ToolkitButtons, ANewIconReachesTheScreenWhateverTheOrderOfIconAndState) {
    // Tools often set the state (painted at once) and then the icon: the icon must not wait for
    // some later paint to show.
    button->setText(QString());
    // Two pixels are compared because one can match the bare button. The partial box has 0x6b90c2
    // inside, the same as the rest centre, so its edge proves the icon; the pressed empty box has
    // 0xf09a3c at its edge, the same as the pressed centre, so there the inside proves it.
    const struct {
        bool iconFirst;
        _enumButtonState state;
        const char* icon;
        QRgb edge;
        QRgb inside;
    } rows[] = {{false, BUTTON_STATE_DISABLED, ":/CheckBox/Checkbox_On_Rest", 0x4faf5f, 0x4faf5f},
                {false, BUTTON_STATE_REST, ":/CheckBox/Checkbox_Partial_Rest", 0xd0d0d0, 0x6b90c2},
                {true, BUTTON_STATE_PRESSED, ":/CheckBox/Checkbox_Off_Pressed", 0xf09a3c, 0x2a2a2a},
                {false, BUTTON_STATE_PRESSED, ":/CheckBox/Checkbox_On_Pressed", 0xd8c840, 0xd8c840}};
    for (const auto& r : rows) {
        // The icon is set either before or after the state, never both, so each row tests one
        // order. The button is reused, so an icon that failed to refresh would leave the previous
        // row's picture on the screen.
        if (r.iconFirst)
            button->setImage(r.icon);
        button->changeButtonState(r.state);
        if (!r.iconFirst)
            button->setImage(r.icon);
        const QImage shown = vxtest::screenOf(window.get()).copy(button->geometry());
        // The icon (25 x 25) is centred on (64, 24), its corner at (51, 12): its edge just inside the
        // corner, and its ground inside the unticked boxes' outline, off the ticked boxes' tick.
        EXPECT_EQ(shown.pixel(52, 13) & 0xffffff, r.edge) << r.icon;
        EXPECT_EQ(shown.pixel(54, 15) & 0xffffff, r.inside) << r.icon;
    }
}

TEST_F(ToolkitButtons, CheckBoxWithoutTextReactsInIts36PixelSquare) {
    auto* box = new VXCheckbox(window.get());
    box->setGeometry(10, 130, 60, 50);
    box->show();
    ASSERT_TRUE(box->testAttribute(Qt::WA_AcceptTouchEvents)); // its style sheet resource loaded
    // Top of the 36-pixel square, centred in the box's height of 50: 49 / 2 is 24 in integer
    // division, less 17 gives 7. The tap at top + 1 is therefore at y = 8, just inside the
    // square's upper edge, and x = 33 is just inside its right one.
    const int top = (50 - 1) / 2 - 17;
    QTest::touchEvent(window.get(), xvfb::QtEnvironment::touchDevice()).press(0, QPoint(33, top + 1), box);
    QTest::touchEvent(window.get(), xvfb::QtEnvironment::touchDevice()).release(0, QPoint(33, top + 1), box);
    EXPECT_TRUE(box->isChecked()); // outside the 25-pixel indicator, inside the square
    // x = 50 is within the 60-pixel widget but past the square's 36 pixels. A toggle here would
    // clear the box, so it staying checked proves that the tap was ignored.
    QTest::touchEvent(window.get(), xvfb::QtEnvironment::touchDevice()).press(0, QPoint(50, 25), box);
    QTest::touchEvent(window.get(), xvfb::QtEnvironment::touchDevice()).release(0, QPoint(50, 25), box);
    EXPECT_TRUE(box->isChecked()); // beyond the square: no toggle
}

// Unlike the button, this widget reports a release twice when the finger leaves: once on the move
// out and once more on lifting.
TEST_F(ToolkitButtons, VidodWidgetReportsEveryReleaseAndLeaving) {
    auto* w = new VXVidodWidget(window.get());
    w->setGeometry(10, 120, 80, 40);
    w->show();
    QSignalSpy press(w, &VXVidodWidget::signalMousePress);
    QSignalSpy released(w, &VXVidodWidget::signalReleased);
    QTest::touchEvent(window.get(), xvfb::QtEnvironment::touchDevice()).press(0, QPoint(10, 10), w);
    QTest::touchEvent(window.get(), xvfb::QtEnvironment::touchDevice()).release(0, QPoint(10, 10), w);
    EXPECT_EQ(press.count(), 1);
    ASSERT_EQ(released.count(), 1);
    EXPECT_FALSE(released[0][0].toBool());
    // A tap inside logs nothing. The call also moves the read offset on, so the count further down
    // covers only the second touch.
    EXPECT_TRUE(newTexts().isEmpty());

    QTest::touchEvent(window.get(), xvfb::QtEnvironment::touchDevice()).press(0, QPoint(10, 10), w);
    // x = 150 is outside the 80-pixel widget. The signal count goes from 1 to 3, with the outside
    // flag true both times, and each of these two releases writes its own log line.
    QTest::touchEvent(window.get(), xvfb::QtEnvironment::touchDevice()).move(0, QPoint(150, 10), w);
    QTest::touchEvent(window.get(), xvfb::QtEnvironment::touchDevice()).release(0, QPoint(150, 10), w);
    ASSERT_EQ(released.count(), 3);
    EXPECT_TRUE(released[1][0].toBool());
    EXPECT_TRUE(released[2][0].toBool());
    int outside = 0;
    // The comparison adds 1 for a matching line and 0 otherwise, so unrelated log lines don't
    // disturb the count.
    for (const auto& l : newLines())
        outside += l.module == "VTW slotEmitReleased" && l.code == 239 && l.text == "Outside!";
    EXPECT_EQ(outside, 2);

    w->setEnabled(false); // keeps its touch handling
    QTest::touchEvent(window.get(), xvfb::QtEnvironment::touchDevice()).press(0, QPoint(10, 10), w);
    QTest::touchEvent(window.get(), xvfb::QtEnvironment::touchDevice()).release(0, QPoint(10, 10), w);
    // One press from each of the three touches, including the one made while the widget was
    // disabled.
    EXPECT_EQ(press.count(), 3);
}

} // namespace
