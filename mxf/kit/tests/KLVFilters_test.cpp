// Monitors, padders, the fill-item key filter and the plain filters.
#include <wtqx/GenericKLVWriter.h>
#include <wtqx/KLVFiller.h>
#include <wtqx/KLVMonitor.h>
#include <fixtures/mxf/KitTestSupport.h>
#include "StreamLabels.h"

#include <wtqx/util/assertion.h>

using kittest::key;

namespace {
// Byte 4, counted from 0, is 01 here, which makes this the key of an individual item. Its header
// is therefore the 16 key bytes plus a BER length, with no tag or length coding to choose.
KLVKey const ItemKey = key("06.0E.2B.34.01.02.01.01.0D.01.03.01.15.01.05.00");
// Byte 5 is 0x53, which selects two-byte tags and two-byte item lengths inside the set, so each
// local item has a 4-byte header whatever BER form is in force.
KLVKey const SetKey53 = key("06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.30.00");
} // namespace

// With form 1 the header takes 16 + 1 = 17 bytes, so the item starts its value at 17 and ends at
// 22. The positions come from the monitor's locator, which the recorder appends after the "@".
TEST(KLVMonitor, OffsetsOfAnAcceptedAndADeclinedItem) {
    for (bool accept : {true, false}) {
        kittest::RecordingHandler target;
        target.accept = accept;
        KLVMonitor monitor(&target);
        monitor.startStream(true);
        monitor.changeBERLengthForm(1);
        writeIndividualItem(monitor, ItemKey, "abcde", 5);
        std::vector<std::string> expected{"startStream 1@0", "form 01",
                                          "item " + ItemKey.toString() + " 5@17"};
        if (accept)
            expected.push_back("value 5@22");
        // The end offset is 22 in both rounds. When the target declines the item it sees no value
        // event, yet the monitor must still count the 5 bytes, or each later offset would be too
        // low.
        expected.push_back("/item@22");
        EXPECT_EQ(target.events, expected) << "accept " << accept;
    }
}

TEST(KLVMonitor, LocalSetItemsCountTagAndLengthFields) {
    kittest::RecordingHandler target;
    KLVMonitor monitor(&target);
    monitor.startStream(true);
    monitor.changeBERLengthForm(0x83);
    writeLocalSet(monitor, SetKey53, {{0x3C0A, {1, 2, 3, 4}}}, 0x83);
    EXPECT_EQ(target.events[3], "litem 3C0A 4@24"); // 16 + 4, then 2 + 2
    EXPECT_EQ(target.events[4], "value 4@28");
    EXPECT_EQ(target.events.back(), "/lset@28");
    // No endStream has been sent and the position stands at 28, so another startStream is refused.
    // resetPosition then takes the locator back to 0.
    EXPECT_THROW(monitor.startStream(false), util::assertion_failure);
    monitor.resetPosition();
    EXPECT_EQ(std::streamoff(monitor.getLocator().getPosition()), 0);
}

// Byte 5 of the set's key is 0x13, so item lengths are BER coded and depend on the current form.
// The set's own header was counted with form 0x83, as 16 + 4 = 20 bytes. The form then changes to
// 1, and the monitor has to use the new form for the item instead of one remembered from the start
// of the set.
TEST(KLVMonitor, BERItemLengthsFollowFormChangesInsideTheSet) {
    kittest::RecordingHandler target;
    KLVMonitor monitor(&target);
    monitor.startStream(true);
    monitor.changeBERLengthForm(0x83);
    char* buffer = nullptr;
    monitor.startLocalSet(key("06.0E.2B.34.02.13.01.01.0D.01.01.01.01.01.30.00"), 100, 1, 0);
    monitor.changeBERLengthForm(1);
    monitor.startLocalItem(1, 0, buffer); // 20 + 2 + 1
    EXPECT_EQ(target.events.back(), "litem 0001 0@23");
}

// One row of the padding table. PadToAlignment rows use alignment and PadToLength rows use
// paddedLength; the unused one is 0. The field written counts the bytes before the fill, including
// the item's 20-byte header, so it must be at least 20: the payload size is an unsigned
// subtraction that would wrap below that.
struct FillCase {
    char const* name;
    PaddingMode mode;
    uint64_t alignment;
    uint64_t paddedLength;
    uint64_t written;
    unsigned form;
    int64_t fillValue; // -1: nothing written; -2: refused
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of a
    // dump of the struct's bytes.
    friend void PrintTo(FillCase const& c, std::ostream* os) { *os << c.name; }
};

class FillerPadding : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillerPadding, FillValueLength) {
    FillCase const& c = GetParam();
    std::ostringstream out;
    GenericKLVWriter writer(out);
    KLVMonitor monitor(&writer);
    KLVFiller filler(&monitor);
    // The filler works out the fill from the current position, so it needs the locator of the
    // monitor behind it, which counts what really reaches the writer.
    filler.setLocator(monitor.getLocator());
    filler.startStream(true);
    filler.changeBERLengthForm(0x83);
    filler.setPadding(c.mode, c.alignment, c.paddedLength);
    // Marks where the padded stretch begins, here offset 0. This is why paddedLength can be
    // compared directly with the size of the output.
    filler.startFilledItem();
    // The header takes 16 key bytes and 4 length bytes in form 0x83. Taking off those 20 makes the
    // output exactly c.written bytes long before any fill.
    std::string const payload(c.written - 20, 'x');
    writeIndividualItem(filler, ItemKey, payload.data(), payload.size());
    filler.changeBERLengthForm(static_cast<unsigned char>(c.form)); // the fill item's own form
    ASSERT_EQ(out.str().size(), c.written);
    // A fill item cannot be shorter than its header. After 1014 bytes only 10 are left to 1024,
    // fewer than the 17 that form 1 needs, and after 1100 the target has already been passed, so
    // both are refused.
    if (c.fillValue == -2) {
        try {
            filler.endFilledItem();
            FAIL() << "accepted";
        } catch (util::assertion_failure const& e) {
            EXPECT_STREQ(e.what(), "assertion failure: achievable padded length");
        }
        return;
    }
    filler.endFilledItem();
    std::string const bytes = out.str();
    if (c.fillValue == -1) {
        EXPECT_EQ(bytes.size(), c.written);
        return;
    }
    // Form 1 gives 16 + 1 = 17 bytes. In a long form the low seven bits count the length bytes
    // that follow the form byte, so 0x83 gives 16 + 3 + 1 = 20.
    unsigned const header = c.form == 1 ? 17 : 16 + (c.form & 0x7F) + 1;
    ASSERT_EQ(bytes.size(), c.written + header + static_cast<uint64_t>(c.fillValue));
    // KLVKey::compare passes over byte 7, so this identifies a fill item without fixing its
    // version byte.
    EXPECT_EQ(KLVKey::compare(kittest::key(kittest::hex(bytes.substr(c.written, 16))), labels::FillItemKey),
              0);
    // The fill's value must be all zero bytes. For an empty fill the search starts at the end of
    // the string and also returns npos.
    EXPECT_EQ(bytes.find_first_not_of('\0', c.written + header), std::string::npos);
    if (c.mode == PadToAlignment) {
        EXPECT_EQ(bytes.size() % c.alignment, 0u);
    }
}

// At 100 bytes, the 20-byte header and 392 zeros reach 512. At 492 the header alone reaches it,
// giving an empty fill. At 500 the header would end at 520, past the boundary, so the fill runs on
// to 1024 with 1024 - 520 = 504 zeros. With form 1, 1000 + 17 + 7 gives 1024. Nothing is written
// when the target is already met or the alignment is 0.
INSTANTIATE_TEST_SUITE_P(
    Table, FillerPadding,
    ::testing::Values(FillCase{"Align512After100", PadToAlignment, 512, 0, 100, 0x83, 392},
                      FillCase{"Align512After492EmptyFill", PadToAlignment, 512, 0, 492, 0x83, 0},
                      FillCase{"Align512After512Nothing", PadToAlignment, 512, 0, 512, 0x83, -1},
                      FillCase{"AlignmentZeroNothing", PadToAlignment, 0, 0, 100, 0x83, -1},
                      FillCase{"Align512After500WrapsToNextBlock", PadToAlignment, 512, 0, 500, 0x83, 504},
                      FillCase{"ExactLength1024After1000", PadToLength, 0, 1024, 1000, 1, 7},
                      FillCase{"ExactLengthReached", PadToLength, 0, 1024, 1024, 1, -1},
                      FillCase{"ExactLength1024After1014Unachievable", PadToLength, 0, 1024, 1014, 1, -2},
                      FillCase{"ExactLengthAlreadyPassed", PadToLength, 0, 1024, 1100, 1, -2}),
    [](auto const& info) { return std::string(info.param.name); });

TEST(KLVFiller, Preconditions) {
    KLVFiller filler;
    EXPECT_THROW(filler.getLocator(), util::assertion_failure);
    EXPECT_THROW(filler.getHandler(), util::assertion_failure);
    try {
        // When both values are given, the length must be a multiple of the alignment; 1000 is not
        // a multiple of 512.
        filler.setPadding(PadToLength, 512, 1000);
        FAIL();
    } catch (util::assertion_failure const& e) {
        EXPECT_STREQ(e.what(), "assertion failure: padded length is multiple of alignment");
    }
    // There is no open filled item to end yet. The calls below show the opposite error: filled
    // items do not nest, so a second start is refused while the first is open.
    EXPECT_THROW(filler.endFilledItem(), util::assertion_failure);
    MonitoredLocator locator;
    filler.setLocator(locator);
    filler.startFilledItem();
    EXPECT_THROW(filler.startFilledItem(), util::assertion_failure);
}

// The fill is written from endStream, even when its argument is true. The item takes 20 + 3 = 23
// bytes in form 0x83, which leaves 233 for the fill: a 20-byte header and 213 zeros. The locator
// has to be set again before the padder can be used for another stream.
TEST(KLVStreamPadder, AbortedStreamStillGetsItsFill) {
    std::ostringstream out;
    GenericKLVWriter writer(out);
    KLVMonitor monitor(&writer);
    KLVStreamPadder padder(&monitor);
    padder.setLocator(monitor.getLocator());
    padder.changeBERLengthForm(0x83);
    padder.setPadding(PadToAlignment, 256, 0);
    padder.startStream(true);
    writeIndividualItem(padder, ItemKey, "abc", 3);
    padder.endStream(true);
    EXPECT_EQ(out.str().size(), 256u);
    EXPECT_THROW(padder.getLocator(), util::assertion_failure); // forgotten at the end
}

// An expected value of 0 accepts both version 1 and version 2, while 1 or 2 accepts just that
// version. In the row {3, 3, 1} the second 3 adds no warning, because the filter reports once per
// stream. Filter and error handler are created anew for each row, so no row inherits an earlier
// warning.
TEST(KLVFillItemKeyFilter, WarnsOncePerStreamAboutAnUnexpectedVersion) {
    struct Case {
        unsigned expected;
        std::vector<unsigned> versions;
        std::vector<std::string> warnings;
    };
    std::vector<Case> const cases{
        {0, {1, 2}, {}},
        {0, {3, 3, 1}, {"W unexpected fill item key version - 0x03"}},
        {1, {2}, {"W unexpected fill item key version - 0x02"}},
        {2, {2, 2}, {}},
    };
    for (Case const& c : cases) {
        DullKLVHandler sink;
        kittest::RecordingErrorHandler errors;
        KLVFillItemKeyFilter filter(&sink, static_cast<unsigned char>(c.expected));
        filter.setErrorHandler(&errors);
        filter.startStream(true);
        for (unsigned v : c.versions) {
            KLVKey fill = labels::FillItemKey;
            // Only byte 7 changes, and key comparison ignores that byte, so the filter still
            // recognises the key as a fill item and can judge its version.
            fill[7] = static_cast<unsigned char>(v);
            writeIndividualItem(filter, fill, "", 0);
        }
        EXPECT_EQ(errors.texts(), c.warnings) << "expected mode " << c.expected;
        if (!c.warnings.empty()) {
            EXPECT_EQ(errors.reports[0].code, labels::FillItemKeyVersion);
        }
    }
}

namespace {
class CountingActionFilter : public ActionKLVFilter {
public:
    using ActionKLVFilter::ActionKLVFilter;
    int pre = 0;
    int post = 0;
    void preAction() override { ++pre; }
    void postAction() override { ++post; }
};

// getHandler is asked again for each event, so changing current redirects the next one. It must
// point to a handler before the first event arrives, since it is dereferenced without a check.
class SwitchingForwarder : public KLVForwarder {
public:
    KLVHandler* current = nullptr;
    KLVHandler& getHandler() override { return *current; }
};
} // namespace

TEST(KLVFilters, ActionStreamAndForwarder) {
    kittest::RecordingHandler target;
    CountingActionFilter action(&target);
    MonitoredLocator locator;
    action.setLocator(locator);
    action.startStream(true);
    writeIndividualItem(action, ItemKey, "ab", 2);
    // Four events are counted: startStream, the item's start, its value and its end. The earlier
    // setLocator is passed on to the target but runs neither action.
    EXPECT_EQ(action.pre, 4);
    EXPECT_EQ(action.post, 4);
    EXPECT_EQ(target.locator, &locator);

    kittest::RecordingHandler inner;
    KLVStreamFilter stream(&inner);
    stream.setLocator(locator);
    stream.startStream(true);
    writeIndividualItem(stream, ItemKey, "", 0);
    stream.endStream(false);
    EXPECT_EQ(inner.locator, nullptr);
    // The stream filter keeps the locator, startStream and endStream to itself. What reaches the
    // inner handler is the item alone: its start, an empty value and its end.
    EXPECT_EQ(inner.events.size(), 3u);

    kittest::RecordingHandler a, b;
    SwitchingForwarder forwarder;
    forwarder.current = &a;
    forwarder.startStream(true);
    forwarder.current = &b;
    forwarder.endStream(false);
    // These events have no "@" offset because neither recorder was given a locator.
    EXPECT_EQ(a.events, std::vector<std::string>{"startStream 1"});
    EXPECT_EQ(b.events, std::vector<std::string>{"endStream 0"});
}
