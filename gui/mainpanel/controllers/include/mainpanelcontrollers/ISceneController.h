// The main panel's copy of the current project's scene list, the operator's scene operations, and
// each scene's file-warning mark kept in step with the input, title, logo and AUX lists.
#pragma once

#include <mainpanelcontrollers/SceneCheckInfo.h>
#include <payload/SceneCommonDefine.h>

#include <QList>
#include <QObject>

#include <memory>
#include <string>
#include <vector>

class MainPanelFactory;
class INextControllerForLists;

class ISceneController : public QObject {
    Q_OBJECT
public:
    using Scene = std::shared_ptr<SceneCommonDefine::tagSceneItem>;
    using SceneList = std::vector<Scene>;

    static ISceneController* getInstance();
    static void clearInstance();

    virtual void setNextController(INextControllerForLists* next) = 0;
    virtual void setMainPanelFactory(MainPanelFactory* factory) = 0;
    virtual void reloadSceneDataFromCommon() = 0;
    virtual bool sceneInitialize() = 0;
    // The list's handles: a pane's copy stays valid through a refresh.
    virtual SceneList getSceneData() = 0;
    virtual bool getIsShow() = 0;
    virtual void saveScene(int sceneID) = 0;
    virtual void setDefualtThumbnail(int sceneID) = 0;
    virtual Scene getSceneDataItem(int sceneID) = 0;
    virtual void removeScene(int sceneID) = 0;
    virtual void renameScene(int sceneID, std::wstring name) = 0;
    virtual void selectScene(int sceneID) = 0;
    virtual void sort(int* order, int count) = 0;
    virtual void setTopSceneID(int sceneID) = 0;
    virtual int getTopSceneID() = 0;
    virtual int getCurrentSceneID() = 0;
    virtual Scene getCreateSceneItem() = 0;
    virtual void setSelectSceneTab() = 0;
    virtual int getPortNumByInputID(int inputID) = 0;
    virtual void saveSelectSceneID(int sceneID) = 0;
    virtual bool getSceneCheckInfo(SceneCommonDefine::tagSceneCheckInfo& info) = 0;

public slots:
    virtual void slotCreateScene() = 0;
    virtual void slotGetCurrentStatusCallBack() = 0;
    virtual void slotUpdateSceneDataByInput(QList<int> ids, int mode) = 0;
    virtual void slotUpdateSceneDataByTitle1(QList<int> ids, int mode) = 0;
    virtual void slotUpdateSceneDataByTitle2(QList<int> ids, int mode) = 0;
    virtual void slotUpdateSceneDataByLogo1(QList<int> ids, bool) = 0;
    virtual void slotUpdateSceneDataByLogo2(QList<int> ids, bool) = 0;
    virtual void slotUpdateSceneDataByAux(QList<int> ids, int mode) = 0;

signals:
    void signaleUpdate();
    void signalsInitializeSceneCtrl();
    void signalCreateSceneFinish(bool isSucess);
    void signalSetCurrentStatus();
    void signalShowWarningInfo(int sceneID, bool needShow);
    // The list was read again because another client changed the scenes or their order: the rows
    // are rebuilt from getSceneData().
    void signalSceneListChanged();
};
