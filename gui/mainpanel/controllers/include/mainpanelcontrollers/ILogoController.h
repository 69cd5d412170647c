// The main panel's copies of the two logo layers' lists and the requests of the logo panes.
#pragma once

#include <payload/SceneCommonDefine.h>

#include <QList>
#include <QObject>

#include <memory>
#include <vector>

// Serves both logo layers through one abstract QObject with a mirrored set of calls for each, so a
// change to one layer's contract usually belongs in the other as well. The factory, sub panel and
// next controller are supplied through setters. A layer's list comes back as a raw pointer to a
// vector of shared handles, while a lookup by id returns one handle. Update, edit and delete
// signals have no arguments, so a slot has to query the controller for the details.
class MainPanelFactory;
class ISubPanelController;
class INextControllerForLists;

class ILogoController : public QObject {
    Q_OBJECT
public:
    using LogoList = std::vector<std::shared_ptr<SceneCommonDefine::tagLOGOItem>>;

    static ILogoController* getInstance();
    static void clearInstance();

    virtual bool initialize() = 0;
    virtual void setMainPanelFactory(MainPanelFactory* factory) = 0;
    virtual void setISubPanelController(ISubPanelController* sub) = 0;
    // The next controller, which knows what is on air; without it no logo counts as exported.
    virtual void setNextController(INextControllerForLists* next) = 0;
    virtual LogoList* loadLogo1Data() = 0;
    virtual LogoList* loadLogo2Data() = 0;
    virtual LogoList* updateLogo1Data() = 0;
    virtual LogoList* updateLogo2Data() = 0;
    virtual void selectLogo1(int id) = 0;
    virtual void showLogo1SubTab() = 0;
    virtual void selectLogo2(int id) = 0;
    virtual void showLogo2SubTab() = 0;
    virtual int getCurrentLogo1ID() = 0;
    virtual int getCurrentLogo2ID() = 0;
    virtual void setCurrentLogo1ID(int id) = 0;
    virtual void setCurrentLogo2ID(int id) = 0;
    // A copied handle keeps its item alive after the entry has left the list. A shared_ptr can be
    // empty, so test it before use.
    virtual std::shared_ptr<SceneCommonDefine::tagLOGOItem> getLogo1DataItem(int id) = 0;
    virtual std::shared_ptr<SceneCommonDefine::tagLOGOItem> getLogo2DataItem(int id) = 0;
    virtual void removeLogo1Item(int id) = 0;
    virtual void removeLogo2Item(int id) = 0;
    virtual void removeSubTab() = 0;
    // The list is passed by reference, so the same call takes either layer's list.
    virtual void clearLogoData(LogoList& list) = 0;
    virtual void setLogo1OnOffStatus(bool on) = 0;
    virtual void setLogo2OnOffStatus(bool on) = 0;
    virtual bool getLogo1OnOffStatus() = 0;
    virtual bool getLogo2OnOffStatus() = 0;
    virtual bool isLogo1ItemExitByLogoID(int id) = 0;
    virtual bool isLogo2ItemExitByLogogID(int id) = 0;
    virtual bool isLogo1FileExitByLogoID(int id) = 0;
    virtual bool isLogo2FileExitByLogogID(int id) = 0;
    virtual QList<int> getEditLogo1IdInfo() = 0;
    virtual QList<int> getEditLogo2IdInfo() = 0;
    virtual QList<int> getLogo1DeleteList() = 0;
    virtual QList<int> getLogo2DeleteList() = 0;
    virtual bool getLogo1IsExporting(int id) = 0;
    virtual bool getLogo2IsExporting(int id) = 0;

signals:
    void signalsInitializeLogoCtrl();
    void signalsUpdateLogo1();
    void signalsUpdateLogo2();
    void signalsEditLogo1();
    void signalsEditLogo2();
    void signalsDeleteLogo1();
    void signalsDeleteLogo2();
    // The second argument is a bool, matching ISceneController's logo slots, whereas the title
    // signals pass an integer mode.
    void signalsRemoveLogo1(QList<int> logo1IdList, bool isRemove);
    void signalsRemoveLogo2(QList<int> logo2IdList, bool isRemove);
};
