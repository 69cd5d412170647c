// What the generated stubs share beyond packing: blocks of fixed-size elements, lists of packed
// records inside one raw, batch windows, and the records of in-process calls.
#pragma once

#include <ptc/MsgPack.h>
#include <ptc/PTC.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace PTC {

// The number of elements to read from a block: an announced count (negative: none announced) is
// bounded by what the block holds, min(count, length / elemSize). Any difference between the two, or
// bytes that are no whole element, is logged under where.
long boundedCount(const char* where, long announced, unsigned long length, unsigned long elemSize);

// A list of packed records that ended before its announced count (cut short or broken): logged.
void logListShort(const char* where, long announced, long present, const char* why);

// A batch window from outside: position and count not negative, and position + count within the
// announced total. Otherwise the reader fails and the call is dropped.
bool checkBatch(PayloadReader& reader, const char* where, int64_t pos, int64_t num, int64_t total);

// A batch reply's window as its client checks it: start, items read and what remains are not negative,
// and no item lies at or past the total the list was last announced with (announced < 0: none yet).
// An empty window anywhere is a batch asked for past the end, answered with nothing: it is kept.
// Returns what is wrong with the window, or null when it is inside its list.
const char* windowFault(int64_t pos, int64_t num, int64_t remain, int64_t announced);

// The buffer a proxy packs one call's arguments into. It is the calling thread's own and keeps its
// room from call to call, so that a call costs no allocation; a call packed while that buffer is in
// use (one made from inside another call's sending) gets a buffer of its own. The bytes last until
// the CallBuffer goes; a sender copies them before it returns.
class CallBuffer {
public:
    // Room a call's arguments usually fit in; a larger call grows the buffer from there.
    static constexpr unsigned long kRoom = 512;
    // A buffer grown past this for one large call is given back afterwards rather than kept.
    static constexpr unsigned long kKeep = 32768;

    CallBuffer();
    ~CallBuffer();
    CallBuffer(const CallBuffer&) = delete;
    CallBuffer& operator=(const CallBuffer&) = delete;

    simplebuffer& get() { return *mBuffer; }
    // Whether this call packs into the thread's own buffer (false: a nested call's own one).
    bool shared() const { return mShared; }

private:
    simplebuffer* mBuffer;
    simplebuffer mOwn;
    bool mShared;
};

// Elements of a block of 32-bit integers: four bytes each, little-endian, not MessagePack items.
inline void putLE32(unsigned char* out, int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<unsigned char>(v >> (8 * i));
}
inline int32_t getLE32(const unsigned char* in) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(in[i]) << (8 * i);
    return static_cast<int32_t>(v);
}

// In-process records. A pointer to an interface (a class with virtual functions) travels as its
// address; a pointer to a plain record travels as a copy of the record. The copy is a byte array of
// its own, so the caller keeps what it passed, and the receiver frees the copy with delete[].
template <typename T> struct LocalRecord {
    static constexpr bool kAddress = std::is_polymorphic<T>::value;
    static constexpr long kSize = kAddress ? static_cast<long>(sizeof(T*)) : static_cast<long>(sizeof(T));
    static_assert(kAddress || std::is_trivially_copyable<T>::value,
                  "an in-process record travels byte for byte: it must be trivially copyable");

    // A fresh byte array for the call, or none for a record pointer that is null.
    static unsigned char* make(T* value, long& length) {
        length = 0;
        if (!kAddress && !value)
            return nullptr;
        auto* bytes = new unsigned char[kSize];
        if (kAddress)
            std::memcpy(bytes, &value, sizeof value);
        else
            std::memcpy(bytes, static_cast<const void*>(value), sizeof(T));
        length = kSize;
        return bytes;
    }
};

// The receiving side of one in-process record: a copy of the event's bytes, so the target never sees
// the receiver's array (and no misaligned or differently typed access to it).
template <typename T> class LocalArg {
public:
    bool read(const Event* event) {
        if (!event || !event->payload || event->payloadLength != LocalRecord<T>::kSize)
            return false;
        if constexpr (LocalRecord<T>::kAddress) {
            std::memcpy(&mPointer, event->payload, sizeof mPointer);
        } else {
            std::memcpy(static_cast<void*>(&mRecord), event->payload, sizeof(T));
            mPointer = &mRecord;
        }
        return true;
    }
    T* get() const { return mPointer; }

private:
    T* mPointer = nullptr;
    typename std::conditional<LocalRecord<T>::kAddress, char, T>::type mRecord{};
};

} // namespace PTC
