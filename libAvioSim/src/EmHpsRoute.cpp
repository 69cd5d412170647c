#include "EmHpsRoute.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace avsim {

namespace {

// The file: a 64-byte header (magic, sequence word, picture width and height) and the picture.
constexpr std::uint32_t MAGIC = 0x31535048; // "HPS1"
constexpr std::size_t HEADER_BYTES = 64;
constexpr std::size_t FILE_BYTES = HEADER_BYTES + EmHpsRoute::PICTURE_BYTES;
// A writer that finds another's write unfinished for this long takes over: a writer that died half
// way must not leave the picture frozen for every reader.
constexpr int WRITER_WAITS = 50;
constexpr auto WRITER_WAIT = std::chrono::milliseconds(1);
constexpr int READER_TRIES = 4;
constexpr auto READER_WAIT = std::chrono::microseconds(200);

struct Header {
    std::uint32_t magic;
    std::uint32_t sequence; // even: a whole picture (0: none yet); odd: a picture being written
    std::uint32_t width;
    std::uint32_t height;
};

// One mapping of the file per process and direction, remade when the root changes (tests move it).
struct Mapping {
    std::string path;
    unsigned char* base = nullptr;

    Header* header() const { return reinterpret_cast<Header*>(base); }
    unsigned char* picture() const { return base + HEADER_BYTES; }
    void reset() {
        if (base)
            munmap(base, FILE_BYTES);
        base = nullptr;
        path.clear();
    }
};

std::mutex gWriterMutex;
Mapping gWriter;
std::vector<unsigned char> gScaled; // the scaled frame, made before the picture is opened for writing
std::mutex gReaderMutex;
Mapping gReader;

bool mapForWriting(const std::string& path) {
    if (gWriter.base && gWriter.path == path)
        return true;
    gWriter.reset();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 &&
              (static_cast<std::size_t>(st.st_size) >= FILE_BYTES || ftruncate(fd, FILE_BYTES) == 0);
    void* base = ok ? mmap(nullptr, FILE_BYTES, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
    close(fd);
    if (base == MAP_FAILED)
        return false;
    gWriter.base = static_cast<unsigned char*>(base);
    gWriter.path = path;
    Header* h = gWriter.header();
    h->magic = MAGIC;
    h->width = EmHpsRoute::WIDTH;
    h->height = EmHpsRoute::HEIGHT;
    return true;
}

// The reader maps the file once it exists whole; until then the card shows black.
bool mapForReading(const std::string& path) {
    if (gReader.base && gReader.path == path)
        return true;
    gReader.reset();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    void* base = MAP_FAILED;
    if (fstat(fd, &st) == 0 && static_cast<std::size_t>(st.st_size) >= FILE_BYTES)
        base = mmap(nullptr, FILE_BYTES, PROT_READ, MAP_SHARED, fd, 0);
    close(fd);
    if (base == MAP_FAILED)
        return false;
    gReader.base = static_cast<unsigned char*>(base);
    gReader.path = path;
    return true;
}

void fillBlack(unsigned char* out) {
    for (std::size_t i = 0; i < EmHpsRoute::PICTURE_BYTES; i += 2) {
        out[i] = 0x80;     // U or V
        out[i + 1] = 0x10; // Y: video-range black
    }
}

inline int average(unsigned sum, unsigned n) {
    return static_cast<int>((sum + n / 2) / n);
}

} // namespace

std::string EmHpsRoute::path() {
    const char* root = std::getenv("QV_ROOT");
    if (!root || !*root)
        return std::string();
    return std::string(root) + "/run/avsim/hps_picture";
}

void EmHpsRoute::scale(const unsigned char* uyvy, int width, int height, unsigned char* out) {
    const std::size_t stride = static_cast<std::size_t>(width) * 2;
    // The source columns each picture column covers, worked out once per frame.
    int columns[WIDTH + 1];
    for (int x = 0; x <= WIDTH; ++x)
        columns[x] = x * width / WIDTH;
    for (int y = 0; y < HEIGHT; ++y) {
        const int sy0 = y * height / HEIGHT;
        const int sy1 = std::max(sy0 + 1, (y + 1) * height / HEIGHT);
        unsigned char* row = out + static_cast<std::size_t>(y) * WIDTH * 2;
        for (int p = 0; p < WIDTH / 2; ++p) {
            // Luma per picture pixel over the source pixels it covers; chroma per pixel pair over the
            // pair's source pixels, each taking the chroma of its own source pair.
            unsigned u = 0, v = 0, nc = 0;
            for (int k = 0; k < 2; ++k) {
                const int x = 2 * p + k;
                const int sx0 = columns[x];
                const int sx1 = std::max(sx0 + 1, columns[x + 1]);
                unsigned luma = 0, n = 0;
                for (int sy = sy0; sy < sy1; ++sy) {
                    const unsigned char* src = uyvy + static_cast<std::size_t>(sy) * stride;
                    for (int sx = sx0; sx < sx1; ++sx) {
                        luma += src[2 * sx + 1];
                        u += src[4 * (sx / 2)];
                        v += src[4 * (sx / 2) + 2];
                        ++n;
                    }
                }
                nc += n;
                row[4 * p + 1 + 2 * k] = static_cast<unsigned char>(average(luma, n));
            }
            row[4 * p] = static_cast<unsigned char>(average(u, nc));
            row[4 * p + 2] = static_cast<unsigned char>(average(v, nc));
        }
    }
}

bool EmHpsRoute::publish(const unsigned char* uyvy, int width, int height) {
    if (!uyvy || width < 2 || height < 1 || width % 2 != 0)
        return false;
    std::lock_guard<std::mutex> lock(gWriterMutex);
    const std::string file = path();
    if (file.empty())
        return false;
    gScaled.resize(PICTURE_BYTES);
    scale(uyvy, width, height, gScaled.data());
    if (!mapForWriting(file))
        return false;
    std::uint32_t* seq = &gWriter.header()->sequence;
    std::uint32_t s = __atomic_load_n(seq, __ATOMIC_ACQUIRE);
    for (int wait = 0;; ++wait) {
        if ((s & 1u) && wait < WRITER_WAITS) {
            std::this_thread::sleep_for(WRITER_WAIT);
            s = __atomic_load_n(seq, __ATOMIC_ACQUIRE);
            continue;
        }
        const std::uint32_t start = (s & 1u) ? s : s + 1;
        if (__atomic_compare_exchange_n(seq, &s, start, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) {
            s = start;
            break;
        }
    }
    std::memcpy(gWriter.picture(), gScaled.data(), PICTURE_BYTES);
    // Even again, never 0: 0 stays "nothing sent yet".
    std::uint32_t done = s + 1;
    if (done == 0)
        done = 2;
    __atomic_store_n(seq, done, __ATOMIC_RELEASE);
    return true;
}

bool EmHpsRoute::latest(unsigned char* out) {
    std::lock_guard<std::mutex> lock(gReaderMutex);
    const std::string file = path();
    if (file.empty() || !mapForReading(file)) {
        fillBlack(out);
        return true;
    }
    const std::uint32_t* seq = &gReader.header()->sequence;
    for (int t = 0; t < READER_TRIES; ++t) {
        if (t > 0)
            std::this_thread::sleep_for(READER_WAIT);
        const std::uint32_t before = __atomic_load_n(seq, __ATOMIC_ACQUIRE);
        if (before == 0) {
            fillBlack(out);
            return true;
        }
        if (before & 1u)
            continue;
        std::memcpy(out, gReader.picture(), PICTURE_BYTES);
        __atomic_thread_fence(__ATOMIC_ACQUIRE);
        if (__atomic_load_n(seq, __ATOMIC_RELAXED) == before)
            return true;
    }
    return false;
}

} // namespace avsim
