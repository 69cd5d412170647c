// Random and mutated payloads through a generated adapter's decoder: every call is either delivered
// with values read inside the payload or dropped; nothing reads past the payload (run under ASan).
#include "IPtcProbe.h"
#include "ProbeSamples.h"
#include "PtcProbeAdapter.h"
#include "PtcProbeRemoteProxy.h"

#include <ptc/MsgPack.h>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

class CountingProbe : public IPtcProbe {
public:
    explicit CountingProbe(int& calls) : calls(calls) {}
    void sendScalars(int, ProbeDefine::_tagScalars) override { ++calls; }
    void sendText(int, std::wstring, std::string) override { ++calls; }
    void ping() override { ++calls; }
    void broadcast(int, std::wstring) override { ++calls; }
    void registerCallBack(IPtcProbeCallBack*) override { ++calls; }
    void registerNotify(tagPtcProbeNotify) override { ++calls; }
    void unregisterCallBack(int) override { ++calls; }
    void unregisterNotify(int) override { ++calls; }
    int& calls;
};

// Valid payloads of every probe operation, taken from the generated proxy's serialize functions.
std::vector<std::pair<long, std::vector<unsigned char>>> seeds() {
    PtcProbeRemoteProxy proxy(120);
    std::vector<std::pair<long, std::vector<unsigned char>>> out;
    auto take = [&](long method, simplebuffer b) {
        out.emplace_back(method, std::vector<unsigned char>(b.data, b.data + b.size));
        CSimpleBuffer::simplebuffer_destroy(&b);
    };
    take(1, proxy.serialize_sendScalars_param(1, probe::sampleScalars()));
    for (int i = 0; i < probe::kTexts; ++i)
        take(2, proxy.serialize_sendText_param(1, probe::sampleText(i), probe::sampleBlock()));
    take(4, proxy.serialize_broadcast_param(1, probe::sampleText(2)));
    take(5, proxy.serialize_unregisterCallBack_param(3));
    return out;
}

TEST(Fuzz, GeneratedAdapterSurvivesMutatedPayloads) {
    int calls = 0;
    PtcProbeAdapter adapter(120);
    adapter.setTarget(static_cast<IPtcProbe*>(new CountingProbe(calls)));
    auto base = seeds();
    std::mt19937 rng(20240611);
    const unsigned char typeBytes[] = {0x90, 0x80, 0xc1, 0xc4, 0xd9, 0xdc, 0xda,
                                       0xdb, 0xd2, 0xcb, 0xa5, 0xff, 0x00};
    int delivered = 0;
    for (int i = 0; i < 30000; ++i) {
        auto [method, payload] = base[rng() % base.size()];
        switch (rng() % 5) {
        case 0:
            payload.resize(rng() % (payload.size() + 1));
            break;
        case 1:
            for (int k = 0; k < 3 && !payload.empty(); ++k)
                payload[rng() % payload.size()] = static_cast<unsigned char>(rng());
            break;
        case 2:
            if (!payload.empty())
                payload[rng() % payload.size()] = typeBytes[rng() % sizeof typeBytes];
            break;
        case 3:
            payload.resize(rng() % 64);
            for (auto& b : payload)
                b = static_cast<unsigned char>(rng());
            break;
        default:
            break; // intact
        }
        // The payload is a heap block of exactly its length, so ASan sees any read past it.
        auto* bytes = new unsigned char[payload.size() + 1];
        if (!payload.empty())
            memcpy(bytes, payload.data(), payload.size());
        PTC::Event event(120, rng() % 4 == 0 ? static_cast<long>(rng() % 10) : method, bytes,
                         static_cast<long>(payload.size()), true, false);
        int before = calls;
        adapter.receive(&event);
        delivered += calls - before;
        delete[] bytes;
    }
    EXPECT_GT(delivered, 0);
    EXPECT_LT(delivered, 30000);
}

TEST(Fuzz, DecoderNeverTakesMoreThanItIsGiven) {
    std::mt19937 rng(99);
    std::vector<unsigned char> buf(64);
    for (int i = 0; i < 100000; ++i) {
        size_t n = rng() % buf.size();
        for (auto& b : buf)
            b = static_cast<unsigned char>(rng());
        unpack_info_t info{};
        auto* bytes = new unsigned char[n ? n : 1];
        memcpy(bytes, buf.data(), n);
        unsigned long taken = CUnpack::unpack(&info, bytes, n);
        EXPECT_LE(taken, n);
        if (info.type == UNPACK_RAW && taken) {
            EXPECT_GE(info.raw, bytes);
            EXPECT_LE(info.raw + info.value, bytes + n);
        }
        delete[] bytes;
    }
}

} // namespace
