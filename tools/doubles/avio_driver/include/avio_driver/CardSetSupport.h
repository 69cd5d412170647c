// A card set behind the driver double, reached through the library object as every card user reaches
// it: the core re-opens the node with the double installed, and closes it again at the end. Shared by
// the card library's tests and the card sinks' tests.
#pragma once

#include <avio_driver/J4AvioTestSupport.h>

#include <j4avio_seam/CoreSession.h>

#include <J4Avio/IJ4AvioLib.h>

#include <endian.h>

#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

namespace j4avio_test {

// Frame-log area as the board leaves it (12288 bytes: firmware log, status blocks, records), with
// records in big-endian words.
struct LogRecord {
    LogRecord(std::uint32_t seq, std::uint32_t tc = 0, std::uint8_t row = 2, std::uint8_t f = 0x11)
        : sequence(seq), bcd(tc), format(row), flags(f) {}
    std::uint32_t sequence;
    std::uint32_t bcd;
    std::uint8_t format; // VidFmt row
    std::uint8_t flags;
    std::vector<std::pair<int, std::uint32_t>> bigEndianWords; // byte offset, value
    std::vector<std::pair<int, std::uint32_t>> storedWords;
    std::vector<std::pair<int, std::uint8_t>> bytes;
};

inline std::vector<std::uint8_t> frameLogArea(const std::vector<LogRecord>& records) {
    std::vector<std::uint8_t> area(12288, 0);
    for (size_t i = 0; i < records.size() && i < 16; ++i) {
        std::uint8_t* r = area.data() + 8192 + 256 * i;
        std::uint8_t* s = area.data() + 4096 + 256 * i;
        const LogRecord& rec = records[i];
        auto put = [](std::uint8_t* at, std::uint32_t v) { memcpy(at, &v, 4); };
        put(r + 0, htobe32(rec.sequence + 1000));
        put(r + 4, htobe32(rec.sequence));
        put(r + 8, htobe32(rec.bcd));
        r[12] = rec.format;
        r[13] = 2;
        r[14] = rec.flags;
        for (auto& w : rec.bigEndianWords)
            put(r + w.first, htobe32(w.second));
        for (auto& w : rec.storedWords)
            put(r + w.first, w.second);
        for (auto& b : rec.bytes)
            r[b.first] = b.second;
        put(s + 4, htobe32(rec.sequence)); // the status block of the same frame
        s[200] = 0x5A;
    }
    return area;
}

class CardSet : public DriverTest {
protected:
    // Boards by slot (0 = empty).
    void install(std::initializer_list<std::uint16_t> boards) {
        int slot = 0;
        for (std::uint16_t id : boards)
            driver.setBoard(slot++, id);
        driver.setDriverVersion("2.0.7");
        j4avio::openCore();
        lib = CreateJ4AvioLib(_VFMT_1920_1080_60I);
        ASSERT_TRUE(lib);
    }
    void TearDown() override {
        lib.reset();
        j4avio::closeCore();
    }
    // The listed row of a slot with the given index.
    _J4AvioResource row(int slot, int index) {
        std::vector<_J4AvioResource> list;
        EXPECT_EQ(0, lib->GetResourceList(&list));
        for (auto& r : list)
            if (r.slotNumber == slot && r.index == index)
                return r;
        ADD_FAILURE() << "no row " << slot << "/" << index;
        return _J4AvioResource{};
    }
    std::vector<avio_double::Command> sent(std::uint16_t code) const {
        std::vector<avio_double::Command> out;
        for (auto& c : driver.commands())
            if ((c.header.command & 0xFFFF) == code)
                out.push_back(c);
        return out;
    }
    boost::shared_ptr<J4Avio::IJ4AvioLib> lib;
};

} // namespace j4avio_test
