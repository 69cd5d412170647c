// Report codes of the reading side: file structure, generic container, SDTI-CP and disc-proxy
// system items. They share the tail of every kit code (labels::code).
#pragma once

#include "StreamLabels.h"

#include <wtqx/KLVHandler.h>

#include <string>

namespace labels {

inline constexpr util::uuid UnexpectedElement = code(0x4C, 0x00, 0x01);
inline constexpr util::uuid RunInProblem = code(0x4C, 0x00, 0x02);
inline constexpr util::uuid PartitionOrderAfterIndex = code(0x4C, 0x00, 0x03);
inline constexpr util::uuid HeaderByteCountKAG = code(0x4C, 0x00, 0x04);
inline constexpr util::uuid IndexByteCountKAG = code(0x4C, 0x00, 0x05);
inline constexpr util::uuid RandomIndexValue = code(0x4C, 0x00, 0x06);
inline constexpr util::uuid PartitionPackNotFound = code(0x4C, 0x00, 0x09);
inline constexpr util::uuid RegionByteCount = code(0x4C, 0x01, 0x01);
inline constexpr util::uuid PartitionValueInvalid = code(0x4C, 0x01, 0x02);
inline constexpr util::uuid PartitionOrder = code(0x4C, 0x01, 0x03);
inline constexpr util::uuid ThisPartitionOffset = code(0x4C, 0x01, 0x04);
inline constexpr util::uuid PreviousPartitionOffset = code(0x4C, 0x01, 0x05);
inline constexpr util::uuid FooterPartitionOffset = code(0x4C, 0x01, 0x06);
inline constexpr util::uuid IndexSIDByteCount = code(0x4C, 0x01, 0x07);
inline constexpr util::uuid BodySIDOffset = code(0x4C, 0x01, 0x08);
inline constexpr util::uuid VersionUnsupported = code(0x4C, 0x02, 0x01);
inline constexpr util::uuid VersionOtherMinor = code(0x4C, 0x02, 0x02);

inline constexpr util::uuid GCElementInvalid = code(0x4D, 0x00, 0x01);
inline constexpr util::uuid GCBERForm = code(0x4D, 0x00, 0x02);
inline constexpr util::uuid GCElementOrder = code(0x4D, 0x00, 0x03);
inline constexpr util::uuid GCElementLength = code(0x4D, 0x00, 0x04);

inline constexpr util::uuid SDTICPElementInvalid = code(0x4E, 0x00, 0x01);
inline constexpr util::uuid SDTICPSystemMetadataMissing = code(0x4E, 0x00, 0x02);
inline constexpr util::uuid SDTICPExtraMetadata = code(0x4E, 0x00, 0x03);
inline constexpr util::uuid SDTICPControlData = code(0x4E, 0x00, 0x04);
inline constexpr util::uuid SDTICPBlockCount = code(0x4E, 0x00, 0x05);

inline constexpr util::uuid ZKProxyElementInvalid = code(0x51, 0x00, 0x01);
inline constexpr util::uuid ZKProxyRepeated = code(0x51, 0x00, 0x02);
inline constexpr util::uuid ZKProxyUnrecognized = code(0x51, 0x00, 0x03);
inline constexpr util::uuid ZKProxyMissing = code(0x51, 0x00, 0x04);
inline constexpr util::uuid ZKProxyInconsistent = code(0x51, 0x00, 0x05);

} // namespace labels

// A finding for the error handler, if there is one; findings never stop a read.
inline void reportFinding(ErrorHandler* handler, bool warning, util::uuid const& code,
                          std::string const& text) {
    if (!handler)
        return;
    if (warning)
        handler->warning(code, text);
    else
        handler->error(code, text);
}
