// The library object and the device classes against a card set of the driver double: the resource
// list, opens by kind and capability, the operations behind every slot of the public interfaces, the
// board connection released with its handle, the time code, versions and the switcher's packets.
#include <avio_driver/CardSetSupport.h>

#include "CJ4AvioCore.h"

#include "ErrorCount.h"

#include <endian.h>

#include <atomic>
#include <cstring>
#include <set>
#include <thread>

using namespace j4avio_test;
using namespace J4Avio;

namespace {

// Device ids as install() takes them, one per slot. The first four are consecutive, and the
// FullSet tests rely on it: slot n holds the board with id 0x7500 + n.
constexpr std::uint16_t ZQM = 0x7500, K510 = 0x7501, K511 = 0x7502, K512 = 0x7503, PXD = 0x9091;

// The four boards in slots 0 to 3. The slot numbers and row indexes in the tests below depend on
// this order.
class FullSet : public CardSet {
protected:
    void SetUp() override { install({ZQM, K510, K511, K512}); }
};

TEST_F(FullSet, ListsEveryBoardsRowsBySlotInTableOrder) {
    std::vector<_J4AvioResource> list;
    ASSERT_EQ(0, lib->GetResourceList(&list));
    ASSERT_EQ(32u, list.size());
    const char* expected[] = {"ZQM52_SYSTEM", "KRB510_SYSTEM", "KRB511_SYSTEM", "KRB512_SYSTEM"};
    // First list row of each slot. The boards contribute 10, 8, 7 and 7 rows, which makes the 32
    // checked above.
    const size_t starts[] = {0, 10, 18, 25};
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_STREQ(expected[slot], list[starts[slot]].name);
        EXPECT_EQ(J4RSC_TYPE_SYSTEM, list[starts[slot]].resourceType);
        EXPECT_EQ(J4RSC_TYPE_EVENT, list[starts[slot] + 1].resourceType);
    }
    // Walks the list and moves to the next slot where a new board's rows begin, so a row out of
    // slot order fails with its position.
    int slot = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i == 10 || i == 18 || i == 25)
            ++slot;
        EXPECT_EQ(slot, list[i].slotNumber) << i;
        // The upper half is the same for the four boards and the lower half is the board's id:
        // slot 2 gives 0x1F3A7502.
        EXPECT_EQ((0x1F3Au << 16) | (0x7500u + slot), list[i].deviceId) << i;
    }
    // Row 29 is row 4 of slot 3, since that board's rows start at 25.
    EXPECT_STREQ("KRB512_RGB_OUTPUT", list[29].name);
    EXPECT_EQ(J4RSC_RGB, list[29].capability);
    EXPECT_EQ(J4_ERR_INVALID_ARGUMENT, lib->GetResourceList(nullptr));
}

TEST_F(FullSet, RecordsOfNoBoardOpenNothing) {
    // A valid row in everything but its slot: 4 is the first slot without a board, so the refusal
    // can come from nothing else.
    _J4AvioResource r = row(1, 0);
    r.slotNumber = 4;
    EXPECT_FALSE(lib->OpenSystemResource(&r));
    EXPECT_FALSE(lib->OpenVideoResource(&r));
    EXPECT_FALSE(lib->OpenSystemResource(nullptr));
    EXPECT_FALSE(lib->OpenControlResource(nullptr));
}

// One open attempt. slot and index pick a listed row, and the next three fields replace parts of
// it before the open. The last three are what the opened object must report about itself; they
// stay 0 in rows that are refused.
struct OpenCase {
    const char* name;
    int slot, index;
    int capability; // -1: as listed
    int port;       // -1: as listed
    int direction;  // -1: as listed
    bool opens;
    int index2, capability2, direction2; // of the opened object
};

class Opens : public FullSet, public ::testing::WithParamInterface<OpenCase> {};

// Takes the listed row, applies the overrides and opens it as video. The opened object may report
// another index, capability or direction than it was asked for, and these corrected values are
// what is compared.
TEST_P(Opens, NormaliseTheRecordOrRefuseIt) {
    const OpenCase& c = GetParam();
    _J4AvioResource r = row(c.slot, c.index);
    if (c.capability >= 0)
        r.capability = static_cast<std::uint32_t>(c.capability);
    if (c.port >= 0)
        r.portNumber = static_cast<std::uint8_t>(c.port);
    if (c.direction >= 0)
        r.direction = static_cast<std::uint8_t>(c.direction);
    boost::shared_ptr<IJ4AvioVideo> v = lib->OpenVideoResource(&r);
    ASSERT_EQ(c.opens, static_cast<bool>(v));
    // A refusal that was expected ends here, as there is no object to ask.
    if (!v)
        return;
    _J4AvioResource info{};
    ASSERT_EQ(0, v->GetResourceInfo(&info));
    EXPECT_EQ(c.index2, info.index);
    EXPECT_EQ(static_cast<std::uint32_t>(c.capability2), info.capability);
    EXPECT_EQ(c.direction2, info.direction);
    // Video is expected whatever type the starting row had.
    EXPECT_EQ(J4RSC_TYPE_VIDEO, info.resourceType);
}

// Pairs of rows show which field decides. In slot 0, capability 0x8000 on row 2 opens index 6,
// while 0x1 on row 9 keeps index 9 and reports 0x40000. In slot 1, row 7 with port 2 and direction
// 1 becomes index 3. Ports have limits too: on row 7 of slot 0, 0x03 opens and 0x04 is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, Opens,
    ::testing::Values(OpenCase{"ZqmCapabilityWinsOverIndex", 0, 2, 0x8000, -1, -1, true, 6, 0x8000, 2},
                      OpenCase{"ZqmIndexWhenCapabilityIsNoKind", 0, 9, 0x1, -1, -1, true, 9, 0x40000, 1},
                      OpenCase{"ZqmSdiAtIndexFiveRefused", 0, 5, 0x1, -1, -1, false, 0, 0, 0},
                      OpenCase{"ZqmFrameMemoryPortTooWide", 0, 6, -1, 0x10, -1, false, 0, 0, 0},
                      OpenCase{"ZqmLogoPortTooWide", 0, 7, -1, 0x04, -1, false, 0, 0, 0},
                      OpenCase{"ZqmLogoBothStores", 0, 7, -1, 0x03, -1, true, 7, 0x10000, 2},
                      OpenCase{"Krb510CodecRowAsSecondInput", 1, 7, -1, 2, 1, true, 3, 0x1, 1},
                      OpenCase{"Krb510OutputAnyCapabilityStoredAsSdi", 1, 4, 0x8, -1, -1, true, 4, 0x1, 2},
                      OpenCase{"Krb511CompositeKept", 2, 2, 0x20, -1, -1, true, 2, 0x20, 1},
                      OpenCase{"Krb511RgbOnFirstInputRefused", 2, 2, 0x8, -1, -1, false, 0, 0, 0},
                      OpenCase{"Krb511ListedHdmiRgbRow", 2, 3, -1, -1, -1, true, 3, 0xA, 1},
                      OpenCase{"Krb511PortTwoFromDirectionAlone", 2, 5, 0x2, 2, 1, true, 3, 0x2, 1},
                      OpenCase{"Krb512HdmiOutputRefused", 3, 4, 0x2, -1, -1, false, 0, 0, 0},
                      OpenCase{"Krb512RgbOutput", 3, 4, 0x8, -1, -1, true, 4, 0x8, 2}),
    [](const ::testing::TestParamInfo<OpenCase>& i) { return std::string(i.param.name); });

// Repeats two refusals of the table to check their log lines. The port is logged in hexadecimal,
// so 0x10 appears as 10.
TEST_F(FullSet, RefusedZqmOpensAreLoggedWithTheirReason) {
    _J4AvioResource r = row(0, 5);
    r.capability = 0x1;
    EXPECT_FALSE(lib->OpenVideoResource(&r));
    EXPECT_TRUE(log.contains("AVIO 325:OpenVideoResource(ZQM52) capability 1 index 5"));
    r = row(0, 6);
    r.portNumber = 0x10;
    EXPECT_FALSE(lib->OpenVideoResource(&r));
    EXPECT_TRUE(log.contains("AVIO 325:OpenVideoResource(ZQM52) FrameMemory port 10"));
}

TEST_F(FullSet, ReleasingAHandleReleasesItsBoardConnection) {
    // The fixture may already hold descriptors, so the test compares with this count and not with
    // zero.
    const int idle = driver.openDescriptors();
    _J4AvioResource r = row(0, 0);
    boost::shared_ptr<IJ4AvioSystem> sys = lib->OpenSystemResource(&r);
    ASSERT_TRUE(sys);
    EXPECT_GT(driver.openDescriptors(), idle);
    boost::shared_ptr<IJ4AvioSystem> second = lib->OpenSystemResource(&r);
    ASSERT_TRUE(second);
    EXPECT_NE(sys.get(), second.get()); // every open is its own object
    // Both handles have to go before the count can return to its idle value, as each open made an
    // object of its own.
    sys.reset();
    second.reset();
    EXPECT_EQ(idle, driver.openDescriptors());
}

// ---------------------------------------------------------------------------------------------------
// Every slot of the interfaces reaches its own operation (checked by what each one alone does).

class ZqmObjects : public FullSet {
protected:
    // Opens one control and one frame memory object, then clears the records, so that the tests
    // count just their own commands and DMA writes.
    void SetUp() override {
        FullSet::SetUp();
        // Row 5 is the command resource and row 6 the frame memory; the tests that use frames also
        // reach the logo operations through it.
        _J4AvioResource c = row(0, 5);
        control = lib->OpenControlResource(&c);
        _J4AvioResource f = row(0, 6);
        frames = lib->OpenVideoResource(&f);
        ASSERT_TRUE(control);
        ASSERT_TRUE(frames);
        driver.clearCommands();
        driver.clearDmaWrites();
    }
    // The handles keep their board connections open, so they are released before the base class
    // takes the card set down.
    void TearDown() override {
        control.reset();
        frames.reset();
        FullSet::TearDown();
    }
    boost::shared_ptr<IJ4AvioControl> control;
    boost::shared_ptr<IJ4AvioVideo> frames;
};

TEST_F(ZqmObjects, ControlSlotsSendTheirOwnCodes) {
    _MCSCommonProtocol p{};
    // Pairs an interface method with the command code it must send. If two slots of the interface
    // were swapped, the call would still succeed, but the code would be the other one's.
    struct Slot {
        J4_RESULT (IJ4AvioControl::*op)(_MCSCommonProtocol*, int);
        std::uint16_t code;
    };
    const Slot slots[] = {{&IJ4AvioControl::SetAudioControl, 0xA101},
                          {&IJ4AvioControl::SetVideoControl, 0xA201},
                          {&IJ4AvioControl::SetCameraControl, 0xA401},
                          {&IJ4AvioControl::SetUtilityControl, 0xA601}};
    for (const Slot& s : slots) {
        // Cleared on each round, so that exactly one command has to come from this call.
        driver.clearCommands();
        // shared_ptr has no ->* operator, so the call goes through the plain pointer.
        ASSERT_EQ(0, (control.get()->*s.op)(&p, 8));
        ASSERT_EQ(1u, sent(s.code).size()) << std::hex << s.code;
    }
    _J4AvioResource info{};
    ASSERT_EQ(0, control->GetResourceInfo(&info));
    EXPECT_STREQ("ZQM52_COMMAND", info.name);
}

TEST_F(ZqmObjects, VideoPacketIsSwappedInPlaceAndSentWithItsWordLength) {
    _MCSCommonProtocol p{};
    auto* bytes = reinterpret_cast<std::uint8_t*>(&p);
    // Fills 20 bytes although 16 are sent, so that the bytes just past the sent part can be
    // checked as well.
    for (int i = 0; i < 20; ++i)
        bytes[i] = static_cast<std::uint8_t>(i + 1);
    // 13 bytes go out as four whole words: 16 bytes of body and a length of 32 with the header.
    ASSERT_EQ(0, control->SetVideoControl(&p, 13));
    auto s = sent(0xA201);
    ASSERT_EQ(1u, s.size());
    EXPECT_EQ(32u, s[0].header.length);
    ASSERT_EQ(16u, s[0].body.size());
    const std::uint8_t swapped[16] = {4, 3, 2, 1, 8, 7, 6, 5, 12, 11, 10, 9, 16, 15, 14, 13};
    EXPECT_EQ(0, memcmp(swapped, s[0].body.data(), 16));
    EXPECT_EQ(0, memcmp(swapped, bytes, 16)); // the caller's packet is left converted
    // The swap stops with the last word sent, so the next byte keeps its value.
    EXPECT_EQ(17, bytes[16]);
}

TEST_F(ZqmObjects, PacketLengthsOutsideTheRecordAreRefused) {
    _MCSCommonProtocol p{};
    EXPECT_EQ(J4_ERR_INVALID_ARGUMENT, control->SetAudioControl(&p, 0));
    EXPECT_EQ(J4_ERR_INVALID_ARGUMENT, control->SetAudioControl(&p, -4));
    EXPECT_EQ(J4_ERR_INVALID_ARGUMENT, control->SetAudioControl(nullptr, 12));
    // One above the longest accepted length, 3076.
    EXPECT_EQ(J4_ERR_INVALID_ARGUMENT, control->SetAudioControl(&p, 3077));
    // The four refused calls must not have sent anything.
    EXPECT_TRUE(sent(0xA101).empty());
    EXPECT_EQ(0, control->SetAudioControl(&p, 3076)); // the whole record: 3080 bytes
    auto s = sent(0xA101);
    ASSERT_EQ(1u, s.size());
    // A length that already fills whole words goes out with one word more, 3076 as 3080 bytes.
    EXPECT_EQ(16u + 3080u, s[0].header.length);
}

TEST_F(ZqmObjects, FileRequestsCarryTwentyBytesAtMost) {
    _MCSCommonProtocol p{};
    std::vector<unsigned char> data(1024, 7);
    // A packet length of 20 is turned down before anything moves: neither the data nor a command
    // reaches the driver.
    EXPECT_EQ(J4_ERR_NOT_READY, control->SetFileIoRequest(&p, 20, data.data(), 100));
    EXPECT_TRUE(driver.dmaWrites().empty());
    EXPECT_TRUE(driver.commands().empty());
    EXPECT_EQ(J4_ERR_INVALID_ARGUMENT, control->GetFileIoRequest(nullptr, 8, data.data(), 100));
}

TEST_F(ZqmObjects, FileTransfersGoThroughTheTransferArea) {
    using avio_double::Result;
    // The double's answer repeats the two bytes of the command code, 0xA5 and 1 for 0xA501. Both
    // answers are registered before the requests are made.
    driver.respond(0xA501, [](const avio_double::Command&) {
        return std::vector<Result>{Result::make(0xA5, 1, 0, {1})};
    });
    driver.respond(0xA502, [](const avio_double::Command&) {
        return std::vector<Result>{Result::make(0xA5, 2, 0, {2})};
    });
    // Holds a full kilobyte although 100 bytes are requested, because the transfer is rounded up
    // and reads that much from the caller's buffer.
    std::vector<unsigned char> data(1024);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 13);
    _MCSCommonProtocol p{};
    auto* bytes = reinterpret_cast<std::uint8_t*>(&p);
    for (int i = 0; i < 12; ++i)
        bytes[i] = static_cast<std::uint8_t>(0x10 + i);
    ASSERT_EQ(0, control->SetFileIoRequest(&p, 8, data.data(), 100));
    ASSERT_EQ(1u, driver.dmaWrites().size());
    EXPECT_EQ(0x10000000u, driver.dmaWrites()[0].offset);
    EXPECT_EQ(1024u, driver.dmaWrites()[0].size); // the size rounded up to whole kilobytes
    auto s = sent(0xA501);
    ASSERT_EQ(1u, s.size());
    // 16 bytes of header and seven words: the offset, the size and five words for the packet.
    EXPECT_EQ(44u, s[0].header.length);
    EXPECT_EQ(0x10000000u, s[0].word(0));
    // The command carries the size asked for, not the rounded one of the DMA write.
    EXPECT_EQ(100u, s[0].word(1));
    EXPECT_EQ(0x10111213u, s[0].word(2)); // the packet's words, byte-swapped
    std::vector<unsigned char> back(1024);
    _MCSCommonProtocol q{};
    // The 1000 bytes are rounded up as well, so back must have room for 1024. Comparing all of
    // them with data also shows that the read uses the area the write filled.
    ASSERT_EQ(0, control->GetFileIoRequest(&q, 4, back.data(), 1000));
    EXPECT_EQ(data, back);
    EXPECT_EQ(1u, sent(0xA502).size());
}

TEST_F(ZqmObjects, UtilityAnswerComesBackInTheCallersPacket) {
    using avio_double::Result;
    driver.respond(0xA601, [](const avio_double::Command&) {
        return std::vector<Result>{Result::make(0xA6, 1, 0, {0x11223344})};
    });
    _MCSCommonProtocol p{};
    ASSERT_EQ(0, control->GetUtilityControl(&p, 4));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&p);
    // The answer is converted to byte order with the top byte first. Copied as it is on a
    // little-endian machine, the word would start with 0x44.
    EXPECT_EQ(0x11, bytes[0]);
    EXPECT_EQ(0x44, bytes[3]);
}

TEST_F(ZqmObjects, ReportSlotsRegisterWithTheirQueues) {
    CallBackParam param{};
    auto cb = [](CallBackParam*) { return 0; };
    EXPECT_EQ(0, control->ReportScanControl(cb, &param));
    EXPECT_EQ(0, control->ReportAVCamControl(cb, &param));
    EXPECT_EQ(0, control->ReportUtilityControl(cb, &param));
    // param is a local, so the three registrations are taken back before it goes out of scope.
    EXPECT_EQ(0, control->ReportScanControl(nullptr, nullptr));
    EXPECT_EQ(0, control->ReportAVCamControl(nullptr, nullptr));
    EXPECT_EQ(0, control->ReportUtilityControl(nullptr, nullptr));
}

TEST_F(ZqmObjects, FrameMemoryAndLogoSlots) {
    std::vector<unsigned char> picture(4096, 0x33);
    // Store 2 decides the DMA offset. The command that follows the data repeats this offset and
    // gives the store number as its second word.
    ASSERT_EQ(0, frames->SetFrameMemoryData(picture.data(), 4096, nullptr, 2));
    auto w = driver.dmaWrites();
    ASSERT_EQ(1u, w.size());
    EXPECT_EQ(0x04400000u, w[0].offset);
    auto s = sent(0xA002);
    ASSERT_EQ(1u, s.size());
    EXPECT_EQ(0x04400000u, s[0].word(0));
    EXPECT_EQ(2u, s[0].word(1));
    ASSERT_EQ(0, frames->SetLOGOData(picture.data(), 4096, nullptr, 1));
    EXPECT_EQ(0x10464000u, driver.dmaWrites().back().offset);
    ASSERT_EQ(1u, sent(0xA004).size());
    // Frame memory stores run from 0 to 3, so 4 is the first one refused.
    EXPECT_EQ(J4_ERR_INVALID_ARGUMENT, frames->SetFrameMemoryData(picture.data(), 4096, nullptr, 4));
    EXPECT_EQ(J4_ERR_INVALID_ARGUMENT, frames->SetFrameMemoryData(nullptr, 4096, nullptr, 0));

    EXPECT_EQ(J4_ERR_INVALID_ARGUMENT, frames->ConfigFrameMemorySetting(4, 1, 2, 3, 4, 5));
    // The command names the store by a bit: store 3 gives 1 << 3 = 8. Logo stores follow above the
    // four frame memory bits, so logo 1 gives 1 << 5 = 32.
    ASSERT_EQ(0, frames->ConfigFrameMemorySetting(3, 1, 2, 3, 4, 5));
    ASSERT_EQ(0, frames->ConfigLOGOSetting(1, 1, 2, 3, 4, 5));
    s = sent(0xA001);
    // Two commands for three calls, because the refused store 4 sent nothing. Each holds six
    // words, 16 + 24 = 40 bytes.
    ASSERT_EQ(2u, s.size());
    EXPECT_EQ(8u, s[0].word(0));
    EXPECT_EQ(5u, s[0].word(5));
    EXPECT_EQ(32u, s[1].word(0));
    EXPECT_EQ(40u, s[0].header.length);

    ASSERT_EQ(0, frames->SetScanFrameMemory(1, 9));
    ASSERT_EQ(0, frames->SetScanLOGO(1, 9));
    // at() throws if no command was sent, which fails the test instead of reading past the end.
    EXPECT_EQ(2u, sent(0xA003).at(0).word(0));
    EXPECT_EQ(9u, sent(0xA003).at(0).word(1));
    EXPECT_EQ(32u, sent(0xA005).at(0).word(0));
    EXPECT_EQ(J4_ERR_NOT_SUPPORTED, frames->SetMediaFrame(nullptr, 0, nullptr, nullptr, nullptr));
}

TEST_F(ZqmObjects, VideoSlotsByKind) {
    int ticket = -1;
    // A frame memory object has no receive path, so starting and stopping reception each give
    // their own error.
    EXPECT_EQ(J4_ERR_NO_RX_PATH, frames->StartBasebandRx(nullptr, nullptr, ticket, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(static_cast<J4_RESULT>(0x8800000B), frames->StopBasebandRx(0, 0, 0));
    ASSERT_EQ(0, frames->ConfigVideoFormat(2, 3, 4));
    auto s = sent(0x2027);
    ASSERT_EQ(1u, s.size());
    // The three arguments follow the header as three words: 16 + 12 = 28.
    EXPECT_EQ(28u, s[0].header.length);
    EXPECT_EQ(4u, s[0].word(2));
}

TEST_F(ZqmObjects, GetVersion2GivesTheDetailedReport) {
    // The record is the version answer as received: its 16-byte head, then the body.
    std::vector<std::uint32_t> body(56, 0);
    // Turns a byte offset in the whole record into an index in the body, which starts after four
    // header words: offset 20 is word 1. Offsets from 16 to 236 fit the 56 words.
    auto at = [&](int offset) -> std::uint32_t& { return body[static_cast<size_t>(offset / 4 - 4)]; };
    at(20) = 12345;                         // main serial
    at(24) = 42;                            // board serial
    at(28) = (51u << 24) | (60u << 16) | 3; // FPGA and board temperatures, fan 1 = 0, fan 2 = 3
    at(32) = 0x00000100;                    // FPGA backup image flag set
    // One version part per byte, the top byte unused: 0x00010203 prints as 01.02.03.
    at(48) = 0x00010203;
    at(52) = 0x00040506;
    at(56) = 0x0000AABB;
    // The top byte is the last part of the FPGA version, the rest the date with two decimal digits
    // per byte: 24 12 31. The next word gives the time 23:59:58 in the same way.
    at(60) = 0xCC241231;
    at(64) = 0x23595800;
    at(80) = 0x4B4E4C31;  // "KNL1"
    at(208) = 0x4A500000; // "JP"
    at(216) = 0xDEADBEEF;
    at(220) = 0x00000001;
    // Set before the open, so that any version request from here on gets this body.
    driver.setVersionBody(body);
    _J4AvioResource r = row(0, 0);
    auto sys = lib->OpenSystemResource(&r);
    ASSERT_TRUE(sys);
    std::vector<std::string> lines;
    ASSERT_EQ(0, sys->GetVersion2(&lines));
    ASSERT_EQ(18u, lines.size());
    EXPECT_EQ("SlotNumber       : 0", lines[0]);
    EXPECT_EQ("BoardName        : ZQM52", lines[1]);
    EXPECT_EQ("MainSerialNumber : 12345", lines[2]);
    EXPECT_EQ("BoardSerialNumber: 00042", lines[3]);
    EXPECT_EQ("Area             : JP", lines[4]);
    EXPECT_EQ("NORMAL           : 01.02.03", lines[5]);
    EXPECT_EQ("BACKUP           : 04.05.06", lines[6]);
    EXPECT_EQ(" FPGA_NORMAL     : AA.BB.CC 24/12/31 23:59:58        o", lines[7]);
    // The backup flag set above turns the mark at the end into x, while the normal image with its
    // flag clear shows o.
    EXPECT_EQ(" FPGA_BACKUP     : 00.00.00 00/00/00 00:00:00        x", lines[8]);
    EXPECT_EQ(" FW_KNL_NORMAL   : KNL1", lines[9]); // the name's NUL characters end the line
    EXPECT_EQ(" TempFPGA        :   51 c", lines[13]);
    EXPECT_EQ(" TempBoard       :   60 c", lines[14]);
    EXPECT_EQ(" Fan1            :    0 rpm", lines[15]);
    EXPECT_EQ(" Fan2            : 80000 rpm", lines[16]);
    EXPECT_EQ(" (Boot/ImpIf)    : deadbeef/00000001", lines[17]);
    // lines still holds the 18 lines of the detailed report, so a size of 1 also shows that the
    // call replaces the content and does not add to it. The short form uses the first two parts of
    // the NORMAL version.
    ASSERT_EQ(0, sys->GetVersion(&lines));
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("ZQM52:01.02", lines[0]);
}

// The system and vsync interfaces, slot by slot through the header's tables.
TEST_F(FullSet, EverySystemAndVsyncSlotReachesItsOperation) {
    _J4AvioResource sr = row(0, 0), vr = row(0, 1);
    boost::shared_ptr<IJ4AvioSystem> sys = lib->OpenSystemResource(&sr);
    boost::shared_ptr<IJ4AvioVSync> vs = lib->OpenVSyncResource(&vr);
    ASSERT_TRUE(sys);
    ASSERT_TRUE(vs);
    // Dropped so that the counts of 0x2008 and 0x200A further down cover this test's calls alone.
    driver.clearCommands();
    _J4AvioResource info{};
    ASSERT_EQ(0, sys->GetResourceInfo(&info)); // 0
    EXPECT_STREQ("ZQM52_SYSTEM", info.name);
    std::vector<std::string> lines;
    ASSERT_EQ(0, sys->GetVersion(&lines)); // 1
    EXPECT_EQ(1u, lines.size());
    ASSERT_EQ(0, sys->GetVersion2(&lines)); // 2
    EXPECT_EQ(18u, lines.size());
    CallBackParam small{};
    EXPECT_EQ(static_cast<J4_RESULT>(0x88000007),
              sys->ReportNotification([](CallBackParam*) { return 0; }, &small)); // 3: no buffer
    unsigned char buffer[300] = {};
    EXPECT_EQ(J4_ERR_INVALID_ARGUMENT, sys->RdEeprom(nullptr, 0, 0, 0));  // 8
    // The buffer is a real one here, so the refusal comes from the other arguments.
    EXPECT_EQ(J4_ERR_INVALID_ARGUMENT, sys->WrEeprom(buffer, 0, 0, 229)); // 9
    ASSERT_EQ(0, sys->SetSerialNo(1, 99));                                // 10
    EXPECT_EQ(J4_ERR_INVALID_ARGUMENT, sys->RdComposite(nullptr, 0, 0));  // 11
    // Counted before and after, as opening the resources may have reset the board already.
    const int resets = driver.requests(j4avio::IOCTL_RESET_BOARD);
    ASSERT_EQ(0, sys->ResetBoard()); // 12
    EXPECT_EQ(resets + 1, driver.requests(j4avio::IOCTL_RESET_BOARD));
    // Results that are not negative count as success here, not just 0.
    EXPECT_GE(sys->InitialiseBoard(0, 2, 0), 0);                                        // 13
    ASSERT_EQ(0, sys->SetSystemTC(cmn::timecode(cmn::frame_mode(cmn::FRAME_MODE_25)))); // 14
    EXPECT_EQ(J4_ERR_INVALID_ARGUMENT, sys->GetTimeCode(nullptr));                      // 15
    CallBackParam p{};
    EXPECT_EQ(static_cast<J4_RESULT>(0x90000013), sys->SetFsync(nullptr, &p, 1)); // 16
    EXPECT_NE(nullptr, sys->GetDebugIf());                                        // 17
    auto serial = sent(0x2008);
    ASSERT_EQ(1u, serial.size());
    EXPECT_EQ(24u, serial[0].header.length);
    // The first argument of the call is not checked; the serial number itself is the second body
    // word.
    EXPECT_EQ(99u, serial[0].word(1));
    EXPECT_EQ(1u, sent(0x200A).size());
    ASSERT_EQ(0, vs->GetResourceInfo(&info)); // vsync 0
    EXPECT_STREQ("ZQM52_VSYNC", info.name);
    EXPECT_EQ(static_cast<J4_RESULT>(0x90000013), vs->SetFsync(nullptr, &p, 0)); // vsync 1
}

TEST_F(FullSet, KrbVersionLines) {
    std::vector<std::uint32_t> body(56, 0);
    // The same offset rule as in the report test above: offset 24 is body word 2.
    auto at = [&](int offset) -> std::uint32_t& { return body[static_cast<size_t>(offset / 4 - 4)]; };
    at(24) = 7;
    at(28) = (70u << 8) | 40u; // FPGA temperature, board temperature
    // The shift puts the flag into the top byte of the word. It marks the CPU image, whose line
    // must end in x, and leaves the FPGA line at o.
    at(32) = 0x00000100 << 16; // CPU normal flag (byte 35)
    at(48) = 0x00020100;
    at(60) = 0x00010203;
    // Here the date is held as plain numbers, a 16-bit year and a byte each for month and day,
    // unlike the digit pairs of the ZQM52 record.
    at(64) = (2024u << 16) | (1u << 8) | 2u;
    at(68) = (3u << 16) | (4u << 8) | 5u;
    // Two 12-bit halves, printed in hexadecimal with a point between them: 123.456.
    at(84) = (0x123u << 12) | 0x456u; // SYS
    driver.setVersionBody(body);
    std::vector<std::string> lines;
    _J4AvioResource k510 = row(1, 0), k511 = row(2, 0);
    auto a = lib->OpenSystemResource(&k510);
    auto b = lib->OpenSystemResource(&k511);
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    ASSERT_EQ(0, a->GetVersion2(&lines));
    ASSERT_EQ(17u, lines.size());
    EXPECT_EQ("BoardName        : KRB510", lines[1]);
    EXPECT_EQ("BoardSerialNumber: 00007", lines[2]);
    EXPECT_EQ(" FPGA_NORMAL     : 01.02.03 2024/01/02 03:04:05 o", lines[5]);
    EXPECT_EQ(" CPU_NORMAL      : 00.00.00    0/00/00 00:00:00 x", lines[7]);
    EXPECT_EQ(" SYS             : 123.456                      o", lines[9]);
    EXPECT_EQ(" TempFPGA        :   70 c", lines[15]);
    EXPECT_EQ(" TempBoard       :   40 c", lines[16]);
    ASSERT_EQ(0, b->GetVersion2(&lines));
    // The same body gives 11 lines on this board against 17 on the KRB510, so the set of lines
    // depends on the board type.
    EXPECT_EQ(11u, lines.size());
    EXPECT_EQ("BoardName        : KRB511", lines[1]);
    ASSERT_EQ(0, a->GetVersion(&lines));
    EXPECT_EQ(std::vector<std::string>{"KRB510:02.01"}, lines);
}

TEST_F(FullSet, LibraryVersionsListDriverLibraryAndBoards) {
    std::vector<std::string> lines;
    ASSERT_EQ(0, lib->GetVersion(&lines));
    // One line for the driver, one for the library and one for each of the four boards.
    ASSERT_EQ(6u, lines.size());
    EXPECT_EQ("Driver:2.0.7", lines[0]);
    EXPECT_EQ("Library:01.24", lines[1]);
    // Position 0 means that the line starts with the board's name. The version after it is left
    // open.
    EXPECT_EQ(0u, lines[2].find("ZQM52:"));
    EXPECT_EQ(0u, lines[5].find("KRB512:"));
    EXPECT_EQ(J4_ERR_INVALID_ARGUMENT, lib->GetVersion(nullptr));
}

TEST_F(FullSet, TimeCodeWithoutSyncIsStillWrittenToEveryBoardAtOnce) {
    // The two 500 ms waits are divided like every wait of the fixture.
    cmn::timecode tc(cmn::bcd_tc(1, 2, 3, 4), cmn::frame_mode(cmn::FRAME_MODE_29D));
    driver.clearCommands();
    // The message goes to standard output and not to the log, so it has to be captured there.
    testing::internal::CaptureStdout();
    // No board fires a sync in this test. The error reports that, yet the commands below show the
    // time code was written anyway.
    EXPECT_EQ(J4_ERR_NO_SYNC, lib->SetTimeCode(tc));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("SetTimeCode: Cannot get sync\n"));
    auto s = sent(0x200A);
    ASSERT_EQ(4u, s.size());
    // Four commands could also be one board written four times, so the board numbers are collected
    // and must all differ.
    std::set<int> boards;
    for (auto& c : s) {
        boards.insert(c.board);
        EXPECT_EQ(0x01020304u, c.word(0));
        EXPECT_EQ(0x0101001Eu, c.word(1));
    }
    EXPECT_EQ(4u, boards.size());
}

TEST_F(FullSet, TimeCodeIsWrittenRightAfterAFrameSync) {
    // Hour 10 must appear as 0x10 in the packet, two decimal digits per byte; a plain number would
    // give 0x0A.
    cmn::timecode tc(cmn::bcd_tc(10, 0, 0, 0), cmn::frame_mode(cmn::FRAME_MODE_25));
    std::atomic<bool> stop{false};
    // SetTimeCode blocks while it waits for a sync, so a second thread plays the board and fires
    // one about every 2 ms.
    std::thread board([&] {
        while (!stop) {
            driver.fireSync(0, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    // Must not be an ASSERT: leaving the test here would destroy a thread that is still running,
    // and that ends the whole program.
    EXPECT_EQ(0, lib->SetTimeCode(tc));
    // Set before the join, which would otherwise wait forever.
    stop = true;
    board.join();
    auto s = sent(0x200A);
    ASSERT_EQ(4u, s.size());
    EXPECT_EQ(0x10000000u, s[0].word(0));
    EXPECT_EQ(25u, s[0].word(1));
}

TEST_F(FullSet, BoardInMaintenanceIsReachedThroughItsSystemResourceOnly) {
    driver.setReg(1, 0xFFFF0000, 1); // the driver reports maintenance mode for slot 1
    // Replaces the fixture's library object, so the opens below work with this format.
    lib = CreateJ4AvioLib(15);       // a format no board can run: every initialisation fails
    testing::internal::CaptureStdout();
    _J4AvioResource sys = row(1, 0), vsync = row(1, 1), other = row(2, 0);
    // Initialisation fails here too, as the log lines at the end show, but a board in maintenance
    // still gives out its system resource.
    auto s = lib->OpenSystemResource(&sys);
    EXPECT_TRUE(s);
    EXPECT_FALSE(lib->OpenVSyncResource(&vsync));
    EXPECT_FALSE(lib->OpenSystemResource(&other)); // not in maintenance
    // Ends the capture; the text is not checked.
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(log.contains("AVIO 325:OpenSystemResource(KRB510) InitialiseBoard failed 88000007"));
    EXPECT_TRUE(log.contains("AVIO 325:OpenVSyncResource(KRB510) InitialiseBoard failed 88000007"));
}

TEST_F(FullSet, ResetOfAnEmptySlotIsRefused) {
    EXPECT_EQ(J4_ERR_INVALID_ARGUMENT, lib->ResetBoard(7));
}

TEST_F(FullSet, DeviceObjectsLeaveLibraryOperationsToTheLibrary) {
    // A borrowed pointer that belongs to the core, so the test does not release it.
    IJ4AvioDevice* d = gJ4AvioCore.device(0);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(J4_ERR_NOT_SUPPORTED, d->ResetBoard(0));
    EXPECT_EQ(J4_ERR_NOT_SUPPORTED, d->SetTimeCode(cmn::timecode()));
    std::vector<_J4AvioResource> rows;
    // A device returns the number of rows it added, while the library's call of the same name
    // returns 0 for success.
    EXPECT_EQ(10, d->GetResourceList(&rows));
    EXPECT_EQ(10u, rows.size());
    EXPECT_EQ(0, d->LogRev("x"));
}

// ---------------------------------------------------------------------------------------------------
// One board alone

class AloneInSlotTwo : public CardSet {};

TEST_F(AloneInSlotTwo, ListsOnlyItsRowsAndOpensOnlyItsSlot) {
    // Zeros leave slots 0 and 1 empty, so that slot number and position among the boards found
    // differ.
    install({0, 0, PXD});
    std::vector<_J4AvioResource> list;
    ASSERT_EQ(0, lib->GetResourceList(&list));
    ASSERT_EQ(8u, list.size());
    for (auto& r : list)
        EXPECT_EQ(2, r.slotNumber);
    _J4AvioResource other = list[0];
    // The row itself is valid for the board, but no board sits in slot 0.
    other.slotNumber = 0;
    EXPECT_FALSE(lib->OpenSystemResource(&other));
    EXPECT_FALSE(lib->OpenControlResource(&list[0])); // the PXD-304 has no control resource
    auto codec = lib->OpenCodecResource(&list[0]);    // the row's type plays no part
    EXPECT_TRUE(codec);
    int ticket = 0;
    EXPECT_EQ(J4_ERR_NOT_SUPPORTED, codec->InitialiseDecoder(nullptr, nullptr, 0, 0, &ticket));
    auto sys = lib->OpenSystemResource(&list[0]);
    ASSERT_TRUE(sys);
    std::vector<std::string> lines;
    // The result is 1 and not 0, although the list is filled with the one line saying so.
    EXPECT_EQ(1, sys->GetVersion2(&lines));
    EXPECT_EQ(std::vector<std::string>{"PXD304:Not supported"}, lines);
    // Slot 1 lies below the occupied slot but is empty, so it is refused like a slot beyond the
    // last.
    EXPECT_EQ(J4_ERR_INVALID_ARGUMENT, lib->ResetBoard(1));
}

// Each slot of the codec interface, called through the header's table, answers as its own operation
// (a PXD-304 codec object: bound, never initialised, no encoder slot open).
TEST_F(AloneInSlotTwo, EveryCodecSlotReachesItsOperation) {
    install({0, 0, PXD});
    _J4AvioResource r = row(2, 6);
    boost::shared_ptr<IJ4AvioCodec> c = lib->OpenCodecResource(&r);
    ASSERT_TRUE(c);
    VideoInformation vi{};
    VideoSetting vs{};
    cmn::timecode tc;
    CallBackParam p{};
    int a = 0, b = 0, d = 0, ticket = -1;
    // The calls run in the order they are written, as a braced list guarantees. Each label starts
    // with the slot number and is printed when that result differs.
    const std::vector<std::pair<const char*, J4_RESULT>> results = {
        {"0 GetResourceInfo", c->GetResourceInfo(nullptr)},
        {"1 GetVideoInformation", c->GetVideoInformation(&vi)},
        {"2 InitialiseEncoder", c->InitialiseEncoder(nullptr, nullptr, nullptr, nullptr, 16, &a)},
        {"3 StartEncode", c->StartEncode(nullptr, nullptr, tc, nullptr, 3, 0, 0)},
        {"4 TerminateEncoder", c->TerminateEncoder(0, 0, -1, 0, 0)},
        {"5 GetEs", c->GetEs(nullptr, &a, &b, &d, nullptr, 2)},
        {"6 InitialiseDecoder", c->InitialiseDecoder(nullptr, nullptr, 0, 0, &a)},
        {"7 StartDecode", c->StartDecode(nullptr, nullptr, &a, 0, 0, 0)},
        {"8 TerminateDecoder", c->TerminateDecoder(0, 0, 0)},
        {"9 SetEs", c->SetEs(nullptr, 0, 0, 0, 0, 0)},
        {"10 StartBasebandRx", c->StartBasebandRx(nullptr, nullptr, ticket, 0, -1, -1, -1, 0, 0)},
        {"11 StopBasebandRx", c->StopBasebandRx(0, 0, 0)},
        {"14 ConfigVideoMode", c->ConfigVideoMode(&vs, 0, 0)},
        {"15 GetRxData", c->GetRxData(0, nullptr, nullptr, nullptr)},
        {"16 GetBoardStatus", c->GetBoardStatus(nullptr)},
        {"17 SetFsync", c->SetFsync(nullptr, &p, 1)},
        {"18 GetTimeCode", c->GetTimeCode(nullptr)},
    };
    // Matched with the calls above by position, so a call added there needs its result at the same
    // place here.
    const std::vector<J4_RESULT> expected = {J4_ERR_INVALID_ARGUMENT,
                                             J4_ERR_NOT_READY,
                                             static_cast<J4_RESULT>(0x90000005),
                                             static_cast<J4_RESULT>(0x9000000B),
                                             static_cast<J4_RESULT>(0x90000005),
                                             static_cast<J4_RESULT>(0x9000000B),
                                             J4_ERR_NOT_SUPPORTED,
                                             J4_ERR_NOT_SUPPORTED,
                                             J4_ERR_NOT_SUPPORTED,
                                             J4_ERR_NOT_SUPPORTED,
                                             static_cast<J4_RESULT>(0x90000015),
                                             static_cast<J4_RESULT>(0x8800000B),
                                             static_cast<J4_RESULT>(0x90000015),
                                             static_cast<J4_RESULT>(0x90000015),
                                             static_cast<J4_RESULT>(0x90000004),
                                             static_cast<J4_RESULT>(0x90000013),
                                             J4_ERR_INVALID_ARGUMENT};
    // Stops before the loop if the two lists have come apart, as it indexes both with one counter.
    ASSERT_EQ(expected.size(), results.size());
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(expected[i], results[i].second) << results[i].first;
    // Slot 13 stores a forced format in the core before the board refuses the unknown code.
    testing::internal::CaptureStdout();
    // Kept out of the table because it changes the core, which the other tests share. The call is
    // refused, yet the code 15 stays stored.
    EXPECT_EQ(static_cast<J4_RESULT>(0x88000007), c->InitialiseBoard(0, 15, 1));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(15, gJ4AvioCore.format());
}

TEST_F(AloneInSlotTwo, KrbCodecRowOpensWithInitialisation) {
    install({0, 0, K510});
    _J4AvioResource r = row(2, 7);
    // Cleared before the open, so an initialisation command found afterwards was sent by the open
    // itself.
    driver.clearCommands();
    auto codec = lib->OpenCodecResource(&r);
    ASSERT_TRUE(codec);
    EXPECT_FALSE(sent(0x2002).empty()); // the board was initialised
}

TEST(NoDriver, EveryOperationReportsNotReady) {
    // The core is shared by the whole test program, so an earlier test may have left it open.
    gJ4AvioCore.close();
    auto lib = CreateJ4AvioLib(_VFMT_1920_1080_50I);
    std::vector<_J4AvioResource> list;
    EXPECT_EQ(J4_ERR_NOT_READY, lib->GetResourceList(&list));
    // Filled beforehand to show that the list is emptied even when the call fails.
    std::vector<std::string> lines{"stale"};
    EXPECT_EQ(J4_ERR_NOT_READY, lib->GetVersion(&lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(J4_ERR_NOT_READY, lib->ResetBoard(-1));
    EXPECT_EQ(J4_ERR_NOT_READY, lib->SetTimeCode(cmn::timecode()));
    _J4AvioResource r{};
    EXPECT_FALSE(lib->OpenSystemResource(&r));
    // The format given to CreateJ4AvioLib is stored without a driver as well; 3 is the value of
    // the 1080 50I constant used above.
    EXPECT_EQ(3, gJ4AvioCore.format());
}

TEST(ErrorCounters, IndexesBeyondTheBoardTypesChangeNothing) {
    unsigned* p = J4GetErrorCountPtr();
    // A copy, because p points to the live counters and would show a change on both sides of the
    // comparison.
    const unsigned before[4] = {p[0], p[1], p[2], p[3]};
    // The first index past the four counters. Nothing may be written there, and the result is 0.
    EXPECT_EQ(0u, J4IncErrorCount(4));
    EXPECT_EQ(0u, J4GetErrorCount(4));
    EXPECT_EQ(0, memcmp(before, p, sizeof before));
    EXPECT_EQ(p, J4GetErrorCountPtr());
}

} // namespace
