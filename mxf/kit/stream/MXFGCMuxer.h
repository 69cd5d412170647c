// Writing the generic container: coders that frame essence and system elements as KLV, and the
// padder that makes edit units or their parts the sizes the index tables promise.
#pragma once

#include <wtqx/KLVFiller.h>
#include <wtqx/KLVMonitor.h>

#include <wtqx/MXFGCHandlers.h>

#include <memory>

// Sends every kind of essence element through element(), so the kind shows in the output only
// through the key.
class MXFGCEssenceCoder : public MXFGCEssenceHandler {
public:
    explicit MXFGCEssenceCoder(KLVHandler& target);
    ~MXFGCEssenceCoder() override;
    bool wantsEssence(KLVKey const& key, unsigned long length, unsigned char*& buffer) override;
    void pictureElement(KLVKey const& key, unsigned char const* data, unsigned long length) override;
    void soundElement(KLVKey const& key, unsigned char const* data, unsigned long length) override;
    void dataElement(KLVKey const& key, unsigned char const* data, unsigned long length) override;
    void compoundElement(KLVKey const& key, unsigned char const* data, unsigned long length) override;
    void changeBERLengthForm(unsigned char form) override;

private:
    void element(KLVKey const& key, unsigned char const* data, unsigned long length);

    KLVHandler& target_;
    // Length form for the elements that follow; 0x80, the starting value, lets element() pick the
    // form from the length.
    unsigned char form_;
};

// Keeps no state between elements: each set or pack is written whole in one call, with 0x83 as its
// length form.
class MXFGCSystemCoder : public MXFGCSystemHandler {
public:
    explicit MXFGCSystemCoder(KLVHandler& target);
    ~MXFGCSystemCoder() override;
    bool wantsSystemElement(KLVKey const& key) override;
    void localSetElement(KLVKey const& key, MXFGCLocalItems const& items) override;
    void fixedPackElement(KLVKey const& key, std::vector<unsigned char> const& value) override;
    void variablePackElement(KLVKey const& key,
                             std::vector<std::vector<unsigned char>> const& items) override;

private:
    KLVHandler& target_;
};

// Each start of a delta needs its matching end, as the two open and close one filled item of the
// filler. Edit units and slices have no effect here.
class MXFGCStructurePadder : public MXFGCStructureHandler {
public:
    MXFGCStructurePadder(KLVHandler& target, Locator const& locator);
    ~MXFGCStructurePadder() override;
    void startEssence(unsigned long kagSize) override;
    void endEssence() override;
    void startEditUnit() override;
    void endEditUnit() override;
    void startSlice() override;
    void endSlice() override;
    void startCBEDelta(unsigned long size) override;
    void endCBEDelta() override;
    void startVBEDelta(unsigned long alignment) override;
    void endVBEDelta() override;

private:
    // 0 until startEssence sets it.
    uint64_t kagSize_;
    KLVFiller filler_;
    // Belongs to the caller and must outlive the padder; the filler is given it at each
    // startEssence.
    Locator const& locator_;
};

// The handler pointers stay owned by the muxer and are valid only while it lives. The handlers
// write to the monitor and not to the output directly, so setHandler can change the output without
// rebuilding them.
class MXFGCMuxer {
public:
    MXFGCMuxer();
    explicit MXFGCMuxer(KLVHandler* output);
    virtual ~MXFGCMuxer();
    virtual void setHandler(KLVHandler* output);
    virtual KLVHandler& getHandler() const;
    virtual MXFGCStructureHandler* getStructureHandler();
    virtual MXFGCSystemHandler* getSystemHandler();
    virtual MXFGCEssenceHandler* getEssenceHandler();
    // Bytes of the container written through this muxer: the stream offset of index entries.
    virtual Locator const& getLocator() const;

private:
    // Declared first because members are built in declaration order and the other three are
    // constructed from a reference to it.
    std::unique_ptr<KLVMonitor> monitor_;
    std::unique_ptr<MXFGCStructurePadder> padder_;
    std::unique_ptr<MXFGCSystemCoder> systemCoder_;
    std::unique_ptr<MXFGCEssenceCoder> essenceCoder_;
};
