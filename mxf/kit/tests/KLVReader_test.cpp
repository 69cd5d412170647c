// The KLV reader: events, chunks, offsets, skipping, errors and the key-prefix search.
#include <wtqx/GenericKLVWriter.h>
#include "KLVReader.h"
#include <fixtures/mxf/KitTestSupport.h>
#include "StreamLabels.h"

#include <wtqx/util/assertion.h>

using kittest::bytesOf;
using kittest::key;

namespace {

KLVKey const ItemKey = key("06.0E.2B.34.01.02.01.01.0D.01.03.01.15.01.05.00");
KLVKey const SetKey53 = key("06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.30.00");
KLVKey const USetKey = key("06.0E.2B.34.02.01.01.01.0D.01.01.01.01.01.30.00");

std::string keyBytes(KLVKey const& k) {
    return std::string(reinterpret_cast<char const*>(k.data()), 16);
}

std::string item(KLVKey const& k, std::string const& lengthHex, std::string const& value) {
    return keyBytes(k) + bytesOf(lengthHex) + value;
}

// A seekable stream without a get area: every byte read goes through here and is counted.
class CountingBuf : public std::streambuf {
public:
    explicit CountingBuf(std::string data) : data_(std::move(data)) {}
    std::size_t bytesRead = 0;

protected:
    int_type underflow() override {
        return pos_ < data_.size() ? traits_type::to_int_type(data_[pos_]) : traits_type::eof();
    }
    int_type uflow() override {
        if (pos_ >= data_.size())
            return traits_type::eof();
        ++bytesRead;
        return traits_type::to_int_type(data_[pos_++]);
    }
    std::streamsize xsgetn(char* s, std::streamsize n) override {
        std::streamsize const k =
            std::min<std::streamsize>(n, static_cast<std::streamsize>(data_.size() - pos_));
        std::memcpy(s, data_.data() + pos_, static_cast<std::size_t>(k));
        pos_ += static_cast<std::size_t>(k);
        bytesRead += static_cast<std::size_t>(k);
        return k;
    }
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override {
        off_type const base = dir == std::ios_base::beg   ? 0
                              : dir == std::ios_base::cur ? off_type(pos_)
                                                          : off_type(data_.size());
        off_type const to = base + off;
        if (to < 0)
            return pos_type(-1);
        pos_ = static_cast<std::size_t>(to);
        return pos_type(to);
    }
    pos_type seekpos(pos_type p, std::ios_base::openmode m) override {
        return seekoff(off_type(p), std::ios_base::beg, m);
    }

private:
    std::string data_;
    std::size_t pos_ = 0;
};

struct ReadResult {
    std::vector<std::string> events;
    std::vector<std::string> reports;
    std::string error;
};

ReadResult readAll(std::istream& in, bool accept = true, bool offerBuffer = false) {
    ReadResult r;
    kittest::RecordingHandler handler;
    handler.accept = accept;
    handler.offerBuffer = offerBuffer;
    kittest::RecordingErrorHandler errors;
    GenericKLVReader reader(&handler);
    reader.setErrorHandler(&errors);
    try {
        reader.read(in);
    } catch (std::exception const& e) {
        r.error = e.what();
    }
    r.events = handler.events;
    r.reports = errors.texts();
    EXPECT_EQ(errors.started, errors.ended);
    return r;
}

} // namespace

TEST(KLVReader, EmptyStreamFailsAfterStartingTheStream) {
    std::istringstream in("");
    ReadResult const r = readAll(in);
    EXPECT_EQ(r.events, (std::vector<std::string>{"startStream 1@0", "endStream 1@-1"}));
    EXPECT_EQ(r.reports, std::vector<std::string>{"F unsuccessful read()"});
    EXPECT_EQ(r.error, "unsuccessful read()");
}

TEST(KLVReader, StreamThatIsNotGoodSendsNoStreamEvents) {
    std::istringstream in("x");
    in.setstate(std::ios_base::failbit);
    ReadResult const r = readAll(in);
    EXPECT_TRUE(r.events.empty());
    EXPECT_EQ(r.reports, std::vector<std::string>{"F input stream is not good()"});
}

TEST(KLVReader, FormChangesComeBeforeTheStartEvent) {
    std::istringstream in(item(ItemKey, "03", "abc") + item(ItemKey, "83000001", "d"));
    ReadResult const r = readAll(in);
    std::string const k = ItemKey.toString();
    EXPECT_EQ(r.events, (std::vector<std::string>{"startStream 1@0", "form 01", "item " + k + " 3@17",
                                                  "value 3@20", "/item@20", "form 83", "item " + k + " 1@40",
                                                  "value 1@41", "/item@41", "endStream 0@41"}));
    EXPECT_TRUE(r.reports.empty());
}

TEST(KLVReader, MonitorOffsetsOnAStreamThatCannotSeek) {
    for (bool accept : {true, false}) {
        kittest::PipeBuf buf(item(ItemKey, "05", "abcde") + item(ItemKey, "01", "f"));
        std::istream in(&buf);
        ReadResult const r = readAll(in, accept);
        std::vector<std::string> expected{"startStream 1@0", "form 01",
                                          "item " + ItemKey.toString() + " 5@17"};
        if (accept)
            expected.push_back("value 5@22");
        expected.push_back("/item@22");
        EXPECT_EQ(
            std::vector<std::string>(r.events.begin(), r.events.begin() + static_cast<long>(expected.size())),
            expected);
        EXPECT_EQ(r.events.back(), "endStream 0@40");
        EXPECT_EQ(r.error, "");
    }
}

TEST(KLVReader, ValuesInOneBufferOrInChunks) {
    std::string const value(200000, 'v');
    {
        std::istringstream in(item(ItemKey, "83030D40", value));
        kittest::RecordingHandler handler;
        handler.offerBuffer = true;
        GenericKLVReader(&handler).read(in);
        EXPECT_EQ(handler.valueSizes, std::vector<uint64_t>{200000});
        EXPECT_EQ(std::string(handler.buffer.begin(), handler.buffer.end()), value);
    }
    {
        std::istringstream in(item(ItemKey, "83030D40", value));
        kittest::RecordingHandler handler;
        GenericKLVReader(&handler).read(in);
        EXPECT_EQ(handler.valueSizes, (std::vector<uint64_t>{65536, 65536, 65536, 3392}));
    }
}

TEST(KLVReader, DeclinedValuesAreSkippedWithoutReading) {
    std::string const bytes = item(ItemKey, "83030D40", std::string(200000, 'v')) + item(ItemKey, "01", "w");
    CountingBuf buf(bytes);
    std::istream in(&buf);
    ReadResult const r = readAll(in, false);
    EXPECT_EQ(r.error, "");
    EXPECT_LT(buf.bytesRead, 100u);
    EXPECT_EQ(r.events.size(), 8u); // start, form, item, end, form, item, end, end
    EXPECT_EQ(r.events[3], "/item@200020");
}

TEST(KLVReader, LocalSetWhoseItemsCrossItsEnd) {
    // Set length 10, items 3C0A (4 bytes) and 3C0B (4 bytes): 12 bytes.
    std::string const set = item(SetKey53, "0A", bytesOf("3C0A0004 01020304 3C0B0004 05060708"));
    std::istringstream in(set);
    ReadResult const r = readAll(in);
    EXPECT_EQ(r.error, "incorrect local set length");
    EXPECT_EQ(r.reports, std::vector<std::string>{"F incorrect local set length"});
    EXPECT_EQ(r.events[r.events.size() - 2], "/litem@33"); // the item that crosses the end was read first
}

TEST(KLVReader, UniversalSetsNestAndCountTheirChildren) {
    std::string const inner = item(ItemKey, "02", "ab");
    std::string const set = item(USetKey, "13", inner);
    std::istringstream in(set);
    ReadResult const r = readAll(in);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.events[2], "uset " + USetKey.toString() + " 19@17");
    EXPECT_EQ(r.events[6], "/uset@36");

    std::istringstream wrong(item(USetKey, "12", inner + "x"));
    EXPECT_EQ(readAll(wrong).error, "incorrect universal set length");
}

TEST(KLVReader, DeepNestingIsRefusedNotRecursedInto) {
    std::string bytes;
    int const depth = 100000;
    bytes.reserve(depth * 25);
    for (int i = 0; i < depth; ++i)
        bytes += keyBytes(USetKey) + bytesOf("88") + std::string(8, '\x7F');
    std::istringstream in(bytes);
    ReadResult const r = readAll(in);
    EXPECT_EQ(r.error, "universal sets nested too deep - " + USetKey.toString());
}

TEST(KLVReader, WrappersLabelsAndVariableLengthPacks) {
    KLVKey const wrapper = key("06.0E.2B.34.03.01.01.01.00.00.00.00.00.00.00.00");
    KLVKey const label = key("06.0E.2B.34.04.01.01.01.0D.01.02.01.01.01.09.00");
    KLVKey const vpack = key("06.0E.2B.34.02.24.01.01.0D.01.02.01.01.00.00.00");
    std::istringstream in(item(wrapper, "01", "w") + keyBytes(label) +
                          item(vpack, "04", bytesOf("02 AA BB 00")));
    ReadResult const r = readAll(in);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.events, (std::vector<std::string>{
                            "startStream 1@0", "form 01", "wrapper " + wrapper.toString() + " 1 1@17",
                            "value 1@18", "/wrapper@18", "label " + label.toString() + "@34", "/label@34",
                            "vpack " + vpack.toString() + " 4 1@51", "vitem 2@52", "value 2@54", "/vitem@54",
                            "vitem 0@55", "/vitem@55", "/vpack@55", "endStream 0@55"}));
}

TEST(KLVReader, TruncatedInputIsAnError) {
    struct Case {
        std::string bytes;
        bool accept;
        std::string error;
    };
    std::vector<Case> const cases{
        {item(ItemKey, "05", "abc"), true, "unsuccessful read()"},
        {item(ItemKey, "05", "abc"), false, "unsuccessful seekg()"},
        {item(ItemKey, "01", "a") + "\x06\x0E", true, "unsuccessful read()"},
        {keyBytes(ItemKey) + bytesOf("84 00"), true, "unsuccessful read()"},
    };
    for (Case const& c : cases) {
        std::istringstream in(c.bytes);
        EXPECT_EQ(readAll(in, c.accept).error, c.error) << kittest::hex(c.bytes);
    }
    kittest::PipeBuf buf(item(ItemKey, "05", "abc"));
    std::istream pipe(&buf);
    EXPECT_EQ(readAll(pipe, false).error, "unsuccessful ignore()");
}

TEST(KLVReader, HandlerExceptionsPassWithoutFatalReport) {
    struct Throwing : DullKLVHandler {
        bool startIndividualItem(KLVKey const&, uint64_t, char*&) override { throw std::logic_error("stop"); }
        int aborted = 0;
        void endStream(bool a) override { aborted += a; }
    } handler;
    kittest::RecordingErrorHandler errors;
    GenericKLVReader reader(&handler);
    reader.setErrorHandler(&errors);
    std::istringstream in(item(ItemKey, "01", "a"));
    EXPECT_THROW(reader.read(in), std::logic_error);
    EXPECT_EQ(handler.aborted, 1);
    EXPECT_TRUE(errors.reports.empty());
    EXPECT_EQ(errors.ended, 1);
}

TEST(KLVReader, EndPositionStopsAfterTheElementThatReachesIt) {
    std::string const one = item(ItemKey, "02", "ab");
    std::istringstream in(one + one + one);
    kittest::RecordingHandler handler;
    GenericKLVReader(&handler).read(in, std::streampos(20));
    EXPECT_EQ(handler.events.back(), "endStream 0@38");
    EXPECT_EQ(in.tellg(), std::streampos(38));
}

TEST(KLVReader, FillKeysOfAnUnexpectedVersionAreWarnedAbout) {
    KLVKey fill = labels::FillItemKey;
    fill[7] = 3;
    std::istringstream in(item(fill, "00", "") + item(fill, "00", ""));
    ReadResult const r = readAll(in);
    EXPECT_EQ(r.reports, std::vector<std::string>{"W unexpected fill item key version - 0x03"});
}

TEST(KLVReader, RequiresHandler) {
    GenericKLVReader reader;
    std::istringstream in("");
    EXPECT_THROW(reader.read(in), util::assertion_failure);
    EXPECT_THROW(reader.getErrorHandler(), util::assertion_failure);
}

namespace {
class LengthProbe : public KLVElement {
public:
    LengthProbe(std::istream& in, unsigned char* form, KLVHandler& handler, Locator const& locator)
        : KLVElement(KLVKey(), in, handler, form, locator, true) {}
    uint64_t length = 0;
    void parse() override { length = readBERLength(); }
};
} // namespace

struct BERReadCase {
    char const* name;
    char const* bytes;
    uint64_t length;
    unsigned form;
    char const* error;
    friend void PrintTo(BERReadCase const& c, std::ostream* os) { *os << c.name; }
};

class ReaderBERLength : public ::testing::TestWithParam<BERReadCase> {};

TEST_P(ReaderBERLength, DecodesOrRefuses) {
    BERReadCase const& c = GetParam();
    std::istringstream in(bytesOf(c.bytes));
    unsigned char form = 0x80;
    kittest::RecordingHandler handler;
    InputLocator locator;
    LengthProbe probe(in, &form, handler, locator);
    if (c.error) {
        try {
            probe.parse();
            FAIL() << "accepted";
        } catch (KLVElement::parse_error const& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
            EXPECT_EQ(e.getCode(), labels::BERLengthInvalid);
        }
        return;
    }
    probe.parse();
    EXPECT_EQ(probe.length, c.length);
    EXPECT_EQ(form, c.form);
    EXPECT_EQ(handler.events,
              std::vector<std::string>{"form " + kittest::hexByte(static_cast<unsigned char>(c.form))});
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReaderBERLength,
    ::testing::Values(BERReadCase{"Short7F", "7F", 127, 1, nullptr},
                      BERReadCase{"Long8180", "8180", 128, 0x81, nullptr},
                      BERReadCase{"Long88Full", "88FFFFFFFFFFFFFFFE", 0xFFFFFFFFFFFFFFFEull, 0x88, nullptr},
                      BERReadCase{"Indefinite80", "80", 0, 0, "invalid BER long form - 0x80"},
                      BERReadCase{"Long89", "89000000000000000001", 0, 0, "invalid BER long form - 0x89"},
                      BERReadCase{"LongFF", "FF", 0, 0, "invalid BER long form - 0xFF"}),
    [](auto const& info) { return std::string(info.param.name); });

TEST(FindKLVKeyPrefix, SkipLimitsOnBothKindsOfStream) {
    for (bool seekable : {true, false}) {
        auto run = [&](std::string const& bytes, int64_t maxSkip, std::string* rest) {
            kittest::PipeBuf pipe(bytes);
            std::istringstream string(bytes);
            std::istream pipeStream(&pipe);
            std::istream& in = seekable ? static_cast<std::istream&>(string) : pipeStream;
            bool const found = findKLVKeyPrefix(in, maxSkip);
            if (found && rest)
                *rest = std::string(std::istreambuf_iterator<char>(in), {});
            return found;
        };
        std::string const prefix = bytesOf("060E2B34");
        std::string rest;
        EXPECT_TRUE(run(prefix + "x", 0, &rest)) << seekable;
        EXPECT_EQ(rest, prefix + "x");
        EXPECT_FALSE(run(bytesOf("06") + prefix, 0, nullptr)) << seekable;
        EXPECT_TRUE(run(bytesOf("06") + prefix, 1, &rest)) << seekable;
        EXPECT_EQ(rest, prefix);
        EXPECT_TRUE(run(std::string(1000, 'z') + prefix, -1, &rest)) << seekable;
        EXPECT_FALSE(run("no key here", -1, nullptr)) << seekable;
    }
}
