/*
 * Writes one NonRealTimeMetadata record as a stream of XML events to a content handler, from start
 * to end of document. nonRealTimeMetadata drives the write helpers in a fixed sequence, which is
 * the element order of the document; they fetch values from the record and its master metadata and
 * leave the texts to the nrt functions. The helpers share the handler and a stack of prefix
 * mappings, whose top gives the namespace and prefix of elements sent through openElement and
 * closeElement. Mappings must therefore be pushed and popped in step with the elements they cover.
 * Texts are passed on unescaped.
 */
#include "NonRealTimeMetadataCoder.h"

#include "CaptureGammaLabels.h"
#include "ClassicStreams.h"
#include "NonRealTimeFormat.h"
#include <wtqx/AcquisitionFactories.h>
#include <wtqx/ValueEncodings.h>

#include <wtqx/WTQXKit.h>
#include <wtqx/util/assertion.h>

#include <iomanip>
#include <iterator>

XMLContentHandler::~XMLContentHandler() = default;
NonRealTimeMetadataHandler::~NonRealTimeMetadataHandler() = default;

NonRealTimeMetadata::NonRealTimeMetadata() = default;

namespace {

using nrt::decimal;

// An attribute in no namespace, so its local and qualified names are the same. Empty values are
// kept, which callers use where the attribute must be present even without content.
XMLAttribute plain(std::string const& name, std::string const& value) {
    return XMLAttribute{std::string(), name, name, value};
}

} // namespace

// Pairs with an empty name or value are left out. Callers rely on this for optional attributes:
// they pass an empty text, as for halfStep or status, instead of branching. Use plain where an
// empty value has to appear.
XMLAttributes makeAttributes(std::initializer_list<std::pair<std::string, std::string>> pairs) {
    XMLAttributes attributes;
    for (auto const& pair : pairs)
        if (!pair.first.empty() && !pair.second.empty())
            attributes.push_back(plain(pair.first, pair.second));
    return attributes;
}

NonRealTimeMetadataCoder::NonRealTimeMetadataCoder(boost::shared_ptr<XMLContentHandler> handler)
    : handler_(std::move(handler)) {}

NonRealTimeMetadataCoder::~NonRealTimeMetadataCoder() = default;

// The new mapping becomes the namespace of the elements opened next. Call it before openElement
// for the element that carries the declaration, since SAX reports a mapping ahead of its element.
void NonRealTimeMetadataCoder::pushPrefixMapping(std::string const& prefix, std::string const& uri) {
    prefixes_.emplace_back(prefix, uri);
    handler_->startPrefixMapping(prefix, uri);
}

// The top of the stack goes, whatever prefix is passed; the prefix is only reported to the
// handler. Callers must pop in reverse order of pushing and name the same prefix.
void NonRealTimeMetadataCoder::popPrefixMapping(std::string const& prefix) {
    util::assertion_check(!prefixes_.empty(), "valid endElementPrefixMapping");
    prefixes_.pop_back();
    handler_->endPrefixMapping(prefix);
}

// Only the innermost mapping counts. Under the default mapping SOPNode stays SOPNode; under cdl it
// becomes cdl:SOPNode.
std::string NonRealTimeMetadataCoder::qualifiedName(std::string const& name) const {
    if (prefixes_.empty() || prefixes_.back().first.empty())
        return name;
    return prefixes_.back().first + ":" + name;
}

std::string NonRealTimeMetadataCoder::currentUri() const {
    return prefixes_.empty() ? std::string() : prefixes_.back().second;
}

void NonRealTimeMetadataCoder::openElement(std::string const& name, XMLAttributes const& attributes) {
    handler_->startElement(currentUri(), name, qualifiedName(name), attributes);
}

// The names are worked out again from the stack, not remembered from openElement, so the top
// mapping must be the same at both calls or the end event would not match its start.
void NonRealTimeMetadataCoder::closeElement(std::string const& name) {
    handler_->endElement(currentUri(), name, qualifiedName(name));
}

void NonRealTimeMetadataCoder::writeEmptyElement(std::string const& name, XMLAttributes const& attributes) {
    openElement(name, attributes);
    closeElement(name);
}

void NonRealTimeMetadataCoder::writeTextElement(std::string const& name, std::string const& text) {
    openElement(name, XMLAttributes());
    handler_->characters(text);
    closeElement(name);
}

// Built with plain, so an item whose text is empty is still written, with value empty.
void NonRealTimeMetadataCoder::writeItem(std::string const& name, std::string const& value) {
    XMLAttributes attributes;
    attributes.push_back(plain("name", name));
    attributes.push_back(plain("value", value));
    writeEmptyElement("Item", attributes);
}

void NonRealTimeMetadataCoder::nonRealTimeMetadata(NonRealTimeMetadata const& record) {
    // Refused before any event, so a handler never sees a document that cannot be written.
    util::assertion_check(record.masterMetadata != nullptr, "master metadata is present");
    WTQXMasterMetadata& m = *record.masterMetadata;

    handler_->startDocument();
    pushPrefixMapping(std::string(), nrt::NRT_NAMESPACE);
    // Reported straight to the handler and kept off the stack. If it were pushed, the elements
    // that follow would become lib: elements; as it is, the default namespace stays on top and
    // writeTitle names the lib element in full.
    handler_->startPrefixMapping("lib", nrt::LIB_NAMESPACE);
    openElement("NonRealTimeMeta",
                makeAttributes({{"lastUpdate", nrt::formatDateTime(record.lastUpdate, record.timeZone)}}));

    // Without a recorded status the text is empty and makeAttributes drops the attribute; the UMID
    // must be a basic one or formatUMID refuses it.
    writeEmptyElement(
        "TargetMaterial",
        makeAttributes({{"umidRef", nrt::formatUMID(m.getMaterialPackageUID())},
                        {"status", record.hasTargetMaterialStatus
                                       ? nrt::formatTargetMaterialStatus(record.targetMaterialStatus)
                                       : std::string()}}));
    writeEmptyElement("Duration", makeAttributes({{"value", decimal(m.getDuration())}}));
    writeLtcChangeTable(m);
    MXFTimestamp const created = m.getCreationDate();
    MXFTimestamp const modified = m.getLastModifiedDate();
    writeEmptyElement("CreationDate",
                      makeAttributes({{"value", nrt::formatDateTime(created, record.timeZone)}}));
    // Written only when it says something new, that is when the modification date differs from the
    // creation date. The root's lastUpdate is a separate date, taken from the record.
    if (modified != created)
        writeEmptyElement("LastUpdate",
                          makeAttributes({{"value", nrt::formatDateTime(modified, record.timeZone)}}));
    if (record.hasKeyFrame)
        writeEmptyElement("KeyFrame", makeAttributes({{"frameCount", decimal(record.keyFrame)}}));
    writeVideoFormat(record, m);
    writeAudioFormat(record, m);
    if (!record.creatorName.empty())
        writeEmptyElement("Creator", makeAttributes({{"name", record.creatorName}}));
    writeTitle(record);
    if (!record.description.empty())
        writeTextElement("Description", record.description);
    writeAcquisitionRecord(record);
    if (!record.userDescriptiveMetadata.empty()) {
        openElement("UserDescriptiveMetadata", XMLAttributes());
        for (auto const& entry : record.userDescriptiveMetadata) {
            // Both attributes are pushed directly so that an entry with empty content keeps its
            // content attribute.
            XMLAttributes attributes;
            attributes.push_back(plain("name", entry.first));
            attributes.push_back(plain("content", entry.second));
            writeEmptyElement("Meta", attributes);
        }
        closeElement("UserDescriptiveMetadata");
    }
    if (record.cameraUnit && record.cameraUnit->hasASCCDL())
        writeColorCorrection(*record.cameraUnit);

    closeElement("NonRealTimeMeta");
    // Ended in reverse order of the starts, lib before the default mapping, and again past the
    // stack, as it was never pushed.
    handler_->endPrefixMapping("lib");
    popPrefixMapping(std::string());
    handler_->endDocument();
}

// Gives the time code at the first and last frame. With start 1800 and duration 100, frameCount 0
// carries the address of 1800 and frameCount 99 that of 1899. A duration of 1 writes only the end
// entry, since both would fall on frame 0; a duration of zero or less writes only the increment
// entry.
void NonRealTimeMetadataCoder::writeLtcChangeTable(WTQXMasterMetadata& m) {
    MXFRational const rate = m.getEditRate();
    bool const drop = m.isDropFrame();
    std::int64_t const duration = m.getDuration();
    std::uint32_t const start = static_cast<std::uint32_t>(m.getStartTimecode());
    openElement("LtcChangeTable", makeAttributes({{"tcFps", decimal(nrt::timecodeBase(rate))},
                                                  {"halfStep", isHighFrameRate(rate) ? "true" : ""}}));
    if (duration != 1)
        writeEmptyElement("LtcChange", makeAttributes({{"frameCount", "0"},
                                                       {"value", nrt::formatLTC(rate, drop, start)},
                                                       {"status", "increment"}}));
    if (duration > 0) {
        std::uint32_t const end = start + static_cast<std::uint32_t>(duration) - 1;
        writeEmptyElement("LtcChange", makeAttributes({{"frameCount", decimal(duration - 1)},
                                                       {"value", nrt::formatLTC(rate, drop, end)},
                                                       {"status", "end"}}));
    }
    closeElement("LtcChangeTable");
}

void NonRealTimeMetadataCoder::writeVideoFormat(NonRealTimeMetadata const& record, WTQXMasterMetadata& m) {
    openElement("VideoFormat", XMLAttributes());
    if (record.hasVideoRecPort)
        writeEmptyElement("VideoRecPort",
                          makeAttributes({{"port", nrt::formatVideoPort(record.videoRecPort)}}));
    bool const progressive = m.isProgressive();
    MXFRational const rate = m.getEditRate();
    std::string const codec = nrt::formatVideoCodec(m);
    std::string capture = nrt::formatFrameRate(rate, progressive);
    // The capture rate defaults to the format rate and is replaced only when the camera unit has
    // one. The denominator is tested first because formatFrameRate divides by it.
    if (record.cameraUnit && record.cameraUnit->hasCaptureFrameRate()) {
        MXFRational const captureRate = record.cameraUnit->getCaptureFrameRate();
        // A rate without a denominator has no number; it is the parser's "variable".
        capture = captureRate.denominator != 0 ? nrt::formatFrameRate(captureRate, progressive) : "variable";
    }
    writeEmptyElement("VideoFrame", makeAttributes({{"videoCodec", codec},
                                                    {"captureFps", capture},
                                                    {"formatFps", nrt::formatFrameRate(rate, progressive)}}));
    auto const size = m.getDisplaySize();
    std::uint32_t const f = progressive ? 1 : 2;
    // D-10 is given by its stored lines, not its displayed ones: a field of 288 lines counts as
    // 304, others as 256. With two fields that makes 608 or 512. Other formats use the display
    // height, doubled when interlaced.
    std::uint32_t const lines =
        m.getEssenceFormat() == ESSENCE_FORMAT_D10 ? f * (size.second == 288 ? 304u : 256u) : f * size.second;
    writeEmptyElement("VideoLayout",
                      makeAttributes({{"pixel", decimal(size.first)},
                                      {"numOfVerticalLine", decimal(lines)},
                                      {"aspectRatio", nrt::formatRatio(m.getAspectRatio(), ':', true)}}));
    closeElement("VideoFormat");
}

void NonRealTimeMetadataCoder::writeAudioFormat(NonRealTimeMetadata const& record, WTQXMasterMetadata& m) {
    std::uint32_t const channels = m.getChannelCount();
    openElement("AudioFormat", makeAttributes({{"numOfChannel", decimal(channels)}}));
    for (std::uint32_t i = 0; i < channels; ++i) {
        // The list of ports may be shorter than the channel count; channels beyond its end get
        // code 4, which formatAudioPort writes as MXF.
        std::int32_t const port = i < record.audioRecPorts.size() ? record.audioRecPorts[i] : 4;
        // Bit 1 of the first channel status byte marks audio that is not linear PCM, so 24-bit
        // data with the bit set becomes NonLPCM24.
        std::string codec = (m.getFixedChannelStatusData(i).bytes[0] & 0x02) ? "Non" : "";
        std::uint32_t const bits = m.getQuantizationBits();
        util::assertion_check(bits == 16 || bits == 24, "valid audioCodec");
        codec += bits == 24 ? "LPCM24" : "LPCM16";
        MXFRational const rate = m.getAudioSamplingRate(i);
        std::string rateText;
        // A rate with a zero term leaves the text empty, so samplingRate is omitted. Testing the
        // denominator here also protects the remainder and division below; 48000/1 gives 48000,
        // while a rate that is not a whole number is refused.
        if (rate.numerator != 0 && rate.denominator != 0) {
            util::assertion_check(rate.numerator % rate.denominator == 0, "integer audio sampling rate");
            rateText = decimal(rate.numerator / rate.denominator);
        }
        writeEmptyElement("AudioRecPort", makeAttributes({{"port", nrt::formatAudioPort(port)},
                                                          {"audioCodec", codec},
                                                          {"trackDst", "CH" + decimal(i + 1)},
                                                          {"samplingRate", rateText}}));
    }
    closeElement("AudioFormat");
}

// Either a title or an alias is enough to write the element. With only an alias, usAscii is still
// there but empty, which is why it is built with plain.
void NonRealTimeMetadataCoder::writeTitle(NonRealTimeMetadata const& record) {
    if (record.title.empty() && record.titleAlias.empty())
        return;
    XMLAttributes attributes;
    attributes.push_back(plain("usAscii", record.title));
    openElement("Title", attributes);
    if (!record.titleAlias.empty()) {
        XMLAttributes alias;
        if (!record.titleAliasLanguage.empty())
            alias.push_back(XMLAttribute{nrt::XML_NAMESPACE, "lang", "xml:lang", record.titleAliasLanguage});
        // Sent directly to the handler because openElement would put Alias in the default
        // namespace. The lib prefix was declared at the root, and xml:lang needs no declaration,
        // as XML binds the xml prefix itself.
        handler_->startElement(nrt::LIB_NAMESPACE, "Alias", "lib:Alias", alias);
        handler_->characters(record.titleAlias);
        handler_->endElement(nrt::LIB_NAMESPACE, "Alias", "lib:Alias");
    }
    closeElement("Title");
}

// The user-defined list may hold null entries, so it is scanned first: a list of nulls alone must
// not open the element. The groups follow in a fixed order, camera, lens, then the user-defined
// sets as listed.
void NonRealTimeMetadataCoder::writeAcquisitionRecord(NonRealTimeMetadata const& record) {
    bool anyUserDefined = false;
    for (auto const& set : record.userDefinedSets)
        anyUserDefined = anyUserDefined || set != nullptr;
    if (!record.cameraUnit && !record.lensUnit && !anyUserDefined)
        return;
    openElement("AcquisitionRecord", XMLAttributes());
    if (record.cameraUnit)
        writeCameraGroup(*record.cameraUnit);
    if (record.lensUnit) {
        openElement("Group", makeAttributes({{"name", "LensUnitMetadataSet"}}));
        if (record.lensUnit->hasLensAttributes())
            writeItem("LensAttributes", nrt::textUpToNul(record.lensUnit->getLensAttributes()));
        closeElement("Group");
    }
    for (auto const& set : record.userDefinedSets)
        if (set)
            writeUserDefinedGroup(*set);
    closeElement("AcquisitionRecord");
}

// An item appears only when the camera unit has the property, so an absent value is never written
// as zero. The group itself is written even if no item follows. A gamma label outside the table
// comes out as 32 hexadecimal digits.
void NonRealTimeMetadataCoder::writeCameraGroup(CameraUnitMetadata const& c) {
    openElement("Group", makeAttributes({{"name", "CameraUnitMetadataSet"}}));
    if (c.hasExposureIndexOfPhotoMeter())
        writeItem("ExposureIndexOfPhotoMeter", decimal(c.getExposureIndexOfPhotoMeter()));
    if (c.hasNeutralDensityFilterWheelSetting())
        writeItem("NeutralDensityFilterWheelSetting", decimal(c.getNeutralDensityFilterWheelSetting()));
    if (c.hasImageSensorReadoutMode())
        writeItem("ImageSensorReadoutMode", nrt::formatImageSensorReadoutMode(c.getImageSensorReadoutMode()));
    if (c.hasShutterSpeedAngle())
        writeItem("ShutterSpeedAngle", decimal(c.getShutterSpeedAngle()));
    if (c.hasISOSensitivity())
        writeItem("ISOSensitivity", decimal(c.getISOSensitivity()));
    if (c.hasWhiteBalance())
        writeItem("WhiteBalance", decimal(c.getWhiteBalance()));
    if (c.hasCaptureGammaEquation())
        writeItem("CaptureGammaEquation", nrt::formatLabel(nrt::labelOf(c.getCaptureGammaEquation())));
    if (c.hasGammaForCDL())
        writeItem("GammaForCDL", nrt::formatGammaForCDL(c.getGammaForCDL()));
    if (c.hasCameraAttributes())
        writeItem("CameraAttributes", nrt::textUpToNul(c.getCameraAttributes()));
    closeElement("Group");
}

// The identifier selects the group name and its item table; a pointer pair is used because the two
// tables differ in length. A set that matches neither returns before anything is opened, so it
// leaves no trace in the document.
void NonRealTimeMetadataCoder::writeUserDefinedGroup(UserDefinedAcquisitionMetadata const& set) {
    KLVKey const& identifier = set.getUDAMSetIdentifier();
    char const* group = nullptr;
    nrt::DarkItem const* begin = nullptr;
    nrt::DarkItem const* end = nullptr;
    if (nrt::isSetIdentifier(nrt::CAMERA_MODEL_SET_IDENTIFIER, identifier)) {
        group = nrt::CAMERA_MODEL_GROUP;
        begin = std::begin(nrt::CAMERA_MODEL_ITEMS);
        end = std::end(nrt::CAMERA_MODEL_ITEMS);
    } else if (nrt::isSetIdentifier(nrt::LENS_PROTOCOL_SET_IDENTIFIER, identifier)) {
        group = nrt::LENS_PROTOCOL_GROUP;
        begin = std::begin(nrt::LENS_PROTOCOL_ITEMS);
        end = std::end(nrt::LENS_PROTOCOL_ITEMS);
    } else {
        return;
    }
    openElement("Group", makeAttributes({{"name", group}}));
    for (nrt::DarkItem const* item = begin; item != end; ++item)
        writeDarkItem(set, *item);
    closeElement("Group");
}

// An item missing from the set is skipped. The form decides the type the bytes are read into and
// the text made from it; a colonRatio with a zero denominator gives an empty text, and the item is
// still written.
void NonRealTimeMetadataCoder::writeDarkItem(UserDefinedAcquisitionMetadata const& set,
                                             nrt::DarkItem const& item) {
    KLVKey const key = acquisition::darkItemKey(item.tag);
    if (!set.hasDarkProperty(key))
        return;
    std::vector<unsigned char> const& bytes = set.getDarkProperty(key);
    std::string text;
    switch (item.form) {
    case nrt::DarkItemForm::slashRatio:
    case nrt::DarkItemForm::colonRatio: {
        MXFRational ratio;
        mxfutil::internalize(bytes, ratio);
        text = item.form == nrt::DarkItemForm::slashRatio ? nrt::formatRatio(ratio, '/', false)
                                                          : nrt::formatRatio(ratio, ':', true);
        break;
    }
    case nrt::DarkItemForm::hex16:
    case nrt::DarkItemForm::decimal16: {
        unsigned short value = 0;
        mxfutil::internalize(bytes, value);
        if (item.form == nrt::DarkItemForm::decimal16) {
            text = decimal(value);
        } else {
            zentalib::ostringstream_classic out;
            // Padded to four digits, so 0x2A is written 002A.
            out << std::hex << std::uppercase << std::setfill('0') << std::setw(4) << value;
            text = out.str();
        }
        break;
    }
    case nrt::DarkItemForm::onOff: {
        bool value = false;
        mxfutil::internalize(bytes, value);
        text = value ? "ON" : "OFF";
        break;
    }
    case nrt::DarkItemForm::label: {
        KLVKey label;
        mxfutil::internalize(bytes, label);
        text = nrt::formatLabel(nrt::labelOf(label));
        break;
    }
    case nrt::DarkItemForm::text:
        text = nrt::textUpToNul(std::string(bytes.begin(), bytes.end()));
        break;
    }
    writeItem(item.name, text);
}

// ExtendedContents is opened before the cdl mapping is pushed and closed after it is popped, so it
// stays in the default namespace while everything inside it is a cdl: element. Moving either call
// would change its name or leave its two events unequal.
void NonRealTimeMetadataCoder::writeColorCorrection(CameraUnitMetadata const& camera) {
    openElement("ExtendedContents", XMLAttributes());
    // Slope, offset and power of red, green and blue, then saturation; missing entries are neutral.
    std::vector<Binary16> values = camera.getASCCDL();
    Binary16 const one{0, 0, 15};
    Binary16 const zero{0, 0, 0};
    // Fills a local vector up to ten entries so that numbers can index it freely. With four stored
    // values, entries 4 and 5 become 0 and entries 6 to 9 become 1; entries past the tenth are not
    // used.
    for (std::size_t i = values.size(); i < 10; ++i)
        values.push_back(i >= 3 && i < 6 ? zero : one);
    // Joins values with single spaces at five significant digits, so three neutral slopes read
    // 1.0000 1.0000 1.0000. formatHalf refuses an infinity or NaN.
    auto numbers = [&](std::size_t first, std::size_t count) {
        std::string text;
        for (std::size_t i = first; i < first + count; ++i)
            text += (i == first ? "" : " ") + nrt::formatBinary16(values[i], 5);
        return text;
    };
    pushPrefixMapping("cdl", nrt::CDL_NAMESPACE);
    openElement("ColorCorrectionCollection", XMLAttributes());
    XMLAttributes id;
    id.push_back(plain("id", " "));
    openElement("ColorCorrection", id);
    openElement("SOPNode", XMLAttributes());
    writeTextElement("Slope", numbers(0, 3));
    writeTextElement("Offset", numbers(3, 3));
    writeTextElement("Power", numbers(6, 3));
    closeElement("SOPNode");
    openElement("SatNode", XMLAttributes());
    writeTextElement("Saturation", numbers(9, 1));
    closeElement("SatNode");
    closeElement("ColorCorrection");
    closeElement("ColorCorrectionCollection");
    popPrefixMapping("cdl");
    closeElement("ExtendedContents");
}

// A null handler is refused here because the coder's methods use handler_ without testing it. The
// caller gets only the NonRealTimeMetadataHandler interface.
boost::shared_ptr<NonRealTimeMetadataHandler>
createNonRealTimeMetadataCoder(boost::shared_ptr<XMLContentHandler> handler) {
    util::assertion_check(handler != nullptr, "handler is present");
    return boost::shared_ptr<NonRealTimeMetadataHandler>(new NonRealTimeMetadataCoder(std::move(handler)));
}
