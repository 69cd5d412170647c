// The existing MXF file as a source for the kit's driver: the sequential reader feeds it (header
// metadata, index segments, system items, essence elements, edit unit structure) and the driver
// reads back the edit unit the reader has just completed. Only the picture elements whose bytes the
// driver needs (MPEG-2 long GOP, AVC with variable-size edit units) are read; of every other element
// only the size is kept.
#pragma once

#include <wtqxutil/WTQXDefaultBuffer.h>

#include <wtqx/MXFIndex.h>
#include <wtqx/MXFSystemItems.h>

#include <wtqx/MXFGCHandlers.h>
#include <wtqx/WTQXDriver.h>
#include <wtqx/WTQXWriter.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <vector>

class FileSource : public WTQXSource,
                   public WTQXMetadataHandler,
                   public MXFIndexHandler,
                   public MXFSDTICPSystemHandler,
                   public MXFGCEssenceHandler,
                   public MXFGCStructureHandler {
public:
    FileSource();
    ~FileSource() override;

    // WTQXSource
    boost::shared_ptr<WTQXMasterMetadata> getMasterMetadata() override;
    boost::shared_ptr<MXFUIDGenerator> getInstanceUIDGenerator() override;
    bool hasPictureMetadata() override;
    bool useSingleBodyPartition() override;
    bool isCBEVideoEssence() override;
    bool isSeekable() override;
    bool seekEditUnit(long editUnit) override;
    bool nextEditUnit() override;
    WTQXUserStamp getUserStamp() override;
    WTQXMetadataItems getPackageMetadata() override;
    WTQXMetadataItems getPictureMetadata() override;
    boost::shared_ptr<WTQXSourceBuffer> getD10PictureElement() override;
    boost::shared_ptr<WTQXSourceBuffer> getD10SoundElement() override;
    boost::shared_ptr<WTQXSourceBuffer> getDVCompoundElement() override;
    boost::shared_ptr<WTQXSourceBuffer> getMPEGHDPictureElement() override;
    boost::shared_ptr<WTQXSourceBuffer> getQiraRawPictureElement() override;
    boost::shared_ptr<WTQXSourceBuffer> getAVCPictureElement() override;
    boost::shared_ptr<WTQXSourceBuffer> getAES3SoundElement(unsigned int channel) override;
    boost::shared_ptr<WTQXSourceBuffer> getANCDataElement() override;

    // WTQXMetadataHandler
    void startMetadata() override;
    void endMetadata() override;
    void model(MXFModelObjects const& objects) override;
    void xmlMetadata(unsigned char const* bytes, unsigned long length) override;

    // MXFIndexHandler
    void startIndex() override;
    void endIndex() override;
    void handle(MXFIndexTableSegment const& segment) override;

    // MXFSDTICPSystemHandler
    void systemMetadata(MXFSDTICPSystemMetadata const& m) override;
    void packageMetadata(MXFGCLocalItems const& items) override;
    void pictureMetadata(MXFGCLocalItems const& items) override;
    void soundMetadata(MXFGCLocalItems const& items) override;
    void dataMetadata(MXFGCLocalItems const& items) override;
    void controlElement(unsigned int type, std::vector<unsigned char> const& data) override;

    // MXFGCEssenceHandler
    bool wantsEssence(KLVKey const& key, unsigned long length, unsigned char*& buffer) override;
    void pictureElement(KLVKey const& key, unsigned char const* data, unsigned long length) override;
    void soundElement(KLVKey const& key, unsigned char const* data, unsigned long length) override;
    void dataElement(KLVKey const& key, unsigned char const* data, unsigned long length) override;
    void compoundElement(KLVKey const& key, unsigned char const* data, unsigned long length) override;
    void changeBERLengthForm(unsigned char form) override;

    // A copy of the edit unit the source holds now, and the same served again later: the run holds
    // edit units back until their display order is whole.
    struct HeldEditUnit {
        WTQXMetadataItems packageMetadata, pictureMetadata;
        bool pictureRead = false;
        std::vector<unsigned char> picture; // the bytes when they were read, else empty
        std::size_t pictureSize = 0;
        std::vector<std::size_t> sounds;
        std::size_t anc = 0;
    };
    HeldEditUnit hold() const;
    void serve(HeldEditUnit const& unit);

    // MXFGCStructureHandler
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
    // The master metadata; an element or an edit unit before any header metadata is a reading error.
    WTQXMasterMetadata& metadata();
    static void sizeOnly(WTQXDefaultBuffer& buffer, unsigned long length);

    boost::shared_ptr<WTQXMasterMetadata> masterMetadata_;
    bool hasPictureMetadata_ = false;
    bool cbeVideoEssence_ = false;
    WTQXMetadataItems packageMetadata_;
    WTQXMetadataItems pictureMetadata_;
    boost::shared_ptr<WTQXDefaultBuffer> primaryBuffer_;
    bool pictureRead_ = false; // the primary buffer holds the picture's bytes
    std::vector<boost::shared_ptr<WTQXDefaultBuffer>> soundBuffers_;
    std::uint8_t soundIndex_ = 0;
    boost::shared_ptr<WTQXDefaultBuffer> ancBuffer_;
};
