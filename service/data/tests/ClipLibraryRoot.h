// Fixture of the clip tests: a temporary data root whose "PathInfo.xml" places the MXF, VOD and
// clip-library folders, helpers for clip folders and descriptions, and a snapshot of the root.
#pragma once

#include "DataTestSupport.h"
#include "EncodeParam.h"
#include <cmnfw/CommonFunction.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/IXMLLoader.h>
#include <j4sys.h>
#include <ptclogrelay/PrintLog.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <utime.h>

class ClipLibraryRoot : public testing_support::TempRoot {
protected:
    void SetUp() override {
        j4sys_exit();
        j4sys_init();
        datatest::writeFile(base() + "/PathInfo.xml",
                            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<PathInfo>\n"
                            "  <MXF path=\"data/MXF\"/>\n"
                            "  <VOD path=\"data/VOD\"/>\n"
                            "  <Movie path=\"data/Movie\"/>\n"
                            "</PathInfo>\n");
        // Resolving a key creates its folder: done here, so that snapshots taken later see them.
        IPathManagerEx* paths = IPathManagerEx::getInstance();
        paths->getMXFsPath();
        paths->getVODsPath();
        paths->getMPMoviesPath();
    }
    void TearDown() override {
        PrintLog::cleanUp();
        IPathManagerEx::clearUp();
        IXMLLoader::cleanUp();
        j4sys_exit();
    }

    std::string base() const { return tempRoot.data().string() + "/defaultuser"; }
    std::string mxf() const { return base() + "/data/MXF"; }
    std::string vod() const { return base() + "/data/VOD"; }
    std::string movies() const { return base() + "/data/Movie"; }
    static std::wstring wide(const std::string& s) { return CommonFunction::stringToWstring(s); }
    static std::string xp(const std::string& file, const std::string& expr) {
        return datatest::xpath(file, expr);
    }

    // A description as the library writes it; attrs replace the defaults by "element@attribute".
    static std::string description(std::map<std::string, std::string> attrs = {},
                                   const std::string& leaveOut = std::string()) {
        std::map<std::string, std::string> a = {{"streaming@isEdit", "true"},
                                                {"property@Container", "mp4"},
                                                {"property@TotalBitRate", "6000"},
                                                {"video@Codec", "H.264"},
                                                {"video@BitRate", "5800"},
                                                {"video@FrameRate", "30"},
                                                {"video@FrameSizeWidth", "1280"},
                                                {"video@FrameSizeHeight", "720"},
                                                {"audio@Codec", "aac"},
                                                {"audio@BitRate", "128"},
                                                {"audio@SampleRate", "48000"}};
        for (auto& kv : attrs)
            a[kv.first] = kv.second;
        std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<root>\n";
        const char* elements[] = {"streaming", "property", "video", "audio"};
        const char* names[][5] = {{"isEdit"},
                                  {"Container", "TotalBitRate"},
                                  {"Codec", "BitRate", "FrameRate", "FrameSizeWidth", "FrameSizeHeight"},
                                  {"Codec", "BitRate", "SampleRate"}};
        for (int e = 0; e < 4; ++e) {
            if (leaveOut == elements[e])
                continue;
            out += std::string("  <") + elements[e];
            for (const char* n : names[e])
                if (n)
                    out += std::string(" ") + n + "=\"" + a[std::string(elements[e]) + "@" + n] + "\"";
            out += " />\n";
        }
        return out + "</root>\n";
    }

    // A clip folder folder/name with its description and, when given, a clip file of that many bytes.
    static void writeClip(const std::string& folder, const std::string& name, const std::string& ext,
                          long bytes = -1, const std::string& desc = description()) {
        datatest::writeFile(folder + "/" + name + "/VODinfo.xml", desc);
        if (bytes >= 0)
            datatest::writeFile(folder + "/" + name + "/" + name + ext, std::string(size_t(bytes), 'c'));
    }

    static void setYear(const std::string& file, int year) {
        struct tm t = {};
        t.tm_year = year - 1900;
        t.tm_mon = 5;
        t.tm_mday = 15;
        t.tm_hour = 12;
        t.tm_isdst = -1;
        struct utimbuf times;
        times.actime = times.modtime = mktime(&t);
        utime(file.c_str(), &times);
    }

    // Every path below the root (the log folder aside) with its contents (links: their target).
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> out;
        const std::filesystem::path logs = tempRoot.root() / "var/log";
        for (auto it = std::filesystem::recursive_directory_iterator(tempRoot.root());
             it != std::filesystem::recursive_directory_iterator(); ++it) {
            const std::filesystem::path& p = it->path();
            if (p.string().rfind(logs.string(), 0) == 0)
                continue;
            std::string value = "dir";
            if (it->is_symlink())
                value = "link:" + std::filesystem::read_symlink(p).string();
            else if (it->is_regular_file())
                value = datatest::readFile(p.string());
            out[p.string()] = value;
        }
        return out;
    }
};

// Encode parameters for creating clips.
inline LAStreamingDefine::_tagEncodeParam encodeParam(int videoCodec, int audioCodec) {
    ClipEncodeValues v;
    v.container = L"f4v";
    v.totalBitRate = 2128;
    v.videoCodec = videoCodec;
    v.videoBitRate = 2000;
    v.frameRate = 30;
    v.frameWidth = 1920;
    v.frameHeight = 1080;
    v.audioCodec = audioCodec;
    v.audioBitRate = 128;
    v.sampleRate = 48000;
    return makeEncodeParam(v);
}
