// The picker wheel and the picker dialog: rows and wrapping, mouse drags and their snap, the smoothing
// and flick steps of a finger (the 50 ms ticks driven by the test), the range setters, the arrows; the
// dialog's layouts, date mode, Reset and Set, a Set during a glide and the closing notice.
#include <fixtures/qt/ToolkitTestSupport.h>

#include <vxtoolkit/VXPicker.h>

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <memory>
#include <vector>

using namespace vxtest;

namespace {

// A wheel that keeps every smoothing step it takes.
class StepWheel : public VXPickerWidget {
public:
    using VXPickerWidget::VXPickerWidget;
    // The override is reached from inside the widget's own tick handling, so it records the steps
    // the wheel really uses and passes the result on unchanged. Only the vertical part is kept
    // because the rows move only up and down.
    QPoint getDistance() override {
        const QPoint d = VXPickerWidget::getDistance();
        steps.push_back(d.y());
        return d;
    }
    std::vector<int> steps;
};

// Reads the three labels that fill the visible rows from top to bottom; the current value is the
// middle one, label 1. Label 3 is a spare that waits outside the view and is checked separately.
QStringList rows(const VXPickerWidget& w) {
    return {w.rowLabel(0)->text(), w.rowLabel(1)->text(), w.rowLabel(2)->text()};
}

// The y is in the board's own coordinates, and sendEvent delivers synchronously, so the wheel has
// reacted by the time this returns. A release names the left button as its cause but reports no
// buttons as still held, as Qt does.
void mouse(QWidget* w, QEvent::Type type, int y) {
    const QPoint p(38, y);
    QMouseEvent e(type, p, w->mapToGlobal(p), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The event from touch() is owned here and freed after the synchronous delivery.
void finger(QWidget* board, QEvent::Type type, int y) {
    std::unique_ptr<QTouchEvent> t(touch(type, QPointF(38, y)));
    QApplication::sendEvent(board, t.get());
}

// Runs the flick timer's ticks until it stops (or the finger's gap is closed).
void tickUntilIdle(VXPickerWidget& w) {
    // Ticks are called directly, so no test waits for real time. A glide (isAutoFilck) runs on
    // until the wheel kills its timer, while a finger still down ends the loop once isFlickEnd
    // reports the gap closed, as the timer stays alive then. The cap of 200 turns a wheel that
    // never settles into a failed check instead of a hang.
    for (int i = 0; i < 200 && w.flickTimerId() != 0 && !(w.isFlickEnd() && !w.isAutoFilck()); ++i)
        w.flickTick();
}

class PickerTest : public ToolkitTest {};

} // namespace

TEST_F(PickerTest, RowsWrapAndPadOneDigitValues) {
    VXPickerWidget w(nullptr);
    // A new wheel runs from 0 to 99 and stands at 0, so the row above wraps to 99 and single
    // digits are padded to two.
    EXPECT_EQ(rows(w), (QStringList{"99", "00", "01"}));
    EXPECT_EQ(w.rowValue(3), 2);
    QSignalSpy changed(&w, &VXPickerWidget::signalValueChanged);
    // Scrolling down lowers the value: 0 wraps to 99, with one signal that carries the new value.
    w.slotScrollDownByOne();
    EXPECT_EQ(w.getCurrentValue(), 99);
    EXPECT_EQ(rows(w), (QStringList{"98", "99", "00"}));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 99);
    w.slotScrollUpByOne();
    EXPECT_EQ(w.getCurrentValue(), 0);
    w.setFill(0);
    // The value is set again, though unchanged, because setFill alone does not rewrite the labels.
    w.setCurrentValue(0);
    EXPECT_EQ(rows(w), (QStringList{"99", "0", "1"}));
    w.setCurrentValue(10);
    EXPECT_EQ(rows(w), (QStringList{"9", "10", "11"}));
    // Out of range: the nearest bound; one value: all three rows.
    w.setCurrentValue(500);
    EXPECT_EQ(w.getCurrentValue(), 99);
    w.setRange(7, 7);
    EXPECT_EQ(rows(w), (QStringList{"7", "7", "7"}));
    w.setRange(9, 3); // ignored
    EXPECT_EQ(w.getCurrentValue(), 7);
    // In a range of one value, each offset leads back to that value: 5 rows on from 7 is still 7.
    EXPECT_EQ(w.getValue(7, 5), 7);
}

TEST_F(PickerTest, RangeSetters) {
    VXPickerWidget w(nullptr);
    QSignalSpy changed(&w, &VXPickerWidget::signalValueChanged);
    w.setMinValue(5);
    // Raising the minimum above the current 0 moves the wheel to 5 and announces it. Lowering the
    // maximum below the current value, further down, also moves the wheel but sends no signal.
    EXPECT_EQ(w.getCurrentValue(), 5);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 5);
    VXPickerWidget v(nullptr);
    v.setCurrentValue(7);
    // The spy is attached after the value is set to 7, so it can count only what setMaxValue
    // emits.
    QSignalSpy quiet(&v, &VXPickerWidget::signalValueChanged);
    v.setMaxValue(3);
    EXPECT_EQ(v.getCurrentValue(), 3);
    EXPECT_EQ(quiet.count(), 0);
    // With the range 0 to 3, one row past the maximum is 0 and one row before the minimum is 3.
    EXPECT_EQ(v.getValue(3, 1), 0);
    EXPECT_EQ(v.getValue(0, -1), 3);
    EXPECT_EQ(v.getValue(1, -9), 0); // -9 rows is -1 in a range of four
}

struct DragCase {
    const char* name;
    int pixels; // positive: down
    int expected;
};

class PickerDrags : public PickerTest, public ::testing::WithParamInterface<DragCase> {};

// Rows are 38 pixels high, and the release decides which row the wheel settles on. The turning
// point is not symmetric: 20 pixels down fall back to 50 and 21 go on to 49, while upward 19 fall
// back and 20 already reach 51.
TEST_P(PickerDrags, MouseDragSnapsToTheNearestRow) {
    VXPickerWidget w(nullptr);
    w.setCurrentValue(50);
    QWidget* board = w.board();
    mouse(board, QEvent::MouseButtonPress, 50);
    mouse(board, QEvent::MouseMove, 50 + GetParam().pixels);
    mouse(board, QEvent::MouseButtonRelease, 50 + GetParam().pixels);
    EXPECT_EQ(w.getCurrentValue(), GetParam().expected);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(w.rowLabel(i)->y(), 38 * i);
    // At rest the spare label lies just below the three visible rows, at 3 * 38 = 114.
    EXPECT_EQ(w.rowLabel(3)->y(), 114);
    EXPECT_EQ(w.rowValue(0), GetParam().expected - 1);
    EXPECT_EQ(w.rowValue(2), GetParam().expected + 1);
}

INSTANTIATE_TEST_SUITE_P(Table, PickerDrags,
                         ::testing::Values(DragCase{"Down20", 20, 50}, DragCase{"Down21", 21, 49},
                                           DragCase{"Up19", -19, 50}, DragCase{"Up20", -20, 51}),
                         [](const ::testing::TestParamInfo<DragCase>& i) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the direction is spelled out instead of written as a
                             // sign.
                             return std::string(i.param.name);
                         });

TEST_F(PickerTest, OneLongMouseMoveShiftsWholeRowsAndTheRest) {
    VXPickerWidget w(nullptr);
    w.setCurrentValue(50);
    QSignalSpy changed(&w, &VXPickerWidget::signalValueChanged);
    mouse(w.board(), QEvent::MouseButtonPress, 10);
    mouse(w.board(), QEvent::MouseMove, 110);
    // The single move covers 100 pixels, which is two whole rows (76) and 24 left over. The value
    // drops from 50 to 48 at once, and the remainder stays as an offset on the labels because the
    // button has not been released.
    EXPECT_EQ(w.getCurrentValue(), 48);
    EXPECT_EQ(w.rowLabel(0)->y(), 24);
    EXPECT_EQ(w.rowLabel(1)->y(), 62);
    // While the rows hang below their rest position, the spare label moves above row 0 to fill the
    // gap at the top. Row 0 shows 47 there, so the spare must show 46.
    EXPECT_EQ(w.rowLabel(3)->y(), 24 - 38);
    EXPECT_EQ(w.rowLabel(3)->text(), QStringLiteral("46"));
    // Both rows are crossed in one move, so only the final value is announced.
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(PickerTest, FingerHeldStillIsFollowedInShrinkingSteps) {
    StepWheel w(nullptr);
    w.setCurrentValue(50);
    QWidget* board = w.board();
    finger(board, QEvent::TouchBegin, 20);
    // Neither the touch nor the first update starts the timer; the first update only sets the
    // origin of the drag.
    EXPECT_EQ(w.flickTimerId(), 0);
    finger(board, QEvent::TouchUpdate, 10); // the drag counts from here
    EXPECT_EQ(w.flickTimerId(), 0);
    finger(board, QEvent::TouchUpdate, 60);
    EXPECT_NE(w.flickTimerId(), 0);
    tickUntilIdle(w);
    // The finger is 50 pixels from the origin, and each step is a fifth of the gap that remains,
    // rounded: 50 gives 10, 40 gives 8, 32 gives 6. The steps add up to 48, and at a gap of 2 the
    // fifth would round to 0.
    EXPECT_EQ(w.steps, (std::vector<int>{10, 8, 6, 5, 4, 3, 3, 2, 2, 1, 1, 1, 1, 1}));
    // The gap is closed to two pixels; the timer waits for the finger.
    EXPECT_NE(w.flickTimerId(), 0);
    w.flickTick();
    // A tick with the gap closed takes no further step, so the count stays at 14.
    EXPECT_EQ(w.steps.size(), 14u);
    finger(board, QEvent::TouchEnd, 60);
    EXPECT_EQ(w.flickTimerId(), 0);
    EXPECT_EQ(w.getCurrentValue(), 49); // 48 pixels down, snapped one row back
}

TEST_F(PickerTest, FlickGlidesOnThenCreepsAndSnaps) {
    StepWheel w(nullptr);
    w.setCurrentValue(50);
    QSignalSpy changed(&w, &VXPickerWidget::signalValueChanged);
    QWidget* board = w.board();
    finger(board, QEvent::TouchBegin, 5);
    finger(board, QEvent::TouchUpdate, 5);
    finger(board, QEvent::TouchUpdate, 125);
    finger(board, QEvent::TouchEnd, 125);
    // Lifting the finger while the wheel still lags far behind turns the drag into a glide that
    // needs no more touch events.
    EXPECT_TRUE(w.isAutoFilck());
    tickUntilIdle(w);
    // The first step is a fifth of the 120 pixel gap. The following ones shrink by about a tenth
    // each, 24, 21.6, 19.4 and so on, rounded, down to 8; after that the wheel creeps 2 pixels at
    // a time for twelve ticks.
    std::vector<int> expected{24, 22, 19, 17, 16, 14, 13, 11, 10, 9, 8};
    expected.insert(expected.end(), 12, 2);
    EXPECT_EQ(w.steps, expected);
    int total = 0;
    for (int s : w.steps)
        total += s;
    EXPECT_EQ(total, 187);
    EXPECT_EQ(w.flickTimerId(), 0);
    EXPECT_FALSE(w.isAutoFilck());
    // 187 pixels: four whole rows and 35 pixels, snapped to a fifth row.
    EXPECT_EQ(w.getCurrentValue(), 45);
    EXPECT_EQ(w.rowLabel(0)->y(), 0);
    // No step is as long as a row, so the rows are crossed one at a time: four signals during the
    // glide and a fifth from the snap.
    EXPECT_EQ(changed.count(), 5);
    EXPECT_EQ(changed.last()[0].toInt(), 45);
}

TEST_F(PickerTest, ArrowsAndWheel) {
    VXPickerWidget w(nullptr);
    w.setRange(0, 3);
    w.setCurrentValue(3);
    EXPECT_TRUE(w.upButton()->autoRepeat());
    // A press anywhere in the plus area presses the button (its pressed image, its repeat).
    QTest::mousePress(w.upArea(), Qt::LeftButton, Qt::NoModifier, QPoint(70, 40));
    EXPECT_TRUE(w.upButton()->isDown());
    // The value changes on the press, before any release, which is also what lets auto-repeat
    // count on while the button is held.
    EXPECT_EQ(w.getCurrentValue(), 0); // 3 wraps to 0
    QTest::mouseRelease(w.upArea(), Qt::LeftButton, Qt::NoModifier, QPoint(70, 40));
    EXPECT_FALSE(w.upButton()->isDown());
    QTest::mousePress(w.downArea(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(w.downArea(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(w.getCurrentValue(), 3);
    // The angle delta of 120 is one notch of an ordinary mouse wheel, and it moves the value by a
    // single row.
    QWheelEvent up(QPointF(40, 100), QPointF(w.mapToGlobal(QPoint(40, 100))), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &up);
    EXPECT_EQ(w.getCurrentValue(), 2); // a positive turn counts down
}

// ---- the dialog ----------------------------------------------------------------------------

namespace {

class NoticeParent : public QWidget {
public:
    // Counts the F35 key releases that reach the parent. The dialog uses this key as its notice
    // when it closes, so the tests compare the count with the number of closings they expect.
    int f35 = 0;

protected:
    void keyReleaseEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_F35)
            ++f35;
    }
};

class TimeDialogTest : public ToolkitTest {
protected:
    // The two signals are kept in separate vectors, so a test can tell which one Set used. Each
    // carries a bare pointer and a count, and the values are copied while the signal is being
    // delivered. The returned dialog must be destroyed before the fixture's font and parent, which
    // holds when a test keeps it in a local variable.
    std::unique_ptr<VXTimeDialog> make(PICKERTYPE type, int count) {
        auto d = std::make_unique<VXTimeDialog>(type, &font, QStringLiteral("Start time"), count, &parent);
        QObject::connect(d.get(), &VXTimeDialog::signalvalChange,
                         [this](int* v, int n) { delivered = std::vector<int>(v, v + n); });
        QObject::connect(d.get(), &VXTimeDialog::signalSetTime,
                         [this](int* v, int n) { setTime = std::vector<int>(v, v + n); });
        return d;
    }
    QFont font;
    NoticeParent parent;
    std::vector<int> delivered, setTime;
};

} // namespace

TEST_F(TimeDialogTest, LayoutsAndSizes) {
    const struct {
        PICKERTYPE type;
        int count, width, setX, cancelX;
        // The buttons keep their distance from the right edge in all four layouts: Set lies at
        // width - 288 and Cancel at width - 150, for example 693 - 288 = 405 and 693 - 150 = 543.
        bool reset;
    } cases[] = {{PICKERTYPE_DATETIME, 6, 693, 405, 543, false},
                 {PICKERTYPE_TIME_RESET, 3, 450, 162, 300, true},
                 {PICKERTYPE_TIME, 3, 359, 71, 209, false},
                 {PICKERTYPE_RATE, 2, 311, 23, 161, false}};
    std::unique_ptr<QWidget> window(exposedWindow(800, 500));
    VXDialog::SetCenterPoint(500, 400);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        auto d = make(c.type, c.count);
        EXPECT_EQ(d->size(), QSize(c.width, 384));
        EXPECT_EQ(d->setButton()->pos(), QPoint(c.setX, 304));
        EXPECT_EQ(d->cancelButton()->pos(), QPoint(c.cancelX, 304));
        // isVisibleTo asks whether the button would show if the dialog did, so it works before
        // show() is called.
        EXPECT_EQ(d->resetButton()->isVisibleTo(d.get()), c.reset);
        EXPECT_EQ(d->titleLabel()->geometry(), QRect(22, 25, 336, 30));
        EXPECT_EQ(d->picker(0)->y(), 68);
        // The dialog gets the font by pointer and sets the pixel size on the caller's object,
        // which is read back here.
        EXPECT_EQ(font.pixelSize(), 24);
        // The checks on screen run only if a window could be exposed; the geometry checks above
        // need none.
        if (window) {
            int values[6] = {2016, 3, 31, 12, 30, 5};
            d->setPickersCurrentValue(values, c.count);
            d->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get(), 30000));
            EXPECT_EQ(xvfb::xdotoolWindowGeometry(d->winId()).size(), QSize(c.width, 384));
            keepPicture(screenOf(d.get()), QStringLiteral("timedialog_%1").arg(static_cast<int>(c.type)));
            d->hide();
        }
    }
    auto rate = make(PICKERTYPE_RATE, 2);
    EXPECT_EQ(rate->separator(0)->text(), QStringLiteral(" ."));
    EXPECT_EQ(rate->separator(1)->text(), QStringLiteral("sec"));
    EXPECT_EQ(rate->separator(1)->width(), 58);
    // The rate's fill of 0 shows from the next text update on.
    int rateValues[2] = {1, 5};
    ASSERT_TRUE(rate->setPickersCurrentValue(rateValues, 2));
    EXPECT_EQ(rate->picker(1)->rowLabel(1)->text(), QStringLiteral("5"));
    EXPECT_EQ(rate->picker(0)->rowLabel(0)->text(), QStringLiteral("0"));
}

TEST_F(TimeDialogTest, DateModeFollowsMonthAndYear) {
    auto d = make(PICKERTYPE_DATETIME, 6);
    int maxima[6] = {2030, 12, 31, 23, 59, 59};
    int minima[6] = {2013, 1, 1, 0, 0, 0};
    // The maxima come first, then the minima. The range must be set before the current values, as
    // a wheel moves a value outside its range to the nearest bound.
    ASSERT_TRUE(d->setPickersRange(maxima, minima, 6));
    d->setDate(true);
    EXPECT_EQ(d->separator(0)->text(), QStringLiteral(" -"));
    EXPECT_EQ(d->separator(3)->text(), QStringLiteral(" :"));
    EXPECT_EQ(d->separator(2)->width(), 0);
    int now[6] = {2016, 3, 31, 12, 30, 0};
    ASSERT_TRUE(d->setPickersCurrentValue(now, 6));
    d->picker(1)->slotScrollDownByOne(); // February
    // The day wheel's maximum follows the month and year. Day 31 does not exist in February, so it
    // drops to 29 in the leap year 2016, and to 28 when the year moves to 2017.
    EXPECT_EQ(d->picker(2)->getCurrentValue(), 29);
    d->picker(0)->slotScrollUpByOne(); // 2017
    EXPECT_EQ(d->picker(2)->getCurrentValue(), 28);
    // Set in this layout hands over six values and leaves the dialog to its owner.
    d->show();
    // The argument tells whether the button was released outside its area; false is a real click.
    d->slotSetreleased(false);
    EXPECT_EQ(setTime, (std::vector<int>{2017, 2, 28, 12, 30, 0}));
    EXPECT_TRUE(delivered.empty());
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(parent.f35, 0);
    // Arrays of the wrong count or none change nothing.
    int three[3] = {1, 2, 3};
    // The count must match the number of wheels, here six, and the array must not be null;
    // otherwise the call returns false and the wheels keep their values.
    EXPECT_FALSE(d->setPickersCurrentValue(three, 3));
    EXPECT_FALSE(d->setPickersMaxValue(nullptr, 6));
    EXPECT_EQ(d->picker(0)->getCurrentValue(), 2017);
}

TEST_F(TimeDialogTest, ResetThenSetDeliversZerosAndClosesWithTheNotice) {
    auto d = make(PICKERTYPE_TIME_RESET, 3);
    int maxima[3] = {23, 59, 59};
    ASSERT_TRUE(d->setPickersMaxValue(maxima, 3));
    int now[3] = {5, 6, 7};
    ASSERT_TRUE(d->setPickersCurrentValue(now, 3));
    d->show();
    d->slotResetreleased(true); // released outside: nothing
    EXPECT_EQ(d->picker(0)->getCurrentValue(), 5);
    d->slotResetreleased(false);
    // Reset only turns the wheels to zero. The owner hears of it when Set is clicked, which then
    // delivers the three zeros.
    EXPECT_TRUE(delivered.empty());
    d->slotSetreleased(true);
    EXPECT_TRUE(delivered.empty());
    d->slotSetreleased(false);
    EXPECT_EQ(delivered, (std::vector<int>{0, 0, 0}));
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(parent.f35, 1);
}

TEST_F(TimeDialogTest, SetDuringAGlideStopsSnapsAndDeliversTheWheels) {
    auto d = make(PICKERTYPE_TIME, 3);
    int maxima[3] = {23, 59, 59};
    ASSERT_TRUE(d->setPickersMaxValue(maxima, 3));
    int now[3] = {10, 20, 30};
    ASSERT_TRUE(d->setPickersCurrentValue(now, 3));
    d->show();
    VXPickerWidget* minutes = d->picker(1);
    finger(minutes->board(), QEvent::TouchBegin, 5);
    finger(minutes->board(), QEvent::TouchUpdate, 5);
    finger(minutes->board(), QEvent::TouchUpdate, 105);
    finger(minutes->board(), QEvent::TouchEnd, 105);
    for (int i = 0; i < 3; ++i)
        minutes->flickTick(); // 20 + 18 + 16 pixels: one whole row and 16 pixels
    ASSERT_TRUE(minutes->isAutoFilck());
    d->slotSetreleased(false);
    // Set has to end the glide before it reads the wheels, or it would deliver a value from the
    // middle of a movement. The 54 pixels covered are one row and 16 more, too few for a second
    // row, so the minutes settle from 20 on 19.
    EXPECT_FALSE(minutes->isAutoFilck());
    EXPECT_EQ(minutes->flickTimerId(), 0);
    EXPECT_EQ(minutes->rowLabel(1)->y(), 38);
    EXPECT_EQ(delivered, (std::vector<int>{10, minutes->getCurrentValue(), 30}));
    EXPECT_EQ(minutes->getCurrentValue(), 19);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(parent.f35, 1);

    // Cancel stops, notifies and closes without values.
    delivered.clear();
    auto c = make(PICKERTYPE_TIME, 3);
    c->show();
    c->slotCancelreleased(false);
    EXPECT_FALSE(c->isVisible());
    EXPECT_TRUE(delivered.empty());
    // The second dialog has the same parent, so its notice brings the count from 1 to 2.
    EXPECT_EQ(parent.f35, 2);
}
