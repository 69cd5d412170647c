// The character-set table of the exFAT module over glibc iconv: each row converts between one host
// character set and UTF-16 with the 0/1/2 result contract (see exfatcharset.h).
#include <exfatcharset/exfatcharset.h>

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>

namespace {

// One descriptor per (from, to) pair and thread: iconv descriptors hold state and are not shared.
struct Descriptors {
    // Keyed by target, then "<", then source, so "UTF-16LE<CP932" and "CP932<UTF-16LE" are
    // separate entries, one for each direction.
    std::map<std::string, iconv_t> open;
    ~Descriptors() {
        // Runs when the owning thread ends, since the object is thread-local. Failed opens never
        // enter the map, so each value here is a descriptor that can be closed.
        for (auto& kv : open)
            iconv_close(kv.second);
    }
    iconv_t get(const char* to, const char* from) {
        std::string key = std::string(to) + "<" + from;
        auto it = open.find(key);
        if (it != open.end()) {
            // The last use may have stopped at a bad character or a full destination and left a
            // shift state behind. The call with null buffers returns the descriptor to its initial
            // state, so each conversion starts afresh.
            iconv(it->second, nullptr, nullptr, nullptr, nullptr);
            return it->second;
        }
        iconv_t cd = iconv_open(to, from);
        // A failed open is not remembered, so the next request for the same pair tries iconv_open
        // again.
        if (cd != reinterpret_cast<iconv_t>(-1))
            open.emplace(key, cd);
        return cd;
    }
};

// Being per thread, the map and its descriptors need no lock.
thread_local Descriptors t_descriptors;

// Converts srclen bytes into at most dstlen bytes; both are updated to what is left / written.
int run(const char* to, const char* from, const char* src, size_t* srclen, char* dst, size_t* dstlen) {
    iconv_t cd = t_descriptors.get(to, from);
    // With no converter nothing is consumed: *srclen keeps its value, no output is reported, and
    // the result is the same 1 as for a character that cannot be converted.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        *dstlen = 0;
        return 1;
    }
    // iconv's prototype wants a non-const pointer, but it only reads the source.
    char* in = const_cast<char*>(src);
    size_t inleft = *srclen;
    char* out = dst;
    size_t outleft = *dstlen;
    // iconv moves both pointers past what it has converted even when it fails, so the lengths
    // computed below are right for every result.
    size_t r = iconv(cd, &in, &inleft, &out, &outleft);
    int result = 0;
    // Only E2BIG means a full destination. An invalid sequence and a character cut off at the end
    // of the source both give 1, with the unconverted bytes still counted in *srclen.
    if (r == static_cast<size_t>(-1))
        result = errno == E2BIG ? 2 : 1;
    else if (iconv(cd, nullptr, nullptr, &out, &outleft) == static_cast<size_t>(-1))
        result = 2; // the shift back to the initial state did not fit
    *srclen = inleft;
    *dstlen = static_cast<size_t>(out - dst);
    return result;
}

int to16(const char* from, const uint8_t* src, size_t* srclen, uint16_t* dst, size_t* dstlen) {
    // iconv counts bytes and the caller counts 16-bit units: room for 5 units is passed as 10
    // bytes, and 6 bytes written come back as 3 units.
    size_t room = *dstlen * 2;
    // Naming the byte order keeps iconv from writing a byte order mark at the front of the output.
    int r = run("UTF-16LE", from, reinterpret_cast<const char*>(src), srclen, reinterpret_cast<char*>(dst), &room);
    *dstlen = room / 2;
    return r;
}

int from16(const char* to, const uint16_t* src, size_t* srclen, uint8_t* dst, size_t* dstlen) {
    // Here the source is the side counted in units. If iconv stops before a surrogate pair at the
    // end, 4 bytes remain, reported as 2 units.
    size_t bytes = *srclen * 2;
    int r = run(to, "UTF-16LE", reinterpret_cast<const char*>(src), &bytes, reinterpret_cast<char*>(dst), dstlen);
    *srclen = bytes / 2;
    return r;
}

const char* const kIsoNames[] = {"ISO-8859-1",  "ISO-8859-2",  "ISO-8859-3",  "ISO-8859-4",  "ISO-8859-5",
                                 "ISO-8859-6",  "ISO-8859-7",  "ISO-8859-8",  "ISO-8859-9",  "ISO-8859-10",
                                 "ISO-8859-11", "ISO-8859-13", "ISO-8859-14", "ISO-8859-15", "ISO-8859-16"};

const char* iso_name(int codepage) {
    if (codepage < 5 || codepage > 19)
        return "";
    // The list skips from -11 to -13 as the numbers do: code page 15 gives index 10, ISO-8859-11,
    // and 16 gives index 11, ISO-8859-13.
    return kIsoNames[codepage - 5];
}

} // namespace

int ASCIIstoUTF16s(const uint8_t* src, size_t* srclen, uint16_t* dst, size_t* dstlen) {
    // The room is saved first, because *dstlen is overwritten with the count written on each way
    // out.
    size_t n = 0, room = *dstlen;
    while (*srclen > 0) {
        // Tested only while source remains, so a source that exactly fills the destination still
        // ends with 0.
        if (n == room) {
            *dstlen = n;
            return 2;
        }
        // Each byte is widened unchanged, values from 128 to 255 included.
        dst[n++] = *src++;
        --*srclen;
    }
    *dstlen = n;
    return 0;
}

int UTF16stoASCIIs(const uint16_t* src, size_t* srclen, uint8_t* dst, size_t* dstlen) {
    size_t n = 0, room = *dstlen;
    while (*srclen > 0) {
        // Tested before the room, so such a unit gives 1 even when the destination is already
        // full. For 0x41, 0x100 one byte is written, one unit is left and the result is 1.
        if (*src >= 256) {
            *dstlen = n;
            return 1;
        }
        if (n == room) {
            *dstlen = n;
            return 2;
        }
        dst[n++] = static_cast<uint8_t>(*src++);
        --*srclen;
    }
    *dstlen = n;
    return 0;
}

int SBCSstoUCS2s(int codepage, const uint8_t* src, size_t* srclen, uint16_t* dst, size_t* dstlen) {
    return to16(iso_name(codepage), src, srclen, dst, dstlen);
}

int UCS2stoSBCSs(int codepage, const uint16_t* src, size_t* srclen, uint8_t* dst, size_t* dstlen) {
    return from16(iso_name(codepage), src, srclen, dst, dstlen);
}

// The table's function pointers carry no charset argument, so each pair of functions is generated
// with its iconv name built in.
#define EXFAT_MB_PAIR(to16name, from16name, iconvname)                                                  \
    static int to16name(const uint8_t* s, size_t* sl, uint16_t* d, size_t* dl) {                       \
        return to16(iconvname, s, sl, d, dl);                                                           \
    }                                                                                                   \
    static int from16name(const uint16_t* s, size_t* sl, uint8_t* d, size_t* dl) {                     \
        return from16(iconvname, s, sl, d, dl);                                                         \
    }
EXFAT_MB_PAIR(UTF8stoUTF16s, UTF16stoUTF8s, "UTF-8")
EXFAT_MB_PAIR(SJISstoUCS2s, UCS2stoSJISs, "CP932")
EXFAT_MB_PAIR(EUCJPstoUCS2s, UCS2stoEUCJPs, "EUC-JP")
EXFAT_MB_PAIR(GB18030stoUCS2s, UCS2stoGB18030s, "GB18030")

#define EXFAT_ISO_PAIR(n, cp)                                                                           \
    static int ISO8859_##n##stoUCS2s(const uint8_t* s, size_t* sl, uint16_t* d, size_t* dl) {          \
        return SBCSstoUCS2s(cp, s, sl, d, dl);                                                          \
    }                                                                                                   \
    static int UCS2stoISO8859_##n##s(const uint16_t* s, size_t* sl, uint8_t* d, size_t* dl) {          \
        return UCS2stoSBCSs(cp, s, sl, d, dl);                                                          \
    }
EXFAT_ISO_PAIR(1, 5)
EXFAT_ISO_PAIR(2, 6)
EXFAT_ISO_PAIR(3, 7)
EXFAT_ISO_PAIR(4, 8)
EXFAT_ISO_PAIR(5, 9)
EXFAT_ISO_PAIR(6, 10)
EXFAT_ISO_PAIR(7, 11)
EXFAT_ISO_PAIR(8, 12)
EXFAT_ISO_PAIR(9, 13)
EXFAT_ISO_PAIR(10, 14)
EXFAT_ISO_PAIR(11, 15)
EXFAT_ISO_PAIR(13, 16)
EXFAT_ISO_PAIR(14, 17)
EXFAT_ISO_PAIR(15, 18)
EXFAT_ISO_PAIR(16, 19)

#define EXFAT_ISO_ROW(num, n) {num, "iso-8859-" #n, ISO8859_##n##stoUCS2s, UCS2stoISO8859_##n##s}

const exfatiocharset_row exfatiocharset[20] = {
    {0, "ascii", ASCIIstoUTF16s, UTF16stoASCIIs},
    {1, "UTF-8", UTF8stoUTF16s, UTF16stoUTF8s},
    {2, "Shift-JIS", SJISstoUCS2s, UCS2stoSJISs},
    {3, "EUC-JP", EUCJPstoUCS2s, UCS2stoEUCJPs},
    {4, "GB18030", GB18030stoUCS2s, UCS2stoGB18030s},
    EXFAT_ISO_ROW(15, 1),
    EXFAT_ISO_ROW(16, 2),
    EXFAT_ISO_ROW(17, 3),
    EXFAT_ISO_ROW(18, 4),
    EXFAT_ISO_ROW(19, 5),
    EXFAT_ISO_ROW(20, 6),
    EXFAT_ISO_ROW(21, 7),
    EXFAT_ISO_ROW(22, 8),
    EXFAT_ISO_ROW(23, 9),
    EXFAT_ISO_ROW(24, 10),
    EXFAT_ISO_ROW(25, 11),
    EXFAT_ISO_ROW(26, 13),
    EXFAT_ISO_ROW(27, 14),
    EXFAT_ISO_ROW(28, 15),
    EXFAT_ISO_ROW(29, 16),
};

// Numbers are not indexes: 15 sits at index 5, and 5 to 14 match no row and give null. The pointer
// leads into the constant table, so it stays valid and is not freed.
const exfatiocharset_row* exfat_charset_by_number(int number) {
    for (const auto& row : exfatiocharset)
        if (row.number == number)
            return &row;
    return nullptr;
}
