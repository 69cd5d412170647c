// Names, checksums, entry classification and time stamps of the exFAT module.
#include <exfat/exfatfs.h>

#include <cstdio>
#include <cstring>

uint8_t exfatfs_classify(uint8_t type) {
    if (!(type & EXFAT_ENTRY_INUSE))
        return type;
    switch (type) {
    case EXFAT_ENTRY_BITMAP:
    case EXFAT_ENTRY_UPCASE:
    case EXFAT_ENTRY_LABEL:
    case EXFAT_ENTRY_FILE:
    case EXFAT_ENTRY_GUID:
    case EXFAT_ENTRY_STREAM:
    case EXFAT_ENTRY_NAME:
    case EXFAT_ENTRY_VENDOR_EXT:
    case EXFAT_ENTRY_VENDOR_ALLOC:
        return type;
    default:
        break;
    }
    if (type & EXFAT_ENTRY_SECONDARY)
        return type;
    // An unknown primary keeps only its benign bit: 0x80 is a critical one, 0xA0 a benign one.
    return static_cast<uint8_t>(type & 0xE0);
}

static inline uint16_t ror16_add(uint16_t sum, uint8_t byte) {
    return static_cast<uint16_t>(((sum & 1) ? 0x8000 : 0) + (sum >> 1) + byte);
}

uint16_t exfatfsCalcChecksumFI(uint16_t sum, const uint8_t* entry) {
    for (int i = 0; i < 32; ++i) {
        if (i == 2 || i == 3)
            continue;
        sum = ror16_add(sum, entry[i]);
    }
    return sum;
}

uint16_t exfatfsCalcChecksum(uint16_t sum, const uint8_t* entry) {
    for (int i = 0; i < 32; ++i)
        sum = ror16_add(sum, entry[i]);
    return sum;
}

uint16_t exfatfsNameHashAll(const uint8_t* name, int len) {
    uint16_t hash = 0;
    for (int i = 0; i < len; ++i) {
        uint8_t lo = name[2 * i], hi = name[2 * i + 1];
        if (lo == 0 && hi == 0)
            break;
        hash = ror16_add(hash, lo);
        hash = ror16_add(hash, hi);
    }
    return hash;
}

uint16_t exfatfsToUpcase(uint16_t c, const exfatfs_upcase* up) {
    uint32_t i = c;
    for (const auto& r : up->ranges) {
        if (i < r.pos)
            break;
        if (i < r.pos + r.n)
            return c;
        i -= r.n - 2; // the range takes two stored entries for its n characters
    }
    // Beyond the stored table a character maps to itself, as inside an identity range.
    if (i >= up->table.size())
        return c;
    return up->table[i];
}

int exfatfsChkName(const uint16_t* upname, int len, const uint8_t* entry, int entnum, const exfatfs_upcase* up) {
    int start = (entnum - 1) * 15;
    if (start >= len)
        return (start == len && le16(entry + 2) == 0) ? 0 : -1;
    for (int i = 0; i < 15; ++i) {
        int pos = start + i;
        uint16_t u = le16(entry + 2 + 2 * i);
        if (pos >= len)
            return u == 0 ? 0 : -1;
        if (exfatfsToUpcase(u, up) != upname[pos])
            return -1;
    }
    return 0;
}

int exfatfsSlotCnt(const uint16_t* name, int len) {
    while (len > 0 && name[len - 1] == '.')
        --len;
    if (len == 0 || len >= 256 || name[len - 1] == ' ')
        return 0;
    return (len + 14) / 15;
}

int unicode2exfatfsfn(const uint16_t* name, int len, uint8_t* entry, int start, uint8_t flags) {
    entry[0] = EXFAT_ENTRY_NAME;
    entry[1] = flags;
    std::memset(entry + 2, 0, 30);
    int placed = 0;
    for (int i = 0; i < 15 && start + i < len; ++i) {
        put16(entry + 2 + 2 * i, name[start + i]);
        ++placed;
    }
    // A name that ends inside the entry is followed by one 0 unit; the memset above wrote it.
    return placed;
}

void exfatfsCopyFilename(const uint8_t* entry, uint16_t* dst, int k) {
    for (int i = 0; i < 15; ++i)
        dst[15 * k + i] = le16(entry + 2 + 2 * i);
}

int exfatfs2unixfn(const uint16_t* name, int len, uk_dirent* dp, exfat_from_utf16_fn from16) {
    if (len <= 0 || len >= 256)
        return -1;
    std::memset(dp->d_name, 0, sizeof dp->d_name);
    const uint16_t* src = name;
    size_t left = static_cast<size_t>(len);
    uint8_t* out = reinterpret_cast<uint8_t*>(dp->d_name);
    size_t budget = sizeof dp->d_name - 1; // the name stays NUL-terminated
    size_t used = 0;
    for (;;) {
        size_t room = budget - used;
        size_t before = left;
        int r = from16(src, &left, out + used, &room);
        src += before - left;
        used += room;
        if (r == 0)
            break;
        if (r == 2)
            return -1;
        // An unconvertible character is listed as "?" and the rest goes on.
        static const uint16_t question = '?';
        size_t qleft = 1, qroom = budget - used;
        if (from16(&question, &qleft, out + used, &qroom) != 0)
            return -1;
        used += qroom;
        size_t skip = 1;
        if (left >= 2 && src[0] >= 0xD800 && src[0] < 0xDC00 && src[1] >= 0xDC00 && src[1] < 0xE000)
            skip = 2; // a surrogate pair is one character
        if (left < skip)
            skip = left;
        src += skip;
        left -= skip;
        if (left == 0)
            break;
    }
    dp->d_namlen = static_cast<uint16_t>(used);
    dp->d_reclen = static_cast<uint16_t>((used + 21) & ~7u);
    return 0;
}

// ---- time stamps -------------------------------------------------------------------------------

static bool is_leap(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
static const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

void unix2dostime(const timespec* tsp, int gmtoff, uint16_t* ddp, uint16_t* dtp, uint8_t* dhp) {
    int64_t t = static_cast<int64_t>(tsp->tv_sec) + gmtoff;
    long nsec = tsp->tv_nsec;
    if (t < 0) {
        t = 0;
        nsec = 0;
    }
    int hundredths = ((t & 1) ? 100 : 0) + static_cast<int>(nsec / 10000000);
    t &= ~static_cast<int64_t>(1);
    int64_t days = t / 86400;
    int64_t rem = t % 86400;
    // The date of the day converted last is kept: the stamps of one request, and of the requests
    // after it, fall on the same day, and walking the years from 1970 took most of a conversion.
    thread_local int64_t lastDay = -1, lastYear = 0, lastDays = 0;
    thread_local int lastMonth = 0;
    int64_t year = 1970;
    int month = 0;
    if (days == lastDay) {
        year = lastYear;
        month = lastMonth;
        days = lastDays;
    } else {
        const int64_t day = days;
        for (;;) {
            int64_t ylen = is_leap(year) ? 366 : 365;
            if (days < ylen)
                break;
            days -= ylen;
            ++year;
        }
        for (; month < 12; ++month) {
            int mlen = kMonthDays[month] + (month == 1 && is_leap(year) ? 1 : 0);
            if (days < mlen)
                break;
            days -= mlen;
        }
        lastDay = day;
        lastYear = year;
        lastMonth = month;
        lastDays = days;
    }
    if (year > 2107) {
        // The year field ends at 2107; a later time is stored as the last one it can hold.
        year = 2107;
        month = 11;
        days = 30;
        rem = 86398;
        hundredths = 199;
    }
    unsigned hour = static_cast<unsigned>(rem / 3600), min = static_cast<unsigned>(rem % 3600 / 60),
             sec = static_cast<unsigned>(rem % 60);
    *dtp = static_cast<uint16_t>(hour << 11 | min << 5 | sec / 2);
    unsigned yfield = year > 1980 ? static_cast<unsigned>(year - 1980) : 0;
    *ddp = static_cast<uint16_t>(yfield << 9 | (month + 1) << 5 | (days + 1));
    if (dhp)
        *dhp = static_cast<uint8_t>(hundredths);
}

void dos2unixtime(unsigned dd, unsigned dt, unsigned dh, int gmtoff, timespec* tsp) {
    if (dd == 0) {
        tsp->tv_sec = 0;
        tsp->tv_nsec = 0;
        return;
    }
    unsigned yfield = (dd >> 9) & 0x7f, month = (dd >> 5) & 0x0f, day = dd & 0x1f;
    // As in unix2dostime, the day converted last is kept (a month out of range is reported each time).
    thread_local unsigned lastDate = 0;
    thread_local int64_t lastDays = 0;
    int64_t days = 0;
    if (dd == lastDate && month >= 1 && month <= 12) {
        days = lastDays;
    } else {
        for (unsigned y = 0; y < yfield; ++y)
            days += is_leap(1980 + y) ? 366 : 365;
        if (month == 0 || month > 12) {
            // A month outside 1..12 adds no month days (and never indexes past the month table).
            std::printf("dos2unixtime(): month value out of range (%ld)\n", static_cast<long>(month));
        } else {
            for (unsigned m = 1; m < month; ++m)
                days += kMonthDays[m - 1] + (m == 2 && is_leap(1980 + yfield) ? 1 : 0);
            lastDate = dd;
            lastDays = days;
        }
    }
    days += static_cast<int64_t>(day) - 1;
    int64_t secs = 315532800 + days * 86400 + ((dt >> 11) & 0x1f) * 3600 + ((dt >> 5) & 0x3f) * 60 + 2 * (dt & 0x1f) +
                   dh / 100 - gmtoff;
    tsp->tv_sec = static_cast<time_t>(secs);
    tsp->tv_nsec = static_cast<long>(dh % 100) * 10000000;
}

uint8_t exfatfs_utcoffset_byte(int gmtoff) {
    if (gmtoff < -58499 || gmtoff > 57599) {
        std::printf("msdosfs_detime(): UTC offset over range(%d)\n", gmtoff);
        return 0;
    }
    int units = gmtoff / 900; // truncated toward zero
    return static_cast<uint8_t>((units & 0x7f) | 0x80);
}
