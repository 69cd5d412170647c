// The KLV event interface every reader, writer, filter, splitter and parser of the kit speaks.
//
// Contract a producer keeps and a handler may rely on:
// - start and end events nest; the items of a set or pack stand between its start and its end;
// - a start event that returns false has the element's value or contents skipped; its end follows;
// - `value` only between the start and end of an element with a value (individual item, local item,
//   fixed-length pack, variable-length item, wrapper), and only when its start returned true;
// - a handler that sets `buffer` to at least `length` bytes gets the whole value there and one
//   `value` (buffer, length); otherwise chunks (the reader sends at most 65536 bytes each) whose sizes
//   add up to `length`, in stream order;
// - set and pack lengths count every byte of their items, tags and length fields included;
// - `changeBERLengthForm` comes before the start event of the element whose length has the new form;
// - the locator's offset is, in start events, just after the key and length; in `value` events, just
//   after the delivered bytes; in end events, just after the element.
#pragma once

#include <wtqx/Export.h>
#include <wtqx/KLVKey.h>
#include <wtqx/util/uuid.h>

#include <cstdint>
#include <ios>
#include <string>

// 0, 1, 2: tags of 1, 2 and 4 bytes.
typedef unsigned char LocalTagType;
// 0: BER lengths; 1, 2, 3: lengths of 1, 2 and 4 bytes.
typedef unsigned char LocalLengthType;

class WTQX_API Locator {
public:
    virtual ~Locator();
    // Offset from the start of the stream, as the standard stream position.
    virtual std::streampos const& getPosition() const = 0;
};

// A position taken from an input stream; -1 until set.
class WTQX_API InputLocator : public Locator {
public:
    InputLocator();
    ~InputLocator() override;
    std::streampos const& getPosition() const override;
    void setPosition(std::streampos const& position);

private:
    std::streampos position_;
};

class WTQX_API KLVHandler {
public:
    virtual ~KLVHandler();
    virtual void setLocator(Locator const& locator) = 0;
    virtual void startStream(bool accurate) = 0;
    virtual void endStream(bool aborted) = 0;
    virtual void changeBERLengthForm(unsigned char form) = 0;
    virtual bool startIndividualItem(KLVKey const& key, uint64_t length, char*& buffer) = 0;
    virtual void endIndividualItem(KLVKey const& key) = 0;
    virtual bool startLabel(KLVKey const& key) = 0;
    virtual void endLabel(KLVKey const& key) = 0;
    virtual bool startUniversalSet(KLVKey const& key, uint64_t length) = 0;
    virtual void endUniversalSet(KLVKey const& key) = 0;
    virtual bool startLocalSet(KLVKey const& key, uint64_t length, LocalTagType tagType,
                               LocalLengthType lengthType) = 0;
    virtual void endLocalSet(KLVKey const& key) = 0;
    virtual bool startLocalItem(uint32_t tag, uint64_t length, char*& buffer) = 0;
    virtual void endLocalItem(uint32_t tag) = 0;
    virtual bool startFixedLengthPack(KLVKey const& key, uint64_t length, char*& buffer) = 0;
    virtual void endFixedLengthPack(KLVKey const& key) = 0;
    virtual bool startVariableLengthPack(KLVKey const& key, uint64_t length, LocalLengthType lengthType) = 0;
    virtual void endVariableLengthPack(KLVKey const& key) = 0;
    virtual bool startVariableLengthItem(uint64_t length, char*& buffer) = 0;
    virtual void endVariableLengthItem() = 0;
    virtual bool startWrapper(KLVKey const& key, uint64_t length, unsigned char wrapperType,
                              char*& buffer) = 0;
    virtual void endWrapper(KLVKey const& key) = 0;
    virtual void value(char const* data, uint64_t size) = 0;
};

// Declines every element and ignores everything else; base of handlers that care about a few events.
class WTQX_API DullKLVHandler : public KLVHandler {
public:
    ~DullKLVHandler() override;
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
};

// Receiver of the problems a reader finds; implemented by the kit's clients.
class WTQX_API ErrorHandler {
public:
    virtual ~ErrorHandler();
    virtual void setLocator(Locator const& locator) = 0;
    virtual void startStream() = 0;
    virtual void endStream() = 0;
    virtual void warning(util::uuid const& code, std::string const& text) = 0;
    virtual void error(util::uuid const& code, std::string const& text) = 0;
    virtual void fatalError(util::uuid const& code, std::string const& text) = 0;
};
