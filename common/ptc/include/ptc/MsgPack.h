// Payload packing: MessagePack in its earlier raw form (no str8, bin or ext), values packed one after
// another with no enclosing array. Writers append to a growable simplebuffer; the decoder reads one
// value at a time, bounded by the bytes that remain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct simplebuffer {
    unsigned long size; // bytes in use
    unsigned char* data;
    unsigned long alloc; // 0 when the buffer does not own its bytes
};

void* myMalloc(size_t size);
void myFree(void* p);

class CSimpleBuffer {
public:
    typedef void* (*AllocateFn)(size_t);
    typedef void (*FreeFn)(void*);

    static void simplebuffer_system_init(unsigned long unit, AllocateFn allocate, FreeFn release);
    static void simplebuffer_init(simplebuffer* buffer, void* data, unsigned long length);
    // Reserves n bytes at the end; none (buffer unchanged) when it cannot grow.
    static unsigned char* simplebuffer_checksize(simplebuffer* buffer, unsigned long n);
    // Makes room for n more bytes at once, so that the appends up to them allocate nothing (each
    // growth is otherwise an allocation and a copy of the bytes so far); size stays. False (buffer
    // unchanged) when it cannot grow.
    static bool simplebuffer_reserve(simplebuffer* buffer, unsigned long n);
    static bool simplebuffer_write(simplebuffer* buffer, const void* bytes, unsigned long length);
    static unsigned char* simplebuffer_release(simplebuffer* buffer);
    static void simplebuffer_destroy(simplebuffer* buffer);
};

// Writers into a caller's array with room; each returns the bytes written.
class CPack {
public:
    static size_t pack_nil(unsigned char* out);
    static size_t pack_bool(unsigned char* out, bool v);
    static size_t pack_fixuint(unsigned char* out, uint8_t v);
    static size_t pack_uint8(unsigned char* out, uint8_t v);
    static size_t pack_uint16(unsigned char* out, uint16_t v);
    static size_t pack_uint32(unsigned char* out, uint32_t v);
    static size_t pack_uint64(unsigned char* out, uint64_t v);
    static size_t pack_fixint(unsigned char* out, int8_t v);
    static size_t pack_int8(unsigned char* out, int8_t v);
    static size_t pack_int16(unsigned char* out, int16_t v);
    static size_t pack_int32(unsigned char* out, int32_t v);
    static size_t pack_int64(unsigned char* out, int64_t v);
    static size_t pack_uint(unsigned char* out, uint32_t v);
    static size_t pack_int(unsigned char* out, int32_t v);
    static size_t pack_float(unsigned char* out, float v);
    static size_t pack_double(unsigned char* out, double v);
    static size_t pack_raw_header(unsigned char* out, uint32_t length);
    static size_t pack_raw(unsigned char* out, const void* bytes, uint32_t length);
    static size_t pack_array_header(unsigned char*, uint32_t) { return 0; }
    static size_t pack_map_header(unsigned char*, uint32_t) { return 0; }
};

// Appenders; false (buffer unchanged) when the buffer cannot grow.
class CPack_Simplebuffer {
public:
    static bool pack_simplebuffer_nil(simplebuffer* b);
    static bool pack_simplebuffer_bool(simplebuffer* b, bool v);
    static bool pack_simplebuffer_fixuint(simplebuffer* b, uint8_t v);
    static bool pack_simplebuffer_uint8(simplebuffer* b, uint8_t v);
    static bool pack_simplebuffer_uint16(simplebuffer* b, uint16_t v);
    static bool pack_simplebuffer_uint32(simplebuffer* b, uint32_t v);
    static bool pack_simplebuffer_uint64(simplebuffer* b, uint64_t v);
    static bool pack_simplebuffer_fixint(simplebuffer* b, int8_t v);
    static bool pack_simplebuffer_int8(simplebuffer* b, int8_t v);
    static bool pack_simplebuffer_int16(simplebuffer* b, int16_t v);
    static bool pack_simplebuffer_int32(simplebuffer* b, int32_t v);
    static bool pack_simplebuffer_int64(simplebuffer* b, int64_t v);
    static bool pack_simplebuffer_uint(simplebuffer* b, uint32_t v);
    static bool pack_simplebuffer_int(simplebuffer* b, int32_t v);
    static bool pack_simplebuffer_float(simplebuffer* b, float v);
    static bool pack_simplebuffer_double(simplebuffer* b, double v);
    static bool pack_simplebuffer_raw_header(simplebuffer* b, uint32_t length);
    static bool pack_simplebuffer_raw(simplebuffer* b, const void* bytes, uint32_t length);
    // UTF-8 text with its terminating NUL, as one raw. A string that is not valid text packs as an
    // empty one (A1 00), with a log line.
    static bool pack_simplebuffer_wstring(simplebuffer* b, const std::wstring& text);
    static bool pack_simplebuffer_array_header(simplebuffer*, uint32_t) { return false; }
};

enum UnpackType : uint32_t {
    UNPACK_NIL = 0,
    UNPACK_BOOL = 1,
    UNPACK_INT = 2,
    UNPACK_UINT = 3,
    UNPACK_FLOAT = 4,
    UNPACK_DOUBLE = 5,
    UNPACK_RAW = 6,
};

struct unpack_info_t {
    uint32_t type;
    uint64_t value; // bool, integer (sign- or zero-extended), float/double bit pattern, raw length
    unsigned char* raw;
};

class CUnpack {
public:
    // Decodes the value at data, reading at most remaining bytes; the bytes it took (a raw's contents
    // included), or 0 with info unchanged for a byte of no known form or a value cut short.
    static unsigned long unpack(unpack_info_t* info, unsigned char* data, unsigned long remaining);
};

// Multibyte (UTF-8) text of a decoded raw to a wide string; the text ends at its first NUL.
// The checked form is false for text that is not valid UTF-8.
bool s2ws(const char* text, unsigned long length, std::wstring& out);
std::wstring s2ws(char* text, unsigned long length);

namespace PTC {

// Reads the items of one payload in order, each of the class its member expects. The first error
// (a value cut short, an unknown form, a value of another class, text that is not UTF-8) sticks: every
// later read fails too, and the call is to be dropped.
class PayloadReader {
public:
    PayloadReader(const unsigned char* data, long length);

    bool readInt(int64_t& value);   // any integer form or a boolean
    bool readUInt(uint64_t& value); // the same, as unsigned bits
    bool readBool(bool& value);     // the same; the low byte, non-zero is true
    bool readFloat(float& value);   // float or double
    bool readDouble(double& value); // float or double
    bool readRaw(const unsigned char*& bytes, unsigned long& length);
    bool readRaw(std::string& bytes);
    bool readWString(std::wstring& value);

    template <typename T> bool readIntAs(T& value) {
        int64_t v;
        if (!readInt(v))
            return false;
        value = static_cast<T>(v);
        return true;
    }

    // Fails the read with a reason of the caller's (printf form); the first failure sticks.
    bool reject(const char* format, ...) __attribute__((format(printf, 2, 3)));

    bool ok() const { return !mFailed; }
    const char* error() const { return mError; }
    long offset() const { return mOffset; }
    long remaining() const { return mLength - mOffset; }

private:
    bool next(unpack_info_t& info);
    bool fail(const char* why);

    const unsigned char* mData;
    long mLength;
    long mOffset = 0;
    bool mFailed = false;
    char mError[160] = "";
};

} // namespace PTC
