#include <wtqx/ValueEncodings.h>

#include <cstring>

namespace mxfutil {

unsigned char ByteReader::get() {
    util::assertion_check(pos_ < size_, "successful get()");
    return data_[pos_++];
}

void ByteReader::read(unsigned char* out, std::size_t n) {
    util::assertion_check(size_ - pos_ >= n, "successful read()");
    std::memcpy(out, data_ + pos_, n);
    pos_ += n;
}

void ByteReader::skip(std::size_t n) {
    util::assertion_check(size_ - pos_ >= n, "successful seekg()");
    pos_ += n;
}

uint64_t ByteReader::getBigEndian(unsigned n) {
    uint64_t v = 0;
    for (unsigned i = 0; i < n; ++i)
        v = (v << 8) | get();
    return v;
}

void ByteReader::finish() const {
    util::assertion_check(pos_ == size_, "valid external length");
}

void appendBigEndian(Bytes& bytes, uint64_t value, unsigned n) {
    for (unsigned i = 0; i < n; ++i)
        bytes.push_back(static_cast<unsigned char>(value >> (8 * (n - 1 - i))));
}

namespace {

void begin(Bytes& bytes, bool clear) {
    if (clear)
        bytes.clear();
}

template <class T> T readInteger(ByteReader& in) {
    return static_cast<T>(in.getBigEndian(sizeof(T)));
}

template <class T> void readWhole(Bytes const& bytes, T& value, T (*reader)(ByteReader&)) {
    ByteReader in(bytes);
    value = reader(in);
    in.finish();
}

KLVKey readKey(ByteReader& in) {
    KLVKey key;
    in.read(key.data(), 16);
    return key;
}

MXFUID readUID(ByteReader& in) {
    std::array<unsigned char, 16> b;
    in.read(b.data(), 16);
    return MXFUID(b);
}

MXFRational readRational(ByteReader& in) {
    MXFRational r;
    r.numerator = readInteger<int>(in);
    r.denominator = readInteger<int>(in);
    return r;
}

MXFTimestamp readTimestamp(ByteReader& in) {
    unsigned short const year = readInteger<unsigned short>(in);
    unsigned char f[6];
    for (unsigned char& b : f)
        b = in.get();
    return MXFTimestamp(year, f[0], f[1], f[2], f[3], f[4], f[5]);
}

MXFProductVersion readProductVersion(ByteReader& in) {
    MXFProductVersion v;
    v.majorVersion = readInteger<unsigned short>(in);
    v.minorVersion = readInteger<unsigned short>(in);
    v.patchVersion = readInteger<unsigned short>(in);
    v.buildVersion = readInteger<unsigned short>(in);
    v.releaseVersion = readInteger<unsigned short>(in);
    return v;
}

RGBALayout readLayout(ByteReader& in) {
    RGBALayout layout;
    for (RGBAComponent& c : layout.components) {
        c.code = in.get();
        c.depth = in.get();
    }
    return layout;
}

template <class T, class ReadItem>
void readWholeBatch(Bytes const& bytes, std::vector<T>& value, std::size_t itemSize, ReadItem readItem) {
    ByteReader in(bytes);
    readBatch(in, value, itemSize, readItem);
    in.finish();
}

template <class T, class WriteItem>
void writeBatch(std::vector<T> const& items, Bytes& bytes, bool clear, uint32_t itemSize,
                WriteItem writeItem) {
    begin(bytes, clear);
    appendBigEndian(bytes, items.size(), 4);
    appendBigEndian(bytes, itemSize, 4);
    for (T const& item : items) {
        std::size_t const before = bytes.size();
        writeItem(item, bytes);
        util::assertion_check(bytes.size() - before == itemSize, "valid entry externalize()");
    }
}

} // namespace

#define MXFUTIL_INTEGER(T)                                                                                   \
    template <> void internalize<T>(Bytes const& bytes, T& value) {                                          \
        readWhole<T>(bytes, value, readInteger<T>);                                                          \
    }                                                                                                        \
    template <> void externalize<T>(T const& value, Bytes& bytes, bool clear) {                              \
        begin(bytes, clear);                                                                                 \
        appendBigEndian(bytes, static_cast<uint64_t>(value), sizeof(T));                                     \
    }

MXFUTIL_INTEGER(unsigned char)
MXFUTIL_INTEGER(signed char)
MXFUTIL_INTEGER(unsigned short)
MXFUTIL_INTEGER(short)
MXFUTIL_INTEGER(unsigned int)
MXFUTIL_INTEGER(int)
MXFUTIL_INTEGER(long)
MXFUTIL_INTEGER(unsigned long)
#undef MXFUTIL_INTEGER

template <> void internalize<bool>(Bytes const& bytes, bool& value) {
    ByteReader in(bytes);
    value = in.get() != 0;
    in.finish();
}
template <> void externalize<bool>(bool const& value, Bytes& bytes, bool clear) {
    begin(bytes, clear);
    bytes.push_back(value ? 1 : 0);
}

template <> void internalize<MXFRational>(Bytes const& bytes, MXFRational& value) {
    readWhole<MXFRational>(bytes, value, readRational);
}
template <> void externalize<MXFRational>(MXFRational const& value, Bytes& bytes, bool clear) {
    externalize(value.numerator, bytes, clear);
    externalize(value.denominator, bytes, false);
}

template <> void internalize<MXFTimestamp>(Bytes const& bytes, MXFTimestamp& value) {
    readWhole<MXFTimestamp>(bytes, value, readTimestamp);
}
template <> void externalize<MXFTimestamp>(MXFTimestamp const& value, Bytes& bytes, bool clear) {
    externalize(value.year, bytes, clear);
    for (unsigned char b :
         {value.month, value.day, value.hour, value.minute, value.second, value.quarterMilliseconds})
        bytes.push_back(b);
}

template <> void internalize<MXFProductVersion>(Bytes const& bytes, MXFProductVersion& value) {
    readWhole<MXFProductVersion>(bytes, value, readProductVersion);
}
template <> void externalize<MXFProductVersion>(MXFProductVersion const& value, Bytes& bytes, bool clear) {
    begin(bytes, clear);
    for (unsigned short v : {value.majorVersion, value.minorVersion, value.patchVersion, value.buildVersion,
                             value.releaseVersion})
        appendBigEndian(bytes, v, 2);
}

template <> void internalize<KLVKey>(Bytes const& bytes, KLVKey& value) {
    readWhole<KLVKey>(bytes, value, readKey);
}
template <> void externalize<KLVKey>(KLVKey const& value, Bytes& bytes, bool clear) {
    begin(bytes, clear);
    bytes.insert(bytes.end(), value.data(), value.data() + 16);
}

template <> void internalize<MXFUID>(Bytes const& bytes, MXFUID& value) {
    readWhole<MXFUID>(bytes, value, readUID);
}
template <> void externalize<MXFUID>(MXFUID const& value, Bytes& bytes, bool clear) {
    begin(bytes, clear);
    bytes.insert(bytes.end(), value.data(), value.data() + 16);
}

template <> void internalize<UMID>(Bytes const& bytes, UMID& value) {
    value = UMID(bytes);
}
template <> void externalize<UMID>(UMID const& value, Bytes& bytes, bool clear) {
    begin(bytes, clear);
    std::size_t const n = value.getKind() == UMID::extended ? 64 : 32;
    util::assertion_check(value.getBytes().size() >= n, "valid size");
    bytes.insert(bytes.end(), value.getBytes().begin(), value.getBytes().begin() + static_cast<long>(n));
}

template <> void internalize<std::wstring>(Bytes const& bytes, std::wstring& value) {
    util::assertion_check(bytes.size() % 2 == 0, "correct size of UTF-16 string");
    value.clear();
    value.reserve(bytes.size() / 2);
    ByteReader in(bytes);
    unsigned pending = 0;
    while (in.remaining() != 0) {
        unsigned const unit = static_cast<unsigned>(in.getBigEndian(2));
        if (pending != 0) {
            util::assertion_check(unit >= 0xDC00 && unit <= 0xDFFF, "expected UTF-16 trailing surrogate");
            value.push_back(static_cast<wchar_t>(((pending - 0xD800) << 10) + (unit - 0xDC00) + 0x10000));
            pending = 0;
        } else if (unit >= 0xD800 && unit <= 0xDBFF) {
            pending = unit;
        } else {
            util::assertion_check(!(unit >= 0xDC00 && unit <= 0xDFFF),
                                  "expected UTF-16 character or leading surrogate");
            value.push_back(static_cast<wchar_t>(unit));
        }
    }
    util::assertion_check(pending == 0, "expected UTF-16 trailing surrogate");
}

template <> void externalize<std::wstring>(std::wstring const& value, Bytes& bytes, bool clear) {
    begin(bytes, clear);
    for (wchar_t const ch : value) {
        uint32_t const c = static_cast<uint32_t>(ch);
        // A lone surrogate would be written as a unit no reader can decode, the kit's own included;
        // it is refused like any other value that is not a code point.
        util::assertion_check(c < 0x110000 && !(c >= 0xD800 && c <= 0xDFFF),
                              "expected legal UTF-32 code point");
        if (c <= 0xFFFF) {
            appendBigEndian(bytes, c, 2);
        } else {
            appendBigEndian(bytes, (c >> 10) + 0xD7C0, 2);
            appendBigEndian(bytes, 0xDC00 + (c & 0x3FF), 2);
        }
    }
}

template <> void internalize<std::string>(Bytes const& bytes, std::string& value) {
    value.assign(bytes.begin(), bytes.end());
}
template <> void externalize<std::string>(std::string const& value, Bytes& bytes, bool clear) {
    begin(bytes, clear);
    bytes.insert(bytes.end(), value.begin(), value.end());
}

template <> void internalize<RGBALayout>(Bytes const& bytes, RGBALayout& value) {
    readWhole<RGBALayout>(bytes, value, readLayout);
}
template <> void externalize<RGBALayout>(RGBALayout const& value, Bytes& bytes, bool clear) {
    begin(bytes, clear);
    for (RGBAComponent const& c : value.components) {
        bytes.push_back(c.code);
        bytes.push_back(c.depth);
    }
}

template <>
void internalize<std::vector<unsigned char>>(Bytes const& bytes, std::vector<unsigned char>& value) {
    readWholeBatch(bytes, value, 1, [](ByteReader& in) { return in.get(); });
}
template <>
void externalize<std::vector<unsigned char>>(std::vector<unsigned char> const& value, Bytes& bytes,
                                             bool clear) {
    writeBatch(value, bytes, clear, 1, [](unsigned char v, Bytes& b) { b.push_back(v); });
}

template <>
void internalize<std::vector<unsigned int>>(Bytes const& bytes, std::vector<unsigned int>& value) {
    readWholeBatch(bytes, value, 4, readInteger<unsigned int>);
}
template <>
void externalize<std::vector<unsigned int>>(std::vector<unsigned int> const& value, Bytes& bytes,
                                            bool clear) {
    writeBatch(value, bytes, clear, 4, [](unsigned int v, Bytes& b) { appendBigEndian(b, v, 4); });
}

template <> void internalize<std::vector<int>>(Bytes const& bytes, std::vector<int>& value) {
    readWholeBatch(bytes, value, 4, readInteger<int>);
}
template <> void externalize<std::vector<int>>(std::vector<int> const& value, Bytes& bytes, bool clear) {
    writeBatch(value, bytes, clear, 4,
               [](int v, Bytes& b) { appendBigEndian(b, static_cast<uint32_t>(v), 4); });
}

template <> void internalize<std::vector<KLVKey>>(Bytes const& bytes, std::vector<KLVKey>& value) {
    readWholeBatch(bytes, value, 16, readKey);
}
template <>
void externalize<std::vector<KLVKey>>(std::vector<KLVKey> const& value, Bytes& bytes, bool clear) {
    writeBatch(value, bytes, clear, 16, [](KLVKey const& k, Bytes& b) { externalize(k, b, false); });
}

template <> void internalize<std::vector<MXFUID>>(Bytes const& bytes, std::vector<MXFUID>& value) {
    readWholeBatch(bytes, value, 16, readUID);
}
template <>
void externalize<std::vector<MXFUID>>(std::vector<MXFUID> const& value, Bytes& bytes, bool clear) {
    writeBatch(value, bytes, clear, 16, [](MXFUID const& u, Bytes& b) { externalize(u, b, false); });
}

} // namespace mxfutil
