/*
 * Makes the service stubs that the list controllers ask their factory for, with a journal in place
 * of the wire. The factory picks a maker by service id, and the stub it makes puts outgoing frames
 * in the FakeBackEnd's sent list and callback targets in its targets map. A test reads requests
 * from that one object, which has to outlive the stubs because they hold it by reference.
 */
#include "ListControllersTestSupport.h"

#include <AuxManagerRemoteProxy.h>
#include <EffectManagerRemoteProxy.h>
#include <InputManagerRemoteProxy.h>
#include <LogoManagerRemoteProxy.h>
#include <MediaFileManagerRemoteProxy.h>
#include <SourceManagerRemoteProxy.h>
#include <SubPanelControllerRemoteProxy.h>
#include <TitlerManagerRemoteProxy.h>
#include <TitlerRemoteProxy.h>

#include <functional>
#include <map>

namespace ctltest {

namespace {

template <class Remote> class Journal : public Remote {
public:
    Journal(long id, FakeBackEnd& backEnd) : Remote(id), mBackEnd(backEnd) {}
    // The payload is copied by length, so zero bytes are kept and the frame outlives the caller's
    // buffer.
    void invokeMethod(long method, void* payload, long length) override {
        mBackEnd.sent.push_back(
            {this->getId(), method,
             std::string(static_cast<const char*>(payload), static_cast<size_t>(length))});
    }
    long createAdapter(long classId, void* target) override {
        mBackEnd.targets[classId] = target;
        return mBackEnd.adapters++;
    }

private:
    FakeBackEnd& mBackEnd;
};

template <class Remote, class Face> void* make(long id, FakeBackEnd& b) {
    // Cast to the interface first: a void* carries no type, and a base's address may differ from
    // the object's.
    return static_cast<Face*>(new Journal<Remote>(id, b));
}

} // namespace

void ListFactory::createInstance(long id, void** out) {
    static const std::map<long, std::function<void*(long, FakeBackEnd&)>> table = {
        {18, make<AuxManagerRemoteProxy, IAuxManager>},
        {31, make<EffectManagerRemoteProxy, IEffectManager>},
        {43, make<InputManagerRemoteProxy, IInputManager>},
        {48, make<LogoManagerRemoteProxy, ILogoManager>},
        {53, make<MediaFileManagerRemoteProxy, IMediaFileManager>},
        {97, make<SourceManagerRemoteProxy, ISourceManager>},
        {110, make<SubPanelControllerRemoteProxy, ISubPanelController>},
        {117, make<TitlerRemoteProxy, ITitler>},
        {119, make<TitlerManagerRemoteProxy, ITitlerManager>},
    };
    auto it = table.find(id);
    // An unknown id leaves *out as the caller set it.
    if (!out || it == table.end())
        return;
    *out = it->second(id, mBackEnd);
}

} // namespace ctltest
