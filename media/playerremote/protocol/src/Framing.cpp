/*
 * Turns archive text into the byte frames of the worker protocol and cuts a received byte stream
 * back into texts. The encoders build a whole frame in one vector. On the receiving side append
 * only stores bytes; one append may complete several frames, so nextMessage or nextCommand is to
 * be repeated until it returns NeedMore. Messages are cut by the length in their header, commands
 * by searching for the NUL.
 */
#include <playerremote/Framing.h>

#include <cstdio>
#include <cstring>

namespace LibPlayCore {

namespace {

void putChar(std::vector<uint8_t>& out, uint32_t c) {
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(static_cast<uint8_t>(c >> 8));
    out.push_back(static_cast<uint8_t>(c >> 16));
    out.push_back(static_cast<uint8_t>(c >> 24));
}

// Upper case is accepted too, though frameHeader writes only lower case; -1 marks a character that
// is no digit.
int hexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

} // namespace

std::wstring frameHeader(uint32_t n) {
    char text[32];
    std::snprintf(text, sizeof text, "%08x : ", n);
    return std::wstring(text, text + std::strlen(text));
}

std::vector<uint8_t> encodeCommandFrame(const std::wstring& text) {
    std::vector<uint8_t> out;
    out.reserve((text.size() + 1) * 4);
    for (wchar_t c : text)
        putChar(out, static_cast<uint32_t>(c));
    putChar(out, 0);
    return out;
}

std::vector<uint8_t> encodeMessageFrame(const std::wstring& text) {
    // The count includes the closing NUL: a text of 299 characters gives 300, written as 0000012c,
    // and an empty text gives 1, as nextMessage rejects 0.
    const std::wstring header = frameHeader(static_cast<uint32_t>(text.size() + 1));
    std::vector<uint8_t> out;
    out.reserve((header.size() + text.size() + 1) * 4);
    for (wchar_t c : header)
        putChar(out, static_cast<uint32_t>(c));
    for (wchar_t c : text)
        putChar(out, static_cast<uint32_t>(c));
    putChar(out, 0);
    return out;
}

void FrameAssembler::append(const void* data, size_t len) {
    const auto* p = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + len);
}

wchar_t FrameAssembler::charAt(size_t index) const {
    const uint8_t* p = m_bytes.data() + m_start + index * 4;
    return static_cast<wchar_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

void FrameAssembler::consume(size_t bytes) {
    m_start += bytes;
    // m_scanned counts from m_start, so it is void once m_start moves.
    m_scanned = 0;
    // Move the rest to the front once the consumed part dominates, so the buffer stays small.
    if (m_start == m_bytes.size()) {
        m_bytes.clear();
        m_start = 0;
    } else if (m_start > 65536 && m_start * 2 > m_bytes.size()) {
        m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(m_start));
        m_start = 0;
    }
}

FrameAssembler::Result FrameAssembler::nextMessage(std::wstring& text) {
    if (buffered() < kFrameHeaderBytes)
        return Result::NeedMore;
    // Eight digits reach ffffffff, whose byte count n * 4 needs more than 32 bits.
    uint64_t n = 0;
    for (size_t i = 0; i < 8; ++i) {
        const int v = hexValue(charAt(i));
        if (v < 0)
            return Result::BadHeader;
        n = n << 4 | static_cast<uint64_t>(v);
    }
    if (charAt(8) != L' ' || charAt(9) != L':' || charAt(10) != L' ' || n == 0)
        return Result::BadHeader;
    if (buffered() - kFrameHeaderBytes < n * 4)
        return Result::NeedMore;
    text.clear();
    for (size_t i = 0; i < n; ++i) {
        const wchar_t c = charAt(kFrameHeaderChars + i);
        if (c == 0)
            break;
        text.push_back(c);
    }
    // Skips all n characters even when the text ended at an earlier NUL, so that m_start lands on
    // the next header.
    consume((kFrameHeaderChars + n) * 4);
    return Result::Frame;
}

FrameAssembler::Result FrameAssembler::nextCommand(std::wstring& text) {
    const size_t chars = buffered() / 4;
    for (size_t i = m_scanned; i < chars; ++i) {
        if (charAt(i) == 0) {
            text.clear();
            text.reserve(i);
            for (size_t k = 0; k < i; ++k)
                text.push_back(charAt(k));
            consume((i + 1) * 4);
            return Result::Frame;
        }
    }
    // The next call resumes here instead of searching old characters again; an incomplete last
    // character is not counted.
    m_scanned = chars;
    return Result::NeedMore;
}

} // namespace LibPlayCore
