// The master metadata of a file: everything that describes it as a whole, from which the kit builds
// its header metadata and chooses how to write its essence. WTQXDefaultMetadata is the plain
// implementation callers fill member by member; DullMetadataFilter is the base of decorators that
// change some answers and pass the rest on.
#pragma once

#include <wtqx/Export.h>
#include <wtqx/MXFUID.h>
#include <wtqx/MXFValueTypes.h>
#include <wtqx/UMID.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct WTQX_API WTQXProductIdentification {
    std::wstring companyName;
    std::wstring productName;
    MXFProductVersion productVersion;
    std::wstring versionString;
    MXFUID productUID{std::array<unsigned char, 16>{}};
};

// Essence format codes of getEssenceFormat.
enum WTQXEssenceFormat : std::int32_t {
    ESSENCE_FORMAT_UNSET = -1,
    ESSENCE_FORMAT_D10 = 0,
    ESSENCE_FORMAT_DV = 1,
    ESSENCE_FORMAT_MPEG_ES = 2, // MPEG-2 long GOP or MPEG-4 Visual Simple Studio Profile
    ESSENCE_FORMAT_ZKPROXY = 3,
    ESSENCE_FORMAT_Z83RAW = 4,
    ESSENCE_FORMAT_AVC = 5,
};

// A zero (a value, a zero denominator, an all-zero date) asks the kit to derive the value. None of the
// getters is const: a source may compute its answers, but must give the same answer throughout one
// build of header metadata.
class WTQX_API WTQXMasterMetadata {
public:
    virtual ~WTQXMasterMetadata();

    virtual std::uint16_t getVersion() = 0;
    virtual WTQXProductIdentification getProductIdentification() = 0;
    virtual MXFTimestamp getCreationDate() = 0;
    virtual MXFTimestamp getLastModifiedDate() = 0;
    virtual std::int32_t getEssenceFormat() = 0;
    virtual UMID getMaterialPackageUID() = 0;
    virtual UMID getSourcePackageUID() = 0;
    virtual std::wstring getSourcePackageName() = 0;
    virtual MXFRational getEditRate() = 0;
    virtual std::string getNRTDescriptiveMetadata() = 0;
    virtual std::uint32_t getBitRate() = 0;
    virtual bool isProgressive() = 0;
    virtual std::pair<std::uint32_t, std::uint32_t> getDisplaySize() = 0;
    virtual std::pair<std::int32_t, std::int32_t> getVideoLineMap() = 0;
    virtual MXFRational getAspectRatio() = 0;
    virtual bool isRGBPictureEssence() = 0;
    virtual bool isXYZPictureEssence() = 0;
    virtual std::uint32_t getComponentDepth() = 0;
    virtual std::pair<std::uint32_t, std::uint32_t> getSubsampling() = 0;
    virtual bool isMPEG4StudioProfile() = 0;
    virtual bool isSingleSequence() = 0;
    virtual bool isConstantBFrames() = 0;
    virtual bool isLowDelay() = 0;
    virtual bool isClosedGOP() = 0;
    virtual bool isIdenticalGOP() = 0;
    virtual std::uint16_t getMaxGOP() = 0;
    virtual std::uint16_t getBPictureCount() = 0;
    virtual std::uint16_t getProfileAndLevel() = 0;
    virtual std::uint8_t getProfileConstraint() = 0;
    virtual bool isHalfVerticalResolution() = 0;
    virtual std::uint32_t getChannelCount() = 0;
    virtual std::uint32_t getQuantizationBits() = 0;
    virtual MXFRational getAudioSamplingRate(std::uint32_t channel) = 0;
    virtual AES3ChannelStatusData getFixedChannelStatusData(std::uint32_t channel) = 0;
    virtual bool hasANCData() = 0;
    virtual bool isDropFrame() = 0;
    virtual std::int64_t getStartTimecode() = 0;
    virtual std::int64_t getOrigin() = 0;
    virtual std::int64_t getDuration() = 0;
    virtual std::uint32_t getIndexSID() = 0;
    virtual std::uint32_t getBodySID() = 0;
};

// Declares all 41 getters as overrides, for the classes that answer every question.
#define WTQX_MASTER_METADATA_OVERRIDES                                                                       \
    std::uint16_t getVersion() override;                                                                     \
    WTQXProductIdentification getProductIdentification() override;                                           \
    MXFTimestamp getCreationDate() override;                                                                 \
    MXFTimestamp getLastModifiedDate() override;                                                             \
    std::int32_t getEssenceFormat() override;                                                                \
    UMID getMaterialPackageUID() override;                                                                   \
    UMID getSourcePackageUID() override;                                                                     \
    std::wstring getSourcePackageName() override;                                                            \
    MXFRational getEditRate() override;                                                                      \
    std::string getNRTDescriptiveMetadata() override;                                                        \
    std::uint32_t getBitRate() override;                                                                     \
    bool isProgressive() override;                                                                           \
    std::pair<std::uint32_t, std::uint32_t> getDisplaySize() override;                                       \
    std::pair<std::int32_t, std::int32_t> getVideoLineMap() override;                                        \
    MXFRational getAspectRatio() override;                                                                   \
    bool isRGBPictureEssence() override;                                                                     \
    bool isXYZPictureEssence() override;                                                                     \
    std::uint32_t getComponentDepth() override;                                                              \
    std::pair<std::uint32_t, std::uint32_t> getSubsampling() override;                                       \
    bool isMPEG4StudioProfile() override;                                                                    \
    bool isSingleSequence() override;                                                                        \
    bool isConstantBFrames() override;                                                                       \
    bool isLowDelay() override;                                                                              \
    bool isClosedGOP() override;                                                                             \
    bool isIdenticalGOP() override;                                                                          \
    std::uint16_t getMaxGOP() override;                                                                      \
    std::uint16_t getBPictureCount() override;                                                               \
    std::uint16_t getProfileAndLevel() override;                                                             \
    std::uint8_t getProfileConstraint() override;                                                            \
    bool isHalfVerticalResolution() override;                                                                \
    std::uint32_t getChannelCount() override;                                                                \
    std::uint32_t getQuantizationBits() override;                                                            \
    MXFRational getAudioSamplingRate(std::uint32_t channel) override;                                        \
    AES3ChannelStatusData getFixedChannelStatusData(std::uint32_t channel) override;                         \
    bool hasANCData() override;                                                                              \
    bool isDropFrame() override;                                                                             \
    std::int64_t getStartTimecode() override;                                                                \
    std::int64_t getOrigin() override;                                                                       \
    std::int64_t getDuration() override;                                                                     \
    std::uint32_t getIndexSID() override;                                                                    \
    std::uint32_t getBodySID() override;

// getAudioSamplingRate gives 0/1 and getFixedChannelStatusData the professional-use block (first byte
// 1, the rest 0) past the stored channels.
class WTQX_API WTQXDefaultMetadata : public WTQXMasterMetadata {
public:
    // Everything zero, essence format -1, duration -1, zero basic UMIDs, stream ids 0.
    WTQXDefaultMetadata();
    // A recording's start: the identification, two new package UMIDs (material type 0x0D), index SID
    // 1 and body SID 2.
    explicit WTQXDefaultMetadata(WTQXProductIdentification const& identification);
    // A copy of another master metadata; format-specific values are asked only for the formats where
    // they mean something.
    explicit WTQXDefaultMetadata(WTQXMasterMetadata& source);
    WTQXDefaultMetadata(WTQXDefaultMetadata const&) = default;
    WTQXDefaultMetadata& operator=(WTQXDefaultMetadata const&) = default;
    ~WTQXDefaultMetadata() override;

    WTQX_MASTER_METADATA_OVERRIDES

    std::uint16_t version = 0;
    WTQXProductIdentification productIdentification;
    MXFTimestamp creationDate{0, 0, 0, 0, 0, 0, 0};
    MXFTimestamp lastModifiedDate{0, 0, 0, 0, 0, 0, 0};
    std::int32_t essenceFormat = ESSENCE_FORMAT_UNSET;
    UMID materialPackageUID{std::vector<unsigned char>(32, 0)};
    UMID sourcePackageUID{std::vector<unsigned char>(32, 0)};
    std::wstring sourcePackageName;
    MXFRational editRate;
    std::string nrtDescriptiveMetadata;
    std::uint32_t bitRate = 0;
    bool progressive = false;
    std::pair<std::uint32_t, std::uint32_t> displaySize{0, 0};
    std::pair<std::int32_t, std::int32_t> videoLineMap{0, 0};
    MXFRational aspectRatio;
    bool rgbPictureEssence = false;
    bool xyzPictureEssence = false;
    std::uint32_t componentDepth = 0;
    std::pair<std::uint32_t, std::uint32_t> subsampling{0, 0};
    bool mpeg4StudioProfile = false;
    bool singleSequence = false;
    bool constantBFrames = false;
    bool lowDelay = false;
    bool closedGOP = false;
    bool identicalGOP = false;
    std::uint16_t maxGOP = 0;
    std::uint16_t bPictureCount = 0;
    std::uint16_t profileAndLevel = 0;
    std::uint8_t profileConstraint = 0;
    bool halfVerticalResolution = false;
    std::uint32_t channelCount = 0;
    std::uint32_t quantizationBits = 0;
    std::vector<MXFRational> audioSamplingRates;
    std::vector<AES3ChannelStatusData> fixedChannelStatusData;
    bool ancData = false;
    bool dropFrame = false;
    std::int64_t startTimecode = 0;
    std::int64_t origin = 0;
    std::int64_t duration = -1;
    std::uint32_t indexSID = 0;
    std::uint32_t bodySID = 0;
};

// Passes every question on to the master metadata it holds; decorators override what they change.
class WTQX_API DullMetadataFilter : public WTQXMasterMetadata {
public:
    explicit DullMetadataFilter(boost::shared_ptr<WTQXMasterMetadata> target);
    ~DullMetadataFilter() override;

    WTQX_MASTER_METADATA_OVERRIDES

protected:
    boost::shared_ptr<WTQXMasterMetadata> target;
};
