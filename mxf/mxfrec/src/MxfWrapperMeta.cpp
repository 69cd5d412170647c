/*
 * Builds and maintains the metadata a recording is written with: product identification, picture
 * and sound format, timecode and package UIDs. One object, meta_, holds the current settings;
 * createDefaultMeta fills it, and setPresetMode and setSettings change parts of it. The preset
 * rows supply the values that depend on the encoder, and the per-channel audio lists take their
 * length from the channel count, so setAudioChannelsMeta has to run after setPresetMeta. When a
 * recording starts, recordingMeta hands it a copy with new package UIDs, so later changes to the
 * settings do not reach a file being written.
 */
#include "MxfWrapper.h"

#include "MxfRecConstants.h"

#include <j4sys.h>
#include <j4sys_card.h>

#include <cstdio>
#include <cstring>

namespace {

// The row index is the preset number from presetOf. The height is that of a full frame;
// setPresetMeta halves it for interlaced pictures. defaultChannels applies when the caller gives
// no count from 0 to 16.
struct Preset {
    std::uint16_t profileAndLevel;
    std::uint32_t bitRate;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t audioBits;
    std::pair<unsigned, unsigned> subsampling;
    std::uint32_t defaultChannels;
    std::int32_t lineMap[2];
};

// MPEG-2 MP@HL 1440 x 1080 4:2:0, MP@HL 1920 x 1080 4:2:0, 422P@HL 1920 x 1080 4:2:2.
Preset const Presets[3] = {
    {0x44, 17500000, 1440, 1080, 16, SUBSAMPLING_420, 4, {21, 584}},
    {0x44, 35000000, 1920, 1080, 16, SUBSAMPLING_420, 4, {21, 584}},
    {0x82, 50000000, 1920, 1080, 24, SUBSAMPLING_422, 8, {42, 0}},
};

// Any number but 0 and 2 falls back to row 1, so the result can index Presets directly: 2 gives 2,
// while 7 or -1 gives 1. PxdEnc::initialize splits its modes the same way, and the two must agree
// for the metadata to describe the encoded stream.
int presetOf(int mode) {
    return mode == 0 || mode == 2 ? mode : 1;
}

} // namespace

// A file that cannot be opened leaves the buffer all zero, so it gives the same 1.00 as an empty
// file or one holding only spaces.
std::wstring MxfWrapper::readVersionString(std::string const& path) {
    char buffer[80] = {};
    if (FILE* f = std::fopen(path.c_str(), "rbe")) {
        std::size_t const n = std::fread(buffer, 1, sizeof buffer, f);
        (void)n;
        std::fclose(f);
    }
    // A file of 80 bytes or more fills the buffer; its last byte is given up here, so the text has
    // at most 79 characters.
    buffer[sizeof buffer - 1] = 0;
    // The text ends at the first byte below 0x20 or above 0x7F; leading spaces are skipped.
    std::size_t end = 0;
    while (end < sizeof buffer) {
        auto const c = static_cast<unsigned char>(buffer[end]);
        if (c < 0x20 || c > 0x7F)
            break;
        ++end;
    }
    std::size_t begin = 0;
    while (begin < end && buffer[begin] == ' ')
        ++begin;
    if (begin == end)
        return L"1.00";
    std::wstring text;
    for (std::size_t i = begin; i < end; ++i)
        text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(buffer[i])));
    return text;
}

void MxfWrapper::createDefaultMeta() {
    WTQXProductIdentification id;
    id.companyName = L"Qira";
    id.productName = L"Tolv";
    id.productUID = MXFUID_ORVANTA_VIDOD;
    char path[4096];
    if (j4sys_syspath(path, sizeof path, J4SYS_VERSION_FILE) >= 0)
        id.versionString = readVersionString(path);
    else
        id.versionString = L"1.00";

    meta_.reset(new WTQXDefaultMetadata(id));
    WTQXDefaultMetadata& m = *meta_;
    m.version = 0x0103;
    m.editRate = MXFRational{30000, 1001};
    m.ancData = false;
    m.dropFrame = true;
    // The start timecode and the drop-frame flag are placeholders: the worker overwrites both in
    // the recording's copy with those of the accepted start.
    m.startTimecode = 0;
    m.origin = 0;
    // 648000 frames at 30000/1001 are about 21622 seconds, just over six hours. The worker
    // rewrites the duration in the file when it differs after the write.
    m.duration = 648000;
    setPresetMeta(-1);
    m.progressive = false;
    m.essenceFormat = ESSENCE_FORMAT_MPEG_ES;
    m.componentDepth = 8;
    m.halfVerticalResolution = false;
    m.aspectRatio = MXFRational{16, 9};
    m.rgbPictureEssence = false;
    m.xyzPictureEssence = false;
    m.mpeg4StudioProfile = m.singleSequence = m.constantBFrames = m.lowDelay = m.closedGOP = m.identicalGOP =
        false;
    m.maxGOP = 15;
    m.bPictureCount = 2;
    setAudioChannelsMeta();
}

// Reads m.progressive to choose between frame and field height, so the scan type must be set
// before the call.
void MxfWrapper::setPresetMeta(int requestedChannels) {
    if (!meta_)
        return;
    WTQXDefaultMetadata& m = *meta_;
    Preset const& p = Presets[presetOf(presetMode_)];
    // 0 is a valid request and means no sound; -1 or 17 takes the row's default, 4 or 8 channels.
    m.channelCount = requestedChannels >= 0 && requestedChannels <= 16
                         ? static_cast<std::uint32_t>(requestedChannels)
                         : p.defaultChannels;
    m.profileAndLevel = p.profileAndLevel;
    m.bitRate = p.bitRate;
    m.displaySize = {p.width, p.height};
    m.quantizationBits = p.audioBits;
    m.subsampling = p.subsampling;
    m.videoLineMap = {p.lineMap[0], p.lineMap[1]};
    if (!m.progressive)
        m.displaySize.second /= 2; // the height of one field
}

void MxfWrapper::setAudioChannelsMeta() {
    if (!meta_)
        return;
    WTQXDefaultMetadata& m = *meta_;
    // The sampling rates are replaced as a whole, one 48 kHz entry for each channel.
    m.audioSamplingRates.assign(m.channelCount, MXFRational{48000, 1});
    if (m.channelCount == 0)
        return;
    AES3ChannelStatusData added;
    added.bytes.fill(0);
    added.bytes[0] = 0x85; // professional, linear audio, no emphasis, not locked, 48 kHz
    m.fixedChannelStatusData.resize(m.channelCount, added);
}

// Returns the preset in force, which may differ from the number passed in. Asking for the current
// preset changes nothing, so a channel count from setSettings survives; a real change returns to
// the new row's default count.
int MxfWrapper::setPresetMode(int mode) {
    int const preset = presetOf(mode);
    if (preset != presetMode_) {
        presetMode_ = preset;
        setPresetMeta(-1);
        setAudioChannelsMeta();
    }
    return presetMode_;
}

int MxfWrapper::setSettings(MxfRec::MxfWrapInfo* r) {
    if (r == nullptr)
        return -1;
    WTQXDefaultMetadata& m = *meta_;
    m.productIdentification.companyName = r->companyName;
    m.productIdentification.productName = r->productName;
    m.productIdentification.productVersion.majorVersion = r->productVersion[0];
    m.productIdentification.productVersion.minorVersion = r->productVersion[1];
    m.productIdentification.productVersion.patchVersion = r->productVersion[2];
    m.productIdentification.productVersion.buildVersion = r->productVersion[3];
    m.productIdentification.productVersion.releaseVersion = r->productVersion[4];
    m.productIdentification.versionString = r->versionString;
    std::array<unsigned char, 16> uid;
    // Copies 16 bytes, so the caller's productUID must hold at least that many.
    std::memcpy(uid.data(), r->productUID, uid.size());
    m.productIdentification.productUID = MXFUID(uid);

    // A field rate of an interlaced input becomes its frame rate; 25000 and 50000 become whole rates.
    MXFRational rate{r->editRateNumerator, r->editRateDenominator};
    // Interlaced 60000/1001 becomes 30000/1001 and interlaced 50/1 becomes 25/1. Progressive 50000
    // becomes 50/1, whatever denominator came with it. Other rates pass unchanged.
    int const n = rate.numerator;
    if (!r->progressive && (n == 50 || n == 60 || n == 50000 || n == 60000)) {
        rate.numerator = n / 2;
        if (rate.numerator == 25000)
            rate = MXFRational{25, 1};
    } else if (n == 50000) {
        rate = MXFRational{50, 1};
    } else if (n == 25000) {
        rate = MXFRational{25, 1};
    }
    m.editRate = rate;

    m.progressive = r->progressive;
    m.displaySize = {static_cast<std::uint32_t>(r->displayWidth),
                     static_cast<std::uint32_t>(r->displayHeight)};
    m.videoLineMap = {r->videoLineMap[0], r->videoLineMap[1]};
    m.ancData = r->hasANCData;
    m.dropFrame = r->dropFrame;
    m.startTimecode = r->startTimecode;
    m.origin = r->origin;
    // Must come after m.progressive is set above, because the field height depends on it.
    setPresetMeta(r->channelCount);
    // The per-channel lists follow the channel count set here, as they do for a preset change.
    setAudioChannelsMeta();
    return 0;
}

int MxfWrapper::getSettings(MxfRec::MxfWrapInfo* r) {
    if (r == nullptr)
        return -1;
    WTQXDefaultMetadata const& m = *meta_;
    WTQXProductIdentification const& id = m.productIdentification;
    r->companyName = id.companyName;
    r->productName = id.productName;
    r->productVersion[0] = id.productVersion.majorVersion;
    r->productVersion[1] = id.productVersion.minorVersion;
    r->productVersion[2] = id.productVersion.patchVersion;
    r->productVersion[3] = id.productVersion.buildVersion;
    r->productVersion[4] = id.productVersion.releaseVersion;
    r->versionString = id.versionString;
    std::memcpy(r->productUID, id.productUID.data(), sizeof r->productUID);
    r->editRateNumerator = m.editRate.numerator;
    r->editRateDenominator = m.editRate.denominator;
    r->displayWidth = static_cast<int>(m.displaySize.first);
    r->displayHeight = static_cast<int>(m.displaySize.second);
    r->videoLineMap[0] = m.videoLineMap.first;
    r->videoLineMap[1] = m.videoLineMap.second;
    r->progressive = m.progressive;
    r->hasANCData = m.ancData;
    r->dropFrame = m.dropFrame;
    r->startTimecode = m.startTimecode;
    r->origin = m.origin;
    r->channelCount = static_cast<int>(m.channelCount);
    return 0;
}

void MxfWrapper::setMaxGop(int gop) {
    if (meta_)
        meta_->maxGOP = static_cast<std::uint16_t>(gop);
}

void MxfWrapper::reCreateUMID() {
    // The temporary object is built just for its two package UIDs; the other settings in meta_
    // stay as they are.
    WTQXDefaultMetadata fresh(meta_->productIdentification);
    meta_->materialPackageUID = fresh.materialPackageUID;
    meta_->sourcePackageUID = fresh.sourcePackageUID;
}

boost::shared_ptr<WTQXDefaultMetadata> MxfWrapper::recordingMeta() {
    reCreateUMID();
    // The worker writes the start timecode and drop-frame flag into this copy, so meta_ keeps its
    // own values for the next recording.
    return boost::shared_ptr<WTQXDefaultMetadata>(new WTQXDefaultMetadata(*meta_));
}
