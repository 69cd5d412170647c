// The commands the server answers itself: the listening port, the session's user name, restart,
// help, exit, the live-video service's credentials and programme with the fetch of its RTMP URL, and
// the buffer threshold.
#pragma once

#include <streaming_rcc/Command.h>

#include <string>

class InternalCommand;

struct _tagInternalCmdItem {
    std::string name;
    std::string alias;
    std::string param;
    void (InternalCommand::*handler)() = nullptr;
    int okCode = 0;
    std::string okText;
    int errCode = 0;
    std::string errText;
};

class InternalCommandTable {
public:
    static int getCmdTableSize();
    static const _tagInternalCmdItem& getCmdItem(int i);
    static const std::string& getHelpString();
};

class InternalCommand : public BaseCommand {
public:
    void execute() override;
    void* getReceiver() override { return this; }

    void executeLISTENCmd();
    void executeUSERCmd();
    void executeRESTARTCmd();
    void executeHELPCmd();
    void executeEXITCmd();
    void executeUUSERCmd();
    void executeUPASSCmd();
    void executeUGETPROGCmd();
    void executeUPROGCmd();
    void executeUGETURLCmd();
    void executeBufferThresholdCmd();

private:
    void dispatchCmd();
    bool findCmd(_tagInternalCmdItem& row);
    void executeNotImplCmd();
    std::string param() { return getParamList().empty() ? std::string() : getParamList()[0]; }
    _tagInternalCmdItem mItem;
};
