#include "NonRealTimeMetadataCoder.h"

#include "ClassicStreams.h"
#include "NonRealTimeFormat.h"

#include <wtqx/WTQXKit.h>
#include <wtqx/util/assertion.h>

XMLContentHandler::~XMLContentHandler() = default;
NonRealTimeMetadataHandler::~NonRealTimeMetadataHandler() = default;

NonRealTimeMetadata::NonRealTimeMetadata() = default;

namespace {

using nrt::decimal;

XMLAttribute plain(std::string const& name, std::string const& value) {
    return XMLAttribute{std::string(), name, name, value};
}

} // namespace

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

void NonRealTimeMetadataCoder::pushPrefixMapping(std::string const& prefix, std::string const& uri) {
    prefixes_.emplace_back(prefix, uri);
    handler_->startPrefixMapping(prefix, uri);
}

void NonRealTimeMetadataCoder::popPrefixMapping(std::string const& prefix) {
    util::assertion_check(!prefixes_.empty(), "valid endElementPrefixMapping");
    prefixes_.pop_back();
    handler_->endPrefixMapping(prefix);
}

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
    handler_->startPrefixMapping("lib", nrt::LIB_NAMESPACE);
    openElement("NonRealTimeMeta",
                makeAttributes({{"lastUpdate", nrt::formatDateTime(record.lastUpdate, record.timeZone)}}));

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
    if (!record.userDescriptiveMetadata.empty()) {
        openElement("UserDescriptiveMetadata", XMLAttributes());
        for (auto const& entry : record.userDescriptiveMetadata) {
            XMLAttributes attributes;
            attributes.push_back(plain("name", entry.first));
            attributes.push_back(plain("content", entry.second));
            writeEmptyElement("Meta", attributes);
        }
        closeElement("UserDescriptiveMetadata");
    }

    closeElement("NonRealTimeMeta");
    handler_->endPrefixMapping("lib");
    popPrefixMapping(std::string());
    handler_->endDocument();
}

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
    // The capture rate of a camera unit set joins here once the acquisition groups are written.
    writeEmptyElement("VideoFrame", makeAttributes({{"videoCodec", codec},
                                                    {"captureFps", nrt::formatFrameRate(rate, progressive)},
                                                    {"formatFps", nrt::formatFrameRate(rate, progressive)}}));
    auto const size = m.getDisplaySize();
    std::uint32_t const f = progressive ? 1 : 2;
    std::uint32_t const lines =
        m.getEssenceFormat() == ESSENCE_FORMAT_D10 ? f * (size.second == 288 ? 304u : 256u) : f * size.second;
    MXFRational const aspect = m.getAspectRatio();
    std::string const aspectText = aspect.denominator != 0
                                       ? decimal(aspect.numerator) + ":" + decimal(aspect.denominator)
                                       : std::string();
    writeEmptyElement("VideoLayout", makeAttributes({{"pixel", decimal(size.first)},
                                                     {"numOfVerticalLine", decimal(lines)},
                                                     {"aspectRatio", aspectText}}));
    closeElement("VideoFormat");
}

void NonRealTimeMetadataCoder::writeAudioFormat(NonRealTimeMetadata const& record, WTQXMasterMetadata& m) {
    std::uint32_t const channels = m.getChannelCount();
    openElement("AudioFormat", makeAttributes({{"numOfChannel", decimal(channels)}}));
    for (std::uint32_t i = 0; i < channels; ++i) {
        std::int32_t const port = i < record.audioRecPorts.size() ? record.audioRecPorts[i] : 4;
        std::string codec = (m.getFixedChannelStatusData(i).bytes[0] & 0x02) ? "Non" : "";
        std::uint32_t const bits = m.getQuantizationBits();
        util::assertion_check(bits == 16 || bits == 24, "valid audioCodec");
        codec += bits == 24 ? "LPCM24" : "LPCM16";
        MXFRational const rate = m.getAudioSamplingRate(i);
        std::string rateText;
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
        handler_->startElement(nrt::LIB_NAMESPACE, "Alias", "lib:Alias", alias);
        handler_->characters(record.titleAlias);
        handler_->endElement(nrt::LIB_NAMESPACE, "Alias", "lib:Alias");
    }
    closeElement("Title");
}

boost::shared_ptr<NonRealTimeMetadataHandler>
createNonRealTimeMetadataCoder(boost::shared_ptr<XMLContentHandler> handler) {
    util::assertion_check(handler != nullptr, "handler is present");
    return boost::shared_ptr<NonRealTimeMetadataHandler>(new NonRealTimeMetadataCoder(std::move(handler)));
}
