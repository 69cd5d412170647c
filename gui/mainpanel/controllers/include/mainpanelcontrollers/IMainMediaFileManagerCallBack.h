// The main panel's view of the back-end's media library (titles, title images, logos, clips): the
// four library lists, adding library items to the project's lists and creating titler items.
#pragma once

#include <mainpanelcontrollers/TitlerCallBack.h>

#include <payload/AddSourceDef.h>

#include <QObject>

// Splits reading the library into a request and a later read: a resource call returns nothing, its
// OK signal reports the outcome, and the data getter then gives the list. Adding follows the same
// pattern, with an ADDSOURCESTATE delivered by signal instead of a return value. Separate add
// calls exist for inputs, AUX and each title and logo layer, and titler creation covers the same
// targets except logos.
class MainPanelFactory;
class ISubPanelController;

namespace AddSourceDef {
using _tagVectorTitler = VECTOR_STRING;
}

class IMainMediaFileManagerCallBack : public QObject {
    Q_OBJECT
public:
    static IMainMediaFileManagerCallBack* getInstance();
    static void clearInstance();

    virtual bool initialize(MainPanelFactory* factory) = 0;
    virtual void setISubPanelController(ISubPanelController* sub) = 0;
    virtual int getCurrentClientID() = 0;
    // The kept lists (null before a load and for an empty library); the caller must not free them.
    virtual AddSourceDef::_tagMediaFileInfoParam* getAuxData() = 0;
    // Test the pointer on every read, since null also stands for an empty library and does not by
    // itself mean that loading failed.
    virtual AddSourceDef::_tagMediaFileInfoParam* getInputData() = 0;
    virtual AddSourceDef::_tagMediaFileInfoParam* getTitleData() = 0;
    virtual AddSourceDef::_tagMediaFileInfoParam* getLogoData() = 0;
    virtual void getTitleResource() = 0;
    virtual void getLogoResource() = 0;
    virtual void getInputResource() = 0;
    virtual void getAUXResource() = 0;
    // position, add even when present, skip the capacity check, library ids.
    virtual void addAUXs(int position, bool skipExisting, bool skipCountCheck, int* ids, int count) = 0;
    // The array's length cannot be recovered from the pointer, so count must match it: for int
    // ids[3], pass at most 3. The two flags are adjacent bools, so swapping them still compiles.
    virtual void addInputs(int position, bool skipExisting, bool skipCountCheck, int* ids, int count) = 0;
    virtual void addLogo2(int position, bool skipExisting, bool skipCountCheck, int* ids, int count) = 0;
    virtual void addLogo1(int position, bool skipExisting, bool skipCountCheck, int* ids, int count) = 0;
    virtual void addTitle1(int position, bool skipExisting, bool skipCountCheck, int* ids, int count) = 0;
    virtual void addTitle2(int position, bool skipExisting, bool skipCountCheck, int* ids, int count) = 0;
    // Here the name comes before the position; the title and input variants take the position
    // first.
    virtual void creatNewTitlerInAux(std::wstring name, int position, AddSourceDef::_tagVectorTitler titlers,
                                     bool skipCountCheck) = 0;
    virtual void creatNewTitlerInTitle1(int position, std::wstring name,
                                        AddSourceDef::_tagVectorTitler titlers, bool skipCountCheck) = 0;
    virtual void creatNewTitlerInTitle2(int position, std::wstring name,
                                        AddSourceDef::_tagVectorTitler titlers, bool skipCountCheck) = 0;
    virtual void createNewTiterInInput(int position, std::wstring name,
                                       AddSourceDef::_tagVectorTitler titlers, bool skipCountCheck) = 0;
    virtual AddSourceDef::_tagAddMediaFileStatusParam* getTagAddMediaFileStatusParam() = 0;
    virtual AddSourceDef::_tagMediaFileUpdateFileID* getUpdateFileIDNotify() = 0;
    virtual void addMediaFileStart() = 0;
    virtual void addMediaFileFinished() = 0;

signals:
    void signalsGetAUXResourceOK();
    void signalsGetInputResourceOK();
    void signalsGetTitleResourceOK();
    void signalsGetLogoResourceOK();
    void signalsAddAUXResult(AddSourceDef::ADDSOURCESTATE state);
    // One signal serves both title layers and carries just the state, so a slot that cares about
    // the layer must remember which add it requested.
    void signalsAddTitleResult(AddSourceDef::ADDSOURCESTATE state);
    void signalsAddInputResult(AddSourceDef::ADDSOURCESTATE state);
    void signalsAddLogoResult(AddSourceDef::ADDSOURCESTATE state);
    void signalAuxMaxNumberError();
    void signalTitle1MaxNumberError();
    void signalTitle2MaxNumberError();
    void signalInputMaxNumberError();
    void signalUpdateFileIDNotify();
};
