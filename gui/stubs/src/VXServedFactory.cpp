/*
 * Puts served objects behind the process's receiver and supplies the callback stubs through which
 * the inherited createProxy reaches their clients.
 */
#include <vxstubs/VXServedFactory.h>

#include "vxstubs_served_server_stubs.h"

namespace vxstubs {

bool VXServedFactory::serve(long interfaceId, void* target) {
    if (!receiver() || !target)
        return false;
    PTC::Adapter* adapter = vxstubs_served_server_stubs::createServiceAdapter(interfaceId);
    if (!adapter)
        return false;
    // Both are in place before the receiver can route calls here.
    adapter->setProxyFactory(this);
    adapter->setTarget(target);
    receiver()->addAdapter(adapter);
    return true;
}

PTC::CallbackProxy* VXServedFactory::makeCallbackProxy(long classId, long adapterId) {
    return vxstubs_served_server_stubs::createCallbackProxy(classId, adapterId);
}

} // namespace vxstubs
