#include "TransferHelpers.h"

#include "VidFmt.h"

int GetBlackBurstFmt(int code) {
    int index = VidFmtIndexOfCode(code);
    if (index < 0)
        return -1;
    switch (g_vidFmt[index].rate) {
    case 60:
    case 30:
        return 0;
    case 50:
    case 25:
        return 1;
    default:
        return -1;
    }
}

int GetVideoDataSize(int width, int height, int sampleFormat, int, int layout) {
    long long w = width, h = height, bytes = 0;
    switch (sampleFormat) {
    case 0:
        bytes = layout == 0                    ? 2 * w * h
                : layout == 1                  ? 3 * w * h
                : (layout == 3 || layout == 4) ? 4 * w * h
                                               : 0;
        break;
    case 2:
        bytes = layout == 0   ? 4 * h * ((2 * w + 2) / 3)
                : layout == 1 ? 4 * w * h
                : layout == 3 ? (16 * w * h) / 3
                              : 0;
        break;
    case 4:
        bytes = layout == 0 ? 4 * w * h : layout == 1 ? 6 * w * h : 0;
        break;
    default:
        break;
    }
    return static_cast<int>((bytes + 1023) / 1024 * 1024);
}

std::int32_t MemMapUtilCtrl::Calc(std::int32_t blockSize) {
    std::uint32_t start = static_cast<std::uint32_t>(position) + static_cast<std::uint32_t>(size) +
                          static_cast<std::uint32_t>(gap);
    std::uint32_t align = static_cast<std::uint32_t>(alignment);
    std::uint32_t aligned = align ? (static_cast<std::uint32_t>(blockSize) + align - 1) & ~(align - 1)
                                  : static_cast<std::uint32_t>(blockSize);
    size = blockSize;
    gap = static_cast<std::int32_t>(aligned - static_cast<std::uint32_t>(blockSize));
    position = static_cast<std::int32_t>(start);
    std::uint32_t end = start + aligned;
    if (end > static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(length))
        position = base;
    return static_cast<std::int32_t>(end);
}
