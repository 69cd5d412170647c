#include <streaming_common/StringTool.h>

#include <cmnfw/Utf8.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

int StringTool::hexchar2int(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return -1;
}

std::string StringTool::float2string(float value) {
    char buf[64];
    return ::gcvt(value, 4, buf);
}

std::string StringTool::double2string(double value) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.2f", value);
    return buf;
}

std::string StringTool::int2string(int value) {
    return std::to_string(value);
}

int StringTool::string2float(std::string text, double& out) {
    out = std::strtod(text.c_str(), nullptr);
    return 0;
}

int StringTool::string2int32(std::string text, int& out) {
    if (text == "0") {
        out = 0;
        return 0;
    }
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value == 0)
        return -1;
    out = static_cast<int>(static_cast<unsigned int>(static_cast<unsigned long long>(value)));
    return 0;
}

int StringTool::string2bool(std::string text, bool& out) {
    if (text == "True" || text == "TRUE" || text == "true") {
        out = true;
        return 0;
    }
    if (text == "False" || text == "FALSE" || text == "false") {
        out = false;
        return 0;
    }
    return -1;
}

int StringTool::hexString2wchar(std::string text, wchar_t& out) {
    unsigned long value = 0;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return -1;
        value = value * 16 + static_cast<unsigned long>(hexchar2int(c));
    }
    out = static_cast<wchar_t>(value);
    return 0;
}

std::string StringTool::fill(int count, char c) {
    return count <= 0 ? std::string() : std::string(static_cast<size_t>(count), c);
}

std::string StringTool::convert2string(char c) {
    return c == 0 ? std::string() : std::string(1, c);
}

std::string StringTool::convert2string(unsigned char c) {
    return convert2string(static_cast<char>(c));
}

std::string StringTool::convert2string(char const* text) {
    return text ? std::string(text) : std::string();
}

std::string StringTool::lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string StringTool::upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

namespace {
bool trimOf(std::string& text, const char* set) {
    const size_t first = text.find_first_not_of(set);
    if (first == std::string::npos) {
        text.clear();
        return true;
    }
    const size_t last = text.find_last_not_of(set);
    text = text.substr(first, last - first + 1);
    return true;
}
} // namespace

bool StringTool::trimSpace(std::string& text) {
    return trimOf(text, " ");
}

bool StringTool::trimWhiteSpace(std::string& text) {
    return trimOf(text, " \t\r\n");
}

void StringTool::replace(std::string& text, std::string const& from, std::string const& to) {
    if (from.empty())
        return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

void StringTool::splitString(std::string text, std::vector<std::string>& out, std::string separators) {
    out.clear();
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = separators.empty() ? std::string::npos : text.find_first_of(separators, start);
        const size_t stop = end == std::string::npos ? text.size() : end;
        if (stop > start)
            out.push_back(text.substr(start, stop - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

std::string StringTool::ws2s(std::wstring const& text) {
    std::string out;
    if (utf8::ws2s(text, out))
        return out;
    return utf8::ws2sOrReplace(text);
}

std::wstring StringTool::s2ws(std::string const& text) {
    std::wstring out;
    if (utf8::s2ws(text.data(), text.size(), out))
        return out;
    // Keep the characters before the first invalid sequence: walk whole sequences as long as each
    // decodes on its own.
    out.clear();
    size_t at = 0;
    while (at < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        if (lead == 0) {
            out.push_back(L'\0');
            ++at;
            continue;
        }
        const size_t len = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        std::wstring one;
        if (len == 0 || at + len > text.size() || !utf8::s2ws(text.data() + at, len, one) || one.size() != 1)
            break;
        out += one;
        at += len;
    }
    return out;
}
