// Seeded random property maps through every core set factory: wrong lengths, batch headers announcing
// far more items than the value holds, missing items and unknown keys end in reports, never in a crash
// or an allocation beyond the bytes present.
#include "CoreFactories.h"

#include <random>

using namespace kittest;

namespace {

std::vector<unsigned char> randomValue(std::mt19937& rng) {
    std::uniform_int_distribution<int> pick(0, 9), byte(0, 255);
    std::vector<unsigned char> v;
    auto fill = [&](std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            v.push_back(static_cast<unsigned char>(byte(rng)));
    };
    auto word = [&](uint32_t w) {
        for (int i = 3; i >= 0; --i)
            v.push_back(static_cast<unsigned char>(w >> (8 * i)));
    };
    switch (pick(rng)) {
    case 0: // nothing at all
        break;
    case 1: // a size one of the value types has, or one byte off it
        fill(std::vector<std::size_t>{1, 2, 4, 8, 10, 16, 32, 64}[static_cast<std::size_t>(pick(rng)) % 8] +
             1 - static_cast<std::size_t>(pick(rng) % 3));
        break;
    case 2: // a batch header announcing a huge count
        word(0xFFFFFFFFu);
        word(16);
        fill(static_cast<std::size_t>(pick(rng)) * 16);
        break;
    case 3: // a batch of UIDs, whole or cut
    {
        uint32_t const n = static_cast<uint32_t>(pick(rng));
        word(n);
        word(16);
        fill(n * 16 - (n != 0 && pick(rng) % 2 ? 1 : 0));
        break;
    }
    case 4: // item sizes that do not fit the item type
        word(2);
        word(static_cast<uint32_t>(pick(rng)));
        fill(static_cast<std::size_t>(byte(rng)) % 40);
        break;
    case 5: // odd-length text
        fill(static_cast<std::size_t>(byte(rng)) | 1u);
        break;
    default:
        fill(static_cast<std::size_t>(byte(rng)) % 80);
    }
    return v;
}

} // namespace

class FactoryMutations : public ::testing::TestWithParam<int> {};

TEST_P(FactoryMutations, EndInReports) {
    std::mt19937 rng(static_cast<unsigned>(GetParam()) * 7919u + 17u);
    auto const errors = boost::make_shared<CodedErrorHandler>();
    std::size_t reports = 0, coded = 0;
    for (FactoryPtr const& f : concreteFactories()) {
        f->setErrorHandler(errors);
        std::vector<KLVKey> keys;
        for (auto const& p : f->getSetPrimer())
            keys.push_back(p.first);
        keys.push_back(key("06.0E.2B.34.01.01.01.07.0E.0E.0E.0E.00.00.00.07"));
        for (int round = 0; round < 60; ++round) {
            MXFPropertyMap properties;
            for (KLVKey k : keys) {
                if (rng() % 3 == 0)
                    continue; // missing
                if (rng() % 8 == 0)
                    k[7] = static_cast<unsigned char>(rng()); // another version of the label
                properties[k] = randomValue(rng);
            }
            errors->reports.clear();
            MXFParsedObject parsed;
            ASSERT_NO_THROW(parsed = f->parse(MXFPrimedSet{f->getSetKey(), properties}));
            ASSERT_TRUE(parsed.object);
            reports += errors->reports.size();
            // References stay pending, so a set with a required one cannot be coded; that is the one
            // failure coding may give.
            try {
                f->code(parsed.object);
                ++coded;
            } catch (util::assertion_failure const& e) {
                EXPECT_NE(std::string(e.what()).find(" is present"), std::string::npos) << e.what();
            }
        }
    }
    EXPECT_GT(reports, 100u);
    EXPECT_GT(coded, 100u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, FactoryMutations, ::testing::Range(1, 9));
