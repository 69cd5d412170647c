// Reply texts and the operation log: the lines each session line or inter-process operation becomes,
// and no stream key in any of them.
#include <streaming_common/RccLog.h>

#include <cmnfw/ILogManager.h>
#include <payload/LAStreamingDefine.h>

#include <fixtures/TempRoot.h>
#include <gtest/gtest.h>
#include <j4sys_capture/LogCapture.h>

namespace {

using testing_support::TempRoot;

class OperationLog : public TempRoot {
protected:
    void SetUp() override { INIT_LOGGING(L"StreamingService"); }
    void TearDown() override { UNINIT_LOGGING(); }
    // The "Streaming" events logged so far, as "<code>: <text>".
    std::vector<std::string> events() {
        std::vector<std::string> out;
        // rfind with position 0 tests for the prefix, and substr(10) cuts off the ten characters
        // of "Streaming ".
        for (const LoggedLine& l : capture.lines())
            if (l.text.rfind("Streaming ", 0) == 0)
                out.push_back(l.text.substr(10));
        // Emptied after reading, so each call returns just the lines logged since the one before.
        capture.clear();
        return out;
    }
    LogCapture capture;
};

// Builds the column layout of a logged reply: each word is padded to 15 characters and followed by
// one blank. "RUNNING" gets 8 + 1 blanks, so the next word starts at column 16.
std::string cols(std::initializer_list<const char*> words) {
    std::string s;
    for (const char* w : words) {
        s += w;
        // Words must have at most 15 characters. A longer one would wrap the unsigned count round
        // to a huge number, which is why the long path in the table below is written out by hand.
        s.append(15 - std::string(w).size(), ' ');
        s += ' ';
    }
    return s;
}

TEST(RccError, ReplyTexts) {
    EXPECT_EQ(RccError::lookupErrMsg(0), "381 invalid command");
    EXPECT_EQ(RccError::lookupErrMsg(1), "380 Exceed the maximum sessions");
    EXPECT_EQ(RccError::lookupErrMsg(5), "Streaming Control Center must restart");
    EXPECT_EQ(RccError::lookupErrMsg(11), "Username, password or program name not exist");
    // The %s is still unfilled here: the lookup returns the pattern, and putting in the command is
    // left to the caller.
    EXPECT_EQ(RccError::lookupErrMsg(14), "382 TODO \"%s\" NOT IMPL");
    // A number without a text gives an empty string, both for a gap inside the range and for one
    // past the end.
    EXPECT_EQ(RccError::lookupErrMsg(3), "");
    EXPECT_EQ(RccError::lookupErrMsg(15), "");
}

TEST(GuiCmdTable, TwentySixRowsWithTheirStatuses) {
    const auto rows = GuiCmdTable::rows();
    // Must stop the test on failure, since the lines below index up to rows[25].
    ASSERT_EQ(rows.size(), 26u);
    EXPECT_EQ(rows[2].reply, "PUBLISHER STOPPING");
    EXPECT_EQ(rows[2].code, 300);
    // The value is above the largest int32_t, so the cast is needed to compare it with the
    // negative status in the row.
    EXPECT_EQ(rows[2].status, int32_t(0x80010013u));
    EXPECT_EQ(rows[8].status, 0x20001023);
    EXPECT_EQ(rows[11].status, -1);
    EXPECT_EQ(rows[25].command, "VWIDTH");
}

TEST(ExtractReturnCode, Table) {
    // A continuation line that starts with blanks leaves the code empty, although the first line
    // had 290. A line break at the end adds an empty line but keeps the code. The help listing
    // turns its tab into one blank and is not padded into columns.
    const struct {
        const char* name;
        std::string reply;
        std::string code;
        std::vector<std::string> lines;
    } cases[] = {
        {"Aligned", "200 PUBLISHER RUNNING", "200", {cols({"PUBLISHER", "RUNNING"})}},
        {"HelpListingKeepsItsLayout",
         "298 PUBLISHER\t[START| STOP]\r\n",
         "298",
         {"PUBLISHER [START| STOP]", ""}},
        {"TwoColumns", "201 PUBLISHER STOPPING", "201", {cols({"PUBLISHER", "STOPPING"})}},
        {"LeadingBlanksHaveNoCode",
         "290 list\r\n   more lines",
         "",
         {cols({"list"}), cols({"more", "lines"})}},
        {"LongWordNotCut", "212 /a/very/long/path/name.f4v", "212", {"/a/very/long/path/name.f4v "}},
        {"EmptyRestKeepsTheCode", "311 Bad URL format\n", "311", {cols({"Bad", "URL", "format"}), ""}},
    };
    for (const auto& c : cases) {
        std::string code;
        std::vector<std::string> lines;
        EXPECT_TRUE(extractReturnCode(c.reply, code, lines)) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

TEST_F(OperationLog, SessionLines) {
    RccLog("R", "user@127.0.0.1", "");
    EXPECT_EQ(events(), std::vector<std::string>{"100: R,user@127.0.0.1,"});
    // The line break at the end yields a second event with no text but the same code.
    RccLog("S", "user@127.0.0.1", "298 PUBLISHER\t[START| STOP]\r\n");
    EXPECT_EQ(events(), (std::vector<std::string>{"298: S,user@127.0.0.1,PUBLISHER [START| STOP]",
                                                  "298: S,user@127.0.0.1,"}));
    RccLog("S", "user@127.0.0.1", "201 PUBLISHER STOPPING");
    EXPECT_EQ(events(), std::vector<std::string>{"201: S,user@127.0.0.1," + cols({"PUBLISHER", "STOPPING"})});
    // A reply without a code is logged as 000.
    RccLog("S", "u@::1", "   help line");
    EXPECT_EQ(events(), std::vector<std::string>{"000: S,u@::1," + cols({"help", "line"})});
    // Neither "R" nor "S", so nothing is logged.
    RccLog("X", "u@::1", "anything");
    EXPECT_TRUE(events().empty());
}

TEST_F(OperationLog, GuiOperations) {
    // The same operation gives two kinds of line: a request is logged as 100 with its command, a
    // reply with the code and text that belong to its status.
    GUILog(3, 0, "R", "", "");
    GUILog(3, LAStreamingDefine::LIVE_RUNNING, "S", "", "");
    EXPECT_EQ(events(), (std::vector<std::string>{"100: R,GUI@127.0.0.1,PUBLISHER START",
                                                  "200: S,GUI@127.0.0.1,PUBLISHER RUNNING"}));
    // The reply to a setting carries the bare value, without the name VWIDTH that a request would
    // show.
    GUILog(1, 0, "S", "VWIDTH", "1280");
    EXPECT_EQ(events(), std::vector<std::string>{"236: S,GUI@127.0.0.1,1280"});
    // Read after the call, because logging a setting also stores its value in the table, in both
    // rows.
    const auto rows = GuiCmdTable::rows();
    EXPECT_EQ(rows[24].param, "1280");
    EXPECT_EQ(rows[25].param, "1280");
    // A status that operation 3 has no row for still produces an event, with code 000 and no text.
    GUILog(3, int(0x80010002u), "S", "", "");
    EXPECT_EQ(events(), std::vector<std::string>{"000: "});
    GUILog(7, LAStreamingDefine::VOD_RECORD_STOPPED, "S", "", "");
    EXPECT_EQ(events(), std::vector<std::string>{"203: S,GUI@127.0.0.1,ARCHIVE STOPPING"});
    // Any value other than a real code will do: an unknown operation must leave it as it was.
    int code = 5;
    EXPECT_EQ(GuiCmdTable::getCmdLogInfo(code, 9, 0, "", "", "R"), "");
    EXPECT_EQ(code, 5);
}

// A stream key never reaches the log: URL settings over the interface, URL command lines and 211
// replies of a session, with and without the scheme.
TEST_F(OperationLog, StreamKeyIsNeverLogged) {
    const std::string url = "rtmp://live.example.net/app/SECRETKEY123";
    GUILog(1, 0, "R", "URL", url);
    GUILog(1, 0, "S", "URL", url);
    GUILog(1, -1, "S", "URL", url);
    // A key entered alone has no scheme or path to recognise it by, so the setting's name has to
    // be enough to mask it.
    GUILog(1, 0, "R", "URL", "SECRETKEY123");
    RccLog("R", "op@127.0.0.1", ("URL " + url).c_str());
    // Covers a lower-case command and a query string behind the key.
    RccLog("R", "op@127.0.0.1", ("url " + url + "?x=1").c_str());
    RccLog("S", "op@127.0.0.1", ("211 " + url + "\r\n").c_str());
    RccLog("S", "op@127.0.0.1", "211 SECRETKEY123");
    // Here the key is on the second line of a listing reply, not in a 211 reply.
    RccLog("S", "op@127.0.0.1", ("292 LIST\r\nURL " + url + "\r\n").c_str());
    const auto lines = events();
    // With no events the loop below would pass without having checked anything.
    ASSERT_FALSE(lines.empty());
    for (const std::string& l : lines)
        EXPECT_EQ(l.find("SECRETKEY123"), std::string::npos) << l;
    // Server and application stay readable, and just the last part of the path becomes ***.
    EXPECT_EQ(lines[0], "100: R,GUI@127.0.0.1,URL rtmp://live.example.net/app/***");
    EXPECT_EQ(lines[1], "211: S,GUI@127.0.0.1,rtmp://live.example.net/app/***");
}

} // namespace
