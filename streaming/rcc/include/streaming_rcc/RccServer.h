// The remote-control text server: a telnet-compatible line protocol on 127.0.0.1 (port from the
// setting PORT, at most MAXSESSIONNUM sessions). One thread accepts, one thread per session reads
// lines, one command thread executes every command in turn and sends the reply to the session that
// issued it.
//
// Safeguards:
//  - only peers of this process's uid (or root) are served; any other connection is closed at once;
//  - lines are split at CR LF, CR NUL and LF wherever they fall in a received chunk, so two lines in
//    one write are two commands; a line is capped at kMaxLine bytes, a longer one is refused with
//    "381 invalid command" and the session goes on;
//  - a send waits at most kSendBound for the peer to take the bytes; a session that does not read
//    its replies is then closed (logged), so it cannot stall the command thread for the others;
//  - a session has at most kMaxQueued commands waiting; beyond that its reading pauses, so the
//    others' commands never queue behind a flood of one session's;
//  - a reply goes only to the session that issued the command: sessions carry a serial number
//    besides their socket, and the reply is sent under the session list's lock;
//  - queued and emulated commands run under one recursive lock, so they never overlap and a
//    command may run nested commands (the SAVE after each reply) on its own thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ICommand;
class CommandController;

class RccBaseThread {
public:
    RccBaseThread() = default;
    virtual ~RccBaseThread();
    RccBaseThread(const RccBaseThread&) = delete;
    RccBaseThread& operator=(const RccBaseThread&) = delete;

    bool start();
    // Sets the stop flag and lets the thread run on until it next looks at it.
    void stop();
    bool isStop();

protected:
    virtual unsigned fnRoutine() { return 0; }
    static unsigned ThreadEntry(void* self);
    // Releases the thread handle (a thread ending its own object calls this first).
    void releaseThread();

private:
    std::mutex mStopLock;
    bool mbStop = true;
    std::thread mThread;
};

class UserController {
public:
    static UserController* getInstance();
    static void cleanUp();
    // 0 and the name of a free slot given to the socket, 1 when none is free (name unchanged).
    int getDefaultUserName(int socket, std::string& name);
    int releaseDefaultUserName(int socket);

private:
    struct Slot {
        std::string name;
        int owner = 0;
    };
    void build();
    std::mutex mLock;
    bool mBuilt = false;
    std::vector<Slot> mSlots;
    size_t mCursor = 0;
    static UserController* mpUserController;
    static std::mutex mInstanceMutex;
};

class ClientReactor : public RccBaseThread {
public:
    static constexpr size_t kMaxLine = 4096;
    static constexpr std::chrono::milliseconds kSendBound{1000};
    static constexpr size_t kMaxQueued = 4;
    static constexpr int kSendBuffer = 65536;

    ClientReactor(CommandController* controller, std::string ip, int socket);
    ~ClientReactor() override;

    int send(const std::string& text);
    int sendWithoutPrompt(const std::string& text);
    void sendCmdHead();
    int getSocketFD() const { return mSocket; }
    uint64_t getSerial() const { return mSerial; }
    std::string getIP() const { return mIP; }
    std::string getUserName();
    std::string getUserNameAndIP();
    void setUserName(std::string name);
    void closeReactor();

protected:
    unsigned fnRoutine() override;

private:
    void sendTelnetServerRequest();
    void echoRequest();
    void checkOriginalString(const char* data, int length);
    void specialKeyCmdProcess();
    void NVTCmdProcess(const unsigned char* data, int length);
    void lineCompleted(bool endOnly);
    // Answers from the session's own thread, in turn behind its waiting commands (an empty text:
    // the prompt alone).
    void reply(const std::string& text);
    void socketCmdParser();
    int socketSend(const void* data, int length);
    void onClose();

    int mSocket;
    std::atomic<bool> mClosed{false};
    uint64_t mSerial;
    CommandController* mpController;
    std::string mLine;
    bool mOverlong = false;
    std::vector<std::string> mPending;
    const std::string mPrompt = "% ";
    std::string mIP;
    std::mutex mNameLock;
    std::string mUserName;
};

class Listener : public RccBaseThread {
public:
    explicit Listener(void* receiver) : mpReceiver(receiver) {}
    ~Listener() override;
    bool initialize();
    static bool isEnableToListen(int port);
    void notfiyAccept(int socket, std::string ip);
    // The port actually bound (0 before initialize succeeded).
    int boundPort() const { return mBoundPort; }

protected:
    unsigned fnRoutine() override;

private:
    int mSocket = -1;
    int mBoundPort = 0;
    void* mpReceiver;
};

class RemoteControlCenter {
public:
    static RemoteControlCenter* getInstance();
    virtual ~RemoteControlCenter();

    // Starts the command thread and the listener with the given service; only the first call acts.
    void init(void* service);
    void start();
    void onAccept(int socket, std::string ip);
    void addClient(ClientReactor* client);
    void removeClient(ClientReactor* client);
    ClientReactor* findClientReactor(int socket);
    bool isExceedMaxSessionNum();
    bool isUserNameInUse(std::string name);
    std::string getAllUsers(bool prefixFirst);
    Listener* getListener() { return mpListener; }

    // Runs f on the session of that socket and serial under the list's lock (the session cannot go
    // meanwhile); false when the session has gone.
    template <typename F> bool withClient(int socket, uint64_t serial, F f) {
        std::lock_guard<std::recursive_mutex> lock(mListLock);
        for (ClientReactor* c : mClients) {
            if (c->getSocketFD() == socket && (serial == 0 || c->getSerial() == serial)) {
                f(c);
                return true;
            }
        }
        return false;
    }

private:
    RemoteControlCenter();
    CommandController* mpCommandController = nullptr;
    Listener* mpListener = nullptr;
    std::recursive_mutex mListLock;
    std::list<ClientReactor*> mClients;
    bool mbInitialised = false; // under mInstanceMutex
    static RemoteControlCenter* mpRemoteControlCenter;
    static std::mutex mInstanceMutex;
};
