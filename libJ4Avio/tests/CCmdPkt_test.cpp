// Every command encoder in one table (length, command word, argument words, body), the report outlet
// and the bus watch.
#include <avio_driver/J4AvioTestSupport.h>

#include "CZaz142Ctrl.h"

#include "CCmdPkt.h"
#include "CZaz142Base.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>

using namespace j4avio;
using namespace j4avio_test;

namespace {

// Lets unique_ptr end the driver object through its own DeleteInterface instead of a plain delete.
// unique_ptr does not call the deleter on a null pointer, so no check is needed here.
struct DeleteBase {
    void operator()(IZaz142Base* p) const { p->DeleteInterface(); }
};

// One row of the table. length counts the whole packet with its 16-byte header, so 24 means two
// body words. In the command word the top byte is the board, the next the channel and the low half
// the command code: 0xFF020103 is channel 2, code 0x0103.
struct EncoderCase {
    const char* name;
    std::function<int(CCmdPkt&)> send;
    std::uint32_t length;
    std::uint32_t command;
    std::uint32_t arg0;
    std::uint32_t arg1;
    std::vector<std::uint32_t> body; // leading body words checked
};

// Gives a record whose word i holds 0x1000 + i, so an expected value names its source: 0x1003 in
// arg1 is the fourth word of the record. There is one static record per type, refilled on each
// call. Callers of the same type share it, and a value set by hand lasts until the next call.
template <class R> R* filled() {
    static R r;
    std::uint32_t* w = reinterpret_cast<std::uint32_t*>(&r);
    for (size_t i = 0; i < sizeof(R) / 4; ++i)
        w[i] = 0x1000 + static_cast<std::uint32_t>(i);
    return &r;
}

// Frame 1800 is where drop-frame counting first skips two numbers, so a start sent without the
// drop correction would read 00:01:00:00. The packet is expected to carry 0x00010002.
cmn::timecode dropStart() {
    cmn::timecode t{cmn::frame_mode(cmn::FRAME_MODE_29D)};
    t.set_frame(1800); // 00:01:00;02
    return t;
}

// Invalid time but a valid frame mode: the packet must carry all ones for the time and still give
// the rate, 25, in the word after it.
cmn::timecode invalidStart() {
    cmn::timecode t{cmn::frame_mode(cmn::FRAME_MODE_25)};
    t.set_invalid();
    return t;
}

// The casts are needed because brace initialisation does not accept an int variable for a byte
// field.
TIME_CODE tc(int h, int m, int s, int f) {
    return TIME_CODE{static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(m), static_cast<std::uint8_t>(s),
                     static_cast<std::uint8_t>(f)};
}

// It is also what an int argument of -1 becomes in a packet word, so rows that pass -1 expect it
// back.
const std::uint32_t M1 = 0xFFFFFFFF; // "nothing to say"

// Each row calls one encoder with arguments that differ where possible, so swapped words show up.
// Negative arguments are covered twice: SendRefShift sends -3 unchanged as 0xFFFFFFFD, while
// SendScrubDecode clears the top bit, so -2 becomes 0x7FFFFFFE.
std::vector<EncoderCase> encoderCases() {
    // Static because the lambdas use it without a capture and run after this function has
    // returned. Its four bytes are expected as 0x01020304, hours in the top byte.
    static TIME_CODE t = tc(1, 2, 3, 4);
    return {
        {"SendVersion", [](CCmdPkt& p) { return p.SendVersion(-1, 7); }, 16, 0xFF002004, M1, 7, {}},
        {"SetSerial", [](CCmdPkt& p) { return p.SetSerial(1, 2, 3, 4); }, 24, 0xFF002008, 1, 2, {3, 4}},
        {"SetDebugMode", [](CCmdPkt& p) { return p.SetDebugMode(1, 2, 256); }, 20, 0xFF00200B, 1, 2, {256}},
        {"SendInitBoard",
         [](CCmdPkt& p) { return p.SendInitBoard(-1, -1, filled<BoardCmdConfig>()); },
         64,
         0xFF002002,
         M1,
         M1,
         {0x1004, 0x1005}},
        {"SendCheckVidFmt",
         [](CCmdPkt& p) { return p.SendCheckVidFmt(-1, 5, filled<BoardCmdConfig>()); },
         64,
         0xFF002007,
         M1,
         5,
         {0x1004}},
        {"SendMemoryMap",
         [](CCmdPkt& p) { return p.SendMemoryMap(-1, filled<std::array<BoardCmdSetMemMap, 16>>()->data()); },
         128,
         0xFF002005,
         M1,
         0x1003,
         {0x1004, 0x1005}},
        {"SendBbSetting",
         [](CCmdPkt& p) { return p.SendBbSetting(1, 2, 3, 4, 5, 6, 7, 8); },
         40,
         0xFF002010,
         1,
         2,
         {3, 4, 5, 6, 7, 8}},
        {"SendBbOutMode",
         [](CCmdPkt& p) { return p.SendBbOutMode(1, 2, 3, 4, 5, 6, 7, 8, 9); },
         44,
         0xFF002011,
         1,
         2,
         {3, 4, 5, 6, 7, 8, 9}},
        {"SendBbOutInfo",
         [](CCmdPkt& p) { return p.SendBbOutInfo(1, 2, 3, 4, 5, 6, 7, 8, 9); },
         44,
         0xFF002012,
         1,
         2,
         {3, 4, 5, 6, 7, 8, 9}},
        {"SendBbInMode",
         [](CCmdPkt& p) { return p.SendBbInMode(1, 2, 3, 4, 5, 6); },
         32,
         0xFF002013,
         1,
         2,
         {3, 4, 5, 6}},
        {"SendHFilter",
         [](CCmdPkt& p) { return p.SendHFilter(1, 2, 3, 4, 5); },
         28,
         0xFF002014,
         1,
         2,
         {3, 4, 5}},
        {"SendRefShift",
         [](CCmdPkt& p) { return p.SendRefShift(1, 2, -3, 4, 5, 6, 7, 8); },
         40,
         0xFF002020,
         1,
         2,
         {0xFFFFFFFD, 4, 5, 6, 7, 8}},
        {"SendTcSel", [](CCmdPkt& p) { return p.SendTcSel(1, 2); }, 20, 0xFF002021, 1, 0, {2}},
        {"SendSetMetaParam",
         [](CCmdPkt& p) { return p.SendSetMetaParam(-1, filled<BoardCmdSetMeta>()); },
         44,
         0xFF002022,
         M1,
         0x1003,
         {0x1004}},
        {"SendSetAudioRx",
         [](CCmdPkt& p) { return p.SendSetAudioRx(1, 2, 3, 4, 5); },
         32,
         0xFF002023,
         1,
         0,
         {2, 3, 4, 5}},
        {"SendSetAudioTx",
         [](CCmdPkt& p) { return p.SendSetAudioTx(-1, filled<BoardCmdAudioTx>()); },
         88,
         0xFF002024,
         M1,
         0x1003,
         {0x1004}},
        {"SendResizeMode",
         [](CCmdPkt& p) { return p.SendResizeMode(1, 2, 3, 4, 5, 6, 7); },
         40,
         0xFF002025,
         1,
         0,
         {2, 3, 4, 5, 6, 7}},
        {"SendSetVidPath",
         [](CCmdPkt& p) { return p.SendSetVidPath(1, 2, 3, 4, 5, 6, 7, 8, 9); },
         44,
         0xFF002026,
         1,
         2,
         {3, 4, 5, 6, 7, 8, 9}},
        {"SendDecInit",
         [](CCmdPkt& p) { return p.SendDecInit(-1, 1, filled<DecCmdInit>()); },
         40,
         0xFF010101,
         M1,
         0x1003,
         {0x1004}},
        {"SendEncInit",
         [](CCmdPkt& p) { return p.SendEncInit(-1, 2, filled<EncCmdInit>()); },
         68,
         0xFF020103,
         M1,
         0x1003,
         {0x1004}},
        {"SendSetSeq",
         [](CCmdPkt& p) { return p.SendSetSeq(-1, 1, 77, filled<EncCmdSetSeq>()); },
         108,
         0xFF010104,
         M1,
         0x1003,
         {0x1004, 77, 0x1006}},
        {"SendEsRequest",
         [](CCmdPkt& p) { return p.SendEsRequest(-1, 1, 2, 3); },
         28,
         0xFF010105,
         M1,
         0,
         {1, 2, 3}},
        {"SendBeginEncDrop",
         [](CCmdPkt& p) {
             // Two time codes travel in this packet: t goes into arg1, and the start s goes with
             // its mode into the last two body words.
             auto s = dropStart();
             return p.SendBeginEnc(s, -1, &t, 1, 5, 6, 7);
         },
         40,
         0xFF010106,
         M1,
         0x01020304,
         {1, 5, 6, 7, 0x00010002, 0x0101001E}},
        {"SendBeginEncInvalidStart",
         [](CCmdPkt& p) {
             // With a null time pointer arg1 must be all ones. Channel 0 also shows in the command
             // word, 0xFF000106 against 0xFF010106 in the row above.
             auto s = invalidStart();
             return p.SendBeginEnc(s, -1, nullptr, 0, 5, 6, 7);
         },
         40,
         0xFF000106,
         M1,
         M1,
         {0, 5, 6, 7, M1, 25}},
        {"SendTermEnc",
         [](CCmdPkt& p) { return p.SendTermEnc(-1, &t, 1, 4, 5, 6); },
         32,
         0xFF010107,
         M1,
         0x01020304,
         {1, 4, 5, 6}},
        {"setGopStructure",
         [](CCmdPkt& p) { return p.setGopStructure(-1, 1, filled<EncCmdSetGopStrcture>()); },
         88,
         0xFF010112,
         M1,
         0x1003,
         {1, 0x1005}},
        {"SendLocalDec",
         [](CCmdPkt& p) { return p.SendLocalDec(-1, 1, 2, 3); },
         28,
         0xFF010113,
         M1,
         M1,
         {1, 2, 3}},
        {"SendBeginDec", [](CCmdPkt& p) { return p.SendBeginDec(-1, 1); }, 20, 0xFF010203, M1, 0, {1}},
        {"SendTermDec", [](CCmdPkt& p) { return p.SendTermDec(-1, 1, 2); }, 24, 0xFF010204, M1, 0, {1, 2}},
        {"SendStepDec",
         [](CCmdPkt& p) { return p.SendStepDec(-1, 1, 2, 3); },
         28,
         0xFF010208,
         M1,
         0,
         {1, 2, 3}},
        {"SendSpeedDec",
         [](CCmdPkt& p) { return p.SendSpeedDec(-1, 1, 2, 3); },
         28,
         0xFF010209,
         M1,
         0,
         {1, 2, 3}},
        {"SendClearBuffer",
         [](CCmdPkt& p) { return p.SendClearBuffer(-1, 1, 2); },
         24,
         0xFF01020D,
         M1,
         0,
         {1, 2}},
        {"SendBeginStepDec",
         [](CCmdPkt& p) { return p.SendBeginStepDec(-1, 1); },
         20,
         0xFF01020F,
         M1,
         0,
         {1}},
        {"SendTermStepDec",
         [](CCmdPkt& p) { return p.SendTermStepDec(-1, 1); },
         24,
         0xFF010210,
         M1,
         0,
         {1, 0}},
        {"SendScrubDecode",
         [](CCmdPkt& p) { return p.SendScrubDecode(-1, 1, -2, 3, 4, 5); },
         36,
         0xFF010211,
         M1,
         0,
         {1, 0x7FFFFFFE, 3, 4, 5}},
        {"getDecodeInfo", [](CCmdPkt& p) { return p.getDecodeInfo(-1, 1); }, 20, 0xFF010213, M1, 0, {1}},
        {"getStreamInfo", [](CCmdPkt& p) { return p.getStreamInfo(-1, 1); }, 20, 0xFF010214, M1, 0, {1}},
        {"ChannelAbove255KeepsLowByte",
         [](CCmdPkt& p) { return p.SendBeginDec(-1, 0x1FF); },
         20,
         0xFFFF0203,
         M1,
         0,
         {0x1FF}},
        {"SendDecCmdInfo",
         [](CCmdPkt& p) {
             // filled() overwrites the whole record, so the head has to be set after it.
             DecCmdInfo* r = filled<DecCmdInfo>();
             // This encoder sends the record's own head as it stands: length, command and both
             // arguments come from here, and no board or channel byte is put in. The head takes up
             // the first four words, so the body starts at 0x1004, and 28 - 16 leaves three words.
             r->head = CMDHEAD{28, 0x12345678, 9, 10};
             return p.SendDecCmdInfo(99, r);
         },
         28,
         0x12345678,
         9,
         10,
         {0x1004, 0x1005, 0x1006}},
    };
}

class Encoders : public DriverTest, public ::testing::WithParamInterface<EncoderCase> {};

// Sends one command through a real driver object and compares what the driver double recorded with
// the table row.
TEST_P(Encoders, BuildTheirPacket) {
    const EncoderCase& c = GetParam();
    // Declared before the builder, which is given its raw pointer, so that the builder is
    // destroyed first.
    std::unique_ptr<CZaz142Base, DeleteBase> base(static_cast<CZaz142Base*>(CreateZaz142DrvInterface()));
    // The builder is made before the board opens: board byte 0xFF.
    CCmdPkt builder(base.get(), base->GetOpenIndex());
    ASSERT_EQ(0, base->CreateDevice(0));
    ASSERT_EQ(0, c.send(builder));
    auto cmds = driver.commands();
    // An ASSERT, because back() on an empty list would be undefined. Taking the last command makes
    // the test independent of anything recorded while the device was opened.
    ASSERT_FALSE(cmds.empty());
    const auto& cmd = cmds.back();
    EXPECT_EQ(c.length, cmd.header.length);
    EXPECT_EQ(c.command, cmd.header.command);
    EXPECT_EQ(c.arg0, cmd.header.arg0);
    EXPECT_EQ(c.arg1, cmd.header.arg1);
    // The body size is checked exactly, while the loop below compares just the leading words the
    // row lists. For SendVersion both are empty: 16 - 16 = 0.
    EXPECT_EQ(c.length - 16, cmd.body.size());
    for (size_t i = 0; i < c.body.size(); ++i)
        EXPECT_EQ(c.body[i], cmd.word(i)) << "body word " << i;
}

INSTANTIATE_TEST_SUITE_P(Table, Encoders, ::testing::ValuesIn(encoderCases()),
                         [](const ::testing::TestParamInfo<EncoderCase>& i) {
                             // The row name becomes part of the test name, so it must be unique in
                             // the table and made of characters googletest accepts there.
                             return std::string(i.param.name);
                         });

// Unlike the table test, the device is open here before the builder is made, and the builder gets
// -1 as its board.
class Builder : public DriverTest {
protected:
    void SetUp() override {
        base.reset(static_cast<CZaz142Base*>(CreateZaz142DrvInterface()));
        // If this fails, SetUp returns with builder still null, and googletest then skips the test
        // body that would use it.
        ASSERT_EQ(0, base->CreateDevice(0));
        builder = std::make_unique<CCmdPkt>(base.get(), -1);
    }
    // Keep this order: members are destroyed in reverse, so the builder goes before the object it
    // points to.
    std::unique_ptr<CZaz142Base, DeleteBase> base;
    std::unique_ptr<CCmdPkt> builder;
};

TEST_F(Builder, InitBoardStoresTheConfigurationOnlyWhenAskedOrNoneIsStored) {
    BoardCmdConfig config{};
    config.body[1] = 2;
    ASSERT_EQ(0, builder->SendInitBoard(-1, -1, &config));
    EXPECT_EQ(1, driver.requests(IOCTL_SET_CONFIG)); // nothing was stored yet
    // The same configuration again: the command succeeds, but the count of store requests must
    // stay at 1.
    ASSERT_EQ(0, builder->SendInitBoard(-1, -1, &config));
    EXPECT_EQ(1, driver.requests(IOCTL_SET_CONFIG));
    // Word 11 asks for the store, so the configuration is written although one is already kept.
    config.body[11] = 1;
    ASSERT_EQ(0, builder->SendInitBoard(-1, -1, &config));
    EXPECT_EQ(2, driver.requests(IOCTL_SET_CONFIG));
    BoardCmdConfig kept{};
    // Reading it back shows that the second store replaced the first, whose word 11 was 0.
    ASSERT_EQ(0, builder->GetInitBoard(&kept));
    EXPECT_EQ(1u, kept.body[11]);
    EXPECT_EQ(static_cast<int>(0x88000007), builder->GetInitBoard(nullptr));
    EXPECT_TRUE(log.contains("AVIO 104:Init"));
}

TEST_F(Builder, DecoderInfoRecordLongerThanItselfIsRefused) {
    DecCmdInfo r{};
    // One word more than the record holds. Sending by this length would read past its end, so the
    // builder has to compare it with the record size first.
    r.head.length = sizeof(DecCmdInfo) + 4;
    EXPECT_EQ(static_cast<int>(0x88000007), builder->SendDecCmdInfo(0, &r));
}

// Collects reports for the tests. They look at got right after SysLog or DeviceCheck returns, so
// they depend on the report being delivered within that call.
struct Reports {
    std::mutex m;
    std::vector<std::vector<std::uint32_t>> got;
};

// Copies the six words out, because the tests hand over a single buffer that the next report
// overwrites. Word 4 is the notification code and word 5 its sub code. The buffer must hold 24
// bytes, which StartReport has checked.
int collectReport(CallBackParam* p) {
    auto* r = static_cast<Reports*>(p->parameter);
    std::vector<std::uint32_t> words(6);
    memcpy(words.data(), p->buffer, 24);
    std::lock_guard<std::mutex> lock(r->m);
    r->got.push_back(words);
    return 0;
}

TEST_F(Builder, ReportNeedsABufferOf24Bytes) {
    Reports reports;
    unsigned char buffer[24];
    CallBackParam param{};
    param.parameter = &reports;
    param.buffer = buffer;
    // One byte short of the six words a report takes.
    param.bufferSize = 23;
    EXPECT_EQ(static_cast<int>(0x88000007), builder->StartReport(&collectReport, &param));
    param.bufferSize = 24;
    EXPECT_EQ(0, builder->StartReport(&collectReport, &param));
    char packet[256] = {};
    MakeErrorNotification(packet, 0x01000013, 0x1F3A7501);
    builder->SysLog(packet);
    ASSERT_EQ(1u, reports.got.size());
    EXPECT_EQ(0x01000013u, reports.got[0][4]);
    EXPECT_EQ(0x1F3A7501u, reports.got[0][5]);
    // The size is written into the caller's own param, so param and its buffer must stay alive
    // until the report is switched off.
    EXPECT_EQ(24, param.dataSize);
    EXPECT_TRUE(log.contains("AVIO 214:Notified TYPE=4552524f Code=01000013 Sub=1f3a7501"));
    // A null callback ends the reporting; the same packet sent again must leave the count at 1.
    EXPECT_EQ(0, builder->StartReport(nullptr, nullptr));
    builder->SysLog(packet);
    EXPECT_EQ(1u, reports.got.size());
}

TEST_F(Builder, DeviceCheckNotifiesOnTheFirstAndEveryThirtiethAllOnesRead) {
    Reports reports;
    unsigned char buffer[24];
    CallBackParam param{};
    param.parameter = &reports;
    param.buffer = buffer;
    param.bufferSize = 24;
    ASSERT_EQ(0, builder->StartReport(&collectReport, &param));
    // All ones in register 0 of slot 0 is what the check takes as a board that no longer answers.
    driver.setReg(0, 0, 0xFFFFFFFF);
    std::vector<size_t> notifiedAt;
    // 61 checks cover the first report and two full periods of thirty: 1, 1 + 30 and 31 + 30.
    for (int i = 1; i <= 61; ++i) {
        size_t before = reports.got.size();
        builder->DeviceCheck();
        if (reports.got.size() > before)
            notifiedAt.push_back(static_cast<size_t>(i));
    }
    EXPECT_EQ((std::vector<size_t>{1, 31, 61}), notifiedAt);
    EXPECT_EQ(0x01000012u, reports.got[0][4]);
    EXPECT_EQ(J4AvioBoardWord(0x7500), reports.got[0][5]);
    // The board answers again, then leaves again: reported at once.
    driver.setReg(0, 0, 0x12345678);
    // One good read restarts the count. Without that, the next report would not be due until check
    // 91, so a report on the very next bad read proves the restart.
    builder->DeviceCheck();
    driver.setReg(0, 0, 0xFFFFFFFF);
    size_t before = reports.got.size();
    builder->DeviceCheck();
    EXPECT_EQ(before + 1, reports.got.size());
}

} // namespace
