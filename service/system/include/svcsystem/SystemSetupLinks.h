// What the system setup service needs of its neighbours, each behind a small interface: the data
// registry's parts it touches, the switching logic, the hardware control thread's time code, the
// recording service's version link and the live state of the network interface. The defaults
// (makeDefault...) go to the back-end's singletons; tests hand in their own.
#pragma once

#include <payload/SceneCommonDefineNotices.h>
#include <payload/SystemSetupDef.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class INextSceneManager;
class ISystemSetup;
class IServiceDataListManager;
class IVideoTypeReceiver;

// The data registry as this service uses it.
class ISystemSetupDataLinks {
public:
    virtual ~ISystemSetupDataLinks() = default;
    virtual ISystemSetup* systemSetup() = 0;
    // A new, empty service-log list object (the caller owns it).
    virtual std::unique_ptr<IServiceDataListManager> newServiceDataList() = 0;

    // The programme and next scenes; null when they do not exist.
    virtual INextSceneManager* programScene() = 0;
    virtual INextSceneManager* nextScene() = 0;
    // The programme scene's on-air input: its background input when it has an effect, else its
    // selected input. -1 without a programme scene.
    virtual int programOnAirInput() = 0;
    virtual void copyProgramEmbeddedAudio(bool on) = 0;

    // Input-list kinds of the rename messages.
    enum ListKind { INPUT_LIST = 1, AUX_LIST = 2, TITLE1_LIST = 3, TITLE2_LIST = 4 };
    // Gives the first item of that list whose input is port the new name and saves the list; false
    // when the list does not exist, holds no item of that input, or could not be saved.
    virtual bool renameFirstItemOfInput(ListKind kind, int port, const std::wstring& name) = 0;
    virtual void updateInputNameMessage(SceneCommonDefine::tagSystemModifyInputName info) = 0;
    virtual void updateInputConnectMessage(SceneCommonDefine::tagSystemModifyConnect info) = 0;
    virtual void updateInputRemoteControlMessage(SceneCommonDefine::tagSystemRemoteControl info) = 0;
};

// The switching logic's enumerations (the switch controller builds them from the project lists).
class ISwitchLogicLink {
public:
    virtual ~ISwitchLogicLink() = default;
    virtual int getInputXptEnum(int inputID) = 0;
    virtual int getEmbeddedInputXptEnum(INextSceneManager* scene) = 0;
    virtual void getInputPortIDVectorForCameraTally(std::vector<int>& ports, INextSceneManager* scene,
                                                    int kind) = 0;
    virtual int getGPIOutData(INextSceneManager* program, INextSceneManager* next, int option) = 0;
};

// The hardware control thread's time code and its report of detected input formats.
class ITimeCodeLink {
public:
    virtual ~ITimeCodeLink() = default;
    virtual bool setTimeCode(SystemSetupDef::tagFreeRunTimeCode code) = 0;
    virtual void setLocalTime() = 0;
    virtual void registerSystemSetup(IVideoTypeReceiver* receiver, ISystemSetup* setup) = 0;
};

// The recording service's side that answers this service (its client id, then the library version).
class IRecordingVersionReceiver {
public:
    virtual ~IRecordingVersionReceiver() = default;
    virtual void setClientID(int id) = 0;
    virtual void getVersionCallBack(std::wstring version) = 0;
};

// The client of the recording service (interface 84) as this service uses it.
class IRecordingLink {
public:
    virtual ~IRecordingLink() = default;
    virtual void registerCallBack(IRecordingVersionReceiver* receiver) = 0;
    virtual void getVersion(int clientID) = 0;
    virtual void unregisterCallBack(int clientID) = 0;
};

// The state of the network interface as the network page needs it.
struct NetifState {
    bool read = false;
    bool ipv4Configured = false; // its IPv4 mode is not off
    bool ipv6Configured = false;
    bool linkUp = false;
};

struct SystemSetupLinks {
    std::shared_ptr<ISystemSetupDataLinks> data;
    std::shared_ptr<ISwitchLogicLink> switchLogic; // null: the switching logic is not there
    std::shared_ptr<ITimeCodeLink> timeCode;
    // Made on the first panel registration; null result: no recording service client.
    std::function<std::shared_ptr<IRecordingLink>()> makeRecordingLink;
    std::function<NetifState()> readNetif;
    // Hands a step to the thread the service's requests arrive on (the port-1000 worker), where the
    // network page's reads store and answer; null: the step runs on the thread that finished it.
    std::function<void(std::function<void()>)> post;
    // Bounds of the network page's gets: reading the live state (the interface, DNS, gateways, the
    // agent's objects), and applying the stored settings (which restarts the network).
    std::chrono::milliseconds readBound{10000};
    std::chrono::milliseconds applyBound{30000};
};

// The back-end's own links: the data registry, the hardware control thread, "eth0" through the
// system utility library. The switching logic, the recording client and the worker's poster come from
// their owners (setDefaultSwitchLogicMaker, setDefaultRecordingLinkMaker, setDefaultSystemSetupPoster)
// once they exist.
SystemSetupLinks makeDefaultSystemSetupLinks();
void setDefaultSwitchLogicMaker(std::function<std::shared_ptr<ISwitchLogicLink>()> maker);
void setDefaultRecordingLinkMaker(std::function<std::shared_ptr<IRecordingLink>()> maker);
// How the back-end's own links hand a step to its port-1000 worker (set by the process factory).
void setDefaultSystemSetupPoster(std::function<void(std::function<void()>)> post);
// The current project's system setup (data's systemSetup()), read from an older "SystemSetup.xml"
// whose time code follows the local time, presets the card's time code through timeCode; another
// project's setup read the same way (to compare it, or to import from it) leaves the running time code
// alone. Null links: the back-end's own (the registry, the hardware control thread). The back-end
// installs it before the data registry loads the current project.
void installSystemSetupLocalTime(std::shared_ptr<ITimeCodeLink> timeCode = nullptr,
                                 std::shared_ptr<ISystemSetupDataLinks> data = nullptr);
