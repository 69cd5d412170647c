// Format rules the data source's loading and its edit units share.
#pragma once

#include <wtqx/WTQXMasterMetadata.h>

#include <cstdint>

namespace datasource {

// DV, MPEG HD, Qira Raw and AVC carry one AES3 sound element per channel; D-10 its own sound element.
inline bool isAES3(std::int32_t format) {
    return format == ESSENCE_FORMAT_DV || format == ESSENCE_FORMAT_MPEG_ES ||
           format == ESSENCE_FORMAT_Z83RAW || format == ESSENCE_FORMAT_AVC;
}

// 1920 x 1080 progressive or 1920 x 540 a field: the AVC size whose XML goes to the kit as its own item.
inline bool isHDAVCSize(WTQXDefaultMetadata const& m) {
    return m.displaySize.first == 1920 && m.displaySize.second == (m.progressive ? 1080u : 540u);
}

} // namespace datasource
