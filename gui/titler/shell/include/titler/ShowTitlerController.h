// The titler's client of the sub panel's show-titler service (92): registers the titler there, and
// asks the main window to show itself when the sub panel's file manager opens the titler.
#pragma once

#include <titler/TitlerDefines.h>

#include <IShowTitlerController.h>

#include <payload/SubCommonDefine.h>

#include <QObject>

class TitlerToolFactory;

class ShowTitlerController : public QObject, public IShowTitlerControllerCallBack {
    Q_OBJECT
public:
    static ShowTitlerController* getInstance();
    static void clearInstance();
    ~ShowTitlerController() override;

    // Every call with a factory makes and registers a new stub.
    void setFactory(TitlerToolFactory* factory);
    void showTitler() override;
    void changeFolderStatus(SubCommonDefine::_tagFOLDER_TYPE status);

signals:
    void signalShowTitlerParameter(titler_paramter result);

private:
    ShowTitlerController();

    IShowTitlerController* mProxy = nullptr;
};
