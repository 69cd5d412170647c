// Board registers and flash programming against the double's flash controller.
#include <avio_driver/J4AvioTestSupport.h>

#include "CZaz142Ctrl.h"

#include "CZaz142Base.h"

#include <memory>

using namespace j4avio;
using namespace j4avio_test;
using avio_double::Fault;
using avio_double::FaultKind;

namespace {

// The object comes from CreateZaz142DrvInterface, so the smart pointer hands it back through
// DeleteInterface instead of a plain delete.
struct DeleteBase {
    void operator()(IZaz142Base* p) const { p->DeleteInterface(); }
};

// Opens board 0 before each test and prepares a 4 KiB image. The base member is destroyed before
// the DriverTest part of the fixture.
class Flash : public DriverTest {
protected:
    void SetUp() override {
        base.reset(static_cast<CZaz142Base*>(CreateZaz142DrvInterface()));
        ASSERT_EQ(0, base->CreateDevice(0));
        image.resize(4096);
        // Since 13 is odd, the pattern repeats only after 256 bytes, so data shifted by a few
        // bytes does not compare equal. Byte 19 is 248 and byte 20 wraps from 261 to 5.
        for (size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<std::uint8_t>(i * 13 + 1);
    }
    // One use of the operation fails and later ones go through. Tests call this after SetUp has
    // opened the device, so the open sequence is not hit.
    void faultOnce(int op, FaultKind kind) {
        Fault f;
        f.kind = kind;
        f.times = 1;
        driver.setFault(op, f);
    }
    std::unique_ptr<CZaz142Base, DeleteBase> base;
    std::vector<std::uint8_t> image;
};

TEST_F(Flash, UpdateWritesTheAreaAndReadGivesItBack) {
    ASSERT_EQ(0, base->UpdateFlashData(image.data(), 1, 0x10000, 4096));
    std::vector<std::uint8_t> flash(4096);
    // Reads the double's flash directly, so that a matching address error in update and read
    // cannot cancel out. Offset 0x10000 of area 1 is flash address 0x10010000.
    driver.readFlash(0, 0x10010000, flash.data(), flash.size());
    EXPECT_EQ(image, flash);
    EXPECT_EQ(0x00020000u, driver.reg(0, 0x46C)); // rounded up to 128 KiB
    EXPECT_EQ(0u, driver.reg(0, 0x460));

    // The fill differs from the image, so a read that returned 0 without copying would fail the
    // comparison.
    std::vector<std::uint8_t> back(4096, 0xEE);
    ASSERT_EQ(0, base->ReadFlashData(back.data(), 1, 0x10000, 4096));
    EXPECT_EQ(image, back);
    EXPECT_EQ(0u, driver.reg(0, 0x460));
}

struct FlashFailure {
    const char* name;
    int op;
    FaultKind kind;
    int expected;
};

class FlashFailures : public Flash, public ::testing::WithParamInterface<FlashFailure> {};

// Each row breaks one operation and expects the code of that step, which lets a caller tell from
// the return value how far the update got.
TEST_P(FlashFailures, UpdateReportsTheStepThatFailed) {
    const FlashFailure& c = GetParam();
    // Waits a tenth as long as the other time-out tests: the steps before the silent one must still
    // complete within theirs on a busy machine.
    expectTimeOuts(100);
    faultOnce(c.op, c.kind);
    EXPECT_EQ(c.expected, base->UpdateFlashData(image.data(), 0, 0, 4096));
    EXPECT_EQ(0u, driver.reg(0, 0x460)); // the controller is always left idle
}

// Corrupt data before programming gives 0x82000006, corrupt data in the flash 0x82000009. A
// refused image transfer passes on the DMA code 0xC0000014. The casts are needed because these
// literals are unsigned and too large for int, which brace initialisation rejects as narrowing.
INSTANTIATE_TEST_SUITE_P(Steps, FlashFailures,
                         ::testing::Values(FlashFailure{"StagingMismatch", avio_double::OP_READ,
                                                        FaultKind::Corrupt, static_cast<int>(0x82000006)},
                                           FlashFailure{"ReadBackMismatch", avio_double::OP_FLASH_UPDATE,
                                                        FaultKind::Corrupt, static_cast<int>(0x82000009)},
                                           FlashFailure{"UpdateTimeOut", avio_double::OP_FLASH_UPDATE,
                                                        FaultKind::Silence, static_cast<int>(0x82000007)},
                                           FlashFailure{"VerifyTimeOut", avio_double::OP_FLASH_VERIFY,
                                                        FaultKind::Silence, static_cast<int>(0x82000008)},
                                           FlashFailure{"ImageDmaRefused", avio_double::OP_WRITE,
                                                        FaultKind::Refuse, static_cast<int>(0xC0000014)}),
                         [](const ::testing::TestParamInfo<FlashFailure>& i) {
                             return std::string(i.param.name);
                         });

// A read goes through the same verify operation as the second half of an update, so its silence
// gives the same 0x82000008.
TEST_F(Flash, ReadThatNeverCompletesTimesOut) {
    expectTimeOuts();
    faultOnce(avio_double::OP_FLASH_VERIFY, FaultKind::Silence);
    std::vector<std::uint8_t> back(4096);
    EXPECT_EQ(static_cast<int>(0x82000008), base->ReadFlashData(back.data(), 2, 0, 4096));
    EXPECT_EQ(0u, driver.reg(0, 0x460));
}

struct RangeCase {
    const char* name;
    int type;
    int offset;
    int size;
    int expected;
};

class FlashArguments : public Flash, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(FlashArguments, AreRefusedBeforeAnyTransfer) {
    const RangeCase& c = GetParam();
    std::vector<std::uint8_t> buffer(4096);
    EXPECT_EQ(c.expected, base->ReadFlashData(buffer.data(), c.type, c.offset, c.size));
    // Keeps the update from being asked for more bytes than the buffer holds. The sizes in the
    // table are 1024 and -1024, so both calls run for each row.
    if (c.size <= 4096) {
        EXPECT_EQ(c.expected, base->UpdateFlashData(buffer.data(), c.type, c.offset, c.size));
    }
}

// The first row is the accepted limit: 0x4000000 - 1024 + 1024 ends exactly at 0x4000000. One byte
// further is refused with the range code 0x82000013, while an area outside 0 to 2 gives
// 0x8200000C.
INSTANTIATE_TEST_SUITE_P(
    Table, FlashArguments,
    ::testing::Values(RangeCase{"EndsAtFlashEnd", 0, 0x4000000 - 1024, 1024, 0},
                      RangeCase{"OneBytePastEnd", 0, 0x4000000 - 1023, 1024, static_cast<int>(0x82000013)},
                      RangeCase{"NegativeOffset", 0, -1024, 1024, static_cast<int>(0x82000013)},
                      RangeCase{"NegativeSize", 0, 0, -1024, static_cast<int>(0x82000013)},
                      RangeCase{"AreaThree", 3, 0, 1024, static_cast<int>(0x8200000C)},
                      RangeCase{"NegativeArea", -1, 0, 1024, static_cast<int>(0x8200000C)}),
    [](const ::testing::TestParamInfo<RangeCase>& i) { return std::string(i.param.name); });

// 1000 bytes lie inside the area but are not a multiple of 1024, so the range check passes and the
// DMA argument check refuses. 0x81000004 is the code WriteDataToPciFromPc gives for bad arguments.
TEST_F(Flash, UnalignedSizeIsRefusedByTheFirstTransfer) {
    EXPECT_EQ(static_cast<int>(0x81000004), base->UpdateFlashData(image.data(), 0, 0, 1000));
    EXPECT_EQ(static_cast<int>(0x81000002), base->ReadFlashData(image.data(), 0, 0, 1000));
}

TEST_F(Flash, TimeOutsFollowTheImageSize) {
    // 1 MiB waits 26 + 25 s for the update: two time-outs of 51 s / 1000 each. Silence the controller
    // and check the update reports its time-out, not a verify time-out.
    expectTimeOuts();
    faultOnce(avio_double::OP_FLASH_UPDATE, FaultKind::Silence);
    std::vector<std::uint8_t> big(0x100000, 7);
    EXPECT_EQ(static_cast<int>(0x82000007), base->UpdateFlashData(big.data(), 0, 0, 0x100000));
}

TEST_F(Flash, RegistersOfTheBoard) {
    // The start values differ from the expected 0 and 0x7500, so the checks show that both outputs
    // were written.
    int index = 9, device = 0, status[2] = {0, 0};
    EXPECT_EQ(0x7500, base->ReadBoardId(&index, &device, status));
    EXPECT_EQ(0, index);
    EXPECT_EQ(0x7500, device);
    EXPECT_EQ(1, status[0]);
    EXPECT_EQ(1, status[1]);

    // With nothing counted the call returns 0x42000001 but still overwrites the 5 with 0. A
    // non-zero return therefore does not mean that the output was left alone.
    int count = 5;
    EXPECT_EQ(0x42000001, base->GetResultCounter(&count));
    EXPECT_EQ(0, count);
    driver.setReg(0, 0x444, 3);
    EXPECT_EQ(0, base->GetResultCounter(&count));
    EXPECT_EQ(3, count);

    EXPECT_EQ(0, base->SetFlashUpdateBus());
    EXPECT_EQ(1u, driver.reg(0, 0x470));
    EXPECT_EQ(0, base->SetZqmPpcBus());
    EXPECT_EQ(0u, driver.reg(0, 0x470));
    driver.setReg(0, 0x450, 3);
    EXPECT_EQ(1, base->IsFlashWrProtect());

    // The mask 0x7 has three bits set, and three registers receive a 1.
    EXPECT_EQ(0, base->ClearDataCount(0x7));
    EXPECT_EQ(1u, driver.reg(0, 0x4A4));
    EXPECT_EQ(1u, driver.reg(0, 0x4D4));
    EXPECT_EQ(1u, driver.reg(0, 0x4DC));
    driver.setReg(0, 0x4A8, 42);
    int bank = 0;
    EXPECT_EQ(0, base->GetBank(&bank, 9));
    EXPECT_EQ(42, bank);
    EXPECT_EQ(0, base->SetBank(1, 1));
    EXPECT_EQ(1u, driver.reg(0, 0x4DC));
}

TEST_F(Flash, UnreadableStatusIsReported) {
    // The fault stays in place for all the calls below, and the two null outputs of ReadBoardId
    // are accepted.
    driver.setFault(0x06, Fault{});
    int status[2] = {0, 0};
    EXPECT_EQ(15, base->ReadBoardId(nullptr, nullptr, status));
    EXPECT_TRUE(log.contains("AVIO 407:ReadBoardId"));
    EXPECT_EQ(static_cast<int>(0x81000001), base->GetResultCounter(nullptr));
    std::vector<std::uint8_t> buffer(1024);
    // Area 0 is valid, yet without a readable status the read ends with the code that a wrong area
    // gets in FlashArguments.
    EXPECT_EQ(static_cast<int>(0x8200000C), base->ReadFlashData(buffer.data(), 0, 0, 1024));
}

} // namespace
