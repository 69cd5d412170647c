#include <svcipc/FactoryTables.h>

#include "IMediaDiscovererService.h"
#include "IMediaImporterService.h"
#include "IMediaPlayerService.h"
#include "IRecordingService.h"
#include "IStreamingService.h"
#include "ptclogrelay_server_stubs.h"
#include "svccontrol_client_stubs.h"
#include "svccontrol_server_stubs.h"
#include "svcfiles_server_stubs.h"
#include "svchardware_client_stubs.h"
#include "svchardware_server_stubs.h"
#include "svcmanagers_server_stubs.h"
#include "svcsystem_server_stubs.h"
#include <ptc/LTReceiver.h>
#include <ptc/Proxy.h>
#include <ptc/SocketRemoteSender.h>
#include <ptclogrelay/LogSender.h>
#include <svccontrol/AudioAccessController.h>
#include <svccontrol/AudioInputListController.h>
#include <svccontrol/AudioInstantStartController.h>
#include <svccontrol/AudioMixerController.h>
#include <svccontrol/AudioSetupController.h>
#include <svccontrol/InputController.h>
#include <svccontrol/MediaPlayController.h>
#include <svccontrol/NextVideoController.h>
#include <svccontrol/RecordingController.h>
#include <svccontrol/SnapShotController.h>
#include <svccontrol/StreamingController.h>
#include <svccontrol/SwitchLogicController.h>
#include <svcdata/IDataListManager.h>
#include <svcfiles/FileImportThread.h>
#include <svcfiles/FileManagerController.h>
#include <svcfiles/RemoteDeviceController.h>
#include <svchardware/CameraController.h>
#include <svchardware/HardwareReceivers.h>
#include <svcipc/CommonFactory.h>
#include <svcipc/MovieMediaLink.h>
#include <svcmanagers/AudioManager.h>
#include <svcmanagers/AuxManager.h>
#include <svcmanagers/CameraSsManager.h>
#include <svcmanagers/CurrentStatusManager.h>
#include <svcmanagers/EffectManager.h>
#include <svcmanagers/EncodeParamManager.h>
#include <svcmanagers/InputManager.h>
#include <svcmanagers/LogoManager.h>
#include <svcmanagers/MediaFileManager.h>
#include <svcmanagers/ProjectController.h>
#include <svcmanagers/ProjectManager.h>
#include <svcmanagers/SceneManager.h>
#include <svcmanagers/SourceManager.h>
#include <svcmanagers/StreamingManager.h>
#include <svcmanagers/SystemSettingManager.h>
#include <svcmanagers/TitlerManager.h>
#include <svcmanagers/TransManager.h>
#include <svcsystem/APPEventFilter.h>
#include <svcsystem/MessageCenter.h>
#include <svcsystem/PowerManager.h>
#include <svcsystem/ProjectDataManager.h>
#include <svcsystem/SystemSetupLinks.h>
#include <svcsystem/SystemSetupManager.h>
#include <svcsystem/UCSIPCResponder.h>
#include <svcsystem/UpdateManager.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace svcipc {

namespace {
// A service object as its adapter takes it: a pointer to the interface part.
template <typename Service, typename Interface> void* make() {
    return static_cast<Interface*>(new Service);
}

// The input controller is the process's one instance.
void* processInputController() {
    return static_cast<IInputController*>(InputController::getInstance());
}

// The controllers of the worker services take their proxies from the process factory, which stands
// in CommonFactory before the services are made.
void* makeRecordingController() {
    RecordingController::Parts p;
    p.registry = IDataListManager::getInstance();
    p.factory = CommonFactory::getInstance()->getFactoryInstance();
    return static_cast<IRecordingController*>(new RecordingController(p));
}

void* makeStreamingController() {
    StreamingController::Parts p;
    p.registry = IDataListManager::getInstance();
    p.factory = CommonFactory::getInstance()->getFactoryInstance();
    return static_cast<IStreamingController*>(new StreamingController(p));
}

void* makeMediaPlayController() {
    MediaPlayController::Parts p;
    p.registry = IDataListManager::getInstance();
    p.factory = CommonFactory::getInstance()->getFactoryInstance();
    return static_cast<IMediaPlayController*>(new MediaPlayController(p));
}

// The system-setup service's client of the recording service (its version): a proxy of its own,
// whose callbacks it receives through this link.
class RecordingLink : public IRecordingLink, public IRecordingServiceCallBack {
public:
    explicit RecordingLink(IRecordingService* service) : mService(service) {}
    void registerCallBack(IRecordingVersionReceiver* receiver) override {
        mReceiver = receiver;
        mService->registerCallBack(static_cast<IRecordingServiceCallBack*>(this));
    }
    void getVersion(int clientID) override {
        RecordingServiceDefine::_tagInt request;
        request.iClientID = clientID;
        request.iRequestClientID = -1;
        mService->getVersion(request);
    }
    void unregisterCallBack(int clientID) override { mService->unregisterCallBack(clientID); }

    void setClientID(int clientID) override {
        if (mReceiver)
            mReceiver->setClientID(clientID);
    }
    void getVersionCallBack(RecordingServiceDefine::tagVersion_t version) override {
        if (mReceiver)
            mReceiver->getVersionCallBack(version.version);
    }
    void getRecordingParamCallBack(RecordingServiceDefine::_tagRecordingServiceParam) override {}
    void getSystemTimeCodesCallBack(RecordingServiceDefine::_tagTImeStruct) override {}
    void getRemainTimeCallBack(RecordingServiceDefine::_tagTImeStruct) override {}
    void powerOffRecordingCallBack() override {}

private:
    IRecordingService* mService;
    IRecordingVersionReceiver* mReceiver = nullptr;
};

std::shared_ptr<IRecordingLink> makeRecordingLink() {
    UnitControlServiceFactory* factory = CommonFactory::getInstance()->getFactoryInstance();
    void* p = nullptr;
    if (factory)
        factory->createInstance(84, &p);
    if (!p)
        return nullptr;
    return std::make_shared<RecordingLink>(static_cast<IRecordingService*>(p));
}

// The system setup's switching logic: a switch-logic object of its own over the process's registry.
// Kind 1 of the camera-tally list is the programme scene; a non-zero GPI option is a take.
class SwitchLogicLink : public ISwitchLogicLink {
public:
    int getInputXptEnum(int inputID) override { return mLogic.getInputXptEnum(inputID); }
    int getEmbeddedInputXptEnum(INextSceneManager* scene) override {
        return mLogic.getEmbeddedInputXptEnum(scene);
    }
    void getInputPortIDVectorForCameraTally(std::vector<int>& ports, INextSceneManager* scene,
                                            int kind) override {
        mLogic.getInputPortIDVectorForCameraTally(ports, scene, kind != 0);
    }
    int getGPIOutData(INextSceneManager* program, INextSceneManager* next, int option) override {
        return mLogic.getGPIOutData(program, next, option != 0);
    }

private:
    SwitchLogicController mLogic;
};

std::shared_ptr<ISwitchLogicLink> makeSwitchLogicLink() {
    return std::make_shared<SwitchLogicLink>();
}

// The power manager's link to the worker services: a proxy of each (streaming, recording, media
// player) from the factory, whose callbacks (client ids and power-off acknowledgements) it hands to
// the manager. A worker whose proxy cannot be made is never asked; its acknowledgement never comes.
class PowerWorkersLink : public IStreamingServiceCallBack,
                         public IRecordingServiceCallBack,
                         public IMediaPlayerServiceCallBack {
public:
    PowerManager::Workers workers(const std::shared_ptr<PowerWorkersLink>& self) {
        PowerManager::Workers w;
        w.streamingPowerOff = [self](int id) {
            if (IStreamingService* s = self->proxies().streaming)
                s->powerOff(id);
        };
        w.recordingPowerOff = [self](int id) {
            if (IRecordingService* s = self->proxies().recording)
                s->powerOffRecording(id);
        };
        w.mediaPlayerPowerOff = [self](int id) {
            if (IMediaPlayerService* s = self->proxies().player)
                s->powerOffMediaPlayer(id);
        };
        w.registerWith = [self](PowerManager* manager, PowerManager::Worker worker) {
            self->mManager.store(manager);
            const Proxies p = self->proxies();
            switch (worker) {
            case PowerManager::Worker::Streaming:
                if (!p.streaming)
                    return false;
                p.streaming->registerCallBack(static_cast<IStreamingServiceCallBack*>(self.get()));
                return true;
            case PowerManager::Worker::Recording:
                if (!p.recording)
                    return false;
                p.recording->registerCallBack(static_cast<IRecordingServiceCallBack*>(self.get()));
                return true;
            case PowerManager::Worker::MediaPlayer:
                if (!p.player)
                    return false;
                p.player->registerCallBack(static_cast<IMediaPlayerServiceCallBack*>(self.get()));
                return true;
            }
            return false;
        };
        w.connections = [self](PowerManager::Worker worker) -> unsigned {
            SocketRemoteSender* sender = self->senderOf(worker);
            return sender ? sender->connectionCount() : 0u;
        };
        w.connected = [self](PowerManager::Worker worker) {
            SocketRemoteSender* sender = self->senderOf(worker);
            return sender && sender->checkConnection();
        };
        // Registrations made while a power-off waits go from the endpoint's worker, as every request.
        w.post = [](std::function<void()> task) {
            UnitControlServiceFactory* factory = CommonFactory::getInstance()->getFactoryInstance();
            if (factory && factory->receiver())
                factory->receiver()->post(std::move(task));
            else
                task();
        };
        return w;
    }

    // Streaming.
    void getClientIDCallBack(int clientID) override {
        if (PowerManager* m = mManager.load())
            m->getClientIDCallBack(clientID);
    }
    void configFlashCallBack(int) override {}
    void powerOffCallBack() override {
        if (PowerManager* m = mManager.load())
            m->powerOffCallBack();
    }
    // Recording.
    void setClientID(int clientID) override {
        if (PowerManager* m = mManager.load())
            m->setClientID(clientID);
    }
    void getRecordingParamCallBack(RecordingServiceDefine::_tagRecordingServiceParam) override {}
    void getSystemTimeCodesCallBack(RecordingServiceDefine::_tagTImeStruct) override {}
    void getRemainTimeCallBack(RecordingServiceDefine::_tagTImeStruct) override {}
    void getVersionCallBack(RecordingServiceDefine::tagVersion_t) override {}
    void powerOffRecordingCallBack() override {
        if (PowerManager* m = mManager.load())
            m->powerOffRecordingCallBack();
    }
    // Media player.
    void setPlayerClientID(int clientID) override {
        if (PowerManager* m = mManager.load())
            m->setPlayerClientID(clientID);
    }
    void initializePlayerCallBack(int) override {}
    void openPlayerCallBack(int) override {}
    void closePlayerCallBack(int) override {}
    void playCallBack(int) override {}
    void pauseCallBack(int) override {}
    void seekCallBack(int) override {}
    void getPlayerStatusCallBack(MediaServiceDefine::_tagMediaPlayerStatus) override {}
    void powerOffMediaPlayerCallBack() override {
        if (PowerManager* m = mManager.load())
            m->powerOffMediaPlayerCallBack();
    }

private:
    struct Proxies {
        IStreamingService* streaming = nullptr;
        IRecordingService* recording = nullptr;
        IMediaPlayerService* player = nullptr;
    };

    // The sender behind a worker's proxy: its connections show a restarted worker.
    SocketRemoteSender* senderOf(PowerManager::Worker worker) {
        const Proxies p = proxies();
        PTC::Proxy* proxy = nullptr;
        switch (worker) {
        case PowerManager::Worker::Streaming:
            proxy = dynamic_cast<PTC::Proxy*>(p.streaming);
            break;
        case PowerManager::Worker::Recording:
            proxy = dynamic_cast<PTC::Proxy*>(p.recording);
            break;
        case PowerManager::Worker::MediaPlayer:
            proxy = dynamic_cast<PTC::Proxy*>(p.player);
            break;
        }
        return proxy ? dynamic_cast<SocketRemoteSender*>(proxy->getSender()) : nullptr;
    }

    // Made on first use: the power manager is made before the endpoint that receives the workers'
    // callbacks.
    Proxies proxies() {
        std::lock_guard<std::mutex> lock(mLock);
        if (mMade)
            return mProxies;
        UnitControlServiceFactory* factory = CommonFactory::getInstance()->getFactoryInstance();
        if (!factory || !factory->receiver())
            return mProxies;
        mMade = true;
        void* p = nullptr;
        factory->createInstance(107, &p);
        mProxies.streaming = static_cast<IStreamingService*>(p);
        p = nullptr;
        factory->createInstance(84, &p);
        mProxies.recording = static_cast<IRecordingService*>(p);
        p = nullptr;
        factory->createInstance(62, &p);
        mProxies.player = static_cast<IMediaPlayerService*>(p);
        return mProxies;
    }

    std::mutex mLock;
    bool mMade = false;
    Proxies mProxies;
    std::atomic<PowerManager*> mManager{nullptr};
};

PowerManager::Workers makePowerWorkers() {
    auto link = std::make_shared<PowerWorkersLink>();
    return link->workers(link);
}

MadeProxy workerProxy(long id) {
    const svccontrol_client_stubs::CreatedProxy made = svccontrol_client_stubs::createRemoteProxy(id);
    return MadeProxy{made.proxy, made.instance};
}

// The in-process receivers (9999 audio status, 10000 camera results, 10001 take finish) and their local
// proxies, from the hardware layer's stubs.
template <long Id> void* hardwareReceiver() {
    return HardwareReceivers::makeReceiver(Id);
}
MadeProxy hardwareReceiverProxy(long id) {
    svchardware_client_stubs::CreatedProxy p = svchardware_client_stubs::createLocalProxy(id);
    return MadeProxy{p.proxy, p.instance};
}

// The movie import's media service: the importer and discoverer proxies of the media worker, made
// once the factory's receiver stands. Never freed: the receiver keeps its callback sessions.
MovieMedia::Service* movieMediaLink() {
    static MovieMediaLink* const link = new MovieMediaLink([] {
        MovieMediaLink::Proxies proxies;
        UnitControlServiceFactory* factory = CommonFactory::getInstance()->getFactoryInstance();
        if (!factory || !factory->receiver())
            return proxies;
        void* p = nullptr;
        factory->createInstance(56, &p);
        proxies.importer = static_cast<IMediaImporterService*>(p);
        p = nullptr;
        factory->createInstance(51, &p);
        proxies.discoverer = static_cast<IMediaDiscovererService*>(p);
        return proxies;
    });
    return link;
}

// The file manager's job threads hand their notices to the endpoint's worker; its import jobs reach
// the media worker for movies.
void* fileManagerController() {
    auto* service = new FileManagerController;
    service->setImportJobMaker([] {
        FileImportThread::Environment env = FileImportThread::systemEnvironment();
        env.media = movieMediaLink();
        return std::make_shared<FileImportThread>(env);
    });
    service->setWorker([](std::function<void()> task) {
        UnitControlServiceFactory* factory = CommonFactory::getInstance()->getFactoryInstance();
        if (factory && factory->receiver())
            factory->receiver()->post(std::move(task));
        else
            task();
    });
    return static_cast<IFileManagerController*>(service);
}

// The device service joins its finished format threads on the endpoint's worker.
void* remoteDeviceController() {
    auto* service = new RemoteDeviceController;
    service->setWorker([](std::function<void()> task) {
        UnitControlServiceFactory* factory = CommonFactory::getInstance()->getFactoryInstance();
        if (factory && factory->receiver())
            factory->receiver()->post(std::move(task));
    });
    return static_cast<IRemoteDeviceController*>(service);
}

FactoryTables makeTables() {
    // The tables are made once, before the services: the system-setup service's switching logic and
    // recording client come from here.
    setDefaultSwitchLogicMaker(&makeSwitchLogicLink);
    setDefaultRecordingLinkMaker(&makeRecordingLink);
    // The system setup's network reads answer on the endpoint's worker.
    setDefaultSystemSetupPoster([](std::function<void()> task) {
        UnitControlServiceFactory* factory = CommonFactory::getInstance()->getFactoryInstance();
        if (factory && factory->receiver())
            factory->receiver()->post(std::move(task));
    });
    PowerManager::setDefaultWorkers(&makePowerWorkers);
    FactoryTables t;
    // Served on the endpoint, services made in this order: id, callback id, notify id, service.
    t.served = {
        {1, 2, 3, "APPEventFilter", &make<APPEventFilter, IAPPEventFilter>,
         &svcsystem_server_stubs::createServiceAdapter, &svcsystem_server_stubs::createCallbackProxy},
        {4, 5, 6, "AudioAccessController", &make<AudioAccessController, IAudioAccessController>,
         &svccontrol_server_stubs::createServiceAdapter, &svccontrol_server_stubs::createCallbackProxy},
        {7, 8, 0, "AudioInputListController", &make<AudioInputListController, IAudioInputListController>,
         &svccontrol_server_stubs::createServiceAdapter, &svccontrol_server_stubs::createCallbackProxy},
        {9, 10, 0, "AudioInstantStartController",
         &make<AudioInstantStartController, IAudioInstantStartController>,
         &svccontrol_server_stubs::createServiceAdapter, &svccontrol_server_stubs::createCallbackProxy},
        {11, 12, 0, "AudioManager", &make<AudioManager, IAudioManager>,
         &svcmanagers_server_stubs::createServiceAdapter, &svcmanagers_server_stubs::createCallbackProxy},
        {13, 14, 15, "AudioMixerController", &make<AudioMixerController, IAudioMixerController>,
         &svccontrol_server_stubs::createServiceAdapter, &svccontrol_server_stubs::createCallbackProxy},
        {16, 17, 0, "AudioSetupController", &make<AudioSetupController, IAudioSetupController>,
         &svccontrol_server_stubs::createServiceAdapter, &svccontrol_server_stubs::createCallbackProxy},
        {18, 19, 20, "AuxManager", &make<AuxManager, IAuxManager>,
         &svcmanagers_server_stubs::createServiceAdapter, &svcmanagers_server_stubs::createCallbackProxy},
        {21, 22, 23, "UCSIPCResponder", &make<UCSIPCResponder, IUCSIPCResponder>,
         &svcsystem_server_stubs::createServiceAdapter, &svcsystem_server_stubs::createCallbackProxy},
        {24, 25, 26, "CameraController", &make<CameraController, ICameraController>,
         &svchardware_server_stubs::createServiceAdapter, &svchardware_server_stubs::createCallbackProxy},
        {27, 28, 0, "CameraSsManager", &make<CameraSsManager, ICameraSsManager>,
         &svcmanagers_server_stubs::createServiceAdapter, &svcmanagers_server_stubs::createCallbackProxy},
        {29, 30, 0, "CurrentStatusManager", &make<CurrentStatusManager, ICurrentStatusManager>,
         &svcmanagers_server_stubs::createServiceAdapter, &svcmanagers_server_stubs::createCallbackProxy},
        {31, 32, 0, "EffectManager", &make<EffectManager, IEffectManager>,
         &svcmanagers_server_stubs::createServiceAdapter, &svcmanagers_server_stubs::createCallbackProxy},
        {33, 34, 35, "EncodeParamManager", &make<EncodeParamManager, IEncodeParamManager>,
         &svcmanagers_server_stubs::createServiceAdapter, &svcmanagers_server_stubs::createCallbackProxy},
        {36, 37, 38, "FileManagerController", &fileManagerController,
         &svcfiles_server_stubs::createServiceAdapter, &svcfiles_server_stubs::createCallbackProxy},
        {41, 42, 0, "InputController", &processInputController,
         &svccontrol_server_stubs::createServiceAdapter, &svccontrol_server_stubs::createCallbackProxy},
        {43, 44, 45, "InputManager", &make<InputManager, IInputManager>,
         &svcmanagers_server_stubs::createServiceAdapter, &svcmanagers_server_stubs::createCallbackProxy},
        {46, 0, 47, "LogSender", &make<LogSender, ILogSender>,
         &ptclogrelay_server_stubs::createServiceAdapter, &ptclogrelay_server_stubs::createCallbackProxy},
        {48, 49, 50, "LogoManager", &make<LogoManager, ILogoManager>,
         &svcmanagers_server_stubs::createServiceAdapter, &svcmanagers_server_stubs::createCallbackProxy},
        {53, 54, 55, "MediaFileManager", &make<MediaFileManager, IMediaFileManager>,
         &svcmanagers_server_stubs::createServiceAdapter, &svcmanagers_server_stubs::createCallbackProxy},
        {59, 60, 61, "MediaPlayController", &makeMediaPlayController,
         &svccontrol_server_stubs::createServiceAdapter, &svccontrol_server_stubs::createCallbackProxy},
        {65, 66, 67, "MessageCenter", &make<MessageCenter, IMessageCenter>,
         &svcsystem_server_stubs::createServiceAdapter, &svcsystem_server_stubs::createCallbackProxy},
        {68, 69, 70, "NextVideoController", &make<NextVideoController, INextVideoController>,
         &svccontrol_server_stubs::createServiceAdapter, &svccontrol_server_stubs::createCallbackProxy},
        {71, 72, 73, "PowerManager", &make<PowerManager, IPowerManager>,
         &svcsystem_server_stubs::createServiceAdapter, &svcsystem_server_stubs::createCallbackProxy},
        {74, 75, 0, "ProjectController", &make<ProjectController, IProjectController>,
         &svcmanagers_server_stubs::createServiceAdapter, &svcmanagers_server_stubs::createCallbackProxy},
        {76, 77, 78, "ProjectDataManager", &make<ProjectDataManager, IProjectDataManager>,
         &svcsystem_server_stubs::createServiceAdapter, &svcsystem_server_stubs::createCallbackProxy},
        {79, 80, 0, "ProjectManager", &make<ProjectManager, IProjectManager>,
         &svcmanagers_server_stubs::createServiceAdapter, &svcmanagers_server_stubs::createCallbackProxy},
        {81, 82, 83, "RecordingController", &makeRecordingController,
         &svccontrol_server_stubs::createServiceAdapter, &svccontrol_server_stubs::createCallbackProxy},
        {87, 88, 89, "RemoteDeviceController", &remoteDeviceController,
         &svcfiles_server_stubs::createServiceAdapter, &svcfiles_server_stubs::createCallbackProxy},
        {90, 91, 0, "SceneManager", &make<SceneManager, ISceneManager>,
         &svcmanagers_server_stubs::createServiceAdapter, &svcmanagers_server_stubs::createCallbackProxy},
        {94, 0, 0, "SnapShotController", &make<SnapShotController, ISnapShotController>,
         &svccontrol_server_stubs::createServiceAdapter, &svccontrol_server_stubs::createCallbackProxy},
        {97, 98, 0, "SourceManager", &make<SourceManager, ISourceManager>,
         &svcmanagers_server_stubs::createServiceAdapter, &svcmanagers_server_stubs::createCallbackProxy},
        {99, 100, 101, "StreamingController", &makeStreamingController,
         &svccontrol_server_stubs::createServiceAdapter, &svccontrol_server_stubs::createCallbackProxy},
        {105, 106, 0, "StreamingManager", &make<StreamingManager, IStreamingManager>,
         &svcmanagers_server_stubs::createServiceAdapter, &svcmanagers_server_stubs::createCallbackProxy},
        {112, 113, 0, "SystemSettingManager", &make<SystemSettingManager, ISystemSettingManager>,
         &svcmanagers_server_stubs::createServiceAdapter, &svcmanagers_server_stubs::createCallbackProxy},
        {114, 115, 116, "SystemSetupManager", &make<SystemSetupManager, ISystemSetupManager>,
         &svcsystem_server_stubs::createServiceAdapter, &svcsystem_server_stubs::createCallbackProxy},
        {119, 120, 121, "TitlerManager", &make<TitlerManager, ITitlerManager>,
         &svcmanagers_server_stubs::createServiceAdapter, &svcmanagers_server_stubs::createCallbackProxy},
        {122, 123, 0, "TransManager", &make<TransManager, ITransManager>,
         &svcmanagers_server_stubs::createServiceAdapter, &svcmanagers_server_stubs::createCallbackProxy},
        {124, 125, 126, "UpdateManager", &make<UpdateManager, IUpdateManager>,
         &svcsystem_server_stubs::createServiceAdapter, &svcsystem_server_stubs::createCallbackProxy},
    };
    // Called at the worker services (identity offset 5 streaming, 7 recording, 8 media).
    t.workers = {
        {51, 52, 0, 8, "IMediaDiscovererService", &workerProxy,
         &svccontrol_client_stubs::createCallbackAdapter},
        {56, 57, 58, 8, "IMediaImporterService", &workerProxy,
         &svccontrol_client_stubs::createCallbackAdapter},
        {62, 63, 64, 8, "IMediaPlayerService", &workerProxy, &svccontrol_client_stubs::createCallbackAdapter},
        {84, 85, 86, 7, "IRecordingService", &workerProxy, &svccontrol_client_stubs::createCallbackAdapter},
        {102, 103, 104, 5, "IStreamingIPCResponder", &workerProxy,
         &svccontrol_client_stubs::createCallbackAdapter},
        {107, 108, 109, 5, "IStreamingService", &workerProxy,
         &svccontrol_client_stubs::createCallbackAdapter},
    };
    // The hardware thread's command receivers, fed through the in-process sender.
    t.local = {
        {9999, "AudioCommandReceiver", &hardwareReceiver<HardwareReceivers::kAudioReceiverId>,
         &svchardware_server_stubs::createServiceAdapter, &hardwareReceiverProxy},
        {10000, "CameraCommandReceiver", &hardwareReceiver<HardwareReceivers::kCameraReceiverId>,
         &svchardware_server_stubs::createServiceAdapter, &hardwareReceiverProxy},
        {10001, "SwitchCommandReceiver", &hardwareReceiver<HardwareReceivers::kSwitchReceiverId>,
         &svchardware_server_stubs::createServiceAdapter, &hardwareReceiverProxy},
    };
    return t;
}
} // namespace

const FactoryTables& backEndTables() {
    static const FactoryTables tables = makeTables();
    return tables;
}

} // namespace svcipc
