// Names, up-case table, checksums, charsets and time stamps, checked against exfat_read.py,
// fsck.exfat and Python's codecs.
#include "exfat_test_support.h"

#include <cstring>
#include <memory>
#include <sstream>
#include <thread>

using namespace exfattest;

namespace {

std::vector<uint16_t> u16(const std::u16string& s) { return std::vector<uint16_t>(s.begin(), s.end()); }

// Each byte becomes two lowercase digits. The loop variable is unsigned char because a signed char
// of 0x80 or more would make c >> 4 negative and index before the digit table.
std::string hexOf(const std::string& bytes) {
    static const char* d = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}
// Reads two digits per byte, so "c3a9" gives the bytes C3 A9. The i + 1 bound ignores a leftover
// single digit, and std::stoi throws if a pair does not start with a hex digit.
std::string unhex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// A name entry holds 15 UTF-16 units, so 15 units need one slot, 16 need two and the longest name,
// 255, needs 17. Trailing dots do not count: 15 letters plus "..." still give 1, and "..." alone
// gives 0. The expected count is also 0 for an empty name, for 256 units and for a name that ends
// in a space.
TEST(Names, SlotCount) {
    struct Case {
        std::u16string name;
        int want;
    } cases[] = {
        {u"abcdefghijklmno", 1},       {u"abcdefghijklmnop", 2},   {u"name ", 0},
        {std::u16string(256, u'x'), 0}, {std::u16string(255, u'x'), 17}, {u"abcdefghijklmno...", 1},
        {u"...", 0},                   {u"", 0},
    };
    for (const auto& c : cases) {
        auto v = u16(c.name);
        EXPECT_EQ(exfatfsSlotCnt(v.data(), static_cast<int>(v.size())), c.want) << v.size();
    }
}

// The fourth argument is the index of the first unit to store, and the result is the number of
// units stored. For 17 units, a start of 0 stores 15 and a start of 15 stores the remaining 2.
TEST(Names, NameEntryFillAndCopy) {
    auto name = u16(u"abcdefghijklmnopq"); // 17 units: 15 + 2
    uint8_t e[32];
    EXPECT_EQ(unicode2exfatfsfn(name.data(), 17, e, 0, 0), 15);
    EXPECT_EQ(e[0], 0xC1);
    EXPECT_EQ(unicode2exfatfsfn(name.data(), 17, e, 15, 0), 2);
    // The text begins at byte 2 of the entry, so 'p' and 'q' fill bytes 2 to 5 and the terminating
    // 0 is the unit at byte 6.
    EXPECT_EQ(le16(e + 2 + 4), 0); // one 0 unit after the end
    // Entry index 1 covers units 15 to 29, so the buffer needs room for two full entries even
    // though the name has only 17 units.
    uint16_t back[30] = {};
    exfatfsCopyFilename(e, back, 1);
    EXPECT_EQ(back[15], u'p');
    EXPECT_EQ(back[16], u'q');
    // A start equal to the length stores nothing but still clears the first unit. The buffer held
    // 'p' there from the call above, so the zero read next must come from this call.
    EXPECT_EQ(unicode2exfatfsfn(name.data(), 15, e, 15, 0), 0);
    EXPECT_EQ(le16(e + 2), 0);
}

TEST(Names, UpcaseTableOfMkfs) {
    TempDir dir;
    std::string img = makeImage(dir, "v.img", 64);
    Mounted m(img, defaultArgs(), MNT_RDONLY);
    // This has to be an ASSERT, since the lines below read through m.pmp, which is of use only
    // after a successful mount.
    ASSERT_EQ(m.err, 0);
    const exfatfs_upcase* up = &m.pmp->pm_upcase;
    EXPECT_EQ(exfatfsToUpcase('a', up), 'A');
    EXPECT_EQ(exfatfsToUpcase('Z', up), 'Z');
    EXPECT_EQ(exfatfsToUpcase(0x00E9, up), 0x00C9);
    EXPECT_EQ(exfatfsToUpcase(0x03B1, up), 0x0391); // Greek alpha
    EXPECT_EQ(exfatfsToUpcase(0x4E00, up), 0x4E00); // inside an identity range or past the table
    EXPECT_EQ(exfatfsToUpcase(0xFFFE, up), 0xFFFE);
}

TEST(Names, IdentityRangesOfACompressedTable) {
    exfatfs_upcase up;
    // 'a'..'c' up-cased, then 0xFFFF 100: 100 characters (3..102 logical) map to themselves, then one
    // more stored entry for character 103.
    up.table = {'A', 'B', 'C', 0xFFFF, 100, 0x1234};
    // A range is the first character and the count. It must match the 0xFFFF 100 pair in the
    // table, because both describe the same run.
    up.ranges = {{3, 100}};
    EXPECT_EQ(exfatfsToUpcase(0, &up), 'A');
    EXPECT_EQ(exfatfsToUpcase(3, &up), 3);
    EXPECT_EQ(exfatfsToUpcase(102, &up), 102);
    // Character 103 skips the 100 characters of the run but passes the two words that encode it,
    // so its stored index is 103 - 100 + 2 = 5, the last word. Character 104 would be index 6,
    // beyond the six stored words, and maps to itself.
    EXPECT_EQ(exfatfsToUpcase(103, &up), 0x1234);
    EXPECT_EQ(exfatfsToUpcase(104, &up), 104); // past the stored table
}

// Entry sets written by exfat_read.py (and accepted by fsck.exfat): the module's SetChecksum and
// NameHash over the same bytes agree.
TEST(Names, ChecksumAndHashAgreeWithTheReader) {
    TempDir dir;
    std::string img = makeImage(dir, "v.img", 64);
    const char* names[] = {"README.txt", "Readme \xc3\xa9 \xc3\x9f \xce\xb1\xce\xb2.dat", "a", "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGH",
                           "\xe6\xbc\xa2\xe5\xad\x97\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab"};
    // These five sets are written before fsck.exfat runs and before the mount, so both see the
    // finished directory.
    for (const char* n : names)
        reader({"craft", img, n});
    int st;
    std::string fsck = run({"fsck.exfat", "-n", img}, &st);
    EXPECT_EQ(st, 0) << fsck;
    // fsck.exfat does not know vendor secondaries, so this set is checked by the reader alone.
    reader({"craft", img, "vendor.bin", "--secondary", "e000" + std::string(60, '2')});
    std::string ls = reader({"ls", img});

    Mounted m(img, defaultArgs(), MNT_RDONLY);
    ASSERT_EQ(m.err, 0);
    // Byte offset of the root directory: the heap offset counts 512-byte sectors, clusters are
    // 4096 bytes here, and exFAT numbers clusters from 2. Root cluster 5, for example, would lie 3
    // * 4096 = 12288 bytes into the heap.
    uint64_t root = static_cast<uint64_t>(m.pmp->pm_ClusterHeapOffset) * 512 + (m.pmp->pm_rootdirblk - 2) * 4096;
    // Only one cluster is read, so the sets must all lie within the first 128 entries of the root.
    std::string dirbytes = readAt(img, root, 4096);
    size_t pos = 0;
    int sets = 0;
    // Walks the JSON as plain text. The search key is 10 characters long, which is why the number
    // is read from pos + 10; moving pos on by one then lets the next search find the following set
    // and gives jsonNum a position inside this one.
    while ((pos = ls.find("\"offset\": ", pos)) != std::string::npos) {
        long long off = std::stoll(ls.substr(pos + 10, 12));
        ++pos;
        const uint8_t* fe = reinterpret_cast<const uint8_t*>(dirbytes.data()) + off;
        // Byte 1 of the file entry is the count of secondary entries, so the set spans sc + 1
        // entries of 32 bytes.
        int sc = fe[1];
        // The first entry has its own function because exFAT leaves the stored checksum, bytes 2
        // and 3, out of the sum. The secondaries are then added in disk order, as the rolling sum
        // depends on order.
        uint16_t sum = exfatfsCalcChecksumFI(0, fe);
        for (int i = 1; i <= sc; ++i)
            sum = exfatfsCalcChecksum(sum, fe + 32 * i);
        EXPECT_EQ(sum, le16(fe + 2));
        EXPECT_EQ(sum, jsonNum(ls, "computed_checksum", pos));
        // NameHash over the up-cased name.
        int len = fe[32 + 3];
        // Entries are copied 15 units at a time, so the last copy can run past len. The 44-unit
        // name takes (44 + 14) / 15 = 3 entries and writes 45 units; the 15 spare units absorb
        // that.
        std::vector<uint16_t> name(static_cast<size_t>(len) + 15);
        for (int k = 0; k < (len + 14) / 15; ++k)
            exfatfsCopyFilename(fe + 64 + 32 * k, name.data(), k);
        // The hash runs over bytes, so each up-cased unit is laid out low byte first, as on disk,
        // while the length passed on stays in units.
        std::string bytes;
        for (int i = 0; i < len; ++i) {
            uint16_t u = exfatfsToUpcase(name[static_cast<size_t>(i)], &m.pmp->pm_upcase);
            bytes += static_cast<char>(u & 0xff);
            bytes += static_cast<char>(u >> 8);
        }
        EXPECT_EQ(exfatfsNameHashAll(reinterpret_cast<const uint8_t*>(bytes.data()), len), le16(fe + 32 + 4));
        EXPECT_EQ(jsonNum(ls, "name_hash_ok", pos), 1);
        // The name compares equal entry by entry through exfatfsChkName.
        std::vector<uint16_t> up(static_cast<size_t>(len));
        // exfatfsChkName gets its search name already up-cased and is given the whole name each
        // time.
        for (int i = 0; i < len; ++i)
            up[static_cast<size_t>(i)] = exfatfsToUpcase(name[static_cast<size_t>(i)], &m.pmp->pm_upcase);
        // The entry number counts from 1 here, whereas exfatfsCopyFilename above counts from 0.
        for (int k = 0; k < (len + 14) / 15; ++k)
            EXPECT_EQ(exfatfsChkName(up.data(), len, fe + 64 + 32 * k, k + 1, &m.pmp->pm_upcase), 0);
        ++sets;
    }
    // Five names and vendor.bin. The count also keeps the test from passing when the search finds
    // no set at all.
    EXPECT_EQ(sets, 6);
}

TEST(Names, SetChecksumOfACraftedSetAgrees) {
    std::string set(96, '\0');
    // 37 is odd, so i * 37 + 11 gives 96 different byte values, and a skipped or swapped byte is
    // likely to change the sum.
    for (size_t i = 0; i < set.size(); ++i)
        set[i] = static_cast<char>((i * 37 + 11) & 0xff);
    // The first two bytes are then overwritten to form a file entry with two secondaries, which
    // matches the 96 bytes, or three entries.
    set[0] = static_cast<char>(0x85);
    set[1] = 2;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(set.data());
    uint16_t sum = exfatfsCalcChecksum(exfatfsCalcChecksum(exfatfsCalcChecksumFI(0, p), p + 32), p + 64);
    EXPECT_EQ(sum, jsonNum(reader({"setchecksum", hexOf(set)}), "set_checksum"));
}

// ---- charsets against Python's codecs -------------------------------------------------------------

const char* kPyCodec(int number) {
    // ISO 8859-12 does not exist, so the list jumps from 11 to 13. Rows start at number 15: number
    // 26 is index 11, iso8859_13. The default branch therefore expects numbers 15 to 29.
    static const char* const iso[] = {"iso8859_1",  "iso8859_2",  "iso8859_3",  "iso8859_4",  "iso8859_5",
                                      "iso8859_6",  "iso8859_7",  "iso8859_8",  "iso8859_9",  "iso8859_10",
                                      "iso8859_11", "iso8859_13", "iso8859_14", "iso8859_15", "iso8859_16"};
    switch (number) {
    case 0: return "latin-1";
    case 1: return "utf-8";
    case 2: return "cp932";
    case 3: return "euc_jp";
    case 4: return "gb18030";
    default: return iso[number - 15];
    }
}

// For one row: Python encodes a sample text of the charset; the row converts the bytes to UTF-16
// and back, and lists the text through exfatfs2unixfn, each equal to what Python gives.
TEST(Charsets, EveryRowAgreesWithPythonCodecs) {
    for (const auto& row : exfatiocharset) {
        SCOPED_TRACE(row.name);
        std::string code = kPyCodec(row.number);
        // Multibyte charsets get a short mixed text, and UTF-8 also a character that needs a
        // surrogate pair. For single-byte charsets the text is made by decoding the printable byte
        // ranges, where 'ignore' drops codes the charset leaves undefined. The long text is cut to
        // 255 characters, the longest exFAT name.
        std::string script =
            "import sys,codecs\n"
            "c=sys.argv[1]\n"
            "if c in ('utf-8','cp932','euc_jp','gb18030'):\n"
            "  t='Ab1 \\u6f22\\u5b57\\u30c6\\u30b9\\u30c8\\u4e2d\\u6587'\n"
            "  if c=='utf-8': t+='\\u00e9\\U0001F600'\n"
            "  long='\\u6f22'*255\n"
            "else:\n"
            "  t=''.join(ch for ch in (bytes(range(0x20,0x7f))+bytes(range(0xa0,0x100))).decode(c,'ignore'))\n"
            "  long=(t*3)[:255]\n"
            "print(t.encode(c).hex()); print(t.encode('utf-16-le').hex())\n"
            "print(long.encode(c).hex()); print(long.encode('utf-16-le').hex())\n";
        // Hex contains no blanks, so the four printed lines read back as four words. If Python
        // fails, the first stays empty and the ASSERT stops the row.
        std::istringstream out(run({"/usr/bin/python3", "-c", script, code}));
        std::string native, wide, longnative, longwide;
        out >> native >> wide >> longnative >> longwide;
        ASSERT_FALSE(native.empty());
        std::string nb = unhex(native), wb = unhex(wide);
        std::vector<uint16_t> dst(nb.size() + 8);
        // Both lengths go in as room or input available; on return srclen is what is left unread
        // and dstlen is what was written, in units of each side's type.
        size_t srclen = nb.size(), dstlen = dst.size();
        ASSERT_EQ(row.to_utf16(reinterpret_cast<const uint8_t*>(nb.data()), &srclen, dst.data(), &dstlen), 0);
        EXPECT_EQ(srclen, 0u);
        // Checked with ASSERT because the memcmp below reads wb.size() bytes from dst.
        ASSERT_EQ(dstlen * 2, wb.size());
        EXPECT_EQ(std::memcmp(dst.data(), wb.data(), wb.size()), 0);
        std::vector<uint8_t> back(nb.size() + 8);
        size_t wl = dstlen, bl = back.size();
        ASSERT_EQ(row.from_utf16(dst.data(), &wl, back.data(), &bl), 0);
        EXPECT_EQ(std::string(back.begin(), back.begin() + static_cast<long>(bl)), nb);
        // A full-length name is listed whole.
        std::string lw = unhex(longwide);
        std::vector<uint16_t> name(lw.size() / 2);
        std::memcpy(name.data(), lw.data(), lw.size());
        auto dp = std::make_unique<uk_dirent>();
        ASSERT_EQ(exfatfs2unixfn(name.data(), static_cast<int>(name.size()), dp.get(), row.from_utf16), 0);
        EXPECT_EQ(std::string(dp->d_name, dp->d_namlen), unhex(longnative));
        // The record length is the name length plus 14, rounded up to a multiple of 8: a 255-byte
        // name gives 276 & ~7 = 272.
        EXPECT_EQ(dp->d_reclen, (dp->d_namlen + 21) & ~7);
    }
}

TEST(Charsets, ContractResults) {
    const exfatiocharset_row* ascii = exfat_charset_by_number(0);
    ASSERT_NE(ascii, nullptr);
    // The numbers in use are 0 to 4 and 15 to 29; 5, 14 and 30 are the values just outside those
    // ranges.
    EXPECT_EQ(exfat_charset_by_number(5), nullptr);
    EXPECT_EQ(exfat_charset_by_number(14), nullptr);
    EXPECT_EQ(exfat_charset_by_number(30), nullptr);
    EXPECT_STREQ(exfat_charset_by_number(15)->name, "iso-8859-1");
    EXPECT_STREQ(exfat_charset_by_number(26)->name, "iso-8859-13");
    // Destination full: 2, with what fitted written.
    const uint8_t abc[] = {'a', 'b', 'c'};
    uint16_t two[2];
    size_t sl = 3, dl = 2;
    EXPECT_EQ(exfat_charset_by_number(1)->to_utf16(abc, &sl, two, &dl), 2);
    EXPECT_EQ(dl, 2u);
    EXPECT_EQ(sl, 1u);
    // A character the charset cannot hold: 1, the source left at it.
    const uint16_t s[] = {'x', 0x4E00, 'y'};
    uint8_t out[8];
    sl = 3;
    dl = sizeof out;
    EXPECT_EQ(exfat_charset_by_number(15)->from_utf16(s, &sl, out, &dl), 1);
    EXPECT_EQ(dl, 1u);
    // Only 'x' was consumed, so two units remain and the source stands at 0x4E00.
    EXPECT_EQ(sl, 2u);
    // Invalid UTF-8 is refused, not guessed.
    const uint8_t bad[] = {'a', 0xC3};
    sl = 2;
    dl = 2;
    EXPECT_EQ(exfat_charset_by_number(1)->to_utf16(bad, &sl, two, &dl), 1);
}

TEST(Charsets, AsciiListsLatinBytesAndQuestionMarks) {
    auto dp = std::make_unique<uk_dirent>();
    const uint16_t e9[] = {'c', 'a', 'f', 0x00E9};
    ASSERT_EQ(exfatfs2unixfn(e9, 4, dp.get(), UTF16stoASCIIs), 0);
    EXPECT_EQ(std::string(dp->d_name, dp->d_namlen), "caf\xE9");
    // Five units give four bytes, as the surrogate pair D83D DE00 is one character and becomes a
    // single question mark.
    const uint16_t cjk[] = {'a', 0x4E00, 'b', 0xD83D, 0xDE00};
    ASSERT_EQ(exfatfs2unixfn(cjk, 5, dp.get(), UTF16stoASCIIs), 0);
    EXPECT_EQ(std::string(dp->d_name, dp->d_namlen), "a?b?");
    // Lengths of 0 and of more than 255 units are both refused with -1.
    EXPECT_EQ(exfatfs2unixfn(cjk, 0, dp.get(), UTF16stoASCIIs), -1);
    std::vector<uint16_t> tooLong(256, 'x');
    EXPECT_EQ(exfatfs2unixfn(tooLong.data(), 256, dp.get(), UTF16stoASCIIs), -1);
}

TEST(Charsets, EightThreadsConvertAlike) {
    const exfatiocharset_row* sjis = exfat_charset_by_number(2);
    std::vector<uint16_t> name(200, 0x6F22);
    // Sized before the threads start, so the vector never reallocates; each thread writes only its
    // own element and needs no lock.
    std::vector<std::string> results(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                auto dp = std::make_unique<uk_dirent>();
                if (exfatfs2unixfn(name.data(), 200, dp.get(), sjis->from_utf16) == 0)
                    results[static_cast<size_t>(t)] = std::string(dp->d_name, dp->d_namlen);
            }
        });
    for (auto& th : threads)
        th.join();
    for (const auto& r : results)
        EXPECT_EQ(r, results[0]);
    // A failed conversion leaves its string empty, and eight empty strings would compare equal.
    // The size rules that out: 200 kanji at two bytes each in Shift-JIS are 400 bytes.
    EXPECT_EQ(results[0].size(), 400u);
}

// ---- time stamps -------------------------------------------------------------------------------------

time_t utc(int y, int mo, int d, int h, int mi, int s) {
    tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    // timegm reads the fields as UTC, so the expected values do not depend on the time zone of the
    // host.
    return timegm(&t);
}

TEST(Times, ConvertAndRoundTrip) {
    struct Case {
        const char* name;
        time_t t;
        long nsec;
        int gmtoff;
        // The date packs year - 1980, month and day as 7, 4 and 5 bits; the time packs hour,
        // minute and seconds / 2 as 5, 6 and 5 bits. Year 2107 is 127, the largest the field can
        // hold.
        uint16_t date, time;
        // Holds what the two-second field loses, in steps of 10 ms from 0 to 199. For 57.12 s the
        // time field stores 28, or 56 s, and the remaining 1.12 s becomes 112.
        uint8_t hundredths;
    } cases[] = {
        {"Epoch1980", utc(1980, 1, 1, 0, 0, 0), 0, 0, 0x0021, 0, 0},
        {"OddSecond", utc(2020, 6, 15, 12, 34, 57), 120000000, 0, static_cast<uint16_t>(40 << 9 | 6 << 5 | 15),
         static_cast<uint16_t>(12 << 11 | 34 << 5 | 28), 112},
        {"LeapDay2000", utc(2000, 2, 29, 23, 59, 58), 0, 0, static_cast<uint16_t>(20 << 9 | 2 << 5 | 29),
         static_cast<uint16_t>(23 << 11 | 59 << 5 | 29), 0},
        {"Year2100March", utc(2100, 3, 1, 0, 0, 0), 0, 0, static_cast<uint16_t>(120 << 9 | 3 << 5 | 1), 0, 0},
        {"Year2107End", utc(2107, 12, 31, 23, 59, 58), 0, 0, static_cast<uint16_t>(127 << 9 | 12 << 5 | 31),
         static_cast<uint16_t>(23 << 11 | 59 << 5 | 29), 0},
        {"TokyoOffset", utc(2021, 1, 1, 0, 0, 0), 0, 32400, static_cast<uint16_t>(41 << 9 | 1 << 5 | 1),
         static_cast<uint16_t>(9 << 11), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        timespec ts{c.t, c.nsec};
        uint16_t dd, dt;
        uint8_t dh;
        unix2dostime(&ts, c.gmtoff, &dd, &dt, &dh);
        EXPECT_EQ(dd, c.date);
        EXPECT_EQ(dt, c.time);
        EXPECT_EQ(dh, c.hundredths);
        timespec back{};
        // The same offset is passed back, so local time returns to UTC: in the Tokyo case 00:00 is
        // stored as 09:00 and read as 00:00.
        dos2unixtime(dd, dt, dh, c.gmtoff, &back);
        EXPECT_EQ(back.tv_sec, c.t);
        // Anything finer than 10 ms is lost in the stored form, so the expectation is rounded down
        // to that step.
        EXPECT_EQ(back.tv_nsec, c.nsec / 10000000 * 10000000);
    }
    timespec z{};
    dos2unixtime(0x0021, 0, 0, 0, &z);
    EXPECT_EQ(z.tv_sec, 315532800);
    // A date of 0 has month 0 and day 0 and is no calendar date; the result is time 0. z still
    // holds the 1980 value, so the zero must have been written by this call.
    dos2unixtime(0, 0, 0, 0, &z);
    EXPECT_EQ(z.tv_sec, 0);
}

TEST(Times, MonthOutOfRangeIsReportedNotIndexed) {
    testing::internal::CaptureStdout();
    timespec ts{};
    // Month 15 is the largest value the four-bit field can carry; the year and day are valid, so
    // only the month can raise the message.
    dos2unixtime(static_cast<unsigned>(1 << 9 | 15 << 5 | 1), 0, 0, 0, &ts);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("dos2unixtime(): month value out of range (15)\n"), std::string::npos);
}

// Bit 7 marks the offset as valid and the low seven bits are a signed count of quarter hours.
// 32400 / 900 = 36 gives A4, and -18000 / 900 = -20 is 6C in seven bits, which gives EC. 57600 /
// 900 = 64 is one more than seven signed bits hold, so the result is 0 and a message.
TEST(Times, UtcOffsetBytes) {
    EXPECT_EQ(exfatfs_utcoffset_byte(32400), 0xA4);
    EXPECT_EQ(exfatfs_utcoffset_byte(-18000), 0xEC);
    EXPECT_EQ(exfatfs_utcoffset_byte(0), 0x80);
    EXPECT_EQ(exfatfs_utcoffset_byte(19800), 0x80 | 22); // +5:30
    testing::internal::CaptureStdout();
    EXPECT_EQ(exfatfs_utcoffset_byte(57600), 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("msdosfs_detime(): UTC offset over range(57600)\n"), std::string::npos);
}

// 0x86 and 0xA5 are reduced to their top three bits: 0x86 & 0xE0 = 0x80 and 0xA5 & 0xE0 = 0xA0.
// The other types listed come back unchanged, including those with bit 7 clear, which are entries
// not in use.
TEST(Names, EntryClassification) {
    struct Case {
        uint8_t type, want;
    } cases[] = {{0x81, 0x81}, {0x85, 0x85}, {0xC0, 0xC0}, {0xE1, 0xE1}, {0xC7, 0xC7}, {0x86, 0x80},
                 {0xA5, 0xA0}, {0x05, 0x05}, {0x00, 0x00}, {0x03, 0x03}};
    for (const auto& c : cases)
        EXPECT_EQ(exfatfs_classify(c.type), c.want) << static_cast<int>(c.type);
}

} // namespace
