// Test helpers for the non-real-time metadata document: a recorder of the XML events, failure texts,
// and the text of a record.
#pragma once

#include "NrtTextWriter.h"

#include <wtqx/NonRealTimeMetadata.h>
#include <wtqx/WTQXMasterMetadata.h>
#include <wtqx/util/assertion.h>

#include <boost/make_shared.hpp>

#include <functional>

#include <string>
#include <utility>
#include <vector>

namespace nrttest {

// Records every event as one line of text.
class EventRecorder : public XMLContentHandler {
public:
    std::vector<std::string> events;

    void startDocument() override { events.push_back("startDocument"); }
    void endDocument() override { events.push_back("endDocument"); }
    void startPrefixMapping(std::string const& prefix, std::string const& uri) override {
        events.push_back("startPrefixMapping " + prefix + " " + uri);
    }
    void endPrefixMapping(std::string const& prefix) override {
        events.push_back("endPrefixMapping " + prefix);
    }
    void startElement(std::string const& uri, std::string const& baseName, std::string const& qName,
                      XMLAttributes const&) override {
        events.push_back("startElement " + uri + " " + baseName + " " + qName);
    }
    void endElement(std::string const& uri, std::string const& baseName, std::string const& qName) override {
        events.push_back("endElement " + uri + " " + baseName + " " + qName);
    }
    void characters(std::string const& chars) override { events.push_back("characters " + chars); }
    void ignorableWhitespace(std::string const&) override {}
    void processingInstruction(std::string const&, std::string const&) override {}
    void skippedEntity(std::string const&) override {}
};

// The text of the kit's assertion failure a call throws, or "no failure".
inline std::string failureOf(std::function<void()> const& call) {
    try {
        call();
    } catch (util::assertion_failure const& failure) {
        return failure.what();
    }
    return "no failure";
}

// The record written by a coder as XML text.
inline std::string writeText(NonRealTimeMetadata const& record) {
    auto writer = boost::make_shared<TextWriter>();
    createNonRealTimeMetadataCoder(writer)->nonRealTimeMetadata(record);
    return writer->text;
}

// The picture members of one codec-name family, set over a clip's master metadata.
struct CodecFamily {
    char const* name;
    std::function<void(WTQXDefaultMetadata&)> set;
};

inline std::vector<CodecFamily> codecFamilies() {
    return {
        {"MPEG-2 HD 1080i",
         [](WTQXDefaultMetadata& m) {
             m.essenceFormat = 2, m.bitRate = 35000000, m.profileAndLevel = 0x44, m.progressive = false;
             m.displaySize = {1920, 540};
         }},
        {"MPEG-4 studio RGB 12 bits",
         [](WTQXDefaultMetadata& m) {
             m.essenceFormat = 2, m.mpeg4StudioProfile = true, m.editRate = {24000, 1001},
             m.dropFrame = false;
             m.displaySize = {1920, 1080}, m.bitRate = 360000000, m.subsampling = {1, 1},
             m.rgbPictureEssence = true;
             m.componentDepth = 12;
         }},
        {"MPEG-4 studio XYZ",
         [](WTQXDefaultMetadata& m) {
             m.essenceFormat = 2, m.mpeg4StudioProfile = true, m.editRate = {25, 1}, m.dropFrame = false;
             m.displaySize = {1920, 1080}, m.bitRate = 750000000, m.subsampling = {1, 1},
             m.xyzPictureEssence = true;
             m.componentDepth = 12;
         }},
        {"D-10",
         [](WTQXDefaultMetadata& m) {
             m.essenceFormat = 0, m.bitRate = 50000000, m.editRate = {25, 1}, m.dropFrame = false;
             m.progressive = false, m.displaySize = {720, 288};
         }},
        {"DV",
         [](WTQXDefaultMetadata& m) {
             m.essenceFormat = 1, m.bitRate = 25000000, m.subsampling = {4, 1}, m.progressive = false;
             m.displaySize = {720, 240};
         }},
        {"RAW Z81 HFR",
         [](WTQXDefaultMetadata& m) {
             m.essenceFormat = 4, m.profileAndLevel = 0x412, m.displaySize = {4096, 2160};
         }},
        {"RAW Z83",
         [](WTQXDefaultMetadata& m) {
             m.essenceFormat = 4, m.profileAndLevel = 0x331, m.displaySize = {3840, 2160},
             m.dropFrame = false;
             m.editRate = {24000, 1001};
         }},
        {"AVC intra class 50",
         [](WTQXDefaultMetadata& m) {
             m.essenceFormat = 5, m.profileAndLevel = (110 << 8) | 42, m.bitRate = 50000000;
             m.displaySize = {1920, 1080}, m.profileConstraint = 0x10;
         }},
        {"AVC long GOP",
         [](WTQXDefaultMetadata& m) {
             m.essenceFormat = 5, m.profileAndLevel = (100 << 8) | 40, m.displaySize = {1920, 1080};
         }},
        {"proxy", [](WTQXDefaultMetadata& m) { m.essenceFormat = 3; }},
    };
}

} // namespace nrttest
