// The packing layer over msgpack-c's C API. msgpack-c writes every form we send; what it cannot give
// is our decoder's contract: the type taken from the first byte (a D2 of 5 is a signed value), the
// bit patterns of floats, and the refusal of the later forms (str8, bin, ext) and of containers.
#include <ptc/MsgPack.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/Utf8.h>

#include <msgpack.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <syslog.h>

// ---- buffer ----

void* myMalloc(size_t size) {
    return malloc(size);
}
void myFree(void* p) {
    free(p);
}

namespace {
unsigned long gUnit = 4;
CSimpleBuffer::AllocateFn gAllocate = myMalloc;
CSimpleBuffer::FreeFn gFree = myFree;
} // namespace

void CSimpleBuffer::simplebuffer_system_init(unsigned long unit, AllocateFn allocate, FreeFn release) {
    gUnit = unit;
    gAllocate = allocate ? allocate : myMalloc;
    gFree = release ? release : myFree;
}

void CSimpleBuffer::simplebuffer_init(simplebuffer* buffer, void* data, unsigned long length) {
    buffer->size = data || length ? length : 0;
    buffer->data = static_cast<unsigned char*>(data);
    buffer->alloc = 0;
}

namespace {
// Moves the bytes in use to a new allocation of alloc bytes (a view's memory is never freed).
bool regrow(simplebuffer* buffer, unsigned long alloc) {
    auto* mem = static_cast<unsigned char*>(gAllocate(alloc));
    if (!mem)
        return false;
    if (buffer->size)
        memcpy(mem, buffer->data, buffer->size);
    if (buffer->alloc != 0)
        gFree(buffer->data);
    buffer->data = mem;
    buffer->alloc = alloc;
    return true;
}
} // namespace

unsigned char* CSimpleBuffer::simplebuffer_checksize(simplebuffer* buffer, unsigned long n) {
    unsigned long needed = buffer->size + n;
    if (needed < buffer->size)
        return nullptr;
    if (needed > buffer->alloc) {
        unsigned long grow = n > gUnit ? n : gUnit;
        unsigned long alloc = needed + grow;
        if (alloc < needed || !regrow(buffer, alloc))
            return nullptr;
    }
    unsigned char* p = buffer->data + buffer->size;
    buffer->size = needed;
    return p;
}

bool CSimpleBuffer::simplebuffer_reserve(simplebuffer* buffer, unsigned long n) {
    const unsigned long needed = buffer->size + n;
    if (needed < buffer->size)
        return false;
    return needed <= buffer->alloc || regrow(buffer, needed);
}

bool CSimpleBuffer::simplebuffer_write(simplebuffer* buffer, const void* bytes, unsigned long length) {
    unsigned char* p = simplebuffer_checksize(buffer, length);
    if (!p)
        return false;
    if (length)
        memcpy(p, bytes, length);
    return true;
}

unsigned char* CSimpleBuffer::simplebuffer_release(simplebuffer* buffer) {
    unsigned char* data = buffer->data;
    simplebuffer_init(buffer, nullptr, 0);
    return data;
}

void CSimpleBuffer::simplebuffer_destroy(simplebuffer* buffer) {
    if (buffer->alloc != 0)
        gFree(buffer->data);
    simplebuffer_init(buffer, nullptr, 0);
}

// ---- writers ----

namespace {

struct Cursor {
    unsigned char* p;
    size_t n;
};

int cursorWrite(void* data, const char* buf, size_t len) {
    auto* c = static_cast<Cursor*>(data);
    memcpy(c->p + c->n, buf, len);
    c->n += len;
    return 0;
}

template <typename F> size_t packWith(unsigned char* out, F f) {
    Cursor c{out, 0};
    msgpack_packer pk;
    msgpack_packer_init(&pk, &c, cursorWrite);
    f(&pk);
    return c.n;
}

} // namespace

size_t CPack::pack_nil(unsigned char* o) {
    return packWith(o, [](msgpack_packer* pk) { msgpack_pack_nil(pk); });
}
size_t CPack::pack_bool(unsigned char* o, bool v) {
    return packWith(o, [v](msgpack_packer* pk) { v ? msgpack_pack_true(pk) : msgpack_pack_false(pk); });
}
size_t CPack::pack_fixuint(unsigned char* o, uint8_t v) {
    return packWith(o, [v](msgpack_packer* pk) { msgpack_pack_uint8(pk, v & 0x7f); });
}
size_t CPack::pack_uint8(unsigned char* o, uint8_t v) {
    return packWith(o, [v](msgpack_packer* pk) { msgpack_pack_fix_uint8(pk, v); });
}
size_t CPack::pack_uint16(unsigned char* o, uint16_t v) {
    return packWith(o, [v](msgpack_packer* pk) { msgpack_pack_fix_uint16(pk, v); });
}
size_t CPack::pack_uint32(unsigned char* o, uint32_t v) {
    return packWith(o, [v](msgpack_packer* pk) { msgpack_pack_fix_uint32(pk, v); });
}
size_t CPack::pack_uint64(unsigned char* o, uint64_t v) {
    return packWith(o, [v](msgpack_packer* pk) { msgpack_pack_fix_uint64(pk, v); });
}
size_t CPack::pack_fixint(unsigned char* o, int8_t v) {
    // -32 to -1: the value's own byte.
    o[0] = static_cast<unsigned char>(v);
    return 1;
}
size_t CPack::pack_int8(unsigned char* o, int8_t v) {
    return packWith(o, [v](msgpack_packer* pk) { msgpack_pack_fix_int8(pk, v); });
}
size_t CPack::pack_int16(unsigned char* o, int16_t v) {
    return packWith(o, [v](msgpack_packer* pk) { msgpack_pack_fix_int16(pk, v); });
}
size_t CPack::pack_int32(unsigned char* o, int32_t v) {
    return packWith(o, [v](msgpack_packer* pk) { msgpack_pack_fix_int32(pk, v); });
}
size_t CPack::pack_int64(unsigned char* o, int64_t v) {
    return packWith(o, [v](msgpack_packer* pk) { msgpack_pack_fix_int64(pk, v); });
}
size_t CPack::pack_uint(unsigned char* o, uint32_t v) {
    return packWith(o, [v](msgpack_packer* pk) { msgpack_pack_unsigned_int(pk, v); });
}
size_t CPack::pack_int(unsigned char* o, int32_t v) {
    return packWith(o, [v](msgpack_packer* pk) { msgpack_pack_int(pk, v); });
}
size_t CPack::pack_float(unsigned char* o, float v) {
    return packWith(o, [v](msgpack_packer* pk) { msgpack_pack_float(pk, v); });
}
size_t CPack::pack_double(unsigned char* o, double v) {
    return packWith(o, [v](msgpack_packer* pk) { msgpack_pack_double(pk, v); });
}
size_t CPack::pack_raw_header(unsigned char* o, uint32_t length) {
    return packWith(o, [length](msgpack_packer* pk) { msgpack_pack_v4raw(pk, length); });
}
size_t CPack::pack_raw(unsigned char* o, const void* bytes, uint32_t length) {
    return packWith(o, [bytes, length](msgpack_packer* pk) {
        msgpack_pack_v4raw(pk, length);
        msgpack_pack_v4raw_body(pk, bytes, length);
    });
}

// ---- appenders: pack straight into the buffer's end ----

namespace {
// No form we write takes more bytes than this.
constexpr unsigned long kLongestScalar = 9;

// With room for the longest form the value is packed where it goes (no scratch copy); otherwise
// through a scratch area, so that the buffer grows by exactly the value's bytes, as it always has.
template <typename F> bool appendScalar(simplebuffer* b, F f) {
    if (b->alloc != 0 && b->alloc - b->size >= kLongestScalar) {
        b->size += f(b->data + b->size);
        return true;
    }
    unsigned char scratch[16];
    const size_t n = f(scratch);
    return CSimpleBuffer::simplebuffer_write(b, scratch, n);
}
} // namespace

#define PTC_APPEND(name, type, writer)                                                                       \
    bool CPack_Simplebuffer::name(simplebuffer* b, type v) {                                                 \
        return appendScalar(b, [v](unsigned char* o) { return CPack::writer(o, v); });                       \
    }

bool CPack_Simplebuffer::pack_simplebuffer_nil(simplebuffer* b) {
    return appendScalar(b, CPack::pack_nil);
}
PTC_APPEND(pack_simplebuffer_bool, bool, pack_bool)
PTC_APPEND(pack_simplebuffer_fixuint, uint8_t, pack_fixuint)
PTC_APPEND(pack_simplebuffer_uint8, uint8_t, pack_uint8)
PTC_APPEND(pack_simplebuffer_uint16, uint16_t, pack_uint16)
PTC_APPEND(pack_simplebuffer_uint32, uint32_t, pack_uint32)
PTC_APPEND(pack_simplebuffer_uint64, uint64_t, pack_uint64)
PTC_APPEND(pack_simplebuffer_fixint, int8_t, pack_fixint)
PTC_APPEND(pack_simplebuffer_int8, int8_t, pack_int8)
PTC_APPEND(pack_simplebuffer_int16, int16_t, pack_int16)
PTC_APPEND(pack_simplebuffer_int32, int32_t, pack_int32)
PTC_APPEND(pack_simplebuffer_int64, int64_t, pack_int64)
PTC_APPEND(pack_simplebuffer_uint, uint32_t, pack_uint)
PTC_APPEND(pack_simplebuffer_int, int32_t, pack_int)
PTC_APPEND(pack_simplebuffer_float, float, pack_float)
PTC_APPEND(pack_simplebuffer_double, double, pack_double)
PTC_APPEND(pack_simplebuffer_raw_header, uint32_t, pack_raw_header)
#undef PTC_APPEND

bool CPack_Simplebuffer::pack_simplebuffer_raw(simplebuffer* b, const void* bytes, uint32_t length) {
    unsigned char header[8];
    size_t h = CPack::pack_raw_header(header, length);
    unsigned char* p = CSimpleBuffer::simplebuffer_checksize(b, h + length);
    if (!p)
        return false;
    memcpy(p, header, h);
    if (length)
        memcpy(p + h, bytes, length);
    return true;
}

bool CPack_Simplebuffer::pack_simplebuffer_wstring(simplebuffer* b, const std::wstring& text) {
    // The text is encoded where it goes, after its header: no converted copy on the way.
    // The text ends at its first NUL (the only character that encodes to a zero byte), and the NUL
    // travels with it; a character that is not valid anywhere in the string empties it.
    size_t chars = 0;
    size_t bytes = utf8::encodedSizeToNul(text.data(), text.size(), chars);
    if (bytes == utf8::kInvalid) {
        LOG_EVENT(LOG_ERR, "PTC", 101, "wide string of %zu characters is not valid text; sent empty",
                  text.size());
        bytes = chars = 0;
    }
    const auto length = static_cast<uint32_t>(bytes + 1);
    unsigned char header[8];
    const size_t h = CPack::pack_raw_header(header, length);
    unsigned char* p = CSimpleBuffer::simplebuffer_checksize(b, h + length);
    if (!p)
        return false;
    memcpy(p, header, h);
    utf8::encodeTo(text.data(), chars, reinterpret_cast<char*>(p + h));
    p[h + bytes] = 0;
    return true;
}

// ---- decoder ----

namespace {

uint64_t bigEndian(const unsigned char* p, int n) {
    uint64_t v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | p[i];
    return v;
}

// Forms this encoding knows; everything else (containers, C1, bin, ext, str8, the fixed ext forms)
// is refused before msgpack-c sees it.
bool knownForm(unsigned char b) {
    if (b <= 0x7f || b >= 0xe0)
        return true;
    if (b >= 0xa0 && b <= 0xbf)
        return true;
    switch (b) {
    case 0xc0:
    case 0xc2:
    case 0xc3:
    case 0xca:
    case 0xcb:
    case 0xcc:
    case 0xcd:
    case 0xce:
    case 0xcf:
    case 0xd0:
    case 0xd1:
    case 0xd2:
    case 0xd3:
    case 0xda:
    case 0xdb:
        return true;
    default:
        return false;
    }
}

} // namespace

unsigned long CUnpack::unpack(unpack_info_t* info, unsigned char* data, unsigned long remaining) {
    if (!data || remaining == 0 || !knownForm(data[0]))
        return 0;
    msgpack_unpacked result;
    msgpack_unpacked_init(&result);
    size_t off = 0;
    msgpack_unpack_return r =
        msgpack_unpack_next(&result, reinterpret_cast<const char*>(data), remaining, &off);
    if (r != MSGPACK_UNPACK_SUCCESS && r != MSGPACK_UNPACK_EXTRA_BYTES) {
        msgpack_unpacked_destroy(&result);
        return 0;
    }
    const msgpack_object& o = result.data;
    unsigned char b = data[0];
    if (b <= 0x7f || (b >= 0xcc && b <= 0xcf)) {
        info->type = UNPACK_UINT;
        info->value = o.via.u64;
    } else if (b >= 0xe0 || (b >= 0xd0 && b <= 0xd3)) {
        info->type = UNPACK_INT;
        info->value =
            o.type == MSGPACK_OBJECT_NEGATIVE_INTEGER ? static_cast<uint64_t>(o.via.i64) : o.via.u64;
    } else if (b == 0xc0) {
        info->type = UNPACK_NIL;
    } else if (b == 0xc2 || b == 0xc3) {
        info->type = UNPACK_BOOL;
        info->value = b == 0xc3 ? 1 : 0;
    } else if (b == 0xca) {
        info->type = UNPACK_FLOAT;
        info->value = bigEndian(data + 1, 4);
    } else if (b == 0xcb) {
        info->type = UNPACK_DOUBLE;
        info->value = bigEndian(data + 1, 8);
    } else {
        info->type = UNPACK_RAW;
        // The contents end where the value ends; msgpack-c gives no pointer for an empty raw.
        info->value = o.via.str.size;
        info->raw = data + (off - o.via.str.size);
    }
    msgpack_unpacked_destroy(&result);
    return off;
}

bool s2ws(const char* text, unsigned long length, std::wstring& out) {
    if (!utf8::s2ws(text, length, out))
        return false;
    // A zero byte is the only one that decodes to a NUL: a text whose only zero is its terminator (or
    // that has none) is left as it is without a search of the wide result.
    const auto* zero = text ? static_cast<const char*>(memchr(text, 0, length)) : nullptr;
    if (zero && zero != text + length - 1) {
        size_t end = out.find(L'\0');
        if (end != std::wstring::npos)
            out.resize(end);
    }
    return true;
}

std::wstring s2ws(char* text, unsigned long length) {
    std::wstring out;
    if (!s2ws(static_cast<const char*>(text), length, out))
        out.clear();
    return out;
}

// ---- bounded payload reader ----

namespace PTC {

PayloadReader::PayloadReader(const unsigned char* data, long length)
    : mData(data), mLength(length < 0 ? 0 : length) {}

bool PayloadReader::fail(const char* why) {
    return reject("%s", why);
}

bool PayloadReader::reject(const char* format, ...) {
    if (mFailed)
        return false;
    mFailed = true;
    va_list ap;
    va_start(ap, format);
    vsnprintf(mError, sizeof mError, format, ap);
    va_end(ap);
    return false;
}

bool PayloadReader::next(unpack_info_t& info) {
    if (mFailed)
        return false;
    if (mOffset >= mLength)
        return fail("payload ends before the value");
    info = unpack_info_t{};
    unsigned long taken = CUnpack::unpack(&info, const_cast<unsigned char*>(mData) + mOffset,
                                          static_cast<unsigned long>(mLength - mOffset));
    if (taken == 0)
        return fail(knownForm(mData[mOffset]) ? "value cut short" : "unknown value form");
    mOffset += static_cast<long>(taken);
    return true;
}

bool PayloadReader::readInt(int64_t& value) {
    unpack_info_t info;
    if (!next(info))
        return false;
    if (info.type != UNPACK_INT && info.type != UNPACK_UINT && info.type != UNPACK_BOOL)
        return fail("integer expected");
    value = static_cast<int64_t>(info.value);
    return true;
}

bool PayloadReader::readUInt(uint64_t& value) {
    int64_t v;
    if (!readInt(v))
        return false;
    value = static_cast<uint64_t>(v);
    return true;
}

bool PayloadReader::readBool(bool& value) {
    int64_t v;
    if (!readInt(v))
        return false;
    value = (v & 0xff) != 0;
    return true;
}

bool PayloadReader::readDouble(double& value) {
    unpack_info_t info;
    if (!next(info))
        return false;
    if (info.type == UNPACK_DOUBLE) {
        memcpy(&value, &info.value, sizeof value);
    } else if (info.type == UNPACK_FLOAT) {
        uint32_t bits = static_cast<uint32_t>(info.value);
        float f;
        memcpy(&f, &bits, sizeof f);
        value = f;
    } else {
        return fail("float expected");
    }
    return true;
}

bool PayloadReader::readFloat(float& value) {
    unpack_info_t info;
    if (!next(info))
        return false;
    if (info.type == UNPACK_FLOAT) {
        uint32_t bits = static_cast<uint32_t>(info.value);
        memcpy(&value, &bits, sizeof value);
    } else if (info.type == UNPACK_DOUBLE) {
        double d;
        memcpy(&d, &info.value, sizeof d);
        value = static_cast<float>(d);
    } else {
        return fail("float expected");
    }
    return true;
}

bool PayloadReader::readRaw(const unsigned char*& bytes, unsigned long& length) {
    unpack_info_t info;
    if (!next(info))
        return false;
    if (info.type != UNPACK_RAW)
        return fail("raw expected");
    bytes = info.raw;
    length = static_cast<unsigned long>(info.value);
    return true;
}

bool PayloadReader::readRaw(std::string& out) {
    const unsigned char* bytes;
    unsigned long length;
    if (!readRaw(bytes, length))
        return false;
    out.assign(reinterpret_cast<const char*>(bytes), length);
    return true;
}

bool PayloadReader::readWString(std::wstring& value) {
    const unsigned char* bytes;
    unsigned long length;
    if (!readRaw(bytes, length))
        return false;
    if (!s2ws(reinterpret_cast<const char*>(bytes), length, value))
        return fail("text is not valid UTF-8");
    return true;
}

} // namespace PTC
