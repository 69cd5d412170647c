#include "LibraryRoot.h"

#include <cmnfw/CommonFunction.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/IXMLLoader.h>
#include <j4sys.h>

#include <dirent.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

void LibraryRoot::SetUp() {
    j4sys_exit();
    j4sys_init();
    datatest::writeFile(base() + "/PathInfo.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<PathInfo>\n"
                                                  "  <Logo path=\"resources/Logos\"/>\n"
                                                  "  <Font path=\"resources/Fonts\"/>\n"
                                                  "  <TitlerTemplate path=\"resources/TitlerTemplates\"/>\n"
                                                  "</PathInfo>\n");
    fs::create_directories(sources());
}

void LibraryRoot::TearDown() {
    IPathManagerEx::clearUp();
    IXMLLoader::cleanUp();
    j4sys_exit();
}

std::wstring LibraryRoot::wide(const std::string& s) {
    return CommonFunction::stringToWstring(s);
}
std::string LibraryRoot::narrow(const std::wstring& s) {
    return CommonFunction::wstringToStringType(s);
}

namespace libtest {
namespace {

uint32_t crc32Of(const std::string& bytes) {
    uint32_t crc = 0xffffffffu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put32(std::string& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(char((v >> s) & 0xff));
}

void chunk(std::string& png, const char* type, const std::string& data) {
    put32(png, uint32_t(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    put32(png, crc32Of(body));
}

} // namespace

void writePng(const std::string& path, int width, int height, uint32_t argb) {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0); // filter: none
        for (int x = 0; x < width; ++x) {
            raw.push_back(char((argb >> 16) & 0xff));
            raw.push_back(char((argb >> 8) & 0xff));
            raw.push_back(char(argb & 0xff));
            raw.push_back(char((argb >> 24) & 0xff));
        }
    }
    // zlib stream of stored blocks.
    std::string z = "\x78\x01";
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        const bool last = pos + n >= raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(char(n & 0xff));
        z.push_back(char(n >> 8));
        z.push_back(char(~n & 0xff));
        z.push_back(char((~n >> 8) & 0xff));
        z += raw.substr(pos, n);
        pos += n;
        if (last)
            break;
    }
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);
    std::string ihdr;
    put32(ihdr, uint32_t(width));
    put32(ihdr, uint32_t(height));
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", "");
    datatest::writeFile(path, png);
}

void writeBmp(const std::string& path, int width, int height, uint32_t rgb) {
    const int rowBytes = (width * 3 + 3) & ~3;
    const uint32_t pixels = uint32_t(rowBytes * height);
    std::string bmp = "BM";
    auto le32 = [&](uint32_t v) {
        for (int s = 0; s < 32; s += 8)
            bmp.push_back(char((v >> s) & 0xff));
    };
    auto le16 = [&](uint16_t v) {
        bmp.push_back(char(v & 0xff));
        bmp.push_back(char(v >> 8));
    };
    le32(54 + pixels);
    le32(0);
    le32(54);
    le32(40);
    le32(uint32_t(width));
    le32(uint32_t(height));
    le16(1);
    le16(24);
    le32(0);
    le32(pixels);
    le32(2835);
    le32(2835);
    le32(0);
    le32(0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bmp.push_back(char(rgb & 0xff));
            bmp.push_back(char((rgb >> 8) & 0xff));
            bmp.push_back(char((rgb >> 16) & 0xff));
        }
        bmp.append(size_t(rowBytes - width * 3), '\0');
    }
    datatest::writeFile(path, bmp);
}

std::map<std::string, std::string> snapshot(const std::string& root) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string rel = fs::relative(it->path(), root).string();
        if (it->is_directory())
            out[rel] = "<dir>";
        else {
            const std::string bytes = datatest::readFile(it->path().string());
            out[rel] =
                std::to_string(bytes.size()) + " bytes #" + std::to_string(std::hash<std::string>()(bytes));
        }
    }
    return out;
}

std::vector<std::string> listing(const std::string& folder) {
    std::vector<std::string> out;
    DIR* d = opendir(folder.c_str());
    if (!d)
        return out;
    while (dirent* e = readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..")
            out.push_back(n);
    }
    closedir(d);
    return out;
}

std::string probe(const std::string& path) {
    std::string out =
        datatest::run("ffprobe -v error -select_streams v:0 -show_entries stream=width,height,pix_fmt "
                      "-of csv=p=0 '" +
                      path + "' 2>/dev/null");
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

bool haveFfmpeg() {
    int status = -1;
    datatest::run("command -v ffprobe >/dev/null && command -v ffmpeg >/dev/null", &status);
    return status == 0;
}

} // namespace libtest
