#include <wtqxutil/Wave.h>

#include <wtqx/util/assertion.h>

#include <cstring>

namespace util {
namespace wave {

char const WAVE_ID[4] = {'W', 'A', 'V', 'E'};
unsigned char const KSDATAFORMAT_SUBTYPE_PCM[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                    0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

namespace {

template <class T> T getLE(std::istream& in) {
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        int const c = in.get();
        assertion_check(in.good(), "successful get()");
        value |= static_cast<T>(static_cast<T>(static_cast<unsigned char>(c)) << (8 * i));
    }
    return value;
}

template <class T> void putLE(std::ostream& out, T value) {
    char bytes[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    out.write(bytes, sizeof bytes);
}

void getId(std::istream& in, char (&id)[4]) {
    in.read(id, 4);
    assertion_check(in.good(), "successful get()");
}

void skip(std::istream& in, std::streamoff count) {
    if (count == 0)
        return;
    in.seekg(count, std::ios_base::cur);
    assertion_check(!in.fail(), "successful seekg()");
}

void readFormat(std::istream& in, uint32_t size, RIFFChunk& h) {
    h.formatChunkSize = size;
    h.formatTag = getLE<uint16_t>(in);
    h.channels = getLE<uint16_t>(in);
    h.samplesPerSec = getLE<uint32_t>(in);
    h.avgBytesPerSec = getLE<uint32_t>(in);
    h.blockAlign = getLE<uint16_t>(in);
    h.bitsPerSample = getLE<uint16_t>(in);
    h.extensionSize = 0;
    h.validBitsPerSample = 0;
    h.channelMask = 0;
    std::memset(h.subFormat, 0, sizeof h.subFormat);
    if (size == 16)
        return;
    assertion_check(size >= 18, "valid format chunk size");
    h.extensionSize = getLE<uint16_t>(in);
    assertion_check(h.extensionSize + 18u == size, "valid format chunk extension size");
    if (h.extensionSize == 0)
        return;
    assertion_check(h.extensionSize >= 22, "valid format chunk extension size");
    h.validBitsPerSample = getLE<uint16_t>(in);
    h.channelMask = getLE<uint32_t>(in);
    in.read(reinterpret_cast<char*>(h.subFormat), 16);
    assertion_check(in.good(), "successful read()");
    skip(in, h.extensionSize - 22);
}

} // namespace

void createWaveHeader(unsigned short bitsPerSample, unsigned int samplesPerSec, unsigned short channels,
                      unsigned int frameCount, unsigned short formatTag, RIFFChunk& header) {
    std::memcpy(header.formType, WAVE_ID, 4);
    header.formatTag = formatTag;
    header.channels = channels;
    header.samplesPerSec = samplesPerSec;
    header.bitsPerSample = bitsPerSample;
    header.blockAlign = static_cast<uint16_t>(channels * (bitsPerSample / 8));
    header.avgBytesPerSec = header.blockAlign * samplesPerSec;
    if (formatTag == 0xFFFE) {
        header.extensionSize = 22;
        header.validBitsPerSample = bitsPerSample;
        header.channelMask = 0;
        std::memcpy(header.subFormat, KSDATAFORMAT_SUBTYPE_PCM, 16);
        header.formatChunkSize = 40;
    } else {
        header.extensionSize = 0;
        header.formatChunkSize = 18;
    }
    header.riffSize = header.formatChunkSize + 20 + frameCount * header.blockAlign;
}

boost::shared_ptr<RIFFChunk> readWaveHeader(std::istream& in) {
    std::streampos const start = in.tellg();
    char id[4] = {};
    in.read(id, 4);
    if (!in.good() || std::memcmp(id, "RIFF", 4) != 0) {
        in.clear();
        in.seekg(start);
        return boost::shared_ptr<RIFFChunk>();
    }
    boost::shared_ptr<RIFFChunk> header(new RIFFChunk);
    header->riffSize = getLE<uint32_t>(in);
    getId(in, header->formType);

    bool format = false;
    bool data = false;
    while (in.good()) {
        char chunk[4];
        getId(in, chunk);
        uint32_t const size = getLE<uint32_t>(in);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            readFormat(in, size, *header);
            format = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = true;
            break;
        } else {
            // Chunks are aligned to even sizes: an odd one is followed by a pad byte.
            skip(in, static_cast<std::streamoff>(size) + (size & 1));
        }
    }
    assertion_check(format, "format chunk present");
    assertion_check(data, "data chunk present");
    return header;
}

std::ostream& writeWaveHeader(std::ostream& out, RIFFChunk const& header) {
    out.write("RIFF", 4);
    putLE<uint32_t>(out, header.riffSize);
    out.write(header.formType, 4);
    out.write("fmt ", 4);
    assertion_check(header.extensionSize + 18u == header.formatChunkSize, "correct format chunk size");
    putLE<uint32_t>(out, header.formatChunkSize);
    putLE<uint16_t>(out, header.formatTag);
    putLE<uint16_t>(out, header.channels);
    putLE<uint32_t>(out, header.samplesPerSec);
    putLE<uint32_t>(out, header.avgBytesPerSec);
    putLE<uint16_t>(out, header.blockAlign);
    putLE<uint16_t>(out, header.bitsPerSample);
    putLE<uint16_t>(out, header.extensionSize);
    if (header.extensionSize != 0) {
        assertion_check(header.extensionSize == 22, "supported extension size");
        putLE<uint16_t>(out, header.validBitsPerSample);
        putLE<uint32_t>(out, header.channelMask);
        out.write(reinterpret_cast<char const*>(header.subFormat), 16);
    }
    out.write("data", 4);
    putLE<uint32_t>(out, header.riffSize - 20 - header.formatChunkSize);
    return out;
}

} // namespace wave
} // namespace util
