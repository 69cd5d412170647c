// The driver's master metadata filter: fills in the version and the two dates a source may leave
// unset, so every file the driver writes carries them. The driver nests it as its MetadataFilter.
#pragma once

#include <wtqx/WTQXMasterMetadata.h>

class MetadataFilter : public DullMetadataFilter {
public:
    // The defaults: version 0x0103, both dates the kit's current UTC time.
    explicit MetadataFilter(boost::shared_ptr<WTQXMasterMetadata> target);
    ~MetadataFilter() override;

    std::uint16_t getVersion() override;
    MXFTimestamp getCreationDate() override;
    MXFTimestamp getLastModifiedDate() override;

    void setDefaultVersion(std::uint16_t v) { defaultVersion = v; }
    void setDefaultLastModifiedDate(MXFTimestamp const& d) { defaultLastModifiedDate = d; }
    std::uint16_t getDefaultVersion() const { return defaultVersion; }
    MXFTimestamp const& getDefaultCreationDate() const { return defaultCreationDate; }
    MXFTimestamp const& getDefaultLastModifiedDate() const { return defaultLastModifiedDate; }

private:
    std::uint16_t defaultVersion;
    MXFTimestamp defaultCreationDate;
    MXFTimestamp defaultLastModifiedDate;
};

// True when all eight bytes are zero: the date is unset.
bool isUnsetTimestamp(MXFTimestamp const& t);
