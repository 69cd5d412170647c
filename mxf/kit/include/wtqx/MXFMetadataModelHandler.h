// Header metadata as a model of set objects: what a builder hands to a coder and a parser to its
// caller.
#pragma once

#include <wtqx/Export.h>

#include <boost/shared_ptr.hpp>

#include <vector>

class MetadataRoot;

typedef std::vector<boost::shared_ptr<MetadataRoot>> MXFModelObjects;

class WTQX_API MXFMetadataModelHandler {
public:
    virtual ~MXFMetadataModelHandler();
    virtual void startMetadata() = 0;
    virtual void endMetadata() = 0;
    // objects[0] is the root; further objects are unowned objects the root does not reach.
    virtual void model(MXFModelObjects const& objects) = 0;
};
