// The KLV reader over bytes in memory against the stream reader: on the kit's fixtures, on copies cut
// short and on seeded mutations of them, both must send the same events (keys, lengths, locator
// positions, value sizes and bytes), the same reports with their codes and positions, and fail with
// the same error. Its direct path against the full path through a partition filter: the same events
// and the same end of the read.
#include "KLVMemoryReader.h"
#include "KLVReader.h"
#include "MXFFileBuilder.h"
#include "MXFPartitionFilter.h"
#include "MXFStructure.h"
#include <fixtures/mxf/KitTestSupport.h>
#include <wtqx/GenericKLVWriter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <sstream>

using kittest::readFileBytes;

namespace {

// A file's bytes as the memory reader's source. With a window, each fetch gets at most that many
// bytes beyond the ones asked for, copied into memory that the next fetch overwrites: a reader that
// keeps using bytes of an earlier fetch, or asks for too few, reads garbage.
class BytesSource : public KLVMemorySource {
public:
    BytesSource(std::string const& bytes, std::size_t window) : bytes_(bytes), window_(window) {}

    char const* fetch(uint64_t position, std::size_t n, std::size_t& size) override {
        std::size_t const left = position < bytes_.size() ? bytes_.size() - std::size_t(position) : 0;
        if (window_ == 0) {
            size = left;
            return bytes_.data() + (bytes_.size() - left);
        }
        size = std::min(left, std::max(n, window_));
        scratch_.assign(scratch_.size(), '\xA5');
        scratch_.resize(std::max(scratch_.size(), size), '\xA5');
        std::copy_n(bytes_.data() + (bytes_.size() - left), size, scratch_.data());
        return scratch_.data();
    }
    int64_t size() override { return int64_t(bytes_.size()); }

private:
    std::string const& bytes_;
    std::size_t window_;
    std::string scratch_;
};

uint64_t fnv(uint64_t h, char const* p, uint64_t n) {
    for (uint64_t i = 0; i < n; ++i)
        h = (h ^ static_cast<unsigned char>(p[i])) * 0x100000001B3ull;
    return h;
}

// The recording handler with each value's bytes hashed, a buffer offered only for values of up to
// 1 MiB (a mutated length must not reserve gigabytes), and, when values may come whole from the
// memory reader, a value's pieces joined into one event.
class Recorder : public kittest::RecordingHandler {
public:
    bool joinValues = false;

    bool startIndividualItem(KLVKey const& k, uint64_t l, char*& b) override {
        Capped c(*this, l);
        return RecordingHandler::startIndividualItem(k, l, b);
    }
    bool startLocalItem(uint32_t tag, uint64_t l, char*& b) override {
        Capped c(*this, l);
        return RecordingHandler::startLocalItem(tag, l, b);
    }
    bool startFixedLengthPack(KLVKey const& k, uint64_t l, char*& b) override {
        Capped c(*this, l);
        return RecordingHandler::startFixedLengthPack(k, l, b);
    }
    bool startVariableLengthItem(uint64_t l, char*& b) override {
        Capped c(*this, l);
        return RecordingHandler::startVariableLengthItem(l, b);
    }
    bool startWrapper(KLVKey const& k, uint64_t l, unsigned char wt, char*& b) override {
        Capped c(*this, l);
        return RecordingHandler::startWrapper(k, l, wt, b);
    }
    void value(char const* p, uint64_t size) override {
        bool const join = joinValues && !events.empty() && valueAt_ == events.size() - 1;
        valueSize_ = join ? valueSize_ + size : size;
        valueHash_ = fnv(join ? valueHash_ : 0xCBF29CE484222325ull, p, size);
        char hash[24];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(valueHash_));
        std::string const line = "value " + std::to_string(valueSize_) + " " + hash + at();
        if (join) {
            events.back() = line;
        } else {
            events.push_back(line);
            valueAt_ = events.size() - 1;
        }
    }

private:
    struct Capped {
        Capped(Recorder& r, uint64_t length) : r_(r), offer_(r.offerBuffer) {
            r.offerBuffer = offer_ && length <= (uint64_t(1) << 20);
        }
        ~Capped() { r_.offerBuffer = offer_; }
        Recorder& r_;
        bool offer_;
    };
    std::size_t valueAt_ = std::size_t(-1);
    uint64_t valueSize_ = 0;
    uint64_t valueHash_ = 0;
};

// Every report with its kind, code, text and the locator's position at the time.
class Reports : public ErrorHandler {
public:
    std::vector<std::string> lines;
    int started = 0;
    int ended = 0;

    void setLocator(Locator const& l) override { locator_ = &l; }
    void startStream() override { ++started; }
    void endStream() override { ++ended; }
    void warning(util::uuid const& c, std::string const& t) override { add('W', c, t); }
    void error(util::uuid const& c, std::string const& t) override { add('E', c, t); }
    void fatalError(util::uuid const& c, std::string const& t) override { add('F', c, t); }

private:
    void add(char kind, util::uuid const& code, std::string const& text) {
        std::string line(1, kind);
        char b[4];
        for (unsigned char c : code.bytes()) {
            std::snprintf(b, sizeof b, "%02X", c);
            line += b;
        }
        line += " " + text;
        if (locator_)
            line += "@" + std::to_string(std::streamoff(locator_->getPosition()));
        lines.push_back(line);
    }
    Locator const* locator_ = nullptr;
};

// How a file is read: values taken or declined, into the handler's buffer or not, with or without an
// error handler, values whole from the memory reader or in chunks, and the memory reader's source
// whole or a window at a time.
struct Mode {
    bool accept;
    bool offerBuffer;
    bool errors;
    bool wholeValues;
    std::size_t window;
};

std::string describe(Mode const& m) {
    return std::string(m.accept ? "accept" : "decline") + (m.offerBuffer ? " buffer" : "") +
           (m.errors ? " errors" : "") + (m.wholeValues ? " whole" : " chunks") + " window " +
           std::to_string(m.window);
}

Mode const Modes[] = {
    {true, false, true, false, 0},     {true, false, true, true, 0},  {true, true, true, false, 0},
    {false, false, true, false, 0},    {true, false, false, false, 0}, {true, false, true, false, 100},
    {true, true, false, true, 4096},   {false, false, false, true, 37},
};

struct Outcome {
    std::vector<std::string> events;
    std::vector<std::string> reports;
    std::string error;
    bool operator==(Outcome const& o) const {
        return events == o.events && reports == o.reports && error == o.error;
    }
};

template <class Read> Outcome record(Mode const& m, Read&& read) {
    Outcome o;
    Recorder handler;
    handler.accept = m.accept;
    handler.offerBuffer = m.offerBuffer;
    handler.joinValues = m.wholeValues;
    Reports reports;
    try {
        read(handler, m.errors ? &reports : nullptr);
    } catch (KLVElement::parse_error const& e) {
        o.error = std::string("parse_error: ") + e.what();
    } catch (std::exception const& e) {
        o.error = std::string("other: ") + e.what();
    }
    EXPECT_EQ(reports.started, reports.ended);
    o.events = std::move(handler.events);
    o.reports = std::move(reports.lines);
    return o;
}

Outcome viaStream(std::string const& bytes, uint64_t start, int64_t end, Mode const& m) {
    return record(m, [&](KLVHandler& handler, ErrorHandler* errors) {
        std::istringstream in(bytes);
        in.seekg(std::streamoff(start));
        GenericKLVReader reader(&handler);
        reader.setErrorHandler(errors);
        reader.read(in, std::streampos(std::streamoff(end)));
    });
}

Outcome viaMemory(std::string const& bytes, uint64_t start, int64_t end, Mode const& m) {
    return record(m, [&](KLVHandler& handler, ErrorHandler* errors) {
        std::istringstream modes;
        BytesSource source(bytes, m.window);
        KLVMemoryReader reader(&handler);
        reader.setErrorHandler(errors);
        reader.setFillItemKeyMode(getFillItemKeyMode(modes));
        reader.setWholeValues(m.wholeValues);
        reader.read(source, start, end);
    });
}

// The first difference, with a few events before it, in place of two whole lists.
std::string firstDifference(std::vector<std::string> const& a, std::vector<std::string> const& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    std::string out = "first difference at " + std::to_string(i) + " of " + std::to_string(a.size()) + "/" +
                      std::to_string(b.size()) + ":";
    for (std::size_t k = i < 3 ? 0 : i - 3; k < i; ++k)
        out += "\n    both:   " + a[k];
    out += "\n    stream: " + (i < a.size() ? a[i] : std::string("(none)"));
    out += "\n    memory: " + (i < b.size() ? b[i] : std::string("(none)"));
    return out;
}

::testing::AssertionResult sameOutcome(std::string const& bytes, uint64_t start, int64_t end, Mode const& m,
                                       std::string const& what) {
    Outcome const s = viaStream(bytes, start, end, m);
    Outcome const r = viaMemory(bytes, start, end, m);
    if (s == r)
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << what << " (" << bytes.size() << " bytes from " << start << " to " << end << ", " << describe(m)
            << "):";
    if (s.events != r.events)
        failure << "\n  events: " << firstDifference(s.events, r.events);
    if (s.reports != r.reports)
        failure << "\n  reports: " << firstDifference(s.reports, r.reports);
    if (s.error != r.error)
        failure << "\n  error: stream \"" << s.error << "\", memory \"" << r.error << "\"";
    return failure;
}

// Where the stream reader stops when asked to end at `end`: an element boundary to start another read at.
uint64_t stopOf(std::string const& bytes, int64_t end) {
    Outcome const o = viaStream(bytes, 0, end, Modes[0]);
    std::string const& last = o.events.back();
    return std::stoull(last.substr(last.rfind('@') + 1));
}

class MemoryReaderEquivalence : public ::testing::TestWithParam<std::string> {
protected:
    std::string const original = readFileBytes(std::string(MXFKIT_FIXTURES) + "/" + GetParam());
};

TEST_P(MemoryReaderEquivalence, WholeFileAndRangesInEveryMode) {
    ASSERT_GT(original.size(), 4096u);
    int64_t const size = int64_t(original.size());
    uint64_t const third = stopOf(original, size / 3);
    ASSERT_GT(third, 0u);
    struct Range {
        uint64_t start;
        int64_t end;
    } const ranges[] = {{0, -1}, {0, size / 3}, {third, 2 * size / 3}, {third, -1}, {third, int64_t(third)}};
    for (Mode const& m : Modes)
        for (Range const& r : ranges)
            EXPECT_TRUE(sameOutcome(original, r.start, r.end, m, GetParam()));
}

TEST_P(MemoryReaderEquivalence, CutCopies) {
    // Cuts in the header partition pack and the metadata after it, byte by byte at first, then spread
    // over the file and just before its end.
    std::vector<std::size_t> cuts;
    for (std::size_t at = 0; at < 160; ++at)
        cuts.push_back(at);
    for (std::size_t at = 160; at < 8192; at += 61)
        cuts.push_back(at);
    std::mt19937 random(7);
    for (int i = 0; i < 40; ++i)
        cuts.push_back(random() % original.size());
    for (std::size_t back = 1; back < 40; back += 3)
        cuts.push_back(original.size() - back);
    std::size_t i = 0;
    for (std::size_t at : cuts) {
        std::string const cut = original.substr(0, at);
        Mode const& m = Modes[i++ % std::size(Modes)];
        EXPECT_TRUE(sameOutcome(cut, 0, -1, m, GetParam() + " cut at " + std::to_string(at)));
    }
}

TEST_P(MemoryReaderEquivalence, SeededMutations) {
    // Small files each get more mutations than the long one, whose copies cost more to read.
    int const cases = original.size() > (std::size_t(4) << 20) ? 8 : 60;
    int failed = 0;
    for (int seed = 0; seed < cases; ++seed) {
        std::mt19937 random(static_cast<unsigned>(seed));
        std::string const mutated = kittest::mutate(original, random);
        Mode const& m = Modes[std::size_t(seed) % std::size(Modes)];
        EXPECT_TRUE(sameOutcome(mutated, 0, -1, m, GetParam() + " mutation seed " + std::to_string(seed)));
        failed += viaStream(mutated, 0, -1, m).error.empty() ? 0 : 1;
        // A mutation early in the file ends most reads before the essence: the same seed again with
        // the header left whole.
        if (mutated.size() > 8192 && original.size() > 8192) {
            std::string late = original.substr(0, 8192) + mutated.substr(8192);
            EXPECT_TRUE(
                sameOutcome(late, 0, -1, m, GetParam() + " mutation after the header, seed " + std::to_string(seed)));
        }
    }
    // Both ends must be compared: reads that fail and reads that get through.
    EXPECT_GT(failed, 0);
    EXPECT_LT(failed, cases);
}

// A recorder on either path that declines top-level fill items and records nothing of them: the
// direct path steps over those without a word to its handler.
class FillBlindRecorder : public Recorder {
public:
    bool startIndividualItem(KLVKey const& k, uint64_t l, char*& b) override {
        if (depth_ == 0 && k == labels::FillItemKey) {
            blind_ = true;
            return false;
        }
        return Recorder::startIndividualItem(k, l, b);
    }
    void endIndividualItem(KLVKey const& k) override {
        if (blind_) {
            blind_ = false;
            return;
        }
        Recorder::endIndividualItem(k);
    }
    bool startUniversalSet(KLVKey const& k, uint64_t l) override {
        bool const taken = Recorder::startUniversalSet(k, l);
        depth_ += taken;
        return taken;
    }
    void endUniversalSet(KLVKey const& k) override {
        // Only a set that was taken has its contents between its start and end.
        if (depth_ > 0 && accept)
            --depth_;
        Recorder::endUniversalSet(k);
    }

private:
    unsigned depth_ = 0;
    bool blind_ = false;
};

// The direct path's handler in front of a recorder: every event passed on, the one-call elements left
// to the handler's own composition of those events.
class DirectRecorder : public KLVDirectHandler {
public:
    explicit DirectRecorder(KLVHandler& target) : target_(target) {}
    void setLocator(Locator const& l) override { target_.setLocator(l); }
    void startStream(bool a) override { target_.startStream(a); }
    void endStream(bool a) override { target_.endStream(a); }
    void changeBERLengthForm(unsigned char f) override { target_.changeBERLengthForm(f); }
    bool startIndividualItem(KLVKey const& k, uint64_t l, char*& b) override {
        return target_.startIndividualItem(k, l, b);
    }
    void endIndividualItem(KLVKey const& k) override { target_.endIndividualItem(k); }
    bool startLabel(KLVKey const& k) override { return target_.startLabel(k); }
    void endLabel(KLVKey const& k) override { target_.endLabel(k); }
    bool startUniversalSet(KLVKey const& k, uint64_t l) override { return target_.startUniversalSet(k, l); }
    void endUniversalSet(KLVKey const& k) override { target_.endUniversalSet(k); }
    bool startLocalSet(KLVKey const& k, uint64_t l, LocalTagType t, LocalLengthType lt) override {
        return target_.startLocalSet(k, l, t, lt);
    }
    void endLocalSet(KLVKey const& k) override { target_.endLocalSet(k); }
    bool startLocalItem(uint32_t t, uint64_t l, char*& b) override { return target_.startLocalItem(t, l, b); }
    void endLocalItem(uint32_t t) override { target_.endLocalItem(t); }
    bool startFixedLengthPack(KLVKey const& k, uint64_t l, char*& b) override {
        return target_.startFixedLengthPack(k, l, b);
    }
    void endFixedLengthPack(KLVKey const& k) override { target_.endFixedLengthPack(k); }
    bool startVariableLengthPack(KLVKey const& k, uint64_t l, LocalLengthType lt) override {
        return target_.startVariableLengthPack(k, l, lt);
    }
    void endVariableLengthPack(KLVKey const& k) override { target_.endVariableLengthPack(k); }
    bool startVariableLengthItem(uint64_t l, char*& b) override {
        return target_.startVariableLengthItem(l, b);
    }
    void endVariableLengthItem() override { target_.endVariableLengthItem(); }
    bool startWrapper(KLVKey const& k, uint64_t l, unsigned char t, char*& b) override {
        return target_.startWrapper(k, l, t, b);
    }
    void endWrapper(KLVKey const& k) override { target_.endWrapper(k); }
    void value(char const* d, uint64_t n) override { target_.value(d, n); }

private:
    KLVHandler& target_;
};

// A read from `start` bounded at `end` as the random reader bounds an edit-unit read: through a
// partition filter (the full path), or on the direct path with no filter. The outcome's events end
// with how the read ended (at the bound, at a partition pack) and where the last element ended.
Outcome bounded(std::string const& bytes, uint64_t start, int64_t end, Mode const& m, bool direct) {
    Outcome o;
    FillBlindRecorder recorder;
    recorder.accept = m.accept;
    recorder.offerBuffer = m.offerBuffer;
    recorder.joinValues = m.wholeValues;
    Reports reports;
    std::istringstream modes;
    BytesSource source(bytes, m.window);
    MXFPartitionFilter filter(&recorder, end);
    DirectRecorder front(recorder);
    KLVMemoryReader reader(direct ? static_cast<KLVHandler*>(&front) : &filter);
    reader.setErrorHandler(m.errors ? &reports : nullptr);
    reader.setFillItemKeyMode(getFillItemKeyMode(modes));
    reader.setWholeValues(m.wholeValues);
    reader.setEndingPacks(&isPartitionPackKey);
    if (direct)
        reader.setDirectHandler(&front);
    std::string ending;
    try {
        ending = reader.read(source, start, end) ? "partition" : "end";
    } catch (MXFPartitionFilter::EndPartition const&) {
        ending = "partition";
    } catch (MXFPartitionFilter::StopPosition const&) {
        ending = "end";
    } catch (KLVElement::parse_error const& e) {
        o.error = std::string("parse_error: ") + e.what();
    } catch (std::exception const& e) {
        o.error = std::string("other: ") + e.what();
    }
    EXPECT_EQ(reports.started, reports.ended);
    o.events = std::move(recorder.events);
    o.events.push_back(
        ending + " last " +
        std::to_string(direct ? std::streamoff(reader.lastEnd()) : std::streamoff(filter.getPosition())));
    o.reports = std::move(reports.lines);
    return o;
}

::testing::AssertionResult sameBounds(std::string const& bytes, uint64_t start, int64_t end, Mode const& m,
                                      std::string const& what) {
    Outcome const full = bounded(bytes, start, end, m, false);
    Outcome const direct = bounded(bytes, start, end, m, true);
    if (full == direct)
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << what << " (" << bytes.size() << " bytes from " << start << " to " << end << ", " << describe(m)
            << "), the full path as 'stream', the direct path as 'memory':";
    if (full.events != direct.events)
        failure << "\n  events: " << firstDifference(full.events, direct.events);
    if (full.reports != direct.reports)
        failure << "\n  reports: " << firstDifference(full.reports, direct.reports);
    if (full.error != direct.error)
        failure << "\n  error: full \"" << full.error << "\", direct \"" << direct.error << "\"";
    return failure;
}

TEST_P(MemoryReaderEquivalence, DirectPathBoundedAsThroughAPartitionFilter) {
    // From just after the header's partition pack, which would end a read at once; then from an
    // element boundary a third into the file, to two thirds, to where it starts, and before it.
    int64_t const size = int64_t(original.size());
    uint64_t const first = stopOf(original, 1);
    uint64_t const third = stopOf(original, size / 3);
    struct Range {
        uint64_t start;
        int64_t end;
    } const ranges[] = {
        {first, -1}, {first, size / 3}, {third, 2 * size / 3}, {third, int64_t(third)}, {third, 0}};
    std::size_t events = 0;
    for (Mode const& m : Modes)
        for (Range const& r : ranges) {
            EXPECT_TRUE(sameBounds(original, r.start, r.end, m, GetParam()));
            events += bounded(original, r.start, r.end, m, false).events.size();
        }
    EXPECT_GT(events, 100u) << "the reads got past their first element";
    for (int seed = 0; seed < 30; ++seed) {
        std::mt19937 random(static_cast<unsigned>(seed));
        std::string const mutated = original.substr(0, 4096) + kittest::mutate(original.substr(4096), random);
        Mode const& m = Modes[std::size_t(seed) % std::size(Modes)];
        EXPECT_TRUE(
            sameBounds(mutated, first, size / 2, m, GetParam() + " mutation seed " + std::to_string(seed)));
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, MemoryReaderEquivalence,
                         ::testing::Values("mpeg2.mxf", "h264.mxf", "d10.mxf", "dropframe.mxf", "intra.mxf",
                                           "op1a1080i.mxf", "dvmono.mxf", "d10long.mxf"),
                         [](::testing::TestParamInfo<std::string> const& i) {
                             return i.param.substr(0, i.param.find('.'));
                         });

// Universal sets that a handler takes, with the read's end or a partition pack inside them: the
// direct path ends the read where a partition filter would have stopped it, at any depth.
TEST(MemoryReaderDirectPath, BoundsInsideUniversalSets) {
    using kittest::klv;
    KLVKey const item = kittest::key("06.0E.2B.34.01.02.01.01.0D.01.03.01.15.01.05.00");
    KLVKey const set = kittest::key("06.0E.2B.34.02.01.01.01.0D.01.03.01.7F.01.01.00");
    MXFPartitionValue v;
    v.kagSize = 1;
    std::string const pack = kittest::partitionPack(3, v);
    std::string const inner = klv(item, std::string(40, 'a')) + klv(item, std::string(30, 'b'));
    std::string const bytes = klv(item, std::string(20, 'x')) +
                              klv(set, inner + klv(set, inner) + pack + inner) +
                              klv(item, std::string(10, 'y'));
    // Ends before the first set, inside it before its inner set, inside the inner set, after it (the
    // pack follows), and none.
    std::set<std::string> endings;
    for (Mode const& m : Modes)
        for (int64_t end :
             {int64_t(10), int64_t(60), int64_t(120), int64_t(200), int64_t(290), int64_t(-1)}) {
            EXPECT_TRUE(sameBounds(bytes, 0, end, m, "nested sets to " + std::to_string(end)));
            endings.insert(bounded(bytes, 0, end, m, false).events.back());
        }
    // Stops at the bound inside a set and at the pack inside one were both met.
    EXPECT_GE(endings.size(), 4u);
    EXPECT_TRUE(std::any_of(endings.begin(), endings.end(),
                            [](std::string const& e) { return e.rfind("partition", 0) == 0; }));
}

} // namespace
