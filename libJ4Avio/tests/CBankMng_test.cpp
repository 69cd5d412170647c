// The decoder stream bank: placements forward and in reverse, the fallbacks around ranges the decoder
// still holds, the sent list, the dump, and a randomised run checked after every step.
#include "CBankMng.h"

#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <tuple>
#include <unistd.h>

namespace {

constexpr int START = 0x400000;
constexpr int UNIT = 0x100000;
constexpr int END = START + 10 * UNIT;
constexpr std::uint32_t NO_ROOM = 0xFFFFFFFFu;

std::uint32_t id(int position) {
    return static_cast<std::uint32_t>(position) ^ 0x80000000u;
}

// The records as (address in units from the start, length in units, state).
std::vector<std::tuple<int, int, int>> layout(const CBankMng& bank) {
    std::vector<std::tuple<int, int, int>> out;
    for (const auto& r : bank.records())
        out.emplace_back((r.address() - bank.areaStart()) / UNIT, r.length() / UNIT, r.state);
    return out;
}

class Bank : public ::testing::Test {
protected:
    void SetUp() override { bank.setMemoryArea(START, END); }
    CBankMng bank;
};

TEST_F(Bank, FirstGopAfterAResetGoesToTheStartWhateverItsIdentifier) {
    EXPECT_EQ(static_cast<std::uint32_t>(START), bank.searchWriteArea(id(-50), 3 * UNIT));
    bank.resetBank();
    EXPECT_EQ(static_cast<std::uint32_t>(START), bank.searchWriteArea(id(900), 3 * UNIT));
}

TEST_F(Bank, ForwardPlayLaysGopsInOrderAndWrapsToTheStart) {
    for (int p = 0; p < 3; ++p) {
        ASSERT_EQ(static_cast<std::uint32_t>(START + 3 * UNIT * p), bank.searchWriteArea(id(p), 3 * UNIT));
        ASSERT_EQ(0, bank.setBankData(id(p), nullptr));
    }
    // Nine units used: the fourth GOP does not fit before the end and takes the start, removing GOP 0.
    EXPECT_EQ(static_cast<std::uint32_t>(START), bank.searchWriteArea(id(3), 3 * UNIT));
    using T = std::tuple<int, int, int>;
    EXPECT_EQ((std::vector<T>{T{3, 3, BANK_WRITE}, T{6, 3, BANK_WRITE}, T{0, 3, BANK_RESERVE}}),
              layout(bank));
}

TEST_F(Bank, ReversePlayLaysGopsDownwardAndWrapsToTheEnd) {
    ASSERT_EQ(static_cast<std::uint32_t>(START), bank.searchWriteArea(id(100), 2 * UNIT));
    // At the area start the next one ends at the area end.
    EXPECT_EQ(static_cast<std::uint32_t>(END - 2 * UNIT), bank.searchWriteArea(id(99), 2 * UNIT));
    EXPECT_EQ(static_cast<std::uint32_t>(END - 4 * UNIT), bank.searchWriteArea(id(98), 2 * UNIT));
    // An identifier equal to the front record's takes the reverse path too.
    EXPECT_EQ(static_cast<std::uint32_t>(END - 6 * UNIT), bank.searchWriteArea(id(98), 2 * UNIT));
    EXPECT_EQ(4u, bank.records().size());
}

TEST_F(Bank, RangeOverASendRecordFallsBackWithoutRemovingIt) {
    for (int p = 0; p < 3; ++p) {
        bank.searchWriteArea(id(p), 3 * UNIT);
        bank.setBankData(id(p), nullptr);
    }
    ASSERT_EQ(0, bank.sendBankData(id(0))); // the range at the start is with the decoder
    // The wrap would land on GOP 0: the forward fallback takes over GOP 1 (the lowest usable run).
    EXPECT_EQ(static_cast<std::uint32_t>(START + 3 * UNIT), bank.searchWriteArea(id(3), 3 * UNIT));
    using T = std::tuple<int, int, int>;
    EXPECT_EQ((std::vector<T>{T{0, 3, BANK_SEND}, T{3, 3, BANK_RESERVE}, T{6, 3, BANK_WRITE}}), layout(bank));
}

TEST_F(Bank, EverythingWithTheDecoderLeavesNoRoom) {
    for (int p = 0; p < 3; ++p) {
        bank.searchWriteArea(id(p), 3 * UNIT);
        bank.setBankData(id(p), nullptr);
        bank.sendBankData(id(p));
    }
    const auto before = layout(bank);
    EXPECT_EQ(NO_ROOM, bank.searchWriteArea(id(3), 3 * UNIT));
    EXPECT_EQ(NO_ROOM, bank.searchWriteArea(id(-1), 3 * UNIT));
    EXPECT_EQ(before, layout(bank));
}

TEST_F(Bank, RequestLargerThanTheAreaHasNoRoom) {
    EXPECT_EQ(NO_ROOM, bank.searchWriteArea(id(0), 11 * UNIT));
    EXPECT_TRUE(bank.records().empty());
    EXPECT_EQ(static_cast<std::uint32_t>(START), bank.searchWriteArea(id(0), 10 * UNIT));
}

TEST_F(Bank, RangeAtAddressZeroIsRoom) {
    bank.setMemoryArea(0, 10 * UNIT);
    for (int p = 0; p < 3; ++p) {
        bank.searchWriteArea(id(p), 3 * UNIT);
        bank.setBankData(id(p), nullptr);
    }
    bank.sendBankData(id(2));
    // The wrap to 0 is blocked by nothing, but a run starting at 0 found by a fallback must count too.
    bank.sendBankData(id(1));
    ASSERT_EQ(0u, bank.searchWriteArea(id(3), 3 * UNIT));
    EXPECT_EQ(BANK_RESERVE, bank.records().back().state);
    bank.setBankData(id(3), nullptr);
    bank.sendBankData(id(3));
    bank.getBankData(6 * UNIT, 3 * UNIT); // GOP 2 comes back
    // The reverse fallback now takes GOP 2's range.
    EXPECT_EQ(static_cast<std::uint32_t>(6 * UNIT), bank.searchWriteArea(id(-5), 3 * UNIT));
}

TEST_F(Bank, SentListKeepsTheNewestFive) {
    for (int p = 0; p < 6; ++p) {
        bank.searchWriteArea(id(p), UNIT);
        bank.setBankData(id(p), nullptr);
        ASSERT_EQ(0, bank.sendBankData(id(p)));
    }
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(id(5 - k), bank.getSendGopId(k));
    EXPECT_EQ(NO_ROOM, bank.getSendGopId(5));
    EXPECT_EQ(NO_ROOM, bank.getSendGopId(-1));
    EXPECT_EQ(1, bank.sendBankData(id(40)));
}

TEST_F(Bank, AllReadKeepsReservationsAndEmptiesTheSentList) {
    bank.searchWriteArea(id(0), UNIT);
    bank.searchWriteArea(id(1), UNIT);
    DecCmdInfo command{};
    command.body[6 - 4] = START;
    command.body[7 - 4] = UNIT;
    command.body[12 - 4] = 0x1234;
    bank.setBankData(id(0), &command);
    bank.sendBankData(id(0));
    bank.setAllRead();
    EXPECT_EQ(NO_ROOM, bank.getSendGopId(0));
    EXPECT_EQ(BANK_READ, bank.records()[0].state);
    EXPECT_EQ(BANK_RESERVE, bank.records()[1].state);
    DecCmdInfo out{};
    EXPECT_EQ(0, bank.searchBankData(id(0), &out));
    EXPECT_EQ(0x1234u, out.body[12 - 4]);
    // Data never written is prepared again.
    EXPECT_EQ(1, bank.searchBankData(id(1), &out));
}

class BankDump : public testing_support::TempRoot {};

TEST_F(BankDump, FourLinesOneColumnPerRecord) {
    char* previous = getcwd(nullptr, 0);
    ASSERT_EQ(0, chdir(tempRoot.root().c_str()));
    CBankMng bank;
    bank.setMemoryArea(START, END);
    bank.printBankStatus();
    bank.searchWriteArea(0x8000FFFFu, UNIT); // low 16 bits read as -1
    bank.searchWriteArea(0x80010001u, UNIT);
    bank.setBankData(0x80010001u, nullptr);
    bank.printBankStatus();
    std::ifstream in("bank.log");
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_EQ(0, chdir(previous));
    free(previous);
    EXPECT_EQ("\n\n\n\n\n"
              "        -1          1 \n"
              "   RESERVE      WRITE \n"
              "0x00400000 0x00500000 \n"
              "0x00100000 0x00100000 \n\n",
              text.str());
}

// Random placements, writes, sends and echoes; after every step no two records overlap, none leaves
// the area, and no record the decoder holds has moved or gone.
TEST(BankRandom, InvariantHoldsAfterEveryStep) {
    std::mt19937 rng(2525);
    CBankMng bank;
    bank.setMemoryArea(START, END);
    int forward = 0, backward = 0;
    for (int step = 0; step < 20000; ++step) {
        std::map<std::uint32_t, std::pair<int, int>> held;
        for (const auto& r : bank.records())
            if (r.state == BANK_SEND)
                held[r.gopId] = {r.address(), r.length()};
        const int op = static_cast<int>(rng() % 10);
        std::uint32_t gop = 0;
        if (op < 5) {
            const bool reverse = rng() % 4 == 0;
            gop = reverse ? id(--backward) : id(++forward);
            const int size = static_cast<int>(1 + rng() % 40) * (UNIT / 16);
            const std::uint32_t at = bank.searchWriteArea(gop, size);
            if (at != NO_ROOM) {
                ASSERT_GE(static_cast<std::int64_t>(at), START) << step;
                ASSERT_LE(static_cast<std::int64_t>(at) + size, END) << step;
            }
        } else if (!bank.records().empty()) {
            const auto& pick = bank.records()[rng() % bank.records().size()];
            const std::uint32_t gopId = pick.gopId;
            const int address = pick.address(), length = pick.length();
            if (op < 7)
                bank.setBankData(gopId, nullptr);
            else if (op < 9)
                bank.sendBankData(gopId);
            else
                bank.getBankData(address, length);
            if (op == 9 && rng() % 50 == 0)
                bank.setAllRead();
            held.clear(); // an echo or a read-all may release what the decoder held
        }
        const auto& records = bank.records();
        for (size_t a = 0; a < records.size(); ++a) {
            const std::int64_t s = records[a].address(), e = s + records[a].length();
            ASSERT_GE(s, START) << step;
            ASSERT_LE(e, END) << step;
            for (size_t b = a + 1; b < records.size(); ++b) {
                const std::int64_t s2 = records[b].address(), e2 = s2 + records[b].length();
                ASSERT_FALSE(s < e2 && s2 < e)
                    << "step " << step << ": records " << a << " and " << b << " overlap";
            }
        }
        for (const auto& [gopId, range] : held) {
            bool found = false;
            for (const auto& r : records)
                found |= r.gopId == gopId && r.state == BANK_SEND && r.address() == range.first &&
                         r.length() == range.second;
            ASSERT_TRUE(found) << "step " << step << ": a record with the decoder moved";
        }
    }
}

} // namespace
