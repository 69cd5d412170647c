// The streaming command tables and the dispatcher's keys, status texts and reply composition.
#include "FakeService.h"
#include "RccEnv.h"

#include <streaming_rcc/RccStreamingController.h>

#include <gtest/gtest.h>

namespace {

// Each test gets a new fixture object, so rccTestRoot() runs before every test body in this suite.
class StreamingCommands : public ::testing::Test {
protected:
    void SetUp() override { rccTestRoot(); }
};

TEST_F(StreamingCommands, TablesHoldEveryRowAndKey) {
    // The 47 table rows give 90 keys, so the key count is not the row count. A change to the table
    // has to be reflected in both numbers.
    EXPECT_EQ(CommandTable::getCmdTableSize(), 47);
    FakeService service;
    CmdDispatcher d(&service, 1);
    for (int i = 0; i < CommandTable::getCmdTableSize(); ++i) {
        _tagCmdItem row = CommandTable::getCmdItem(i);
        // Rows go in through the same public call for the whole table, so keyCount() below counts
        // what this loop added.
        d.addCmd(row);
    }
    EXPECT_EQ(d.keyCount(), 90u);
    for (const char* key :
         {"PU_START", "CA_STOP", "URL_SET", "ARATE_SET", "SA_SET", "LO_SET", "VW_SET", "CN"})
        EXPECT_NE(d.findCmdItem(key, ""), nullptr) << key;
    EXPECT_NE(d.findCmdItem("PU", "start"), nullptr);
    // A word after the command has to lead to a registered key: "start" does for PU, "begin" does
    // not.
    EXPECT_EQ(d.findCmdItem("PU", "begin"), nullptr);
    EXPECT_EQ(d.findCmdItem("VESPEED", "5"), nullptr);
    // SA_SET exists, yet SA with no argument finds nothing, so a command that can only be set has
    // no query form.
    EXPECT_EQ(d.findCmdItem("SA", ""), nullptr);
    // Lower-case "ca" is not recognised as the command word, so "stop" counts as a plain value and
    // the key ends in _SET instead of _STOP.
    EXPECT_EQ(CmdDispatcher::makeKeyOfMap("ca", "stop"), "ca_SET"); // words are matched exactly
}

TEST_F(StreamingCommands, StatusTexts) {
    struct Case {
        int status;
        int code;
        const char* text;
    } cases[] = {
        {0x20001023, 203, "ARCHIVE STOPPING"},
        {static_cast<int>(0x80000010), 501, "Audio F4V file and Video  F4V file not the same!"},
        {static_cast<int>(0x80002049), -1, " SSD DISKFULL"},
        {0x40000026, -1, "REC COMPLETE"},
        {0x20000004, -1, "Unknown Error"},
    };
    for (const Case& c : cases) {
        // Starting from 0 shows that the lookup really writes -1 for statuses without a reply
        // code, including an unknown one.
        int code = 0;
        std::string text;
        CommandTable::getRCCReturnCodeAndMsg(c.status, code, text);
        EXPECT_EQ(code, c.code) << std::hex << c.status;
        EXPECT_EQ(text, c.text) << std::hex << c.status;
    }
}

TEST_F(StreamingCommands, OneControllerAndAnswersForOtherCommandsDropped) {
    IExtController* a = nullptr;
    IExtController* b = nullptr;
    // A non-null start value proves that a refused type makes the factory write nullptr, not
    // merely leave the pointer alone.
    IExtController* other = reinterpret_cast<IExtController*>(1);
    ASSERT_EQ(ExtControllerFactory::createInstance(1, &a), 0);
    ASSERT_EQ(ExtControllerFactory::createInstance(1, &b), 0);
    EXPECT_EQ(a, b);
    EXPECT_NE(ExtControllerFactory::createInstance(2, &other), 0);
    EXPECT_EQ(other, nullptr);

    RccStreamingController controller;
    FakeService service;
    controller.setRemoteControlCenterFactory(&service);
    ICommand* cmd = CommandParser::parse("VW 1280", -1);
    ASSERT_EQ(controller.execute(cmd), 0);
    EXPECT_EQ(cmd->getReturnString(), "236  1280");
    // An answer is matched by command ID. One carrying the next ID must not overwrite the reply
    // already composed, so the text stays "236  1280".
    controller.onReturn(static_cast<unsigned long>(cmd->getID() + 1), std::string("x"));
    EXPECT_EQ(cmd->getReturnString(), "236  1280");
    ICommand* bad = CommandParser::parse("AB abc", -1);
    // A rejected command still gets a reply text, so a client hears about the failure although
    // execute() returns -1.
    EXPECT_EQ(controller.execute(bad), -1);
    EXPECT_EQ(bad->getReturnString(), "381 invalid command");
    delete cmd;
    delete bad;
}

TEST_F(StreamingCommands, FileNotFoundCodesFollowTheInputWord) {
    // VINPUT and AI replace the code with their own. URL expects 7, which is the value set before
    // the call, so it shows that other words leave the code untouched.
    for (const auto& c :
         {std::make_pair("VINPUT", 330), std::make_pair("AI", 320), std::make_pair("URL", 7)}) {
        ICommand* cmd = CommandParser::parse(std::string(c.first) + " x", -1);
        int code = 7;
        CmdDispatcher::getFileNotExsitErrorCode(cmd, static_cast<int>(0x80000009), code);
        EXPECT_EQ(code, c.second) << c.first;
        delete cmd;
    }
}

} // namespace
