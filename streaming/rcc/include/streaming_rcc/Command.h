// Remote-control commands: a parsed line becomes an internal command (answered by the server) or a
// streaming command (answered by the streaming command controller); the queue runs them one at a
// time on the command thread.
#pragma once

#include <streaming_rcc/RccServer.h>

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

class ICommand {
public:
    virtual ~ICommand() = default;
    virtual void execute() = 0;
    virtual uint64_t getID() = 0;
    virtual void* getReceiver() = 0;
    virtual std::vector<std::string> getParamList() = 0;
    virtual std::string getCmdName() = 0;
    virtual std::string getModuleName() = 0;
    virtual int getSocketFD() = 0;
    virtual std::string getReturnString() = 0;
    virtual void setReceiver(void* receiver) = 0;
    virtual void setParamList(std::vector<std::string> params) = 0;
    virtual void setCmdName(std::string name) = 0;
    virtual void setModuleName(std::string name) = 0;
    virtual void setSocketFD(int socket) = 0;
    virtual void setReturnString(std::string text) = 0;
};

// What executes streaming commands (the streaming command controller): it fills the reply text.
class IExtController {
public:
    virtual ~IExtController() = default;
    virtual int execute(ICommand* command) = 0;
    virtual void onReturn(unsigned long commandID, bool value) = 0;
    virtual void onReturn(unsigned long commandID, std::string text) = 0;
    virtual void onReturn(unsigned long commandID, int status) = 0;
    virtual void onReturn(unsigned long commandID, double value) = 0;
    virtual int initCmdDelegate() = 0;
    virtual void setRemoteControlCenterFactory(void* service) = 0;
};

class ExtControllerFactory {
public:
    // Identifier 1: the one streaming command controller, created on first use; 0 when *out was set.
    static int createInstance(int identifier, IExtController** out);
    static void cleanAllInstance();
    // The service is going away: the streaming command controller drops it once no command runs,
    // and streaming commands are refused from then on. Creates no controller.
    static void releaseService(void* service);
};

class BaseCommand : public ICommand {
public:
    BaseCommand();
    void execute() override;
    uint64_t getID() override { return mID; }
    void* getReceiver() override { return mpReceiver; }
    std::vector<std::string> getParamList() override { return mParams; }
    std::string getCmdName() override { return mName; }
    std::string getModuleName() override { return mModule; }
    int getSocketFD() override { return mSocket; }
    std::string getReturnString() override { return mReturn; }
    void setReceiver(void* receiver) override { mpReceiver = receiver; }
    void setParamList(std::vector<std::string> params) override { mParams = std::move(params); }
    void setCmdName(std::string name) override;
    void setModuleName(std::string name) override;
    void setSocketFD(int socket) override { mSocket = socket; }
    void setReturnString(std::string text) override { mReturn = std::move(text); }
    // The issuing session's serial (0 for emulated commands).
    void setSessionSerial(uint64_t serial) { mSerial = serial; }
    uint64_t getSessionSerial() const { return mSerial; }

    void sendReturn();

private:
    void* mpReceiver = nullptr;
    std::string mName;
    std::string mModule;
    std::string mReturn;
    int mSocket = 0;
    std::vector<std::string> mParams;
    uint64_t mID;
    uint64_t mSerial = 0;
    static uint64_t mui64CmdID;
    static std::mutex mCmdIDMutex;
};

class StreamingCommand : public BaseCommand {
public:
    void* getReceiver() override;
};

// What the session's own thread answers (a prompt for an empty line, the refusal of a line that is
// no command), queued behind the session's waiting commands so that it never comes out in front of
// their replies. An empty text sends the prompt alone.
class SessionReply : public BaseCommand {
public:
    SessionReply(int socket, uint64_t serial, std::string text);
    void execute() override;
};

class CommandParser {
public:
    static ICommand* parse(std::string line, int socket, uint64_t serial = 0);
    static bool isInternalCmdName(std::string name);
    static bool isNotImplCmdName(std::string name);
    static void EmulateCmd(std::string name, std::string parameter);
};

class CommandController : public RccBaseThread {
public:
    ~CommandController() override;
    void addCommand(ICommand* command);
    void removeCommandBySocket(int socket, uint64_t serial = 0);
    // Commands of that session (socket and serial) waiting to run.
    size_t queuedFor(int socket, uint64_t serial);
    // The lock under which every command runs, queued or emulated.
    static std::recursive_mutex& executionLock();

protected:
    unsigned fnRoutine() override;

private:
    std::deque<ICommand*> mQueue;
};
