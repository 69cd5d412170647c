// The sub panel's process factory: its endpoint (the sub panel's identity, 1002 on the installed
// system) serving the show-titler (92), soft keyboard (95) and sub panel controller (110) objects, the
// client stubs of the services the sub panel calls, the adapters of their callbacks and notifications,
// and the back channels of the served objects. GUI thread only.
#pragma once

#include <vxstubs/VXServedFactory.h>

class IShowTitlerController;
class ISoftKeyBoardController;
class SubPanelController;

class SubPanelFactory : public vxstubs::VXServedFactory {
public:
    SubPanelFactory();
    ~SubPanelFactory() override;

    // Opens the endpoint and serves 92, 95 and 110 (objects made here unless registered before);
    // true when the endpoint is open.
    bool initialize() override;
    // Supplies the object served on 92, 95 or 110 before initialize(); other ids are ignored.
    void RegisterObject(long id, void* object);

    // The sender identity of a serving process's port (module ids of the identity block; 3 outside).
    static long toModuleId(long port);

    // A client stub of interface id as its interface, or null.
    template <class T> T* createStub(long id) {
        void* stub = nullptr;
        createInstance(id, &stub);
        return static_cast<T*>(stub);
    }

    IShowTitlerController* showTitlerObject() const { return mShowTitler; }
    ISoftKeyBoardController* softKeyBoardObject() const { return mSoftKeyBoard; }
    SubPanelController* subPanelControllerObject() const { return mSubPanelController; }

private:
    IShowTitlerController* mShowTitler = nullptr;
    ISoftKeyBoardController* mSoftKeyBoard = nullptr;
    SubPanelController* mSubPanelController = nullptr;
};
