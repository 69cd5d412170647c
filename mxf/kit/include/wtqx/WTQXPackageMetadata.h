// The package metadata a source hands to the driver for the system item of every edit unit: the
// source package's UMID (item 0x83) and optional user bytes (item 0x88); and the essence mark, a KLV
// text item callers may carry in the user bytes.
#pragma once

#include <wtqx/Export.h>
#include <wtqx/UMID.h>

#include <string>
#include <utility>
#include <vector>

typedef std::vector<std::pair<unsigned int, std::vector<unsigned char>>> WTQXPackageItems;

// (0x83, the UMID's 32 or 64 bytes), then (0x88, user bytes) when there are any.
WTQX_API WTQXPackageItems createWTQXPackageMetadata(UMID const& umid,
                                                    std::vector<unsigned char> const& userBytes);
// Later items win; a UMID item of another size than 32 or 64 fails "valid size".
WTQX_API std::pair<UMID, std::vector<unsigned char>> parseWTQXPackageMetadata(WTQXPackageItems const& items);
// Empty for empty text; else one KLV item: 8-bit text as it is, wide text as UTF-16 big-endian.
WTQX_API std::vector<unsigned char> createWTQXPackageKLVMetadata(std::string const& text);
WTQX_API std::vector<unsigned char> createWTQXPackageKLVMetadata(std::wstring const& text);
// The text of the first essence mark in the bytes; empty when there is none.
WTQX_API std::wstring parseWTQXPackageKLVMetadata(std::vector<unsigned char> const& bytes);
