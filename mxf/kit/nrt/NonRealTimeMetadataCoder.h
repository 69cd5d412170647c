// Writes a non-real-time metadata record as the XML events of one NonRealTimeMeta document.
#pragma once

#include <wtqx/NonRealTimeMetadata.h>

#include "NonRealTimeFormat.h"
#include <wtqx/AcquisitionMetadata.h>

#include <cstdint>

#include <string>
#include <utility>
#include <vector>

class NonRealTimeMetadataCoder : public NonRealTimeMetadataHandler {
public:
    explicit NonRealTimeMetadataCoder(boost::shared_ptr<XMLContentHandler> handler);
    ~NonRealTimeMetadataCoder() override;

    void nonRealTimeMetadata(NonRealTimeMetadata const& record) override;

private:
    typedef std::pair<std::string, std::string> Pair;

    void pushPrefixMapping(std::string const& prefix, std::string const& uri);
    void popPrefixMapping(std::string const& prefix);
    std::string qualifiedName(std::string const& name) const;
    std::string currentUri() const;
    void openElement(std::string const& name, XMLAttributes const& attributes);
    void closeElement(std::string const& name);
    void writeEmptyElement(std::string const& name, XMLAttributes const& attributes);
    void writeTextElement(std::string const& name, std::string const& text);
    void writeItem(std::string const& name, std::string const& value);

    void writeLtcChangeTable(WTQXMasterMetadata& m);
    void writeVideoFormat(NonRealTimeMetadata const& record, WTQXMasterMetadata& m);
    void writeAudioFormat(NonRealTimeMetadata const& record, WTQXMasterMetadata& m);
    void writeTitle(NonRealTimeMetadata const& record);
    void writeAcquisitionRecord(NonRealTimeMetadata const& record);
    void writeCameraGroup(CameraUnitMetadata const& camera);
    void writeUserDefinedGroup(UserDefinedAcquisitionMetadata const& set);
    // An Item for the set's dark item of the item's tag; nothing when the set has no such item.
    void writeDarkItem(UserDefinedAcquisitionMetadata const& set, nrt::DarkItem const& item);
    void writeColorCorrection(CameraUnitMetadata const& camera);

    std::vector<Pair> prefixes_;
    boost::shared_ptr<XMLContentHandler> handler_;
};

// Unqualified attributes for the pairs whose name and value are both not empty, in order.
XMLAttributes makeAttributes(std::initializer_list<std::pair<std::string, std::string>> pairs);
