// The candidate strip and the input area on the test's X server: lazy layout, button geometry in one
// row and on the open page, drags against taps, the highlight, the tip's five seconds on the tick source,
// what a chosen candidate leaves in the operation log, and the input area's paint lines in the system
// log.
#include <softkeyboard/VXCandidateArea.h>
#include <softkeyboard/VXInputArea.h>

#include "KeyboardTestSupport.h"

#include <ptc/DropLog.h>
#include <vxtoolkit/VXTickSource.h>

#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {
std::vector<std::wstring> words(int n, int length = 3) {
    std::vector<std::wstring> out;
    for (int i = 0; i < n; ++i)
        out.push_back(std::wstring(static_cast<size_t>(length), static_cast<wchar_t>(0x4E00 + i)));
    return out;
}

// The drop log's clock in the paint case, moved by hand.
PTC::DropLog::TimePoint gPaintsNow{};
PTC::DropLog::TimePoint paintsNow() {
    return gPaintsNow;
}

// Counts the paints a widget is sent.
class PaintCount : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

class CandidatesTest : public skbtest::KeyboardTest {
protected:
    void SetUp() override {
        skbtest::KeyboardTest::SetUp();
        XVFB_REQUIRE_DISPLAY();
        window = std::make_unique<QWidget>();
        window->setGeometry(0, 0, 1280, 700);
        area = new VXCandidateArea(window.get());
        area->move(13, 10);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
    }
    void TearDown() override {
        window.reset();
        skbtest::KeyboardTest::TearDown();
    }
    VXScrollAreaCtrl* list() { return area->list(); }
    SoftKeyBoardButton* button(int i) { return list()->buttons()[static_cast<size_t>(i)]; }
    // A press, a move by dx and a release on a candidate, as mouse events.
    void drag(QWidget* w, int dx) {
        const QPoint start(20, 40);
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, start);
        QMouseEvent move(QEvent::MouseMove, start + QPoint(dx, 0), w->mapToGlobal(start + QPoint(dx, 0)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, start + QPoint(dx, 0));
    }
    std::unique_ptr<QWidget> window;
    VXCandidateArea* area = nullptr;
};

TEST_F(CandidatesTest, PoolIsMadeOnceAndRowsAreLaidOutLazily) {
    EXPECT_EQ(list()->buttons().size(), 2700u);
    auto list30 = words(30);
    area->GetCandidate(&list30);
    EXPECT_EQ(list()->laidOutCount(), 26);
    EXPECT_EQ(button(0)->geometry(), QRect(6, 0, 148, 82));
    EXPECT_EQ(button(1)->x(), 6 + 148 + 10);
    // Dragged towards the end, the rest comes.
    for (int i = 0; i < 10 && list()->laidOutCount() < 30; ++i)
        drag(button(0), -200);
    EXPECT_EQ(list()->laidOutCount(), 30);
    EXPECT_EQ(list()->buttons().size(), 2700u);
}

TEST_F(CandidatesTest, OpenPageStartsRowsAtSix) {
    QSignalSpy visible(area, &VXCandidateArea::SignalSetSoftKeyBoardVisible);
    auto list20 = words(20);
    area->GetCandidate(&list20);
    list()->ChangeViewMode();
    ASSERT_EQ(list()->mode(), SCROLL_VERTICAL);
    ASSERT_FALSE(visible.isEmpty());
    EXPECT_FALSE(visible.last().at(0).toBool());
    EXPECT_EQ(area->frame()->height(), 526);
    // 148-pixel buttons on a 158 pitch from x 6: seven fit in 1176, the eighth starts the next row.
    EXPECT_EQ(button(6)->geometry(), QRect(6 + 6 * 158, 0, 148, 82));
    EXPECT_GT(button(7 - 1)->geometry().right() + 10 + 148, 1176);
    EXPECT_EQ(button(7)->geometry().topLeft(), QPoint(6, 102));
    // An empty list never opens the page.
    std::vector<std::wstring> none;
    area->GetCandidate(&none);
    list()->ChangeViewMode();
    EXPECT_EQ(list()->mode(), SCROLL_HORIZONTAL);
    EXPECT_TRUE(visible.last().at(0).toBool());
}

TEST_F(CandidatesTest, NinePixelsStillChooseTenScroll) {
    auto list30 = words(30);
    area->GetCandidate(&list30);
    QSignalSpy chosen(list(), &VXScrollAreaCtrl::SignalTargetSelected);
    drag(button(2), -9);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.takeFirst().at(0).value<ssize_t>(), 2);
    EXPECT_EQ(list()->activeBar()->value(), 0);
    drag(button(2), -10);
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(list()->activeBar()->value(), 10);
}

TEST_F(CandidatesTest, SpaceStepsTheHighlightAndWraps) {
    auto list3 = words(3);
    area->GetCandidate(&list3);
    QSignalSpy text(list(), &VXScrollAreaCtrl::SignalHighlightTargetText);
    QSignalSpy none(list(), &VXScrollAreaCtrl::SignalNoTarget);
    QSignalSpy chosen(list(), &VXScrollAreaCtrl::SignalTargetSelected);
    area->EnterTarget();
    EXPECT_EQ(none.count(), 1);
    area->SelectNextTarget();
    EXPECT_EQ(list()->highlightIndex(), 0);
    EXPECT_TRUE(button(0)->styleSheet().contains("white"));
    EXPECT_TRUE(button(1)->styleSheet().contains("grey"));
    area->SelectNextTarget();
    area->SelectNextTarget();
    EXPECT_EQ(list()->highlightIndex(), 2);
    area->SelectNextTarget();
    EXPECT_EQ(list()->highlightIndex(), 0);
    EXPECT_EQ(text.count(), 4);
    EXPECT_EQ(text.last().at(0).toString(), button(0)->text());
    area->EnterTarget();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.first().at(0).value<ssize_t>(), 0);
}

TEST_F(CandidatesTest, ChosenCandidateLeavesOnlyTheGestureInTheLog) {
    auto list3 = words(3);
    area->GetCandidate(&list3);
    QTest::mouseClick(button(1), Qt::LeftButton, Qt::NoModifier, QPoint(20, 40));
    const QStringList log = operationLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].endsWith("[Keyboard Candidate] 201: Tap Candidate Word")) << log[0].toStdString();
    EXPECT_FALSE(log[0].contains(button(1)->text().left(1)));
}

TEST_F(CandidatesTest, StripAndTipOnScreen) {
    QPalette look = window->palette();
    look.setColor(QPalette::Window, QColor(60, 60, 60));
    window->setPalette(look);
    window->setAutoFillBackground(true);
    auto* input = new VXInputArea(window.get());
    input->move(20, 160);
    input->show();
    std::vector<std::wstring> list = {L"中文", L"中", L"忠", L"钟表", L"终于", L"种"};
    area->GetCandidate(&list);
    area->SelectNextTarget();
    area->SelectNextTarget();
    input->showTip("Max 300 characters");
    QTest::qWait(50);
    const QImage shot = xvfb::grabScreen().copy(window->geometry());
    skbtest::keepPicture(shot, "candidates");
    // The highlighted candidate is drawn white, another grey.
    EXPECT_EQ(button(1)->palette().color(QPalette::ButtonText), QColor(Qt::white));
    EXPECT_NE(button(0)->palette().color(QPalette::ButtonText), QColor(Qt::white));
}

TEST_F(CandidatesTest, SecondTipShowsAloneForFiveSeconds) {
    VXTickSource ticks;
    auto* input = new VXInputArea(window.get());
    input->move(20, 200);
    input->show();
    input->showTip("first");
    QPointer<QWidget> balloon = input->shownBalloon();
    ASSERT_TRUE(balloon);
    ticks.advance(3000);
    input->showTip("second");
    EXPECT_EQ(input->shownBalloon(), balloon.data()); // one surface, re-texted
    EXPECT_EQ(static_cast<QPushButton*>(balloon.data())->text(), "second");
    ticks.advance(4999);
    EXPECT_TRUE(balloon->isVisible());
    ticks.advance(1);
    EXPECT_FALSE(balloon->isVisible());
}
// The area repaints at every blink of the edit's cursor and at every key for as long as the keyboard is
// up (twice a second when nothing is typed): each of its paint lines is written once a second at most,
// and the next one counts the paints left out.
TEST_F(CandidatesTest, PaintLinesAreWrittenOnceASecondWithTheCountOfTheRest) {
    gPaintsNow = std::max(gPaintsNow, std::chrono::steady_clock::now()) + std::chrono::seconds(2);
    PTC::DropLog::setClock(&paintsNow);
    struct Restore {
        ~Restore() { PTC::DropLog::setClock(nullptr); }
    } restore;
    auto* input = new VXInputArea(window.get());
    PaintCount count;
    input->installEventFilter(&count);
    input->move(20, 200);
    input->show();
    QTest::qWait(50);
    for (int i = 0; i < 10; ++i)
        input->repaint();
    const auto lines = [](const QString& which) {
        QStringList found;
        for (const QString& l : systemLog())
            if (l.contains("SoftKeyboard 200: VXInputArea_paintEvent(QPaintEvent *e)_" + which))
                found << l;
        return found;
    };
    ASSERT_GE(count.paints, 11);
    EXPECT_EQ(lines("Enter").size(), 1) << lines("Enter").join('\n').toStdString();
    EXPECT_EQ(lines("Exit").size(), 1) << lines("Exit").join('\n').toStdString();
    EXPECT_TRUE(lines("Enter").value(0).endsWith("_Enter")) << lines("Enter").value(0).toStdString();

    const int left = count.paints - 1;
    gPaintsNow += std::chrono::milliseconds(1000);
    input->repaint();
    const QString more = QString(" (%1 more like it not logged)").arg(left);
    ASSERT_EQ(lines("Enter").size(), 2);
    EXPECT_TRUE(lines("Enter")[1].endsWith("_Enter" + more)) << lines("Enter")[1].toStdString();
    ASSERT_EQ(lines("Exit").size(), 2);
    EXPECT_TRUE(lines("Exit")[1].endsWith("_Exit" + more)) << lines("Exit")[1].toStdString();
}
} // namespace
