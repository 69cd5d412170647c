// The main panel's copies of the two title layers' lists and the requests of the title panes.
#pragma once

#include <mainpanelcontrollers/TitlerCallBack.h>

#include <payload/SceneCommonDefine.h>
#include <payload/SceneCommonDefineNotices.h>
#include <payload/SystemSetupDef.h>

#include <QList>
#include <QObject>

#include <memory>
#include <vector>

// Serves both title layers through mirrored calls, so a contract change in one layer usually
// belongs in the other too. The factory, sub panel, titler callback and next controller come in
// through setters. Lists are handed out as raw pointers to vectors of shared handles, and single
// titles can be found by id, image path or port number. Update, edit and delete signals carry no
// arguments, so slots return to the list and id queries, while the remove signals bring the ids
// with them.
class MainPanelFactory;
class ISubPanelController;
class INextControllerForLists;

class ITitleController : public QObject {
    Q_OBJECT
public:
    using TitleList = std::vector<std::shared_ptr<SceneCommonDefine::tagTitleItem>>;

    static ITitleController* getInstance();
    static void clearInstance();

    virtual bool initialize() = 0;
    virtual void setMainPanelFactory(MainPanelFactory* factory) = 0;
    virtual void setISubPanelController(ISubPanelController* sub) = 0;
    virtual void setTitlerCallBack(TitlerCallBack* titler) = 0;
    // The next controller, which knows what is on air; without it no title counts as exported.
    virtual void setNextController(INextControllerForLists* next) = 0;
    // The pointer gives access to the vector itself and not to a copy, so a change made through it
    // is seen by everyone using that list. Copy the handles out if they must outlast a reload.
    virtual TitleList* loadTitle1Data() = 0;
    virtual TitleList* loadTitle2Data() = 0;
    virtual TitleList* updateTitle1Data() = 0;
    virtual TitleList* updateTitle2Data() = 0;
    virtual void selectTitle1(int id) = 0;
    virtual void showTitle1SubTab() = 0;
    virtual void selectTitle2(int id) = 0;
    virtual void showTitle2SubTab() = 0;
    virtual std::shared_ptr<SceneCommonDefine::tagTitleItem> getTitle1(int id) = 0;
    // Overloads the lookup by id, so the argument's type picks the search: getTitle1(3) looks for
    // id 3, while a wide string is taken as a path. Connecting or binding to this name needs an
    // explicit overload.
    virtual std::shared_ptr<SceneCommonDefine::tagTitleItem>
    getTitle1(const std::wstring& middleImagePath) = 0;
    virtual std::shared_ptr<SceneCommonDefine::tagTitleItem> getTitle1ByPortNumber(int port) = 0;
    virtual std::shared_ptr<SceneCommonDefine::tagTitleItem> getTitle2(int id) = 0;
    virtual std::shared_ptr<SceneCommonDefine::tagTitleItem>
    getTitle2(const std::wstring& middleImagePath) = 0;
    virtual std::shared_ptr<SceneCommonDefine::tagTitleItem> getTitle2ByPortNumber(int port) = 0;
    virtual int getCurrentTitle1ID() = 0;
    virtual int getCurrentTitle2ID() = 0;
    virtual void setCurrentTitle1ID(int id) = 0;
    virtual void setCurrentTitle2ID(int id) = 0;
    // Works on the list it is given by reference, so the caller decides which layer is cleared.
    virtual void clearTitleData(TitleList& list) = 0;
    virtual void setTitle1OnOffStatus(bool on) = 0;
    virtual void setTitle2OnOffStatus(bool on) = 0;
    virtual bool getTitle1OnOffStatus() = 0;
    virtual bool getTitle2OnOffStatus() = 0;
    virtual void removeTitle1(int id) = 0;
    virtual void removeTitle2(int id) = 0;
    virtual void removeSubTab() = 0;
    virtual bool isTitle1ItemIsExitByTitleId(int id) = 0;
    virtual bool isTitle2ItemIsExitByTitleId(int id) = 0;
    // Asks about the title's file, a separate question from whether the list has an entry with
    // that id; an entry can exist while its file does not.
    virtual bool isStillTitle1FileIsExitByTitleId(int id) = 0;
    virtual bool isStillTitle2FileIsExitByTitleId(int id) = 0;
    virtual void createNewTitlerOfTitle1(int position) = 0;
    virtual void createNewTitlerOfTitle2(int position) = 0;
    virtual void editTitlerOfTitle1(int id) = 0;
    virtual void editTitlerOfTitle2(int id) = 0;
    virtual QList<int> getEditTitle1IdInfo() = 0;
    virtual QList<int> getEditTitle2IdInfo() = 0;
    virtual QList<int> getDeleteTitle1IdInfo() = 0;
    virtual QList<int> getDeleteTitle2IdInfo() = 0;
    // The order is given as an array of ids with its length: {7, 3, 5} with a count of 3 puts
    // title 7 first. The count must not exceed the array.
    virtual void setTitle1Sort(int* ids, int count) = 0;
    virtual void setTitle2Sort(int* ids, int count) = 0;
    virtual void updateAddTitle1Number() = 0;
    virtual void updateAddTitle2Number() = 0;
    // Takes the item and not its id, unlike the logo query. The pointer is non-const, so an item
    // held as const cannot be passed, although INextControllerForLists accepts one.
    virtual bool getTitle1IsExporting(SceneCommonDefine::tagTitleItem* item) = 0;
    virtual bool getTitle2IsExporting(SceneCommonDefine::tagTitleItem* item) = 0;

signals:
    void signalsInitializeTitleCtrl();
    void signalsUpdateTitle1();
    void signalsUpdateTitle2();
    void signalsEditTitle1Files();
    void signalsEditTitle2Files();
    void signalDeleteTitle1Files();
    void signalDeleteTitle2Files();
    void signalTitle1MaxNumberError();
    void signalTitle2MaxNumberError();
    // The argument is a struct passed by value; a queued connection needs its type known to Qt's
    // meta-type system.
    void signalSetInputNameInTitle1(SceneCommonDefine::tagSystemModifyInputName name);
    void signalSetInputNameInTitle2(SceneCommonDefine::tagSystemModifyInputName name);
    // The mode is an int32_t while the scene controller's title slots take int. Pointer-based
    // connects accept this, but string-based SIGNAL and SLOT connects compare the type names as
    // text and would not match.
    void signalsRemoveTitle1(QList<int> title1IdList, int32_t iUpdateMode);
    void signalsRemoveTitle2(QList<int> title2IdList, int32_t iUpdateMode);
    void signalVideoFormatTypeNotify(SystemSetupDef::tagVideoFormatAutoType param);
};
