// The print log and the log-sender service.
#include "ILogSender.h"
#include "LogSender.h"
#include "PrintLog.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingNotify : public ILogSenderNotify {
public:
    void getClientID(int) override {}
    void sendLogMessage(MessageDefine::_tagLogMessage m) override { messages.push_back(m); }
    std::vector<MessageDefine::_tagLogMessage> messages;
};

class PrintLogTest : public ::testing::Test {
protected:
    void TearDown() override { PrintLog::cleanUp(); }
};

TEST_F(PrintLogTest, WithoutListenerWriteLogDoesNothing) {
    ASSERT_NE(IPrintLog::getInstance(), nullptr);
    EXPECT_EQ(IPrintLog::getInstance(), PrintLog::getInstance());
    IPrintLog::getInstance()->writeLog(L"PATH", 11, L"/media/x.f4v");
}

TEST_F(PrintLogTest, OnlyTheLastRegisteredListenerReceivesMessages) {
    LogSender sender;
    RecordingNotify first, second;
    sender.registerNotify({&first, 1});
    sender.registerNotify({&second, 2});
    PrintLog::getInstance()->writeLog(L"PATH", 11, L"/media/\u00e9.f4v");
    EXPECT_TRUE(first.messages.empty());
    ASSERT_EQ(second.messages.size(), 1u);
    EXPECT_EQ(second.messages[0].wstrModule, L"PATH");
    EXPECT_EQ(second.messages[0].iCode, 11);
    EXPECT_EQ(second.messages[0].wstrText, L"/media/\u00e9.f4v");
}

TEST_F(PrintLogTest, UnregisterForgetsTheServiceRecordButTheRelayGoesOn) {
    LogSender sender;
    RecordingNotify listener;
    sender.registerNotify({&listener, 1});
    sender.unregisterNotify(1);
    EXPECT_EQ(sender.currentNotify(), nullptr);
    sender.sendLogMessage({L"X", 1, L"ignored"});
    PrintLog::getInstance()->writeLog(L"setIPv4", 101, L"addr");
    EXPECT_EQ(listener.messages.size(), 1u);
}

} // namespace
