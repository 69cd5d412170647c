// A card user built against the card library's public headers only. Without arguments: lists the
// resource rows and the library's version lines, one per output line. With "rx <frames> <folder>":
// receives that many frames as the streaming capture does (a fetch at every second field) and writes
// what the card delivered into the folder for an independent reader: "rows.bgra" (the middle row of
// every picture), "audio.s16" (the sound, 16-bit stereo, frame after frame) and "frames.txt" (per
// frame: the header's sample count and the samples the audio area's descriptor gives).
#include <J4Avio/IJ4AvioLib.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::mutex gMutex;
std::condition_variable gCond;
int gSecondFields = 0;

int onVsync(CallBackParam* p) {
    if (p && (p->field & 1)) {
        std::lock_guard<std::mutex> lock(gMutex);
        ++gSecondFields;
        gCond.notify_all();
    }
    return 0;
}

int onRx(CallBackParam*) {
    return 0;
}

int receive(J4Avio::IJ4AvioLib& lib, std::vector<_J4AvioResource>& rows, int frames,
            const std::string& folder) {
    boost::shared_ptr<J4Avio::IJ4AvioVideo> video;
    boost::shared_ptr<J4Avio::IJ4AvioVSync> vsync;
    for (auto& r : rows) {
        if (!video && r.resourceType == J4RSC_TYPE_VIDEO && (r.direction & 1) && (r.capability & 0x4000))
            video = lib.OpenVideoResource(&r);
        if (!vsync && r.resourceType == J4RSC_TYPE_EVENT)
            vsync = lib.OpenVSyncResource(&r);
    }
    if (!video || !vsync) {
        std::printf("no receive resources\n");
        return 1;
    }
    CallBackParam rxParam{}, vsParam{};
    int ticket = 0;
    video->StartBasebandRx(onRx, &rxParam, ticket, 0, 0, 0, 0, -1, -1);
    vsync->SetFsync(onVsync, &vsParam, 1);
    FILE* rowsOut = std::fopen((folder + "/rows.bgra").c_str(), "wb");
    FILE* audioOut = std::fopen((folder + "/audio.s16").c_str(), "wb");
    FILE* framesOut = std::fopen((folder + "/frames.txt").c_str(), "w");
    if (!rowsOut || !audioOut || !framesOut)
        return 1;
    std::vector<unsigned char> rsz(J4AVIO_RSZ_AREA_SIZE), audio(J4AVIO_AUDIO_AREA_SIZE),
        meta(J4AVIO_META_AREA_SIZE);
    const std::size_t row = 960 * 4;
    int seen = 0, got = 0, failures = 0;
    while (got < frames && failures < 100) {
        {
            std::unique_lock<std::mutex> lock(gMutex);
            if (!gCond.wait_for(lock, std::chrono::seconds(2), [&] { return gSecondFields > seen; })) {
                ++failures;
                continue;
            }
            seen = gSecondFields;
        }
        RxDataInfo info{};
        info.rszData = rsz.data();
        info.audioData = audio.data();
        info.metaData = meta.data();
        int isEnd = 0, rest = 0;
        if (video->GetRxData(ticket, &info, &isEnd, &rest) != J4_SUCCESS) {
            ++failures;
            continue;
        }
        std::fwrite(rsz.data() + 270 * row, 1, row, rowsOut);
        const int length = audio[16 + 6] | (audio[16 + 7] << 8);
        const int samples = length / 3;
        for (int i = 0; i < samples; ++i) {
            const unsigned char* l = audio.data() + 256 + 3 * i;
            const unsigned char* r = audio.data() + 256 + 6144 + 3 * i;
            const unsigned char s[4] = {l[1], l[2], r[1], r[2]};
            std::fwrite(s, 1, 4, audioOut);
        }
        std::fprintf(framesOut, "%d %d\n", info.info.sampleNum[0], samples);
        ++got;
    }
    vsync->SetFsync(onVsync, &vsParam, 0);
    video->StopBasebandRx(ticket, -1, -1);
    std::fclose(rowsOut);
    std::fclose(audioOut);
    std::fclose(framesOut);
    std::printf("received %d frames\n", got);
    return got == frames ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    boost::shared_ptr<J4Avio::IJ4AvioLib> lib = CreateJ4AvioLib(_VFMT_1920_1080_60I);
    if (!lib) {
        std::printf("no library\n");
        return 1;
    }
    std::vector<_J4AvioResource> rows;
    if (lib->GetResourceList(&rows) != J4_SUCCESS)
        return 1;
    if (argc == 4 && std::string(argv[1]) == "rx")
        return receive(*lib, rows, std::atoi(argv[2]), argv[3]);
    for (const auto& r : rows)
        std::printf("row slot=%u index=%u type=%u device=%08x name=%.32s\n", r.slotNumber, r.index,
                    r.resourceType, r.deviceId, r.name);
    std::vector<std::string> version;
    if (lib->GetVersion(&version) != J4_SUCCESS)
        return 1;
    for (const auto& v : version)
        std::printf("version %s\n", v.c_str());
    return 0;
}
