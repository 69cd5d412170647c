#include "NonRealTimeMetadataParser.h"

#include "NonRealTimeReaders.h"

#include <wtqx/WTQXMasterMetadata.h>
#include <wtqx/util/assertion.h>

#include <boost/make_shared.hpp>

namespace {

std::string attribute(XMLAttributes const& attributes, std::string const& qName) {
    auto const& byQName = attributes.get<XMLAttributeByQName>();
    auto const found = byQName.find(qName);
    return found == byQName.end() ? std::string() : found->value;
}

bool beginsWith(std::string const& text, char const* prefix) {
    return text.rfind(prefix, 0) == 0;
}

bool endsWith(std::string const& text, std::string const& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

NonRealTimeMetadataParser::NonRealTimeMetadataParser(boost::shared_ptr<NonRealTimeMetadataHandler> handler)
    : handler_(std::move(handler)) {}

NonRealTimeMetadataParser::~NonRealTimeMetadataParser() = default;

void NonRealTimeMetadataParser::startDocument() {
    record_ = NonRealTimeMetadata();
    record_.masterMetadata = boost::make_shared<WTQXDefaultMetadata>();
    captureFrameRate_ = MXFRational{0, 0};
    // What a failed document left behind must not leak into this one.
    elements_.clear();
    text_.clear();
    groupName_.clear();
    timecodeBase_ = 0;
    halfStep_ = false;
}

void NonRealTimeMetadataParser::endDocument() {
    handler_->nonRealTimeMetadata(record_);
}

void NonRealTimeMetadataParser::startPrefixMapping(std::string const&, std::string const&) {}
void NonRealTimeMetadataParser::endPrefixMapping(std::string const&) {}

std::string NonRealTimeMetadataParser::path() const {
    std::string joined;
    for (auto const& name : elements_)
        joined += (joined.empty() ? "" : "/") + name;
    return joined;
}

void NonRealTimeMetadataParser::startElement(std::string const&, std::string const& baseName,
                                             std::string const&, XMLAttributes const& attributes) {
    util::assertion_check(record_.masterMetadata != nullptr, "startDocument before the first element");
    elements_.push_back(baseName);
    auto& m = static_cast<WTQXDefaultMetadata&>(*record_.masterMetadata);
    startFixed(path(), attributes, m);
    text_.clear();
}

void NonRealTimeMetadataParser::takeZone(std::string const& zone) {
    if (zone != record_.timeZone)
        record_.timeZone.clear();
}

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
        timecodeBase_ = nrt::readUInt16(attribute(a, "tcFps"));
        std::string const half = attribute(a, "halfStep");
        halfStep_ = half.empty() ? false : nrt::readBoolean(half);
    } else if (p == "NonRealTimeMeta/LtcChangeTable/LtcChange") {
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
        std::string const aspect = attribute(a, "aspectRatio");
        if (!aspect.empty())
            m.aspectRatio = nrt::readRatio(aspect, ':');
        std::uint32_t const width = nrt::readUInt32(attribute(a, "pixel"));
        std::uint32_t const lines = nrt::readUInt32(attribute(a, "numOfVerticalLine"));
        std::uint32_t height = lines;
        if (m.essenceFormat == ESSENCE_FORMAT_D10)
            height = lines == 608 ? 576 : 486;
        if (!m.progressive)
            height >>= 1;
        m.displaySize = {width, height};
    } else if (p == "NonRealTimeMeta/AudioFormat") {
        m.channelCount = nrt::readUInt16(attribute(a, "numOfChannel"));
    } else if (p == "NonRealTimeMeta/AudioFormat/AudioRecPort") {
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
        groupName_ = attribute(a, "name");
    } else if (p == "NonRealTimeMeta/UserDescriptiveMetadata/Meta") {
        record_.userDescriptiveMetadata.emplace_back(attribute(a, "name"), attribute(a, "content"));
    }
}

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
    // Bit rates of the families whose names carry them without further derivation.
    if (codec == "QVZ30" || codec == "QVZ40" || codec == "QVZ50")
        m.bitRate = static_cast<std::uint32_t>(std::stoul(codec.substr(3))) * 1000000u;
    else if (beginsWith(codec, "DV25DATA"))
        m.bitRate = 25000000;
    else if (codec == "ZK-SubStream")
        m.bitRate = 1536000;
    else
        util::assertion_check(code != ESSENCE_FORMAT_D10, "valid videoCodec");
    m.editRate = nrt::readFormatFps(attribute(a, "formatFps"), m.progressive);
    std::string const capture = attribute(a, "captureFps");
    if (!capture.empty()) {
        bool progressive = false;
        captureFrameRate_ = nrt::readFormatFps(capture, progressive);
    }
}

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

void NonRealTimeMetadataParser::endElement(std::string const&, std::string const& baseName,
                                           std::string const&) {
    util::assertion_check(!elements_.empty() && elements_.back() == baseName, "valid endElement");
    std::string const p = path();
    if (p == "NonRealTimeMeta/Title/Alias")
        record_.titleAlias = text_;
    else if (p == "NonRealTimeMeta/Description")
        record_.description = text_;
    text_.clear();
    elements_.pop_back();
}

void NonRealTimeMetadataParser::characters(std::string const& text) {
    // Every piece is kept: a reader may split "a & b" into "a ", "&", " " and "b", and dropping the
    // blank piece would change the text. Blanks between child elements are emptied at the next event.
    text_ += text;
}

void NonRealTimeMetadataParser::ignorableWhitespace(std::string const&) {}
void NonRealTimeMetadataParser::processingInstruction(std::string const&, std::string const&) {}
void NonRealTimeMetadataParser::skippedEntity(std::string const&) {}

boost::shared_ptr<XMLContentHandler>
createNonRealTimeMetadataParser(boost::shared_ptr<NonRealTimeMetadataHandler> handler) {
    util::assertion_check(handler != nullptr, "handler is present");
    return boost::shared_ptr<XMLContentHandler>(new NonRealTimeMetadataParser(std::move(handler)));
}
