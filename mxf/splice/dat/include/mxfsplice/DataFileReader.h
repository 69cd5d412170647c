// The reader of the description-file syntax shared by the dat file and the acquisition metadata file:
// "name = value" lines, whole-line "#" comments and nested "[name] { ... }" sections. Each
// readSection() parses one unit (one top-level section, or a run of top-level entries and comments)
// and reports what it reads to the handler as it goes. Failures are util::assertion_failure:
// "handler is present", "stream is present", "data file parsing succeeded", and an unset variable in a
// value when substitution is on. A handler's own failures pass through unchanged.
#pragma once

#include <boost/shared_ptr.hpp>

#include <istream>
#include <string>

namespace util {

class DataFileHandler {
public:
    virtual ~DataFileHandler() = default;
    virtual void startSection(std::string const& name) = 0;
    virtual void endSection() = 0;
    virtual void entry(std::string const& name, std::string const& value) = 0;
};

class DataFileReader {
public:
    virtual ~DataFileReader() = default;
    // Characters are pulled only as the parser needs them, so a pipe works as well as a file.
    virtual void setStream(boost::shared_ptr<std::istream> stream) = 0;
    // True when input remains after the unit read.
    virtual bool readSection() = 0;
    virtual void setHandler(boost::shared_ptr<DataFileHandler> handler) = 0;
};

// resolveVariables: "${NAME}" in a value is replaced by the environment variable's value (the
// inserted text is not scanned again).
boost::shared_ptr<DataFileReader> createDataFileReader(bool resolveVariables);

// The substitution the reader applies to values; exposed for its tests.
std::string resolveVariables(std::string const& value);

} // namespace util
