// The per-project record's file in the project's folder.
#include "MiscProjData.h"

#include <cmnfw/ILogManager.h>

namespace {
const char kFileName[] = "/MiscProjDataB.xml";
}

bool MiscProjData::saveBsxml(std::string folder) {
    return BSXMLWrite(folder + kFileName, *this) == 0;
}

bool MiscProjData::loadBsxml(std::string folder) {
    if (BSXMLRead(folder + kFileName, *this) != 0)
        return false;
    mIsLoaded = 1;
    LOG_EVENT(std::string("MiscProjData::loadBsxml"), 101, std::string("ReadOK"), 6);
    return true;
}
