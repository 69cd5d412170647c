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
    // The record is written only when a project is saved: a working folder that was never saved has
    // none, which is the defaults, not a file that could not be read.
    if (BSXMLReadIfThere(folder + kFileName, *this) != 0)
        return false;
    mIsLoaded = 1;
    LOG_EVENT(std::string("MiscProjData::loadBsxml"), 101, std::string("ReadOK"), 6);
    return true;
}
