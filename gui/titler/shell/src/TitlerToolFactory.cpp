/*
 * Connects the titler to its peers: it serves one ITitler object through a server adapter on its
 * own receiver, and gives callers proxies whose calls go out to the port that serves each
 * interface. An object handed to RegisterObject() counts when it arrives before initialize(),
 * which otherwise makes its own. Proxies and adapters need a receiver, so createInstance() yields
 * null without one. watchAwaitedPeers() lists the peers not yet connected, and a one-second timer
 * runs checkAwaitedPeers() until that list is empty.
 */
#include <titler/TitlerToolFactory.h>

#include <titler/Titler.h>

#include "ptc_catalogue.h"
#include "titler_client_stubs.h"
#include "titler_server_stubs.h"

#include <cmnfw/ILogManager.h>
#include <ptc/ModuleId.h>
#include <ptc/SocketRemoteSender.h>

#include <QTimer>

#include <syslog.h>

namespace {
constexpr int kAwaitReportPeriod = 5;
constexpr int kAwaitBound = 60;
} // namespace

TitlerToolFactory::TitlerToolFactory() : vxstubs::VXStubFactory(vxstubs::kTitlerOffset) {}

// The served object belongs to its adapter (the receiver deletes both with the endpoint).
TitlerToolFactory::~TitlerToolFactory() {
    // The timer's lambda holds this, so it goes before the endpoint whose senders it looks up.
    mAwaitTimer.reset();
    closeEndpoint();
    if (!mServed)
        delete mService;
}

void TitlerToolFactory::RegisterObject(long id, void* object) {
    // The first registration wins, and one made after serving began is ignored. The void pointer
    // must have been made from an ITitler*, because the cast back adjusts nothing for another
    // base.
    if (id == PtcCatalogue::ITitler_ID && !mService && !mServed)
        mService = static_cast<ITitler*>(object);
}

bool TitlerToolFactory::initialize() {
    const bool open = VXStubFactory::initialize();
    // A repeated call stops here, so the receiver gets the service adapter once.
    if (mServed || !receiver())
        return open;
    if (!mService)
        mService = new Titler();
    PTC::Adapter* adapter = titler_server_stubs::createServiceAdapter(PtcCatalogue::ITitler_ID);
    if (adapter) {
        adapter->setProxyFactory(this);
        adapter->setTarget(mService);
        receiver()->addAdapter(adapter);
        // Ownership passes with this flag: while it is false the destructor deletes mService, and
        // a later initialize() tries again with the same object.
        mServed = true;
    }
    return open;
}

void TitlerToolFactory::createInstance(long interfaceId, void** stub) {
    if (!stub)
        return;
    *stub = nullptr;
    if (!receiver())
        return;
    titler_client_stubs::CreatedProxy created = titler_client_stubs::createRemoteProxy(interfaceId);
    if (!created.proxy)
        return;
    // The sub panel serves 92, 95 and 110; the back-end every other interface of the table.
    long offset = vxstubs::servingOffset(interfaceId);
    created.proxy->setAdapterFactory(this);
    created.proxy->setReceiver(receiver());
    // An interface without an offset gives a negative value, which becomes 0 and so selects the
    // port at the identity base.
    created.proxy->setSender(senderForService(PTC::identityBase() + (offset < 0 ? 0 : offset)));
    *stub = created.instance;
}

PTC::IAdapterBase* TitlerToolFactory::createAdapter(long classId, PTC::IReceiver* receiver, void* target) {
    if (!receiver)
        return nullptr;
    PTC::CallbackAdapter* adapter = titler_client_stubs::createCallbackAdapter(classId, -1);
    if (!adapter)
        return nullptr;
    delete adapter;
    // Only an interface of the table takes an id, so unknown ids leave the counter alone.
    adapter = titler_client_stubs::createCallbackAdapter(classId, nextAdapterId());
    adapter->setTarget(target);
    receiver->addCBAdapter(adapter);
    return adapter;
}

PTC::CallbackProxy* TitlerToolFactory::makeCallbackProxy(long classId, long adapterId) {
    return titler_server_stubs::createCallbackProxy(classId, adapterId);
}

void TitlerToolFactory::watchAwaitedPeers() {
    mAwaited.clear();
    for (long offset : {0L, static_cast<long>(vxstubs::kSubPanelOffset)}) {
        const long port = PTC::identityBase() + offset;
        // A missing sender, or one of another type, casts to null and is not waited for.
        auto* sender = dynamic_cast<SocketRemoteSender*>(findSender(port));
        if (sender && !sender->isConnected())
            mAwaited.push_back(port);
    }
    if (mAwaited.empty())
        return;
    mAwaitSince = Clock::get().now();
    mAwaitReported = 0;
    if (!mAwaitTimer) {
        mAwaitTimer.reset(new QTimer());
        mAwaitTimer->setInterval(1000);
        QObject::connect(mAwaitTimer.get(), &QTimer::timeout, [this] { checkAwaitedPeers(); });
    }
    mAwaitTimer->start();
}

std::vector<long> TitlerToolFactory::checkAwaitedPeers() {
    using std::chrono::duration_cast;
    const int waited =
        static_cast<int>(duration_cast<std::chrono::seconds>(Clock::get().now() - mAwaitSince).count());
    const bool report = waited >= mAwaitReported + kAwaitReportPeriod;
    // Rounding down keeps reports on multiples of five: a late tick at 12 s stores 10, so the next
    // report is due at 15 s, not 17.
    if (report)
        mAwaitReported = waited / kAwaitReportPeriod * kAwaitReportPeriod;
    for (auto it = mAwaited.begin(); it != mAwaited.end();) {
        auto* sender = dynamic_cast<SocketRemoteSender*>(findSender(*it));
        // Tested before the time limit, so a peer that connects just at 60 s still counts as
        // accepted.
        if (!sender || sender->isConnected()) {
            LOG_EVENT(LOG_INFO, "Titler", 210, "port %ld accepted after %d s", *it, waited);
            it = mAwaited.erase(it);
        } else if (waited >= kAwaitBound) {
            LOG_EVENT(LOG_WARNING, "Titler", 211,
                      "port %ld absent after %d s: going on, its features come when it accepts", *it, waited);
            it = mAwaited.erase(it);
        } else {
            if (report)
                LOG_EVENT(LOG_INFO, "Titler", 212, "waiting for port %ld (%d s)", *it, mAwaitReported);
            ++it;
        }
    }
    if (mAwaited.empty() && mAwaitTimer)
        mAwaitTimer->stop();
    return mAwaited;
}
