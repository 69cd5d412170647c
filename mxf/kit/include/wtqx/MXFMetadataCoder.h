// Header metadata in its byte form: the primer pack and the local sets, both ways.
//
// Writing: MXFMetadataCoder takes a primer and sets keyed by property key and sends the primer pack
// and the local sets as KLV events; a Preface of version 1.3 or later starts a multiple of 512 bytes
// after the primer pack's first byte. Kit-private properties never reach the file.
// Reading: MXFPrimedSetParser turns local-set events into sets keyed by property key through a
// primer; MXFMetadataParser adds the primer pack and its checks and feeds an MXFMetadataHandler.
#pragma once

#include <wtqx/KLVFiller.h>
#include <wtqx/KLVMonitor.h>

#include <wtqx/MXFMetadataHandler.h>

#include <map>
#include <string>

typedef std::map<KLVKey, unsigned short> MXFKeyToTag;
typedef std::map<unsigned short, KLVKey> MXFTagToKey;

// Writes one local set with 2-byte tags; BER item lengths use form 1 below 128 bytes, else 0x83, and
// `restoreForm` is announced again afterwards.
void codeLocalSet(KLVHandler& target, MXFKeyToTag const& keyToTag, MXFPrimedSet const& set,
                  unsigned char restoreForm);

class MXFMetadataCoder : public MXFMetadataHandler {
public:
    explicit MXFMetadataCoder(KLVHandler& target);
    ~MXFMetadataCoder() override;
    void startMetadata() override;
    void endMetadata() override;
    void primer(MXFPrimer const& entries) override;
    bool wantsPrimedSet(KLVKey const& setKey, unsigned long length) override;
    void primedSet(MXFPrimedSet const& set) override;

protected:
    enum State { idle = 0, started = 1, primerWritten = 2 };
    void writePrimer(MXFPrimer const& entries);

private:
    KLVMonitor monitor_;
    KLVFiller filler_;
    State state_;
    MXFKeyToTag keyToTag_;
};

// The same, with the kit's format primer always in front of the caller's entries.
class MXFFormatMetadataCoder : public MXFMetadataCoder {
public:
    explicit MXFFormatMetadataCoder(KLVHandler& target) : MXFMetadataCoder(target) {}
    ~MXFFormatMetadataCoder() override;
    void primer(MXFPrimer const& entries) override;
};

class MXFPrimedSetParser : public DullKLVHandler {
public:
    MXFPrimedSetParser();
    ~MXFPrimedSetParser() override;
    bool startLocalSet(KLVKey const& key, uint64_t length, LocalTagType tagType,
                       LocalLengthType lengthType) override;
    void endLocalSet(KLVKey const& key) override;
    bool startLocalItem(uint32_t tag, uint64_t length, char*& buffer) override;
    void value(char const* data, uint64_t size) override;

    virtual void setErrorHandler(ErrorHandler* handler) { errorHandler_ = handler; }
    virtual MXFTagToKey const& getPrimer() const = 0;
    virtual bool acceptsSet(KLVKey const& setKey, unsigned long length) = 0;
    virtual void handleSet(MXFPrimedSet const& set) = 0;

protected:
    enum State { idle = 0, started = 1, inPrimer = 2, primed = 3, inSet = 4 };
    void report(int kind, util::uuid const& code, std::string const& text) const;

    State state_;
    ErrorHandler* errorHandler_;

private:
    MXFPrimedSet set_;
    bool wanted_;
    std::vector<unsigned char>* property_;
};

class MXFMetadataParser : public MXFPrimedSetParser {
public:
    explicit MXFMetadataParser(MXFMetadataHandler& handler);
    ~MXFMetadataParser() override;
    void startStream(bool accurate) override;
    void endStream(bool aborted) override;
    void changeBERLengthForm(unsigned char form) override;
    bool startFixedLengthPack(KLVKey const& key, uint64_t length, char*& buffer) override;
    void endFixedLengthPack(KLVKey const& key) override;
    bool startLocalSet(KLVKey const& key, uint64_t length, LocalTagType tagType,
                       LocalLengthType lengthType) override;
    void endLocalSet(KLVKey const& key) override;
    bool startLocalItem(uint32_t tag, uint64_t length, char*& buffer) override;
    void value(char const* data, uint64_t size) override;

    MXFTagToKey const& getPrimer() const override { return tagToKey_; }
    bool acceptsSet(KLVKey const& setKey, unsigned long length) override;
    void handleSet(MXFPrimedSet const& set) override;

private:
    std::vector<unsigned char> primerBytes_;
    MXFTagToKey tagToKey_;
    unsigned char form_;
    bool formChanged_;
    LocalLengthType lengthType_;
    uint64_t largestItem_;
    MXFMetadataHandler& handler_;
};
