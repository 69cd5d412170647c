// The client of the back-end's media-file service (interface 53). Each of the four library lists
// keeps its own transfer: a total of one kind never sizes or restarts the list of another.
#pragma once

#include <mainpanelcontrollers/BatchedListFetcher.h>
#include <mainpanelcontrollers/IMainMediaFileManagerCallBack.h>

#include <IMediaFileManager.h>

#include <memory>

// A library list arrives in two stages: an initialize callback brings the total to onTotal(), and
// the resource callbacks bring the entries to onBatch(), both tagged with the Kind they belong to.
// The panel then reads the list through the getter for that kind. Adding files and creating
// titlers run beside this, with their results handled in callbacks of their own. The latest add
// status and file id are offered through owning pointers that may be empty.
class MediaFileManagerCallBack : public IMainMediaFileManagerCallBack,
                                 public IMediaFileManagerCallBack,
                                 public IMediaFileManagerNotify {
    Q_OBJECT
public:
    // The values 0 to 3 cover exactly the four slots of mTransfers, so a fifth kind would also
    // need a larger array.
    enum Kind { AUX = 0, INPUT = 1, TITLE = 2, LOGO = 3 };

    static MediaFileManagerCallBack* getInstance();
    static void clearInstance();
    ~MediaFileManagerCallBack() override;

    bool initialize(MainPanelFactory* factory) override;
    void setISubPanelController(ISubPanelController* sub) override { mSubPanel = sub; }
    int getCurrentClientID() override { return mClientID; }
    // The four getters differ only in the Kind they pass to list(), which is where the lookup is
    // done.
    AddSourceDef::_tagMediaFileInfoParam* getAuxData() override { return list(AUX); }
    AddSourceDef::_tagMediaFileInfoParam* getInputData() override { return list(INPUT); }
    AddSourceDef::_tagMediaFileInfoParam* getTitleData() override { return list(TITLE); }
    AddSourceDef::_tagMediaFileInfoParam* getLogoData() override { return list(LOGO); }
    void getTitleResource() override;
    void getLogoResource() override;
    void getInputResource() override;
    void getAUXResource() override;
    // The pointer carries no length, so count must not exceed the number of ints behind ids.
    void addAUXs(int position, bool skipExisting, bool skipCountCheck, int* ids, int count) override;
    void addInputs(int position, bool skipExisting, bool skipCountCheck, int* ids, int count) override;
    void addLogo2(int position, bool skipExisting, bool skipCountCheck, int* ids, int count) override;
    void addLogo1(int position, bool skipExisting, bool skipCountCheck, int* ids, int count) override;
    void addTitle1(int position, bool skipExisting, bool skipCountCheck, int* ids, int count) override;
    void addTitle2(int position, bool skipExisting, bool skipCountCheck, int* ids, int count) override;
    // Here the name comes before the position, while the three sibling calls take the position
    // first.
    void creatNewTitlerInAux(std::wstring name, int position, AddSourceDef::_tagVectorTitler titlers,
                             bool skipCountCheck) override;
    void creatNewTitlerInTitle1(int position, std::wstring name, AddSourceDef::_tagVectorTitler titlers,
                                bool skipCountCheck) override;
    void creatNewTitlerInTitle2(int position, std::wstring name, AddSourceDef::_tagVectorTitler titlers,
                                bool skipCountCheck) override;
    void createNewTiterInInput(int position, std::wstring name, AddSourceDef::_tagVectorTitler titlers,
                               bool skipCountCheck) override;
    // Null while no status is held. Ownership stays here, so do not delete the result or keep it
    // across a later status, which may replace the object.
    AddSourceDef::_tagAddMediaFileStatusParam* getTagAddMediaFileStatusParam() override {
        return mAddStatus.get();
    }
    AddSourceDef::_tagMediaFileUpdateFileID* getUpdateFileIDNotify() override { return mFileID.get(); }
    void addMediaFileStart() override;
    void addMediaFileFinished() override;

    // IMediaFileManagerCallBack
    void getClientID(int clientID) override;
    // The callbacks that take a _tagAddParam are dropped; list entries come in through the
    // similarly named getXxxResourcesCallBack functions, with a plural "Resources".
    void getTitleResourceCallBack(AddSourceDef::_tagAddParam) override {}
    void getLogoResourceCallBack(AddSourceDef::_tagAddParam) override {}
    void getInputResourceCallBack(AddSourceDef::_tagAddParam) override {}
    void getAUXResourceCallBack(AddSourceDef::_tagAddParam) override {}
    // The plain add results are ignored here; the addTo callbacks further down deliver a full
    // status struct instead of a bare state.
    void addTitlesCallBack(AddSourceDef::ADDSOURCESTATE) override {}
    void addLogosCallBack(AddSourceDef::ADDSOURCESTATE) override {}
    void addInputsCallBack(AddSourceDef::ADDSOURCESTATE) override {}
    void addAUXsCallBack(AddSourceDef::ADDSOURCESTATE) override {}
    void onUpdateProgressCallBack(float) override {}
    // The count goes to the transfer step of its own kind: a total of 40 for the AUX list becomes
    // onTotal(AUX, 40).
    void initializeAuxListCallBack(int count) override { onTotal(AUX, count); }
    // The batch is this callback's own parameter and onBatch() sees it by reference, so entries
    // needed after the return must be copied.
    void getAUXResourcesCallBack(AddSourceDef::_tagMediaFileInfoParam list) override { onBatch(AUX, list); }
    void initializeLogoListCallBack(int count) override { onTotal(LOGO, count); }
    void getLogoResourcesCallBack(AddSourceDef::_tagMediaFileInfoParam list) override { onBatch(LOGO, list); }
    void initializeTitleListCallBack(int count) override { onTotal(TITLE, count); }
    void getTitleResourcesCallBack(AddSourceDef::_tagMediaFileInfoParam list) override {
        onBatch(TITLE, list);
    }
    void initializeInputListCallBack(int count) override { onTotal(INPUT, count); }
    void getInputResourcesCallBack(AddSourceDef::_tagMediaFileInfoParam list) override {
        onBatch(INPUT, list);
    }
    void addToAUXsCallBack(AddSourceDef::_tagAddMediaFileStatusParam status) override;
    void addToLogo1CallBack(AddSourceDef::_tagAddMediaFileStatusParam status) override;
    void addToLogo2CallBack(AddSourceDef::_tagAddMediaFileStatusParam status) override;
    void addToTitle1CallBack(AddSourceDef::_tagAddMediaFileStatusParam status) override;
    void addToTitle2CallBack(AddSourceDef::_tagAddMediaFileStatusParam status) override;
    void addToInputCallBack(AddSourceDef::_tagAddMediaFileStatusParam status) override;
    void createNewInTitle1CallBack(AddSourceDef::ADDSOURCESTATE state) override;
    void createNewInTitle2CallBack(AddSourceDef::ADDSOURCESTATE state) override;
    void createNewInInputCallBack(AddSourceDef::ADDSOURCESTATE state) override;
    void createNewInAuxCallBack(AddSourceDef::ADDSOURCESTATE state) override;
    // IMediaFileManagerNotify
    void updateFileIDNotify(AddSourceDef::_tagMediaFileUpdateFileID id) override;

    // The question is asked per kind, so one list can be loading while another is not.
    bool loading(Kind kind) const;

private:
    // Only declared here, so the constructor and destructor must be defined where Transfer is
    // complete; the unique_ptr members cannot destroy an incomplete type.
    class Transfer;
    MediaFileManagerCallBack();
    AddSourceDef::_tagMediaFileInfoParam* list(Kind kind);
    void onTotal(Kind kind, int total);
    void onBatch(Kind kind, const AddSourceDef::_tagMediaFileInfoParam& batch);
    // The range is given as a first index and a length, not as a first and last index.
    void requestBatch(Kind kind, int start, int count);
    void listDone(Kind kind);
    void keepStatus(const AddSourceDef::_tagAddMediaFileStatusParam& status);
    // It takes the same five arguments as the add calls and returns one parameter struct by value.
    // Being const, it leaves this object unchanged.
    AddSourceDef::_tagAddMediaFileSelectedParam
    selection(int position, bool skipExisting, bool skipCountCheck, const int* ids, int count) const;
    // This is the counterpart for the four titler creation calls, with the position first, so the
    // AUX variant has to swap its first two arguments.
    AddSourceDef::_tagCreateNewTitlerParam creation(int position, const std::wstring& name,
                                                    const AddSourceDef::_tagVectorTitler& titlers,
                                                    bool skipCountCheck) const;

    int mClientID = -1;
    IMediaFileManager* mService = nullptr;
    bool mFirstInitialize = true;
    // Each slot starts as null and owns its transfer, so the transfers are destroyed together with
    // this object.
    std::unique_ptr<Transfer> mTransfers[4];
    std::unique_ptr<AddSourceDef::_tagAddMediaFileStatusParam> mAddStatus;
    std::unique_ptr<AddSourceDef::_tagMediaFileUpdateFileID> mFileID;
    // A raw pointer handed in through setISubPanelController(), which may be null and is not
    // deleted with this object; whoever sets it must keep the target alive while it is in use.
    ISubPanelController* mSubPanel = nullptr;
};
