// Test helpers for the non-real-time metadata document: a recorder of the XML events, a keeper of
// parsed records, failure texts, the text of a record, temporary documents, a German-style number
// locale and the codec-name families.
#pragma once

#include "NrtTextWriter.h"

#include <wtqx/NonRealTimeMetadata.h>
#include <wtqx/WTQXMasterMetadata.h>
#include <wtqx/util/assertion.h>

#include "NrtSaxReader.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cstdio>
#include <exception>
#include <functional>
#include <locale>
#include <unistd.h>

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

// Keeps a copy of every record a parser hands over.
struct Keeper : NonRealTimeMetadataHandler {
    std::vector<NonRealTimeMetadata> records;
    void nonRealTimeMetadata(NonRealTimeMetadata const& record) override { records.push_back(record); }
};

// A document in a temporary file, removed with the object.
struct TempFile {
    std::string path;
    explicit TempFile(std::string const& content) {
        char name[] = "/tmp/nrt-docXXXXXX";
        int const fd = mkstemp(name);
        path = name;
        if (fd >= 0) {
            ssize_t const written = write(fd, content.data(), content.size());
            (void)written;
            close(fd);
        }
    }
    ~TempFile() { std::remove(path.c_str()); }
};

// A locale that writes numbers as German does: decimal comma, grouped thousands.
struct CommaNumbers : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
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

// A call and the condition text of the failure it must throw.
struct FailureCase {
    std::function<void()> call;
    char const* text;
};

inline void expectFailures(std::vector<FailureCase> const& cases) {
    for (auto const& c : cases)
        EXPECT_EQ(failureOf(c.call), std::string("assertion failure: ") + c.text) << c.text;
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

// Feeds a (mutated) document through the SAX adapter; true when it failed, which must be with a text.
inline bool failsWithText(std::string const& document, XMLContentHandler& parser) {
    try {
        feedText(document, parser);
    } catch (std::exception const& failure) {
        EXPECT_NE(std::string(failure.what()), "") << document;
        return true;
    }
    return false;
}

} // namespace nrttest
