// The factory of a GUI process that also serves interfaces (the sub panel: 92, 95 and 110): the
// server adapters of its served objects and the back-channel stubs towards each registering client.
#pragma once

#include <vxstubs/VXStubFactory.h>

namespace vxstubs {

class VXServedFactory : public VXStubFactory {
public:
    using VXStubFactory::VXStubFactory;

    // Puts the server adapter of a served interface id on the receiver with the object as target
    // (the adapter owns it from then on). target is the object as its interface (IX*). False for an
    // id this process does not serve, or before initialize.
    bool serve(long interfaceId, void* target);

protected:
    PTC::CallbackProxy* makeCallbackProxy(long classId, long adapterId) override;
};

} // namespace vxstubs
