// Fixed keys and report codes of the header-metadata model (family 4F of the kit's report codes).
#pragma once

#include "StreamLabels.h"

namespace labels {

inline constexpr KLVKey InstanceUIDKey =
    K(0x06, 0x0E, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x15, 0x02, 0x00, 0x00, 0x00, 0x00);

inline constexpr util::uuid UnrecognizedMetadata = code(0x4F, 0x00, 0x01);
inline constexpr util::uuid PropertyMissing = code(0x4F, 0x00, 0x02);
inline constexpr util::uuid PropertyInvalid = code(0x4F, 0x00, 0x03);
inline constexpr util::uuid DuplicateInstanceUID = code(0x4F, 0x00, 0x04);
inline constexpr util::uuid ReferenceAlreadyOwned = code(0x4F, 0x00, 0x05);
inline constexpr util::uuid ReferenceInvalid = code(0x4F, 0x00, 0x06);
inline constexpr util::uuid ReferenceBackwardStrong = code(0x4F, 0x00, 0x07);
inline constexpr util::uuid UnreferencedObjects = code(0x4F, 0x00, 0x08);
inline constexpr util::uuid DanglingReferences = code(0x4F, 0x00, 0x09);
inline constexpr util::uuid FirstObjectNotRoot = code(0x4F, 0x00, 0x0A);

// Kit-private property of one object of a model: the InstanceUIDs of the sets in the order in which the
// model coder writes them (a UUID batch).
inline constexpr KLVKey PrimedSetOrderKey =
    K(0x9C, 0xEF, 0x38, 0xE7, 0xD8, 0x04, 0x25, 0xC1, 0xC3, 0xD2, 0x00, 0x02, 0x9C, 0xAD, 0x11, 0xE0);

// Strong references nest no deeper than this when a model is read: real header metadata nests a
// dozen levels, and every attachment walks the owner chain.
inline constexpr unsigned MaxStrongNesting = 256;

} // namespace labels
