// The non-template half of the B-file layer: file names, logging, UTF-8 text in and out of files.
#include "BSXML.h"

#include <cmnfw/AtomicFile.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/Utf8.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

std::string BSXMLOldToBName(const std::string& oldPath) {
    if (oldPath.size() <= 4)
        return std::string();
    return oldPath.substr(0, oldPath.size() - 4) + "B.xml";
}

namespace bsxml_detail {

namespace {
struct Pointee {
    void* p;
    void (*destroy)(void*);
};
thread_local std::vector<Pointee> tUnfinished;
} // namespace

void pointeeConstructed(void* p, void (*destroy)(void*)) {
    tUnfinished.push_back({p, destroy});
}

void pointeeLoaded(void* p) {
    for (auto it = tUnfinished.begin(); it != tUnfinished.end(); ++it) {
        if (it->p == p) {
            tUnfinished.erase(it);
            return;
        }
    }
}

bool isUnfinishedPointee(const void* p) {
    for (const Pointee& x : tUnfinished)
        if (x.p == p)
            return true;
    return false;
}

void freeUnfinishedPointees() {
    std::vector<Pointee> left;
    left.swap(tUnfinished);
    for (const Pointee& x : left)
        x.destroy(x.p);
}

void log(const std::string& module, const std::string& text) {
    LOG_EVENT(module, 446, text, 3);
}

int writeText(const std::string& module, const std::string& path, const std::wstring& text, mode_t mode) {
    std::string bytes;
    if (!utf8::ws2s(text, bytes)) {
        log(module, "file:" + path + " exception:text is not encodable as UTF-8");
        return -3;
    }
    const int rc = writeFileAtomic(path, bytes, mode);
    if (rc == 0)
        return 0;
    // A missing or unusable folder means the file could not even be opened; anything later
    // (short write, fsync, close, rename) is a failure to complete the file.
    if (rc == -ENOENT || rc == -ENOTDIR) {
        log(module, "file:" + path + " exception:" + std::strerror(-rc));
        return -3;
    }
    log(module, "file:" + path + " exception in close");
    return -1;
}

bool readText(const std::string& path, std::wstring& text, std::string& reason) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = std::strerror(errno ? errno : ENOENT);
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        reason = "read error";
        return false;
    }
    if (!utf8::s2ws(bytes, text)) {
        reason = "invalid UTF-8";
        return false;
    }
    return true;
}

} // namespace bsxml_detail
