// The file manager's controllers (disk, explorer, export, import), process-wide singletons. The sub
// panel shell makes them and hands them the factory; their behaviour comes with the file manager
// views.
#pragma once

#include <QObject>

#include <memory>

class SubPanelFactory;
class ShowTitlerController;

#define SUB_FILE_MANAGER_CONTROLLER(Name)                                                                    \
    class I##Name : public QObject {                                                                         \
    public:                                                                                                  \
        static I##Name* getInstance();                                                                       \
        static I##Name* peekInstance();                                                                      \
        static void clearInstance();                                                                         \
        ~I##Name() override;                                                                                 \
        /* Keeps the factory and makes the controller's own show-titler object. */                           \
        void initialize(SubPanelFactory* factory);                                                           \
        /* Brings the titler's window up through the newest titler registration, when there is one. */       \
        void showTitler();                                                                                   \
                                                                                                             \
    private:                                                                                                 \
        SubPanelFactory* mFactory = nullptr;                                                                 \
        std::unique_ptr<ShowTitlerController> mShowTitler;                                                   \
    };

SUB_FILE_MANAGER_CONTROLLER(SubDiskController)
SUB_FILE_MANAGER_CONTROLLER(SubExplorerController)
SUB_FILE_MANAGER_CONTROLLER(SubExportController)
SUB_FILE_MANAGER_CONTROLLER(SubImportController)

#undef SUB_FILE_MANAGER_CONTROLLER
