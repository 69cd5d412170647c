// The show-titler object the sub panel serves on 92: the titler registers its callback (93) once at its
// start, and the file manager's go-to-titler button brings the titler's window up through it. The
// callback is class-wide: the served object and the file manager controllers' own objects share the
// newest registration. GUI thread only.
#pragma once

#include <IShowTitlerController.h>

#include <QObject>

class ShowTitlerController : public QObject, public IShowTitlerController {
    Q_OBJECT
public:
    // The titler's folder reports are not used by the sub panel.
    void setFolderStatus(SubCommonDefine::_tagFOLDER_TYPE) override {}
    // The newest registration wins; the one it replaces is released.
    void registerCallBack(IShowTitlerControllerCallBack* callback) override;
    // Asks the registered titler to show its window; nothing before a titler registered.
    void showTitler();

    static IShowTitlerControllerCallBack* registeredCallBack() { return mpIShowTitlerControllerCallBack; }
    // Releases the registered callback (the process's end).
    static void releaseCallBack();

private:
    static IShowTitlerControllerCallBack* mpIShowTitlerControllerCallBack;
};
