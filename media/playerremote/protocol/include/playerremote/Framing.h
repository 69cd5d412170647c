// Frames of the worker protocol on the socket. Every character travels as one 32-bit little-endian
// unit. A command is its archive text and one NUL; a message is the header "%08x : " (N in lowercase
// hexadecimal: the characters after the header, NUL included), the archive text and one NUL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace LibPlayCore {

constexpr size_t kFrameHeaderChars = 11;
constexpr size_t kFrameHeaderBytes = kFrameHeaderChars * 4;

// Text as UTF-32LE bytes, with one NUL character appended.
std::vector<uint8_t> encodeCommandFrame(const std::wstring& text);
// Header, text and NUL as UTF-32LE bytes.
std::vector<uint8_t> encodeMessageFrame(const std::wstring& text);
// The header's characters for N ("0000012c : " for 300).
std::wstring frameHeader(uint32_t n);

// Collects the bytes of a byte stream and hands out every complete unit however the stream split or
// merged them. The buffer grows as bytes arrive and keeps what is not yet a whole unit.
class FrameAssembler {
public:
    enum class Result { Frame, NeedMore, BadHeader };

    void append(const void* data, size_t len);
    // A whole message frame: its text up to the first NUL goes to text and the frame leaves the buffer.
    // BadHeader when the first 11 characters are no "%08x : " header with N of at least 1; the stream
    // cannot be resynchronised then.
    Result nextMessage(std::wstring& text);
    // A whole command (text up to its NUL character), which leaves the buffer.
    Result nextCommand(std::wstring& text);
    size_t buffered() const { return m_bytes.size() - m_start; }

private:
    wchar_t charAt(size_t index) const; // index in characters from m_start
    void consume(size_t bytes);

    std::vector<uint8_t> m_bytes;
    size_t m_start = 0;
    size_t m_scanned = 0; // characters already searched for a NUL by nextCommand
};

} // namespace LibPlayCore
