// The file manager's controllers (disk, explorer, export, import), process-wide singletons. The sub
// panel shell makes them and hands them the factory; their behaviour comes with the file manager
// views.
#pragma once

#include <QObject>

class SubPanelFactory;

#define SUB_FILE_MANAGER_CONTROLLER(Name)                                                                    \
    class I##Name : public QObject {                                                                         \
    public:                                                                                                  \
        static I##Name* getInstance();                                                                       \
        static I##Name* peekInstance();                                                                      \
        static void clearInstance();                                                                         \
        void initialize(SubPanelFactory* factory) { mFactory = factory; }                                    \
                                                                                                             \
    private:                                                                                                 \
        SubPanelFactory* mFactory = nullptr;                                                                 \
    };

SUB_FILE_MANAGER_CONTROLLER(SubDiskController)
SUB_FILE_MANAGER_CONTROLLER(SubExplorerController)
SUB_FILE_MANAGER_CONTROLLER(SubExportController)
SUB_FILE_MANAGER_CONTROLLER(SubImportController)

#undef SUB_FILE_MANAGER_CONTROLLER
