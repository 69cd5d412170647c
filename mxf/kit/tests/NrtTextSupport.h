// The application's side of the non-real-time metadata document for the tests: an XML text writer
// over the kit's XML events, and a recorder of the events themselves.
#pragma once

#include <wtqx/NonRealTimeMetadata.h>
#include <wtqx/util/assertion.h>

#include <boost/make_shared.hpp>

#include <functional>

#include <string>
#include <utility>
#include <vector>

namespace nrttest {

inline std::string escape(std::string const& text, bool attribute) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += attribute ? "&quot;" : "\"";
            break;
        case '\r':
            out += "&#13;";
            break;
        case '\n':
            out += attribute ? "&#10;" : "\n";
            break;
        case '\t':
            out += attribute ? "&#9;" : "\t";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Writes the events as XML text: the mappings started since the previous element are declared on
// the next element, empty elements are closed with "/>".
class TextWriter : public XMLContentHandler {
public:
    std::string text;

    void startDocument() override {
        text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        pending_.clear();
        startOpen_ = false;
    }
    void endDocument() override {
        closeStart();
        text += "\n";
    }
    void startPrefixMapping(std::string const& prefix, std::string const& uri) override {
        pending_.emplace_back(prefix, uri);
    }
    void endPrefixMapping(std::string const&) override {}
    void startElement(std::string const&, std::string const&, std::string const& qName,
                      XMLAttributes const& attributes) override {
        closeStart();
        text += "<" + qName;
        for (auto const& mapping : pending_)
            text += (mapping.first.empty() ? std::string(" xmlns") : " xmlns:" + mapping.first) + "=\"" +
                    escape(mapping.second, true) + "\"";
        pending_.clear();
        for (auto const& attribute : attributes)
            text += " " + attribute.qName + "=\"" + escape(attribute.value, true) + "\"";
        startOpen_ = true;
    }
    void endElement(std::string const&, std::string const&, std::string const& qName) override {
        if (startOpen_) {
            text += "/>";
            startOpen_ = false;
        } else {
            text += "</" + qName + ">";
        }
    }
    void characters(std::string const& chars) override {
        closeStart();
        text += escape(chars, false);
    }
    void ignorableWhitespace(std::string const&) override {}
    void processingInstruction(std::string const&, std::string const&) override {}
    void skippedEntity(std::string const&) override {}

private:
    void closeStart() {
        if (startOpen_)
            text += ">";
        startOpen_ = false;
    }
    std::vector<std::pair<std::string, std::string>> pending_;
    bool startOpen_ = false;
};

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
