// Runs the audio manager's split and merge on files, for the packet-layout check in Python.
//   audio_cli split <stream> <meta out> <audio out>     prints "foreign=<n> samples=<g0>,...,<g7>"
//   audio_cli merge <meta> <audio> <stream out> <row>    prints "f1=<n> f2=<n> audio=<n> present=<n>
//   samples=<n> errors=<n>"
#include "CAudioMng.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr size_t META_BYTES = 4096;
constexpr size_t AUDIO_BYTES = 256 + 2 * 32768;

std::vector<unsigned char> load(const char* path, size_t atLeast) {
    std::vector<unsigned char> data;
    if (FILE* f = fopen(path, "rb")) {
        unsigned char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
            data.insert(data.end(), buffer, buffer + n);
        fclose(f);
    }
    if (data.size() < atLeast)
        data.resize(atLeast, 0);
    return data;
}

bool save(const char* path, const unsigned char* data, size_t size) {
    FILE* f = fopen(path, "wb");
    if (!f)
        return false;
    bool ok = fwrite(data, 1, size, f) == size;
    return fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv) {
    CAudioMng mng(nullptr, nullptr);
    if (argc == 5 && strcmp(argv[1], "split") == 0) {
        std::vector<unsigned char> stream = load(argv[2], 0);
        std::vector<unsigned char> meta(META_BYTES), audio(AUDIO_BYTES);
        int samples[8];
        int foreign = mng.splitAudioMetaData(meta.data(), audio.data(), stream.data(), samples,
                                             static_cast<int>(stream.size()));
        if (!save(argv[3], meta.data(), meta.size()) || !save(argv[4], audio.data(), audio.size()))
            return 2;
        printf("foreign=%d samples=%d,%d,%d,%d,%d,%d,%d,%d\n", foreign, samples[0], samples[1], samples[2],
               samples[3], samples[4], samples[5], samples[6], samples[7]);
        return 0;
    }
    if (argc == 6 && strcmp(argv[1], "merge") == 0) {
        std::vector<unsigned char> meta = load(argv[2], META_BYTES), audio = load(argv[3], AUDIO_BYTES);
        VidFmtInfo info{};
        info.index = static_cast<std::uint8_t>(atoi(argv[5]));
        mng.SetVideoFormat(info);
        std::vector<unsigned char> out(CAudioMng::SLOT);
        AudioMergeInfo merged{};
        mng.mergeAudioMetaData(meta.data(), audio.data(), out.data(), merged);
        const size_t total = static_cast<size_t>(merged.field1Bytes + merged.field2Bytes + merged.audioBytes);
        if (!save(argv[4], out.data(), total))
            return 2;
        printf("f1=%d f2=%d audio=%d present=%u samples=%d errors=%d\n", merged.field1Bytes,
               merged.field2Bytes, merged.audioBytes, merged.groupPresent, merged.samples, merged.errors);
        return 0;
    }
    fprintf(stderr, "usage: audio_cli split <stream> <meta> <audio> | merge <meta> <audio> <stream> <row>\n");
    return 1;
}
