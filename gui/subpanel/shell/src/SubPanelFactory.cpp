/*
 * Sets up the objects that the sub panel process serves to the other panels and ties each one to
 * its service id. RegisterObject can hand in ready-made objects first; initialize then creates
 * those still absent and serves all three. toModuleId separately turns a sender's port into a
 * module number.
 */
#include <subpanelshell/SubPanelFactory.h>

#include <subpanelshell/ShowTitlerController.h>
#include <subpanelshell/SoftKeyBoardController.h>
#include <subpanelshell/SubPanelController.h>

#include <ptc/ModuleId.h>

SubPanelFactory::SubPanelFactory() : vxstubs::VXServedFactory(vxstubs::kSubPanelOffset) {}

// The served objects belong to their adapters once served (the adapters delete their targets).
SubPanelFactory::~SubPanelFactory() = default;

long SubPanelFactory::toModuleId(long port) {
    // The port is read relative to the identity base: with base 1000, port 1003 gives offset 3 and
    // module 4. Offset 6 shares module 3 with offset 2.
    long offset = port - PTC::identityBase();
    static const long modules[] = {1, 2, 3, 4, 5, 6, 3, 7, 8};
    return offset >= 0 && offset <= 8 ? modules[offset] : 3;
}

// The first object for an id stays. The cast from void adjusts nothing, so the pointer must have
// been converted from exactly the type named in its case.
void SubPanelFactory::RegisterObject(long id, void* object) {
    switch (id) {
    case 92:
        if (!mShowTitler)
            mShowTitler = static_cast<IShowTitlerController*>(object);
        break;
    case 95:
        if (!mSoftKeyBoard)
            mSoftKeyBoard = static_cast<ISoftKeyBoardController*>(object);
        break;
    case 110:
        if (!mSubPanelController)
            mSubPanelController = static_cast<SubPanelController*>(object);
        break;
    default:
        break;
    }
}

bool SubPanelFactory::initialize() {
    bool open = VXServedFactory::initialize();
    if (!mShowTitler)
        mShowTitler = new ShowTitlerController();
    if (!mSoftKeyBoard)
        mSoftKeyBoard = new SoftKeyBoardController();
    if (!mSubPanelController)
        mSubPanelController = new SubPanelController();
    serve(92, mShowTitler);
    serve(95, mSoftKeyBoard);
    serve(110, static_cast<ISubPanelController*>(mSubPanelController));
    return open;
}
