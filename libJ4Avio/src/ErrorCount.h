// The library's per-board-type error counters (0 ZQM-52, 1 KRB-510, 2 KRB-511, 3 KRB-512): the driver
// object counts failed command writes, the command channel reports changes.
#pragma once

namespace J4Avio {

unsigned J4IncErrorCount(unsigned index);
unsigned J4GetErrorCount(unsigned index);
unsigned* J4GetErrorCountPtr();

} // namespace J4Avio
