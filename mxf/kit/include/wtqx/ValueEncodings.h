// The byte form of every property value type: internalize (bytes to value) and externalize (value
// appended to bytes). Numbers are big-endian, nothing is padded, and a value must use its bytes
// exactly. Failures throw util::assertion_failure naming the failed check.
//
// Batches (UInt32 count, UInt32 item size, items) announce their size; the announced items must fit
// the bytes present before anything is reserved for them.
#pragma once

#include "MXFValueTypes.h"

#include <wtqx/KLVKey.h>
#include <wtqx/MXFUID.h>
#include <wtqx/UMID.h>
#include <wtqx/util/assertion.h>

#include <algorithm>
#include <cstdint>

#include <string>
#include <vector>

// Private to the kit: hidden even where a template argument is an exported type.
#pragma GCC visibility push(hidden)

namespace mxfutil {

typedef std::vector<unsigned char> Bytes;

template <class T> void internalize(Bytes const& bytes, T& value);
template <class T> void externalize(T const& value, Bytes& bytes, bool clear);

#define MXFUTIL_VALUE_TYPE(T)                                                                                \
    template <> __attribute__((visibility("hidden"))) void internalize<T>(Bytes const& bytes, T& value);     \
    template <>                                                                                              \
    __attribute__((visibility("hidden"))) void externalize<T>(T const& value, Bytes& bytes, bool clear);

MXFUTIL_VALUE_TYPE(unsigned char)
MXFUTIL_VALUE_TYPE(signed char)
MXFUTIL_VALUE_TYPE(bool)
MXFUTIL_VALUE_TYPE(unsigned short)
MXFUTIL_VALUE_TYPE(short)
MXFUTIL_VALUE_TYPE(unsigned int)
MXFUTIL_VALUE_TYPE(int)
MXFUTIL_VALUE_TYPE(long)
MXFUTIL_VALUE_TYPE(unsigned long)
MXFUTIL_VALUE_TYPE(MXFRational)
MXFUTIL_VALUE_TYPE(MXFTimestamp)
MXFUTIL_VALUE_TYPE(MXFProductVersion)
MXFUTIL_VALUE_TYPE(KLVKey)
MXFUTIL_VALUE_TYPE(MXFUID)
MXFUTIL_VALUE_TYPE(UMID)
MXFUTIL_VALUE_TYPE(std::wstring)
MXFUTIL_VALUE_TYPE(std::string)
MXFUTIL_VALUE_TYPE(RGBALayout)
MXFUTIL_VALUE_TYPE(std::vector<unsigned char>)
MXFUTIL_VALUE_TYPE(std::vector<unsigned int>)
MXFUTIL_VALUE_TYPE(std::vector<int>)
MXFUTIL_VALUE_TYPE(std::vector<KLVKey>)
MXFUTIL_VALUE_TYPE(std::vector<MXFUID>)

#undef MXFUTIL_VALUE_TYPE

// Reads a value's fields in order from the start of a byte vector; the building block of the
// conversions, and of coders whose values are made of several fields (primer entries, batches).
class ByteReader {
public:
    explicit ByteReader(Bytes const& bytes) : data_(bytes.data()), size_(bytes.size()), pos_(0) {}
    ByteReader(unsigned char const* data, std::size_t size) : data_(data), size_(size), pos_(0) {}

    unsigned char get();                          // "successful get()"
    void read(unsigned char* out, std::size_t n); // "successful read()"
    void skip(std::size_t n);                     // "successful seekg()"
    uint64_t getBigEndian(unsigned n);            // n bytes, each by get()
    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return size_ - pos_; }
    void finish() const; // "valid external length"

private:
    unsigned char const* data_;
    std::size_t size_;
    std::size_t pos_;
};

// A batch header and its items: each item returned by `readItem` (ByteReader&), at least `minItemSize` bytes,
// its extra bytes skipped. The announced count times the item size must fit what is left.
template <class T, class ReadItem>
void readBatch(ByteReader& in, std::vector<T>& items, std::size_t minItemSize, ReadItem readItem);

void appendBigEndian(Bytes& bytes, uint64_t value, unsigned n);

} // namespace mxfutil

#include <wtqx/ValueEncodings.tcc>

#pragma GCC visibility pop
