// An application's XML text writer over the kit's non-real-time metadata events: the mappings started
// since the previous element are declared on the next element, texts and values are escaped, empty
// elements are closed with "/>".
#pragma once

#include <wtqx/NonRealTimeMetadata.h>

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

} // namespace nrttest
