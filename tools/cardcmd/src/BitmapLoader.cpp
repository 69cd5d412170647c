// The bitmap loader of the frame-memory and logo commands: an uncompressed 24-bit Windows bitmap into
// a top-down image of 3- or 4-byte pixels. The pixel data is read in one piece; the 24-to-32-bit
// conversion of whole 32-pixel runs uses 256-bit byte shuffles when the processor has them.
#include <cardcmd/FrameMemory.h>

#include <immintrin.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Assembled byte by byte, lowest first, so neither the host's byte order nor the alignment of p
// matters: 36 0C 00 00 gives 0x0C36 = 3126.
std::uint32_t le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Works for any column count and reads nothing beyond 3 * columns, so LoadBmp falls back to it
// when a condition for rowShuffled is not met.
void rowBytewise(unsigned char* dst, const unsigned char* src, int columns) {
    for (int x = 0; x < columns; ++x) {
        dst[4 * x] = src[3 * x];
        dst[4 * x + 1] = src[3 * x + 1];
        dst[4 * x + 2] = src[3 * x + 2];
        dst[4 * x + 3] = 0;
    }
}

// 32 pixels per step: each 128-bit lane takes four pixels (12 of the 16 bytes loaded) and spreads
// them to B, G, R, 0. The source may be read up to 4 bytes past the row (the caller's slack).
__attribute__((target("avx2"))) void rowShuffled(unsigned char* dst, const unsigned char* src, int columns) {
    // An index with its top bit set (-128) makes the shuffle write 0, which yields the fourth
    // byte. The indices count within one 128-bit lane, so both halves carry the same pattern.
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128, 0,
                                            1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128);
    for (int x = 0; x < columns; x += 32) {
        const unsigned char* s = src + 3 * x;
        unsigned char* d = dst + 4 * x;
        for (int k = 0; k < 4; ++k) {
            // Each k converts 8 pixels, 24 source bytes to 32. The last load of a step starts at
            // 24 * 3 + 12 = 84 and takes 16 bytes, so it ends at 100 while the 32 pixels end at
            // 96.
            const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 24 * k));
            const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 24 * k + 12));
            const __m256i both = _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 32 * k), _mm256_shuffle_epi8(both, spread));
        }
    }
}

bool haveAvx2() {
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}

} // namespace

// Returns -2 to -5 when the arguments or the opening fail, with the image left as it was, and -1
// when the file is unsuitable or cut short, with the image set to zero. For 4-byte pixels, mode 0
// permits the shuffled conversion and any other value forces the bytewise one; the pixels come out
// the same.
int LoadBmp(const char* path, ImageRecord* image, int mode) {
    if (!image)
        return -2;
    const long long expected = static_cast<long long>(image->width) * image->height * image->bytesPerPixel;
    if (!image->buffer || image->width < 0 || image->height < 0 || image->size != expected) {
        printf("Invalid info %p %d for %lld (%d,%d)%d\n", static_cast<void*>(image->buffer), image->size,
               expected, image->width, image->height, image->bytesPerPixel);
        return -3;
    }
    if (image->bytesPerPixel != 3 && image->bytesPerPixel != 4) {
        printf("Not supported pixel bytes %d\n", image->bytesPerPixel);
        return -4;
    }
    FILE* f = path ? fopen(path, "rb") : nullptr;
    if (!f) {
        printf("Failed to open %s\n", path ? path : "(null)");
        return -5;
    }
    unsigned char fileHeader[14], info[40];
    unsigned char* data = nullptr;
    long long dataSize = 0;
    int fileWidth = 0, fileHeight = 0;
    bool ok = fread(fileHeader, 1, sizeof fileHeader, f) == sizeof fileHeader && fileHeader[0] == 'B' &&
              fileHeader[1] == 'M' && le32(fileHeader + 10) > 27;
    if (ok) {
        ok = fread(info, 1, sizeof info, f) == sizeof info;
        fileWidth = static_cast<std::int32_t>(le32(info + 4));
        // Read as signed: a negative height marks a top-down bitmap. It passes the upper limit
        // below but makes the pixel count negative, so the size check rejects it.
        fileHeight = static_cast<std::int32_t>(le32(info + 8));
        // A width below 1 is no picture at all (and would turn a top-down height into a positive size).
        ok = ok && le16(info + 12) == 1 && le16(info + 14) == 24 && fileWidth >= 1 && fileWidth <= 1920 &&
             fileHeight <= 1080 && le32(info + 16) == 0;
    }
    if (ok) {
        dataSize = static_cast<long long>(le32(fileHeader + 2)) - le32(fileHeader + 10);
        // Rows are taken as width * 3 bytes without padding, and the size from the header must
        // match exactly. 1920 x 1080 needs 6220800 bytes; a regular bitmap 5 pixels wide pads its
        // 15-byte rows to 16 and fails here.
        const long long pixels = static_cast<long long>(fileWidth) * fileHeight * 3;
        if (dataSize != pixels || dataSize < 0) {
            printf("Invalid size or offset %lld %lld\n", dataSize, pixels);
            ok = false;
        }
    }
    if (ok) {
        // Rounded up to 32 bytes, with 32 more: the shuffles read a little past the last pixel.
        const size_t rounded = static_cast<size_t>((dataSize + 31) / 32 * 32);
        void* p = nullptr;
        if (posix_memalign(&p, 32, rounded + 32) != 0) {
            printf("Failed to allocate buffer size %zu\n", rounded);
            ok = false;
        } else {
            data = static_cast<unsigned char*>(p);
            memset(data + dataSize, 0, rounded + 32 - static_cast<size_t>(dataSize));
        }
    }
    if (!ok) {
        memset(image->buffer, 0, static_cast<size_t>(image->size));
        printf("Not supported file\n");
        fclose(f);
        return -1;
    }

    const int columns = image->width < fileWidth ? image->width : fileWidth;
    const int rows = image->height < fileHeight ? image->height : fileHeight;
    const size_t rowBytes = static_cast<size_t>(image->width) * image->bytesPerPixel;
    // What the picture does not cover becomes zero: the whole image is cleared when the picture is
    // too narrow, otherwise just the rows below it.
    if (columns < image->width)
        memset(image->buffer, 0, static_cast<size_t>(image->size));
    else if (rows < image->height)
        memset(image->buffer + rowBytes * rows, 0, rowBytes * (image->height - rows));

    fseek(f, static_cast<long>(le32(fileHeader + 10)), SEEK_SET);
    // Started before the read, so the time printed covers reading as well as converting.
    const auto start = std::chrono::steady_clock::now();
    const size_t got = fread(data, 1, static_cast<size_t>(dataSize), f);
    auto micros = [&] {
        return static_cast<long long>(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
                .count());
    };
    if (got != static_cast<size_t>(dataSize)) {
        printf("read error %zu / %lld\n", got, dataSize);
        // With a narrower picture the whole image was cleared above; otherwise the covered rows
        // are cleared here, so the image is zero throughout either way.
        if (columns == image->width)
            memset(image->buffer, 0, rowBytes * rows);
        printf("RGB->RGBA convert mode=%d %lld micro seconds\n", mode, micros());
        printf("Not supported file\n");
        fclose(f);
        free(data);
        return -1;
    }
    const size_t fileRowBytes = static_cast<size_t>(fileWidth) * 3;
    // rowShuffled writes whole steps of 32 pixels and would run past the last column otherwise:
    // 1920 columns make 60 steps, 1900 go bytewise.
    const bool shuffled = image->bytesPerPixel == 4 && mode == 0 && columns % 32 == 0 &&
                          reinterpret_cast<std::uintptr_t>(image->buffer) % 32 == 0 && haveAvx2();
    for (int r = 0; r < rows; ++r) {
        // The file stores its bottom row first. With 1080 file rows and 600 image rows, image row
        // 0 comes from file row 1079 and row 599 from 480, so the top of a taller picture is kept.
        const unsigned char* src = data + fileRowBytes * (fileHeight - 1 - r);
        unsigned char* dst = image->buffer + rowBytes * r;
        if (image->bytesPerPixel == 3)
            memcpy(dst, src, static_cast<size_t>(columns) * 3);
        else if (shuffled)
            rowShuffled(dst, src, columns);
        else
            rowBytewise(dst, src, columns);
    }
    printf("RGB->RGBA convert mode=%d %lld micro seconds\n", mode, micros());
    fclose(f);
    free(data);
    return 0;
}
