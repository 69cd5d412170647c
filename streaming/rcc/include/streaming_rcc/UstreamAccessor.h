// The client of the outside live-video service: it logs in with the account's user name and password,
// reads the account's programmes with their identifiers, downloads the encoder profile of the selected
// programme and takes its RTMP address and stream name from it.
//
// Safeguards:
//  - every request is bounded: 10 s to connect, and the three attempts of one operation share 30 s,
//    so a silent service cannot hold the command thread;
//  - answers are read with a JSON parser (a key search would take "id" out of "idx" or stop at a "}"
//    inside a name);
//  - the profile goes to a private file (mkstemp) in a fresh 0700 folder, never to a name built from
//    the programme name;
//  - the account data has a lock of its own (the settings listing reads it).
#pragma once

#include <map>
#include <mutex>
#include <string>

typedef void CURL;

class HttpClient {
public:
    HttpClient() = default;
    ~HttpClient() { Uninitialize(); }
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    bool Initialize(const std::string& proxy);
    void Uninitialize();
    // Each returns when the transfer ended or timeoutMs passed.
    void Login(const std::string& base, const std::string& user, const std::string& password, long timeoutMs);
    void Download(const std::string& base, const std::string& id, long timeoutMs);
    const std::string& GetString() const { return mBuffer; }
    bool WriteFile(const std::string& path);
    static size_t write_data(void* data, size_t size, size_t count, void* buffer);

private:
    void perform(long timeoutMs);
    CURL* mpCurl = nullptr;
    int mResult = 0;
    std::string mBuffer;
    std::string mPostFields;
};

class UstreamAccessor {
public:
    static constexpr long kConnectTimeoutMs = 10000;
    static constexpr long kOperationTimeoutMs = 30000;

    static UstreamAccessor* getInstance();
    static void cleanUp();

    void setUser(std::string user);
    void setPwd(std::string pwd);
    void setProg(std::string prog);
    std::string getUser();
    std::string getPwd();
    std::string getProg();
    // True and the programmes in the map; false and the error text in text.
    bool getProgList(std::string& text);
    std::map<std::string, std::string> getProgIdMap();
    // True and the RTMP URL of the selected programme; false and the error text.
    bool getProgRtmpUrl(std::string& url);
    std::string findProgId(std::string name);
    static bool parseXML(const std::string& path, std::string& url, std::string& stream);
    // The service's base address: system.conf's streamingOutsideServiceAddress, else https:// and
    // the live-video service's domain.
    static std::string baseAddress();

private:
    UstreamAccessor() = default;
    bool doGetProgList(std::string& text, long timeoutMs);
    bool doGetProgRtmpUrl(std::string& url, long timeoutMs);
    std::mutex mLock;
    std::string mUser, mPwd, mProg;
    bool mHaveList = false;
    std::map<std::string, std::string> mProgIdMap;
    HttpClient mHttp;
    static UstreamAccessor* mpInstance;
    static std::mutex mInstanceMutex;
};
