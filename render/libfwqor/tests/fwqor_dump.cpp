// Writes what a texture holds, for checks by independent readers. One run serves many jobs (one X
// server for all of them):
//   fwqor_dump 'src=pattern:18,w=1920,h=1080,interlace=1,buffers=2,buffer=1,from=host,out=/path/x.rgba' ...
//   src=file:<path> reads an image file; w and h are then the fallback size. from=texture uploads the
//   host buffer and reads the GL texture back (RGBA bytes); from=host writes the host buffer's rows
//   (RGBA, 1 byte per component, or 2 with fp16=1).
//   size=<path> prints "<result> <width> <height> <bytes per colour>" of the size query;
//   fp16table prints uint8ToFp16 of 0 to 255, one hexadecimal value a line.
#include <xvfb/GlContext.h>

#include <fwqor/Texture.h>
#include <fwqor/VideoTestImage.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::map<std::string, std::string> parse(const std::string& job) {
    std::map<std::string, std::string> kv;
    std::stringstream ss(job);
    std::string item;
    while (std::getline(ss, item, ',')) {
        const auto eq = item.find('=');
        if (eq != std::string::npos)
            kv[item.substr(0, eq)] = item.substr(eq + 1);
    }
    return kv;
}

uint32_t num(const std::map<std::string, std::string>& kv, const char* key, uint32_t def) {
    auto it = kv.find(key);
    return it == kv.end() ? def : static_cast<uint32_t>(std::strtoul(it->second.c_str(), nullptr, 0));
}

bool dump(const std::map<std::string, std::string>& kv) {
    Texture::TexArgs a;
    Texture::setDefaultValue(a);
    a.width = num(kv, "w", 1920);
    a.height = num(kv, "h", 1080);
    a.pitchInPix = a.width;
    a.isInterlaced = num(kv, "interlace", 0) != 0;
    a.isFp16 = num(kv, "fp16", 0) != 0;
    a.numBuffers = num(kv, "buffers", a.isInterlaced ? 2 : 1);
    const std::string src = kv.count("src") ? kv.at("src") : "";
    std::unique_ptr<Texture> t;
    if (src.compare(0, 8, "pattern:") == 0)
        t.reset(new Texture(static_cast<uint32_t>(std::strtoul(src.c_str() + 8, nullptr, 0)), a));
    else if (src.compare(0, 5, "file:") == 0)
        t.reset(new Texture(src.substr(5), a));
    else
        return false;
    const uint32_t buf = num(kv, "buffer", 0);
    std::vector<uint8_t> out;
    const size_t rowBytes = static_cast<size_t>(t->getWidth()) * t->getBytePerPix();
    if (kv.count("from") && kv.at("from") == "texture") {
        t->copyHostBufToGLTex(buf);
        out.resize(static_cast<size_t>(t->getWidth()) * t->getHeight() * 4);
        glBindTexture(GL_TEXTURE_2D, t->getGLTexID(buf));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        glBindTexture(GL_TEXTURE_2D, 0);
    } else {
        for (uint32_t y = 0; y < t->getHeight(); ++y) {
            const uint8_t* row = t->getAddress(buf) + static_cast<size_t>(y) * t->getPitch();
            out.insert(out.end(), row, row + rowBytes);
        }
    }
    std::ofstream f(kv.at("out"), std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    std::printf("%u %u\n", t->getWidth(), t->getHeight());
    return static_cast<bool>(f);
}

} // namespace

int main(int argc, char** argv) {
    xvfb::GlEnvironment env;
    env.SetUp();
    if (!xvfb::GlContext::main()) {
        std::fprintf(stderr, "fwqor_dump: %s\n", xvfb::XvfbEnvironment::skipReason().c_str());
        env.TearDown();
        return 77;
    }
    int rc = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string job = argv[i];
        if (job == "fp16table") {
            for (int v = 0; v < 256; ++v)
                std::printf("%04x\n", VideoTestImage::uint8ToFp16(static_cast<uint8_t>(v)));
        } else if (job.compare(0, 5, "size=") == 0) {
            uint32_t w = 0, h = 0, bpc = 0;
            const int r = VideoTestImage::getWidthHeightFromFile(job.substr(5), &w, &h, &bpc);
            std::printf("%d %u %u %u\n", r, w, h, bpc);
        } else if (!dump(parse(job))) {
            std::fprintf(stderr, "fwqor_dump: cannot do %s\n", job.c_str());
            rc = 1;
        }
        std::fflush(stdout);
    }
    env.TearDown();
    return rc;
}
