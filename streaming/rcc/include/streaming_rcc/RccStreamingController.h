// The streaming commands: the command and status tables, the dispatcher that turns one parsed
// command into one typed call of the remote-control service, the controller that writes the
// service's answer onto the command as its reply, and the result object through which the service
// answers.
#pragma once

#include <streaming_rcc/Command.h>
#include <streaming_rcc/RemoteControlService.h>

#include <map>
#include <string>

struct _tagCmdItem {
    std::string cmdName;
    std::string shortName;
    std::string paramPattern;
    int32_t paramType = 0; // 0 none, 1 boolean, 2 integer, 3 wide text, 4 double
    void (IRemoteControlService::*voidOp)(LAStreamingDefine::_tagRCCVoid) = nullptr;
    void (IRemoteControlService::*boolOp)(LAStreamingDefine::_tagRCCBool) = nullptr;
    void (IRemoteControlService::*int32Op)(LAStreamingDefine::_tagRCCInt32_t) = nullptr;
    void (IRemoteControlService::*wstringOp)(LAStreamingDefine::_tagRCCWstring) = nullptr;
    void (IRemoteControlService::*doubleOp)(LAStreamingDefine::_tagRCCDouble) = nullptr;
    int32_t okCode = 0;
    std::string okText;
    int32_t ngCode = -1;
    std::string ngText;
};

class CommandTable {
public:
    static int getCmdTableSize();
    static _tagCmdItem getCmdItem(int index);
    // The reply code and message of a status; -1 and "Unknown Error" for a status not in the table.
    static void getRCCReturnCodeAndMsg(int status, int& code, std::string& text);
};

class CmdDispatcher {
public:
    CmdDispatcher(IRemoteControlService* service, int clientID) : mpService(service), mClientID(clientID) {}
    void addCmd(_tagCmdItem& row);
    static std::string makeKeyOfMap(std::string word, std::string param);
    const _tagCmdItem* findCmdItem(std::string word, std::string param);
    int dispatch(ICommand* command);
    int execute(unsigned long commandID, std::string word);
    int execute(unsigned long commandID, std::string word, std::string param);
    std::string makeReturnMsg(ICommand* command, std::string text);
    std::string makeReturnMsg(ICommand* command, bool flag);
    std::string makeReturnMsg(ICommand* command, int status);
    std::string checkReturnMsg(ICommand* command, int status);
    static void getFileNotExsitErrorCode(ICommand* command, int status, int& code);
    size_t keyCount() const { return mMap.size(); }
    // Called under the command execution lock.
    void releaseService() { mpService = nullptr; }

private:
    template <typename R> R head(unsigned long commandID) const {
        R r;
        r.clientID = mClientID;
        r.originID = mClientID;
        r.commandID = commandID;
        return r;
    }
    std::map<std::string, _tagCmdItem> mMap;
    IRemoteControlService* mpService;
    int mClientID;
    const _tagCmdItem* mpCurrent = nullptr;
};

class StreamingCmdResult;

class BaseExtController : public IExtController {
public:
    static bool LockCommand() { return true; }
    static void UnLockCommand() {}
};

class RccStreamingController : public BaseExtController {
public:
    RccStreamingController() = default;
    ~RccStreamingController() override;
    int execute(ICommand* command) override;
    void onReturn(unsigned long commandID, bool value) override;
    void onReturn(unsigned long commandID, std::string text) override;
    void onReturn(unsigned long commandID, int status) override;
    void onReturn(unsigned long commandID, double value) override;
    int initCmdDelegate() override;
    void setRemoteControlCenterFactory(void* service) override;
    void setClientID(int id);
    // Under the command execution lock: a command that has started finishes with the service.
    void releaseService(void* service);

private:
    bool current(unsigned long commandID) const;
    IRemoteControlService* mpService = nullptr;
    StreamingCmdResult* mpResult = nullptr;
    ICommand* mpCommand = nullptr;
    CmdDispatcher* mpDispatcher = nullptr;
    int mClientID = -1;
};

class StreamingCmdResult : public IRemoteControlServiceCallBack, public IRemoteControlServiceNotify {
public:
    explicit StreamingCmdResult(RccStreamingController* controller) : mpController(controller) {}
    void getClientID(int id) override { mpController->setClientID(id); }
    void getLiveStatusCallBack(B r) override { mpController->onReturn(r.commandID, r.value); }
    void getVODStatusCallBack(B r) override { mpController->onReturn(r.commandID, r.value); }
    void getStreamingServerStatusCallBack(B r) override { mpController->onReturn(r.commandID, r.value); }
    void getProtocolCallBack(W r) override { text(r); }
    void getURLCallBack(W r) override { text(r); }
    void getVODFileCallBack(W r) override { text(r); }
    void getAudioInputCallBack(W r) override { text(r); }
    void getAudioCodecCallBack(W r) override { text(r); }
    void getMaxAudioBitrateCallBack(I r) override { number(r); }
    void getCurrentAudioBitrateCallBack(I r) override { number(r); }
    void getAudioSampleRateCallBack(I r) override { number(r); }
    void getVideoInputCallBack(W r) override { text(r); }
    void getVideoCodecCallBack(W r) override { text(r); }
    void getVideoBitrateCallBack(I r) override { number(r); }
    void getCurrentVideoBirateCallBack(I r) override { number(r); }
    void getMaxVideoFrameRateCallBack(D r) override { rate(r); }
    void getCurrentVideoFrameRateCallBack(D r) override { rate(r); }
    void getVVideoRateCallBack(I r) override { number(r); }
    void getCurrentVideoWidthCallBack(I r) override { number(r); }
    void getCurrentVESpeedCallBack(I r) override { number(r); }
    void getCommandValueListCallBack(LAStreamingDefine::_tagRCCCommandValueList& list) override;
    void getConnectionsListCallBack(LAStreamingDefine::_tagRCCConnectionsList r) override;
    void getRccSettingListCallBack(W r) override { text(r); }
    void setRccSettingListCallBack(W r) override { text(r); }

    void startLiveNotify(E r) override { status(r); }
    void stopLiveNotify(E r) override { status(r); }
    void startVODNotify(E r) override { status(r); }
    void stopVODNotify(E r) override { status(r); }
    void startCaptureNotify(E r) override { status(r); }
    void stopCaptureNotify(E r) override { status(r); }
    void setProtocolNotify(E r) override { status(r); }
    void setURLNotify(E r) override { status(r); }
    void setVODFileNotify(E r) override { status(r); }
    void setAudioInputNotify(E r) override { status(r); }
    void setAudioCodecNotify(E r) override { status(r); }
    void setMaxAudioBitrateNotify(E r) override { status(r); }
    void setCurrentAudioBitrateNotify(E r) override { status(r); }
    void setAudioSampleRateNotify(E r) override { status(r); }
    void setVideoInputNotify(E r) override { status(r); }
    void setVideoCodecNotify(E r) override { status(r); }
    void setMaxVideoBitrateNotify(E r) override { status(r); }
    void setCurrentVideoBitrateNotify(E r) override { status(r); }
    void setMaxVideoFrameRateNotify(E r) override { status(r); }
    void setCurrentVideoFrameRateNotify(E r) override { status(r); }
    void setVVideoRateNotify(E r) override { status(r); }
    void setCurrentVideoWidthNotify(E r) override { status(r); }
    void setLoadNotify(E r) override { status(r); }
    void setSaveNotify(E r) override { status(r); }

    // The LIST text of a settings list (26 lines, the last ended by a bare CR).
    static std::string listText(const LAStreamingDefine::_tagRCCCommandValueList& list);

private:
    void text(const W& r);
    void number(const I& r);
    void rate(const D& r);
    void status(const E& r) { mpController->onReturn(r.commandID, static_cast<int>(r.value)); }
    RccStreamingController* mpController;
};
