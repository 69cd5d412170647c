// Character-set conversion through glibc iconv.
#pragma once

#include <iconv.h>

#include <cstddef>
#include <string>

class CodeConverter {
public:
    CodeConverter(const char* from, const char* to);
    ~CodeConverter();
    CodeConverter(const CodeConverter&) = delete;
    CodeConverter& operator=(const CodeConverter&) = delete;

    bool isOpen() const { return mCd != reinterpret_cast<iconv_t>(-1); }
    // One conversion into output (at most outputLength bytes); the number of bytes written, or -1
    // when the descriptor is not open or the input does not convert (output then holds nothing).
    long convert(const char* input, size_t inputLength, char* output, size_t outputLength);
    // The whole input converted, however long; false when it does not convert.
    bool convert(const std::string& input, std::string& output);

private:
    iconv_t mCd;
};
