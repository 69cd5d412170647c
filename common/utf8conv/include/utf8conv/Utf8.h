// The one converter between UTF-8 text and wide (32-bit) strings. It does not look at the locale:
// text on the wire, in XML files and in paths is UTF-8 whatever the environment says.
#pragma once

#include <cstddef>
#include <string>

namespace utf8 {

// Decodes exactly len bytes (one trailing NUL is dropped). Invalid UTF-8 (bad lead or continuation
// byte, overlong form, surrogate, value above U+10FFFF, cut sequence) is an error: false, out empty.
bool s2ws(const char* data, size_t len, std::wstring& out);
bool s2ws(const std::string& in, std::wstring& out);

// Encodes exactly len characters. A surrogate or a value above U+10FFFF is an error: false, out empty.
bool ws2s(const wchar_t* data, size_t len, std::string& out);
bool ws2s(const std::wstring& in, std::string& out);

// The same encoding into the caller's memory, for a writer that packs text where it goes: the bytes
// that len characters take, or kInvalid when one is a surrogate or above U+10FFFF; then the bytes
// themselves (of characters all valid), returning how many were written.
constexpr size_t kInvalid = static_cast<size_t>(-1);
size_t encodedSize(const wchar_t* data, size_t len);
// The same for the text before its first NUL (chars: how many characters that is, len without a NUL);
// kInvalid still when any of the len characters is invalid, those after the NUL included.
size_t encodedSizeToNul(const wchar_t* data, size_t len, size_t& chars);
size_t encodeTo(const wchar_t* data, size_t len, char* out);

// Forms that never fail, for text that is only shown or logged: every invalid sequence becomes
// U+FFFD.
std::wstring s2wsOrReplace(const std::string& in);
std::string ws2sOrReplace(const std::wstring& in);

// The longest prefix of text that is at most maxBytes long and does not end inside a multibyte
// sequence.
size_t cutLength(const std::string& text, size_t maxBytes);

} // namespace utf8
