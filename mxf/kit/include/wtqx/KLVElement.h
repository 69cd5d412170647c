// One KLV element being read, and the exception that malformed input raises.
#pragma once

#include <wtqx/Export.h>
#include <wtqx/KLVHandler.h>
#include <wtqx/KLVKey.h>
#include <wtqx/util/uuid.h>

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>

class WTQX_API KLVElement {
public:
    class WTQX_API parse_error : public std::runtime_error {
    public:
        parse_error(util::uuid const& code, std::string const& message);
        ~parse_error() override;
        util::uuid const& getCode() const { return code_; }

        // Each raises only when the condition is false: the text alone; the text, " - " and the
        // key; the text, " - 0x" and the byte in two upper-case hexadecimal digits.
        static void check(bool condition, util::uuid const& code, char const* text);
        static void check(bool condition, util::uuid const& code, char const* text, KLVKey const& key);
        static void check(bool condition, util::uuid const& code, char const* text, unsigned char byte);

    private:
        util::uuid code_;
    };

    // `currentForm` is the BER form cell shared by every element of one read; `locator` is the one
    // of the head of the handler chain; `accurate` lets skipping seek.
    KLVElement(KLVKey const& key, std::istream& stream, KLVHandler& handler, unsigned char* currentForm,
               Locator const& locator, bool accurate, unsigned depth = 0);
    virtual ~KLVElement();
    virtual void parse() = 0;

    KLVKey const& getKey() const { return key_; }
    Locator const& getLocator() const { return locator_; }

    // Reads a BER length; announces a form that differs from the current one before anything else.
    uint64_t readBERLength();
    uint64_t readLength(LocalLengthType lengthType);
    // Into `buffer` when set (one `value`), else in chunks of at most 65536 bytes.
    void readValue(uint64_t length, char* buffer);
    void skip(uint64_t length);
    uint32_t readLocalTag(LocalTagType tagType);

protected:
    std::streamoff offset() const;
    // Reads the next key and parses the element it starts, as a child of this one.
    void parseChild();

    KLVKey key_;
    std::istream& stream_;
    KLVHandler& handler_;
    unsigned char* currentForm_;
    Locator const& locator_;
    bool accurate_;
    unsigned depth_;
};
