// The static core's face for the programs that drive it over a driver double.
#include <j4avio_seam/CoreSession.h>

#include "CJ4AvioCore.h"
#include "VidFmt.h"

namespace j4avio {

void openCore() {
    gJ4AvioCore.open();
}

void closeCore() {
    gJ4AvioCore.close();
}

int coreFormat() {
    return gJ4AvioCore.format();
}

int formatRowOfCode(int code) {
    return VidFmtIndexOfCode(code);
}

} // namespace j4avio
