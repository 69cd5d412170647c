// The application's XML reader for the tests: expat with namespace processing, turned into the
// kit's XML events.
#pragma once

#include <wtqx/NonRealTimeMetadata.h>

#include <expat.h>

#include <string>

namespace nrttest {

struct SaxName {
    std::string uri, baseName, qName;
};

// expat gives "uri\x01local\x01prefix" (the uri and prefix parts only when the name has them).
inline SaxName splitName(char const* name) {
    std::string const text(name);
    std::size_t const first = text.find('\x01');
    if (first == std::string::npos)
        return SaxName{"", text, text};
    std::size_t const second = text.find('\x01', first + 1);
    std::string const uri = text.substr(0, first);
    if (second == std::string::npos) {
        std::string const local = text.substr(first + 1);
        return SaxName{uri, local, local};
    }
    std::string const local = text.substr(first + 1, second - first - 1);
    return SaxName{uri, local, text.substr(second + 1) + ":" + local};
}

// Feeds the document to `handler`; returns the empty text, or expat's message when the text is not
// well-formed XML. Exceptions of the handler stop the reading and propagate.
inline std::string feedText(std::string const& document, XMLContentHandler& handler) {
    struct Context {
        XMLContentHandler* handler;
    } context{&handler};
    XML_Parser parser = XML_ParserCreateNS(nullptr, '\x01');
    XML_SetReturnNSTriplet(parser, 1);
    XML_SetUserData(parser, &context);
    XML_SetStartNamespaceDeclHandler(parser, [](void* data, XML_Char const* prefix, XML_Char const* uri) {
        static_cast<Context*>(data)->handler->startPrefixMapping(prefix ? prefix : "", uri ? uri : "");
    });
    XML_SetEndNamespaceDeclHandler(parser, [](void* data, XML_Char const* prefix) {
        static_cast<Context*>(data)->handler->endPrefixMapping(prefix ? prefix : "");
    });
    XML_SetElementHandler(
        parser,
        [](void* data, XML_Char const* name, XML_Char const** attrs) {
            XMLAttributes attributes;
            for (int i = 0; attrs[i]; i += 2) {
                SaxName const n = splitName(attrs[i]);
                attributes.push_back(XMLAttribute{n.uri, n.baseName, n.qName, attrs[i + 1]});
            }
            SaxName const n = splitName(name);
            static_cast<Context*>(data)->handler->startElement(n.uri, n.baseName, n.qName, attributes);
        },
        [](void* data, XML_Char const* name) {
            SaxName const n = splitName(name);
            static_cast<Context*>(data)->handler->endElement(n.uri, n.baseName, n.qName);
        });
    XML_SetCharacterDataHandler(parser, [](void* data, XML_Char const* text, int length) {
        static_cast<Context*>(data)->handler->characters(std::string(text, static_cast<std::size_t>(length)));
    });
    std::string error;
    handler.startDocument();
    try {
        if (XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1) == XML_STATUS_ERROR)
            error = XML_ErrorString(XML_GetErrorCode(parser));
    } catch (...) {
        XML_ParserFree(parser);
        throw;
    }
    XML_ParserFree(parser);
    if (error.empty())
        handler.endDocument();
    return error;
}

} // namespace nrttest
