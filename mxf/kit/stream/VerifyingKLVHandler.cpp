/*
 * Compares the KLV packets announced through the handler calls with those already in an existing
 * stream. Each start call for a keyed packet goes to verify, which reads the next key there,
 * compares it, and for packets with a length lets VerifyingElement compare that length and skip
 * the value. The stream moves forward with each call, so packets must be announced in the order in
 * which they are stored. The first difference throws, and value bytes are not compared. Stream
 * start and end are passed on to an optional second handler.
 */
#include <wtqx/VerifyingKLVHandler.h>

#include "KLVReader.h"
#include <wtqx/KLVCoding.h>

#include <wtqx/util/assertion.h>

namespace {

// Any BER form that differs from the announced one reaches this handler through the element.
class FormRefusingHandler : public DullKLVHandler {
public:
    void changeBERLengthForm(unsigned char) override {
        throw VerifyingKLVHandler::exception("Unexpected BER length form");
    }
};

// KLVElement takes a locator, but positions play no part in the comparison, so this one stays at
// 0.
class NullLocator : public Locator {
public:
    std::streampos const& getPosition() const override { return position_; }

private:
    std::streampos position_{0};
};

// One stateless instance serves all elements and is made on first use.
FormRefusingHandler& elementHandler() {
    static FormRefusingHandler handler;
    return handler;
}

NullLocator const& nullLocator() {
    static NullLocator const locator;
    return locator;
}

// Reads the length of an element whose key has been read, with the announced form as current form.
class VerifyingElement : public KLVElement {
public:
    VerifyingElement(KLVKey const& key, std::istream& stream, unsigned char* form, uint64_t expected)
        : KLVElement(key, stream, elementHandler(), form, nullLocator(), true), expected_(expected) {}
    // The length is compared before anything is skipped. On a match the skip leaves the stream at
    // the next key, where the following verify starts.
    void parse() override {
        uint64_t const actual = readBERLength();
        if (actual != expected_)
            throw VerifyingKLVHandler::exception("Unexpected KLV length, expected " +
                                                 std::to_string(expected_) + ", actual " +
                                                 std::to_string(actual));
        skip(actual);
    }

private:
    uint64_t expected_;
};

} // namespace

VerifyingKLVHandler::exception::exception(std::string const& message) : std::runtime_error(message) {}
VerifyingKLVHandler::exception::~exception() = default;

// The stream is held by reference and must outlive this handler. streamHandler may be null. Until
// a form is announced, the unknown form is handed to the elements.
VerifyingKLVHandler::VerifyingKLVHandler(std::istream& existing, KLVHandler* streamHandler)
    : existing_(existing), streamHandler_(streamHandler), announcedForm_(BERUnknownForm) {}

VerifyingKLVHandler::~VerifyingKLVHandler() = default;

// A null length stands for a packet that is checked by its key alone.
void VerifyingKLVHandler::verify(KLVKey const& key, uint64_t const* length) {
    KLVKey const actual = readKLVKey(existing_);
    if (actual != key)
        throw exception("Unexpected KLV Key, expected " + key.toString() + ", actual " + actual.toString());
    if (!length)
        return;
    // A copy, because the element gets a pointer to it; the announced form stays as it was for the
    // next packet.
    unsigned char form = announcedForm_;
    VerifyingElement(key, existing_, &form, *length).parse();
}

void VerifyingKLVHandler::setLocator(Locator const&) {}

void VerifyingKLVHandler::startStream(bool accurate) {
    if (streamHandler_)
        streamHandler_->startStream(accurate);
}

void VerifyingKLVHandler::endStream(bool aborted) {
    if (streamHandler_)
        streamHandler_->endStream(aborted);
}

void VerifyingKLVHandler::changeBERLengthForm(unsigned char form) {
    // Holds for the packets that follow, until another form is announced.
    announcedForm_ = form;
}

bool VerifyingKLVHandler::startIndividualItem(KLVKey const& key, uint64_t length, char*&) {
    verify(key, &length);
    return false;
}
void VerifyingKLVHandler::endIndividualItem(KLVKey const&) {}

bool VerifyingKLVHandler::startLabel(KLVKey const& key) {
    // A label has no length or value to check, so the stream is left right after the key.
    verify(key, nullptr);
    return false;
}
void VerifyingKLVHandler::endLabel(KLVKey const&) {}

bool VerifyingKLVHandler::startUniversalSet(KLVKey const& key, uint64_t length) {
    verify(key, &length);
    return false;
}
void VerifyingKLVHandler::endUniversalSet(KLVKey const&) {}

bool VerifyingKLVHandler::startLocalSet(KLVKey const& key, uint64_t length, LocalTagType, LocalLengthType) {
    // The tag and length types are ignored: the set is compared by key and total length, not by
    // its items.
    verify(key, &length);
    return false;
}
void VerifyingKLVHandler::endLocalSet(KLVKey const&) {}

bool VerifyingKLVHandler::startLocalItem(uint32_t, uint64_t, char*&) {
    // startLocalSet returned false, so a call for an item inside a set is a broken call order and
    // fails the assertion.
    util::assertion_check(false, "expected local item");
    return false;
}
void VerifyingKLVHandler::endLocalItem(uint32_t) {}

bool VerifyingKLVHandler::startFixedLengthPack(KLVKey const& key, uint64_t length, char*&) {
    verify(key, &length);
    return false;
}
void VerifyingKLVHandler::endFixedLengthPack(KLVKey const&) {}

bool VerifyingKLVHandler::startVariableLengthPack(KLVKey const& key, uint64_t length, LocalLengthType) {
    verify(key, &length);
    return false;
}
void VerifyingKLVHandler::endVariableLengthPack(KLVKey const&) {}

bool VerifyingKLVHandler::startVariableLengthItem(uint64_t, char*&) {
    // As with local items: startVariableLengthPack returned false, so no item of a pack is
    // expected.
    util::assertion_check(false, "expected variable length item");
    return false;
}
void VerifyingKLVHandler::endVariableLengthItem() {}

bool VerifyingKLVHandler::startWrapper(KLVKey const& key, uint64_t length, unsigned char, char*&) {
    verify(key, &length);
    return false;
}
void VerifyingKLVHandler::endWrapper(KLVKey const&) {}

// Ignored, as verify has already skipped the matching value in the existing stream.
void VerifyingKLVHandler::value(char const*, uint64_t) {}
