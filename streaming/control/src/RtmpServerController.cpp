#include <streaming_control/RtmpServerController.h>

#include <streaming_common/StreamingConfig.h>
#include <streaming_common/StreamingMonitor.h>

#include <netanalyzer/UrlMask.h>

#include <cmnfw/ILogManager.h>
#include <j4sys_settings.h>

#include <cstdint>
#include <cstring>

namespace {

const char kModule[] = "StreamingController";

constexpr int kNoConfig = static_cast<int>(0x80000004u);
constexpr int kRefused = static_cast<int>(0x80000001u);
constexpr int kNoEngine = static_cast<int>(0x80000006u);

} // namespace

// ---- observer ----

MainObserver::~MainObserver() {
    NS::IRtmpGraphController* controller;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        controller = mpGraphController;
    }
    if (controller)
        controller->OnClose();
}

void MainObserver::setIRtmpGraphController(NS::IRtmpGraphController* controller) {
    std::lock_guard<std::mutex> lock(mMutex);
    mpGraphController = controller;
}

void MainObserver::OnServerStartup() {
    LOG_EVENT(6, kModule, 201, "void MainObserver::%s\n", "OnServerStartup");
}

void MainObserver::OnServerClose() {
    LOG_EVENT(6, kModule, 201, "void MainObserver::%s\n", "OnServerClose");
}

void MainObserver::OnClientsCountOverflow() {
    LOG_EVENT(6, kModule, 201, "void MainObserver::%s\n", "OnClientsCountOverflow");
}

void MainObserver::RequestRtmpControllerInterface(long, const NS::IRtmpGraphController** out) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (out && mpGraphController)
        *out = mpGraphController;
}

void MainObserver::OnNewClientConnection(long id, const signed char* clientAddress) {
    LOG_EVENT(6, kModule, 201, "void MainObserver::%s, ID = %ld, pClientsAddress = %p\n",
              "OnNewClientConnection", id, static_cast<const void*>(clientAddress));
}

void MainObserver::OnClientDisconnect(long id) {
    LOG_EVENT(6, kModule, 200, "void MainObserver::%s, ID = %ld\n", "OnClientDisconnect", id);
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (StreamingMonitor* monitor = StreamingMonitor::getInstance())
            monitor->onError(ERROR_SENDER_LIVE, E_ERROR_NETWORK_DISCONNECTED);
    }
    LOG_EVENT(6, kModule, 210, "void MainObserver::%s, ID = %ld\n", "OnClientDisconnect", id);
}

void MainObserver::OnData(long id, const signed char*, int, bool isServerResponse) {
    LOG_EVENT(6, kModule, 201, "void MainObserver::%s, ID = %ld, bIsServerResponse = %s\n", "OnData", id,
              isServerResponse ? "TRUE" : "FALSE");
}

// ---- controller ----

const unsigned char RtmpServerController::KeyStorage[257] = {};

RtmpServerController::~RtmpServerController() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mpRTMPServerEngine)
        mpRTMPServerEngine->Release();
    mpRTMPServerEngine = nullptr;
}

void RtmpServerController::setIRtmpGraphController(NS::IRtmpGraphController* controller) {
    mObserver.setIRtmpGraphController(controller);
}

bool RtmpServerController::hasEngine() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mpRTMPServerEngine != nullptr;
}

int RtmpServerController::createRTMPServer() {
    if (mpRTMPServerEngine) {
        mpRTMPServerEngine->Release();
        mpRTMPServerEngine = nullptr;
    }
    mpRTMPServerEngine = NS::GetRtmpServerInterface(0, &mObserver, &mObserver);
    return mpRTMPServerEngine ? 0 : -1;
}

int RtmpServerController::initRTMP() {
    LOG_EVENT(6, kModule, 200, "int32_t RtmpServerController::%s\n", "initRTMP");
    std::lock_guard<std::mutex> lock(mMutex);
    NS::StartSocketService();
    if (createRTMPServer() < 0) {
        LOG_EVENT(6, kModule, 310, "int32_t RtmpServerController::%s, createRTMPServer() < 0 \n", "initRTMP");
        return -1;
    }
    StreamingConfig* config = StreamingConfig::getInstance();
    const std::string address = config ? config->getServerAddress() : "0.0.0.0";
    if (mpRTMPServerEngine->Init(0, address.c_str()) != 0) {
        LOG_EVENT(6, kModule, 310, "int32_t RtmpServerController::%s, Init() != 0 \n", "initRTMP");
        return -1;
    }
    const int32_t two = 2;
    mpRTMPServerEngine->SetParameter(NS::RtmpParamTwo, &two, sizeof two);
    mpRTMPServerEngine->SetParameter(NS::RtmpKeyBlock, KeyStorage, sizeof KeyStorage);
    if (mpRTMPServerEngine->Start() != NS::ServerRtmpOk) {
        LOG_EVENT(6, kModule, 310, "int32_t RtmpServerController::%s, Start()  != ServerRtmpOk \n",
                  "initRTMP");
        return -1;
    }
    return 0;
}

int RtmpServerController::toggleLiveStreaming(bool on) {
    StreamingConfig* config = StreamingConfig::getInstance();
    if (!config) {
        LOG_EVENT(6, kModule, 310, "RESULT RtmpServerController::%s, pConfig = NULL\n",
                  "toggleLiveStreaming");
        return kNoConfig;
    }
    // The record's strings live for the duration of the request.
    const std::string stream = config->getPublishStream(), url = config->getPublishUrl();
    const std::string user = config->getPublishUsername(), password = config->getPublishPassword();
    NS::RtmpPublishRecord record{stream.c_str(), url.c_str(), 0, user.c_str(), password.c_str()};
    if (on) {
        LOG_EVENT(6, kModule, 201, "RESULT RtmpServerController::%s, publish url = %s\n",
                  "toggleLiveStreaming", maskStreamURL(url + "/" + stream).c_str());
        if (initRTMP() < 0) {
            LOG_EVENT(6, kModule, 310, "RESULT RtmpServerController::%s, initRTMP() < 0\n",
                      "toggleLiveStreaming");
            return kNoEngine;
        }
    }
    NS::IRtmpServerEngine* engine;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        engine = mpRTMPServerEngine;
    }
    if (!engine) {
        LOG_EVENT(6, kModule, 310, "RESULT RtmpServerController::%s, mpRTMPServerEngine = NULL\n",
                  "toggleLiveStreaming");
        return kNoConfig;
    }
    const int r = engine->SetParameter(on ? NS::RtmpStartPublishStream : NS::RtmpStopPublishStream, &record,
                                       sizeof record);
    if (r != 0) {
        LOG_EVENT(6, kModule, 310,
                  "RESULT RtmpServerController::%s, mpRTMPServerEngine->SetParameter error = %d\n",
                  "toggleLiveStreaming", r);
        return kRefused;
    }
    return 0;
}

int fillRtmpAuthInfo(NS::_tagRTMPAUTHINFO* info) {
    if (!info)
        return -1;
    if (j4sys_setting_get("rtmpUser", "user", info->userName, sizeof info->userName) < 0)
        std::strncpy(info->userName, "user", sizeof info->userName);
    if (j4sys_setting_get("rtmpPassword", "guest", info->password, sizeof info->password) < 0)
        std::strncpy(info->password, "guest", sizeof info->password);
    return 0;
}
