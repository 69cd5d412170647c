// Times the image toolkit's hot functions on one 1920 x 1080 grey picture and one UYVY picture of
// that size. --grey=PATH and --uyvy=PATH read them (raw, tightly packed) so that bench_kvo.py can
// time OpenCV on the very same pixels; without them the pictures are generated here.
#include <kvo/kvoImage.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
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

void report(benchmark::State& state) {
    state.counters["pictures"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void Gaussian7x7(benchmark::State& state) {
    Image dst(createKvoImage(kWidth, kHeight, 0)), tmp(createKvoImage(kWidth, kHeight, 0));
    for (auto _ : state)
        applyKvoFilterGaussianSSE7X7(dst.get(), grey(), tmp.get());
    report(state);
}
void Laplacian(benchmark::State& state) {
    Image dst(createKvoImage(kWidth, kHeight, KVO_PIXEL_TYPE_S16G));
    for (auto _ : state)
        applyKvoFilterLaplacianSSE3X3(dst.get(), grey());
    report(state);
}
void SobelMagnitude(benchmark::State& state) {
    Image dst(createKvoImage(kWidth, kHeight, KVO_PIXEL_TYPE_S16G));
    for (auto _ : state)
        applyKvoFilterSobelSSE3X3(dst.get(), grey());
    report(state);
}
void UyvyToRgba(benchmark::State& state) {
    Image dst(createKvoImage(kWidth, kHeight, KVO_PIXEL_TYPE_U8RGBA));
    for (auto _ : state)
        convertKvoImage(dst.get(), uyvy());
    report(state);
}
void ContrastStretch(benchmark::State& state) {
    Image dst(createKvoImage(kWidth, kHeight, 0));
    for (auto _ : state)
        adjustKvoImage(dst.get(), grey());
    report(state);
}
void Threshold(benchmark::State& state) {
    Image dst(createKvoImage(kWidth, kHeight, 0));
    for (auto _ : state)
        binalizeKvoImage(dst.get(), grey(), 128);
    report(state);
}
void HalfResize(benchmark::State& state) {
    Image dst(createKvoImage(kWidth / 2, kHeight / 2, 0));
    for (auto _ : state)
        resizeKvoImageHalf(dst.get(), grey());
    report(state);
}
void Median3(benchmark::State& state) {
    Image dst(createKvoImage(kWidth, kHeight, 0));
    for (auto _ : state)
        applyKvoFilterMedianNXN(dst.get(), grey(), 1);
    report(state);
}

BENCHMARK(Gaussian7x7)->Unit(benchmark::kMillisecond);
BENCHMARK(Laplacian)->Unit(benchmark::kMillisecond);
BENCHMARK(SobelMagnitude)->Unit(benchmark::kMillisecond);
BENCHMARK(UyvyToRgba)->Unit(benchmark::kMillisecond);
BENCHMARK(ContrastStretch)->Unit(benchmark::kMillisecond);
BENCHMARK(Threshold)->Unit(benchmark::kMillisecond);
BENCHMARK(HalfResize)->Unit(benchmark::kMillisecond);
BENCHMARK(Median3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("--grey=", 0) == 0)
            greyPath = a.substr(7);
        else if (a.rfind("--uyvy=", 0) == 0)
            uyvyPath = a.substr(7);
        else {
            std::fprintf(stderr, "kvo_bench: unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
