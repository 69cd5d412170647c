/*
 * Wraps one iconv descriptor for converting between two character sets, either into a caller's
 * fixed buffer or into a string that grows. Both forms reset the descriptor first and flush its
 * shift state last, so calls on one object share state and must not overlap.
 */
#include <imeserver/CodeConverter.h>

#include <cerrno>
#include <vector>

// iconv_open takes the target set first. When it fails, the object stays usable and its
// conversions report failure.
CodeConverter::CodeConverter(const char* from, const char* to) : mCd(iconv_open(to, from)) {}

CodeConverter::~CodeConverter() {
    if (isOpen())
        iconv_close(mCd);
}

// Returns the number of bytes written, without adding a NUL, or -1 on failure, which includes an
// output too small for the whole result.
long CodeConverter::convert(const char* input, size_t inputLength, char* output, size_t outputLength) {
    if (!isOpen() || !output)
        return -1;
    // Back to the initial shift state, so that an earlier failed conversion leaves nothing behind.
    iconv(mCd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input);
    size_t inLeft = inputLength;
    char* out = output;
    size_t outLeft = outputLength;
    if (iconv(mCd, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) ||
        iconv(mCd, nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1))
        return -1;
    return static_cast<long>(outputLength - outLeft);
}

bool CodeConverter::convert(const std::string& input, std::string& output) {
    output.clear();
    if (!isOpen())
        return false;
    iconv(mCd, nullptr, nullptr, nullptr, nullptr);
    std::vector<char> buffer(input.size() * 4 + 16);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    while (true) {
        char* out = buffer.data();
        size_t outLeft = buffer.size();
        size_t rc =
            inLeft ? iconv(mCd, &in, &inLeft, &out, &outLeft) : iconv(mCd, nullptr, nullptr, &out, &outLeft);
        output.append(buffer.data(), buffer.size() - outLeft);
        if (rc == static_cast<size_t>(-1)) {
            // A full buffer is no error: its bytes are already appended, and in and inLeft stand
            // where the next round goes on.
            if (errno == E2BIG)
                continue;
            output.clear();
            return false;
        }
        if (!inLeft) {
            // The shift state is flushed once the input is used up.
            out = buffer.data();
            outLeft = buffer.size();
            if (iconv(mCd, nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1)) {
                output.clear();
                return false;
            }
            output.append(buffer.data(), buffer.size() - outLeft);
            return true;
        }
    }
}
