// Test helpers for the non-real-time metadata document: a recorder of the XML events, failure texts,
// and the text of a record.
#pragma once

#include "NrtTextWriter.h"

#include <wtqx/NonRealTimeMetadata.h>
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

} // namespace nrttest
