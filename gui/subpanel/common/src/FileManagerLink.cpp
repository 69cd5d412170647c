#include <subpanelcommon/FileManagerLink.h>

#include <subpanelcommon/FileManagerControllerCallBack.h>
#include <subpanelcommon/FileManagerControllerNotify.h>

#include <subpanelshell/ShowTitlerController.h>

FileManagerLink::FileManagerLink() = default;

FileManagerLink::~FileManagerLink() {
    release();
}

void FileManagerLink::initialize(SubPanelFactory* f) {
    factory = f;
    callBack = FileManagerControllerCallBack::sharedInstance();
    callBack->initialize(f);
    notify = FileManagerControllerNotify::sharedInstance();
    if (!showTitler)
        showTitler = std::make_unique<ShowTitlerController>();
}

void FileManagerLink::registerNotice(int clientId) {
    if (notify)
        notify->initialize(factory, clientId);
}

void FileManagerLink::release() {
    if (callBack)
        FileManagerControllerCallBack::release(callBack);
    if (notify)
        FileManagerControllerNotify::release(notify);
    showTitler.reset();
    factory = nullptr;
}
