// Sound: audio_out plays a WAV file (or silence) into the switcher's HPS output as embedded audio,
// one frame per call with the board's samples-per-frame cadence; wav_conv turns a capture task's
// audio file into a 16-bit stereo WAV; level sets the console's log level.
#include <cardcmd/CCommandIf.h>
#include <cardcmd/CardCmd.h>
#include <cardcmd/Wav.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Moves 3-byte audio samples between WAV files, board records and capture files. For output,
// CmdAudioOut builds one record per frame in the shared DMA buffer, a header followed by four
// sample areas, and SendMetaAudio hands it to the video resource, trying again while the queue is
// full; the object's cadence state sets how many samples a frame carries. For conversion,
// CmdWavConv reads record after record into the same buffer and keeps the upper 16 bits of each
// sample. Both hold m_BufferLock while they work, so other users of the buffer wait.
constexpr int AUDIO_RECORD_SIZE = 24832;
// Room for one entry's samples: 2048 at 3 bytes each, more than the 2002 of the largest cadence
// row.
constexpr int AUDIO_AREA = 6144;
constexpr int AUDIO_ENTRIES = 4;
constexpr int TX_BUFFER_FULL = static_cast<int>(0x83000004);

// Handed to StartBasebandTx by address, so it lives as long as the program and not just for one
// command.
CallBackParam g_TxParam{};

// Bytes are placed by shifts, low byte first, so the layout does not depend on the host's byte
// order.
void put16(unsigned char* p, unsigned v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void put32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::uint32_t get32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The record's header: four entries of block type 0x11, each with the frame's data length.
int writeAudioHeader(unsigned char* record, int samples) {
    // 1602 samples give 4806 bytes. The cap keeps an entry inside its area, and the returned
    // length is the part of each area that callers fill or clear.
    int length = 3 * samples;
    if (length > AUDIO_AREA)
        length = AUDIO_AREA;
    memset(record, 0, 256);
    record[0] = AUDIO_ENTRIES;
    for (int i = 0; i < AUDIO_ENTRIES; ++i) {
        // Entries take 8 bytes each from offset 16, so the four end at 48, inside the 256 bytes
        // cleared above.
        unsigned char* e = record + 16 + 8 * i;
        e[0] = 0x11;
        put16(e + 6, static_cast<unsigned>(length));
    }
    return length;
}

void buildSilentAudio(unsigned char* record, int samples) {
    const int length = writeAudioHeader(record, samples);
    for (int i = 0; i < AUDIO_ENTRIES; ++i)
        memset(record + 256 + AUDIO_AREA * i, 0, static_cast<size_t>(length));
}

// The 36 is the 44-byte header less its first 8 bytes, and 192000 is 48000 sample pairs of 4 bytes
// a second. CmdWavConv calls this twice, with 0 to reserve the space and again with the final
// size.
void writeWavHeader(FILE* out, std::uint32_t dataBytes) {
    unsigned char h[44];
    memcpy(h, "RIFF", 4);
    put32(h + 4, dataBytes + 36);
    memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, 1);
    put16(h + 22, 2);
    put32(h + 24, 48000);
    put32(h + 28, 192000);
    put16(h + 32, 4);
    put16(h + 34, 16);
    memcpy(h + 36, "data", 4);
    put32(h + 40, dataBytes);
    fwrite(h, 1, sizeof h, out);
}

} // namespace

int NotifyTxAudioFunc(CallBackParam* /*param*/) {
    printf("NotifyTxAudioFunc\n");
    return -1;
}

int CCommandIf::CmdLevel(int argc, char** argv) {
    if (argc < 2) {
        printf("Current log level = %d\n", m_LogLevel.load());
        return 0;
    }
    if (strncmp(argv[1], "help", 4) == 0) {
        printf("%s [log level]\n", argv[0]);
        return 1;
    }
    // Text without leading digits gives level 0.
    const int level = static_cast<int>(strtol(argv[1], nullptr, 10));
    SetLogLevel(level);
    printf("Current log level = %d\n", level);
    return 0;
}

// Sends the record already built in m_DmaBuffer, so the caller must hold m_BufferLock. A full
// queue is tried up to ten more times, m_AudioRetry apart; another result is returned at once. If
// the queue stays full, that code comes back and, being nonzero, ends the caller's loop.
int CCommandIf::SendMetaAudio(J4Avio::IJ4AvioVideo* video, const char* what) {
    int result = video->SetMetaAudio(nullptr, m_DmaBuffer, 1, 0, nullptr, 0);
    if (result != TX_BUFFER_FULL) {
        printf("SetMetaAudio(%s) %x\n", what, static_cast<unsigned>(result));
        return result;
    }
    printf("SetMetaAudio(%s) %x buffer full\n", what, static_cast<unsigned>(result));
    for (int i = 0; i < 10 && result == TX_BUFFER_FULL; ++i) {
        std::this_thread::sleep_until(std::chrono::steady_clock::now() + m_AudioRetry);
        result = video->SetMetaAudio(nullptr, m_DmaBuffer, 1, 0, nullptr, 0);
    }
    return result;
}

int CCommandIf::CmdAudioOut(int argc, char** argv) {
    static const UsageOption options[] = {{"-file", "audio data file"}};
    if (argc >= 2 && strncmp(argv[1], "help", 4) == 0) {
        PrintUsage("audio_out ", options, 1);
        return 0;
    }
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i)
        if (strcmp(argv[i], "-file") == 0 && i + 1 < argc)
            path = argv[++i];
    const int board = SlotFromName("zqm");
    if (board < 0) {
        printf("Failed: cannot find ZQM\n");
        return 0;
    }
    boost::shared_ptr<J4Avio::IJ4AvioVideo> video =
        GetVideoResource(board, nullptr, 1, static_cast<int>(J4RSC_HPS));
    if (!video) {
        printf("Cannot open HPS\n");
        return 0;
    }
    // The record is built in the DMA buffer, which tasks and other commands share.
    std::lock_guard<std::mutex> lock(m_BufferLock);
    // The destructor frees the buffer and clears the pointer under this same lock, so the test
    // counts only once the lock is held.
    if (!m_DmaBuffer) {
        printf("Maybe exitting\n");
        return 0;
    }
    WavStream wav;
    WavInit(&wav);
    // Without a path, or with a file that cannot be opened, the command goes on with silence.
    const bool playing = path && WavOpen(&wav, path) == 0;
    // The cadence of the console's own format: the samples a frame of that format carries.
    SetAudioCadence(m_VideoFormat, m_ClockSetting);
    printf("ConfigTxMetaAudioMode %x\n", static_cast<unsigned>(video->ConfigTxMetaAudioMode(1, 0, 0)));
    const int started = video->StartBasebandTx(nullptr, nullptr, NotifyTxAudioFunc, &g_TxParam, -1, -1);
    printf("StartBasebandTx %x\n", static_cast<unsigned>(started));
    if (started == 0) {
        // The count comes from the current cycle position, and advance moves on after each send:
        // row 7 gives 1602, 1601, 1602, 1601, 1602 and then starts again.
        auto samples = [this] { return s_CadenceRows[m_Cadence.row][m_Cadence.position]; };
        auto advance = [this] { m_Cadence.position = (m_Cadence.position + 1) % 5; };
        if (playing) {
            buildSilentAudio(m_DmaBuffer, samples());
            unsigned char* areas[AUDIO_ENTRIES];
            for (int i = 0; i < AUDIO_ENTRIES; ++i)
                areas[i] = m_DmaBuffer + 256 + AUDIO_AREA * i;
            for (;;) {
                const int length = writeAudioHeader(m_DmaBuffer, samples());
                // A length of 4806 asks for 1602 samples. A negative return ends playback before
                // that frame is sent.
                if (WavReadSamples(&wav, AUDIO_ENTRIES, areas, length / 3) < 0)
                    break;
                const int sent = SendMetaAudio(video.get(), "WAV");
                advance();
                if (sent != 0)
                    break;
            }
        } else {
            // Silence has no end of its own, so it stops after 1000 frames or at the first failed
            // send.
            for (int frame = 0; frame < 1000; ++frame) {
                buildSilentAudio(m_DmaBuffer, samples());
                const int sent = SendMetaAudio(video.get(), "dmy");
                advance();
                if (sent != 0)
                    break;
            }
        }
    }
    WavClose(&wav);
    return 0;
}

int CCommandIf::CmdWavConv(int argc, char** argv) {
    static const UsageOption options[] = {{"-file", "source meta/audio binary file"}};
    const char* path = nullptr;
    for (int i = 1; i + 1 < argc; ++i)
        if (strcmp(argv[i], "-file") == 0) {
            path = argv[i + 1];
            break;
        }
    if (argc < 2 || strncmp(argv[1], "help", 4) == 0 || !path) {
        PrintUsage("wav_conv ", options, 1);
        return 0;
    }
    const std::string outPath = std::string(path) + ".wav";
    FILE* in = fopen(path, "rb");
    FILE* out = fopen(outPath.c_str(), "wb");
    if (!in || !out) {
        printf("Cannot open %s or %s\n", path, outPath.c_str());
        if (in)
            fclose(in);
        if (out)
            fclose(out);
        return 0;
    }
    // The records are read into the DMA buffer, which tasks and other commands share.
    std::lock_guard<std::mutex> lock(m_BufferLock);
    writeWavHeader(out, 0);
    std::vector<unsigned char> scratch(8192);
    std::uint32_t written = 0;
    // A short read of the head is the ordinary end of the input; records converted before any
    // break stay in the output.
    for (unsigned record = 0; m_DmaBuffer; ++record) {
        unsigned char head[16];
        if (fread(head, 1, sizeof head, in) != sizeof head)
            break;
        // This length includes the 16-byte head, hence the subtraction below. A value under 16
        // would wrap the unsigned result, so it is turned away first.
        const std::uint32_t length = get32(head + 4);
        const std::uint32_t metaLength = get32(head + 8);
        const std::uint32_t audioLength = get32(head + 12);
        const unsigned blocks = head[1];
        if (blocks == 0 || audioLength == 0 || length <= 16)
            break;
        const std::uint32_t payload = length - 16;
        if (payload > CARDCMD_DMA_BUFFER_SIZE) {
            printf("Record %u of %u bytes is longer than the transfer buffer: conversion ends\n", record,
                   static_cast<unsigned>(length));
            break;
        }
        if (fread(m_DmaBuffer, 1, payload, in) != payload)
            break;
        // Every offset comes from the file: the two blocks must lie inside the record just read.
        const std::uint64_t descriptors = metaLength;
        // The table has 8 bytes per block for an even number of blocks: 3 blocks and 4 blocks both
        // take 32 bytes.
        const std::uint64_t table = static_cast<std::uint64_t>((blocks + 1) / 2 * 2) * 8;
        if (descriptors + 8 > payload) {
            printf("Record %u: audio part outside the record: conversion ends\n", record);
            break;
        }
        const unsigned char* audio = m_DmaBuffer + descriptors;
        // Bytes 6 and 7 of the first descriptor hold the block length, the same place
        // writeAudioHeader puts it.
        const unsigned l = static_cast<unsigned>(audio[6] | audio[7] << 8);
        const unsigned samples = l / 3;
        const std::uint64_t block0 = descriptors + table;
        // The first block is padded to a multiple of 512: a length of 4806 puts the second block
        // 5120 bytes further on.
        const std::uint64_t block1 = block0 + (l + 511u) / 512u * 512u;
        // The second block ends last, so this one test covers both. The sums are 64-bit because
        // 32-bit values from the file could wrap.
        if (block1 + 3ull * samples > payload) {
            printf("Record %u: audio blocks outside the record: conversion ends\n", record);
            break;
        }
        const size_t bytes = static_cast<size_t>(samples) * 4;
        // The first 8192 bytes hold 2048 sample pairs. The length field has 16 bits, so growth
        // ends at 21845 pairs, or 87380 bytes.
        if (scratch.size() < bytes)
            scratch.resize(bytes);
        const unsigned char* left = m_DmaBuffer + block0;
        const unsigned char* right = m_DmaBuffer + block1;
        for (unsigned s = 0; s < samples; ++s) {
            // Samples are stored low byte first; skipping byte 0 keeps the upper 16 bits, so
            // 0x123456 becomes 0x1234.
            scratch[4 * s] = left[3 * s + 1];
            scratch[4 * s + 1] = left[3 * s + 2];
            scratch[4 * s + 2] = right[3 * s + 1];
            scratch[4 * s + 3] = right[3 * s + 2];
        }
        fwrite(scratch.data(), 1, bytes, out);
        written += static_cast<std::uint32_t>(bytes);
    }
    if (!m_DmaBuffer)
        printf("Maybe exitting\n");
    fseek(out, 0, SEEK_SET);
    writeWavHeader(out, written);
    fclose(out);
    fclose(in);
    return 0;
}
