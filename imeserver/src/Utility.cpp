/*
 * Converts single character codes through the object's own converter, and whole texts through the
 * UTF-8 helpers, which need no object. Failures come back as an empty text or false, not as an
 * exception of their own.
 */
#include <imeserver/Utility.h>

#include <cmnfw/Utf8.h>
#include <j4sys.h>

#include <vector>

Utility::Utility(const char* from, const char* to) : mConverter(from, to) {}

std::string Utility::codeBytes(unsigned int code) const {
    std::string bytes;
    // Code 0xB0A1 gives the bytes A1 and B0. A zero byte ends the text even with more above it:
    // 0x4100B0 gives only B0.
    for (int i = 0; i < 4; ++i) {
        const char b = static_cast<char>((code >> (8 * i)) & 0xFF);
        if (!b)
            break;
        bytes.push_back(b);
    }
    return bytes;
}

std::wstring Utility::changeGBCharToStr(unsigned int code) {
    std::string converted;
    if (!mConverter.convert(codeBytes(code), converted))
        return std::wstring();
    std::wstring text;
    utf8::s2ws(converted, text);
    return text;
}

bool Utility::isGBInBig5(unsigned int code) {
    std::string converted;
    if (!mConverter.convert(codeBytes(code), converted))
        return false;
    for (char c : converted)
        if (c)
            return true;
    return false;
}

std::string Utility::changeWstrToStr(const std::wstring& text) {
    std::string out;
    utf8::ws2s(text, out);
    return out;
}

std::wstring Utility::changeStrToWstr(const std::string& text) {
    std::wstring out;
    utf8::s2ws(text, out);
    return out;
}

std::string Utility::getPrefixPath() {
    const ssize_t length = j4sys_getenv_qv_prefix(nullptr, 0);
    if (length < 1)
        return std::string();
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    // The first call only asks for the length. If the second reports another one, the value no
    // longer fits what was measured, and an empty prefix is returned.
    if (j4sys_getenv_qv_prefix(buffer.data(), buffer.size()) != length)
        return std::string();
    return std::string(buffer.data(), static_cast<size_t>(length));
}
