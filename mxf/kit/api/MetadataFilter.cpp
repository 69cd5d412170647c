/*
 * Each getter asks the wrapped source first and substitutes a stored default only when the answer
 * is zero.
 */
#include "MetadataFilter.h"

// One non-zero field makes a date count as set, even if the rest are zero.
bool isUnsetTimestamp(MXFTimestamp const& t) {
    return t.year == 0 && t.month == 0 && t.day == 0 && t.hour == 0 && t.minute == 0 && t.second == 0 &&
           t.quarterMilliseconds == 0;
}

// The last initialiser copies defaultCreationDate, so the class must keep declaring that member
// first: members initialise in declaration order.
MetadataFilter::MetadataFilter(boost::shared_ptr<WTQXMasterMetadata> t)
    : DullMetadataFilter(std::move(t)), defaultVersion(0x0103), defaultLastModifiedDate(defaultCreationDate) {
}

MetadataFilter::~MetadataFilter() = default;

std::uint16_t MetadataFilter::getVersion() {
    std::uint16_t const v = target->getVersion();
    return v != 0 ? v : defaultVersion;
}

MXFTimestamp MetadataFilter::getCreationDate() {
    MXFTimestamp const d = target->getCreationDate();
    return isUnsetTimestamp(d) ? defaultCreationDate : d;
}

// A source's creation date is not consulted here, so the two dates can differ.
MXFTimestamp MetadataFilter::getLastModifiedDate() {
    MXFTimestamp const d = target->getLastModifiedDate();
    return isUnsetTimestamp(d) ? defaultLastModifiedDate : d;
}
