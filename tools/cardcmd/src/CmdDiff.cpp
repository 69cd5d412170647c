// Frame file comparison: a captured file against a reference of the same frame layout, frame by frame
// as 32-bit words, with leading target frames skipped until the capture lines up with the reference.
#include <cardcmd/CCommandIf.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr size_t TARGET_OFFSET = 0x800000;

struct Files {
    FILE* ref = nullptr;
    FILE* tar = nullptr;
    ~Files() {
        if (ref)
            fclose(ref);
        if (tar)
            fclose(tar);
    }
};

} // namespace

int CCommandIf::CmdDiffMez(int argc, char** argv) {
    return DiffFrames(argc, argv, 2073600);
}

int CCommandIf::CmdDiffNath(int argc, char** argv) {
    return DiffFrames(argc, argv, 2362880);
}

int CCommandIf::CmdDiffNath50(int argc, char** argv) {
    return DiffFrames(argc, argv, 2844160);
}

int CCommandIf::DiffFrames(int argc, char** argv, size_t frameSize) {
    if (argc < 3 || strncmp(argv[1], "help", 4) == 0) {
        printf("%s reference target\n", argv[0]);
        return 1;
    }
    std::lock_guard<std::mutex> lock(m_BufferLock);
    if (!m_DmaBuffer) {
        printf("Maybe exitting\n");
        return -1;
    }
    Files f;
    f.ref = fopen(argv[1], "rb");
    if (!f.ref) {
        printf("can't open ref(%s)\n", argv[1]);
        return 1;
    }
    f.tar = fopen(argv[2], "rb");
    if (!f.tar) {
        printf("can't open tar(%s)\n", argv[2]);
        return 1;
    }
    unsigned char* ref = m_DmaBuffer;
    unsigned char* tar = m_DmaBuffer + TARGET_OFFSET;
    int refCount = 0, tarCount = 0;
    // The next target frame: false (after the two lines) when it is missing or partial.
    auto readTarget = [&]() {
        if (fread(tar, 1, frameSize, f.tar) != frameSize) {
            printf("Err Read Target(%d)\n", tarCount);
            printf("NG Ref=%d Tar=%d End=%d\n", refCount + 1, tarCount, 0);
            return false;
        }
        ++tarCount;
        return true;
    };
    for (;;) {
        const size_t got = fread(ref, 1, frameSize, f.ref);
        if (got == 0) {
            if (refCount > 0) {
                printf("OK Ref=%d Tar=%d\n", refCount, tarCount);
                return 0;
            }
            printf("NG Ref=%d Tar=%d End=%d\n", 0, tarCount, 1);
            return 2;
        }
        if (got != frameSize) {
            printf("Err Read Ref(%d)\n", refCount);
            printf("NG Ref=%d Tar=%d End=%d\n", refCount, tarCount, 0);
            return 2;
        }
        if (!readTarget())
            return 2;
        // Frame sizes are multiples of 4: the word comparison covers every byte.
        bool equal = memcmp(ref, tar, frameSize) == 0;
        while (!equal && refCount == 0) {
            if (!readTarget())
                return 2;
            equal = memcmp(ref, tar, frameSize) == 0;
        }
        if (!equal) {
            printf("NG Ref=%d Tar=%d End=%d\n", refCount + 1, tarCount, 0);
            return 2;
        }
        ++refCount;
    }
}
