// The titler's process factory: its endpoint (the titler's identity, 1003 on the installed system) with
// the GUI receiver (module 4) serving ITitler (117); the client stubs of the 42 interfaces the titler
// may call, the adapters of their 63 callback and notify interfaces (one id counter), and the
// ITitlerCallBack stub (118) towards a registering main panel. Senders are kept by port; a
// registration from 1006 or a port outside the identity block is refused. Service connections are made
// in the background (calls before the peer listens are queued), so nothing here waits for a peer.
// GUI thread only.
#pragma once

#include <vxstubs/VXStubFactory.h>

#include <cmnfw/Clock.h>

#include <memory>
#include <vector>

class ITitler;
class QTimer;

class TitlerToolFactory : public vxstubs::VXStubFactory {
public:
    TitlerToolFactory();
    ~TitlerToolFactory() override;

    // Supplies the ITitler object (id 117) before initialize(); a second call, or another id, is
    // ignored. The adapter owns the object once served.
    void RegisterObject(long id, void* object);
    // Opens the endpoint and serves 117 (a Titler made here unless one was registered); true when the
    // endpoint is open.
    bool initialize() override;

    void createInstance(long interfaceId, void** stub) override;
    PTC::IAdapterBase* createAdapter(long classId, PTC::IReceiver* receiver, void* target) override;

    // A client stub of interface id as its interface, or null.
    template <class T> T* createStub(long id) {
        void* stub = nullptr;
        createInstance(id, &stub);
        return static_cast<T*>(stub);
    }

    ITitler* serviceObject() const { return mService; }

    // The start-up wait for the back-end and the sub panel, which never blocks: the ports whose
    // connection is not made yet are looked at every second on the GUI thread, reported every 5 s and
    // given up (logged) after 60 s; their stubs go on trying, so their features come when they accept.
    void watchAwaitedPeers();
    // One look (the timer's tick); the ports still awaited.
    std::vector<long> checkAwaitedPeers();

protected:
    PTC::CallbackProxy* makeCallbackProxy(long classId, long adapterId) override;

private:
    ITitler* mService = nullptr;
    bool mServed = false;
    std::vector<long> mAwaited;
    Clock::time_point mAwaitSince{};
    int mAwaitReported = 0;
    std::unique_ptr<QTimer> mAwaitTimer;
};
