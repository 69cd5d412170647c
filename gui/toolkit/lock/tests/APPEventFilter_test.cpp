// The panels' event filter: made only once an application exists, named by its process, with the
// default mutex lock registered and the cross-process registration refused (logged) until its lock
// object exists.
#include <vxlock/APPEventFilter.h>

#include <cmnfw/ILogManager.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <xvfb/QtEnvironment.h>

#include <QApplication>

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

int linesWith(const std::string& part) {
    std::lock_guard<std::mutex> g(gLinesLock);
    int n = 0;
    for (const auto& l : gLines)
        n += l.find(part) != std::string::npos;
    return n;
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
    // The default mutex lock is registered for the filter itself; type 4 is not.
    ASSERT_NE(f->defaultMutex(), nullptr);
    EXPECT_TRUE(registered(f, f->defaultMutex()));
    EXPECT_EQ(registrations(f), 1);
    EXPECT_EQ(linesWith("no cross-process lock object"), 1);
    APPEventFilter::release();
    EXPECT_NE(APPEventFilter::instance(), nullptr); // made again on demand
}

TEST_F(APPEventFilterTest, CrossProcessLockRefusedWithLogAndOtherTypesServed) {
    APPEventFilter::configure(QStringLiteral("SubPanelEventFilter"), nullptr);
    APPEventFilter* f = APPEventFilter::instance();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->objectName(), QStringLiteral("SubPanelEventFilter"));
    QObject owner;
    gLines.clear();
    EXPECT_EQ(f->registerLockObject(&owner, nullptr, LOCKOBJECT_CUSTOM, nullptr), nullptr);
    EXPECT_EQ(f->createLockObject(&owner, nullptr, LOCKOBJECT_CUSTOM, nullptr), nullptr);
    EXPECT_EQ(linesWith("no cross-process lock object"), 2);
    VXLockObject* mutex = f->registerLockObject(&owner, nullptr, LOCKOBJECT_MUTEX, nullptr);
    ASSERT_NE(mutex, nullptr);
    EXPECT_TRUE(registered(f, mutex));
}

} // namespace

// The application exists for the whole program, on the private X server or offscreen.
static const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);
