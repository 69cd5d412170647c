// kvo-run: runs one named operation of the vision library on raw files, for checks by independent
// readers (Python with numpy and OpenCV).
//
//   kvo-run <operation> key=value ...
//
// Images are given as PATH:WIDTH:HEIGHT:TYPE. Sources (src=, src2=) are read tightly packed (WIDTH
// pixels per row); destinations (dst=, half=) start filled with the byte fill= (default 0) and are
// written whole, padding included: HEIGHT rows of step pixels, step = WIDTH rounded up to 16. The
// temporary (tmp=WIDTH:HEIGHT:TYPE) starts at 0. seed= seeds the process's rand() first. Key points
// and tables are printed on standard output. Exit status 2 for a usage error.
//
//   kvo-run mat            matrix commands on standard input (kvo_run_matrix.cpp)
#include <kvo/kvoImage.h>

#include "kvo_run_matrix.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// unique_ptr skips its deleter when it holds null, so an image that was never made needs no
// special handling.
struct ImageDeleter {
    void operator()(kvoImage_t* image) const { releaseKvoImage(&image); }
};
using Image = std::unique_ptr<kvoImage_t, ImageDeleter>;

// Ends the process with std::exit, so destructors of the callers' local objects do not run. File
// errors come here too and share status 2. Because it never returns, callers can go on as if their
// check had passed.
[[noreturn]] void usage(const std::string& why) {
    std::fprintf(stderr, "kvo-run: %s\n", why.c_str());
    std::exit(2);
}

// An empty field in the middle is kept, but one after a final separator is dropped: "a::b" gives
// three parts and "a:b:" gives two. Empty text gives none.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, sep))
        parts.push_back(part);
    return parts;
}

// Base 0 lets the prefix choose the notation: 0x10 is 16 and 010 is 8. Text left after the number,
// or a value that does not fit a long, is a usage error.
long number(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 0);
    if (errno != 0 || end == text.c_str() || *end != '\0')
        usage("not a number: " + text);
    return v;
}

// The whole text must be a number, but the range is not checked as in number(): 1e50 comes back as
// infinity, and strtof also accepts inf and nan.
float real(const std::string& text) {
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0')
        usage("not a number: " + text);
    return v;
}

struct Spec {
    std::string path;
    int width = 0, height = 0, type = 0;
};

// The number of parts must match exactly, so a path that itself contains a colon is refused.
Spec spec(const std::string& text, bool withPath) {
    std::vector<std::string> parts = split(text, ':');
    if (parts.size() != (withPath ? 4u : 3u))
        usage("bad image: " + text);
    Spec s;
    size_t i = 0;
    if (withPath)
        s.path = parts[i++];
    s.width = int(number(parts[i]));
    s.height = int(number(parts[i + 1]));
    s.type = int(number(parts[i + 2]));
    return s;
}

size_t pixelBytes(const kvoImage_t* image) {
    return size_t(image->channels) * size_t(image->bytes);
}

Image make(const Spec& s, int fill) {
    Image image(createKvoImage(s.width, s.height, s.type));
    // A failed creation ends the run here, so callers can use the returned image without testing
    // it.
    if (!image)
        usage("cannot create image");
    // memset keeps only the low byte of the fill value, so fill=300 sets bytes of 44.
    if (image->size > 0)
        std::memset(image->data, fill, size_t(image->size));
    return image;
}

Image readImage(const std::string& text) {
    Spec s = spec(text, true);
    Image image = make(s, 0);
    FILE* f = std::fopen(s.path.c_str(), "rb");
    if (!f)
        usage("cannot open " + s.path);
    // The file holds only the visible pixels while rows in memory start step pixels apart. For
    // width 20 at one byte per pixel, 20 bytes are read per row, rows start 32 bytes apart, and
    // the padding keeps the 0 from make().
    size_t rowBytes = size_t(s.width) * pixelBytes(image.get());
    for (int y = 0; y < s.height; ++y) {
        unsigned char* row = image->data + size_t(y) * image->step * pixelBytes(image.get());
        // A short row is an error, while bytes after the last row are ignored. The file is closed
        // first because usage() does not return.
        if (rowBytes > 0 && std::fread(row, 1, rowBytes, f) != rowBytes) {
            std::fclose(f);
            usage("short file " + s.path);
        }
    }
    std::fclose(f);
    return image;
}

void writeImage(const std::string& path, const kvoImage_t* image) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        usage("cannot write " + path);
    size_t n = size_t(image->size);
    bool ok = n == 0 || std::fwrite(image->data, 1, n, f) == n;
    // fclose stands on the left of && so that it runs even after a failed write. Its result counts
    // too, since buffered data may fail to reach the disk only at this point.
    ok = std::fclose(f) == 0 && ok;
    if (!ok)
        usage("cannot write " + path);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        usage("usage: kvo-run <operation> key=value ...");
    std::string op = argv[1];
    // This mode takes its commands from standard input, so it leaves before the key=value
    // arguments are parsed.
    if (op == "mat")
        return kvoRunMatrix();
    std::map<std::string, std::string> args;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        // Only the first equals sign splits, so a value may contain more of them. When a key is
        // repeated, the last value wins.
        size_t eq = a.find('=');
        if (eq == std::string::npos)
            usage("expected key=value: " + a);
        args[a.substr(0, eq)] = a.substr(eq + 1);
    }
    auto need = [&](const char* key) -> const std::string& {
        auto it = args.find(key);
        if (it == args.end())
            usage(std::string("missing ") + key + "=");
        return it->second;
    };
    // The lookup with [] happens only after count() has found the key, so it does not add an empty
    // entry for a missing option.
    auto num = [&](const char* key, long def) { return args.count(key) ? number(args[key]) : def; };
    if (args.count("seed"))
        std::srand(unsigned(number(args["seed"])));
    int fill = int(num("fill", 0));

    // The tables need no picture, so this branch comes before src= is required.
    if (op == "tables") {
        for (int k = 0; k < 216; ++k)
            std::printf("safe %d %d %d\n", KVO_COLOR_TABLE_SAFE[k][0], KVO_COLOR_TABLE_SAFE[k][1],
                        KVO_COLOR_TABLE_SAFE[k][2]);
        for (int k = 0; k < 64; ++k)
            std::printf("pseudo %d %d %d\n", KVO_COLOR_TABLE_PSEUDO[k][0], KVO_COLOR_TABLE_PSEUDO[k][1],
                        KVO_COLOR_TABLE_PSEUDO[k][2]);
        return 0;
    }
    if (op == "yape") {
        Image g = readImage(need("src"));
        Image l = readImage(need("src2"));
        long capacity = num("capacity", 100000);
        // At least one element is allocated so that data() points to real storage, while the
        // detector is still given the capacity as asked.
        std::vector<kvoKeypoint2DF32_t> points(size_t(capacity > 0 ? capacity : 1));
        kvoValue_s32 n =
            applyKvoDetectorKeypointYape(points.data(), kvoValue_s32(capacity), g.get(), l.get());
        // Nine significant digits are enough to read back exactly the same float.
        std::printf("count %d\n", n);
        for (kvoValue_s32 i = 0; i < n; ++i)
            std::printf("%.9g %.9g %d %d\n", points[size_t(i)].x, points[size_t(i)].y,
                        points[size_t(i)].score, points[size_t(i)].label);
        return 0;
    }

    Image src = readImage(need("src"));
    Spec dspec = spec(need("dst"), true);
    Image dst = make(dspec, fill);
    // Both stay null unless their option is given, and get() then hands the library a null pointer
    // for them.
    Image tmp, half;
    Spec hspec;
    if (args.count("tmp"))
        tmp = make(spec(args["tmp"], false), 0);
    if (args.count("half")) {
        hspec = spec(args["half"], true);
        half = make(hspec, fill);
    }
    kvoImage_t* d = dst.get();
    const kvoImage_t* s = src.get();
    if (op == "convert") {
        convertKvoImage(d, s);
    } else if (op == "adjust") {
        adjustKvoImage(d, s);
    } else if (op == "binalize") {
        binalizeKvoImage(d, s, kvoValue_s32(number(need("threshold"))));
    } else if (op == "adaptive") {
        binalizeKvoImageAdaptive(d, s, tmp.get());
    } else if (op == "noise") {
        applyKvoFilterNoise(d, s, kvoValue_s32(number(need("amplitude"))));
    } else if (op == "gauss5") {
        applyKvoFilterGaussian5X5_downsampling(d, half.get(), s, tmp.get());
    } else if (op == "gauss7") {
        applyKvoFilterGaussianSSE7X7_downsampling(d, half.get(), s, tmp.get());
    } else if (op == "laplacian") {
        applyKvoFilterLaplacian3X3(d, s);
    } else if (op == "sobel") {
        applyKvoFilterSobel3X3(d, s);
    } else if (op == "median") {
        applyKvoFilterMedianNXN(d, s, kvoValue_s32(number(need("n"))));
    } else if (op == "nearest") {
        resizeKvoImageNearest(d, s);
    } else if (op == "bilinear") {
        resizeKvoImageBilinear(d, s);
    } else if (op == "half") {
        resizeKvoImageHalf(d, s);
    } else if (op == "deborder") {
        resizeKvoImageDeborder(d, s, kvoValue_s32(number(need("size"))));
    } else if (op == "enborder") {
        resizeKvoImageEnborder(d, s, kvoValue_s32(number(need("size"))));
    } else if (op == "linear") {
        resizeLinerInterpolation(d, s);
    } else if (op == "area") {
        zero_order_hold_plus_ave(d, s);
    } else if (op == "mirror-h") {
        rotateKvoImageH(d, s);
    } else if (op == "mirror-v") {
        rotateKvoImageV(d, s);
    } else if (op == "mirror-vh") {
        rotateKvoImageVH(d, s);
    } else if (op == "warp") {
        std::vector<std::string> hs = split(need("h"), ',');
        // split() drops an empty last field, so nine numbers followed by a comma still count as
        // nine.
        if (hs.size() != 9)
            usage("h= takes nine numbers");
        float h[9];
        for (int i = 0; i < 9; ++i)
            h[i] = real(hs[size_t(i)]);
        rotateKvoImageHomography(d, s, h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7], h[8]);
    } else {
        usage("unknown operation " + op);
    }
    // Output is written only after the operation has run; an unknown operation name exits above
    // and leaves the destination file as it was.
    writeImage(dspec.path, d);
    if (half)
        writeImage(hspec.path, half.get());
    return 0;
}
