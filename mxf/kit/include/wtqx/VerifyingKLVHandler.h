// Checks, instead of writing, that the elements a producer is about to write already stand in an
// existing stream: key and length of every top-level element, values skipped, never compared.
#pragma once

#include <wtqx/Export.h>
#include <wtqx/KLVHandler.h>

#include <istream>
#include <stdexcept>
#include <string>

class WTQX_API VerifyingKLVHandler : public KLVHandler {
public:
    class WTQX_API exception : public std::runtime_error {
    public:
        explicit exception(std::string const& message);
        ~exception() override;
    };

    // `streamHandler`, when set, receives startStream and endStream only.
    VerifyingKLVHandler(std::istream& existing, KLVHandler* streamHandler);
    ~VerifyingKLVHandler() override;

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
    void verify(KLVKey const& key, uint64_t const* length);

    std::istream& existing_;
    KLVHandler* streamHandler_;
    unsigned char announcedForm_;
};
