// The non-real-time XML metadata document of a clip: the record in memory, the SAX-like events it is
// exchanged as, and the coder that turns a record into events. The application owns the XML text.
#pragma once

#include <wtqx/Export.h>
#include <wtqx/MXFValueTypes.h>
#include <wtqx/WTQXMasterMetadata.h>

#include <boost/multi_index/composite_key.hpp>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index/random_access_index.hpp>
#include <boost/multi_index/tag.hpp>
#include <boost/multi_index_container.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The acquisition sets a record may carry; the document's acquisition groups read them.
class CameraUnitMetadata;
class LensUnitMetadata;
class UserDefinedAcquisitionMetadata;

// One attribute of an element event. `uri` is empty for an unqualified attribute; `qName` is the
// name as written, with its prefix when it has one.
struct XMLAttribute {
    std::string uri;
    std::string baseName;
    std::string qName;
    std::string value;
};

struct XMLAttributeByName {};
struct XMLAttributeByQName {};

// The attributes of one element, in insertion order, unique by (uri, baseName) and by qName. An
// insertion that clashes with either key leaves the collection unchanged.
typedef boost::multi_index_container<
    XMLAttribute,
    boost::multi_index::indexed_by<
        boost::multi_index::random_access<>,
        boost::multi_index::ordered_unique<
            boost::multi_index::tag<XMLAttributeByName>,
            boost::multi_index::composite_key<
                XMLAttribute, boost::multi_index::member<XMLAttribute, std::string, &XMLAttribute::uri>,
                boost::multi_index::member<XMLAttribute, std::string, &XMLAttribute::baseName>>>,
        boost::multi_index::ordered_unique<
            boost::multi_index::tag<XMLAttributeByQName>,
            boost::multi_index::member<XMLAttribute, std::string, &XMLAttribute::qName>>>>
    XMLAttributes;

class WTQX_API XMLContentHandler {
public:
    virtual ~XMLContentHandler();
    virtual void startDocument() = 0;
    virtual void endDocument() = 0;
    // The mapping is in scope for the next element and its content; the empty prefix maps the
    // default namespace.
    virtual void startPrefixMapping(std::string const& prefix, std::string const& uri) = 0;
    virtual void endPrefixMapping(std::string const& prefix) = 0;
    virtual void startElement(std::string const& uri, std::string const& baseName, std::string const& qName,
                              XMLAttributes const& attributes) = 0;
    virtual void endElement(std::string const& uri, std::string const& baseName,
                            std::string const& qName) = 0;
    virtual void characters(std::string const& text) = 0;
    virtual void ignorableWhitespace(std::string const& text) = 0;
    virtual void processingInstruction(std::string const& target, std::string const& data) = 0;
    virtual void skippedEntity(std::string const& name) = 0;
};

struct WTQX_API NonRealTimeMetadata {
    // Now in UTC, quarter-milliseconds 0; everything else empty or unset.
    NonRealTimeMetadata();

    std::string timeZone; // appended unchanged to every date-time: "Z", "+09:00" or empty
    MXFTimestamp lastUpdate;
    boost::shared_ptr<WTQXMasterMetadata> masterMetadata;
    bool hasTargetMaterialStatus = false;
    std::int32_t targetMaterialStatus = 0; // 0 OK, 1 NG, 2 KEEP
    bool hasKeyFrame = false;
    std::uint64_t keyFrame = 0;
    bool hasVideoRecPort = false;
    std::int32_t videoRecPort = 0;
    std::vector<std::int32_t> audioRecPorts; // may be shorter than the channel count
    std::string creatorName;
    std::string title;
    std::string titleAlias;
    std::string titleAliasLanguage;
    std::string description;
    boost::shared_ptr<CameraUnitMetadata> cameraUnit;
    boost::shared_ptr<LensUnitMetadata> lensUnit;
    std::vector<boost::shared_ptr<UserDefinedAcquisitionMetadata>> userDefinedSets;
    std::vector<std::pair<std::string, std::string>> userDescriptiveMetadata;
};

class WTQX_API NonRealTimeMetadataHandler {
public:
    virtual ~NonRealTimeMetadataHandler();
    virtual void nonRealTimeMetadata(NonRealTimeMetadata const& record) = 0;
};

// A coder writing each record it receives as one document of events to `handler`. Failures are
// util::assertion_failure; the events sent before stay sent.
WTQX_API boost::shared_ptr<NonRealTimeMetadataHandler>
createNonRealTimeMetadataCoder(boost::shared_ptr<XMLContentHandler> handler);

// A parser turning the events of each document into a record for `handler` at the document's end.
WTQX_API boost::shared_ptr<XMLContentHandler>
createNonRealTimeMetadataParser(boost::shared_ptr<NonRealTimeMetadataHandler> handler);
