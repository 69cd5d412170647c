// The panels' event filter: made only once an application exists, named by its process, with the
// default mutex lock and the one cross-process lock object registered.
#include <vxlock/APPEventFilter.h>
#include <vxlock/VXEventProcessLockObject.h>

#include <cmnfw/ILogManager.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <xvfb/QtEnvironment.h>

#include <vxtoolkit/VXButtons.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTouchDevice>
#include <QtTest/QTest>

#include <memory>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

std::mutex gLinesLock;
std::vector<std::string> gLines;

void hook(int, const char* line, void*) {
    std::lock_guard<std::mutex> g(gLinesLock);
    gLines.emplace_back(line);
}

// Whether the filter keeps a registration of that lock object (filed by priority).
bool registered(APPEventFilter* f, VXLockObject* lock) {
    for (const auto& list : f->regLockObjects())
        if (list.contains(lock))
            return true;
    return false;
}

int registrations(APPEventFilter* f) {
    int n = 0;
    for (const auto& list : f->regLockObjects())
        n += list.size();
    return n;
}

class APPEventFilterTest : public testing_support::TempRoot {
protected:
    void SetUp() override {
        j4sys_init();
        j4sys_set_log_hook(hook, nullptr);
        INIT_LOGGING(L"vxlock");
        gLines.clear();
    }
    void TearDown() override {
        APPEventFilter::release();
        UNINIT_LOGGING();
        ILogManager::clearUp();
        j4sys_set_log_hook(nullptr, nullptr);
        j4sys_exit();
    }
};

TEST_F(APPEventFilterTest, NoApplicationNoFilterThenOneNamedAndInstalled) {
    // The application of this program is made by the environment before any test.
    QCoreApplication* app = QCoreApplication::instance();
    ASSERT_NE(app, nullptr);
    APPEventFilter::configure(QStringLiteral("MainPanelEventFilter"), nullptr);
    APPEventFilter* f = APPEventFilter::instance();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->objectName(), QStringLiteral("MainPanelEventFilter"));
    EXPECT_EQ(APPEventFilter::instance(), f);
    // The default mutex lock and the process lock object are registered for the filter itself.
    ASSERT_NE(f->defaultMutex(), nullptr);
    EXPECT_TRUE(registered(f, f->defaultMutex()));
    ASSERT_NE(VXEventProcessLockObject::instance(), nullptr);
    EXPECT_TRUE(registered(f, VXEventProcessLockObject::instance()));
    EXPECT_EQ(VXEventProcessLockObject::instance()->parent(), f);
    EXPECT_EQ(registrations(f), 2);
    APPEventFilter::release();
    EXPECT_NE(APPEventFilter::instance(), nullptr); // made again on demand
}

TEST_F(APPEventFilterTest, CrossProcessLockSharedAndOtherTypesServed) {
    APPEventFilter::configure(QStringLiteral("SubPanelEventFilter"), nullptr);
    APPEventFilter* f = APPEventFilter::instance();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->objectName(), QStringLiteral("SubPanelEventFilter"));
    QObject owner;
    gLines.clear();
    VXLockObject* shared = VXEventProcessLockObject::instance();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(f->registerLockObject(&owner, nullptr, LOCKOBJECT_CUSTOM, nullptr), shared);
    EXPECT_EQ(f->createLockObject(&owner, nullptr, LOCKOBJECT_CUSTOM, nullptr), shared);
    EXPECT_EQ(shared->parent(), f);
    VXLockObject* mutex = f->registerLockObject(&owner, nullptr, LOCKOBJECT_MUTEX, nullptr);
    ASSERT_NE(mutex, nullptr);
    EXPECT_TRUE(registered(f, mutex));
}

// Qt gives every touch to the window before the widget under it: with the filter installed, a real
// touch still reaches the button, and a second finger on another button is still refused while the
// first one holds the lock.
TEST_F(APPEventFilterTest, RealTouchesReachTheButtonAndTheLockStillHolds) {
    XVFB_REQUIRE_DISPLAY();
    APPEventFilter::configure(QStringLiteral("MainPanelEventFilter"), nullptr);
    ASSERT_NE(APPEventFilter::instance(), nullptr);
    auto window = std::make_unique<QWidget>();
    window->setGeometry(0, 0, 300, 100);
    auto* first = new VidodEventButton(window.get());
    first->setGeometry(10, 10, 100, 60);
    auto* second = new VidodEventButton(window.get());
    second->setGeometry(150, 10, 100, 60);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
    QSignalSpy firstClicks(first, &QAbstractButton::clicked);
    QSignalSpy secondClicks(second, &QAbstractButton::clicked);
    QTouchDevice* device = xvfb::QtEnvironment::touchDevice();
    const QPoint onFirst(60, 40);
    const QPoint onSecond(200, 40);

    QTest::touchEvent(window.get(), device).press(0, onFirst, window.get());
    EXPECT_TRUE(first->isDown());
    QTest::touchEvent(window.get(), device).release(0, onFirst, window.get());
    EXPECT_EQ(firstClicks.count(), 1);
    EXPECT_FALSE(APPEventFilter::instance()->isLock(first));

    // Held on the first button, a touch on the second gets nothing until the first lets go.
    QTest::touchEvent(window.get(), device).press(0, onFirst, window.get());
    QTest::touchEvent(window.get(), device).move(0, onFirst, window.get()).press(1, onSecond, window.get());
    EXPECT_FALSE(second->isDown());
    QTest::touchEvent(window.get(), device).move(0, onFirst, window.get()).release(1, onSecond, window.get());
    QTest::touchEvent(window.get(), device).release(0, onFirst, window.get());
    EXPECT_EQ(firstClicks.count(), 2);
    EXPECT_EQ(secondClicks.count(), 0);

    QTest::touchEvent(window.get(), device).press(1, onSecond, window.get());
    QTest::touchEvent(window.get(), device).release(1, onSecond, window.get());
    EXPECT_EQ(secondClicks.count(), 1);
}

} // namespace

// The application exists for the whole program, on the private X server or offscreen.
static const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);
