// What the explorer, export and import controllers share: the file manager reply and notice
// receivers (held with shared ownership, so a controller never keeps a receiver another controller
// freed), the registration of the notice side under the reply side's client id, and the
// controller's own show-titler object.
#pragma once

#include <memory>

class FileManagerControllerCallBack;
class FileManagerControllerNotify;
class ShowTitlerController;
class SubPanelFactory;

struct FileManagerLink {
    FileManagerLink();
    ~FileManagerLink();

    // Takes the receivers, has the reply side register and makes the show-titler object.
    void initialize(SubPanelFactory* factory);
    // The notice side's registration under the reply side's client id (the first caller does it).
    void registerNotice(int clientId);
    // Clears the receivers from the process when they are still the held ones, and lets them go.
    void release();

    std::shared_ptr<FileManagerControllerCallBack> callBack;
    std::shared_ptr<FileManagerControllerNotify> notify;
    std::unique_ptr<ShowTitlerController> showTitler;
    SubPanelFactory* factory = nullptr;
};
