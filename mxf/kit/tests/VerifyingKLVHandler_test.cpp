// The verifying handler: a producer's elements checked against an existing stream.
#include <wtqx/GenericKLVWriter.h>
#include "KLVReader.h"
#include <fixtures/mxf/KitTestSupport.h>
#include "StreamLabels.h"

#include <wtqx/VerifyingKLVHandler.h>
#include <wtqx/util/assertion.h>

using kittest::key;

namespace {

KLVKey const ItemKey = key("06.0E.2B.34.01.02.01.01.0D.01.03.01.15.01.05.00");
KLVKey const SetKey53 = key("06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.30.00");

// A small producer: the same element sequence, sent to any handler.
void produce(KLVHandler& h, unsigned char form, uint64_t itemLength, unsigned char fillVersion) {
    h.startStream(true);
    // The form has to be announced before the first element; the last test shows what happens
    // without it.
    h.changeBERLengthForm(form);
    std::string const value(itemLength, 'v');
    writeIndividualItem(h, ItemKey, value.data(), value.size());
    KLVKey fill = labels::FillItemKey;
    // Byte 7 is the one byte of the fill key that callers can vary.
    fill[7] = fillVersion;
    writeIndividualItem(h, fill, "\0\0\0", 3);
    writeLocalSet(h, SetKey53, {{0x3C0A, std::vector<unsigned char>(16, 1)}}, form);
    h.startLabel(key("06.0E.2B.34.04.01.01.01.0D.01.02.01.01.01.09.00"));
    h.endLabel(key("06.0E.2B.34.04.01.01.01.0D.01.02.01.01.01.09.00"));
    h.endStream(false);
}

// The existing stream comes from the same producer, so differences in a case stem from its
// arguments or from edits to these bytes.
std::string written(unsigned char form, uint64_t itemLength, unsigned char fillVersion) {
    std::ostringstream out;
    GenericKLVWriter writer(out);
    produce(writer, form, itemLength, fillVersion);
    return out.str();
}

// Returns the message of the first failure, or an empty string if the whole sequence was accepted.
// Catching std::exception covers both mismatches and stream errors.
std::string verify(std::istream& existing, unsigned char form, uint64_t itemLength,
                   unsigned char fillVersion) {
    VerifyingKLVHandler verifier(existing, nullptr);
    try {
        produce(verifier, form, itemLength, fillVersion);
    } catch (std::exception const& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(VerifyingKLVHandler, FileAgainstItselfPassesToTheEnd) {
    std::istringstream existing(written(0x83, 100, 2));
    kittest::RecordingHandler streamEvents;
    VerifyingKLVHandler verifier(existing, &streamEvents);
    produce(verifier, 0x83, 100, 1); // fill version differs: byte 7 is not compared
    // Only the start and end of the stream reach the second handler; the elements between are
    // checked and not passed on.
    EXPECT_EQ(streamEvents.events, (std::vector<std::string>{"startStream 1", "endStream 0"}));
    // Nothing may be left unread, or surplus content in the file would go unnoticed.
    EXPECT_EQ(existing.peek(), std::char_traits<char>::eof());
}

TEST(VerifyingKLVHandler, Failures) {
    struct Case {
        char const* name;
        std::string existing;
        unsigned char form;
        uint64_t itemLength;
        std::string message;
    };
    std::string const form83 = written(0x83, 100, 1);
    // The first item has a 16-byte key and, in form 83, a four-byte length, so its value starts at
    // offset 20. Offset 15 is therefore the key's last byte, a cut at 10 falls inside the key, and
    // a cut at 60 leaves 40 of the 100 value bytes.
    std::vector<Case> const cases{
        {"FormDiffers", form83, 0x84, 100, "Unexpected BER length form"},
        {"LengthDiffers", form83, 0x83, 101, "Unexpected KLV length, expected 101, actual 100"},
        {"KeyDiffers", written(0x83, 100, 1).replace(15, 1, "\x01"), 0x83, 100,
         "Unexpected KLV Key, expected " + ItemKey.toString() + ", actual " +
             key("06.0E.2B.34.01.02.01.01.0D.01.03.01.15.01.05.01").toString()},
        {"Truncated", form83.substr(0, 10), 0x83, 100, "unsuccessful read()"},
        {"ValueCutShort", form83.substr(0, 60), 0x83, 100, "unsuccessful seekg()"},
    };
    for (Case const& c : cases) {
        std::istringstream existing(c.existing);
        // The fill version is 1 on both sides, so it plays no part in these failures.
        EXPECT_EQ(verify(existing, c.form, c.itemLength, 1), c.message) << c.name;
    }
}

TEST(VerifyingKLVHandler, ProducerWithoutAFormFailsOnTheFirstElement) {
    std::istringstream existing(written(0x83, 10, 1));
    VerifyingKLVHandler verifier(existing, nullptr);
    verifier.startStream(true);
    char* buffer = nullptr;
    try {
        verifier.startIndividualItem(ItemKey, 10, buffer);
        FAIL();
    } catch (VerifyingKLVHandler::exception const& e) {
        EXPECT_STREQ(e.what(), "Unexpected BER length form");
    }
    // No local set or pack has been started, so items that belong inside one are refused, with a
    // different exception type from a mismatch.
    EXPECT_THROW(verifier.startLocalItem(1, 1, buffer), util::assertion_failure);
    EXPECT_THROW(verifier.startVariableLengthItem(1, buffer), util::assertion_failure);
}
