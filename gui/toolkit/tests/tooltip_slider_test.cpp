// Balloon tool tips (wrapping, longest line, turning over near the top, staying on the main window,
// the slider balloon's painter going with it), the slider (geometry, dragging, hit areas, ticks) and
// the scroll bar.
#include <fixtures/qt/ToolkitTestSupport.h>

#include <vxtoolkit/VXScrollBar.h>
#include <vxtoolkit/VXSlider.h>
#include <vxtoolkit/VXToolTip.h>

#include <QFontMetrics>
#include <QPointer>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks balloons, sliders and the scroll bar on real windows: events go in as touches or mouse
// presses, and geometry, signals, texts and grabbed pixels are read back. The balloon and slider
// fixtures both open a window in SetUp, skip the test when there is none, and point the static
// VXToolTip::s_mainWindow at it. TearDown clears that pointer while the window still exists,
// because the window goes with the fixture object afterwards. A new fixture that shows balloons
// has to keep this order.
class ToolkitToolTips : public vxtest::ToolkitTest {
protected:
    void SetUp() override {
        vxtest::ToolkitTest::SetUp();
        main.reset(vxtest::exposedWindow(1280, 768));
        if (!main)
            GTEST_SKIP() << xvfb::XvfbEnvironment::skipReason();
        VXToolTip::s_mainWindow = main.get();
    }
    void TearDown() override {
        VXToolTip::s_mainWindow = nullptr;
        vxtest::ToolkitTest::TearDown();
    }
    std::unique_ptr<QWidget> main;
};

TEST_F(ToolkitToolTips, WrappingKeepsEveryCharacter) {
    VXToolTip tip;
    QFont f = main->font();
    f.setPixelSize(36);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    const QFontMetrics fm(f);
    const int limit = 720 - 12 - 12; // the balloon's corner images are 12 wide
    const QString shortText = "Scene 12";
    QString longText;
    // Ends at 1392 pixels or more, twice the 696 that fit, so at least two lines are needed. Half
    // as many characters again make threeLines need about three widths. The upper bounds in the
    // table leave one more line for the room lost at line ends.
    while (fm.horizontalAdvance(longText) < 2 * limit)
        longText += "Camera input ";
    const QString threeLines = longText + longText.left(longText.size() / 2);
    struct Row {
        QString text;
        int minLines;
        int maxLines;
    } rows[] = {{shortText, 1, 1}, {longText, 2, 3}, {threeLines, 3, 4}, {QString(), 1, 1}};
    for (const Row& r : rows) {
        const QString wrapped = tip.changeTextLength(r.text, 100, 0x20);
        if (r.text == shortText) {
            EXPECT_EQ(wrapped, shortText);
        }
        QString joined = wrapped;
        // Wrapping may insert line breaks and nothing else: with them taken out the input must
        // come back, trailing spaces included.
        joined.remove('\n');
        EXPECT_EQ(joined, r.text);
        // Splitting an empty string yields one empty entry, which is why the empty row expects
        // exactly one line.
        const QStringList lines = wrapped.split('\n');
        EXPECT_GE(lines.size(), r.minLines);
        EXPECT_LE(lines.size(), r.maxLines);
        for (const QString& line : lines)
            EXPECT_LE(fm.horizontalAdvance(line), limit) << line.toStdString();
    }
}

TEST_F(ToolkitToolTips, LongestLineOfEqualWidthsIsTheLast) {
    VXToolTip tip;
    QLabel label;
    label.setProperty("tooltype", 0x20);
    EXPECT_EQ(tip.getLongestLineText("abc\nabc", &label), "abc");
    EXPECT_EQ(tip.getLongestLineText("ab\nabcdef\nxy", &label), "abcdef");
    EXPECT_EQ(tip.getLongestLineText("", &label), "");
    QLabel plain;
    // A label without the tooltype property gets an empty rectangle: QRect counts both corners in,
    // so 0 to -1 is a width of 0.
    EXPECT_EQ(tip.calculateTextRect("text", &plain), QRect(QPoint(0, 0), QPoint(-1, -1)));
}

TEST_F(ToolkitToolTips, NearTheTopItTurnsOverBelowTheTarget) {
    auto* target = new QWidget(main.get());
    target->setGeometry(100, 5, 120, 30);
    target->show();
    std::unique_ptr<QLabel> balloon(VXToolTip::showText(QRect(0, 0, 120, 30), "Take", target, 0x20));
    // The last pixel of the 120 x 30 target, whose columns run 0 to 119 and rows 0 to 29. With
    // only 5 pixels of window above the target, the balloon goes 11 below this row instead.
    const QPoint g = target->mapToGlobal(QPoint(119, 29));
    EXPECT_EQ(balloon->y(), g.y() + 11);
    // The type asked for was 0x20. The property tells which way the balloon really hangs, and it
    // keeps 0x20 when the balloon stays above.
    EXPECT_EQ(balloon->property("tooltype").toInt(), 0x1010);
    vxtest::keepPicture(vxtest::screenOf(balloon.get()), "tooltip-turned");
}

TEST_F(ToolkitToolTips, AboveTheTargetAndKeptOnTheMainWindow) {
    auto* target = new QWidget(main.get());
    target->setGeometry(600, 400, 100, 40);
    target->show();
    std::unique_ptr<QLabel> balloon(VXToolTip::showText(QRect(0, 0, 100, 40), "Level -12 dB", target, 0x20));
    EXPECT_EQ(balloon->property("tooltype").toInt(), 0x20);
    // QRect::bottom() is the last row inside the rectangle, so one less than the target's top
    // means they touch without a gap or an overlap.
    EXPECT_EQ(balloon->geometry().bottom(), target->mapToGlobal(QPoint(0, 0)).y() - 1);
    vxtest::keepPicture(vxtest::screenOf(balloon.get()), "tooltip-above");

    auto* right = new QWidget(main.get());
    // 1230 + 50 reaches the right edge of the 1280 wide window, so a balloon wider than this
    // target has to be pushed left to stay on it.
    right->setGeometry(1230, 400, 50, 40);
    right->show();
    std::unique_ptr<QLabel> r(VXToolTip::showText(QRect(0, 0, 50, 40), "A rather long name", right, 0x20));
    EXPECT_LE(r->geometry().right(), main->geometry().right());
    auto* left = new QWidget(main.get());
    left->setGeometry(0, 400, 20, 40);
    left->show();
    std::unique_ptr<QLabel> l(VXToolTip::showText(QRect(0, 0, 20, 40), "A rather long name", left, 0x20));
    EXPECT_GE(l->x(), main->geometry().left());
}

TEST_F(ToolkitToolTips, SliderBalloonTakesItsPainterAlong) {
    auto* target = new QWidget(main.get());
    target->setGeometry(300, 300, 54, 54);
    QLabel* balloon = VXToolTip::showTextForSlider(QRect(0, 0, 54, 54), "100", target, 0x120);
    EXPECT_FALSE(balloon->isVisible());
    EXPECT_EQ(VXToolTip::shared(), nullptr);
    // QPointer turns null when its object is destroyed, so the check after the delete shows that
    // the painter, a child of the label, went with it.
    QPointer<QObject> painter = balloon->findChild<VXToolTip*>();
    ASSERT_FALSE(painter.isNull());
    delete balloon;
    EXPECT_TRUE(painter.isNull());
}

class ToolkitSliders : public vxtest::ToolkitTest {
protected:
    void SetUp() override {
        vxtest::ToolkitTest::SetUp();
        window.reset(vxtest::exposedWindow(600, 200));
        if (!window)
            GTEST_SKIP() << xvfb::XvfbEnvironment::skipReason();
        VXToolTip::s_mainWindow = window.get();
        // The window is the parent and deletes the slider, so the member stays a plain pointer.
        slider = new VXSLider(
            "Slider:Slider_H_L_Handle_Rest:Slider_H_L_Handle_Pressed:Slider_H_L_Handle_Disabled:Slider_H_L_Left:"
            "Slider_H_L_Center:Slider_H_L_Right",
            window.get());
        slider->setOrientation(Qt::Horizontal);
        slider->setGeometry(50, 80, 400, 60);
        slider->setRange(0, 100);
        slider->setValue(50);
        slider->setLongText("100");
        slider->show();
        connect();
    }
    void TearDown() override {
        VXToolTip::s_mainWindow = nullptr;
        vxtest::ToolkitTest::TearDown();
    }
    // The slider asks for its balloon's text by signal, and this receiver answers with the current
    // value. The drag test reads its "76" through this path. The slider is also the context
    // object, so the connection ends with it.
    void connect() {
        QObject::connect(slider, &VXSLider::signalDrawTip, slider,
                         [](VXSLider* s) { s->DrawTipText(QString::number(s->value())); });
    }
    // Positions given with a widget are in that widget's coordinates, so the tests pass slider
    // along with each point.
    QTest::QTouchEventSequence finger() { return QTest::touchEvent(window.get(), xvfb::QtEnvironment::touchDevice()); }
    std::unique_ptr<QWidget> window;
    VXSLider* slider = nullptr;
};

TEST_F(ToolkitSliders, HandleAndDrag) {
    const QRect K = slider->handleRect();
    EXPECT_EQ(K.size(), QSize(54, 54));
    // For a 54 wide handle left + right is 2 * left + 53, always odd, so 200 stands for 401:
    // columns 174 to 227. That is the middle of the centre's travel from 27 to 373.
    EXPECT_EQ((K.left() + K.right()) / 2, 200);
    QSignalSpy pressed(slider, &VXSLider::signalMousePressed);
    QSignalSpy released(slider, &VXSLider::signalMouseRelease);
    QTest::QTouchEventSequence seq = finger();
    seq.press(0, QPoint(210, 30), slider).commit();
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(slider->getHandleStatus(), slider->handlePressed());
    ASSERT_NE(slider->tip(), nullptr);
    EXPECT_TRUE(slider->tip()->isVisible());
    seq.move(0, QPoint(300, 30), slider).commit();
    // The finger moved 90 pixels over a travel of 400 - 54 = 346, which is 26 steps: 50 + 26 = 76.
    // The handle keeps its distance to the finger, which took it 10 right of its centre. Centring
    // it under the finger would give (300 - 27) / 346, about 79.
    EXPECT_EQ(slider->value(), 76);
    EXPECT_EQ(slider->tip()->text(), "76");
    vxtest::keepPicture(xvfb::grabScreen().copy(QRect(window->mapToGlobal(QPoint(0, 0)), QSize(600, 200))),
                        "slider-dragging");
    seq.release(0, QPoint(300, 30), slider).commit();
    EXPECT_EQ(released.count(), 1);
    EXPECT_FALSE(slider->tip()->isVisible());
    EXPECT_EQ(slider->getHandleStatus(), slider->handleRest());
}

TEST_F(ToolkitSliders, GroovePressDoesNothing) {
    QSignalSpy drawTip(slider, &VXSLider::signalDrawTip);
    QSignalSpy pressed(slider, &VXSLider::signalMousePressed);
    QTest::QTouchEventSequence seq = finger();
    // Column 100 is left of the handle, which starts at 174 for the value 50.
    seq.press(0, QPoint(100, 30), slider).commit();
    seq.move(0, QPoint(120, 30), slider).commit();
    seq.release(0, QPoint(120, 30), slider).commit();
    EXPECT_EQ(slider->value(), 50);
    EXPECT_EQ(drawTip.count(), 0);
    EXPECT_EQ(pressed.count(), 0);
}

TEST_F(ToolkitSliders, TouchReachesFurtherBelowTheHandleThanTheMouse) {
    const QRect K = slider->handleRect();
    // Inside the handle's rectangle, two rows above its end: too low for a mouse press, while the
    // same point is taken from a finger.
    const QPoint nearBottom(200, K.bottom() - 2);
    QSignalSpy pressed(slider, &VXSLider::signalMousePressed);
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, nearBottom);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, nearBottom);
    EXPECT_EQ(pressed.count(), 0);
    QTest::QTouchEventSequence seq = finger();
    seq.press(0, nearBottom, slider).commit();
    seq.release(0, nearBottom, slider).commit();
    EXPECT_EQ(pressed.count(), 1);
}

TEST_F(ToolkitSliders, TicksAndNoResponse) {
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTick(0, 2, 8);
    slider->setTick(100, 2, 8);
    const QRect G = slider->grooveRect();
    ASSERT_EQ(slider->getRectList().size(), 2);
    // A tick is centred where the handle's centre stands for its value: half the handle, 54 / 2 =
    // 27, for 0 and 400 - 27 = 373 for 100. Half the tick's width of 2 is taken off.
    EXPECT_EQ(slider->getRectList()[0], QRect(27 - 1, G.bottom() + 10, 2, 8));
    EXPECT_EQ(slider->getRectList()[1], QRect(373 - 1, G.bottom() + 10, 2, 8));

    // This switches the slider off but leaves the handle its rest picture, unlike
    // setEnabled(false) below, which shows the disabled one.
    slider->setReponse(false);
    EXPECT_FALSE(slider->isEnabled());
    EXPECT_EQ(slider->getHandleStatus(), slider->handleRest());
    slider->setReponse(true);
    EXPECT_TRUE(slider->isEnabled());
    slider->setEnabled(false);
    slider->setReponse(true);
    EXPECT_FALSE(slider->isEnabled()); // disabled by its owner: stays so
    EXPECT_EQ(slider->getHandleStatus(), slider->handleDisabled());
    vxtest::keepPicture(vxtest::screenOf(window.get()), "slider-ticks-disabled");
}

class ToolkitScrollBars : public vxtest::ToolkitTest {};

TEST_F(ToolkitScrollBars, ThicknessHandleAndPressedLook) {
    std::unique_ptr<QWidget> window(vxtest::exposedWindow(200, 400));
    if (!window)
        GTEST_SKIP() << xvfb::XvfbEnvironment::skipReason();
    auto* bar = new VXScrollBar(window.get());
    bar->setOrientation(Qt::Vertical);
    bar->setRange(0, 100000);
    // One step of 100001 positions over 360 pixels is far less than a pixel, so the height of 42
    // found below is the least a handle gets.
    bar->setPageStep(1);
    EXPECT_EQ(bar->sizeHint().width(), 32);
    bar->setGeometry(100, 20, 32, 360);
    bar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
    const QRect h = bar->handleRect();
    EXPECT_EQ(h.height(), 42);
    const QPoint centre = h.center();
    // Each call draws the bar anew, so it shows the state of that moment. The mask drops the alpha
    // byte.
    auto gripColour = [&] { return bar->grab().toImage().pixel(centre) & 0xffffff; };
    EXPECT_EQ(gripColour(), 0xa0b8e0u); // rest grip
    QTest::QTouchEventSequence seq = QTest::touchEvent(window.get(), xvfb::QtEnvironment::touchDevice());
    seq.press(0, centre, bar).commit();
    EXPECT_TRUE(bar->isPressed());
    EXPECT_EQ(gripColour(), 0xffd090u); // pressed grip
    seq.move(0, centre + QPoint(0, 100), bar).commit();
    EXPECT_GT(bar->value(), 0);
    vxtest::keepPicture(vxtest::screenOf(window.get()), "scrollbar-pressed");
    seq.release(0, centre + QPoint(0, 100), bar).commit();
    EXPECT_FALSE(bar->isPressed());
    // The handle has moved with the drag, so its centre is asked for again.
    EXPECT_EQ(bar->grab().toImage().pixel(bar->handleRect().center()) & 0xffffff, 0xa0b8e0u);

    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5));
    EXPECT_TRUE(QApplication::sendEvent(bar, &menu));
    QKeyEvent pageUp(QEvent::KeyRelease, Qt::Key_PageUp, Qt::NoModifier);
    QApplication::sendEvent(bar, &pageUp);
    // A QKeyEvent is accepted when constructed, so false means that it was refused on the way.
    EXPECT_FALSE(pageUp.isAccepted()); // left to the parent
}

} // namespace
