// The generic-container splitter fed by the KLV reader: edit units by the first key's recurrence,
// elements of each kind, its reports, the handler's buffer or its own.
#include "KLVReader.h"
#include "MXFFileBuilder.h"
#include "MXFGCMuxer.h"
#include "MXFGCSplitter.h"
#include "ReaderLabels.h"
#include <wtqx/GenericKLVWriter.h>

#include <wtqx/util/assertion.h>

#include <gtest/gtest.h>

#include <sstream>

using namespace kittest;

namespace {

// Counting from 0, byte 12 gives the essence kind: 0x17 for DataKey, while the 0x19 of
// BadEssenceKey is none the splitter accepts. LabelKey has 0x04 at byte 4, which makes it a label:
// a bare key with no length or value after it.
KLVKey const PackKey = labels::SDTICPSystemMetadataPackKey;
KLVKey const MetadataSetKey = key("06.0E.2B.34.02.43.01.01.0D.01.03.01.04.01.02.01");
KLVKey const DataKey = key("06.0E.2B.34.01.02.01.01.0D.01.03.01.17.01.01.00");
KLVKey const BadEssenceKey = key("06.0E.2B.34.01.02.01.01.0D.01.03.01.19.01.01.00");
KLVKey const NotSystemKey = key("06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.2F.00");
KLVKey const LabelKey = key("06.0E.2B.34.04.01.01.01.0D.01.03.01.02.01.01.01");

class GCRecorder : public MXFGCStructureHandler, public MXFGCSystemHandler, public MXFGCEssenceHandler {
public:
    // The three handler roles write into one list, so a test sees the order of structure, system
    // and essence calls relative to each other. Slice and delta calls leave no trace.
    std::vector<std::string> events;
    bool offerBuffer = false;
    bool wantSystem = true;
    std::vector<unsigned char> buffer;
    // Kept only for comparing addresses, to show whether a value arrived in the handler's own
    // buffer.
    unsigned char const* lastData = nullptr;

    void startEssence(unsigned long) override { events.push_back("startEssence"); }
    void endEssence() override { events.push_back("endEssence"); }
    void startEditUnit() override { events.push_back("startEditUnit"); }
    void endEditUnit() override { events.push_back("endEditUnit"); }
    void startSlice() override {}
    void endSlice() override {}
    void startCBEDelta(unsigned long) override {}
    void endCBEDelta() override {}
    void startVBEDelta(unsigned long) override {}
    void endVBEDelta() override {}

    bool wantsSystemElement(KLVKey const&) override { return wantSystem; }
    void localSetElement(KLVKey const& key, MXFGCLocalItems const& items) override {
        // Byte 14 of the key names the set; for MetadataSetKey that is 02. Tags are cut to their
        // low byte, which is enough for the one-byte tags used here.
        std::string s = "set " + hexByte(key[14]);
        for (auto const& i : items)
            s += " " + hexByte(static_cast<unsigned char>(i.first)) + ":" + hex(i.second);
        events.push_back(s);
    }
    void fixedPackElement(KLVKey const&, std::vector<unsigned char> const& value) override {
        events.push_back("pack " + std::to_string(value.size()));
    }
    void variablePackElement(KLVKey const&, std::vector<std::vector<unsigned char>> const& items) override {
        events.push_back("vpack " + std::to_string(items.size()));
    }

    // `b` is set only when a buffer is offered; left alone, it makes the splitter use its own. The
    // assign sizes the buffer for the full value first, as the splitter writes straight into it.
    bool wantsEssence(KLVKey const&, unsigned long length, unsigned char*& b) override {
        if (offerBuffer) {
            buffer.assign(length, 0);
            b = buffer.data();
        }
        return true;
    }
    void element(char const* kind, unsigned char const* data, unsigned long length) {
        lastData = data;
        std::string s = std::string(kind) + " " + std::to_string(length);
        // The bytes are listed only up to 8 of them, which keeps the events of the large elements
        // short.
        if (data && length <= 8)
            s += " " + hex(std::vector<unsigned char>(data, data + length));
        events.push_back(s);
    }
    void pictureElement(KLVKey const&, unsigned char const* d, unsigned long n) override {
        element("picture", d, n);
    }
    void soundElement(KLVKey const&, unsigned char const* d, unsigned long n) override {
        element("sound", d, n);
    }
    void dataElement(KLVKey const&, unsigned char const* d, unsigned long n) override {
        element("data", d, n);
    }
    void compoundElement(KLVKey const&, unsigned char const* d, unsigned long n) override {
        element("compound", d, n);
    }
    void changeBERLengthForm(unsigned char form) override { events.push_back("form " + hexByte(form)); }
};

std::string systemPack() {
    return klv(PackKey, std::string(57, '\x01'));
}
std::string metadataSet() {
    // One item, tag 0x83 (1-byte tags, 2-byte lengths), 2 bytes.
    return klv(MetadataSetKey, bytesOf("83 0002 ABCD"));
}
std::string picture(std::string const& bytes = "P") {
    return klv(PictureKey, bytes);
}
std::string sound(std::string const& bytes = "S") {
    return klv(SoundKey, bytes);
}

// Holds what must outlive the splitter: feed() destroys the splitter on return, while the events,
// the reports and an offered buffer stay here for the checks.
struct GCRun {
    GCRecorder recorder;
    RecordingErrorHandler errors;
};

// Sends the bytes through the reader into the splitter, with one recorder in all three handler
// roles. End of input closes the open edit unit and the essence, which is why the expected events
// end with both.
void feed(std::string const& bytes, GCRun& run) {
    MXFGCSplitter splitter(&run.recorder, &run.recorder, &run.recorder);
    splitter.setErrorHandler(&run.errors);
    GenericKLVReader reader(&splitter);
    std::istringstream in(bytes);
    reader.read(in);
}

struct GCCase {
    char const* name;
    std::string stream;
    std::vector<std::string> events;
    std::vector<std::string> reports;
};

// In these lists "form" comes before an essence element only when its length form differs from the
// last one announced, so a second edit unit usually has none. Fill items produce no event. A
// refused element is reported and skipped and the edit unit goes on. In the fill case the last
// system pack repeats the first key, so it opens an edit unit that holds nothing else.
std::vector<GCCase> gcCases() {
    return {
        {"SystemPictureSoundTwice",
         systemPack() + metadataSet() + picture() + sound() + systemPack() + metadataSet() + picture() +
             sound(),
         {"startEssence", "startEditUnit", "pack 57", "set 02 83:ABCD", "form 83", "picture 1 50",
          "sound 1 53", "endEditUnit", "startEditUnit", "pack 57", "set 02 83:ABCD", "picture 1 50",
          "sound 1 53", "endEditUnit", "endEssence"},
         {}},
        {"PicturesOnly",
         picture("a") + picture("b") + picture("c"),
         {"startEssence", "startEditUnit", "form 83", "picture 1 61", "endEditUnit", "startEditUnit",
          "picture 1 62", "endEditUnit", "startEditUnit", "picture 1 63", "endEditUnit", "endEssence"},
         {}},
        {"PictureThenSoundWithoutSystem",
         picture() + sound() + picture() + sound(),
         {"startEssence", "startEditUnit", "form 83", "picture 1 50", "sound 1 53", "endEditUnit",
          "startEditUnit", "picture 1 50", "sound 1 53", "endEditUnit", "endEssence"},
         // Reported once; from then on two kinds are accepted.
         {"E unexpected GC essence element - " + SoundKey.toString()}},
        {"FillBetweenElements",
         systemPack() + picture() + fillItem(30) + sound() + fillItem(20) + systemPack(),
         {"startEssence", "startEditUnit", "pack 57", "form 83", "picture 1 50", "sound 1 53", "endEditUnit",
          "startEditUnit", "pack 57", "endEditUnit", "endEssence"},
         {}},
        {"UnknownEssenceKind",
         picture() + klv(BadEssenceKey, "x") + klv(DataKey, "d"),
         {"startEssence", "startEditUnit", "form 83", "picture 1 50", "data 1 64", "endEditUnit",
          "endEssence"},
         {"E invalid GC essence element - " + BadEssenceKey.toString(),
          "E unexpected GC essence element - " + DataKey.toString()}},
        {"SystemAfterEssenceOnly",
         picture() + systemPack(),
         {"startEssence", "startEditUnit", "form 83", "picture 1 50", "pack 57", "endEditUnit", "endEssence"},
         {"E unexpected GC system element - " + PackKey.toString()}},
        {"NotASystemElement",
         systemPack() + klv(NotSystemKey, ""),
         {"startEssence", "startEditUnit", "pack 57", "endEditUnit", "endEssence"},
         {"E invalid GC system element - " + NotSystemKey.toString()}},
        {"LabelInTheContainer",
         picture() + keyBytes(LabelKey),
         {"startEssence", "startEditUnit", "form 83", "picture 1 50", "endEditUnit", "endEssence"},
         {"E invalid GC element - " + LabelKey.toString()}},
        {"NonStandardLengthForm",
         keyBytes(PictureKey) + bytesOf("84 00 00 00 01 50") + keyBytes(PictureKey) +
             bytesOf("87 00 00 00 00 00 00 01 51"),
         {"startEssence", "startEditUnit", "form 84", "picture 1 50", "endEditUnit", "startEditUnit",
          "form 87", "picture 1 51", "endEditUnit", "endEssence"},
         {"W non-standard BER length form - 0x84"}},
    };
}

class GCSplitting : public ::testing::TestWithParam<GCCase> {};

TEST_P(GCSplitting, EventsAndReports) {
    GCCase const& c = GetParam();
    GCRun run;
    feed(c.stream, run);
    EXPECT_EQ(run.recorder.events, c.events);
    // The reports are compared as a full list, so a case with no expected reports also proves that
    // none were made.
    EXPECT_EQ(run.errors.texts(), c.reports);
}

INSTANTIATE_TEST_SUITE_P(Cases, GCSplitting, ::testing::ValuesIn(gcCases()),
                         [](::testing::TestParamInfo<GCCase> const& i) { return std::string(i.param.name); });

TEST(GCSplitting, ElementAboveTheBufferLimitIsReportedAndSkipped) {
    // 17 MiB is 0x1100000, above the 16 MiB that three length bytes can express, so the element is
    // written with the 0x87 form and the length form is announced before the refusal.
    std::string const big(17u << 20, 'B');
    std::string const stream = picture(big) + picture("n");
    GCRun run;
    feed(stream, run);
    // Nothing of the large element reaches the handler; the next edit unit does.
    EXPECT_EQ(run.recorder.events, (std::vector<std::string>{"startEssence", "startEditUnit", "form 87",
                                                             "endEditUnit", "startEditUnit", "form 83",
                                                             "picture 1 6E", "endEditUnit", "endEssence"}));
    ASSERT_EQ(run.errors.reports.size(), 1u);
    EXPECT_EQ(run.errors.reports[0].text, "unsupported GC essence element length - 0x1100000");
    EXPECT_EQ(run.errors.reports[0].code, labels::GCElementLength);
}

TEST(GCSplitting, HandlerBufferReceivesTheValueInPlace) {
    // Larger than the element refused in the test before, yet accepted: that limit concerns the
    // splitter's own buffer, not one the handler supplies.
    std::string const big(20u << 20, 'C');
    GCRun run;
    run.recorder.offerBuffer = true;
    feed(picture(big), run);
    EXPECT_EQ(run.errors.reports.size(), 0u);
    ASSERT_EQ(run.recorder.events.size(), 6u);
    EXPECT_EQ(run.recorder.events[2], "form 87");
    EXPECT_EQ(run.recorder.events[3], "picture " + std::to_string(big.size()));
    // Equal addresses show that the value was not passed through another buffer. The recorder's
    // buffer is still alive here, so the pointer can be compared after the splitter is gone.
    EXPECT_EQ(run.recorder.lastData, run.recorder.buffer.data());
    EXPECT_EQ(std::string(run.recorder.buffer.begin(), run.recorder.buffer.end()), big);
}

TEST(GCSplitting, UnwantedSystemElementsAreSkipped) {
    GCRun run;
    run.recorder.wantSystem = false;
    feed(systemPack() + metadataSet() + picture(), run);
    // The skipped pack still opens the edit unit and still counts as its system element, so the
    // picture joins it. Only the recorder's pack and set calls are missing.
    EXPECT_EQ(run.recorder.events, (std::vector<std::string>{"startEssence", "startEditUnit", "form 83",
                                                             "picture 1 50", "endEditUnit", "endEssence"}));
}

TEST(GCSplitting, CodersAndSplitterAgree) {
    // Elements written by the muxer's coders come back unchanged, variable packs included.
    std::ostringstream out;
    {
        GenericKLVWriter writer(out);
        // The coders write through this stream, so it is opened before they are used and closed
        // before `out` is read back.
        writer.startStream(true);
        MXFGCSystemCoder system(writer);
        MXFGCEssenceCoder essence(writer);
        // The second item is empty and must survive as a tag with length 0, shown as "88:" in the
        // events.
        system.localSetElement(MetadataSetKey, {{0x83, {1, 2, 3}}, {0x88, {}}});
        system.variablePackElement(key("06.0E.2B.34.02.44.01.01.0D.01.03.01.04.01.07.00"), {{9}, {8, 7}});
        unsigned char const p[2] = {0xAA, 0xBB};
        essence.pictureElement(PictureKey, p, 2);
        writer.endStream(false);
    }
    GCRun run;
    feed(out.str(), run);
    EXPECT_EQ(run.recorder.events,
              (std::vector<std::string>{"startEssence", "startEditUnit", "set 02 83:010203 88:", "vpack 2",
                                        "form 83", "picture 2 AABB", "endEditUnit", "endEssence"}));
    EXPECT_EQ(run.errors.reports.size(), 0u);
}

// Plain reads of one edit unit after another, each element's key where the one before had it, the
// lengths in one form and then another (short, one to eight bytes): each read gives its own lengths
// and values, whatever form the read before had there. The picture's and sound's lengths are read
// where their key is known, as the trailing fill keeps them 25 bytes or more before the end.
TEST(GCSplitting, PlainReadsOfKnownKeysWithLengthsInAnotherForm) {
    // Takes the length as hex text, so each read can choose its form freely; klv() would always
    // write 0x83 or 0x87.
    auto const element = [](KLVKey const& k, char const* length, std::string const& value) {
        return keyBytes(k) + bytesOf(length) + value;
    };
    // An empty event list means that the read is expected to be refused, not that it produces
    // nothing.
    struct Read {
        std::string bytes;
        std::vector<std::string> events;
    };
    std::vector<Read> const reads = {
        {element(PictureKey, "83 000003", "abc") + element(SoundKey, "83 000002", "xy") + fillItem(40),
         {"form 83", "picture 3 616263", "sound 2 7879"}},
        {element(PictureKey, "05", "abcde") + element(SoundKey, "84 00000001", "z") + fillItem(40),
         {"form 01", "picture 5 6162636465", "form 84", "sound 1 7A"}},
        {element(PictureKey, "82 0004", "wxyz") + element(SoundKey, "81 02", "pq") + fillItem(40),
         {"form 82", "picture 4 7778797A", "form 81", "sound 2 7071"}},
        {element(PictureKey, "88 0000000000000002", "mn") + element(SoundKey, "00", "") + fillItem(40),
         {"form 88", "picture 2 6D6E", "form 01", "sound 0"}},
        {element(PictureKey, "83 000003", "def") + element(SoundKey, "83 000001", "s") + fillItem(40),
         {"form 83", "picture 3 646566", "sound 1 73"}},
        // A long form of a byte count the read before had not, then one the reader refuses.
        {element(PictureKey, "87 00000000000001", "q") + element(SoundKey, "83 000001", "s") + fillItem(40),
         {"form 87", "picture 1 71", "form 83", "sound 1 73"}},
        {element(PictureKey, "80", "") + element(SoundKey, "83 000001", "s") + fillItem(40), {}},
        {element(PictureKey, "83 000002", "gh") + element(SoundKey, "83 000001", "s") + fillItem(40),
         {"form 83", "picture 2 6768", "sound 1 73"}},
    };
    // With a structure handler the read's elements are taken on the events' own lines, without one
    // on a path of their own.
    for (bool structure : {false, true}) {
        GCRecorder recorder;
        // The recorder and splitter live through all the reads of one pass, so each read meets
        // what the one before left behind. A splitter made anew for each read would not test that.
        MXFGCSplitter splitter(structure ? &recorder : nullptr, nullptr, &recorder);
        splitter.setInPlaceValues(true);
        for (std::size_t i = 0; i < reads.size(); ++i) {
            recorder.events.clear();
            bool const plain = splitter.readPlain(reads[i].bytes.data(), reads[i].bytes.size(), nullptr);
            std::vector<std::string> events;
            // Essence and edit unit events occur only when there is a structure handler. Dropping
            // them lets both passes be compared with the same list.
            for (std::string const& e : recorder.events)
                if (e.find("Essence") == std::string::npos && e.find("EditUnit") == std::string::npos)
                    events.push_back(e);
            // Only the read whose picture has the length byte 0x80, a form that gives no length,
            // must return false. The read after it must succeed again, so a refusal leaves the
            // splitter usable.
            EXPECT_EQ(plain, !reads[i].events.empty()) << "read " << i << (structure ? ", structure" : "");
            EXPECT_EQ(events, reads[i].events) << "read " << i << (structure ? ", structure" : "");
        }
    }
}

TEST(GCSplitting, OutOfOrderUseFails) {
    // Built without handlers, so each getter has nothing to return and asserts instead of giving a
    // null reference or pointer to the caller.
    MXFGCSplitter splitter;
    EXPECT_THROW(splitter.getStructureHandler(), util::assertion_failure);
    EXPECT_THROW(splitter.getSystemHandler(), util::assertion_failure);
    EXPECT_THROW(splitter.getEssenceHandler(), util::assertion_failure);
    char* buffer = nullptr;
    // No stream has been started yet, so an item is refused whatever its key.
    EXPECT_THROW(splitter.startIndividualItem(PictureKey, 1, buffer), util::assertion_failure);
    EXPECT_THROW(splitter.startStream(false), util::assertion_failure);
    // The refused startStream(false) above did not count as a start, so this one succeeds and the
    // next is refused as a second.
    splitter.startStream(true);
    EXPECT_THROW(splitter.startStream(true), util::assertion_failure);
    // The stream is open but no item has been started, so the bytes belong to nothing.
    EXPECT_THROW(splitter.value("x", 1), util::assertion_failure);
}

} // namespace
