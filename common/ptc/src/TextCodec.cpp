#include "TextCodec.h"

#if __has_include("Utf8.h")
#include "Utf8.h"

namespace PTC {
bool utf8ToWide(const char* data, size_t length, std::wstring& out) { return utf8::s2ws(data, length, out); }
bool wideToUtf8(const std::wstring& in, std::string& out) { return utf8::ws2s(in, out); }
} // namespace PTC

#else
// Until the framework library is linked: the standard library's UTF-8 facet.
#include <codecvt>
#include <locale>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace PTC {
bool utf8ToWide(const char* data, size_t length, std::wstring& out) {
    if (length > 0 && data[length - 1] == '\0')
        --length;
    try {
        std::wstring_convert<std::codecvt_utf8<wchar_t>> conv;
        out = conv.from_bytes(data, data + length);
        return true;
    } catch (...) {
        out.clear();
        return false;
    }
}
bool wideToUtf8(const std::wstring& in, std::string& out) {
    try {
        std::wstring_convert<std::codecvt_utf8<wchar_t>> conv;
        out = conv.to_bytes(in);
        return true;
    } catch (...) {
        out.clear();
        return false;
    }
}
} // namespace PTC
#endif
