// The touch arbiter: which touches reach which objects under each kind of lock object, what it logs
// and whom it tells.
#include <fixtures/qt/ToolkitTestSupport.h>

#include <vxtoolkit/VXAppEventFilter.h>
#include <vxtoolkit/VXKeyForwarding.h>
#include <vxtoolkit/VXLockObjects.h>

#include <QGesture>
#include <QKeyEvent>
#include <QTextStream>
#include <QtTest/QTest>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using vxtest::touch;

// A lock object that admits nobody and records what it is told (as the process lock object does).
class Recorder : public VXLockObject {
public:
    // Tests create a Recorder with new and never delete it themselves; the filter it is registered
    // with destroys it, once, even if it was registered twice.
    Recorder() : VXLockObject(nullptr) {}
    // Refuses with -1 whoever asks, so a touch that gets through in these tests was admitted by
    // one of the other lock objects.
    int tryLock(QObject*, LOCKMETHOD_TYPE, void*) override { return -1; }
    int tryUnlock(QObject*, LOCKMETHOD_TYPE) override { return -1; }
    bool isLocked() override { return false; }
    bool isLockedObj(QObject*, LOCKMETHOD_TYPE) override { return false; }
    int registerObj(QObject*) override { return 0; }
    int unregisterObj(QObject*) override { return 0; }
    bool isRegisterObj(QObject*) override { return false; }
    // Keeps the messages in arrival order and drops sender and payload, because the tests compare
    // just the kind of message, its count and its position.
    int notify(QObject*, VXLockObject*, LOCK_MESSAGE message, void*) override {
        messages.push_back(message);
        return 0;
    }
    void reset() override {}
    // Never cleared here: a test that wants the messages of one step notes the size before it and
    // reads from that index on.
    std::vector<LOCK_MESSAGE> messages;
};

// Chooses the lock objects that join the recorder, which is registered in each setup. NOTHING
// therefore means that no lock object able to admit a touch exists.
enum Setup { NOTHING, DEFAULT_ONLY, CLUSTER_OF_SIX, TWO_MUTEXES };
enum Kind { BEGIN, UPDATE, END };

// One touch and what must follow from it. Steps run in order on one filter, so an expectation
// depends on who holds a lock from earlier steps: a BEGIN on widget 1 is swallowed while widget 0
// holds the default mutex and passes once widget 0 has ended.
struct Step {
    Kind kind;
    int widget;       // index into the test's widgets
    // True is eventFilter()'s own true: Qt stops the delivery and the widget does not get the
    // event.
    bool swallow;     // expected decision
    QStringList logs; // expected texts among the new log lines (each must appear)
    int unlockedNotes; // LOCK_MESSAGE_UNLOCKED messages the recorder receives at this step
};

struct Case {
    // Becomes part of the generated test's name, so it must be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    Setup setup;
    std::vector<Step> steps;
};

class LockTable : public vxtest::ToolkitTest, public ::testing::WithParamInterface<Case> {};

TEST_P(LockTable, DecisionsLogsAndNotifications) {
    const Case& c = GetParam();
    auto filter = std::make_unique<VXAppEventFilter>();
    filter->setObjectName("SubPanelEventFilter");
    auto* recorder = new Recorder;
    // In place before the first step, so that no message of a step is missed.
    filter->registerLockObject(nullptr, recorder, LOCKOBJECT_CUSTOM, nullptr);
    std::vector<std::unique_ptr<QWidget>> w;
    // A setup registers at most six of these eight widgets. Others serve as touches from objects
    // no lock object knows, such as w7 in the cluster case and w5 in the mutex group.
    for (int i = 0; i < 8; ++i) {
        w.emplace_back(new QWidget);
        w.back()->setObjectName(QStringLiteral("w%1").arg(i));
    }
    switch (c.setup) {
    case NOTHING:
        break;
    // Registered with the filter itself as its object, not a widget, the default mutex goes to
    // whichever widget touches first: w0 gets in, w1 is refused, and a second BEGIN on w0 passes
    // again.
    case DEFAULT_ONLY:
        filter->registerLockObject(filter.get(), nullptr, LOCKOBJECT_DEFAULTMUTEX, nullptr);
        break;
    // The first call passes a null cluster and gets a new one; passing that result back puts the
    // other widgets into the same cluster. Six members against a limit of five holders make the
    // sixth BEGIN fail. A full cluster also refuses another BEGIN from w0, which already holds a
    // place. UNLOCKED is sent when the last holder ends, not at each END.
    case CLUSTER_OF_SIX: {
        filter->registerLockObject(filter.get(), nullptr, LOCKOBJECT_DEFAULTMUTEX, nullptr);
        VXLockObject* cluster = nullptr;
        for (int i = 0; i < 6; ++i)
            cluster = filter->registerLockObject(w[i].get(), cluster, LOCKOBJECT_CLUSTER, nullptr);
        ASSERT_NE(cluster, nullptr);
        break;
    }
    // w0 and w1 share one mutex, w2 and w3 another, and the group over both is what gets
    // registered. One widget of each pair can be down at a time, so w0 and w2 pass while w1 and w3
    // are refused. Ending w0 leaves the group held through w2; UNLOCKED follows when w2 ends.
    case TWO_MUTEXES: {
        filter->registerLockObject(filter.get(), nullptr, LOCKOBJECT_DEFAULTMUTEX, nullptr);
        VXLockObject* m1 = filter->createLockObject(w[0].get(), nullptr, LOCKOBJECT_MUTEX, nullptr);
        filter->initLockObject(w[1].get(), m1, LOCKOBJECT_MUTEX, nullptr);
        VXLockObject* m2 = filter->createLockObject(w[2].get(), nullptr, LOCKOBJECT_MUTEX, nullptr);
        filter->initLockObject(w[3].get(), m2, LOCKOBJECT_MUTEX, nullptr);
        VXLockObject* multi = filter->registerLockObject(m1, nullptr, LOCKOBJECT_MULTIMUTEX, nullptr);
        // The second mutex joins by passing the group back in, and the same pointer must be
        // returned; a different one would mean two separate groups.
        ASSERT_EQ(filter->registerLockObject(m2, multi, LOCKOBJECT_MULTIMUTEX, nullptr), multi);
        break;
    }
    }
    // Throws away what the setup logged; otherwise those lines would count towards step 0.
    newLines();
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        const size_t before = recorder->messages.size();
        const QEvent::Type type = s.kind == BEGIN ? QEvent::TouchBegin
                                  : s.kind == UPDATE ? QEvent::TouchUpdate
                                                     : QEvent::TouchEnd;
        std::unique_ptr<QTouchEvent> e(touch(type));
        EXPECT_EQ(filter->eventFilter(w[s.widget].get(), e.get()), s.swallow) << c.name << " step " << i;
        const QStringList texts = newTexts();
        // A substring search over the step's new lines: their order is not checked, and one line
        // may satisfy two entries.
        for (const QString& expected : s.logs) {
            bool found = false;
            for (const QString& t : texts)
                found = found || t.contains(expected);
            EXPECT_TRUE(found) << c.name << " step " << i << ": no line with \"" << expected.toStdString()
                               << "\" in:\n"
                               << texts.join('\n').toStdString();
        }
        int unlocked = 0;
        // Starts at the mark taken before the event and counts UNLOCKED alone; other messages in
        // the same step do no harm.
        for (size_t k = before; k < recorder->messages.size(); ++k)
            unlocked += recorder->messages[k] == LOCK_MESSAGE_UNLOCKED;
        EXPECT_EQ(unlocked, s.unlockedNotes) << c.name << " step " << i;
        // This contains() compares whole strings, so a line must equal "notify " with its trailing
        // space. It has to appear in exactly those steps where the recorder is told of an unlock.
        EXPECT_EQ(texts.contains(QStringLiteral("notify ")), s.unlockedNotes > 0) << c.name << " step " << i;
    }
}

// rs shows the filter's decision, 1 for swallowed. BEGIN lines have a semicolon before PointCount
// where END lines have a colon, so these two texts do not fit END steps.
const char* kBeginSwallowed = "rs = 1 ;PointCount = 1";
const char* kBeginPassed = "rs = 0 ;PointCount = 1";

// UPDATE and END follow the outcome of the widget's BEGIN. In default_mutex, w1 is refused at
// first, stays swallowed through its END, and that END does not release the mutex w0 holds. In the
// cluster, w5 is still swallowed at its END although w1 has left a place free by then.
INSTANTIATE_TEST_SUITE_P(
    ToolkitArbiter, LockTable,
    ::testing::Values(
        Case{"nothing_registered",
             NOTHING,
             {{BEGIN, 0, true, {"Ignore QWidget w0", kBeginSwallowed}, 0},
              {UPDATE, 0, true, {":VidodUpdate", "rs = 1"}, 0},
              {END, 0, true, {":VidodEnd", "rs = 1 :PointCount = 1"}, 0}}},
        Case{"default_mutex",
             DEFAULT_ONLY,
             {{BEGIN, 0, false, {"Accept QWidget w0", "tryLock : LockedTimer is start.", kBeginPassed}, 0},
              {BEGIN, 1, true, {"lock failed m_lockObj = 0x", kBeginSwallowed}, 0},
              {BEGIN, 0, false, {" lock success", kBeginPassed}, 0},
              {UPDATE, 0, false, {"isLockedObj : LockedTimer is start.", "rs = 0"}, 0},
              {UPDATE, 1, true, {"rs = 1"}, 0},
              {END, 1, true, {"rs = 1"}, 0},
              {END, 0, false, {"removed QWidget w0", "tryUnlock : LockedTimer is stop.", "notify "}, 1},
              {BEGIN, 1, false, {"Accept QWidget w1"}, 0}}},
        Case{"cluster_admits_five",
             CLUSTER_OF_SIX,
             {{BEGIN, 0, false, {"Accept QWidget w0"}, 0},
              {BEGIN, 1, false, {" lock success"}, 0},
              {BEGIN, 2, false, {" lock success"}, 0},
              {BEGIN, 3, false, {" lock success"}, 0},
              {BEGIN, 4, false, {" lock success"}, 0},
              {BEGIN, 5, true, {kBeginSwallowed}, 0},
              {BEGIN, 0, true, {kBeginSwallowed}, 0},
              {BEGIN, 7, true, {kBeginSwallowed}, 0},
              {UPDATE, 3, false, {"rs = 0"}, 0},
              {UPDATE, 5, true, {"rs = 1"}, 0},
              {END, 1, false, {"removed QWidget w1"}, 0},
              {END, 5, true, {"rs = 1"}, 0},
              {END, 0, false, {}, 0},
              {END, 2, false, {}, 0},
              {END, 3, false, {}, 0},
              {END, 4, false, {"removed QWidget w4", "notify "}, 1}}},
        Case{"mutexes_in_a_group",
             TWO_MUTEXES,
             {{BEGIN, 0, false, {"Accept QWidget w0"}, 0},
              {BEGIN, 1, true, {kBeginSwallowed}, 0},
              {BEGIN, 2, false, {" lock success"}, 0},
              {BEGIN, 3, true, {kBeginSwallowed}, 0},
              {BEGIN, 5, true, {kBeginSwallowed}, 0},
              {UPDATE, 2, false, {"rs = 0"}, 0},
              {UPDATE, 1, true, {"rs = 1"}, 0},
              {END, 0, false, {"removed QWidget w0"}, 0},
              {END, 2, false, {"removed QWidget w2", "notify "}, 1}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

class ToolkitArbiter : public vxtest::ToolkitTest {
protected:
    // Held by pointer so that a test can destroy the filter early with reset() and look at what
    // goes with it. Declared ahead of the widgets, it otherwise outlives them.
    std::unique_ptr<VXAppEventFilter> filter = std::make_unique<VXAppEventFilter>();
    QWidget a, b, c;
};

TEST_F(ToolkitArbiter, FullTouchLinesHaveTheirExactForm) {
    // This name appears in the lines about the touch itself, while the timer lines carry an empty
    // Name.
    filter->setObjectName("F");
    filter->registerLockObject(filter.get(), nullptr, LOCKOBJECT_DEFAULTMUTEX, nullptr);
    a.setObjectName("alpha");
    newLines();
    // Two points, so that PointCount = 2 proves the points are counted.
    std::unique_ptr<QTouchEvent> begin(touch(QEvent::TouchBegin, QPointF(1, 1), 2));
    filter->eventFilter(&a, begin.get());
    std::unique_ptr<QTouchEvent> end(touch(QEvent::TouchEnd, QPointF(1, 1), 2));
    filter->eventFilter(&a, end.get());
    QString addr;
    // The address differs from run to run, so the expected text is built from the widget's own
    // pointer, which QTextStream writes in hexadecimal.
    QTextStream(&addr) << static_cast<const void*>(&a);
    const QList<vxtest::OpLine> lines = newLines();
    QStringList all;
    // Joins module, code and text into one string; the code is padded with zeros to three digits,
    // so 7 would give 007.
    for (const auto& l : lines)
        all << QStringLiteral("[%1] %2: %3").arg(l.module).arg(l.code, 3, 10, QLatin1Char('0')).arg(l.text);
    // The order follows the work: timer started, widget accepted, and then the BEGIN line, which
    // can be written only once the decision is known. END runs likewise: timer stopped, widget
    // removed, unlock notified, result logged. Comparing the whole list makes an additional line
    // fail too.
    const QStringList expected = {
        "[Vidod Event] 200: Name =  ;obj = " + addr + " ; className = QWidget ; tryLock : LockedTimer is start.",
        "[VX tryLock] 207: Accept QWidget alpha",
        "[Vidod Event] 200: Name = F :VidodBegin ;obj = " + addr + " ; className = QWidget; rs = 0 ;PointCount = 2",
        "[Vidod Event] 200: Name =  ;obj = " + addr + " ; className = QWidget ; tryUnlock : LockedTimer is stop.",
        "[VX tryUnLock] 207: removed QWidget alpha",
        "[VX tryUnLock] 207: notify ",
        "[Vidod Event] 200: Name = F :VidodEnd ;obj = " + addr + " ; className = QWidget; rs = 0 :PointCount = 2",
    };
    EXPECT_EQ(all, expected);
}

TEST_F(ToolkitArbiter, MouseGestureAndDisabledWidgets) {
    filter->registerLockObject(filter.get(), nullptr, LOCKOBJECT_DEFAULTMUTEX, nullptr);
    QSignalSpy begins(filter.get(), &VXAppEventFilter::signalEventBegin);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 1), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_FALSE(filter->eventFilter(&a, &press));
    EXPECT_FALSE(filter->eventFilter(&a, &move));
    EXPECT_FALSE(filter->eventFilter(&a, &release));
    // The press alone is announced; move and release add nothing.
    EXPECT_EQ(begins.count(), 1);
    EXPECT_FALSE(filter->isLock(&a));

    // The list is empty, so the swallowing cannot depend on a particular gesture.
    QGestureEvent gesture(QList<QGesture*>{});
    EXPECT_TRUE(filter->eventFilter(&a, &gesture));

    b.setEnabled(false);
    // Drained so that the emptiness check below covers the disabled widget's touch and nothing
    // earlier.
    newLines();
    std::unique_ptr<QTouchEvent> t(touch(QEvent::TouchBegin));
    EXPECT_TRUE(filter->eventFilter(&b, t.get()));
    EXPECT_EQ(begins.count(), 2); // announced before any decision
    EXPECT_TRUE(newLines().isEmpty()); // no lock decision for a disabled widget
    EXPECT_FALSE(filter->isLock(&b));
}

TEST_F(ToolkitArbiter, EmptyMultiMutexIsLockedAndRefusesWidgets) {
    VXLockObject* multi = filter->createLockObject(static_cast<QObject*>(nullptr), nullptr, LOCKOBJECT_MULTIMUTEX,
                                                   nullptr);
    EXPECT_EQ(multi, nullptr); // a null object is no lock object either
    // Made by the class's own factory function and then handed to the filter, since no
    // registration has done that.
    auto* m = VXEventMultiMutexLockObject::createFactory(nullptr);
    filter->keepNewLockObject(m);
    // With no mutex inside there is none that could be free, so an empty group counts as locked.
    EXPECT_TRUE(m->isLocked());
    EXPECT_EQ(m->registerObj(&a), -1);
    auto* cluster = VXEventClusterLockObject::createFactory(nullptr);
    filter->keepNewLockObject(cluster);
    EXPECT_EQ(m->registerObj(cluster), -1); // has a meta-object of its own
    // The refusal reaches the caller: the result is null, not the group that was passed in.
    EXPECT_EQ(filter->registerLockObject(&a, m, LOCKOBJECT_MULTIMUTEX, nullptr), nullptr);
    auto* mutex = VXEventMutexLockObject::createFactory(nullptr);
    filter->keepNewLockObject(mutex);
    // 0 is success. The same mutex a second time gets -1, and the group now reads as unlocked
    // because its one mutex is free.
    EXPECT_EQ(m->registerObj(mutex), 0);
    EXPECT_EQ(m->registerObj(mutex), -1);
    EXPECT_FALSE(m->isLocked());
}

TEST_F(ToolkitArbiter, KindsOutsideTheRangeAndCustomWithoutObjectGiveNull) {
    EXPECT_EQ(filter->registerLockObject(&a, nullptr, static_cast<LOCKOBJECT_TYPE>(5), nullptr), nullptr);
    EXPECT_EQ(filter->registerLockObject(&a, nullptr, LOCKOBJECT_CUSTOM, nullptr), nullptr);
    // Lists are kept by kind number, and custom objects go into list 6; a refused registration
    // must leave no entry there.
    EXPECT_TRUE(filter->regLockObjects().value(6).isEmpty());
}

TEST_F(ToolkitArbiter, LockByOneObjectAdmitsOnlyWhatItAdmits) {
    filter->registerLockObject(filter.get(), nullptr, LOCKOBJECT_DEFAULTMUTEX, nullptr);
    VXLockObject* cluster = filter->registerLockObject(&a, nullptr, LOCKOBJECT_CLUSTER, nullptr);
    auto* recorder = new Recorder;
    filter->registerLockObject(nullptr, recorder, LOCKOBJECT_CUSTOM, nullptr);
    // While the cluster locks the filter, the default mutex does not help b: its touch is refused,
    // and the widget registered in the cluster gets in.
    filter->lock(cluster);
    // back() needs at least one message, so lock() must have notified the recorder by now.
    EXPECT_EQ(recorder->messages.back(), LOCK_MESSAGE_LOCKED);
    std::unique_ptr<QTouchEvent> t(touch(QEvent::TouchBegin));
    EXPECT_TRUE(filter->eventFilter(&b, t.get()));
    EXPECT_FALSE(filter->eventFilter(&a, t.get()));
    // Also drops the hold of the widget in the cluster, although no TouchEnd was sent for it.
    filter->unlock();
    EXPECT_FALSE(filter->isLock(&a));
    EXPECT_FALSE(filter->eventFilter(&b, t.get())); // the default mutex again
}

TEST_F(ToolkitArbiter, TwiceRegisteredIsTriedAndNotifiedTwiceAndDeletedOnce) {
    auto* recorder = new Recorder;
    filter->registerLockObject(nullptr, recorder, LOCKOBJECT_CUSTOM, nullptr);
    filter->registerLockObject(nullptr, recorder, LOCKOBJECT_CUSTOM, nullptr);
    // Duplicates are kept here, unlike in registerEventFilter(), so one message arrives once per
    // entry.
    EXPECT_EQ(filter->regLockObjects().value(6).size(), 2);
    filter->resetLock();
    // unlock's clearing and the reset, each delivered twice
    EXPECT_EQ(recorder->messages,
              (std::vector<LOCK_MESSAGE>{LOCK_MESSAGE_CLEARED, LOCK_MESSAGE_CLEARED, LOCK_MESSAGE_RESET,
                                         LOCK_MESSAGE_RESET}));
    filter.reset(); // the sanitizer build catches a second delete
}

TEST_F(ToolkitArbiter, DefaultMutexBelongsToItsFilter) {
    filter->registerLockObject(filter.get(), nullptr, LOCKOBJECT_DEFAULTMUTEX, nullptr);
    // List 0 holds the default mutex. QPointer turns null when its object is destroyed, so the
    // deletion can be checked without touching freed memory.
    QPointer<QObject> first = filter->regLockObjects().value(0).value(0);
    {
        // The second filter gets the existing default mutex, but the filter that asked first is
        // the one that destroys it.
        VXAppEventFilter other;
        VXLockObject* same = other.registerLockObject(&other, nullptr, LOCKOBJECT_DEFAULTMUTEX, nullptr);
        EXPECT_EQ(same, first.data());
    }
    EXPECT_FALSE(first.isNull()); // the other filter did not take it along
    filter.reset();
    EXPECT_TRUE(first.isNull());
}

// A watchdog armed before unlock() must not reset the filter later: the fader that took a lock in
// the meantime keeps it.
TEST_F(ToolkitArbiter, UnlockStopsTheDefaultMutexWatchdog) {
    filter->registerLockObject(filter.get(), nullptr, LOCKOBJECT_DEFAULTMUTEX, nullptr);
    VXLockObject* cluster = filter->registerLockObject(&b, nullptr, LOCKOBJECT_CLUSTER, nullptr);
    // The cast holds because list 0 was filled by the default mutex registration above.
    auto* mutex = static_cast<VXEventDefaultMutexLockObject*>(filter->regLockObjects().value(0).value(0));
    std::unique_ptr<QTouchEvent> begin(touch(QEvent::TouchBegin));
    EXPECT_FALSE(filter->eventFilter(&a, begin.get()));
    EXPECT_TRUE(mutex->lockedTimer()->isActive());
    filter->unlock();
    EXPECT_FALSE(mutex->lockedTimer()->isActive());
    EXPECT_FALSE(filter->eventFilter(&b, begin.get()));
    // The map leads from an active lock object to the objects holding it. Without this entry the
    // checks below would prove nothing about the later lock.
    ASSERT_TRUE(filter->activateLockObjectMap().contains(cluster));
    // The old watchdog fires only if it still runs.
    if (mutex->lockedTimer()->isActive())
        mutex->lockedTimeout();
    EXPECT_TRUE(filter->activateLockObjectMap().value(cluster).contains(&b));
    std::unique_ptr<QTouchEvent> update(touch(QEvent::TouchUpdate));
    EXPECT_FALSE(filter->eventFilter(&b, update.get()));
}

TEST_F(ToolkitArbiter, WatchdogExpiryResetsAStuckTouch) {
    filter->registerLockObject(filter.get(), nullptr, LOCKOBJECT_DEFAULTMUTEX, nullptr);
    auto* mutex = static_cast<VXEventDefaultMutexLockObject*>(filter->regLockObjects().value(0).value(0));
    std::unique_ptr<QTouchEvent> begin(touch(QEvent::TouchBegin));
    // No TouchEnd follows, so the widget would keep the mutex and block the others.
    filter->eventFilter(&a, begin.get());
    ASSERT_TRUE(mutex->lockedTimer()->isActive());
    newLines();
    // Called directly instead of waiting for the timer's interval.
    mutex->lockedTimeout();
    EXPECT_FALSE(filter->isLock(&a));
    const QStringList texts = newTexts();
    EXPECT_TRUE(texts.contains("LockedTimer is timeout. resetLock()")) << texts.join('\n').toStdString();
    EXPECT_FALSE(filter->eventFilter(&b, begin.get()));
}

class FakeKeyboard : public VXKeyForwarding {
public:
    bool isSoftKeyboardClosed() const override { return closed; }
    bool isSendingKeyEvent() const override { return sending; }
    bool hasKeyBoardController() const override { return controller; }
    // Key is filled by position, so its fields must keep the order of these parameters.
    void sendKey(int type, int key, int modifiers, const std::wstring& text, bool autoRepeat, int native) override {
        sent.push_back({type, key, modifiers, text, autoRepeat, native});
    }
    struct Key {
        int type, key, modifiers;
        std::wstring text;
        bool autoRepeat;
        int native;
    };
    // The defaults describe a keyboard that takes keys: open, not sending, with a controller.
    // Changing any one of them stops the forwarding.
    bool closed = false, sending = false, controller = true;
    std::vector<Key> sent;
};

TEST_F(ToolkitArbiter, KeyPressesGoToAnOpenSoftKeyboardOnly) {
    // 38 is the native scan code and 0x41 the native virtual key; the check on native below shows
    // that the virtual key is the one forwarded.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, 38, 0x41, 0, QStringLiteral("A"), true);
    EXPECT_FALSE(filter->eventFilter(&a, &key)); // no input context
    FakeKeyboard keyboard;
    // The current context now points to a local object, so it must be set back to null before the
    // test ends.
    VXKeyForwarding::setCurrent(&keyboard);
    EXPECT_TRUE(filter->eventFilter(&a, &key));
    ASSERT_EQ(keyboard.sent.size(), 1u);
    // The event type travels as a plain number; 6 is QEvent::KeyPress.
    EXPECT_EQ(keyboard.sent[0].type, 6);
    EXPECT_EQ(keyboard.sent[0].key, Qt::Key_A);
    EXPECT_EQ(keyboard.sent[0].modifiers, static_cast<int>(Qt::ShiftModifier));
    EXPECT_EQ(keyboard.sent[0].text, L"A");
    EXPECT_TRUE(keyboard.sent[0].autoRepeat);
    EXPECT_EQ(keyboard.sent[0].native, 0x41);
    // Pointers to members let one loop flip each switch alone; either one is enough to let the key
    // go on to the widget.
    for (auto change : {&FakeKeyboard::closed, &FakeKeyboard::sending}) {
        keyboard.*change = true;
        EXPECT_FALSE(filter->eventFilter(&a, &key));
        keyboard.*change = false;
    }
    keyboard.controller = false;
    EXPECT_FALSE(filter->eventFilter(&a, &key));
    VXKeyForwarding::setCurrent(nullptr);
}

class Swallower : public QObject {
public:
    // Swallows Enter alone but counts whatever it is offered, so a skipped filter can be told from
    // one that let the event pass.
    bool eventFilter(QObject*, QEvent* e) override {
        ++seen;
        return e->type() == QEvent::Enter;
    }
    int seen = 0;
};

TEST_F(ToolkitArbiter, ChainedFiltersAreAskedInOrderWithoutDuplicates) {
    Swallower first, second;
    filter->registerEventFilter(&first);
    filter->registerEventFilter(&first);
    filter->registerEventFilter(&second);
    QEvent enter(QEvent::Enter);
    EXPECT_TRUE(filter->eventFilter(&a, &enter));
    EXPECT_EQ(first.seen, 1);
    EXPECT_EQ(second.seen, 0);
    // One call removes the filter although it was registered twice. An entry left ahead of the
    // second filter would swallow the Enter, and second.seen would stay 0.
    filter->unegisterEventFilter(&first);
    EXPECT_TRUE(filter->eventFilter(&a, &enter));
    EXPECT_EQ(second.seen, 1);
}

// Through Qt's delivery: installed on the application, the arbiter sees a real touch before the widget.
TEST_F(ToolkitArbiter, InstalledOnTheApplicationItSeesRealTouches) {
    std::unique_ptr<QWidget> window(vxtest::exposedWindow(200, 100));
    if (!window)
        GTEST_SKIP() << xvfb::XvfbEnvironment::skipReason();
    // Qt delivers touch events to a widget only if this attribute is set.
    window->setAttribute(Qt::WA_AcceptTouchEvents);
    filter->setObjectName("App");
    qApp->installEventFilter(filter.get());
    newLines();
    // The temporary sequence sends its touch when it is destroyed at the end of the statement, so
    // press and release go out as two events.
    QTest::touchEvent(window.get(), xvfb::QtEnvironment::touchDevice()).press(0, QPoint(10, 10), window.get());
    QTest::touchEvent(window.get(), xvfb::QtEnvironment::touchDevice()).release(0, QPoint(10, 10), window.get());
    qApp->removeEventFilter(filter.get());
    const QStringList texts = newTexts();
    // No lock object is registered, so the touch is logged as ignored; startsWith() leaves the
    // receiver's class and name open.
    bool ignored = false;
    for (const QString& t : texts)
        ignored = ignored || t.startsWith("Ignore ");
    EXPECT_TRUE(ignored) << texts.join('\n').toStdString();
}

} // namespace
