// The handler at the end of every writing chain: each event becomes bytes on the output stream at
// once, in the BER form last announced and the tag and length widths of the current set's key.
#pragma once

#include <wtqx/KLVHandler.h>

#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

// Fill-item key mode of a stream, kept in the stream's own word storage: 0 undecided, 1 or 2 the
// version byte that fill item keys carry in that stream.
unsigned char getFillItemKeyMode(std::ios_base& stream);
void setFillItemKeyMode(std::ios_base& stream, unsigned mode);

class GenericKLVWriter : public KLVHandler {
public:
    explicit GenericKLVWriter(std::ostream& out);
    ~GenericKLVWriter() override;

    unsigned char getBERLengthForm() const { return berForm_; }
    unsigned getBERLongFormLength() const;
    LocalTagType getLocalTagType() const { return tagType_; }
    void setLocalTagType(LocalTagType t) { tagType_ = t; }
    LocalLengthType getLengthType() const { return lengthType_; }
    void setLengthType(LocalLengthType t) { lengthType_ = t; }

    void setLocator(Locator const& locator) override;
    void startStream(bool accurate) override;
    void endStream(bool aborted) override;
    void changeBERLengthForm(unsigned char form) override;
    bool startIndividualItem(KLVKey const& key, uint64_t length, char*& buffer) override;
    void endIndividualItem(KLVKey const& key) override;
    bool startLabel(KLVKey const& key) override;
    void endLabel(KLVKey const& key) override;
    bool startUniversalSet(KLVKey const& key, uint64_t length) override;
    void endUniversalSet(KLVKey const& key) override;
    bool startLocalSet(KLVKey const& key, uint64_t length, LocalTagType tagType,
                       LocalLengthType lengthType) override;
    void endLocalSet(KLVKey const& key) override;
    bool startLocalItem(uint32_t tag, uint64_t length, char*& buffer) override;
    void endLocalItem(uint32_t tag) override;
    bool startFixedLengthPack(KLVKey const& key, uint64_t length, char*& buffer) override;
    void endFixedLengthPack(KLVKey const& key) override;
    bool startVariableLengthPack(KLVKey const& key, uint64_t length, LocalLengthType lengthType) override;
    void endVariableLengthPack(KLVKey const& key) override;
    bool startVariableLengthItem(uint64_t length, char*& buffer) override;
    void endVariableLengthItem() override;
    bool startWrapper(KLVKey const& key, uint64_t length, unsigned char wrapperType, char*& buffer) override;
    void endWrapper(KLVKey const& key) override;
    void value(char const* data, uint64_t size) override;

private:
    void requireStarted() const;
    void write(void const* data, std::size_t size);
    void writeKey(KLVKey const& key);
    void writeBERLength(uint64_t length);
    void writeFixed(uint64_t v, unsigned width);
    void writeItemLength(uint64_t length);

    std::ostream& out_;
    unsigned char fillKeyVersion_;
    bool started_;
    unsigned char berForm_;
    LocalTagType tagType_;
    LocalLengthType lengthType_;
};

typedef std::vector<std::pair<uint32_t, std::vector<unsigned char>>> KLVLocalItems;

// Whole elements sent as events to any handler. Callers announce the BER form first, so that the
// lengths computed here match what a writer writes.
void writeIndividualItem(KLVHandler& handler, KLVKey const& key, char const* data, uint64_t size);
void writeLocalSet(KLVHandler& handler, KLVKey const& key, KLVLocalItems const& items, unsigned char form);
void writeFixedLengthPack(KLVHandler& handler, KLVKey const& key, std::vector<unsigned char> const& bytes);
void writeVariableLengthPack(KLVHandler& handler, KLVKey const& key,
                             std::vector<std::vector<unsigned char>> const& items, unsigned char form);
