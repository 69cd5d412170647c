// Turns the XML events of one NonRealTimeMeta document into a record for a handler.
#pragma once

#include <wtqx/NonRealTimeMetadata.h>

#include <wtqx/AcquisitionMetadata.h>

#include <string>
#include <vector>

// Declared but not defined here, which is enough because the methods below take it only by
// reference.
class WTQXDefaultMetadata;

class NonRealTimeMetadataParser : public XMLContentHandler {
public:
    explicit NonRealTimeMetadataParser(boost::shared_ptr<NonRealTimeMetadataHandler> handler);
    ~NonRealTimeMetadataParser() override;

    void startDocument() override;
    void endDocument() override;
    void startPrefixMapping(std::string const& prefix, std::string const& uri) override;
    void endPrefixMapping(std::string const& prefix) override;
    void startElement(std::string const& uri, std::string const& baseName, std::string const& qName,
                      XMLAttributes const& attributes) override;
    void endElement(std::string const& uri, std::string const& baseName, std::string const& qName) override;
    void characters(std::string const& text) override;
    void ignorableWhitespace(std::string const& text) override;
    void processingInstruction(std::string const& target, std::string const& data) override;
    void skippedEntity(std::string const& name) override;

private:
    std::string path() const;
    // Results are written into the m passed in; the function returns nothing.
    void startFixed(std::string const& path, XMLAttributes const& attributes, WTQXDefaultMetadata& m);
    void videoFrame(XMLAttributes const& attributes, WTQXDefaultMetadata& m);
    void videoLayout(XMLAttributes const& attributes, WTQXDefaultMetadata& m);
    void audioChannel(XMLAttributes const& attributes, WTQXDefaultMetadata& m);
    // readDateTime hands the zone back apart from the timestamp, and empty when the text has none.
    void takeZone(std::string const& zone);
    void startGroup(std::string const& name);
    void startItem(std::string const& name, std::string const& value);
    void endPath(std::string const& path);
    // The record's camera unit set, made (with the capture rate read so far) when it has none.
    CameraUnitMetadata& cameraUnit();

    // Shared ownership keeps the handler alive at least as long as the parser.
    boost::shared_ptr<NonRealTimeMetadataHandler> handler_;
    NonRealTimeMetadata record_;
    std::vector<std::string> elements_;
    // A SAX parser may deliver the text of one element in several characters() calls, so it is
    // complete only when the element ends.
    std::string text_;
    std::string groupName_;
    // An LTC text alone does not fix a position: readLTC needs this base and halfStep_ to turn its
    // digits into a count.
    std::uint16_t timecodeBase_ = 0;
    bool halfStep_ = false;
    MXFRational captureFrameRate_;
    bool captureFrameRateRead_ = false; // also for "variable", whose rate is 0/0
    // readCDLNumbers stores by index and does not grow the vector, so it must have its full size
    // before numbers are read into it.
    std::vector<Binary16> cdl_;
};
