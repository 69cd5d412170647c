// The WAV reader: the header is printed field by field and checked, then samples are taken from a
// 1 MiB read buffer, refilled whenever its last byte has been taken.
#include <cardcmd/Wav.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr int WAV_BUFFER = 1048576;

std::uint32_t tag(const char* text) {
    std::uint32_t v;
    memcpy(&v, text, 4);
    return v;
}

std::uint32_t le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

bool refill(WavStream* s) {
    const size_t got = fread(s->buffer, 1, static_cast<size_t>(s->readLength), s->file);
    printf("Size = %d\n", static_cast<int>(got));
    s->valid = static_cast<int>(got);
    s->position = 0;
    return got > 0;
}

// Takes one byte: 1, or 0 when the refill after the buffer's last byte found the file exhausted (the
// byte is still taken, and the reading ends with it), or -1 when there was no byte.
int nextByte(WavStream* s, unsigned char* out) {
    if (s->position >= s->valid)
        return -1;
    *out = s->buffer[s->position++];
    return s->position < s->valid || refill(s) ? 1 : 0;
}

} // namespace

void WavInit(WavStream* stream) {
    stream->file = nullptr;
    stream->buffer = nullptr;
    stream->bufferSize = WAV_BUFFER;
    stream->readLength = WAV_BUFFER;
    stream->valid = 0;
    stream->position = 0;
    stream->header = WavHeader{};
}

int WavOpen(WavStream* stream, const char* path) {
    if (!path)
        return -1;
    FILE* f = fopen(path, "rb");
    if (!f)
        return -2;
    unsigned char raw[44] = {};
    const size_t got = fread(raw, 1, sizeof raw, f);
    WavHeader& h = stream->header;
    h.chunkId = le32(raw);
    h.chunkSize = le32(raw + 4);
    h.format = le32(raw + 8);
    h.subChunkId = le32(raw + 12);
    h.subChunkSize = le32(raw + 16);
    h.audioFormat = le16(raw + 20);
    h.numChannels = le16(raw + 22);
    h.sampleRate = le32(raw + 24);
    h.byteRate = le32(raw + 28);
    h.blockAlign = le16(raw + 32);
    h.bitsPerSample = le16(raw + 34);
    h.dataChunkId = le32(raw + 36);
    h.dataChunkSize = le32(raw + 40);
    printf("ChunkID=%x\n", h.chunkId);
    printf("ChunkSize=%d\n", static_cast<int>(h.chunkSize));
    printf("Format=%x\n", h.format);
    printf("SubChunkID=%x\n", h.subChunkId);
    printf("SubChunkSize=%d\n", static_cast<int>(h.subChunkSize));
    printf("AudioFormat=%x\n", h.audioFormat);
    printf("NumChannels=%d\n", h.numChannels);
    printf("SampleRate=%d\n", static_cast<int>(h.sampleRate));
    printf("ByteRate=%d\n", static_cast<int>(h.byteRate));
    printf("BlockAlign=%d\n", h.blockAlign);
    printf("BitsPerSample=%d\n", h.bitsPerSample);
    printf("DataChunkID=%x\n", h.dataChunkId);
    printf("DataChunkSize=%d\n", static_cast<int>(h.dataChunkSize));
    const char* refusal = nullptr;
    char text[64];
    if (got != sizeof raw || h.chunkId != tag("RIFF")) {
        refusal = "Cannot find RIFF";
    } else if (h.format != tag("WAVE")) {
        refusal = "Cannot find WAVE";
    } else if (h.subChunkId != tag("fmt ")) {
        refusal = "Cannot find fmt ";
    } else if (h.dataChunkId != tag("data")) {
        refusal = "Cannot find data";
    } else if (h.bitsPerSample != 8 && h.bitsPerSample != 16 && h.bitsPerSample != 24) {
        snprintf(text, sizeof text, "Bit per sample %d", h.bitsPerSample);
        refusal = text;
    } else if (h.numChannels != 2 && h.numChannels != 4) {
        snprintf(text, sizeof text, "Channels %d", h.numChannels);
        refusal = text;
    }
    if (refusal) {
        printf("%s\n", refusal);
        fclose(f);
        return -2;
    }
    stream->buffer = static_cast<unsigned char*>(malloc(WAV_BUFFER));
    if (!stream->buffer) {
        fclose(f);
        return -2;
    }
    stream->file = f;
    const int frameBytes = h.bitsPerSample / 8 * h.numChannels;
    stream->readLength = frameBytes * (WAV_BUFFER / frameBytes);
    stream->valid = static_cast<int>(fread(stream->buffer, 1, static_cast<size_t>(stream->readLength), f));
    stream->position = 0;
    return 0;
}

int WavReadSamples(WavStream* stream, int areas, unsigned char** pointers, int samples) {
    if (!stream || !pointers || !stream->file || !stream->buffer || areas < 1 || samples < 1)
        return -1;
    for (int a = 0; a < areas; ++a)
        if (!pointers[a])
            return -1;
    const int channels = stream->header.numChannels;
    const int bytes = stream->header.bitsPerSample / 8;
    for (int s = 0; s < samples; ++s) {
        for (int a = 0; a < areas; ++a) {
            unsigned char* d = pointers[a] + 3 * s;
            if (a >= channels) {
                d[0] = d[1] = d[2] = 0;
                continue;
            }
            unsigned char b[3] = {0, 0, 0};
            bool exhausted = false;
            int k = 0;
            for (; k < bytes && !exhausted; ++k) {
                const int got = nextByte(stream, &b[k]);
                if (got < 0)
                    return -10;
                exhausted = got == 0;
            }
            if (k < bytes)
                return -10; // the file ended inside the sample
            if (bytes == 1) {
                d[0] = 0;
                d[1] = 0;
                d[2] = static_cast<unsigned char>(b[0] ^ 0x80);
            } else if (bytes == 2) {
                d[0] = 0;
                d[1] = b[0];
                d[2] = b[1];
            } else {
                d[0] = b[0];
                d[1] = b[1];
                d[2] = b[2];
            }
            if (exhausted)
                return -10;
        }
    }
    return 0;
}

void WavClose(WavStream* stream) {
    if (stream->file)
        fclose(stream->file);
    stream->file = nullptr;
    free(stream->buffer);
    stream->buffer = nullptr;
    stream->valid = 0;
    stream->position = 0;
}
