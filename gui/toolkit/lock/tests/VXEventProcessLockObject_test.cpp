// The cross-process lock object between a panel's filter and its event-filter controller (a fake that
// records what it is asked to send): own locks reported, other panels' locks applied to the filter,
// restore requests in both directions.
#include <vxlock/APPEventFilter.h>
#include <vxlock/IAPPEventLockPeer.h>
#include <vxlock/VXEventProcessLockObject.h>

#include <xvfb/QtEnvironment.h>

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

class FakeLockPeer : public QObject, public IAPPEventLockPeer {
    Q_OBJECT
public:
    void sendAPPEvent(APPEventDefine::LOCKTYPE type, bool locked) override {
        sent.push_back(std::to_string(type) + (locked ? "+" : "-"));
    }
    void informRestoreOriginal(APPEventDefine::EventRevicer receiver) override {
        sent.push_back("restore" + std::to_string(receiver));
    }
    void informRestoreFocus() override { sent.push_back("focus"); }
    void other(APPEventDefine::LOCKTYPE type, bool locked) {
        emit signalSendAPPEvent(
            APPEventDefine::_tagAPPEvent{1, type, locked, APPEventDefine::REVICER_MAIN_PANEL});
    }
    void askRestore() { emit signalRestoreOriginal(); }
    std::vector<std::string> sent;
signals:
    void signalSendAPPEvent(APPEventDefine::_tagAPPEvent param);
    void signalRestoreOriginal();
};

// A list's owner: counts the events of the type it is sent to close its list.
class ListOwner : public QObject {
public:
    explicit ListOwner(int type) : mType(type) {}
    bool event(QEvent* e) override {
        if (e->type() == mType)
            ++closes;
        return QObject::event(e);
    }
    int closes = 0;

private:
    int mType;
};

namespace {
// The program's one Qt environment is registered by APPEventFilter_test.cpp.

class ProcessLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        APPEventFilter::release();
        APPEventFilter::configure(QStringLiteral("SubPanelEventFilter"), &peer);
        filter = APPEventFilter::instance();
        ASSERT_NE(filter, nullptr);
        lock = VXEventProcessLockObject::instance();
        ASSERT_NE(lock, nullptr);
    }
    void TearDown() override {
        APPEventFilter::release();
        APPEventFilter::configure(QString(), nullptr);
    }
    bool filterLocked() { return filter->isLock(&probe); }

    FakeLockPeer peer;
    QObject probe;
    APPEventFilter* filter = nullptr;
    VXEventProcessLockObject* lock = nullptr;
};

TEST_F(ProcessLockTest, OwnLocksAndListsAreReported) {
    lock->notify(nullptr, nullptr, LOCK_MESSAGE_LOCKED, nullptr);
    lock->notify(nullptr, nullptr, LOCK_MESSAGE_UNLOCKED, nullptr);
    lock->notify(nullptr, nullptr, LOCK_MESSAGE_RESET, nullptr);
    lock->notify(nullptr, nullptr, LOCK_MESSAGE_CLEARED, nullptr);
    QObject list, other;
    EXPECT_EQ(lock->tryLock(&list, LOCKMETHOD_OTHER, nullptr), -1);
    EXPECT_EQ(lock->tryUnlock(&other, LOCKMETHOD_OTHER), -1);
    EXPECT_EQ(lock->currentObject(), &list);
    lock->tryUnlock(&list, LOCKMETHOD_OTHER);
    EXPECT_EQ(lock->currentObject(), nullptr);
    EXPECT_EQ(peer.sent, (std::vector<std::string>{"1+", "1-", "1-", "2+", "2-", "2-"}));
}

TEST_F(ProcessLockTest, FilterUnlockedOnlyWhenTouchAndListAreBothReleased) {
    peer.other(APPEventDefine::LOCKTYPE_TOUCH, true);
    peer.other(APPEventDefine::LOCKTYPE_TRY, true);
    EXPECT_TRUE(lock->remoteTouchLock());
    EXPECT_TRUE(lock->remoteListOpen());
    EXPECT_TRUE(filterLocked());
    peer.other(APPEventDefine::LOCKTYPE_TOUCH, false);
    EXPECT_TRUE(filterLocked()) << "the list is still open over there";
    peer.other(APPEventDefine::LOCKTYPE_TRY, false);
    EXPECT_FALSE(filterLocked());
}

TEST_F(ProcessLockTest, OwnTouchLockIgnoresOtherPanels) {
    lock->notify(nullptr, nullptr, LOCK_MESSAGE_LOCKED, nullptr);
    peer.other(APPEventDefine::LOCKTYPE_TRY, true);
    EXPECT_FALSE(lock->remoteListOpen());
    lock->notify(nullptr, nullptr, LOCK_MESSAGE_UNLOCKED, nullptr);
    peer.other(APPEventDefine::LOCKTYPE_TRY, true);
    EXPECT_TRUE(lock->remoteListOpen());
}

TEST_F(ProcessLockTest, TouchHereWhileAnotherListIsOpenAsksItClosedOnce) {
    peer.other(APPEventDefine::LOCKTYPE_TRY, true);
    peer.sent.clear();
    // One press, seen by the window, the widget and its parent.
    emit filter->signalEventBegin();
    emit filter->signalEventBegin();
    emit filter->signalEventBegin();
    QCoreApplication::processEvents();
    EXPECT_EQ(peer.sent, (std::vector<std::string>{"restore0"}));
    // Under another panel's touch lock a touch here asks nothing.
    peer.other(APPEventDefine::LOCKTYPE_TOUCH, true);
    peer.sent.clear();
    emit filter->signalEventBegin();
    QCoreApplication::processEvents();
    EXPECT_TRUE(peer.sent.empty());
    peer.other(APPEventDefine::LOCKTYPE_TOUCH, false);
    peer.other(APPEventDefine::LOCKTYPE_TRY, false);
    // With no list anywhere a touch asks for the focus to be restored.
    emit filter->signalEventBegin();
    QCoreApplication::processEvents();
    EXPECT_EQ(peer.sent, (std::vector<std::string>{"focus"}));
}

TEST_F(ProcessLockTest, AnotherPanelsRequestClosesTheListOpenHere) {
    EXPECT_NE(lock->restoreEventType(), 0);
    ListOwner list(lock->restoreEventType());
    peer.askRestore();
    lock->tryLock(&list, LOCKMETHOD_OTHER, nullptr);
    peer.askRestore();
    EXPECT_EQ(list.closes, 1);
}
} // namespace

#include "VXEventProcessLockObject_test.moc"
