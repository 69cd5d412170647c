// The ports' format reports from the inside: a signal a test gives an input (no signal, a mismatch) is
// reported at once and kept across a change of the system format, until the input is given the system
// format again.
#include "EmNotify.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

using namespace avsim;

struct Heard {
    std::vector<std::pair<unsigned, unsigned>> got;
    unsigned char buffer[24] = {};
    CallBackParam param{};
    static int take(CallBackParam* p) {
        unsigned code, detail;
        std::memcpy(&code, p->buffer + 16, 4);
        std::memcpy(&detail, p->buffer + 20, 4);
        static_cast<Heard*>(p->parameter)->got.emplace_back(code, detail);
        return 1;
    }
    Heard() {
        param.parameter = this;
        param.buffer = buffer;
        param.bufferSize = sizeof buffer;
        EmNotify::registerFor(this, &Heard::take, &param);
    }
    ~Heard() { EmNotify::registerFor(this, nullptr, nullptr); }
};

TEST(EmNotify, ASignalATestGivesAnInputHoldsUntilItIsGivenTheSystemFormatAgain) {
    EmNotify::reset(_VFMT_1920_1080_60I);
    Heard heard;
    const std::uint32_t krb512 = J4AvioBoardWord(J4AVIO_DEVICE_KRB512);
    EmNotify::setInputSignal(0, 251); // not configured yet: nothing to report
    EXPECT_TRUE(heard.got.empty());
    EmNotify::configure(krb512, 0xFD, 0x05, 0);
    EmNotify::setInputSignal(0, 252);
    EmNotify::setSystemFormat(_VFMT_1920_1080_50I);
    EmNotify::setInputSignal(0, -1);
    using Reports = std::vector<std::pair<unsigned, unsigned>>;
    EXPECT_EQ(
        heard.got,
        (Reports{
            {0x44000001u, 0xFB00u}, {0x44000001u, 0xFC00u}, {0x44000001u, 0xFC00u}, {0x44000001u, 0x0300u}}));
    // Another input, or one out of range, leaves IN1 alone.
    heard.got.clear();
    EmNotify::setInputSignal(1, 251);
    EmNotify::setInputSignal(6, 251);
    EXPECT_TRUE(heard.got.empty());
    EmNotify::reset(_VFMT_1920_1080_60I);
}

} // namespace
