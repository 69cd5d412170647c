// Where the kit draws the instance UIDs of the header-metadata sets it writes; a source may hand its
// own generator to the kit (for instance one whose UIDs repeat for the same material).
#pragma once

#include <wtqx/Export.h>
#include <wtqx/MXFUID.h>

class WTQX_API MXFUIDGenerator {
public:
    virtual ~MXFUIDGenerator() {}
    virtual MXFUID create() = 0;
};
