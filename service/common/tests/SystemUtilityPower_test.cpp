#include "SvcRoot.h"

TEST_F(SvcRoot, PowerButtonCallbackAppendsItsLine) {
    EXPECT_EQ(SystemUtility::powerButtonWaitCallBack(), 0); // folder missing: skipped
    std::filesystem::create_directories(sys("/root"));
    EXPECT_EQ(SystemUtility::powerButtonWaitCallBack(), 0);
    EXPECT_EQ(SystemUtility::powerButtonWaitCallBack(), 0);
    EXPECT_EQ(read(sys("/root/hello_poweroff.conf")), "hello, power off ! \nhello, power off ! \n");
}

TEST_F(SvcRoot, ShutdownGoesThroughTheSurrogateParent) {
    auto& d = startDaemons();
    EXPECT_TRUE(SystemUtility::getInstance()->shutdownSystem());
    const auto commands = d.commands();
    ASSERT_FALSE(commands.empty());
    EXPECT_NE(commands.back().find("poweroff"), std::string::npos);
}
