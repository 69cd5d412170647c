/*
 * Starts the system utility library and converts between wide and multibyte text. The conversions
 * follow the process's current C locale, so it must be set before they are used on text outside
 * ASCII.
 */
#include "MediaServiceMain.h"

#include <j4sys.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <vector>

MediaServiceMain::MediaServiceMain() {
    std::printf("MediaServiceMain::MediaServiceMain\n");
    std::fflush(stdout);
}

int MediaServiceMain::initialize() {
    std::printf("MediaServiceMain::initialize\n");
    std::fflush(stdout);
    return j4sys_init();
}

std::wstring MediaServiceMain::stringToWstring(const std::string& text) {
    constexpr size_t kMax = 1023;
    std::vector<wchar_t> out(kMax + 1, L'\0');
    std::mbstate_t state{};
    const char* src = text.c_str();
    // The limit leaves the last of the 1024 elements zero. A text of 2000 characters gives n =
    // 1023 and is cut there without an error; an invalid sequence gives an empty string.
    const size_t n = std::mbsrtowcs(out.data(), &src, kMax, &state);
    if (n == static_cast<size_t>(-1))
        return std::wstring();
    return std::wstring(out.data(), n);
}

std::string MediaServiceMain::wstringToStringType(const std::wstring& text) {
    std::mbstate_t state{};
    const wchar_t* src = text.c_str();
    // With no destination this pass only counts the bytes, without the terminator: in a UTF-8
    // locale one accented letter such as é gives 2. The second pass then fills exactly n bytes,
    // starting from a fresh conversion state.
    const size_t n = std::wcsrtombs(nullptr, &src, 0, &state);
    if (n == static_cast<size_t>(-1))
        return std::string();
    std::string out(n, '\0');
    src = text.c_str();
    state = std::mbstate_t{};
    std::wcsrtombs(out.data(), &src, n, &state);
    return out;
}

bool MediaServiceMain::getSystemQvPrefixPath(std::wstring& prefix) {
    char buffer[500] = {};
    if (j4sys_getenv_qv_prefix(buffer, sizeof buffer) < 1)
        return false;
    prefix = stringToWstring(buffer);
    return true;
}
