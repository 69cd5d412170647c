// Turns an input stream into KLV events: one top-level element after another, values into the
// handler's buffer or in chunks, declined values and sets skipped without being read.
#pragma once

#include <wtqx/KLVElement.h>
#include <wtqx/KLVHandler.h>

#include <cstdint>
#include <istream>
#include <memory>

class KLVReader {
public:
    virtual ~KLVReader();
    virtual void setHandler(KLVHandler* handler) = 0;
    virtual KLVHandler& getHandler() const = 0;
    virtual void setErrorHandler(ErrorHandler* handler) = 0;
    virtual ErrorHandler& getErrorHandler() const = 0;
    virtual void read(std::istream& in) = 0;
    // Stops after the first element whose end reaches `end` (-1: the end of the stream).
    virtual void read(std::istream& in, std::streampos end) = 0;
};

class GenericKLVReader : public KLVReader {
public:
    GenericKLVReader();
    explicit GenericKLVReader(KLVHandler* handler);
    ~GenericKLVReader() override;
    void setHandler(KLVHandler* handler) override { handler_ = handler; }
    KLVHandler& getHandler() const override;
    void setErrorHandler(ErrorHandler* handler) override { errorHandler_ = handler; }
    ErrorHandler& getErrorHandler() const override;
    void read(std::istream& in) override;
    void read(std::istream& in, std::streampos end) override;

private:
    KLVHandler* handler_;
    ErrorHandler* errorHandler_;
};

// The element object for a key; raises KLVElement::parse_error for keys the kit cannot read.
std::unique_ptr<KLVElement> createElement(KLVKey const& key, std::istream& stream, KLVHandler& handler,
                                          unsigned char* currentForm, Locator const& locator, bool accurate,
                                          unsigned depth = 0);

// 16 bytes as a key; "unsuccessful read()" on a short read.
KLVKey readKLVKey(std::istream& in);

// Searches the next 06 0E 2B 34 and leaves the stream at its first byte. maxSkip -1: no limit.
bool findKLVKeyPrefix(std::istream& in, int64_t maxSkip);
bool findKLVKeyPrefix(std::istream& in, int64_t maxSkip, bool seekable);

// Whether the stream's buffer can tell its position for input.
bool isSeekableInput(std::istream& in);
