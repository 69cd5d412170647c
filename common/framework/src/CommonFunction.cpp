// Text forms of enumerations, booleans and numbers written into the stored data files, the
// wide/narrow text conversion and the hex dumps of command bytes.
#include <cmnfw/CommonFunction.h>

#include <cmnfw/Utf8.h>

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace {

struct TextRow {
    int value;
    const char* text;
};

template <size_t N> std::string toText(const TextRow (&table)[N], int value, const char* fallback) {
    for (const auto& row : table)
        if (row.value == value)
            return row.text;
    return fallback;
}

template <size_t N> int fromText(const TextRow (&table)[N], const std::string& text) {
    for (const auto& row : table)
        if (text == row.text)
            return row.value;
    return 0;
}

const TextRow kMonitor[] = {{0, "PGM"}, {1, "MIX"}, {2, "PFL"}};
const TextRow kInputType[] = {{1, "SDI"}, {2, "RGB"}, {3, "HDMI"}, {4, "CAM"}, {5, "STILL"}};
const TextRow kAuxType[] = {{1, "PGM"},
                            {2, "CLEAN"},
                            {3, "INPUT"},
                            {4, "TITLERESOURCE"},
                            {5, "TITLEIMAGE"},
                            {6, "COLORBAR"},
                            {7, "BLACK"},
                            {8, "MEDIAPLAYER_STILL_IMAGE"},
                            {9, "MEDIAPLAYER_STILL_RESOURCE"},
                            {10, "MEDIAPLAYER_STREAMING"},
                            {11, "MEDIAPLAYER_RECORDING"},
                            {12, "MEDIAPLAYER_MOVIE"}};
const TextRow kWhiteBalance[] = {{1, "AUTO"}, {2, "INDOOR"}, {3, "OUTDOOR"}, {4, "ONEPUSH"}, {5, "MANUAL"}};
const TextRow kEffectSize[] = {{1, "LARGE"}, {2, "MIDDLE"}, {3, "SMALL"}};
const TextRow kCamType[] = {{1, "TYPE1"}, {2, "TYPE2"}, {3, "TYPE3"}, {4, "TYPE4"},
                            {5, "TYPE5"}, {6, "TYPE6"}, {7, "TYPE7"}};
const TextRow kResetType[] = {{0, "Full"}, {1, "4:3"}, {2, "no_choice"}};

const char kHexDigits[] = "0123456789ABCDEF";

} // namespace

std::string CommonFunction::monitorToString(int value) {
    return toText(kMonitor, value, "PGM");
}
int CommonFunction::stringToMonitorType(const std::string& text) {
    return fromText(kMonitor, text);
}
std::string CommonFunction::inputDataTypeToString(int value) {
    return toText(kInputType, value, "UNKNOW");
}
int CommonFunction::stringToInputDataType(const std::string& text) {
    return fromText(kInputType, text);
}
std::string CommonFunction::auxTypeToString(int value) {
    return toText(kAuxType, value, "UNKNOWNAUXTYPE");
}
int CommonFunction::stringToAuxType(const std::string& text) {
    return fromText(kAuxType, text);
}
std::string CommonFunction::whiteBalanceToString(int value) {
    return toText(kWhiteBalance, value, "DISABLE");
}
int CommonFunction::stringToWhiteBalance(const std::string& text) {
    return fromText(kWhiteBalance, text);
}
std::string CommonFunction::sizeToString(int value) {
    return toText(kEffectSize, value, "UNKNOW");
}
int CommonFunction::stringToSIZE(const std::string& text) {
    return fromText(kEffectSize, text);
}
std::string CommonFunction::CAMTypeToString(int value) {
    return toText(kCamType, value, "UNKNOWNTYPE");
}
int CommonFunction::stringToCAMType(const std::string& text) {
    return fromText(kCamType, text);
}
std::string CommonFunction::resetTypeToString(int value) {
    return toText(kResetType, value, "Full");
}
int CommonFunction::stringToResetType(const std::string& text) {
    return fromText(kResetType, text);
}

std::string CommonFunction::boolToStringType(bool value) {
    return value ? "true" : "false";
}
bool CommonFunction::stringToBoolType(const std::string& text) {
    return text == "true";
}

std::string CommonFunction::intToStringType(int32_t value) {
    return std::to_string(value);
}
std::string CommonFunction::int64ToString(int64_t value) {
    return std::to_string(value);
}

int64_t CommonFunction::stringToInt64(const std::string& text) {
    // strtoll: leading blanks and a sign accepted, stops at the first non-digit, saturates.
    return std::strtoll(text.c_str(), nullptr, 10);
}

std::string CommonFunction::floatToStringType(float value) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, double(value), std::chars_format::general, 9);
    return std::string(buf, res.ptr);
}

float CommonFunction::stringToFloatType(const std::string& text) {
    // strtod syntax with the "C" decimal point, whatever LC_NUMERIC says.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
    return float(strtod_l(text.c_str(), nullptr, cLocale));
}

std::string CommonFunction::wstringToStringType(const std::wstring& text) {
    std::string out;
    utf8::ws2s(text, out);
    return out;
}

std::wstring CommonFunction::stringToWstring(const std::string& text) {
    std::wstring out;
    utf8::s2ws(text, out);
    return out;
}

std::string CommonFunction::changeFormatUpperToLower(const std::wstring& text) {
    std::string out = wstringToStringType(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

std::string CommonFunction::decimalToHexString(int32_t value) {
    if (value <= 9)
        return intToStringType(value);
    if (value <= 15)
        return std::string(1, kHexDigits[value]);
    return std::string();
}

std::wstring CommonFunction::decimalToHex(int32_t value) {
    const std::string text = decimalToHexString(value);
    return std::wstring(text.begin(), text.end());
}

std::wstring CommonFunction::commandToWstring(const unsigned char* bytes, int32_t count) {
    std::wstring out;
    if (!bytes || count <= 0)
        return out;
    out.reserve(size_t(count) * 3);
    for (int32_t i = 0; i < count; ++i) {
        out += decimalToHex(bytes[i] >> 4);
        out += decimalToHex(bytes[i] & 0x0F);
        out += L' ';
    }
    return out;
}

std::string CommonFunction::cameraCommandToString(const unsigned char* command) {
    std::string out;
    if (!command)
        return out;
    for (int i = 0; i < 16; ++i) {
        out += kHexDigits[command[i] >> 4];
        out += kHexDigits[command[i] & 0x0F];
        if (command[i] == 0xFF)
            break;
        out += ' ';
    }
    return out;
}
