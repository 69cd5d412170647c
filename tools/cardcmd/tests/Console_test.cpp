// The console's shared pieces in process: line splitting, command lookup, the text parsers, the dump,
// the cadence rows, exit statuses, and the device context on the driver double (slot option, system
// and video resource caches, the driver's maintenance switch).
#include <cardcmd/CCommandIf.h>
#include <cardcmd/CardCmd.h>

#include <avio_driver/AvioDriverDouble.h>
#include <fixtures/TempRoot.h>
#include <j4avio_seam/CoreSession.h>
#include <j4avio_seam/DriverPort.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// Ends the capture that CaptureStdout began and returns its text. gtest allows one stdout capture
// at a time, so a test calls this before it starts the next one.
std::string captured() {
    fflush(stdout);
    return GetCapturedStdout();
}

// SplitArgs takes a plain char*, so the literal is first copied into a writable buffer, which
// holds 255 characters and the terminator. The words are copied into strings before return,
// because argv and the line live on this stack frame. argv has one slot more than the limit of 64
// given to SplitArgs.
std::vector<std::string> split(const char* text) {
    char line[256];
    snprintf(line, sizeof line, "%s", text);
    char* argv[65];
    const int argc = SplitArgs(line, argv, 64);
    return std::vector<std::string>(argv, argv + argc);
}

// One input line and the words expected from it. gtest appends the name to the test's name, so it
// must be unique in the list and made of letters, digits or underscores.
struct SplitCase {
    const char* name;
    const char* line;
    std::vector<std::string> words;
};

class SplitArgsCases : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitArgsCases, GivesTheWords) {
    EXPECT_EQ(GetParam().words, split(GetParam().line));
}

// The less obvious rules are in the quote cases. A quote starts a new word even without a blank
// before it, and the closing quote ends that word, so ab"c d"e gives three words. Empty quotes
// still count as a word, while a line holding just a newline gives none.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitArgsCases,
    testing::Values(SplitCase{"Blanks", "  version  -d   zqm\n", {"version", "-d", "zqm"}},
                    SplitCase{"Tabs", "a\tb\r\n", {"a", "b"}},
                    SplitCase{"Quoted", "eep_wr \"a b c\" 1", {"eep_wr", "a b c", "1"}},
                    SplitCase{"QuoteInsideAWord", "ab\"c d\"e", {"ab", "c d", "e"}},
                    SplitCase{"EmptyQuotesAreAnEmptyWord", "x \"\" y", {"x", "", "y"}},
                    SplitCase{"UnclosedQuoteRunsToTheEnd", "x \"a b", {"x", "a b"}},
                    SplitCase{"Empty", "\n", {}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// The word typed, the table index expected for it, and the exact text the lookup prints.
// Successful lookups print nothing, so their last field is empty.
struct LookupCase {
    const char* name;
    const char* word;
    int index; // -1 unknown, -2 ambiguous
    const char* printed;
};

class FindCommandCases : public testing::TestWithParam<LookupCase> {};

// Both the returned index and the printed text are checked, since the two failures differ in both:
// an unknown word gives -1 with a message, an ambiguous one gives -2 with the list of candidates.
TEST_P(FindCommandCases, FindsTheTableRecord) {
    CaptureStdout();
    const int index = FindCommand(GetParam().word);
    const std::string out = captured();
    EXPECT_EQ(GetParam().index, index);
    EXPECT_EQ(GetParam().printed, out);
}

// The indexes are positions in g_CommandTable, so a record inserted before one of them moves the
// numbers here. A shortened word is enough if it fits one record, as flash_u does. pci_reg fits
// three and is refused with their names, while log is a full name and wins although logo begins
// with it too.
INSTANTIATE_TEST_SUITE_P(Words, FindCommandCases,
                         testing::Values(LookupCase{"VerRunsVersion", "ver", 48, ""},
                                         LookupCase{"FlashURunsFlashUpdate", "flash_u", 42, ""},
                                         LookupCase{"PciRegListsThree", "pci_reg", -2,
                                                    "\tpci_reg_read\n\tpci_reg_write\n\tpci_reg_dump\n"},
                                         LookupCase{"LogIsExactBeforeLogo", "log", 56, ""},
                                         LookupCase{"Unknown", "frobnicate", -1, "command not found\n"},
                                         LookupCase{"QuestionMark", "?", 4, ""}),
                         [](const testing::TestParamInfo<LookupCase>& info) {
                             return std::string(info.param.name);
                         });

// The count relies on a record with a null handler closing the table; without it the loop would
// run past the end. With 83 named records the last one has index 82 and the terminator index 83,
// which must also be unlisted.
TEST(CommandTable, HoldsEightyThreeNamedRecordsThenTheTerminator) {
    int named = 0;
    while (g_CommandTable[named].handler)
        ++named;
    EXPECT_EQ(83, named);
    EXPECT_STREQ("exit", g_CommandTable[0].name);
    EXPECT_STREQ("chk_ref", g_CommandTable[82].name);
    EXPECT_EQ(0, g_CommandTable[83].listed);
}

// Each field becomes one byte in plain binary, hours on top: 23:59:59:29 gives 0x17, 0x3B, 0x3B,
// 0x1D. The errors are told apart by value: -4 for a field out of range (hour 24, frame 30), -2
// for wrong separators, -1 for a text one character short.
TEST(ParseTimecodeText, Cases) {
    EXPECT_EQ(0x01020304, ParseTimecodeText("01:02:03:04"));
    EXPECT_EQ(0x173B3B1D, ParseTimecodeText("23:59:59:29"));
    EXPECT_EQ(-4, ParseTimecodeText("24:00:00:00"));
    EXPECT_EQ(-4, ParseTimecodeText("00:00:00:30"));
    EXPECT_EQ(-2, ParseTimecodeText("01-02-03-04"));
    EXPECT_EQ(-1, ParseTimecodeText("1:02:03:04"));
}

// The height counts only when an underscore part follows it: 1280x720 keeps the width but falls
// back to height 1080 and a third value of 0. The suffix _10 gives 2 and _12 gives 4. The three
// variables are reused from call to call, so the expected defaults also prove that the parser
// writes them and does not leave old values.
TEST(ParseFrameSize, Cases) {
    int w, h, b;
    ParseFrameSize("1280x720_10", &w, &h, &b);
    EXPECT_EQ(std::vector<int>({1280, 720, 2}), std::vector<int>({w, h, b}));
    ParseFrameSize("1280x720", &w, &h, &b);
    EXPECT_EQ(std::vector<int>({1280, 1080, 0}), std::vector<int>({w, h, b}));
    ParseFrameSize("1280_10", &w, &h, &b);
    EXPECT_EQ(std::vector<int>({1920, 1080, 0}), std::vector<int>({w, h, b})) << "no x: all defaults";
    ParseFrameSize("720x486_12", &w, &h, &b);
    EXPECT_EQ(std::vector<int>({720, 486, 4}), std::vector<int>({w, h, b}));
}

// The first argument is the address printed for the first byte. Twenty bytes split into 16 and 4,
// so the second line starts at 0x110, and blanks stand in for its twelve missing bytes in both the
// hex and the character column.
TEST(HexDump, TwentyBytesMakeTwoLinesTheSecondPadded) {
    unsigned char bytes[20];
    for (int i = 0; i < 20; ++i)
        bytes[i] = static_cast<unsigned char>(0x41 + i);
    // 0x07 has no printable form; the character column must show a dot for it while the hex column
    // keeps 07.
    bytes[1] = 0x07;
    CaptureStdout();
    HexDump(0x100, 20, bytes);
    EXPECT_EQ("00000100: 41074344 45464748 494a4b4c 4d4e4f50: A.CDEFGHIJKLMNOP\n"
              "00000110: 51525354                           : QRST            \n",
              captured());
}

// One object takes all the calls, so each must replace what the last one left: the maximum goes
// from 1602 back to 0 when the format changes from 2 to 3. The second argument matters as well,
// since format 10 selects row 0 with 3 but row 6 with 0. The large format value 200 ends in row 7.
TEST(AudioCadence, FollowsTheFormatAndTheRateFlag) {
    CCommandIf ntsc(0);
    ntsc.SetAudioCadence(2, 3);
    EXPECT_EQ(7, ntsc.AudioCadence().row);
    EXPECT_EQ(1601, ntsc.AudioCadence().minimum);
    EXPECT_EQ(1602, ntsc.AudioCadence().maximum);
    ntsc.SetAudioCadence(3, 3);
    EXPECT_EQ(3, ntsc.AudioCadence().row);
    EXPECT_EQ(1920, ntsc.AudioCadence().minimum);
    EXPECT_EQ(0, ntsc.AudioCadence().maximum);
    ntsc.SetAudioCadence(10, 3);
    EXPECT_EQ(0, ntsc.AudioCadence().row);
    ntsc.SetAudioCadence(10, 0);
    EXPECT_EQ(6, ntsc.AudioCadence().row);
    EXPECT_EQ(800, ntsc.AudioCadence().minimum);
    ntsc.SetAudioCadence(200, 0);
    EXPECT_EQ(7, ntsc.AudioCadence().row);
}

// The fourth byte is the body length, here 0, so the two bytes after the four-byte head are
// printed as the trailer. A null packet gives a message and is not read.
TEST(PrintPacket, AnEmptyBodyShowsTheHeadThenTheTrailer) {
    const unsigned char packet[] = {0x01, 0x02, 0x00, 0x00, 0xAA, 0x03};
    CaptureStdout();
    printPacket(packet);
    printPacket(nullptr);
    EXPECT_EQ("    packet 01 02 00 00 aa 03\nprintPacket: packet was NULL\n", captured());
}

// The verdict comes from searching the reply text: 0 when it holds the OK phrase, even after an
// error phrase, -1 for the error phrase alone, and 1 when neither is found.
TEST(UtilityReply, Verdicts) {
    struct Case {
        const char* text;
        int verdict;
    };
    for (const Case& c :
         {Case{"ZQM OK", 0}, Case{"ZQM ERROR", -1}, Case{"ZQM ERROR ZQM OK", 0}, Case{"busy", 1}}) {
        // Byte 3 counts the body from byte 4 on: five bytes before the text, then the text itself.
        // "ZQM OK" has 6 characters, so the length is 11 and the text starts at byte 9. The rest
        // of the 64 bytes is zero, which also ends the text that memcpy copies without a
        // terminator.
        unsigned char packet[64] = {0x01, 0x02, 0,   static_cast<unsigned char>(strlen(c.text) + 5),
                                    6,    0x50, 0x60};
        memcpy(packet + 9, c.text, strlen(c.text));
        CaptureStdout();
        EXPECT_EQ(c.verdict, CheckUtilityReply(packet)) << c.text;
        EXPECT_EQ(std::string(c.text) + "\n", captured());
    }
    // A length of 5 leaves no room for text, so the reply is reported by its size and counts as
    // undecided.
    const unsigned char empty[11] = {0x01, 0x02, 0, 5};
    CaptureStdout();
    EXPECT_EQ(1, CheckUtilityReply(empty));
    EXPECT_EQ("rslt size error 5\n", captured());
}

// A process status keeps just the low byte of a result, so -3 becomes 0xFD, or 253, and 0x82000009
// becomes 9. For 256 and 0x82000000 that byte is 0, which a shell would take for success; these
// must turn into 255.
TEST(ExitStatus, ANonZeroResultNeverBecomesZero) {
    EXPECT_EQ(0, ExitStatusOf(0));
    EXPECT_EQ(2, ExitStatusOf(2));
    EXPECT_EQ(255, ExitStatusOf(-1));
    EXPECT_EQ(253, ExitStatusOf(-3));
    EXPECT_EQ(255, ExitStatusOf(256));
    EXPECT_EQ(255, ExitStatusOf(static_cast<int>(0x82000000)));
    EXPECT_EQ(0x09, ExitStatusOf(static_cast<int>(0x82000009)));
}

// A card set on the driver double, opened by a command interface.
class OnDouble : public testing_support::TempRoot {
protected:
    // Each pair is a slot and the board code placed there. The double is set up before the core
    // opens, and the command interface is opened last, on top of the core. The function returns
    // void because ASSERT_EQ leaves it with a plain return.
    void install(std::vector<std::pair<int, std::uint16_t>> boards) {
        for (auto& b : boards)
            driver.setBoard(b.first, b.second);
        driver.setWaitDivisor(10);
        j4avio::openCore();
        cmd.reset(new CCommandIf(0));
        ASSERT_EQ(0, cmd->Open());
    }
    // The command interface goes first, so that the resources it holds are released while the core
    // is still open.
    void TearDown() override {
        cmd.reset();
        j4avio::closeCore();
    }
    // Runs ParseSlotOption on words given as strings. It takes them by value because the parser
    // needs writable characters, and the argv pointers stay good until this function returns. The
    // parser lowers argc when it removes the option; argcOut receives the new count and rest the
    // remaining words joined by blanks.
    int slotOf(std::vector<std::string> words, int* argcOut = nullptr, std::string* rest = nullptr) {
        std::vector<char*> argv;
        for (auto& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        int argc = static_cast<int>(words.size());
        const int slot = cmd->ParseSlotOption(argc, argv.data());
        if (argcOut)
            *argcOut = argc;
        if (rest) {
            rest->clear();
            for (int i = 0; i < argc; ++i)
                *rest += std::string(i ? " " : "") + argv[static_cast<size_t>(i)];
        }
        return slot;
    }
    // The order of these members matters: the port refers to the driver, so the driver must be
    // built first and destroyed after it.
    avio_double::AvioDriverDouble driver;
    j4avio::ScopedDriverPort port{driver};
    std::unique_ptr<CCommandIf> cmd;
};

// Slot 2 holds the board that k511 names, and slot 1 is found by its type word written in decimal.
// When the option is taken, -d and its value leave argv, so the command sees just its own words.
TEST_F(OnDouble, SlotOptionResolvesNamesAndTypeCodes) {
    install({{0, 0x7500}, {1, 0x7501}, {2, 0x7502}});
    int argc;
    std::string rest;
    EXPECT_EQ(2, slotOf({"version", "-d", "k511"}, &argc, &rest));
    EXPECT_EQ("version", rest);
    EXPECT_EQ(1, slotOf({"version", "-d", std::to_string(J4AvioBoardWord(0x7501))}, &argc, &rest));
    CaptureStdout();
    EXPECT_EQ(-1, slotOf({"version", "-d", "0x1F3A7501"})) << "a number must begin with 1 to 8";
    EXPECT_EQ("Can't set the device_id due to unknown name(0x1F3A7501).\n", captured());
    // The option is recognised only straight after the command. Further along it is left in place
    // as ordinary words and the slot stays 0.
    EXPECT_EQ(0, slotOf({"version", "x", "-d", "k511"}, &argc, &rest)) << "-d as the third word";
    EXPECT_EQ("version x -d k511", rest);

    CaptureStdout();
    EXPECT_EQ(-1, slotOf({"version", "-d", "foo", "7"}, &argc, &rest));
    EXPECT_EQ("Can't set the device_id due to unknown name(foo).\n", captured());
    EXPECT_EQ("version 7", rest) << "the words go also for an unknown name";

    CaptureStdout();
    // k512 is a known name without a board here, so its message differs from the one for an
    // unknown name such as foo.
    EXPECT_EQ(-1, slotOf({"version", "-d", "k512"}));
    EXPECT_EQ("Cannot find system resource :k512\n", captured());
}

TEST_F(OnDouble, SlotNameOfAnAbsentSwitcherIsReported) {
    install({{0, 0x7501}});
    CaptureStdout();
    EXPECT_EQ(-1, slotOf({"version", "-d", "zqm"}));
    EXPECT_EQ("Cannot find system resource :zqm\n", captured());
}

// Slots run from 0 to 3. Slot 4 is refused with a message, whereas slot 3 is in range but empty
// and merely has the name Unknown.
TEST_F(OnDouble, SystemResourcesAreOpenedOnceAndCached) {
    install({{0, 0x7500}, {1, 0x7501}});
    // Starts at a value the calls would not return, so that the check for 1 shows it was written.
    int actual = 9;
    CaptureStdout();
    auto first = cmd->GetSystemResource(1, &actual);
    EXPECT_EQ("Slot:1 KRB-510 successfully selected\n", captured());
    ASSERT_TRUE(first);
    EXPECT_EQ(1, actual);
    CaptureStdout();
    // The first handle is still held here, so an equal address means the same object and not a new
    // one at a reused address. The selection message must not be printed again either.
    auto again = cmd->GetSystemResource(1, &actual);
    EXPECT_EQ("", captured());
    EXPECT_EQ(first.get(), again.get());
    CaptureStdout();
    EXPECT_FALSE(cmd->GetSystemResource(4, &actual));
    EXPECT_EQ("Slot number too large: 4\n", captured());
    EXPECT_EQ(-1, actual);
    EXPECT_NE(nullptr, cmd->GetBoardUtil(0, &actual)) << "the card library's board debug interface";
    EXPECT_STREQ("KRB-510", cmd->BoardNameOfSlot(1));
    EXPECT_STREQ("Unknown", cmd->BoardNameOfSlot(3));
}

// A cached handle is reused only if it has the capability asked for. The second SDI request finds
// it, while the frame-memory request cannot use the logo handle and gets a new one. Holding the
// logo handle meanwhile rules out that the two share an address by chance.
TEST_F(OnDouble, VideoLookupReusesItsCacheAndDropsAHandleThatLacksACapability) {
    install({{0, 0x7500}, {1, 0x7501}});
    int actual = -1;
    auto sdi = cmd->GetVideoResource(1, &actual, 1, static_cast<int>(J4RSC_SDI));
    ASSERT_TRUE(sdi);
    EXPECT_EQ(1, actual);
    auto same = cmd->GetVideoResource(1, &actual, 1, static_cast<int>(J4RSC_SDI));
    EXPECT_EQ(sdi.get(), same.get());
    auto logo = cmd->GetVideoResource(0, &actual, 0, static_cast<int>(J4RSC_LOGO));
    ASSERT_TRUE(logo);
    auto fm = cmd->GetVideoResource(0, &actual, 0, static_cast<int>(J4RSC_FRAME_MEM));
    ASSERT_TRUE(fm);
    EXPECT_NE(logo.get(), fm.get()) << "the logo handle lacked the frame-memory bit";
    CaptureStdout();
    EXPECT_FALSE(cmd->GetVideoResource(4, &actual, 0, 0));
    EXPECT_EQ("Slot number too large: 4\n", captured());
    EXPECT_EQ(-1, actual);
}

// Comparing the masked value with J4RSC_HPS itself demands the whole mask, not just one bit of it.
// The handle for port 7 stays held while port 3 is asked for, so the equal address shows that both
// numbers lead to one resource.
TEST_F(OnDouble, OutputSevenIsTheHpsStoreOnPortOneLikeOutputThree) {
    install({{0, 0x7500}});
    int actual = -1;
    cmd->m_oPort = 7;
    auto seven = cmd->GetOutputResource(&actual);
    ASSERT_TRUE(seven);
    _J4AvioResource row{};
    seven->GetResourceInfo(&row);
    EXPECT_EQ(J4RSC_HPS, row.capability & J4RSC_HPS);
    cmd->m_oPort = 3;
    EXPECT_EQ(seven.get(), cmd->GetOutputResource(&actual).get());
}

// Input 17 belongs to a KRB510, and only a board of code 0x7500 is installed. The message is
// searched for within the output instead of being compared with all of it. Input 99 gives no
// resource either; its text is not checked.
TEST_F(OnDouble, InputsOfAMissingBoardAreReported) {
    install({{0, 0x7500}});
    int actual = 5;
    cmd->m_iPort = 17;
    CaptureStdout();
    EXPECT_FALSE(cmd->GetInputResource(&actual));
    const std::string out = captured();
    EXPECT_NE(std::string::npos, out.find("Failed: cannot find KRB510\n")) << out;
    EXPECT_EQ(-1, actual);
    cmd->m_iPort = 99;
    EXPECT_FALSE(cmd->GetInputResource(&actual));
}

// The double records the requests in order, 1 for on and 0 for off. The fault is set after that
// record has been compared, so the test does not depend on whether a failed request is recorded
// too.
TEST_F(OnDouble, MaintenanceSwitchReachesTheDriverThroughTheLibrarysPort) {
    install({{0, 0x7500}});
    EXPECT_EQ(0, SetDriverMaintenance(1));
    EXPECT_EQ(0, SetDriverMaintenance(0));
    EXPECT_EQ(std::vector<std::uint32_t>({1, 0}), driver.maintenanceRequests());
    driver.setFault(0x8F, avio_double::Fault{});
    EXPECT_EQ(-1, SetDriverMaintenance(1));
}

// The callback is handed a record by address and must accept only one of the interface's own.
// Board 1 is a possible slot, so that record is refused because of what it is; board 7 is refused
// earlier, by its number.
TEST_F(OnDouble, AWatchNotificationForAnotherRecordIsRefused) {
    install({{0, 0x7500}});
    CCommandIf::WatchRecord stranger;
    stranger.board = 1;
    unsigned char note[24] = {};
    CallBackParam param{};
    param.parameter = &stranger;
    param.buffer = note;
    CaptureStdout();
    EXPECT_EQ(-1, cmd->cb_watch(&param));
    EXPECT_NE(std::string::npos, captured().find("cb_watch: object error"));
    stranger.board = 7;
    CaptureStdout();
    EXPECT_EQ(-1, cmd->cb_watch(&param));
    EXPECT_EQ("cb_watch: Invalid slot 7\n", captured());
}

// The update switches maintenance on before it finds that its buffer is absent. The recorded 1, 0
// shows that this failure path switches it off again, so the driver is not left in maintenance
// mode.
TEST_F(OnDouble, AFlashUpdateWithoutItsBufferEndsInNormalMode) {
    install({{0, 0x7500}});
    CCommandIf unopened(0); // no DMA buffer
    // An array and not a literal, because ExecCommand takes a writable line.
    char line[] = "flash_update 15";
    CaptureStdout();
    EXPECT_EQ(-1, unopened.ExecCommand(line));
    EXPECT_NE(std::string::npos, captured().find("Maybe exitting"));
    EXPECT_EQ(std::vector<std::uint32_t>({1, 0}), driver.maintenanceRequests());
}

} // namespace
