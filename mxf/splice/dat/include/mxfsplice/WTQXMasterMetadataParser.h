// The master-metadata entries of a dat file ("essenceFormat", "editRate", "audioSamplingRate", ...)
// written into a WTQXDefaultMetadata. Values are read under the parser's locale; bad values fail with
// util::assertion_failure ("valid input: " and the value, "valid sampling frequency", ...).
#pragma once

#include <wtqx/MXFValueTypes.h>
#include <wtqx/WTQXMasterMetadata.h>

#include <boost/shared_ptr.hpp>

#include <istream>
#include <locale>
#include <string>

class WTQXMasterMetadataParser {
public:
    WTQXMasterMetadataParser(boost::shared_ptr<WTQXDefaultMetadata> metadata, std::locale locale);

    // True when name is a master-metadata entry and its value was applied; false for other names,
    // which change nothing.
    bool entry(std::string name, std::string const& value);

private:
    boost::shared_ptr<WTQXDefaultMetadata> metadata_;
    std::locale locale_;
};

// "1.2.3.4 released": four numbers (any base) joined by "." and one of the words unknown, released,
// development, patched, beta, private. A bad text fails the stream and stores nothing.
std::istream& operator>>(std::istream& in, MXFProductVersion& version);
