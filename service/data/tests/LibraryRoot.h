// Fixture of the resource-library tests (logos, fonts, user titler templates): a temporary data
// root whose "PathInfo.xml" places the three library folders, small picture files written without
// the picture library, and snapshots of a tree.
#pragma once

#include "DataTestSupport.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class LibraryRoot : public testing_support::TempRoot {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    std::string base() const { return tempRoot.data().string() + "/defaultuser"; }
    std::string logos() const { return base() + "/resources/Logos"; }
    std::string fonts() const { return base() + "/resources/Fonts"; }
    std::string templates() const { return base() + "/resources/TitlerTemplates"; }
    // Where the tests keep their source files (the stand-in for a USB medium).
    std::string sources() const { return tempRoot.data().string() + "/usb"; }
    static std::wstring wide(const std::string& s);
    static std::string narrow(const std::wstring& s);
};

namespace libtest {

// A PNG (8-bit RGBA, stored deflate blocks) or a 24-bit BMP of one colour.
void writePng(const std::string& path, int width, int height, uint32_t argb = 0xff2080c0);
void writeBmp(const std::string& path, int width, int height, uint32_t rgb = 0x40a060);
// Every path below root (relative): "<dir>", or a file's size and content hash.
std::map<std::string, std::string> snapshot(const std::string& root);
// Names of a folder's entries in the order the file system lists them (readdir).
std::vector<std::string> listing(const std::string& folder);
// "width,height,pix_fmt" of a picture as ffprobe reads it; empty when ffprobe cannot read it.
std::string probe(const std::string& path);
bool haveFfmpeg();

} // namespace libtest
