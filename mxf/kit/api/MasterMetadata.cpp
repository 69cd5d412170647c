// The plain master metadata and the filter that passes every question on.
#include <wtqx/WTQXConstants.h>
#include <wtqx/WTQXMasterMetadata.h>

WTQXMasterMetadata::~WTQXMasterMetadata() = default;

WTQXDefaultMetadata::WTQXDefaultMetadata() = default;

// The two stream ids differ because index and essence streams of one MXF file must not share an
// id. Fields not named here keep their defaults, so the caller still has to fill in the essence
// format and what depends on it.
WTQXDefaultMetadata::WTQXDefaultMetadata(WTQXProductIdentification const& identification)
    : productIdentification(identification), indexSID(1), bodySID(2) {
    // Recordings carry material type 0x0D: the type peers read in the files this system writes.
    materialPackageUID.generate(0x0D);
    // A second call, not a copy of the first value: the material package refers to the source
    // package by its UMID, so the two must be distinct.
    sourcePackageUID.generate(0x0D);
}

// Takes a snapshot: each value is asked for here and stored, and the source is not kept, so later
// changes to it don't show. Values that mean nothing for the essence format are replaced by false
// or 0 without asking the source.
WTQXDefaultMetadata::WTQXDefaultMetadata(WTQXMasterMetadata& source) {
    // In slot order; format-specific values only for the formats where they mean something.
    version = source.getVersion();
    productIdentification = source.getProductIdentification();
    creationDate = source.getCreationDate();
    lastModifiedDate = source.getLastModifiedDate();
    // Must be read before the values below, since it decides which of them are taken from the
    // source.
    essenceFormat = source.getEssenceFormat();
    int const f = essenceFormat;
    bool const mpeg = f == ESSENCE_FORMAT_MPEG_ES;
    // Two groups of formats: MPEG alone, and MPEG together with AVC for what describes a group of
    // pictures. An AVC source thus hands over its maxGOP, while its lowDelay is stored as false.
    bool const gop = mpeg || f == ESSENCE_FORMAT_AVC;
    materialPackageUID = source.getMaterialPackageUID();
    sourcePackageUID = source.getSourcePackageUID();
    sourcePackageName = source.getSourcePackageName();
    editRate = source.getEditRate();
    nrtDescriptiveMetadata = source.getNRTDescriptiveMetadata();
    bitRate = source.getBitRate();
    progressive = source.isProgressive();
    displaySize = source.getDisplaySize();
    videoLineMap = source.getVideoLineMap();
    aspectRatio = source.getAspectRatio();
    rgbPictureEssence = source.isRGBPictureEssence();
    xyzPictureEssence = source.isXYZPictureEssence();
    componentDepth = source.getComponentDepth();
    subsampling = source.getSubsampling();
    // The conditional leaves the source unasked for other formats, so a source needs no meaningful
    // answer there.
    mpeg4StudioProfile = mpeg ? source.isMPEG4StudioProfile() : false;
    singleSequence = mpeg ? source.isSingleSequence() : false;
    constantBFrames = gop ? source.isConstantBFrames() : false;
    lowDelay = mpeg ? source.isLowDelay() : false;
    closedGOP = gop ? source.isClosedGOP() : false;
    identicalGOP = gop ? source.isIdenticalGOP() : false;
    // 0 stands for "not applicable" as well as for a source that itself answers 0; a reader tells
    // them apart by the essence format.
    maxGOP = gop ? source.getMaxGOP() : 0;
    bPictureCount = gop ? source.getBPictureCount() : 0;
    // Three cases: MPEG, AVC and Z83RAW take the source's value, D-10 gets a fixed one even if the
    // source would answer something else, and the remaining formats get 0.
    if (gop || f == ESSENCE_FORMAT_Z83RAW)
        profileAndLevel = source.getProfileAndLevel();
    else
        profileAndLevel = f == ESSENCE_FORMAT_D10 ? 0x85 : 0; // D-10 is 4:2:2 profile at main level
    // Narrower than the group above: of the formats that keep profileAndLevel, AVC alone keeps a
    // constraint.
    profileConstraint = f == ESSENCE_FORMAT_AVC ? source.getProfileConstraint() : 0;
    halfVerticalResolution = gop ? source.isHalfVerticalResolution() : false;
    // Copied for every format, unlike the lists per channel below. For D-10 with 8 channels the
    // count is 8 while both lists stay empty.
    channelCount = source.getChannelCount();
    quantizationBits = source.getQuantizationBits();
    if (f == ESSENCE_FORMAT_DV || f == ESSENCE_FORMAT_MPEG_ES || f == ESSENCE_FORMAT_Z83RAW ||
        f == ESSENCE_FORMAT_AVC) {
        // The bound is the stored count, so the lists fit it even if the source's answer changes.
        // Both lists grow together, which keeps the index equal to the channel number.
        for (std::uint32_t i = 0; i < channelCount; ++i) {
            audioSamplingRates.push_back(source.getAudioSamplingRate(i));
            fixedChannelStatusData.push_back(source.getFixedChannelStatusData(i));
        }
    }
    ancData = source.hasANCData();
    dropFrame = source.isDropFrame();
    startTimecode = source.getStartTimecode();
    origin = source.getOrigin();
    duration = source.getDuration();
    indexSID = source.getIndexSID();
    bodySID = source.getBodySID();
}

WTQXDefaultMetadata::~WTQXDefaultMetadata() = default;

// The getters from here on return the stored fields as they are. The tie between essence format
// and dependent values is made only in the constructor that copies a source, so code that sets the
// fields in another way must keep them consistent itself.
std::uint16_t WTQXDefaultMetadata::getVersion() {
    return version;
}

WTQXProductIdentification WTQXDefaultMetadata::getProductIdentification() {
    return productIdentification;
}

MXFTimestamp WTQXDefaultMetadata::getCreationDate() {
    return creationDate;
}

MXFTimestamp WTQXDefaultMetadata::getLastModifiedDate() {
    return lastModifiedDate;
}

std::int32_t WTQXDefaultMetadata::getEssenceFormat() {
    return essenceFormat;
}

UMID WTQXDefaultMetadata::getMaterialPackageUID() {
    return materialPackageUID;
}

UMID WTQXDefaultMetadata::getSourcePackageUID() {
    return sourcePackageUID;
}

std::wstring WTQXDefaultMetadata::getSourcePackageName() {
    return sourcePackageName;
}

MXFRational WTQXDefaultMetadata::getEditRate() {
    return editRate;
}

std::string WTQXDefaultMetadata::getNRTDescriptiveMetadata() {
    return nrtDescriptiveMetadata;
}

std::uint32_t WTQXDefaultMetadata::getBitRate() {
    return bitRate;
}

bool WTQXDefaultMetadata::isProgressive() {
    return progressive;
}

std::pair<std::uint32_t, std::uint32_t> WTQXDefaultMetadata::getDisplaySize() {
    return displaySize;
}

std::pair<std::int32_t, std::int32_t> WTQXDefaultMetadata::getVideoLineMap() {
    return videoLineMap;
}

MXFRational WTQXDefaultMetadata::getAspectRatio() {
    return aspectRatio;
}

bool WTQXDefaultMetadata::isRGBPictureEssence() {
    return rgbPictureEssence;
}

bool WTQXDefaultMetadata::isXYZPictureEssence() {
    return xyzPictureEssence;
}

std::uint32_t WTQXDefaultMetadata::getComponentDepth() {
    return componentDepth;
}

std::pair<std::uint32_t, std::uint32_t> WTQXDefaultMetadata::getSubsampling() {
    return subsampling;
}

bool WTQXDefaultMetadata::isMPEG4StudioProfile() {
    return mpeg4StudioProfile;
}

bool WTQXDefaultMetadata::isSingleSequence() {
    return singleSequence;
}

bool WTQXDefaultMetadata::isConstantBFrames() {
    return constantBFrames;
}

bool WTQXDefaultMetadata::isLowDelay() {
    return lowDelay;
}

bool WTQXDefaultMetadata::isClosedGOP() {
    return closedGOP;
}

bool WTQXDefaultMetadata::isIdenticalGOP() {
    return identicalGOP;
}

std::uint16_t WTQXDefaultMetadata::getMaxGOP() {
    return maxGOP;
}

std::uint16_t WTQXDefaultMetadata::getBPictureCount() {
    return bPictureCount;
}

// After a copy, 0 means the format has no profile here; D-10 answers 0x85 in each copy.
std::uint16_t WTQXDefaultMetadata::getProfileAndLevel() {
    return profileAndLevel;
}

std::uint8_t WTQXDefaultMetadata::getProfileConstraint() {
    return profileConstraint;
}

bool WTQXDefaultMetadata::isHalfVerticalResolution() {
    return halfVerticalResolution;
}

// May be larger than the number of stored rates and status data, so it is no bound for those
// lists; the two getters per channel check the list sizes instead.
std::uint32_t WTQXDefaultMetadata::getChannelCount() {
    return channelCount;
}

std::uint32_t WTQXDefaultMetadata::getQuantizationBits() {
    return quantizationBits;
}

MXFRational WTQXDefaultMetadata::getAudioSamplingRate(std::uint32_t channel) {
    // A channel without a stored rate gets 0/1, a rate of zero whose denominator can still be
    // divided by. With two stored rates, channel 1 gets its own and channel 2 gets 0/1.
    return channel < audioSamplingRates.size() ? audioSamplingRates[channel] : wtqxRational(0, 1);
}

AES3ChannelStatusData WTQXDefaultMetadata::getFixedChannelStatusData(std::uint32_t channel) {
    // Same rule as for the sampling rate: a channel past the list gets default-constructed status
    // data, not an error.
    return channel < fixedChannelStatusData.size() ? fixedChannelStatusData[channel]
                                                   : AES3ChannelStatusData();
}

bool WTQXDefaultMetadata::hasANCData() {
    return ancData;
}

bool WTQXDefaultMetadata::isDropFrame() {
    return dropFrame;
}

std::int64_t WTQXDefaultMetadata::getStartTimecode() {
    return startTimecode;
}

std::int64_t WTQXDefaultMetadata::getOrigin() {
    return origin;
}

std::int64_t WTQXDefaultMetadata::getDuration() {
    return duration;
}

std::uint32_t WTQXDefaultMetadata::getIndexSID() {
    return indexSID;
}

std::uint32_t WTQXDefaultMetadata::getBodySID() {
    return bodySID;
}

// Base for filters that change a few answers: a derived class overrides those getters and the rest
// go to the target. The target is shared, so it lives at least as long as the filter. It must not
// be null, as no getter checks it.
DullMetadataFilter::DullMetadataFilter(boost::shared_ptr<WTQXMasterMetadata> t) : target(std::move(t)) {}

DullMetadataFilter::~DullMetadataFilter() = default;

// Nothing is cached: each call asks the target again, so a change in the target shows at once, in
// contrast to the snapshot WTQXDefaultMetadata takes.
std::uint16_t DullMetadataFilter::getVersion() {
    return target->getVersion();
}

WTQXProductIdentification DullMetadataFilter::getProductIdentification() {
    return target->getProductIdentification();
}

MXFTimestamp DullMetadataFilter::getCreationDate() {
    return target->getCreationDate();
}

MXFTimestamp DullMetadataFilter::getLastModifiedDate() {
    return target->getLastModifiedDate();
}

// A filter that overrides the format changes only this answer; the target's dependent values still
// pass through unadjusted. Copying the filter into a WTQXDefaultMetadata applies the format rules
// to the overridden format.
std::int32_t DullMetadataFilter::getEssenceFormat() {
    return target->getEssenceFormat();
}

UMID DullMetadataFilter::getMaterialPackageUID() {
    return target->getMaterialPackageUID();
}

UMID DullMetadataFilter::getSourcePackageUID() {
    return target->getSourcePackageUID();
}

std::wstring DullMetadataFilter::getSourcePackageName() {
    return target->getSourcePackageName();
}

MXFRational DullMetadataFilter::getEditRate() {
    return target->getEditRate();
}

std::string DullMetadataFilter::getNRTDescriptiveMetadata() {
    return target->getNRTDescriptiveMetadata();
}

std::uint32_t DullMetadataFilter::getBitRate() {
    return target->getBitRate();
}

bool DullMetadataFilter::isProgressive() {
    return target->isProgressive();
}

std::pair<std::uint32_t, std::uint32_t> DullMetadataFilter::getDisplaySize() {
    return target->getDisplaySize();
}

std::pair<std::int32_t, std::int32_t> DullMetadataFilter::getVideoLineMap() {
    return target->getVideoLineMap();
}

MXFRational DullMetadataFilter::getAspectRatio() {
    return target->getAspectRatio();
}

bool DullMetadataFilter::isRGBPictureEssence() {
    return target->isRGBPictureEssence();
}

bool DullMetadataFilter::isXYZPictureEssence() {
    return target->isXYZPictureEssence();
}

std::uint32_t DullMetadataFilter::getComponentDepth() {
    return target->getComponentDepth();
}

std::pair<std::uint32_t, std::uint32_t> DullMetadataFilter::getSubsampling() {
    return target->getSubsampling();
}

bool DullMetadataFilter::isMPEG4StudioProfile() {
    return target->isMPEG4StudioProfile();
}

bool DullMetadataFilter::isSingleSequence() {
    return target->isSingleSequence();
}

bool DullMetadataFilter::isConstantBFrames() {
    return target->isConstantBFrames();
}

bool DullMetadataFilter::isLowDelay() {
    return target->isLowDelay();
}

bool DullMetadataFilter::isClosedGOP() {
    return target->isClosedGOP();
}

bool DullMetadataFilter::isIdenticalGOP() {
    return target->isIdenticalGOP();
}

// Passed on for every essence format; no value is replaced by 0 here, as the copying constructor
// would do.
std::uint16_t DullMetadataFilter::getMaxGOP() {
    return target->getMaxGOP();
}

std::uint16_t DullMetadataFilter::getBPictureCount() {
    return target->getBPictureCount();
}

std::uint16_t DullMetadataFilter::getProfileAndLevel() {
    return target->getProfileAndLevel();
}

std::uint8_t DullMetadataFilter::getProfileConstraint() {
    return target->getProfileConstraint();
}

bool DullMetadataFilter::isHalfVerticalResolution() {
    return target->isHalfVerticalResolution();
}

// A filter that raises the count should also answer for the added channels in the two getters per
// channel below, since the target knows nothing of them.
std::uint32_t DullMetadataFilter::getChannelCount() {
    return target->getChannelCount();
}

std::uint32_t DullMetadataFilter::getQuantizationBits() {
    return target->getQuantizationBits();
}

// The channel is not checked here, so the target decides what a number out of range yields; a
// WTQXDefaultMetadata answers 0/1.
MXFRational DullMetadataFilter::getAudioSamplingRate(std::uint32_t channel) {
    return target->getAudioSamplingRate(channel);
}

AES3ChannelStatusData DullMetadataFilter::getFixedChannelStatusData(std::uint32_t channel) {
    return target->getFixedChannelStatusData(channel);
}

bool DullMetadataFilter::hasANCData() {
    return target->hasANCData();
}

bool DullMetadataFilter::isDropFrame() {
    return target->isDropFrame();
}

std::int64_t DullMetadataFilter::getStartTimecode() {
    return target->getStartTimecode();
}

std::int64_t DullMetadataFilter::getOrigin() {
    return target->getOrigin();
}

std::int64_t DullMetadataFilter::getDuration() {
    return target->getDuration();
}

// A filter that overrides one stream id must keep it different from the other.
std::uint32_t DullMetadataFilter::getIndexSID() {
    return target->getIndexSID();
}

std::uint32_t DullMetadataFilter::getBodySID() {
    return target->getBodySID();
}
