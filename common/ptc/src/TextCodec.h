// The project's UTF-8 converter, as the packing layer uses it.
#pragma once

#include <string>

namespace PTC {
bool utf8ToWide(const char* data, size_t length, std::wstring& out);
bool wideToUtf8(const std::wstring& in, std::string& out);
}
