// The non-template half of the B-file layer: file names, logging, UTF-8 text in and out of files.
#include "BSXML.h"

#include <cmnfw/AtomicFile.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/LastError.h>
#include <cmnfw/RenameNoReplace.h>
#include <cmnfw/Utf8.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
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
    std::string bytes;
    if (!readStoredFile(path, kStoredDocumentLimit, bytes, reason))
        return false;
    if (!utf8::s2ws(bytes, text)) {
        reason = "invalid UTF-8";
        return false;
    }
    return true;
}

bool countsFit(const std::wstring& text, std::string& reason) {
    // A collection is read by first making room for the count it states: a count far past what the
    // document holds (a damaged or hand-edited file) would take the memory of the process. Each item of
    // every collection is an element "item" of its own; a file cut short states more than it holds, and
    // what it holds is still read as far as it goes, so only a count past twice their number (and a few
    // more) is refused.
    auto occurrences = [&](const wchar_t* what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    const size_t items = occurrences(L"<item>") + occurrences(L"<item ");
    const std::wstring open = L"<count>";
    for (size_t at = text.find(open); at != std::wstring::npos; at = text.find(open, at + 1)) {
        unsigned long long value = 0;
        bool digits = false;
        for (size_t i = at + open.size(); i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
            digits = true;
            value = value > 1000000000000ULL ? value : value * 10 + static_cast<unsigned>(text[i] - L'0');
        }
        if (digits && value > 2 * items + 64) {
            reason = "a count of " + std::to_string(value) + " is far more than the document's " +
                     std::to_string(items) + " items";
            return false;
        }
    }
    return true;
}

namespace {
const wchar_t kClosingTag[] = L"</boost_serialization>";

bool isSpace(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r';
}

} // namespace

bool settleInput(std::wistringstream& in) {
    bool ok = !in.fail();
    if (ok) {
        const std::wstring rest((std::istreambuf_iterator<wchar_t>(in)), std::istreambuf_iterator<wchar_t>());
        std::wstring::size_type b = 0, e = rest.size();
        while (b < e && isSpace(rest[b]))
            ++b;
        while (e > b && isSpace(rest[e - 1]))
            --e;
        ok = rest.compare(b, e - b, kClosingTag) == 0;
    }
    in.clear();
    in.str(kClosingTag);
    return ok;
}

bool present(const std::string& path) {
    struct stat st;
    return !path.empty() && (lstat(path.c_str(), &st) == 0 || errno != ENOENT);
}

std::string moveAside(const std::string& module, const std::string& path) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    struct tm utc;
    if (!gmtime_r(&now, &utc) || std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &utc) == 0)
        stamp[0] = '\0';
    const std::string base = path + ".failed-" + stamp;
    int rc = -EEXIST;
    std::string to;
    for (int n = 0; n < 100 && rc == -EEXIST; ++n) {
        to = n == 0 ? base : base + "." + std::to_string(n);
        rc = renameNoReplace(path, to);
    }
    if (rc != 0) {
        log(module, "file:" + path + " cannot be moved aside: " + std::strerror(-rc));
        return std::string();
    }
    log(module, "file:" + path + " unreadable, moved aside to " + to);
    return to;
}

namespace {
std::mutex gUnreadableMutex;
std::string gUnreadable;

std::string leaf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

void olderFileUsed(const std::string& unreadable, const std::string& older, const std::string& keptAs) {
    const std::string kept =
        keptAs.empty() ? std::string() : "; the unreadable file is kept as " + leaf(keptAs);
    LOG_USER_OPERATE("DataList", 300, "%s could not be read: the older %s was used in its place%s",
                     unreadable.c_str(), leaf(older).c_str(), kept.c_str());
    LOG_EVENT(3, "DataList", 300, "%s could not be read: the older %s was used in its place%s",
              unreadable.c_str(), leaf(older).c_str(), kept.c_str());
    if (LastError* last = LastError::getInstance())
        last->setLastError(SystemSetupDef::LAST_ERROR_RESTORED_FROM_BACKUP);
}

void noteUnreadable(const std::string& path) {
    std::lock_guard<std::mutex> lock(gUnreadableMutex);
    gUnreadable = path;
}

std::string takeUnreadable() {
    std::lock_guard<std::mutex> lock(gUnreadableMutex);
    std::string path;
    path.swap(gUnreadable);
    return path;
}

} // namespace bsxml_detail
