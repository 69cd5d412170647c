/*
 * Logs in to a web streaming service over HTTP, lists the account's channels and turns the chosen
 * programme into the address to publish to. The list has to be fetched first: it creates the curl
 * handle, whose login cookies the later download reuses, and fills the name-to-id map that the
 * address lookup needs. Both operations go through a retry wrapper and a single-attempt method,
 * and their string argument returns either the result or an error text. The credentials, the map
 * and its flag are shared under mLock, which is released before any network call.
 */
#include <streaming_rcc/UstreamAccessor.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/IXMLLoader.h>
#include <streaming_capture/StreamingHelper.h>
#include <streaming_common/RccLog.h>

#include <j4sys_settings.h>

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;

// Turns negative once the deadline has passed; callers treat zero and below as no time left.
long remainingMs(Clock::time_point deadline) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
}

std::string setting(const char* key, const char* def) {
    char buf[512];
    if (j4sys_setting_get(key, def, buf, sizeof buf) < 0)
        return def;
    return buf;
}
} // namespace

// ---------------------------------------------------------------------------------------------------

bool HttpClient::Initialize(const std::string& proxy) {
    // Starting over with a new handle also drops the cookies of an earlier login.
    Uninitialize();
    curl_global_init(CURL_GLOBAL_ALL);
    mpCurl = curl_easy_init();
    if (!mpCurl)
        return false;
    curl_easy_setopt(mpCurl, CURLOPT_PROXY, proxy.c_str());
    curl_easy_setopt(mpCurl, CURLOPT_FOLLOWLOCATION, 1L);
    // Setting this option switches on curl's cookie engine, so cookies received by Login() are
    // sent again by Download().
    curl_easy_setopt(mpCurl, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(mpCurl, CURLOPT_WRITEFUNCTION, &HttpClient::write_data);
    // curl keeps this pointer, so the object must stay where it is for as long as the handle
    // lives.
    curl_easy_setopt(mpCurl, CURLOPT_WRITEDATA, &mBuffer);
    // Stops curl from using signals for timeouts, which matters in a program with several threads.
    curl_easy_setopt(mpCurl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(mpCurl, CURLOPT_CONNECTTIMEOUT_MS, UstreamAccessor::kConnectTimeoutMs);
    return true;
}

void HttpClient::Uninitialize() {
    // The handle guards the global cleanup as well, so a second call does nothing and cannot
    // release curl's global state twice.
    if (mpCurl) {
        curl_easy_cleanup(mpCurl);
        mpCurl = nullptr;
        curl_global_cleanup();
    }
}

size_t HttpClient::write_data(void* data, size_t size, size_t count, void* buffer) {
    if (buffer)
        static_cast<std::string*>(buffer)->append(static_cast<const char*>(data), size * count);
    // curl aborts the transfer if the count returned differs from the bytes it delivered, so the
    // full size is reported even when there is no buffer.
    return size * count;
}

void HttpClient::perform(long timeoutMs) {
    if (!mpCurl)
        return;
    // curl reads a timeout of 0 as no limit at all, so anything below 1 becomes 1 ms: 0 gives 1,
    // while 250 stays 250.
    curl_easy_setopt(mpCurl, CURLOPT_TIMEOUT_MS, timeoutMs < 1 ? 1L : timeoutMs);
    mResult = curl_easy_perform(mpCurl);
}

void HttpClient::Login(const std::string& base, const std::string& user, const std::string& password,
                       long timeoutMs) {
    // Cleared even without a handle, so an old answer is never taken for the result of this call.
    mBuffer.clear();
    if (!mpCurl)
        return;
    // Escaping keeps characters such as & and = from splitting the form: "a&b" is sent as "a%26b".
    char* u = curl_easy_escape(mpCurl, user.c_str(), static_cast<int>(user.size()));
    char* p = curl_easy_escape(mpCurl, password.c_str(), static_cast<int>(password.size()));
    mPostFields = std::string("username=") + (u ? u : "") + "&password=" + (p ? p : "");
    curl_free(u);
    curl_free(p);
    const std::string url = base + "/ajax/login.json";
    curl_easy_setopt(mpCurl, CURLOPT_URL, url.c_str());
    // curl does not copy the POST data, which is why it is kept in a member. The URL is copied, so
    // a local string is enough there.
    curl_easy_setopt(mpCurl, CURLOPT_POSTFIELDS, mPostFields.c_str());
    perform(timeoutMs);
}

void HttpClient::Download(const std::string& base, const std::string& id, long timeoutMs) {
    mBuffer.clear();
    if (!mpCurl)
        return;
    // The id becomes one path segment: a slash in it is sent as %2F and cannot add a level to the
    // path.
    char* e = curl_easy_escape(mpCurl, id.c_str(), static_cast<int>(id.size()));
    const std::string url = base + "/manage-show/advanced/fme.xml/" + (e ? e : "");
    curl_free(e);
    curl_easy_setopt(mpCurl, CURLOPT_URL, url.c_str());
    perform(timeoutMs);
}

bool HttpClient::WriteFile(const std::string& path) {
    FILE* f = fopen(path.c_str(), "wbe");
    if (!f)
        return false;
    const size_t n = fwrite(mBuffer.data(), 1, mBuffer.size(), f);
    // fclose() stands first so that it always runs, and because buffered data may fail to reach
    // the disk only at that point. An empty buffer counts as failure.
    return fclose(f) == 0 && n > 0 && n == mBuffer.size();
}

// ---------------------------------------------------------------------------------------------------

UstreamAccessor* UstreamAccessor::mpInstance = nullptr;
std::mutex UstreamAccessor::mInstanceMutex;

UstreamAccessor* UstreamAccessor::getInstance() {
    std::lock_guard<std::mutex> lock(mInstanceMutex);
    if (!mpInstance) {
        // If construction throws, the pointer stays null, so a later call tries again.
        try {
            mpInstance = new UstreamAccessor();
        } catch (...) {
            return nullptr;
        }
    }
    return mpInstance;
}

// Pointers handed out earlier become invalid here, so their users must be finished. The next
// getInstance() builds a new object without the old credentials or list.
void UstreamAccessor::cleanUp() {
    std::lock_guard<std::mutex> lock(mInstanceMutex);
    delete mpInstance;
    mpInstance = nullptr;
}

void UstreamAccessor::setUser(std::string user) {
    std::lock_guard<std::mutex> lock(mLock);
    mUser = std::move(user);
}
void UstreamAccessor::setPwd(std::string pwd) {
    std::lock_guard<std::mutex> lock(mLock);
    mPwd = std::move(pwd);
}
void UstreamAccessor::setProg(std::string prog) {
    std::lock_guard<std::mutex> lock(mLock);
    mProg = std::move(prog);
}
// The getters return copies made under the lock, so a caller can use the value while another
// thread sets a new one.
std::string UstreamAccessor::getUser() {
    std::lock_guard<std::mutex> lock(mLock);
    return mUser;
}
std::string UstreamAccessor::getPwd() {
    std::lock_guard<std::mutex> lock(mLock);
    return mPwd;
}
std::string UstreamAccessor::getProg() {
    std::lock_guard<std::mutex> lock(mLock);
    return mProg;
}
std::map<std::string, std::string> UstreamAccessor::getProgIdMap() {
    std::lock_guard<std::mutex> lock(mLock);
    return mProgIdMap;
}
// An unknown name gives an empty string and adds no entry to the map.
std::string UstreamAccessor::findProgId(std::string name) {
    std::lock_guard<std::mutex> lock(mLock);
    const auto it = mProgIdMap.find(name);
    return it == mProgIdMap.end() ? std::string() : it->second;
}

std::string UstreamAccessor::baseAddress() {
    // A configured address replaces the whole base, scheme included; the domain setting matters
    // only without one.
    const std::string configured = setting("streamingOutsideServiceAddress", "");
    if (!configured.empty())
        return configured;
    return "https://" + setting("streamingOutsideServiceDomain", "ustream.tv");
}

bool UstreamAccessor::getProgList(std::string& text) {
    // One deadline covers all three attempts. With a budget of 10000 ms, a first attempt that
    // takes 4000 leaves 6000 for the second.
    const auto deadline = Clock::now() + std::chrono::milliseconds(kOperationTimeoutMs);
    bool ok = false;
    for (int attempt = 0; attempt < 3 && !ok; ++attempt) {
        const long left = remainingMs(deadline);
        if (left <= 0)
            break;
        // The attempt appends names to the text, so an earlier error message must be removed
        // first.
        text.clear();
        ok = doGetProgList(text, left);
    }
    // Keeps the more specific message of the last attempt; the general one is used only when there
    // is none.
    if (!ok && text.empty())
        text = RccError::lookupErrMsg(6);
    return ok;
}

bool UstreamAccessor::doGetProgList(std::string& text, long timeoutMs) {
    {
        // The lock ends with this block because getUser() and getPwd() below take the same
        // non-recursive mutex. Clearing the list first means that a failed refresh leaves no
        // outdated ids behind.
        std::lock_guard<std::mutex> lock(mLock);
        mProgIdMap.clear();
        mHaveList = false;
    }
    const char* proxy = getenv("HTTP_PROXY");
    mHttp.Uninitialize();
    // getenv() gives null for an unset variable, and a std::string must not be built from null.
    if (!mHttp.Initialize(proxy ? proxy : "")) {
        text = RccError::lookupErrMsg(6);
        return false;
    }
    mHttp.Login(baseAddress(), getUser(), getPwd(), timeoutMs);
    const std::string answer = mHttp.GetString();
    if (answer.empty()) {
        text = RccError::lookupErrMsg(6);
        return false;
    }
    namespace pt = boost::property_tree;
    pt::ptree root;
    try {
        std::istringstream in(answer);
        pt::read_json(in, root);
    } catch (const std::exception&) {
        text = RccError::lookupErrMsg(8);
        return false;
    }
    if (const auto vars = root.get_child_optional("exposedVariables")) {
        const auto channels = vars->get_child_optional("userChannels");
        std::map<std::string, std::string> map;
        if (channels) {
            for (const auto& entry : *channels) {
                const std::string name = entry.second.get<std::string>("name", "");
                const std::string id = entry.second.get<std::string>("id", "");
                // The map and the text differ for duplicates: two channels "A" with ids 1 and 2
                // store only A with 1, but the text lists A twice.
                map.emplace(name, id); // the first channel of a name wins
                // Each name is preceded by a line break, so the list starts with one:
                // "\nnews\nsport".
                text += "\n" + name;
            }
        }
        if (!channels || channels->empty()) {
            text = RccError::lookupErrMsg(9);
            return false;
        }
        // The map is built in a local and moved in together with the flag, so other threads see
        // either no list or the complete one.
        std::lock_guard<std::mutex> lock(mLock);
        mProgIdMap = std::move(map);
        mHaveList = true;
        return true;
    }
    const std::string message = root.get<std::string>("error.message", "");
    // The service's own explanation is preferred; the general text covers an answer with neither
    // channels nor a message.
    text = message.empty() ? RccError::lookupErrMsg(8) : message;
    return false;
}

bool UstreamAccessor::getProgRtmpUrl(std::string& url) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(kOperationTimeoutMs);
    bool ok = false;
    for (int attempt = 0; attempt < 3 && !ok; ++attempt) {
        const long left = remainingMs(deadline);
        if (left <= 0)
            break;
        url.clear();
        ok = doGetProgRtmpUrl(url, left);
    }
    if (!ok && url.empty())
        url = RccError::lookupErrMsg(10);
    return ok;
}

bool UstreamAccessor::doGetProgRtmpUrl(std::string& url, long timeoutMs) {
    bool haveList;
    {
        // A short lock of its own, since getProg() and findProgId() each lock mLock again.
        std::lock_guard<std::mutex> lock(mLock);
        haveList = mHaveList;
    }
    const std::string prog = getProg();
    const std::string id = findProgId(prog);
    // Refuses before any network use when no list was fetched, no programme is chosen, or its name
    // is not in the list.
    if (!haveList || prog.empty() || id.empty()) {
        url = RccError::lookupErrMsg(11);
        return false;
    }
    mHttp.Download(baseAddress(), id, timeoutMs);
    if (mHttp.GetString().empty()) {
        url = RccError::lookupErrMsg(10);
        return false;
    }
    // A private folder and file: the programme name never becomes part of a path.
    const std::string base = GetJ4TempStreamingPath();
    std::string folder = (base.empty() ? std::string("/nonexistent") : base) + "/ustream.XXXXXX";
    // mkdtemp() replaces the X characters in place, hence the writable buffer, and creates a
    // folder only this user can enter. An empty base stops the test before the placeholder path is
    // tried.
    if (base.empty() || !mkdtemp(&folder[0])) {
        url = RccError::lookupErrMsg(13);
        return false;
    }
    std::string path = folder + "/fme.XXXXXX";
    const int fd = mkstemp(&path[0]);
    bool written = false;
    if (fd >= 0) {
        // Only the unique name is needed from mkstemp(); WriteFile() opens the file again by its
        // path.
        close(fd);
        printf("xml:[%s]\n", path.c_str());
        // Flushed so that the line appears at once even when stdout is a pipe and fully buffered.
        fflush(stdout);
        written = mHttp.WriteFile(path);
    }
    std::string address, stream;
    const bool parsed = written && parseXML(path, address, stream);
    // The file goes before the folder because rmdir() removes only empty folders. Both go before
    // the error checks, so the failure returns below do not leave them behind.
    if (fd >= 0)
        unlink(path.c_str());
    rmdir(folder.c_str());
    if (!written) {
        url = RccError::lookupErrMsg(13);
        return false;
    }
    if (!parsed) {
        url = RccError::lookupErrMsg(12);
        return false;
    }
    url = address + "/" + stream;
    return true;
}

bool UstreamAccessor::parseXML(const std::string& path, std::string& url, std::string& stream) {
    IXMLLoader* xml = IXMLLoader::getInstance();
    if (!xml || !xml->load(path))
        return false;
    // Each selection moves down from the node selected before it: root, then output, then rtmp.
    // The results are assigned only once all of them succeed.
    xml->selectRootNode();
    if (!xml->selectNode("output"))
        return false;
    if (!xml->selectNode("rtmp")) {
        LOG_EVENT(6, "StreamingComponent", 302, "%s Error\n", "parseXML");
        return false;
    }
    url = xml->getText("url");
    stream = xml->getText("stream");
    return true;
}
