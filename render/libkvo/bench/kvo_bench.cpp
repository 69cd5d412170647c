// Times the image toolkit's hot functions on one 1920 x 1080 grey picture and one UYVY picture of
// that size. --grey=PATH and --uyvy=PATH read them (raw, tightly packed) so that bench_kvo.py can
// time OpenCV on the very same pixels; without them the pictures are generated here.
//
// --serve times slices for bench_kvo.py instead of running the benchmarks: each line "NAME CALLS" on
// standard input makes CALLS calls of that function and answers one line with the seconds of this
// thread's processor time they took (the benchmark library's timer), or "error" for a name it does
// not know or a count below 1. Each function's destinations are made, and written once, on its first
// slice, as the benchmark library's loop does before it times.
#include <kvo/kvoImage.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
std::string greyPath, uyvyPath;

struct Deleter {
    void operator()(kvoImage_t* image) const { releaseKvoImage(&image); }
};
using Image = std::unique_ptr<kvoImage_t, Deleter>;

Image load(const std::string& path, int type, uint32_t seed) {
    Image image(createKvoImage(kWidth, kHeight, type));
    size_t row = size_t(kWidth) * image->channels * image->bytes;
    std::vector<unsigned char> bytes(row * kHeight);
    bool read = false;
    if (!path.empty()) {
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            read = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
            std::fclose(f);
        }
        if (!read) {
            std::fprintf(stderr, "kvo_bench: cannot read %s\n", path.c_str());
            std::exit(2);
        }
    } else {
        for (unsigned char& b : bytes) {
            seed = seed * 1664525u + 1013904223u;
            b = static_cast<unsigned char>(seed >> 24);
        }
    }
    loadKvoImageData(image.get(), bytes.data(), kWidth, kHeight, kWidth);
    if (type == KVO_PIXEL_TYPE_U8YUV) // region copies skip this format: rows by hand
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(image->data + size_t(y) * image->step * 2, bytes.data() + y * row, row);
    return image;
}

const kvoImage_t* grey() {
    static Image image = load(greyPath, KVO_PIXEL_TYPE_U8G, 1);
    return image.get();
}
const kvoImage_t* uyvy() {
    static Image image = load(uyvyPath, KVO_PIXEL_TYPE_U8YUV, 2);
    return image.get();
}

// One function's calls on its own destinations: made once, then called for every iteration.
using Call = std::function<void()>;
struct Work {
    const char* name;
    Call (*make)();
};

std::shared_ptr<kvoImage_t> image(int w, int h, int type) {
    return std::shared_ptr<kvoImage_t>(createKvoImage(w, h, type), Deleter());
}

const Work kWork[] = {
    {"Gaussian7x7",
     [] {
         auto dst = image(kWidth, kHeight, 0), tmp = image(kWidth, kHeight, 0);
         return Call([=] { applyKvoFilterGaussianSSE7X7(dst.get(), grey(), tmp.get()); });
     }},
    {"Laplacian",
     [] {
         auto dst = image(kWidth, kHeight, KVO_PIXEL_TYPE_S16G);
         return Call([=] { applyKvoFilterLaplacianSSE3X3(dst.get(), grey()); });
     }},
    {"SobelMagnitude",
     [] {
         auto dst = image(kWidth, kHeight, KVO_PIXEL_TYPE_S16G);
         return Call([=] { applyKvoFilterSobelSSE3X3(dst.get(), grey()); });
     }},
    {"UyvyToRgba",
     [] {
         auto dst = image(kWidth, kHeight, KVO_PIXEL_TYPE_U8RGBA);
         return Call([=] { convertKvoImage(dst.get(), uyvy()); });
     }},
    {"ContrastStretch",
     [] {
         auto dst = image(kWidth, kHeight, 0);
         return Call([=] { adjustKvoImage(dst.get(), grey()); });
     }},
    {"Threshold",
     [] {
         auto dst = image(kWidth, kHeight, 0);
         return Call([=] { binalizeKvoImage(dst.get(), grey(), 128); });
     }},
    {"HalfResize",
     [] {
         auto dst = image(kWidth / 2, kHeight / 2, 0);
         return Call([=] { resizeKvoImageHalf(dst.get(), grey()); });
     }},
    {"Median3",
     [] {
         auto dst = image(kWidth, kHeight, 0);
         return Call([=] { applyKvoFilterMedianNXN(dst.get(), grey(), 1); });
     }},
};

void run(benchmark::State& state, const Work* work) {
    Call call = work->make();
    for (auto _ : state)
        call();
    state.counters["pictures"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

int serve() {
    std::map<std::string, Call> made;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string name;
        long calls = 0;
        in >> name >> calls;
        Call* call = nullptr;
        if (auto it = made.find(name); it != made.end())
            call = &it->second;
        else
            for (const Work& work : kWork)
                if (name == work.name) {
                    call = &made.emplace(name, work.make()).first->second;
                    (*call)(); // the destinations' first writing, outside every slice
                }
        if (!call || calls < 1) {
            std::cout << "error" << std::endl;
            continue;
        }
        double start = threadSeconds();
        for (long i = 0; i < calls; ++i)
            (*call)();
        double seconds = threadSeconds() - start;
        char answer[32];
        std::snprintf(answer, sizeof answer, "%.9f", seconds);
        std::cout << answer << std::endl;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bool slices = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("--grey=", 0) == 0)
            greyPath = a.substr(7);
        else if (a.rfind("--uyvy=", 0) == 0)
            uyvyPath = a.substr(7);
        else if (a == "--serve")
            slices = true;
        else {
            std::fprintf(stderr, "kvo_bench: unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    if (slices)
        return serve();
    for (const Work& work : kWork)
        benchmark::RegisterBenchmark(work.name, run, &work)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
