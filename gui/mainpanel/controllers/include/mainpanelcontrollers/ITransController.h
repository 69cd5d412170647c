// The main panel's copy of the current project's transition list and the transition chosen in it.
#pragma once

#include <payload/SceneCommonDefineManagerLists.h>

#include <QObject>

#include <memory>
#include <vector>

class MainPanelFactory;

class ITransController : public QObject {
    Q_OBJECT
public:
    using TransList = std::vector<std::shared_ptr<SceneCommonDefine::tagTransItem>>;

    static ITransController* getInstance();
    static void clearInstance();

    virtual bool initialize() = 0;
    virtual void setMainPanelFactory(MainPanelFactory* factory) = 0;
    // The list as it stands; the records stay valid for as long as a caller keeps their handles.
    virtual const TransList* loadTransData() = 0;
    virtual void selectTrans(int id) = 0;
    virtual void setCurrentTransID(int id) = 0;
    // The first transition with that id; empty when there is none.
    virtual std::shared_ptr<SceneCommonDefine::tagTransItem> getTrans(int id) = 0;
    virtual int getCurrentTransID() = 0;

signals:
    void signalsInitializeTransCtrl();
};
