// The publisher behind GetRtmpServerInterface: one publication at a time, made on a thread of its own.
#include "RtmpConnection.h"

#include <cmnfw/ILogManager.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>

namespace MainConcept {
namespace NetworkStreaming {

namespace {

// Runs one publication at a time on a worker thread. SetParameter carries the start and stop
// requests: the start creates a connection and hands it to the thread, which opens it, passes it
// to the graph controller as sender and then watches it. The stop sets a shared flag, closes the
// connection to unblock the thread, joins it and only then tells the controller to stop. Observers
// hear of a loss only when no stop is under way.
const char kModule[] = "StreamingController";
// Shared by all engines and incremented before use, so the first publication gets id 1.
std::atomic<long> gConnectionId{0};
std::atomic<unsigned> gSessionVersion{static_cast<unsigned>(std::time(nullptr))};

class RtmpServerEngine : public IRtmpServerEngine {
public:
    RtmpServerEngine(IRtmpServerObserver* server, IRtmpClientsObserver* clients)
        : mServer(server), mClients(clients) {}

    int AddRef() override { return mRefCount.fetch_add(1) + 1; }
    // The last release stops the publication first. It must not come from the publishing thread,
    // because the stop joins that thread.
    int Release() override {
        const int left = mRefCount.fetch_sub(1) - 1;
        if (left == 0) {
            stopPublish();
            delete this;
        }
        return left;
    }

    // Nothing listens: the port and the address are taken and ignored.
    int Init(unsigned, const char*) override {
        mInitialised = true;
        return ServerRtmpOk;
    }
    int Start() override { return mInitialised ? ServerRtmpOk : ServerRtmpError; }

    // A stop needs a full-size record just as a start does, though its fields are not read.
    int SetParameter(int id, const void* value, unsigned size) override {
        switch (id) {
        case RtmpParamTwo:
            return value && size == 4 ? ServerRtmpOk : ServerRtmpError;
        case RtmpKeyBlock:
            return value && size == 257 ? ServerRtmpOk : ServerRtmpError;
        case RtmpStartPublishStream:
            if (!value || size != sizeof(RtmpPublishRecord))
                return ServerRtmpError;
            return startPublish(*static_cast<const RtmpPublishRecord*>(value));
        case RtmpStopPublishStream:
            if (!value || size != sizeof(RtmpPublishRecord))
                return ServerRtmpError;
            return stopPublish();
        default:
            return ServerRtmpError;
        }
    }

private:
    ~RtmpServerEngine() override = default;

    int startPublish(const RtmpPublishRecord& record) {
        std::lock_guard<std::mutex> lock(mControlMutex);
        // A thread that ended by itself, after a refusal or a loss, stays joinable until it is
        // joined, so a new start fails until a stop has been made.
        if (mThread.joinable())
            return ServerRtmpError;
        mStop.store(false);
        mConnection = new (std::nothrow)
            RtmpConnection(record.url ? record.url : "", record.stream ? record.stream : "");
        if (!mConnection)
            return ServerRtmpError;
        try {
            mThread = std::thread(&RtmpServerEngine::publish, this, mConnection, ++gConnectionId);
        } catch (...) {
            mConnection->Release();
            mConnection = nullptr;
            return ServerRtmpError;
        }
        return ServerRtmpOk;
    }

    int stopPublish() {
        std::lock_guard<std::mutex> lock(mControlMutex);
        if (!mThread.joinable())
            return ServerRtmpOk;
        // Set before the close, so that the thread takes the closing for a stop and reports no
        // disconnect.
        mStop.store(true);
        mConnection->close();
        mThread.join();
        // The data senders may keep the connection object until the graph goes; not its socket.
        mConnection->closeSocket();
        IRtmpGraphController* controller;
        {
            std::lock_guard<std::mutex> state(mStateMutex);
            controller = mController;
            mController = nullptr;
        }
        mConnection->Release();
        mConnection = nullptr;
        // Runs with mControlMutex still held, so OnStop must not start or stop a publication on
        // this engine.
        if (controller)
            controller->OnStop();
        return ServerRtmpOk;
    }

    // The publication's thread: connect and publish, hand the connection to the graph controller, then
    // watch the socket until the stop or a loss.
    void publish(RtmpConnection* connection, long id) {
        if (!connection->open(mStop)) {
            // claimLoss comes last because calling it uses up the connection's single report.
            if (!mStop.load() && mClients && connection->claimLoss())
                mClients->OnClientDisconnect(id);
            return;
        }
        if (mClients)
            mClients->OnNewClientConnection(id, nullptr);
        const IRtmpGraphController* found = nullptr;
        if (mServer)
            mServer->RequestRtmpControllerInterface(id, &found);
        auto* controller = const_cast<IRtmpGraphController*>(found);
        if (!controller) {
            LOG_EVENT(6, kModule, 320, "RtmpServerEngine::%s, no graph controller\n", "publish");
        } else {
            {
                // Stored before the controller is called, so a stop arriving during OnSetSender
                // skips OnPlay but still leads to OnStop.
                std::lock_guard<std::mutex> state(mStateMutex);
                mController = controller;
            }
            controller->OnSetSender(connection);
            if (!mStop.load())
                controller->OnPlay();
        }
        if (!connection->watch(mStop) && !mStop.load() && mClients && connection->claimLoss())
            mClients->OnClientDisconnect(id);
    }

    std::atomic<int> mRefCount{1};
    IRtmpServerObserver* mServer;
    // Both observers are plain pointers with no reference taken; they must outlive the publishing
    // thread.
    IRtmpClientsObserver* mClients;
    bool mInitialised = false;
    std::mutex mControlMutex; // start and stop
    std::thread mThread;
    std::atomic<bool> mStop{false};
    // Non-null exactly while mThread is joinable, as seen under mControlMutex.
    RtmpConnection* mConnection = nullptr;
    std::mutex mStateMutex;
    IRtmpGraphController* mController = nullptr;
};

} // namespace

// The caller owns the one initial reference; null means the allocation failed.
IRtmpServerEngine* GetRtmpServerInterface(int, IRtmpServerObserver* server, IRtmpClientsObserver* clients) {
    return new (std::nothrow) RtmpServerEngine(server, clients);
}

int StartSocketService() {
    return 0;
}

// Returns the value before the increment, so successive calls give n, n+1 and so on.
unsigned GetNewSessionVersion() {
    return gSessionVersion.fetch_add(1);
}

} // namespace NetworkStreaming
} // namespace MainConcept
