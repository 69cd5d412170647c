// Character helpers of the input methods over one converter. Text is never cut to a fixed buffer:
// wide strings and UTF-8 go through the system's one converter, codes through iconv.
#pragma once

#include <imeserver/CodeConverter.h>

#include <string>

class Utility {
public:
    Utility(const char* from, const char* to);

    // The character whose bytes (in the converter's source set) are the code's low bytes, lowest
    // first, up to the first zero byte; empty when they do not convert.
    std::wstring changeGBCharToStr(unsigned int code);
    // True when the code's character converts to at least one non-zero byte of the target set.
    bool isGBInBig5(unsigned int code);
    static std::string changeWstrToStr(const std::wstring& text);
    static std::wstring changeStrToWstr(const std::string& text);
    // The installation prefix (QV_ROOT followed by QV_PREFIX), or empty when it cannot be read.
    static std::string getPrefixPath();

private:
    std::string codeBytes(unsigned int code) const;
    CodeConverter mConverter;
};
