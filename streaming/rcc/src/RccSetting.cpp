#include <streaming_rcc/RccSetting.h>

#include <cmnfw/AtomicFile.h>
#include <streaming_capture/StreamingHelper.h>

#include <boost/regex.hpp>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {
const char* const kInitial[][2] = {
    {"CAPTURE", "STOP"},  {"PUBLISHER", "STOP"}, {"ARCHIVE", "STOP"},
    {"URL", ""},          {"AFILE", ""},         {"AINPUT", "ZQM"},
    {"ACODEC", "AAC"},    {"ABITRATE", "96"},    {"ACBITRATE", "96"},
    {"ARATE", "48000"},   {"VINPUT", "ZQM"},     {"VCODEC", "H264"},
    {"VBITRATE", "800"},  {"VCBITRATE", "800"},  {"VRATE", "30"},
    {"VCRATE", "30"},     {"VWIDTH", "960"},     {"VVRATE", "5"},
    {"VESPEED", "800"},   {"VEBUFFER", "0"},     {"BUFFERTHRESHOLD", "64"},
    {"PROTOCOL", "RTMP"}, {"PORT", "4325"},      {"MAXSESSIONNUM", "8"},
};

// Lines end at "\n"; a text ending with "\n" yields one more, empty, line (as getline then eof).
template <typename F> bool eachLine(const std::string& text, bool withFinalEmpty, F take) {
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        take(text.substr(at, end - at));
        at = end + 1;
    }
    if (withFinalEmpty && !text.empty() && text.back() == '\n')
        take(std::string());
    return true;
}
} // namespace

RccSetting::RccSetting() {
    for (const auto& item : kInitial)
        mAttributes.emplace_back(item[0], item[1]);
}

void RccSetting::setAttribute(const char* name, std::string value) {
    if (!name)
        return;
    std::lock_guard<std::mutex> lock(mLock);
    for (auto& item : mAttributes) {
        if (item.name == name) {
            item.value = std::move(value);
            return;
        }
    }
}

std::string RccSetting::getAttribute(const char* name) {
    if (!name)
        return std::string();
    std::lock_guard<std::mutex> lock(mLock);
    for (const auto& item : mAttributes)
        if (item.name == name)
            return item.value;
    return std::string();
}

std::string RccSetting::toText() {
    std::lock_guard<std::mutex> lock(mLock);
    std::string text;
    for (const auto& item : mAttributes) {
        text += item.name;
        const int width = 15 - static_cast<int>(item.name.size());
        text += std::string(width < 1 ? 1 : static_cast<size_t>(width), ' ');
        text += item.value;
        text += '\n';
    }
    return text;
}

bool RccSetting::save(std::string path) {
    if (path.empty() || writeFileAtomic(path, toText(), 0600) != 0) {
        printf("Can't open file: %s \n", path.c_str());
        fflush(stdout);
        return false;
    }
    return true;
}

bool RccSetting::load(std::string path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        printf("Can't open file: %s\n", path.c_str());
        fflush(stdout);
        return false;
    }
    static const boost::regex line("^(\\S*)[ \\t]*(.*?)\\r?\\n?");
    bool result = false;
    std::string text;
    while (std::getline(in, text)) {
        if (text.empty())
            continue;
        boost::smatch m;
        if (boost::regex_match(text, m, line)) {
            setAttribute(m[1].str().c_str(), m[2].str());
            result = true;
        } else {
            result = false;
        }
    }
    return result;
}

bool RccSetting::loadstring(std::string text) {
    if (text.empty()) {
        printf("can't load string: %s \n", text.c_str());
        fflush(stdout);
        return false;
    }
    static const boost::regex line("^[0-9]*[ \\t]*(\\S*)[ \\t]*(.*?)\\r?\\n?");
    bool result = false;
    eachLine(text, true, [&](const std::string& l) {
        boost::smatch m;
        if (boost::regex_match(l, m, line)) {
            setAttribute(m[1].str().c_str(), m[2].str());
            result = true;
        } else {
            result = false;
        }
    });
    return result;
}

RccSettingImExporter* RccSettingImExporter::mpInstance = nullptr;
std::mutex RccSettingImExporter::mInstanceMutex;

RccSettingImExporter* RccSettingImExporter::getInstance() {
    static std::atomic<RccSettingImExporter*> ready{nullptr};
    if (RccSettingImExporter* p = ready.load(std::memory_order_acquire))
        return p;
    std::lock_guard<std::mutex> lock(mInstanceMutex);
    if (!mpInstance) {
        try {
            mpInstance = new RccSettingImExporter();
        } catch (...) {
            return nullptr;
        }
    }
    ready.store(mpInstance, std::memory_order_release);
    return mpInstance;
}

void RccSettingImExporter::cleanUp() {}

std::string rccLastDataPath() {
    const std::string folder = GetJ4TempStreamingPath();
    return folder.empty() ? std::string() : folder + "/LastData.sav";
}
