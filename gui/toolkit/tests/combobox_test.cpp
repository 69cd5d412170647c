// The touch combo box on the X server: list sizes and placement, widening by text, the one-item rule,
// the list's glide (33 ms ticks driven by the test), tap against drag, the application-wide filter,
// the key rule and event 1001.
#include <fixtures/qt/ToolkitTestSupport.h>

#include <vxtoolkit/VXCombobox.h>

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <memory>
#include <vector>

using namespace vxtest;

namespace {

// A widget that keeps the touch begins and key releases it gets.
class Bystander : public QWidget {
public:
    // Qt hands a touch begin only to a widget with this attribute. Without it touches would stay 0
    // whether or not the open list had taken the touch, and the checks on it would prove nothing.
    explicit Bystander(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_AcceptTouchEvents); }
    int touches = 0;
    int releases = 0;

protected:
    bool event(QEvent* e) override {
        // Counting happens before the base class handles the event, so a count means the event got
        // past every event filter.
        if (e->type() == QEvent::TouchBegin)
            ++touches;
        if (e->type() == QEvent::KeyRelease)
            ++releases;
        return QWidget::event(e);
    }
};

// Goes through QApplication, so filters set on the application see the event first, whatever
// widget it is meant for. Delivery is immediate and sendEvent does not take the event over, hence
// the unique_ptr.
void send(QWidget* to, QEvent::Type type, QPointF at) {
    std::unique_ptr<QTouchEvent> t(touch(type, at));
    QApplication::sendEvent(to, t.get());
}

// Each test gets a fresh 900 x 700 window with a 200 x 50 box at (100, 100). The expected numbers
// in the tests are worked out from these sizes.
class ComboTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        window.reset(exposedWindow(900, 700));
        if (!window)
            GTEST_SKIP() << xvfb::XvfbEnvironment::skipReason();
        combo = new VXCombobox(window.get());
        combo->setGeometry(100, 100, 200, 50);
        combo->show();
    }
    void TearDown() override {
        // combo is still null when SetUp skipped for want of a display, because googletest calls
        // TearDown even then. The list is closed while the box is alive; resetting the window then
        // deletes the box, which is its child.
        if (combo)
            combo->hidePopup();
        window.reset();
        ToolkitTest::TearDown();
    }
    // Appends to what is already there and numbers from 0 on each call, so a test that wants an
    // exact count clears the box first.
    void fill(int n, const QString& stem = QStringLiteral("Item ")) {
        for (int i = 0; i < n; ++i)
            combo->addItem(stem + QString::number(i));
    }
    void open() {
        combo->showPopup();
        ASSERT_TRUE(combo->container()->isVisible());
        // Lets the queued layout and show events run, so that sizes, row rectangles and the scroll
        // range are settled before a test reads them.
        QCoreApplication::processEvents();
    }
    QScrollBar* bar() { return combo->listView()->verticalScrollBar(); }
    std::unique_ptr<QWidget> window;
    // Not owned here: the window deletes it as its parent.
    VXCombobox* combo = nullptr;
};

} // namespace

TEST_F(ComboTest, ListSizeByItemCountAndText) {
    fill(10);
    open();
    // The container is 12 px larger than the box on each side: 200 + 12 + 12 = 224 wide, and
    // shifted 12 px left and up in the next check. Row 49 is the last pixel row of the 50 px box,
    // so the list proper starts at that row.
    EXPECT_EQ(combo->container()->size(), QSize(200 + 24, 258));
    EXPECT_EQ(combo->container()->pos(), combo->mapToGlobal(QPoint(0, 49)) - QPoint(12, 12));
    keepPicture(screenOf(window.get()), QStringLiteral("combobox_list"));
    combo->hidePopup();
    combo->clear();
    fill(2);
    open();
    // Two items need less height than the 258 px of ten; the width does not depend on the count
    // here.
    EXPECT_EQ(combo->container()->size(), QSize(224, 142));
    combo->hidePopup();

    // Widened to the longest text: a scroll bar with more than four items, none with three.
    combo->clear();
    const QString longText = QStringLiteral("A rather long item text of the list");
    const int w = QFontMetrics(combo->listView()->font()).boundingRect(longText).width();
    // The box is made narrower than the list is expected to become (w + 20 against w + 44 or w +
    // 76), so a list that merely copied the box width would fail.
    combo->setFixedWidth(w + 20);
    combo->setListWidthByText(true);
    fill(9);
    combo->addItem(longText);
    open();
    // Nine short items and the long one make ten, so the scroll bar is there: 76 px beside the
    // text, against 44 below with three items. The difference of 32 px goes with the bar, and 24
    // is again the two 12 px sides.
    EXPECT_EQ(combo->container()->width(), w + 76 + 24);
    combo->hidePopup();
    combo->clear();
    fill(2);
    combo->addItem(longText);
    open();
    EXPECT_EQ(combo->container()->width(), w + 44 + 24);
}

TEST_F(ComboTest, ListStaysInsideTheWindowAndOpensAboveOnRequest) {
    fill(10);
    // At x 820 the 200 px box runs past the right edge of the 900 px window, so the list cannot
    // simply line up with it.
    combo->move(820, 100);
    open();
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    // The list is pushed left until it ends 10 px inside the window: 900 - 10 - 224 = 666 from the
    // window's left edge. The container's position is in screen coordinates, hence the added
    // origin.
    EXPECT_EQ(combo->container()->x(), origin.x() + 900 - 10 - combo->container()->width());
    combo->hidePopup();
    combo->move(100, 400);
    // Below the box there would be room too: 400 + 49 - 12 + 258 = 695, within 700. So it is this
    // request that puts the list above, not a lack of space.
    combo->setPopupUpper(true);
    open();
    // The container's lower edge overlaps the top of the box by 7 px; in the window it starts at
    // 400 - 258 + 7 = 149.
    EXPECT_EQ(combo->container()->y(), combo->mapToGlobal(QPoint(0, 0)).y() - 258 + 7);
}

TEST_F(ComboTest, OneItemBoxTurnsIntoAReadOnlyField) {
    combo->addItem(QStringLiteral("Only"));
    // repaint() paints at once instead of queueing, so the look that goes with one item is in
    // place for the checks that follow.
    combo->repaint();
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_EQ(combo->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(200, 200, 200));
    // Painted again now that the box is disabled, so the button state and image names are read
    // from a drawing of the disabled box.
    combo->repaint();
    EXPECT_EQ(combo->buttonState(), 2);
    // Entry 7 is what tells the two looks apart: the read-only field here, the plain disabled
    // combo image once a second item is added.
    EXPECT_EQ(combo->imageList().value(7), QStringLiteral("Textbox_Readonly_Left"));
    keepPicture(screenOf(window.get()), QStringLiteral("combobox_one_item"));
    combo->addItem(QStringLiteral("Second"));
    combo->repaint();
    EXPECT_EQ(combo->imageList().value(7), QStringLiteral("Combo_Disabled_Left"));
    EXPECT_FALSE(combo->isEnabled()); // the owner enables it again

    // A box bound to the USB state keeps the standard look.
    auto* usb = new VXCombobox(window.get());
    // Set before the item is added and painted; the box then stays enabled with a single item,
    // unlike the one above.
    usb->setReadOnlyStatusByUSB(true);
    usb->addItem(QStringLiteral("Only"));
    usb->show();
    usb->repaint();
    EXPECT_TRUE(usb->isEnabled());
    EXPECT_EQ(usb->imageList().value(7), QStringLiteral("Combo_Disabled_Left"));
}

TEST_F(ComboTest, GlideAfterAQuickDragSlowsStepByStep) {
    fill(30);
    open();
    CustomComboBoxView* list = combo->listView();
    // Dragging the finger down lowers the bar's value, so the list starts at its end to leave room
    // for the whole glide of 231 px.
    bar()->setValue(bar()->maximum());
    QWidget* vp = list->viewport();
    send(vp, QEvent::TouchBegin, QPointF(50, 60));
    send(vp, QEvent::TouchUpdate, QPointF(50, 90));
    // The timer starts with the move, not with the release; the release only turns the running
    // movement into a glide of its own.
    EXPECT_NE(list->flickTimerId(), 0);
    send(vp, QEvent::TouchEnd, QPointF(50, 90));
    EXPECT_TRUE(list->isAutoFilck());
    std::vector<int> steps;
    // The limit of 100 ends the loop if the glide never stops. Ticks that leave the bar where it
    // is are not recorded.
    for (int i = 0; i < 100 && list->flickTimerId() != 0; ++i) {
        const int before = bar()->value();
        list->flickTick();
        if (bar()->value() != before)
            steps.push_back(before - bar()->value());
    }
    std::vector<int> expected;
    // The finger moved 90 - 60 = 30 px. Each step is half the remaining speed rounded up, and the
    // speed drops by one per tick: 30 gives 15, 29 gives 15, 28 gives 14, down to 7 giving 4 and 6
    // giving 3.
    for (int d = 30; d >= 6; --d)
        expected.push_back((d + 1) / 2);
    EXPECT_EQ(steps, expected);
    int total = 0;
    for (int s : steps)
        total += s;
    // 25 steps: 3 once, then 4 to 15 twice each, 3 + 2 * 114 = 231.
    EXPECT_EQ(total, 231);
    EXPECT_EQ(list->flickTimerId(), 0);
    EXPECT_TRUE(combo->container()->isVisible()); // a flick chooses nothing
}

TEST_F(ComboTest, DragFollowsTheFingerByHalves) {
    fill(30);
    open();
    CustomComboBoxView* list = combo->listView();
    // The middle of the range, so neither end can cut a step short.
    bar()->setValue(bar()->maximum() / 2);
    QWidget* vp = list->viewport();
    send(vp, QEvent::TouchBegin, QPointF(50, 60));
    send(vp, QEvent::TouchUpdate, QPointF(50, 100));
    std::vector<int> steps;
    for (int i = 0; i < 10; ++i) {
        const int before = bar()->value();
        list->flickTick();
        steps.push_back(before - bar()->value());
    }
    // The finger is 40 px ahead. Each tick covers half the gap: 20, 10, 5, and at a gap of 5 the
    // list rests. The ten ticks stop there, but the timer has to stay on while the finger is down,
    // to pick up a further move.
    EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + 4), (std::vector<int>{20, 10, 5, 0}));
    EXPECT_NE(list->flickTimerId(), 0); // waiting, five pixels behind
    send(vp, QEvent::TouchEnd, QPointF(50, 100));
}

TEST_F(ComboTest, TapChoosesARowAndAMoveOfSixPixelsDoesNot) {
    fill(10);
    combo->setCurrentIndex(0);
    // qOverload picks the int form, since QComboBox in Qt 5 also has an activated signal that
    // carries text.
    QSignalSpy activated(combo, qOverload<int>(&QComboBox::activated));
    open();
    QWidget* vp = combo->listView()->viewport();
    const QRect row1 = combo->listView()->visualRect(combo->model()->index(1, 0));
    send(vp, QEvent::TouchBegin, row1.center());
    // Six pixels count as a drag although the release is still near the row; the tap below moves
    // five, so the limit lies between the two.
    send(vp, QEvent::TouchUpdate, row1.center() + QPoint(0, 6));
    send(vp, QEvent::TouchEnd, row1.center() + QPoint(0, 6));
    EXPECT_TRUE(combo->container()->isVisible());
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(activated.count(), 0);
    // The drag may have left the list moving. It is stopped before row 2 is measured, or the tap
    // could land on another row.
    combo->listView()->stopFlick();

    const QRect row2 = combo->listView()->visualRect(combo->model()->index(2, 0));
    send(vp, QEvent::TouchBegin, row2.center());
    send(vp, QEvent::TouchUpdate, row2.center() + QPoint(0, 5));
    send(vp, QEvent::TouchEnd, row2.center() + QPoint(0, 5));
    EXPECT_FALSE(combo->container()->isVisible());
    EXPECT_EQ(combo->currentIndex(), 2);
    // The signal count was 0 after the drag, so this one comes from the tap alone.
    EXPECT_EQ(activated.count(), 1);
}

TEST_F(ComboTest, TouchElsewhereClosesTheListAndNeverReachesThatWidget) {
    fill(3);
    auto* other = new Bystander(window.get());
    // Well clear of the box and of the list under it, so the touch is plainly outside both.
    other->setGeometry(500, 500, 100, 100);
    other->show();
    QSignalSpy shown(combo, &VXCombobox::signalShowComboxList);
    open();
    send(other, QEvent::TouchBegin, QPointF(10, 10));
    EXPECT_FALSE(combo->container()->isVisible());
    EXPECT_EQ(other->touches, 0);
    // Asserted, since the next two lines index into the recorded signals: one with true for
    // opening, one with false for closing.
    ASSERT_EQ(shown.count(), 2);
    EXPECT_TRUE(shown[0][0].toBool());
    EXPECT_FALSE(shown[1][0].toBool());
    // With the list closed the touch passes.
    send(other, QEvent::TouchBegin, QPointF(10, 10));
    EXPECT_EQ(other->touches, 1);
}

TEST_F(ComboTest, KeyRuleAndTheRestoreEvent) {
    fill(3);
    auto* other = new Bystander(window.get());
    open();
    QKeyEvent tab(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
    // sendEvent gives true and the widget counts nothing: the release was taken on the way, and it
    // closed the list.
    EXPECT_TRUE(QApplication::sendEvent(other, &tab));
    EXPECT_FALSE(combo->container()->isVisible());
    EXPECT_EQ(other->releases, 0);
    QApplication::sendEvent(other, &tab); // closed: passes
    EXPECT_EQ(other->releases, 1);
    QKeyEvent a(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    open();
    QApplication::sendEvent(other, &a);
    // A letter key neither closes the list nor chooses anything here; Tab did close it.
    EXPECT_TRUE(combo->container()->isVisible());
    QKeyEvent f4(QEvent::ShortcutOverride, Qt::Key_F4, Qt::NoModifier);
    EXPECT_TRUE(QApplication::sendEvent(other, &f4));

    // QEvent::User is 1000, so this is type 1001. It goes to the box itself, not to a bystander,
    // and closes the list.
    QEvent restore(static_cast<QEvent::Type>(QEvent::User + 1));
    QApplication::sendEvent(combo, &restore);
    EXPECT_FALSE(combo->container()->isVisible());
}

TEST_F(ComboTest, NoItemsOrPopupDisabledOpenNothing) {
    QSignalSpy popup(combo, &VXCombobox::signalPopupShow);
    QSignalSpy shown(combo, &VXCombobox::signalShowComboxList);
    combo->showPopup();
    fill(3);
    combo->setPopupEnable(false);
    combo->showPopup();
    // Two requests, one with no items and one with the popup disabled: signalPopupShow reports
    // each request, signalShowComboxList only a list that really opens.
    EXPECT_EQ(popup.count(), 2);
    EXPECT_EQ(shown.count(), 0);
    EXPECT_FALSE(combo->container()->isVisible());
}

// A name longer than the box (a stick's long label) is drawn ending in an ellipsis: the box looks as it
// does holding the elided name itself, never cut mid-letter at the arrow.
TEST_F(ComboTest, ALongNameEndsInAnEllipsis) {
    const QString name = QStringLiteral("A stick with a very long volume label indeed");
    const QString shortName = QStringLiteral("Short");
    auto look = [&](const QString& text) {
        combo->clear();
        combo->addItem(text);
        // The second item keeps the box from taking the one-item look, and setEnabled undoes a
        // disabling left by an earlier paint, so the pictures differ by their text alone.
        combo->addItem(shortName);
        combo->setCurrentIndex(0);
        combo->setEnabled(true);
        return combo->grab().toImage();
    };
    const QImage full = look(name);
    // A QRect made from two corners includes both, so for the 200 px box the text area runs from
    // 11 to 156, which is 146 px wide.
    const QRect text(QPoint(11, 0), QPoint(combo->width() - 44, combo->height() - 1));
    const QString elided = combo->fontMetrics().elidedText(name, Qt::ElideRight, text.width());
    // If the name fitted, the next check would compare it with itself and prove nothing.
    ASSERT_NE(elided, name);
    EXPECT_EQ(full, look(elided));
    // Drawing the same text twice gives equal pictures, which the comparison above relies on.
    EXPECT_EQ(look(shortName), look(shortName)); // a short name is drawn as it is
}
