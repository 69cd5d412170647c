#include <subpanelshell/SubFileManagerControllers.h>

#include <subpanelshell/ShowTitlerController.h>

#include <cmnfw/Singleton.h>

#define SUB_FILE_MANAGER_SINGLETON(Name)                                                                     \
    namespace {                                                                                              \
    LazySingleton<I##Name> g##Name;                                                                          \
    }                                                                                                        \
    I##Name* I##Name::getInstance() {                                                                        \
        return g##Name.get([] { return new I##Name(); });                                                    \
    }                                                                                                        \
    I##Name* I##Name::peekInstance() {                                                                       \
        return g##Name.peek();                                                                               \
    }                                                                                                        \
    void I##Name::clearInstance() {                                                                          \
        g##Name.reset();                                                                                     \
    }                                                                                                        \
    I##Name::~I##Name() = default;                                                                           \
    void I##Name::initialize(SubPanelFactory* factory) {                                                     \
        mFactory = factory;                                                                                  \
        if (!mShowTitler)                                                                                    \
            mShowTitler = std::make_unique<ShowTitlerController>();                                          \
    }                                                                                                        \
    void I##Name::showTitler() {                                                                             \
        if (mShowTitler)                                                                                     \
            mShowTitler->showTitler();                                                                       \
    }

SUB_FILE_MANAGER_SINGLETON(SubDiskController)
SUB_FILE_MANAGER_SINGLETON(SubExplorerController)
SUB_FILE_MANAGER_SINGLETON(SubExportController)
SUB_FILE_MANAGER_SINGLETON(SubImportController)
