// The client of the outside live-video service: the account's user, password and programme, the
// programme list and the RTMP address of the selected programme.
#pragma once

#include <map>
#include <mutex>
#include <string>

class UstreamAccessor {
public:
    static UstreamAccessor* getInstance();
    static void cleanUp();

    void setUser(std::string user);
    void setPwd(std::string pwd);
    void setProg(std::string prog);
    std::string getUser();
    std::string getProg();
    // True and the programmes in the map; false and the error text in text.
    bool getProgList(std::string& text);
    std::map<std::string, std::string> getProgIdMap();
    // True and the RTMP URL of the selected programme; false and the error text.
    bool getProgRtmpUrl(std::string& url);

private:
    UstreamAccessor() = default;
    std::mutex mLock;
    std::string mUser, mPwd, mProg;
    std::map<std::string, std::string> mProgIdMap;
    static UstreamAccessor* mpInstance;
    static std::mutex mInstanceMutex;
};
