// Fixed keys and report codes of the header-metadata model (family 4F of the kit's report codes).
#pragma once

#include "StreamLabels.h"

namespace labels {

inline constexpr KLVKey InstanceUIDKey =
    K(0x06, 0x0E, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x15, 0x02, 0x00, 0x00, 0x00, 0x00);

inline constexpr util::uuid PropertyMissing = code(0x4F, 0x00, 0x02);
inline constexpr util::uuid PropertyInvalid = code(0x4F, 0x00, 0x03);
inline constexpr util::uuid ReferenceAlreadyOwned = code(0x4F, 0x00, 0x05);
inline constexpr util::uuid ReferenceInvalid = code(0x4F, 0x00, 0x06);
inline constexpr util::uuid ReferenceBackwardStrong = code(0x4F, 0x00, 0x07);

} // namespace labels
