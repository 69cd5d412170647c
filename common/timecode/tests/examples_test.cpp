// Worked examples and edge cases of the timecode library as one table: BCD bytes, frame arithmetic,
// validity, wrap-around, mode selection, timecode values, and the text, SMPTE and 9-pin forms, including
// invalid words and malformed texts. Words are written out by hand; nothing here is derived from the
// library.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <cmn/timecode.h>

namespace {

using cmn::bcd_tc;
using cmn::frame_mode;
using cmn::timecode;

cmn::timecode_mode const& m24() {
    return *cmn::instance<cmn::timecode_mode_24>();
}
cmn::timecode_mode const& m25() {
    return *cmn::instance<cmn::timecode_mode_25>();
}
cmn::timecode_mode const& m30() {
    return *cmn::instance<cmn::timecode_mode_30>();
}
cmn::timecode_mode const& m50() {
    return *cmn::instance<cmn::timecode_mode_50>();
}
cmn::timecode_mode const& m60() {
    return *cmn::instance<cmn::timecode_mode_60>();
}
cmn::timecode_mode const& m30d() {
    return *cmn::instance<cmn::timecode_mode_30_drop>();
}
cmn::timecode_mode const& m60d() {
    return *cmn::instance<cmn::timecode_mode_60_drop>();
}

std::string w(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", v);
    return buf;
}
std::string w(bcd_tc const& tc) {
    return w(static_cast<std::uint32_t>(tc.value));
}
std::string i(int v) {
    return std::to_string(v);
}
std::string b(bool v) {
    return v ? "true" : "false";
}
bcd_tc tc(std::uint32_t v) {
    return bcd_tc(static_cast<int>(v));
}

std::string name(cmn::timecode_mode const* m) {
    if (m == nullptr)
        return "null";
    if (m == &m24())
        return "24";
    if (m == &m25())
        return "25";
    if (m == &m30())
        return "30";
    if (m == &m50())
        return "50";
    if (m == &m60())
        return "60";
    if (m == &m30d())
        return "30 drop";
    if (m == &m60d())
        return "60 drop";
    return "unknown";
}
std::string fm(frame_mode const& f) {
    return name(f.mode) + "/" + i(f.scale);
}

// Validity of one word in every mode, in the order 24 25 30 50 60 30d 60d.
std::string valid_all(std::uint32_t v) {
    std::string out;
    for (auto* m : {&m24(), &m25(), &m30(), &m50(), &m60(), &m30d(), &m60d()})
        out += m->is_valid_tc(tc(v)) ? '1' : '0';
    return out;
}

struct Case {
    char const* what;
    std::function<std::string()> actual;
    std::string expected;
};

Case const CASES[] = {
    // BCD bytes.
    {"bcd(59)", [] { return w(std::uint8_t(cmn::bcd(59))); }, "0x00000059"},
    {"dec accepts nibbles above 9", [] { return i(cmn::dec(0x2A)); }, "30"},
    {"dec of 0x80 is negative", [] { return i(cmn::dec(cmn::bcd8_t(-128))); }, "-80"},
    {"dec of 0xFF", [] { return i(cmn::dec(cmn::bcd8_t(-1))); }, "-1"},
    {"pack keeps a top bit in its byte",
     [] { return w(std::uint32_t(cmn::pack(0x01, 0x02, 0x03, cmn::bcd8_t(0x85 - 256)))); }, "0x01020385"},
    {"pack with every byte high", [] { return w(std::uint32_t(cmn::pack(-1, -128, -1, -128))); },
     "0xFF80FF80"},
    {"bcd_tc from decimals", [] { return w(bcd_tc(23, 59, 59, 29)); }, "0x23595929"},
    {"bcd_tc from BCD bytes",
     [] { return w(bcd_tc(cmn::bcd8_t(0x12), cmn::bcd8_t(0x34), cmn::bcd8_t(0x56), cmn::bcd8_t(0x78))); },
     "0x12345678"},
    {"bcd_tc accessors",
     [] {
         bcd_tc t = tc(0x12345678);
         return i(t.H()) + " " + i(t.h()) + " " + i(t.m()) + " " + i(t.s()) + " " + i(t.f());
     },
     "18 12 34 56 78"},
    {"bcd_tc frames setters keep the other bytes",
     [] {
         bcd_tc t = tc(0xFFFFFFFF);
         t.f(12);
         std::string a = w(t);
         t.F(cmn::bcd8_t(-128));
         return a + " " + w(t);
     },
     "0xFFFFFF12 0xFFFFFF80"},
    {"bcd of a wild number does not spill",
     [] {
         bcd_tc t = tc(0x01020304);
         t.f(INT_MIN);
         return w(std::uint32_t(t.value) & 0xFFFFFF00u);
     },
     "0x01020300"},

    // Frame arithmetic and wrap-around.
    {"30 drop: frame 1800", [] { return w(m30d().frame_to_tc(1800)); }, "0x00010002"},
    {"30 drop: frame 17982", [] { return w(m30d().frame_to_tc(17982)); }, "0x00100000"},
    {"30 drop: frame -1", [] { return w(m30d().frame_to_tc(-1)); }, "0x23595929"},
    {"30 drop: 00:01:00:02", [] { return i(m30d().tc_to_frame(tc(0x00010002))); }, "1800"},
    {"30 drop: 00:09:59:29 is the last frame of the block",
     [] { return i(m30d().tc_to_frame(tc(0x00095929))); }, "17981"},
    {"60 drop: frame 3600", [] { return w(m60d().frame_to_tc(3600)); }, "0x00010004"},
    {"60 drop: frame 35964", [] { return w(m60d().frame_to_tc(35964)); }, "0x00100000"},
    {"60 drop: frame -1", [] { return w(m60d().frame_to_tc(-1)); }, "0x23595959"},
    {"25: one day wraps to 00:00:00:00", [] { return w(m25().frame_to_tc(2160000)); }, "0x00000000"},
    {"25: frame -25", [] { return w(m25().frame_to_tc(-25)); }, "0x23595900"},
    {"30: INT_MIN wraps into the day",
     [] { return i(m30().normalize(INT_MIN)) + " " + w(m30().frame_to_tc(INT_MIN)); }, "1284352 0x11533122"},
    {"30: INT_MAX wraps into the day", [] { return i(m30().normalize(INT_MAX)); }, "1307647"},
    {"60 drop: INT_MIN wraps into the day", [] { return i(m60d().normalize(INT_MIN)); }, "1724992"},
    {"30: normalize_sign below half a day", [] { return i(m30().normalize_sign(1295999)); }, "1295999"},
    {"30: normalize_sign at half a day", [] { return i(m30().normalize_sign(1296000)); }, "-1296000"},
    {"30: normalize_sign of the last frame", [] { return i(m30().normalize_sign(2591999)); }, "-1"},
    {"30: tc_to_frame does not wrap", [] { return i(m30().tc_to_frame(tc(0x25000000))); }, "2700000"},
    {"days and half days",
     [] {
         std::string o;
         for (auto* m : {&m24(), &m25(), &m30(), &m50(), &m60(), &m30d(), &m60d()})
             o += i(m->get_day()) + "/" + i(m->get_half_day()) + " ";
         return o;
     },
     "2073600/1036800 2160000/1080000 2592000/1296000 4320000/2160000 5184000/2592000 2589408/1294704 "
     "5178816/2589408 "},

    // Validity, modes 24 25 30 50 60 30d 60d.
    {"all ones is invalid everywhere", [] { return valid_all(0xFFFFFFFF); }, "0000000"},
    {"frames 29", [] { return valid_all(0x00000029); }, "0011111"},
    {"frames 49", [] { return valid_all(0x00000049); }, "0001101"},
    {"30 drop: 00:01:00:00", [] { return b(m30d().is_valid_tc(tc(0x00010000))); }, "false"},
    {"30 drop: 00:01:00:01", [] { return b(m30d().is_valid_tc(tc(0x00010001))); }, "false"},
    {"30 drop: 00:01:00:02", [] { return b(m30d().is_valid_tc(tc(0x00010002))); }, "true"},
    {"30 drop: 00:10:00:00", [] { return b(m30d().is_valid_tc(tc(0x00100000))); }, "true"},
    {"30 drop: 00:01:01:00", [] { return b(m30d().is_valid_tc(tc(0x00010100))); }, "true"},
    {"dropped labels", [] { return valid_all(0x00010003); }, "1111110"},
    {"hours 24", [] { return valid_all(0x24000000); }, "0000000"},
    {"minutes 60", [] { return valid_all(0x00600000); }, "0000000"},
    {"seconds 60", [] { return valid_all(0x00006000); }, "0000000"},
    {"a byte with bit 7 set decodes negative", [] { return valid_all(0x00008000); }, "0000000"},
    {"bit 6 of the frames byte adds 40", [] { return valid_all(0x00000045); }, "0001101"},
    {"9-pin drop word is no valid timecode at 30 drop", [] { return b(m30d().is_valid_tc(tc(0x00010042))); },
     "false"},

    // Mode selection.
    {"FRAME_MODE_29D", [] { return fm(frame_mode(cmn::FRAME_MODE_29D)); }, "30 drop/1001"},
    {"FRAME_MODE_59D", [] { return fm(frame_mode(cmn::FRAME_MODE_59D)); }, "60 drop/1001"},
    {"FRAME_MODE_59", [] { return fm(frame_mode(cmn::FRAME_MODE_59)); }, "60/1001"},
    {"FRAME_MODE_23", [] { return fm(frame_mode(cmn::FRAME_MODE_23)); }, "24/1001"},
    {"FRAME_MODE_25 and _50",
     [] { return fm(frame_mode(cmn::FRAME_MODE_25)) + " " + fm(frame_mode(cmn::FRAME_MODE_50)); },
     "25/1000 50/1000"},
    {"25 with the drop flag", [] { return fm(frame_mode(0x10019)); }, "null/1000"},
    {"48", [] { return fm(frame_mode(48)); }, "null/1000"},
    {"code 0", [] { return fm(frame_mode(0)); }, "null/1000"},
    {"only the low byte of a code is the rate", [] { return fm(frame_mode(0x11E)); }, "30/1000"},
    {"rate, drop, scale uses the whole rate",
     [] { return fm(frame_mode(0x11E, false, 1000)) + " " + fm(frame_mode(30, true, 1001)); },
     "null/1000 30 drop/1001"},
    {"select_mode",
     [] {
         return name(frame_mode::select_mode(60, 1)) + " " + name(frame_mode::select_mode(25, 1)) + " " +
                name(frame_mode::select_mode(50, 0));
     },
     "60 drop null 50"},
    {"a null mode gives 0 and false",
     [] {
         frame_mode f(48);
         return b(f.get_drop()) + " " + i(f.normalize(-5)) + " " + i(f.normalize_sign(7)) + " " +
                i(f.tc_to_frame(tc(0x01000000)));
     },
     "false 0 0 0"},
    {"drop flag through the frame mode",
     [] {
         return b(frame_mode(cmn::FRAME_MODE_29D).get_drop()) + " " +
                b(frame_mode(cmn::FRAME_MODE_29).get_drop());
     },
     "true false"},

    // Timecode values.
    {"default timecode",
     [] {
         timecode t;
         return i(t.get_frame()) + " " + fm(t.get_mode());
     },
     "0 30/1000"},
    {"timecode from BCD", [] { return i(timecode(tc(0x01000000), cmn::FRAME_MODE_25).get_frame()); },
     "90000"},
    {"timecode from BCD is not wrapped",
     [] { return i(timecode(tc(0x25000000), cmn::FRAME_MODE_25).get_frame()); }, "2250000"},
    {"timecode from BCD in a null mode",
     [] { return i(timecode(tc(0x01000000), frame_mode(48)).get_frame()); }, "0"},
    {"set_frame wraps",
     [] {
         timecode t;
         t.set_frame(-1);
         std::string a = i(t.frame);
         t.set_frame(2592000 * 3 + 7);
         return a + " " + i(t.frame);
     },
     "2591999 7"},
    {"set_frame in a null mode",
     [] {
         timecode t{frame_mode(48)};
         t.set_frame(100);
         return i(t.frame);
     },
     "0"},
    {"set_invalid",
     [] {
         timecode t;
         t.set_frame(5);
         t.set_invalid();
         return i(t.get_frame());
     },
     "-1"},
    {"a day apart compare equal",
     [] {
         timecode a, c;
         a.set_frame(10);
         c.frame = 10 + 2592000;
         return b(a != c) + " " + b(a != 10 - 2592000);
     },
     "false false"},
    {"invalid against 0 and the last frame",
     [] {
         timecode a;
         a.set_invalid();
         return b(a != 0) + " " + b(a != 2591999);
     },
     "true false"},
    {"the other side's mode is not looked at",
     [] {
         timecode a(frame_mode(cmn::FRAME_MODE_30)), c(frame_mode(cmn::FRAME_MODE_25));
         a.frame = 100;
         c.frame = 100 + 2592000;
         return b(a != c);
     },
     "false"},
    {"null modes never differ",
     [] {
         timecode a{frame_mode(48)}, c{frame_mode(48)};
         a.frame = 1;
         c.frame = 2;
         return b(a != c);
     },
     "false"},
    {"self-assignment keeps the value",
     [] {
         timecode a{frame_mode(cmn::FRAME_MODE_29D)};
         a.frame = 42;
         timecode& r = a;
         a = r;
         return i(a.frame) + " " + fm(a.mode);
     },
     "42 30 drop/1001"},

    // Text and SMPTE forms.
    {"25: frame_to_string(90000)", [] { return m25().frame_to_string(90000); }, "01:00:00:00"},
    {"25: frame_to_smpte(90000)", [] { return m25().frame_to_smpte(90000); }, "smpte-25=01:00:00:00"},
    {"24: frame_to_smpte", [] { return m24().frame_to_smpte(86400); }, "smpte-24=01:00:00:00"},
    {"30 drop: frame_to_string(1800)", [] { return m30d().frame_to_string(1800); }, "00:01.00:02"},
    {"30 drop: frame_to_smpte(1800)", [] { return m30d().frame_to_smpte(1800); },
     "smpte-30-drop=00:01:00:02"},
    {"30 drop: smpte_to_frame", [] { return i(m30d().smpte_to_frame("smpte-30-drop=00:01:00:02")); }, "1800"},
    {"60 drop: frame_to_smpte(-1)", [] { return m60d().frame_to_smpte(-1); }, "smpte-60-drop=23:59:59:59"},
    {"30: frame_to_string(-1)", [] { return m30().frame_to_string(-1); }, "23:59:59:29"},
    {"each byte prints as one octet",
     [] { return m30().tc_to_string(tc(0xFFFFFFFF)) + " " + m30d().tc_to_smpte(tc(0x80FF7F00)); },
     "ff:ff:ff:ff smpte-30-drop=80:ff:7f:00"},
    {"string_to_tc of an empty text", [] { return w(m30().string_to_tc("")); }, "0x00000000"},
    {"string_to_tc of --", [] { return w(m30().string_to_tc("--")); }, "0x00000000"},
    {"string_to_tc of 1:2:3:4", [] { return w(m30().string_to_tc("1:2:3:4")); }, "0x01020304"},
    {"string_to_tc of 10:20", [] { return w(m25().string_to_tc("10:20")); }, "0x10200000"},
    {"30 drop reads the period form only", [] { return w(m30d().string_to_tc("00:01:00:02")); },
     "0x00010000"},
    {"upper-case digits and white space", [] { return w(m60().string_to_tc(" 0A: 1b:2C:\t3d")); },
     "0x0A1B2C3D"},
    {"a field takes at most two digits", [] { return w(m30().string_to_tc("123:45:00:00")); }, "0x12000000"},
    {"text after the frames is ignored", [] { return w(m30().string_to_tc("01:02:03:04 and more")); },
     "0x01020304"},
    {"signs and prefixes are no digits",
     [] { return w(m30().string_to_tc("-1:00:00:00")) + " " + w(m30().string_to_tc("0x1:2:3:4")); },
     "0x00000000 0x00000000"},
    {"stray bytes and embedded NUL", [] { return w(m30().string_to_tc(std::string("01:\0\xff:03", 8))); },
     "0x01000000"},
    {"non-drop SMPTE rate is read and ignored", [] { return w(m30().smpte_to_tc("smpte-25=01:00:00:00")); },
     "0x01000000"},
    {"non-drop SMPTE without a rate", [] { return w(m30().smpte_to_tc("smpte-=01:00:00:00")); },
     "0x00000000"},
    {"drop SMPTE prefix must match",
     [] {
         return w(m30d().smpte_to_tc("smpte-60-drop=01:00:00:00")) + " " +
                w(m60d().smpte_to_tc("smpte-60=01:00:00:00"));
     },
     "0x00000000 0x00000000"},
    {"60 drop SMPTE", [] { return w(m60d().smpte_to_tc("smpte-60-drop=01:02:03:04")); }, "0x01020304"},

    // 9-pin form.
    {"30 drop: frame_to_tc9pin(1800)", [] { return w(m30d().frame_to_tc9pin(1800)); }, "0x00010042"},
    {"30 drop: tc9pin_to_string", [] { return m30d().tc9pin_to_string(tc(0x00010042)); }, "00:01.00:02"},
    {"30 drop: string_to_tc9pin", [] { return w(m30d().string_to_tc9pin("00:01.00:02")); }, "0x00010042"},
    {"30 drop: tc9pin_to_tc", [] { return w(m30d().tc9pin_to_tc(tc(0x00010042))); }, "0x00010002"},
    {"50: odd frame", [] { return w(m50().tc_to_tc9pin(tc(0x00000125))); }, "0x80000112"},
    {"50: odd frame text", [] { return m50().tc9pin_to_string(tc(0x80000112)); }, "00:00:01:12*"},
    {"50: odd frame text read back", [] { return w(m50().string_to_tc9pin("00:00:01:12*")); }, "0x80000112"},
    {"50: odd frame back to the timecode", [] { return w(m50().tc9pin_to_tc(tc(0x80000112))); },
     "0x00000125"},
    {"50: even frame",
     [] { return w(m50().tc_to_tc9pin(tc(0x00000124))) + " " + m50().tc9pin_to_string(tc(0x00000112)); },
     "0x00000112 00:00:01:12"},
    {"50: other bits pass through", [] { return w(m50().tc_to_tc9pin(tc(0x00800125))); }, "0x80800112"},
    {"50: flags are cleared before doubling", [] { return w(m50().tc9pin_to_tc(tc(0x400001D2))); },
     "0x00000124"},
    {"50: no character after the frames sets no flag",
     [] {
         return w(m50().string_to_tc9pin("00:00:01:12")) + " " + w(m50().string_to_tc9pin("00:00:01:12 *"));
     },
     "0x00000112 0x00000112"},
    {"50: frame 49",
     [] { return w(m50().frame_to_tc9pin(49)) + " " + i(m50().tc9pin_to_frame(tc(0x80000024))); },
     "0x80000024 49"},
    {"60: odd frame", [] { return w(m60().tc_to_tc9pin(tc(0x00000125))); }, "0x00008112"},
    {"60: odd frame text", [] { return m60().tc9pin_to_string(tc(0x00008112)); }, "00:00:01:12*"},
    {"60: odd frame text read back", [] { return w(m60().string_to_tc9pin("00:00:01:12*")); }, "0x00008112"},
    {"60: 9-pin last frame of the day", [] { return w(m60().frame_to_tc9pin(-1)); }, "0x2359D929"},
    {"60 drop: odd frame", [] { return w(m60d().tc_to_tc9pin(tc(0x00010005))); }, "0x00018042"},
    {"60 drop: odd frame text", [] { return m60d().tc9pin_to_string(tc(0x00018042)); }, "00:01.00:02*"},
    {"60 drop: odd frame text read back", [] { return w(m60d().string_to_tc9pin("00:01.00:02*")); },
     "0x00018042"},
    {"60 drop: back to the timecode", [] { return w(m60d().tc9pin_to_tc(tc(0x00018042))); }, "0x00010005"},
    {"60 drop: empty 9-pin text still carries the drop flag",
     [] { return w(m60d().string_to_tc9pin("")) + " " + w(m30d().string_to_tc9pin("")); },
     "0x00000040 0x00000040"},
    {"24 25 30: the 9-pin form is the timecode",
     [] {
         return w(m24().tc_to_tc9pin(tc(0x01020304))) + " " + w(m25().frame_to_tc9pin(90001)) + " " +
                w(m30().string_to_tc9pin("01:02:03:04*"));
     },
     "0x01020304 0x01000001 0x01020304"},
    {"24 25 30: flags are masked off",
     [] { return w(m30().tc9pin_to_tc(tc(0xC18283C4))) + " " + m25().tc9pin_to_string(tc(0xC18283C4)); },
     "0x01020304 01:02:03:04"},
    {"empty 9-pin text at 50 and 60",
     [] { return w(m50().string_to_tc9pin("")) + " " + w(m60().string_to_tc9pin("*")); },
     "0x00000000 0x00000000"},
};

TEST(TimecodeExamples, EachCaseGivesItsExpectedResult) {
    for (Case const& c : CASES)
        EXPECT_EQ(c.actual(), c.expected) << c.what;
}

} // namespace
