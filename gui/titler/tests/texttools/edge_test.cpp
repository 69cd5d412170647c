// The edge tool on the private X server: the slider pop-up's place, its show and hide reports, the
// previews and the one save on closing at another width, a log line per release of a touch on the
// slider, closing on a press outside, loading with and without force, the switch and the colour.
#include "TextToolsTestSupport.h"

#include <titler/EdgeSizeSlider.h>
#include <titler/EdgeToolBox.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXSlider.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <memory>
#include <vector>

namespace {

// One edgeChange signal flattened to plain values, so a whole run of signals can be compared as a
// vector in a single check. The tests fill it by brace lists in field order, such as {1, 8,
// "#FFFFFF", 7, 1, 2}, so moving a field silently changes what they expect.
struct EdgeReport {
    int on, width;
    std::string colour;
    int id, isOK, which;
    bool operator==(const EdgeReport& o) const {
        return on == o.on && width == o.width && colour == o.colour && id == o.id && isOK == o.isOK &&
               which == o.which;
    }
};
// Used by the failure messages, which put the colour before the width: {1, 10, "#C80000", 6, 0, 2}
// prints as (1, #C80000 10, 6, 0, 2).
std::ostream& operator<<(std::ostream& os, const EdgeReport& r) {
    return os << "(" << r.on << ", " << r.colour << " " << r.width << ", " << r.id << ", " << r.isOK << ", "
              << r.which << ")";
}

TEdge edge(const char* colour, int width) {
    TEdge e;
    e.setEdgeColor(colour);
    e.setEdgeWidth(width);
    return e;
}

class EdgeToolBoxTest : public texttoolstest::TextToolsTest {
protected:
    // Both signals are recorded from the moment the box exists, so reports caused by loading an
    // edge land in the vector too; the tests clear it before the part they check.
    void SetUp() override {
        TextToolsTest::SetUp();
        box.reset(new EdgeToolBox(nullptr));
        QObject::connect(box.get(), &EdgeToolBox::edgeChange,
                         [this](int_32 on, TEdge e, int_32 id, int_32 isOK, int_32 which) {
                             reports.push_back({on, e.getEdgeWidth(), e.getEdgeColor(), id, isOK, which});
                         });
        QObject::connect(box.get(), &EdgeToolBox::signalShowEdgeSlider,
                         [this](bool shown) { shows.push_back(shown); });
        box->move(400, 600);
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get(), 30000));
    }
    // The box has to go here. Members are destroyed in reverse order of declaration, so it would
    // otherwise outlive the two vectors that its connected lambdas write to.
    void TearDown() override {
        box.reset();
        TextToolsTest::TearDown();
    }
    VXSLider* slider() { return box->sliderMenu()->getSiderWidget(); }
    // Waits for the box's own flag and then for the window itself, because the positions read
    // afterwards need a menu that is really on the screen.
    void openSlider() {
        QTest::mouseClick(box->widthButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->sliderIsShown(); }, 30000));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box->sliderMenu(), 30000));
    }
    // The handle dragged a pixel at a time until the slider shows the value, then let go. While the
    // menu is open Qt hands touches to it as mouse events made from them, so mouse events are what
    // the slider sees either way.
    void dragTo(int value) {
        // Follows Qt's convention for mouse events: a move names no causing button but has the
        // left one held, while a release names the left button and has none held.
        auto send = [&](QEvent::Type type, QPoint at) {
            QMouseEvent e(type, at, slider()->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(slider(), &e);
        };
        QPoint at = slider()->handleRect().center();
        send(QEvent::MouseButtonPress, at);
        // From 2 to 6 the pointer goes right, from 6 to 2 left. If the value is already shown, the
        // loop doesn't run and only a press and a release are sent.
        const int step = value > slider()->value() ? 1 : -1;
        // The cap of 400 pixels ends the loop when the value can't be reached; the check below
        // then reports it.
        for (int i = 0; i < 400 && slider()->value() != value; ++i) {
            at.rx() += step;
            send(QEvent::MouseMove, at);
        }
        EXPECT_EQ(value, slider()->value());
        send(QEvent::MouseButtonRelease, at);
    }
    // The event goes straight to the given widget, whatever window is on top, so the caller picks
    // the receiver as well as the place. No release follows.
    void pressAt(QWidget* target, QPoint global) {
        QMouseEvent e(QEvent::MouseButtonPress, target->mapFromGlobal(global), global, Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }

    std::unique_ptr<EdgeToolBox> box;
    std::vector<EdgeReport> reports;
    std::vector<bool> shows;
};

TEST_F(EdgeToolBoxTest, OpeningAndClosingWithoutAMoveChangesNothing) {
    XVFB_REQUIRE_DISPLAY();
    box->setEdge(1, edge("#C80000", 2), false);
    box->setWidgetEnabled();
    reports.clear();
    const QPoint corner = box->widthButton()->mapToGlobal(QPoint(0, 0));
    openSlider();
    // The menu is 121 high and starts 110 above the button's top, so it overlaps the button by 11
    // pixels. For a button at (420, 620) it sits at (411, 510) and ends at 631.
    EXPECT_EQ(QPoint(corner.x() - 9, corner.y() - 110), box->sliderMenu()->pos());
    EXPECT_EQ(QSize(389, 121), box->sliderMenu()->size());
    box->hideSlider();
    EXPECT_FALSE(box->sliderIsShown());
    EXPECT_EQ((std::vector<bool>{true, false}), shows);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(newOpLines().isEmpty());
}

TEST_F(EdgeToolBoxTest, DraggingThereAndBackOnlyPreviews) {
    XVFB_REQUIRE_DISPLAY();
    box->setEdge(1, edge("#C80000", 2), false);
    box->setWidgetEnabled();
    reports.clear();
    openSlider();
    // Setting values directly involves no press or release, so just the value changes are seen.
    for (int v : {3, 4, 5, 6, 5, 4, 3, 2})
        slider()->setValue(v);
    box->hideSlider();
    // Each step reports id 6 with isOK 0. The last value equals the loaded width 2, so closing
    // adds no report with isOK 1.
    std::vector<EdgeReport> expected;
    for (int v : {3, 4, 5, 6, 5, 4, 3, 2})
        expected.push_back({1, v, "#C80000", 6, 0, 2});
    EXPECT_EQ(expected, reports);
    EXPECT_EQ("2", box->widthButton()->text().toStdString());
}

TEST_F(EdgeToolBoxTest, EachReleaseIsLoggedAndAPressOutsideSavesTheWidth) {
    XVFB_REQUIRE_DISPLAY();
    box->setEdge(1, edge("#FFFFFF", 2), false);
    box->setWidgetEnabled();
    reports.clear();
    // Reads and drops the lines logged so far, so that the later read holds just those of the two
    // drags.
    newOpLines();
    openSlider();
    dragTo(6);
    dragTo(8);
    // The values passed on the way, 3 to 5 and then 7, leave no line; only the two release values
    // do.
    EXPECT_EQ(QStringList({texttoolstest::opText("Text Property Area", 200, "Adjust Edge Width to 6"),
                           texttoolstest::opText("Text Property Area", 200, "Adjust Edge Width to 8")})
                  .join('\n')
                  .toStdString(),
              newOpLines().join('\n').toStdString());
    // front() and back() are undefined on an empty vector, so the test must stop here if nothing
    // was reported.
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(6, reports.front().id);
    EXPECT_EQ(8, reports.back().width);

    // A press inside the menu and a release keep it open; a press outside closes it.
    pressAt(box->sliderMenu(), box->sliderMenu()->mapToGlobal(QPoint(20, 20)));
    EXPECT_TRUE(box->sliderIsShown());
    reports.clear();
    pressAt(box.get(), box->mapToGlobal(QPoint(5, 40)));
    EXPECT_FALSE(box->sliderIsShown());
    EXPECT_FALSE(box->getEdgeSliderTipState());
    // With the previews cleared, the press leaves a single report, whose id 7 and isOK 1 set it
    // apart from a preview's 6 and 0.
    EXPECT_EQ((std::vector<EdgeReport>{{1, 8, "#FFFFFF", 7, 1, 2}}), reports);
    EXPECT_EQ((std::vector<bool>{true, false}), shows);
    EXPECT_EQ("8", box->widthButton()->text().toStdString());
    // The shown width is saved, the loaded one stays until the text is loaded again.
    EXPECT_EQ(2, box->currentWidth());
}

TEST_F(EdgeToolBoxTest, LoadingAnEdgeThatIsOffKeepsTheShownValuesUnlessForced) {
    XVFB_REQUIRE_DISPLAY();
    box->setEdge(1, edge("#393939", 2), false);
    reports.clear();
    // Kept as a string, to show that the unforced load below leaves the swatch untouched.
    const QString swatch = box->swatch()->styleSheet();
    box->setEdge(0, edge("#C80000", 5), false);
    EXPECT_EQ("2", box->widthButton()->text().toStdString());
    EXPECT_EQ("#393939", box->colourString().toStdString());
    EXPECT_EQ(swatch, box->swatch()->styleSheet());
    EXPECT_EQ(2, slider()->value());

    box->setEdge(0, edge("#C80000", 5), true);
    EXPECT_EQ("5", box->widthButton()->text().toStdString());
    EXPECT_EQ("#C80000", box->colourString().toStdString());
    EXPECT_EQ("background-color:#C80000; border-radius:1px;", box->swatch()->styleSheet().toStdString());
    EXPECT_EQ(5, slider()->value());

    // Outside the slider's range the handle stops at the limit, and the limit reaches the button.
    reports.clear();
    box->setEdge(1, edge("#C80000", 12), false);
    EXPECT_EQ(10, slider()->value());
    EXPECT_EQ("10", box->widthButton()->text().toStdString());
    // The report carries the slider's 10, not the loaded 12, and is marked like a preview even
    // though no one touched the slider.
    EXPECT_EQ((std::vector<EdgeReport>{{1, 10, "#C80000", 6, 0, 2}}), reports);
}

TEST_F(EdgeToolBoxTest, TheSwitchAndTheColourReportWhatTheyShow) {
    XVFB_REQUIRE_DISPLAY();
    box->setEdge(1, edge("#393939", 3), false);
    box->setWidgetEnabled();
    EXPECT_TRUE(box->getEdgeModificationStatus());
    // The button for the current state is the disabled one, so Off has to be clicked before On can
    // be.
    EXPECT_FALSE(box->onButton()->isEnabled());
    EXPECT_TRUE(box->offButton()->isEnabled());
    // A saved slider change, then Off and On before the text comes back: On sends the loaded width.
    openSlider();
    slider()->setValue(7);
    box->hideSlider();
    reports.clear();
    QTest::mouseClick(box->offButton(), Qt::LeftButton);
    // The colour is kept but faded: 0x39 is 57, and an alpha of 76 out of 255 is about 30 percent.
    EXPECT_EQ("background-color:rgba(57, 57, 57, 76); border-radius:1px;",
              box->swatch()->styleSheet().toStdString());
    EXPECT_FALSE(box->widthButton()->isEnabled());
    EXPECT_FALSE(box->getEdgeModificationStatus());
    QTest::mouseClick(box->onButton(), Qt::LeftButton);
    EXPECT_TRUE(box->getEdgeModificationStatus());
    EXPECT_EQ("background-color:#393939; border-radius:1px;", box->swatch()->styleSheet().toStdString());
    // Despite its name this hands a colour to the box, and the second argument comes out as isOK
    // in the report: 0 here, 2 in the next call.
    box->getColorValue("#C80000", 0);
    box->getColorValue("#393939", 2);
    // Off sends the slider's width 7, On the loaded 3, and the colour reports 7 again. The last
    // field is 1 for the switch and 3 for the colour, where width reports have 2.
    EXPECT_EQ((std::vector<EdgeReport>{{0, 7, "#393939", 5, 1, 1},
                                       {1, 3, "#393939", 5, 1, 1},
                                       {1, 7, "#C80000", 7, 0, 3},
                                       {1, 7, "#393939", 7, 2, 3}}),
              reports);
    // Reading the edge back gives the shown width 7, not the loaded 3, with the colour set last.
    TEdge* read = box->getEdge();
    EXPECT_EQ("#393939", read->getEdgeColor());
    EXPECT_EQ(7, read->getEdgeWidth());

    box->setWidgetDisabled();
    // Disabling the tool keeps the choice visible: On stays marked as selected while Off is
    // plainly disabled.
    EXPECT_EQ(BUTTON_STATE_SELECTED_DISABLED, box->onButton()->getButtonState());
    EXPECT_EQ(BUTTON_STATE_DISABLED, box->offButton()->getButtonState());
    EXPECT_FALSE(box->getColorButtonWidget()->isEnabled());
}
} // namespace

namespace {
// Builds an event with a single touch point, whose state follows from the event type and also
// serves as the state of the whole event. The point may lie outside the target.
QTouchEvent touch(QEvent::Type type, QWidget* target, QPoint at) {
    QTouchEvent::TouchPoint point(0);
    point.setPos(at);
    point.setScreenPos(target->mapToGlobal(at));
    point.setState(type == QEvent::TouchBegin ? Qt::TouchPointPressed
                   : type == QEvent::TouchEnd ? Qt::TouchPointReleased
                                              : Qt::TouchPointMoved);
    return QTouchEvent(type, xvfb::QtEnvironment::touchDevice(), Qt::NoModifier, point.state(), {point});
}
} // namespace

TEST_F(EdgeToolBoxTest, ATouchOnTheSliderIsOnePressAndOneReleaseWithTheTipShownMeanwhile) {
    XVFB_REQUIRE_DISPLAY();
    box->setEdge(1, edge("#FFFFFF", 2), false);
    box->setWidgetEnabled();
    openSlider();
    newOpLines();
    // Set up after the menu is open, so they count this touch alone.
    QSignalSpy pressed(slider(), &VXSLider::signalMousePressed);
    QSignalSpy released(slider(), &VXSLider::signalMouseRelease);
    QPoint at = slider()->handleRect().center();
    QTouchEvent begin = touch(QEvent::TouchBegin, slider(), at);
    QApplication::sendEvent(slider(), &begin);
    EXPECT_TRUE(box->getEdgeSliderTipState());
    for (int i = 0; i < 400 && slider()->value() != 5; ++i) {
        at.rx() += 1;
        // The finger may leave the slider: the touch stays its own.
        QTouchEvent update = touch(QEvent::TouchUpdate, slider(), at);
        QApplication::sendEvent(slider(), &update);
    }
    EXPECT_EQ(5, slider()->value());
    EXPECT_TRUE(box->getEdgeSliderTipState());
    // The finger is lifted 200 pixels below its last place. The slider must still take this as its
    // release, and the menu must stay open.
    QTouchEvent end = touch(QEvent::TouchEnd, slider(), at + QPoint(0, 200));
    QApplication::sendEvent(slider(), &end);
    EXPECT_FALSE(box->getEdgeSliderTipState());
    // A slider that handled the touch once as a touch and again as mouse input would give 2 here.
    EXPECT_EQ(1, pressed.count());
    EXPECT_EQ(1, released.count());
    EXPECT_EQ(texttoolstest::opText("Text Property Area", 200, "Adjust Edge Width to 5").toStdString(),
              newOpLines().join('\n').toStdString());
    EXPECT_TRUE(box->sliderIsShown());
}
