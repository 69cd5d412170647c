// The process factory base of the GUI processes: client stubs of every service a panel calls, the
// callback and notify adapters their registrations make, and the GUI receiver behind the process's
// own endpoint. Used on the GUI thread only (the adapter counter and the stubs are not shared).
#pragma once

#include <ptc/InstanceFactory.h>
#include <ptc/Proxy.h>
#include <ptc/QtReceiver.h>

namespace vxstubs {

// Offsets from the back-end's identity of the GUI processes' own endpoints.
constexpr long kMainPanelOffset = 1;
constexpr long kSubPanelOffset = 2;
constexpr long kTitlerOffset = 3;

// The identity offset of the process serving a service interface: 0 for the back-end's services,
// 2 for the sub panel's (92, 95, 110), 4 for the input-method server (39), 8 for the media service's
// (51, 56, 62); -1 for any other id.
long servingOffset(long interfaceId);

class VXStubFactory : public PTC::InstanceFactory {
public:
    // ownOffset: the process's own identity offset (its endpoint), one of the three above.
    explicit VXStubFactory(long ownOffset);
    ~VXStubFactory() override;
    VXStubFactory(const VXStubFactory&) = delete;
    VXStubFactory& operator=(const VXStubFactory&) = delete;

    // Registers the payload buffer functions, makes the GUI receiver and opens the endpoint at the
    // process's identity. Call on the GUI thread once the Qt application exists. False (logged)
    // when the endpoint cannot be opened.
    bool initialize() override;

    // A new client stub on every call (the caller owns it, through its interface), on the one sender
    // towards the serving process, which connects in the background; nothing for an unknown id.
    void createInstance(long interfaceId, void** stub) override;
    // The callback or notify adapter of a class id under the next adapter id, on the receiver.
    PTC::IAdapterBase* createAdapter(long classId, PTC::IReceiver* receiver, void* target) override;
    // The back-channel stub towards a registering client (served interfaces only); none when the
    // client's identity is refused or cannot be reached.
    PTC::IProxyBase* createProxy(long classId, long adapterId, long identity) override;

    // The process's receiver (null before initialize).
    PTC::QtReceiver* receiver() const { return mReceiver; }
    long ownIdentity() const;
    // Whether initialize() opened the endpoint.
    bool isOpen() const { return mOpen; }

protected:
    // The served side's back-channel stubs; none in a process that serves nothing.
    virtual PTC::CallbackProxy* makeCallbackProxy(long classId, long adapterId);

private:
    long mOwnOffset;
    PTC::QtReceiver* mReceiver = nullptr;
    bool mReceiverOwned = false;
    bool mInitialized = false;
    bool mOpen = false;
};

} // namespace vxstubs
