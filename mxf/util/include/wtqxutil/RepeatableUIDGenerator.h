// Instance UIDs that repeat for the same material: random-UID generation whose engines are seeded
// from a hash of the material package UMID, so writing a material's header metadata twice gives the
// same instance UIDs in the same order.
#pragma once

#include <wtqx/MXFUIDGenerator.h>
#include <wtqx/UMID.h>

#include <boost/shared_ptr.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace util {

// The two results of the lookup3 hash's two-result form over length bytes; c and b carry the
// initial values in and the results out.
void hashlittle2(void const* key, std::size_t length, uint32_t& c, uint32_t& b);

// The minimal standard linear congruential engine (multiplier 16807, modulus 2^31 - 1). The recording
// library takes a seed as a signed 32-bit number and keeps the signed remainder (a seed of 2^31 or
// more then runs as the seed minus 2); the append tool takes it as unsigned. Both are kept so that
// each deliverable's files keep their instance UIDs.
class minstd_engine {
public:
    enum SeedMode { unsigned_seed, signed_seed };
    static constexpr int64_t modulus = 2147483647;

    explicit minstd_engine(uint32_t seed = 1, SeedMode mode = unsigned_seed) : mode_(mode) {
        this->seed(seed);
    }
    void seed(uint32_t s);
    uint32_t operator()();
    static constexpr uint32_t min() { return 1; }
    static constexpr uint32_t max() { return 2147483646; }

private:
    SeedMode mode_;
    int64_t state_ = 1;
};

// Engines used in turn: each draw uses the engine at the index and moves the index on.
template <class E> class rng_vector {
public:
    explicit rng_vector(std::vector<E> engines) : engines_(std::move(engines)) {}
    uint32_t operator()() {
        E& engine = engines_.at(index_); // an empty list is an out-of-range error
        index_ = (index_ + 1) % engines_.size();
        return engine();
    }
    std::vector<E>& engines() { return engines_; }
    std::size_t index() const { return index_; }

private:
    std::vector<E> engines_;
    std::size_t index_ = 0;
};

// Random (version 4) UIDs drawn byte by byte from an engine list and masked.
template <class E> class WTQXRandomUIDGeneratorBase : public MXFUIDGenerator {
public:
    WTQXRandomUIDGeneratorBase(std::array<unsigned char, 16> const& mask,
                               boost::shared_ptr<rng_vector<E>> engines)
        : mask_(mask), engines_(std::move(engines)) {}

    MXFUID create() override {
        std::array<unsigned char, 16> bytes;
        for (std::size_t i = 0; i < 16; ++i)
            bytes[i] = static_cast<unsigned char>(draw() ^ mask_[i]);
        (void)(*engines_)(); // every UID takes 17 draws
        bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
        bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
        return MXFUID(bytes);
    }

    rng_vector<E>& engines() { return *engines_; }

private:
    // A value of 0 to 255 from an engine of range 1 to 2147483646, as the small-range mapping of
    // the random library gives it: the divisor is 1024.
    unsigned char draw() { return static_cast<unsigned char>((((*engines_)() - E::min()) / 1024) % 256); }

    std::array<unsigned char, 16> mask_;
    boost::shared_ptr<rng_vector<E>> engines_;
};

class RepeatableUIDGenerator : public WTQXRandomUIDGeneratorBase<minstd_engine> {
public:
    // The mask of every repeatable instance UID, the same in the append tool and the recording library.
    static std::array<unsigned char, 16> const seedUID;

    using WTQXRandomUIDGeneratorBase<minstd_engine>::WTQXRandomUIDGeneratorBase;
};

boost::shared_ptr<MXFUIDGenerator>
createRepeatableInstanceUIDGenerator(UMID const& umid,
                                     minstd_engine::SeedMode mode = minstd_engine::unsigned_seed);

} // namespace util

using util::createRepeatableInstanceUIDGenerator;
