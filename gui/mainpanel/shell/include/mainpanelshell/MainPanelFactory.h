// The main panel's process factory: its endpoint (identity offset 1), the stubs of the services it
// calls (back-end, sub panel, titler) and the callback and notify adapters their registrations make.
// GUI thread only. Stubs come back at once on a sender that connects in the background; calls made
// before the peer accepts are queued and sent when it does.
#pragma once

#include <vxstubs/VXStubFactory.h>

class MainPanelFactory : public vxstubs::VXStubFactory {
public:
    MainPanelFactory();
    ~MainPanelFactory() override;

    // False (and a log line) when the panel's endpoint cannot be opened: no callback or notification
    // could ever reach the panel, so the program ends.
    bool initialize() override;
    // A new stub for an interface of the panel's table; any other id leaves *out as it was.
    void createInstance(long id, void** out) override;
    // A new adapter for a callback or notify id of the panel's table, under the next adapter id of the
    // process (from 0); null for any other id.
    PTC::IAdapterBase* createAdapter(long id, PTC::IReceiver* receiver, void* target) override;
    // The panel serves no interface: no back-channel stubs.
    PTC::IProxyBase* createProxy(long classId, long objectId, long identity) override;
    void RegisterObject(long, void*) {}

    // The tables, for their users and tests.
    static bool isServiceId(long id);
    static bool isAdapterId(long id);
};
