// Bounded UTF-8 <-> UTF-32 conversion without the locale.
#include <utf8conv/Utf8.h>

namespace utf8 {
namespace {

const wchar_t kReplacement = 0xFFFD;

// Decodes one sequence at data[i]; returns its length, or 0 when it is invalid.
size_t decodeOne(const unsigned char* p, size_t avail, char32_t& cp) {
    unsigned char c = p[0];
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    size_t n;
    char32_t min;
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
        min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
        min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (avail < n)
        return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((p[k] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[k] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

bool validScalar(char32_t cp) {
    return cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

size_t encodedLength(char32_t cp) {
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

// Writes one scalar's bytes at o; returns how many.
size_t encodeOne(char32_t cp, char* o) {
    if (cp < 0x80) {
        o[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        o[0] = static_cast<char>(0xC0 | (cp >> 6));
        o[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        o[0] = static_cast<char>(0xE0 | (cp >> 12));
        o[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        o[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    o[0] = static_cast<char>(0xF0 | (cp >> 18));
    o[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    o[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    o[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

// Both directions write into the output sized once (for the longest result, then cut to what was
// written, or to the exact length counted first) rather than growing it a character at a time: the
// framework converts every string of every call, candidate lists of hundreds included.
template <bool Replace> bool decode(const char* data, size_t len, std::wstring& out) {
    out.clear();
    if (!data)
        return len == 0;
    if (len > 0 && data[len - 1] == '\0')
        --len;
    // No more characters than bytes.
    out.resize(len);
    wchar_t* o = &out[0];
    size_t written = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    size_t i = 0;
    while (i < len) {
        if (p[i] < 0x80) {
            o[written++] = static_cast<wchar_t>(p[i++]);
            continue;
        }
        char32_t cp;
        size_t n = decodeOne(p + i, len - i, cp);
        if (n == 0) {
            if (!Replace) {
                out.clear();
                return false;
            }
            o[written++] = kReplacement;
            ++i;
            continue;
        }
        o[written++] = static_cast<wchar_t>(cp);
        i += n;
    }
    out.resize(written);
    return true;
}

// The bytes of len characters; kInvalid for a character that is no scalar value, unless Replace.
template <bool Replace> size_t encodedTotal(const wchar_t* data, size_t len) {
    size_t total = 0;
    for (size_t i = 0; i < len; ++i) {
        const auto cp = static_cast<char32_t>(data[i]);
        if (cp < 0x80) {
            ++total;
        } else if (validScalar(cp)) {
            total += encodedLength(cp);
        } else if (Replace) {
            total += encodedLength(kReplacement);
        } else {
            return kInvalid;
        }
    }
    return total;
}

template <bool Replace> size_t encodeInto(const wchar_t* data, size_t len, char* o) {
    size_t written = 0;
    for (size_t i = 0; i < len; ++i) {
        const auto cp = static_cast<char32_t>(data[i]);
        if (cp < 0x80)
            o[written++] = static_cast<char>(cp);
        else
            written += encodeOne(validScalar(cp) ? cp : static_cast<char32_t>(kReplacement), o + written);
    }
    return written;
}

template <bool Replace> bool encode(const wchar_t* data, size_t len, std::string& out) {
    out.clear();
    if (!data)
        return len == 0;
    const size_t total = encodedTotal<Replace>(data, len);
    if (total == kInvalid)
        return false;
    out.resize(total);
    encodeInto<Replace>(data, len, &out[0]);
    return true;
}

} // namespace

bool s2ws(const char* data, size_t len, std::wstring& out) {
    return decode<false>(data, len, out);
}
bool s2ws(const std::string& in, std::wstring& out) {
    return decode<false>(in.data(), in.size(), out);
}
bool ws2s(const wchar_t* data, size_t len, std::string& out) {
    return encode<false>(data, len, out);
}
bool ws2s(const std::wstring& in, std::string& out) {
    return encode<false>(in.data(), in.size(), out);
}

size_t encodedSize(const wchar_t* data, size_t len) {
    if (!data)
        return len == 0 ? 0 : kInvalid;
    return encodedTotal<false>(data, len);
}

size_t encodedSizeToNul(const wchar_t* data, size_t len, size_t& chars) {
    chars = 0;
    if (!data)
        return len == 0 ? 0 : kInvalid;
    size_t i = 0, total = 0;
    // One pass: the bytes up to the NUL, then only the check of the rest.
    for (; i < len; ++i) {
        const auto cp = static_cast<char32_t>(data[i]);
        if (cp == 0)
            break;
        if (cp < 0x80)
            ++total;
        else if (validScalar(cp))
            total += encodedLength(cp);
        else
            return kInvalid;
    }
    chars = i;
    for (; i < len; ++i)
        if (!validScalar(static_cast<char32_t>(data[i])))
            return kInvalid;
    return total;
}

size_t encodeTo(const wchar_t* data, size_t len, char* out) {
    return data ? encodeInto<false>(data, len, out) : 0;
}

std::wstring s2wsOrReplace(const std::string& in) {
    std::wstring out;
    decode<true>(in.data(), in.size(), out);
    return out;
}

std::string ws2sOrReplace(const std::wstring& in) {
    std::string out;
    encode<true>(in.data(), in.size(), out);
    return out;
}

size_t cutLength(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes)
        return text.size();
    size_t n = maxBytes;
    // Step back over continuation bytes so the cut falls before a lead byte.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

} // namespace utf8
