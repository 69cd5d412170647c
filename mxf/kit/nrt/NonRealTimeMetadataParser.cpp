/*
 * Turns the XML events of one NonRealTimeMeta document into a metadata record and passes it to the
 * handler at the end of the document. startElement pushes the element name and startFixed picks
 * what the attributes fill from the joined path; endElement does the same for collected text,
 * through endPath, before the name is popped. A codec name is decoded into format fields when
 * VideoFrame starts, and VideoLayout completes them, so VideoFrame has to come first in the
 * document. startDocument replaces the record and the working state, which lets one parser read
 * several documents in turn.
 */
#include "NonRealTimeMetadataParser.h"

#include "CaptureGammaLabels.h"
#include "NonRealTimeFormat.h"
#include "NonRealTimeReaders.h"
#include "PictureParameters.h"
#include <wtqx/AcquisitionFactories.h>
#include <wtqx/ValueEncodings.h>

#include <wtqx/WTQXKit.h>
#include <wtqx/WTQXMasterMetadata.h>
#include <wtqx/util/assertion.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cctype>
#include <iterator>

namespace {

// An absent attribute and an empty one both come back as the empty string. Callers that treat an
// attribute as optional therefore test for empty before they call a reader. The lookup uses the
// qualified name, which is why "xml:lang" is asked for with its prefix.
std::string attribute(XMLAttributes const& attributes, std::string const& qName) {
    auto const& byQName = attributes.get<XMLAttributeByQName>();
    auto const found = byQName.find(qName);
    return found == byQName.end() ? std::string() : found->value;
}

// With a start position of 0, rfind can match only at the very beginning, so the rest of the text
// is not searched.
bool beginsWith(std::string const& text, char const* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// The size test comes first because the subtraction is unsigned and would wrap for a text shorter
// than the suffix.
bool endsWith(std::string const& text, std::string const& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool contains(std::string const& text, char const* part) {
    return text.find(part) != std::string::npos;
}

// Builds the value from three parts of the name, cutting off each part once it is read: the
// family, an optional HFR, then the quality. "Z83RAWHFRSQ" gives 0x300, then 0x2, then 0x20, so
// 0x322; "Z81RAWHQ" gives 0x400, 0x1 and 0x10, so 0x411. Text after the quality is ignored.
std::uint16_t rawProfileAndLevel(std::string codec) {
    std::uint16_t value = 0;
    if (beginsWith(codec, "Z83RAW"))
        value = 0x300;
    else if (beginsWith(codec, "Z81RAW"))
        value = 0x400;
    // Has to pass before the cut below: it proves that the name starts with one of the
    // six-character family names, so substr(6) stays in range.
    util::assertion_check(value != 0, "valid QiraRawProfileAndLevel");
    codec = codec.substr(6);
    if (beginsWith(codec, "HFR")) {
        value |= 0x2;
        codec = codec.substr(3);
    } else {
        value |= 0x1;
    }
    std::uint16_t const quality = beginsWith(codec, "HQ")     ? 0x10
                                  : beginsWith(codec, "SQ")   ? 0x20
                                  : beginsWith(codec, "Lite") ? 0x30
                                  : beginsWith(codec, "NC")   ? 0x40
                                                              : 0;
    util::assertion_check(quality != 0, "valid QiraRawProfileAndLevel");
    return static_cast<std::uint16_t>(value | quality);
}

// Only the end of the name is looked at. videoLayout compares the codes returned here again to
// choose depth and subsampling, so a new code needs a branch there as well. The order of the tests
// does not matter, since "422P@HL" does not end in "MP@HL".
std::uint16_t mpeg2ProfileAndLevel(std::string const& codec) {
    if (endsWith(codec, "MP@HL"))
        return 0x44;
    if (endsWith(codec, "MP@H-14"))
        return 0x46;
    if (endsWith(codec, "422P@HL"))
        return 0x82;
    util::assertion_check(false, "supported MPEG2ProfileAndLevel");
    return 0;
}

// The chroma of a studio-profile name; the depth only when the name gives one.
void studioChroma(std::string const& codec, WTQXDefaultMetadata& m) {
    // The 6 is the length of both "444RGB" and "444XYZ", and the caller must already know that the
    // part occurs in the name. Digits after it are the depth: "444RGB12" gives 12, while a name
    // ending in "444RGB" gives the implied 10.
    auto depthAfter = [&](char const* part, std::uint32_t implied) {
        std::size_t const at = codec.rfind(part) + 6;
        return at == codec.size() ? implied : nrt::readUInt32(codec.substr(at));
    };
    // No depth is set for 422. A depth that is still 0 is filled in by videoLayout.
    if (endsWith(codec, "422")) {
        m.subsampling = {2, 1};
        m.rgbPictureEssence = m.xyzPictureEssence = false;
    } else if (contains(codec, "444RGB")) {
        m.subsampling = {1, 1};
        m.rgbPictureEssence = true;
        m.xyzPictureEssence = false;
        m.componentDepth = depthAfter("444RGB", 10);
    } else if (contains(codec, "444XYZ")) {
        m.subsampling = {1, 1};
        m.rgbPictureEssence = false;
        m.xyzPictureEssence = true;
        m.componentDepth = depthAfter("444XYZ", 12);
    } else {
        util::assertion_check(false, "supported MPEG-4 SStP subsampling/chroma");
    }
}

// Bits per second for every codec family except AVC, whose rate avcFromName handles. The MPEG4SStP
// figures are only a base for 30 frames per second, which videoLayout scales to the real edit
// rate. The raw families return 0 because their names carry no rate here. An unknown name fails
// the check.
std::uint32_t codecBitRate(std::string const& codec) {
    if (codec == "QVZ30")
        return 30000000;
    if (codec == "QVZ40")
        return 40000000;
    if (codec == "QVZ50")
        return 50000000;
    if (beginsWith(codec, "DV25DATA"))
        return 25000000;
    if (beginsWith(codec, "MPEG2HD")) {
        struct Row {
            char const* prefix;
            std::uint32_t rate;
        };
        static Row const rows[] = {{"MPEG2HD8.75", 8750000},  {"MPEG2HD12.5", 12500000},
                                   {"MPEG2HD17.5", 17500000}, {"MPEG2HD18.3", 18300000},
                                   {"MPEG2HD25", 25000000},   {"MPEG2HD35", 35000000},
                                   {"MPEG2HD50", 50000000}};
        for (auto const& row : rows)
            if (beginsWith(codec, row.prefix))
                return row.rate;
        util::assertion_check(false, "supported MPEG HD bitRate");
    }
    if (beginsWith(codec, "MPEG4SStP")) {
        if (beginsWith(codec, "MPEG4SStP_HQ"))
            return 900000000;
        if (beginsWith(codec, "MPEG4SStP_SQ"))
            return 450000000;
        if (beginsWith(codec, "MPEG4SStP_Lite"))
            return 225000000;
        util::assertion_check(false, "supported MPEG-4 SStP quality");
    }
    if (codec == "ZK-SubStream")
        return 1536000;
    if (beginsWith(codec, "Z83RAW") || beginsWith(codec, "Z81RAW"))
        return 0;
    util::assertion_check(false, "valid videoCodec");
    return 0;
}

// AVC<class>_<W>_<L>_<profile>[I]P@L<level>: profile, level, intra flag and a bit rate inside the
// class's window, so that the coder writes the same name again.
void avcFromName(std::string const& codec, WTQXDefaultMetadata& m) {
    std::size_t const underscore = codec.find('_');
    std::size_t const last = codec.rfind('_');
    std::size_t const at = codec.rfind("P@L");
    // The last underscore must lie before "P@L"; otherwise the length at - last - 1 used for the
    // profile text would wrap around.
    util::assertion_check(underscore != std::string::npos && last != std::string::npos &&
                              at != std::string::npos && at > last,
                          "valid videoCodec");
    std::string const klass = codec.substr(3, underscore - 3);
    std::string profileText = codec.substr(last + 1, at - last - 1);
    bool const intra = !profileText.empty() && profileText.back() == 'I';
    if (intra)
        profileText.pop_back();
    unsigned const profile = profileText == "H"      ? 100
                             : profileText == "H10"  ? 110
                             : profileText == "H422" ? 122
                                                     : 0;
    util::assertion_check(profile != 0, "valid AVC profile");
    std::string const levelText = codec.substr(at + 3);
    // The level is kept as ten times its number. A single digit is a whole level and is
    // multiplied, so "4" becomes 40, while "41" is already in that form and stays 41.
    unsigned level = nrt::readUInt8(levelText);
    if (levelText.size() == 1)
        level *= 10;
    // Profile in the high byte, level in the low byte: "H422" with level "41" gives 122 and 41, so
    // 0x7A29.
    m.profileAndLevel = static_cast<std::uint16_t>((profile << 8) | (level & 0xFF));
    m.profileConstraint = intra ? 0x10 : 0x00;
    // A class is accepted only together with its own profile: 50CBG with 110, 100CBG with 122. A
    // name without a class, such as one starting "AVC_", passes the last check and leaves bitRate
    // as it was.
    if (klass == "50CBG" && profile == 110)
        m.bitRate = 50000000;
    else if (klass == "100CBG" && profile == 122)
        m.bitRate = 100000000;
    else
        util::assertion_check(klass.empty(), "valid videoCodec");
}

// Slope, offset and power of red, green and blue, then saturation, as a new parser holds them.
std::vector<Binary16> neutralCDL() {
    std::vector<Binary16> values;
    // These values leave a picture unchanged: slope 1 and power 1 scale and bend nothing, offset 0
    // adds nothing, and saturation 1 keeps the colour. The order must match the positions that
    // endPath writes to.
    for (float x : {1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f})
        values.push_back(nrt::binary16Of(x));
    return values;
}

// Serves both as the path whose start and end frame the collection and as the prefix of the SOP
// and saturation paths in endPath.
char const* const ColorCorrection = "NonRealTimeMeta/ExtendedContents/ColorCorrectionCollection";

} // namespace

NonRealTimeMetadataParser::NonRealTimeMetadataParser(boost::shared_ptr<NonRealTimeMetadataHandler> handler)
    : handler_(std::move(handler)), cdl_(neutralCDL()) {}

NonRealTimeMetadataParser::~NonRealTimeMetadataParser() = default;

// Must run before any element. The metadata object is created anew for each document instead of
// being cleared, so a handler that kept the pointer from an earlier record does not see it change.
// Its concrete type matters too: startElement casts it to WTQXDefaultMetadata without a check.
void NonRealTimeMetadataParser::startDocument() {
    record_ = NonRealTimeMetadata();
    record_.masterMetadata = boost::make_shared<WTQXDefaultMetadata>();
    captureFrameRate_ = MXFRational{0, 0};
    captureFrameRateRead_ = false;
    // What a failed document left behind must not leak into this one.
    elements_.clear();
    text_.clear();
    groupName_.clear();
    timecodeBase_ = 0;
    halfStep_ = false;
    cdl_ = neutralCDL();
}

// The only place where the handler is called. A document that fails before its end therefore
// delivers nothing, not even a partly filled record.
void NonRealTimeMetadataParser::endDocument() {
    handler_->nonRealTimeMetadata(record_);
}

// Prefixes and namespace URIs play no part in the matching, since paths are built from base names
// alone.
void NonRealTimeMetadataParser::startPrefixMapping(std::string const&, std::string const&) {}
void NonRealTimeMetadataParser::endPrefixMapping(std::string const&) {}

// Joins the open elements from the root down with no leading slash, for example
// "NonRealTimeMeta/Title/Alias". startFixed and endPath compare the whole string, so the same
// element name at another depth is not matched.
std::string NonRealTimeMetadataParser::path() const {
    std::string joined;
    for (auto const& name : elements_)
        joined += (joined.empty() ? "" : "/") + name;
    return joined;
}

// The name is pushed before path() is called, so the path includes the element that is starting.
// Clearing the text afterwards drops whatever the parent collected before this child, so that it
// does not end up in the child's own text.
void NonRealTimeMetadataParser::startElement(std::string const&, std::string const& baseName,
                                             std::string const&, XMLAttributes const& attributes) {
    util::assertion_check(record_.masterMetadata != nullptr, "startDocument before the first element");
    elements_.push_back(baseName);
    auto& m = static_cast<WTQXDefaultMetadata&>(*record_.masterMetadata);
    startFixed(path(), attributes, m);
    text_.clear();
}

// The record keeps one zone for all its dates, the one of the root's lastUpdate. If that was
// "+09:00" and CreationDate carries "+01:00", the zone is emptied. It then stays empty for the
// rest of the document, as only the root element sets it.
void NonRealTimeMetadataParser::takeZone(std::string const& zone) {
    if (zone != record_.timeZone)
        record_.timeZone.clear();
}

// Handles everything that is known when an element starts, that is, its attributes. A path that
// matches no branch is skipped silently, so unknown elements do not stop the reading.
void NonRealTimeMetadataParser::startFixed(std::string const& p, XMLAttributes const& a,
                                           WTQXDefaultMetadata& m) {
    std::string zone;
    if (p == "NonRealTimeMeta") {
        record_.lastUpdate = nrt::readDateTime(attribute(a, "lastUpdate"), zone);
        record_.timeZone = zone;
    } else if (p == "NonRealTimeMeta/TargetMaterial") {
        m.materialPackageUID = nrt::readBasicUMID(attribute(a, "umidRef"));
        std::string const status = attribute(a, "status");
        if (!status.empty()) {
            record_.targetMaterialStatus = nrt::readTargetMaterialStatus(status);
            record_.hasTargetMaterialStatus = true;
        }
    } else if (p == "NonRealTimeMeta/Duration") {
        // Signed: an unknown duration is written as -1.
        m.duration = nrt::readInt64(attribute(a, "value"));
    } else if (p == "NonRealTimeMeta/LtcChangeTable") {
        // Both values are kept in members because the LtcChange children need them to read their
        // timecode.
        timecodeBase_ = nrt::readUInt16(attribute(a, "tcFps"));
        std::string const half = attribute(a, "halfStep");
        halfStep_ = half.empty() ? false : nrt::readBoolean(half);
    } else if (p == "NonRealTimeMeta/LtcChangeTable/LtcChange") {
        // Only the change at frame 0 supplies the start timecode. Entries with any other frame
        // count are passed over, and their value is not even read.
        if (nrt::readUInt64(attribute(a, "frameCount")) == 0) {
            bool drop = false;
            // The flag is stored before the count, so it stays when the count fails.
            try {
                m.startTimecode = nrt::readLTC(attribute(a, "value"), timecodeBase_, halfStep_, drop);
            } catch (...) {
                m.dropFrame = drop;
                throw;
            }
            m.dropFrame = drop;
        }
    } else if (p == "NonRealTimeMeta/CreationDate") {
        m.creationDate = nrt::readDateTime(attribute(a, "value"), zone);
        // The creation date stands in for the modification date until LastUpdate replaces it. This
        // relies on LastUpdate following CreationDate, because the later of the two elements wins.
        m.lastModifiedDate = m.creationDate;
        takeZone(zone);
    } else if (p == "NonRealTimeMeta/LastUpdate") {
        m.lastModifiedDate = nrt::readDateTime(attribute(a, "value"), zone);
        takeZone(zone);
    } else if (p == "NonRealTimeMeta/KeyFrame") {
        record_.keyFrame = nrt::readUInt64(attribute(a, "frameCount"));
        record_.hasKeyFrame = true;
    } else if (p == "NonRealTimeMeta/VideoFormat/VideoRecPort") {
        record_.videoRecPort = nrt::readVideoPort(attribute(a, "port"));
        record_.hasVideoRecPort = true;
    } else if (p == "NonRealTimeMeta/VideoFormat/VideoFrame") {
        videoFrame(a, m);
    } else if (p == "NonRealTimeMeta/VideoFormat/VideoLayout") {
        videoLayout(a, m);
    } else if (p == "NonRealTimeMeta/AudioFormat") {
        m.channelCount = nrt::readUInt16(attribute(a, "numOfChannel"));
    } else if (p == "NonRealTimeMeta/AudioFormat/AudioRecPort") {
        // Each AudioRecPort adds one entry here and, through audioChannel, one channel status and
        // one sampling rate. The three lists thus stay in step, and the same index means the same
        // port.
        record_.audioRecPorts.push_back(nrt::readAudioPort(attribute(a, "port")));
        audioChannel(a, m);
    } else if (p == "NonRealTimeMeta/Creator") {
        record_.creatorName = attribute(a, "name");
    } else if (p == "NonRealTimeMeta/Title") {
        record_.title = attribute(a, "usAscii");
    } else if (p == "NonRealTimeMeta/Title/Alias") {
        std::string const language = attribute(a, "xml:lang");
        if (!language.empty())
            record_.titleAliasLanguage = language;
    } else if (p == "NonRealTimeMeta/AcquisitionRecord/Group") {
        startGroup(attribute(a, "name"));
    } else if (p == "NonRealTimeMeta/AcquisitionRecord/Group/Item") {
        startItem(attribute(a, "name"), attribute(a, "value"));
    } else if (p == "NonRealTimeMeta/UserDescriptiveMetadata/Meta") {
        record_.userDescriptiveMetadata.emplace_back(attribute(a, "name"), attribute(a, "content"));
    } else if (p == ColorCorrection) {
        // Makes room for exactly ten values, three each for slope, offset and power and one for
        // saturation, so the positions used by endPath exist. It also removes the values of an
        // earlier collection.
        cdl_.assign(10, Binary16());
    }
}

// Creates the camera set on first use, so a document with neither a camera group nor a colour
// correction ends up without one. A capture rate that was already read from VideoFrame goes into
// the new set straight away.
CameraUnitMetadata& NonRealTimeMetadataParser::cameraUnit() {
    if (!record_.cameraUnit) {
        record_.cameraUnit = CameraUnitMetadata::create();
        if (captureFrameRateRead_)
            record_.cameraUnit->setCaptureFrameRate(captureFrameRate_);
    }
    return *record_.cameraUnit;
}

// Camera and lens groups are merged: a second group of the same name goes on filling the existing
// set. The two user-defined groups get a new set each time they appear. The name is remembered
// because startItem receives only the item and has to know which group it is in.
void NonRealTimeMetadataParser::startGroup(std::string const& name) {
    groupName_ = name;
    if (name == "CameraUnitMetadataSet") {
        CameraUnitMetadata& camera = cameraUnit();
        // Needed when the camera set already existed before the capture rate was read, since
        // cameraUnit() passes the rate on only when it creates the set.
        if (captureFrameRateRead_)
            camera.setCaptureFrameRate(captureFrameRate_);
    } else if (name == "LensUnitMetadataSet") {
        if (!record_.lensUnit)
            record_.lensUnit = LensUnitMetadata::create();
    } else if (name == nrt::CAMERA_MODEL_GROUP || name == nrt::LENS_PROTOCOL_GROUP) {
        auto set = UserDefinedAcquisitionMetadata::create();
        set->setUDAMSetIdentifier(KLVKey(name == nrt::CAMERA_MODEL_GROUP
                                             ? nrt::CAMERA_MODEL_SET_IDENTIFIER
                                             : nrt::LENS_PROTOCOL_SET_IDENTIFIER));
        record_.userDefinedSets.push_back(set);
    }
}

// Sends an item to the set of the current group. Item names that the group does not know are
// ignored, whereas a known name with a malformed value is left to its reader to reject.
void NonRealTimeMetadataParser::startItem(std::string const& name, std::string const& value) {
    if (groupName_ == "CameraUnitMetadataSet") {
        CameraUnitMetadata& c = cameraUnit();
        if (name == "ExposureIndexOfPhotoMeter")
            c.setExposureIndexOfPhotoMeter(nrt::readUInt16(value));
        else if (name == "NeutralDensityFilterWheelSetting")
            c.setNeutralDensityFilterWheelSetting(nrt::readUInt16(value));
        else if (name == "ImageSensorReadoutMode")
            c.setImageSensorReadoutMode(nrt::readImageSensorReadoutMode(value));
        else if (name == "ShutterSpeedAngle")
            c.setShutterSpeedAngle(nrt::readUInt32(value));
        else if (name == "ISOSensitivity")
            c.setISOSensitivity(nrt::readUInt16(value));
        else if (name == "WhiteBalance")
            c.setWhiteBalance(nrt::readUInt16(value));
        else if (name == "CaptureGammaEquation")
            c.setCaptureGammaEquation(nrt::keyOf(nrt::readLabel(value)));
        else if (name == "GammaForCDL")
            c.setGammaForCDL(nrt::readGammaForCDL(value));
        else if (name == "CameraAttributes")
            c.setCameraAttributes(value);
        return;
    }
    if (groupName_ == "LensUnitMetadataSet") {
        if (name == "LensAttributes" && record_.lensUnit)
            record_.lensUnit->setLensAttributes(value);
        return;
    }
    // Both pointers stay null for a group without an item table. The search then runs over an
    // empty range and returns end, so the item is dropped below.
    nrt::DarkItem const* begin = nullptr;
    nrt::DarkItem const* end = nullptr;
    if (groupName_ == nrt::CAMERA_MODEL_GROUP) {
        begin = std::begin(nrt::CAMERA_MODEL_ITEMS);
        end = std::end(nrt::CAMERA_MODEL_ITEMS);
    } else if (groupName_ == nrt::LENS_PROTOCOL_GROUP) {
        begin = std::begin(nrt::LENS_PROTOCOL_ITEMS);
        end = std::end(nrt::LENS_PROTOCOL_ITEMS);
    }
    nrt::DarkItem const* item =
        std::find_if(begin, end, [&](nrt::DarkItem const& candidate) { return name == candidate.name; });
    if (item == end || record_.userDefinedSets.empty())
        return;
    // The last set is the right one because startGroup appended it when it stored the group name
    // tested above.
    UserDefinedAcquisitionMetadata& set = *record_.userDefinedSets.back();
    KLVKey const key = acquisition::darkItemKey(item->tag);
    std::vector<unsigned char> bytes;
    // The form in the item table decides how the text becomes bytes. Numbers, ratios and labels
    // are read first and then externalized, while plain text is copied byte for byte with no
    // terminator. The explicit unsigned short fixes the stored width whatever type the reader
    // returns.
    switch (item->form) {
    case nrt::DarkItemForm::slashRatio:
        mxfutil::externalize(nrt::readRatio(value, '/'), bytes, true);
        break;
    case nrt::DarkItemForm::colonRatio:
        // The coder writes a ratio without a denominator as the empty text.
        mxfutil::externalize(value.empty() ? MXFRational{0, 0} : nrt::readRatio(value, ':'), bytes, true);
        break;
    case nrt::DarkItemForm::hex16:
        mxfutil::externalize<unsigned short>(nrt::readUInt16Hex(value), bytes, true);
        break;
    case nrt::DarkItemForm::onOff:
        mxfutil::externalize(nrt::readRotaryShutterMode(value), bytes, true);
        break;
    case nrt::DarkItemForm::decimal16:
        mxfutil::externalize<unsigned short>(nrt::readUInt16(value), bytes, true);
        break;
    case nrt::DarkItemForm::label:
        mxfutil::externalize(nrt::keyOf(nrt::readLabel(value)), bytes, true);
        break;
    case nrt::DarkItemForm::text:
        bytes.assign(value.begin(), value.end());
        break;
    }
    set.setDarkProperty(key, bytes);
}

// Picks the essence format from the start of the codec name first, because that choice decides how
// the rest of the name is read. It also sets the edit rate, scan flag and bit rate that
// videoLayout builds on.
void NonRealTimeMetadataParser::videoFrame(XMLAttributes const& a, WTQXDefaultMetadata& m) {
    std::string const codec = attribute(a, "videoCodec");
    std::int32_t code = ESSENCE_FORMAT_UNSET;
    if (beginsWith(codec, "QVZ"))
        code = ESSENCE_FORMAT_D10;
    else if (beginsWith(codec, "DV25DATA"))
        code = ESSENCE_FORMAT_DV;
    else if (beginsWith(codec, "MPEG2HD") || beginsWith(codec, "MPEG4SStP"))
        code = ESSENCE_FORMAT_MPEG_ES;
    else if (codec == "ZK-SubStream")
        code = ESSENCE_FORMAT_ZKPROXY;
    else if (beginsWith(codec, "Z83RAW") || beginsWith(codec, "Z81RAW"))
        code = ESSENCE_FORMAT_Z83RAW;
    else if (beginsWith(codec, "AVC"))
        code = ESSENCE_FORMAT_AVC;
    util::assertion_check(code != ESSENCE_FORMAT_UNSET, "valid videoCodec");
    m.essenceFormat = code;
    if (code == ESSENCE_FORMAT_Z83RAW) {
        m.profileAndLevel = rawProfileAndLevel(codec);
    } else if (code == ESSENCE_FORMAT_MPEG_ES) {
        m.mpeg4StudioProfile = beginsWith(codec, "MPEG4SStP");
        if (m.mpeg4StudioProfile) {
            studioChroma(codec, m);
            // Studio-profile pictures are described as groups of one picture with no B pictures,
            // which makes every group closed and identical to the next.
            m.constantBFrames = m.lowDelay = m.closedGOP = m.identicalGOP = true;
            m.maxGOP = 1;
            m.bPictureCount = 0;
        } else {
            m.profileAndLevel = mpeg2ProfileAndLevel(codec);
        }
    }
    // AVC has to bypass codecBitRate, which has no branch for it and would reject the name.
    if (code == ESSENCE_FORMAT_AVC)
        avcFromName(codec, m);
    else
        m.bitRate = codecBitRate(codec);
    m.editRate = nrt::readFormatFps(attribute(a, "formatFps"), m.progressive);
    std::string const capture = attribute(a, "captureFps");
    if (!capture.empty()) {
        // Only stored here. The rate reaches the camera set through cameraUnit() or startGroup, so
        // VideoFrame has to come before the group that needs it.
        captureFrameRate_ = nrt::readCaptureFps(capture);
        captureFrameRateRead_ = true;
    }
}

// Relies on the essence format, scan flag, edit rate and bit rate left by videoFrame. From the
// picture size it derives the fields that the codec name does not give, and for the studio profile
// it replaces the bit rate with the scaled one.
void NonRealTimeMetadataParser::videoLayout(XMLAttributes const& a, WTQXDefaultMetadata& m) {
    std::string const aspect = attribute(a, "aspectRatio");
    if (!aspect.empty())
        m.aspectRatio = nrt::readRatio(aspect, ':');
    std::uint32_t const width = nrt::readUInt32(attribute(a, "pixel"));
    std::uint32_t const lines = nrt::readUInt32(attribute(a, "numOfVerticalLine"));
    std::uint32_t height = lines;
    // The line count for this format is larger than the picture height: 608 lines stand for 576,
    // and any other count is taken as 486.
    if (m.essenceFormat == ESSENCE_FORMAT_D10)
        height = lines == 608 ? 576 : 486;
    // An interlaced picture is stored with the height of one field, so 576 becomes 288 and 486
    // becomes 243. The size comparisons for D10 and DV below expect these halved heights.
    if (!m.progressive)
        height >>= 1;
    m.displaySize = {width, height};
    typedef std::pair<std::uint32_t, std::uint32_t> Size;
    Size const size(width, height);
    switch (m.essenceFormat) {
    case ESSENCE_FORMAT_D10:
        m.componentDepth = 8;
        if (size == Size(720, 288))
            m.subsampling = {2, 1}, m.videoLineMap = {7, 320};
        else if (size == Size(720, 243))
            m.subsampling = {2, 1}, m.videoLineMap = {7, 270};
        break;
    case ESSENCE_FORMAT_DV:
        m.componentDepth = 8;
        if (size == Size(720, 288))
            m.subsampling = {2, 2}, m.videoLineMap = {23, 335};
        else if (size == Size(720, 240))
            m.subsampling = {4, 1}, m.videoLineMap = {7, 285};
        break;
    case ESSENCE_FORMAT_Z83RAW:
        m.componentDepth = 0;
        m.subsampling = {0, 0};
        if ((width == 4096 || width == 3840) && height == 2160)
            m.videoLineMap = {42, 0};
        break;
    case ESSENCE_FORMAT_MPEG_ES: {
        if (m.mpeg4StudioProfile) {
            // 64 bits are needed because the product is formed before the division: 900000000
            // times 25 is far beyond 32 bits. At 25 frames per second the result is 900000000 * 25
            // / 30 = 750000000. A progressive 720-line picture starts from half the base, so at 50
            // frames per second it also reaches 750000000.
            std::uint64_t rate = m.bitRate;
            if (height == 720 && m.progressive)
                rate /= 2;
            MXFRational const rounded = roundEditRate(m.editRate);
            m.bitRate = static_cast<std::uint32_t>(rate * static_cast<std::uint64_t>(rounded.numerator) /
                                                   (static_cast<std::uint64_t>(rounded.denominator) * 30));
            // 10 bits unless the name gave a depth ("444RGB12"), so the name comes back unchanged.
            if (m.componentDepth == 0)
                m.componentDepth = 10;
            // Comes last because the scaled bit rate and the final depth are both inputs to it.
            m.profileAndLevel = wtqxbuild::computeMPEG4SStPProfileAndLevel(
                WTQXSize{width, height}, m.progressive, WTQXSize{m.subsampling.first, m.subsampling.second},
                m.componentDepth, m.editRate, m.bitRate);
        } else if (m.profileAndLevel == 0x82) {
            m.componentDepth = 8;
            m.subsampling = {2, 1};
        } else if (m.profileAndLevel == 0x44 || m.profileAndLevel == 0x46) {
            m.componentDepth = 8;
            m.subsampling = {2, 2};
        }
        if (m.progressive && (height == 540 || height == 1080))
            m.videoLineMap = {42, 0};
        else if (m.progressive && height == 720)
            m.videoLineMap = {26, 0};
        else if (!m.progressive && height == 1080)
            m.videoLineMap = {21, 584};
        break;
    }
    default:
        break;
    }
}

// The first port fixes the sample depth, and each later port must name the same one. A codec name
// must end in 16 or 24; a name starting with "Non" gets status byte 0x03, others 0x01. A port
// without a sampling rate is entered as 0/1 and not skipped, which keeps the rate list aligned
// with the ports.
void NonRealTimeMetadataParser::audioChannel(XMLAttributes const& a, WTQXDefaultMetadata& m) {
    std::string const codec = attribute(a, "audioCodec");
    AES3ChannelStatusData status;
    status.bytes.fill(0);
    status.bytes[0] = beginsWith(codec, "Non") ? 0x03 : 0x01;
    m.fixedChannelStatusData.push_back(status);
    std::uint32_t const depth = endsWith(codec, "16") ? 16 : endsWith(codec, "24") ? 24 : 0;
    util::assertion_check(depth != 0, "valid audioCodec");
    if (m.quantizationBits == 0)
        m.quantizationBits = depth;
    util::assertion_check(m.quantizationBits == depth, "consistent audioCodec");
    std::string const rate = attribute(a, "samplingRate");
    m.audioSamplingRates.push_back(rate.empty() ? MXFRational{0, 1}
                                                : MXFRational{static_cast<int>(nrt::readUInt32(rate)), 1});
}

// The path must be taken before the pop, while the closing element is still on the stack. Clearing
// the text keeps it from running into the parent's text.
void NonRealTimeMetadataParser::endElement(std::string const&, std::string const& baseName,
                                           std::string const&) {
    util::assertion_check(!elements_.empty() && elements_.back() == baseName, "valid endElement");
    endPath(path());
    text_.clear();
    elements_.pop_back();
}

// Handles the elements whose value is text, which is complete only at their end. The ten colour
// values share one array: slope fills 0 to 2, offset 3 to 5, power 6 to 8 and saturation 9. They
// reach the camera once, when the collection closes, so with several corrections inside it the
// later numbers replace the earlier ones.
void NonRealTimeMetadataParser::endPath(std::string const& p) {
    static std::string const sop = std::string(ColorCorrection) + "/ColorCorrection/SOPNode/";
    static std::string const sat = std::string(ColorCorrection) + "/ColorCorrection/SatNode/Saturation";
    if (p == "NonRealTimeMeta/Title/Alias") {
        record_.titleAlias = text_;
    } else if (p == "NonRealTimeMeta/Description") {
        record_.description = text_;
    } else if (p == sop + "Slope") {
        nrt::readCDLNumbers(text_, cdl_, 0, 3, "valid ASCCDLSlope");
    } else if (p == sop + "Offset") {
        nrt::readCDLNumbers(text_, cdl_, 3, 3, "valid ASCCDLOffset");
    } else if (p == sop + "Power") {
        nrt::readCDLNumbers(text_, cdl_, 6, 3, "valid ASCCDLPower");
    } else if (p == sat) {
        nrt::readCDLNumbers(text_, cdl_, 9, 1, "valid ASCCDLSaturation");
    } else if (p == ColorCorrection) {
        // A colour correction without a camera group before it still belongs to the camera.
        cameraUnit().setASCCDL(cdl_);
    }
}

void NonRealTimeMetadataParser::characters(std::string const& text) {
    // Every piece is kept: a reader may split "a & b" into "a ", "&", " " and "b", and dropping the
    // blank piece would change the text. Blanks between child elements are emptied at the next event.
    text_ += text;
}

void NonRealTimeMetadataParser::ignorableWhitespace(std::string const&) {}
void NonRealTimeMetadataParser::processingInstruction(std::string const&, std::string const&) {}
void NonRealTimeMetadataParser::skippedEntity(std::string const&) {}

// The handler is checked here because endDocument uses it without a test. A missing handler thus
// shows up at creation and not after a whole document has been read.
boost::shared_ptr<XMLContentHandler>
createNonRealTimeMetadataParser(boost::shared_ptr<NonRealTimeMetadataHandler> handler) {
    util::assertion_check(handler != nullptr, "handler is present");
    return boost::shared_ptr<XMLContentHandler>(new NonRealTimeMetadataParser(std::move(handler)));
}
