// A control service's registration at a worker service (recording, streaming, media): made once, and
// made again when the worker was restarted, which the proxy's sender shows as a further connection.
// A registration sent before the first connection travels over that connection.
#pragma once

#include <ptc/Proxy.h>
#include <ptc/SocketRemoteSender.h>

#include <algorithm>
#include <functional>

class WorkerRegistration {
public:
    // The connections made to the worker behind a generated proxy; 0 for anything else.
    template <class I> static std::function<unsigned()> connectionsOf(I* service) {
        return [service]() -> unsigned {
            auto* proxy = dynamic_cast<PTC::Proxy*>(service);
            auto* sender = proxy ? dynamic_cast<SocketRemoteSender*>(proxy->getSender()) : nullptr;
            return sender ? sender->connectionCount() : 0u;
        };
    }

    void setCounter(std::function<unsigned()> connections) { mConnections = std::move(connections); }
    bool done() const { return mDone; }
    void registered() {
        mDone = true;
        mAt = mConnections ? mConnections() : 0;
    }
    // True when a registration was made and the worker has since been connected again.
    bool needsAgain() const {
        if (!mDone || !mConnections)
            return false;
        return mConnections() > std::max(mAt, 1u);
    }

private:
    std::function<unsigned()> mConnections;
    unsigned mAt = 0;
    bool mDone = false;
};
