/*
 * Holds the panel's list of inputs and links it with the input and camera services, the titler,
 * the sub panel and the next controller. A load runs from the total through batches into
 * mergeBatch and ends in loadFinished; mUpdateMode decides whether the list is refilled or merged,
 * and mEditMode which signal follows. Selecting an input tells the sub panel and the next
 * controller and records the current id. It is also the tracking relay: records from the library
 * are brought to its own thread before they go to the camera service.
 */
#include <mainpanelcontrollers/UIInputController.h>

#include <mainpanelcontrollers/IMainMediaFileManagerCallBack.h>
#include <mainpanelcontrollers/INextControllerForLists.h>
#include <mainpanelcontrollers/MainCameraControllerNotify.h>
#include <mainpanelcontrollers/MainCurrentStatusManagerCallBack.h>
#include <mainpanelshell/MainPanelFactory.h>

#include <ISubPanelController.h>

#include <cmnfw/Singleton.h>
#include <payload/CameraCtrlPropId.h>
#include <utf8conv/Utf8.h>

#include <QDir>
#include <QMetaObject>
#include <QThread>

#include <cstring>
#include <sys/stat.h>

namespace {
LazySingleton<UIInputController> gInstance;
constexpr long kInputServiceId = 43;
constexpr long kCameraServiceId = 24;

// Types 6 to 10 count as media players, both ends included.
bool isMediaPlayer(int type) {
    return type >= 6 && type <= 10;
}

// Looks at the disk, and only a regular file counts: a directory, an empty path or a path that
// can't be converted gives false.
bool fileExists(const std::wstring& path) {
    if (path.empty())
        return false;
    std::string narrow;
    if (!utf8::ws2s(path, narrow))
        return false;
    // The back-end hands out host paths: its path manager has put them below the run's root already.
    struct stat st;
    return ::stat(narrow.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The fields a received input brings into a copy or an overwrite; the others keep what they had.
void takeReceived(SceneCommonDefine::tagInputItem& to, const SceneCommonDefine::tagInputItem& from) {
    to.iInputID = from.iInputID;
    to.wstrPath = from.wstrPath;
    to.wstrThumbnailPath = from.wstrThumbnailPath;
    to.wstrTitlePath = from.wstrTitlePath;
    to.bIsNonTitle = from.bIsNonTitle;
    to.iType = from.iType;
    // Not final for the pseudo inputs, whose port is replaced below: a type 9 item received with
    // port 3 ends up on port 8.
    to.iPortNum = from.iPortNum;
    to.iSpare = from.iSpare;
    to.iCameraKind = from.iCameraKind;
    to.wstrName = from.wstrName;
    to.iConnector = from.iConnector;
    to.iVideoFormat = from.iVideoFormat;
    to.iEmbeddedAudio = from.iEmbeddedAudio;
    to.iRemoteControl = from.iRemoteControl;
    to.iRemoteCamera = from.iRemoteCamera;
    to.wstrDetail = from.wstrDetail;
    // Pseudo inputs sit on fixed ports: colour bars 7, black 6, the media player 8.
    if (to.iType == 4)
        to.iPortNum = 7;
    else if (to.iType == 5)
        to.iPortNum = 6;
    else if (isMediaPlayer(to.iType))
        to.iPortNum = 8;
}
} // namespace

// Leaves the checking of totals and batches to its base class and the storing to the controller,
// which owns it. The plain pointer back therefore stays valid for as long as this object is in
// use.
class UIInputController::Load : public mainpanel::BatchedListLoad {
public:
    explicit Load(UIInputController* c)
        : BatchedListLoad(
              "UIInputController", [c](int start, int count) { c->requestBatch(start, count); },
              [c] { c->loadFinished(); }),
          mController(c) {}
    void onTotal(int total) {
        if (takeTotal(total))
            clearItems();
    }
    void onBatch(const SceneCommonDefine::tagGetInputList& list) {
        // Only a batch judged fit to append is merged; after any other verdict both lists stay
        // untouched.
        if (checkBatch(list.start, static_cast<long>(list.items.size()), list.remaining) != Verdict::Append)
            return;
        mController->mergeBatch(list);
        // Reports the position after the last item merged: a batch of 10 starting at 20 gives 30.
        afterAppend(static_cast<long>(list.start) + static_cast<long>(list.items.size()));
    }

protected:
    void clearItems() override {
        // An update keeps the old list because mergeBatch compares the new items with it. The list
        // of new items starts empty in either mode.
        if (!mController->mUpdateMode)
            mController->mList.clear();
        mController->mNewItems.clear();
    }

private:
    UIInputController* mController;
};

IUIInputController* IUIInputController::getInstance() {
    return UIInputController::getInstance();
}

void IUIInputController::clearInstance() {
    UIInputController::clearInstance();
}

UIInputController* UIInputController::getInstance() {
    return gInstance.get([] { return new UIInputController(); });
}

void UIInputController::clearInstance() {
    // The controller goes first: its destructor unregisters the camera callback, which points to
    // the MainCameraControllerNotify object that is reset next.
    gInstance.reset();
    MainCameraControllerNotify::clearInstance();
    TitlerCallBack::clearInstance();
}

UIInputController::UIInputController() : mLoad(std::make_unique<Load>(this)) {
    // Lets signals that spell their argument as int32_t be delivered through a queued connection.
    qRegisterMetaType<int32_t>("int32_t");
    ITrackingRelay::setCurrent(this);
}

UIInputController::~UIInputController() {
    // The registration is withdrawn only if it is still this object's, so one made by another
    // relay survives. It happens before the services are deleted, since relayed records are sent
    // through the camera service.
    if (ITrackingRelay::current() == this)
        ITrackingRelay::setCurrent(nullptr);
    mList.clear();
    mNewItems.clear();
    // The two services were given separate client ids, so each is unregistered under its own,
    // before it is deleted.
    if (mCameraClientID != -1 && mCameraManager) {
        mCameraManager->unregisterCallBack(mCameraClientID);
        mCameraManager->unregisterNotify(mCameraClientID);
    }
    if (mClientID != -1 && mInputManager) {
        mInputManager->unregisterCallBack(mClientID);
        mInputManager->unregisterNotifyCallBack(mClientID);
    }
    delete mCameraManager;
    delete mInputManager;
    mCameraManager = nullptr;
    mInputManager = nullptr;
}

// Compares with the thread this object belongs to, which is the GUI thread as long as the
// controller was created there.
bool UIInputController::onGuiThread() const {
    return QThread::currentThread() == thread();
}

// Safe to repeat: the links are made once and a missing input service is tried again. The camera
// service is not created here but in slotStartUpdateCamStatus, which needs the factory kept below.
void UIInputController::setMainPanelFactory(MainPanelFactory* factory) {
    if (!factory)
        return;
    mStatus = MainCurrentStatusManagerCallBack::getInstance();
    if (!mCameraNotify) {
        mCameraNotify = MainCameraControllerNotify::getInstance();
        // These links are matched by text at run time, so the argument type must be spelled the
        // same way in the signal and the slot.
        connect(mCameraNotify, SIGNAL(signalSendClientID(int32_t)), this,
                SLOT(slotSetCameraCallBackClientID(int32_t)));
        connect(mCameraNotify, SIGNAL(signalCamInitStatusNotify()), this, SLOT(slotCamInitStatusNotify()));
        connect(mCameraNotify, SIGNAL(signalCamConnectStatusNotify()), this,
                SLOT(slotCamConectionStatusNotify()));
        connect(mCameraNotify, SIGNAL(signalAutoTrackingRun(bool)), this,
                SIGNAL(signalAutoTrackingRun(bool)));
    }
    if (!mMediaFile) {
        mMediaFile = IMainMediaFileManagerCallBack::getInstance();
        connect(mMediaFile, &IMainMediaFileManagerCallBack::signalInputMaxNumberError, this,
                &UIInputController::signalInputMaxNumberError);
    }
    mFactory = factory;
    if (mInputManager)
        return;
    void* proxy = nullptr;
    factory->createInstance(kInputServiceId, &proxy);
    if (!proxy)
        return;
    mInputManager = static_cast<IInputManager*>(proxy);
    mInputManager->registerCallBack(static_cast<IInputManagerCallBack*>(this));
}

void UIInputController::setTitlerCallBack(TitlerCallBack* titler) {
    if (!titler)
        return;
    // Without this, a replaced titler would go on delivering its results here, and setting the
    // same one again would deliver each result twice.
    if (mTitler)
        disconnect(mTitler, &TitlerCallBack::signalInputCreateNewCallBack, this,
                   &UIInputController::slotInputCreateNewCallBack);
    mTitler = titler;
    connect(mTitler, &TitlerCallBack::signalInputCreateNewCallBack, this,
            &UIInputController::slotInputCreateNewCallBack);
}

// Takes the id, registers for change notices under it and starts the first load. If the service is
// absent, the id is only stored.
void UIInputController::getClientID(int clientID) {
    mClientID = clientID;
    if (!mInputManager)
        return;
    _tagInputManagerNotify record;
    record.notify = static_cast<IInputManagerNotify*>(this);
    record.clientID = clientID;
    mInputManager->registerNotifyCallBack(record);
    mInputManager->getTotalOfInputList(clientID);
}

// Asks for the list without setting mUpdateMode, so unless an update is already pending the list
// is emptied, refilled and announced like the first load.
void UIInputController::reloadInputDataFromCommom() {
    if (mInputManager)
        mInputManager->getTotalOfInputList(mClientID);
}

// Called by the load object for its next stretch; the answer returns through
// getInputListBatchedCallBack.
void UIInputController::requestBatch(int start, int count) {
    if (!mInputManager)
        return;
    SceneCommonDefine::tagGetInputList request;
    request.clientID = mClientID;
    request.start = start;
    request.count = count;
    mInputManager->getInputListBatched(request);
}

void UIInputController::getTotalOfInputListCallBack(int total) {
    if (mClientID == -1)
        return;
    mLoad->onTotal(total);
}

void UIInputController::getInputListBatchedCallBack(SceneCommonDefine::tagGetInputList list) {
    if (mClientID == -1)
        return;
    mLoad->onBatch(list);
}

// Outside an update items are simply appended. In an update the item at the same position is
// overwritten if the ids agree, otherwise the received one is inserted there as new. With ids 1,
// 2, 4 cached and 1, 2, 3, 4 received, 3 goes in at index 2 and pushes 4 to index 3, where it then
// matches. This needs both sides in the same order and deleted inputs already gone from mList.
void UIInputController::mergeBatch(const SceneCommonDefine::tagGetInputList& list) {
    for (size_t i = 0; i < list.items.size(); ++i) {
        // The position counts from the start of the whole list, not of the batch.
        const size_t index = static_cast<size_t>(list.start) + i;
        const SceneCommonDefine::tagInputItem& received = list.items[i];
        if (!mUpdateMode || index >= mList.size()) {
            auto copy = std::make_shared<SceneCommonDefine::tagInputItem>();
            takeReceived(*copy, received);
            mList.push_back(copy);
            if (mUpdateMode)
                mNewItems.push_back(copy);
        } else if (mList[index]->iInputID == received.iInputID) {
            // Overwritten in place, so pointers given out by getInputDataItem show the new values.
            takeReceived(*mList[index], received);
        } else {
            auto copy = std::make_shared<SceneCommonDefine::tagInputItem>();
            takeReceived(*copy, received);
            mList.insert(mList.begin() + static_cast<long>(index), copy);
            mNewItems.push_back(copy);
        }
    }
}

void UIInputController::loadFinished() {
    // An empty list leaves the earlier first id as it was.
    if (!mList.empty())
        mFirstInputID = mList.front()->iInputID;
    if (!mUpdateMode) {
        emit signalInitSnapShotFinish();
        emit signalsInitializeInputCtrl();
        return;
    }
    // Both mode flags are reset before their signals go out, so a listener that triggers another
    // update from its slot keeps the mode it sets.
    mUpdateMode = false;
    if (mEditMode) {
        mEditMode = false;
        emit signalEditFiles();
    } else if (!mNewItems.empty()) {
        emit signalsAddInput();
        // mDeleteIDs carries the added ids here, and mode 2 tells listeners so. Mode 1 stands for
        // a removal made in removeInput, mode 0 for a delete notice from the service.
        mDeleteIDs.clear();
        for (const Input& item : mNewItems)
            mDeleteIDs.append(item->iInputID);
        emit signalsRemoveInput(mDeleteIDs, 2);
    }
}

// Returns the cached input itself, not a copy, or null for an unknown id. The shared pointer keeps
// the input alive after it has left the list.
IUIInputController::Input UIInputController::getInputDataItem(int inputID) {
    for (const Input& item : mList)
        if (item->iInputID == inputID)
            return item;
    return nullptr;
}

// What counts depends on the input: a media player needs its media file on disk, an input marked
// bIsNonTitle needs nothing, and any other needs its thumbnail file.
bool UIInputController::isInputItemExitByInputID(int inputID) {
    Input item = getInputDataItem(inputID);
    if (!item)
        return false;
    if (isMediaPlayer(item->iType))
        return fileExists(item->wstrPath);
    if (item->bIsNonTitle)
        return true;
    return fileExists(item->wstrThumbnailPath);
}

// Differs from isInputItemExitByInputID in one case: a media player passes without a look at its
// file.
bool UIInputController::isStillFileIsExitByInputID(int inputID) {
    Input item = getInputDataItem(inputID);
    if (!item)
        return false;
    if (isMediaPlayer(item->iType) || item->bIsNonTitle)
        return true;
    return fileExists(item->wstrThumbnailPath);
}

// An unknown id is answered as a still, the same as an input that is not marked bIsNonTitle.
int UIInputController::getStillByInputID(int inputID) {
    Input item = getInputDataItem(inputID);
    return item ? !item->bIsNonTitle : true;
}

// An unknown id falls back to port 6 if the list holds a black input, and to 0 if it does not.
int UIInputController::getPortNumByInputID(int inputID) {
    if (Input item = getInputDataItem(inputID))
        return item->iPortNum;
    for (const Input& item : mList)
        if (item->iType == 5)
            return 6;
    return 0;
}

// The first match wins. That matters because inputs can share a port: every media player type is
// put on port 8.
int UIInputController::getInputIDByPortNum(int port) {
    for (const Input& item : mList)
        if (item->iPortNum == port)
            return item->iInputID;
    return -1;
}

// The loop runs on after a hit, so the last black input in the list is the one returned, or -1 if
// there is none.
int UIInputController::getBlackInputID() {
    int id = -1;
    for (const Input& item : mList)
        if (item->iType == 5)
            id = item->iInputID;
    return id;
}

int UIInputController::getCAMIDByInputID(int inputID) {
    Input item = getInputDataItem(inputID);
    return item ? item->iRemoteCamera : -1;
}

QString UIInputController::getInputNameByInputID(int inputID) {
    Input item = getInputDataItem(inputID);
    return item ? QString::fromStdWString(item->wstrName) : QString();
}

// Packs two answers into one number: 2 if the first input sits on connector 0 or 3, plus 1 if the
// second does. Connectors 3 and 1 give 2, and 0 and 3 give 3. An unknown id adds nothing.
int UIInputController::getEmbeddedType(int firstID, int secondID) {
    if (mList.empty())
        return 0;
    auto embedded = [this](int id) {
        Input item = getInputDataItem(id);
        return item && (item->iConnector == 0 || item->iConnector == 3);
    };
    return (embedded(firstID) ? 2 : 0) + (embedded(secondID) ? 1 : 0);
}

// The next controller is optional; without it this and the two getters below give a neutral
// answer, false or -1.
bool UIInputController::getInputIsExporting(SceneCommonDefine::tagInputItem* item) {
    return mNext ? mNext->getInputIsExporting(item) : false;
}

int UIInputController::getBGInputID(bool pgm) const {
    return mNext ? mNext->getBGInputID(pgm) : -1;
}

int UIInputController::getFGInputID(KeyDefine::FG_NO_t fg, bool pgm) const {
    return mNext ? mNext->getFGInputID(fg, pgm) : -1;
}

// A null item means that nothing is selected and sends -1 in the number fields. The ground counts
// only when an item is given.
void UIInputController::tellSubPanel(const SceneCommonDefine::tagInputItem* item, const QString& ground) {
    if (!mSubPanel)
        return;
    // The sub panel reads the record in wire order: 2, the input id, its camera, its signal type, its
    // kind, its connector, its name, its port and whether an effect ground is chosen.
    SubCommonDefine::_tagInputData record;
    record.iClientID = 2;
    if (!item) {
        record.iInputNo = -1;
        record.iPortNum = -1;
        record.iConnector = -1;
        record.iVideoFormat = -1;
        record.iInputType = -1;
        record.iInputID = -1;
        record.bIsCamera = false;
    } else {
        // The field names do not say what they carry here: iInputNo holds the input id, iPortNum
        // the remote camera, and iInputID the port. Keep the pairs as they are, since the reader
        // goes by position.
        record.iInputNo = item->iInputID;
        record.iPortNum = item->iRemoteCamera;
        record.iConnector = item->iCameraKind;
        record.iVideoFormat = item->iType;
        record.iInputType = item->iConnector;
        record.wstrInputName = item->wstrName;
        record.iInputID = item->iPortNum;
        // With a ground given, anything but "BG" sets the flag. With none, it follows the next
        // controller's effect status and is false if that controller is absent.
        record.bIsCamera = ground.isEmpty() ? (mNext && mNext->getEffectStatus() != 0) : ground != "BG";
    }
    mSubPanel->selectInput(record);
}

// Keeps the local id and the shared status equal; slotGetCurrentStatusCallBack later reads the id
// back from there.
void UIInputController::setCurrentInput(int inputID) {
    mCurrentInputID = inputID;
    if (mStatus)
        mStatus->setInputID(inputID);
}

// An unknown id clears the sub panel and the next controller's item but leaves the current id
// alone.
void UIInputController::selectInput(int inputID) {
    Input item = getInputDataItem(inputID);
    if (!item) {
        if (mNext)
            mNext->setCurrentInputItem(nullptr);
        tellSubPanel(nullptr, QString());
        return;
    }
    // A type 2 input without a path counts as nothing selected, and here the current id is reset
    // to -1 as well.
    if (item->iType == 2 && item->wstrPath.empty()) {
        tellSubPanel(nullptr, QString());
        if (mNext)
            mNext->setCurrentInputItem(nullptr);
        setCurrentInput(-1);
        return;
    }
    tellSubPanel(item.get(), QString());
    if (mNext)
        mNext->setCurrentInputItem(item.get());
    setCurrentInput(inputID);
}

// Passes the changed flag on to the next controller. For an unknown id only the sub panel is
// cleared, and the next controller is not told.
void UIInputController::selectInputForEffectStatusChanged(int inputID, bool changed) {
    Input item = getInputDataItem(inputID);
    if (!item) {
        tellSubPanel(nullptr, QString());
        return;
    }
    tellSubPanel(item.get(), QString());
    if (mNext)
        mNext->setCurrentInputItemForEffectStateChanged(item.get(), changed);
    setCurrentInput(inputID);
}

void UIInputController::selectScene(int inputID, int secondInputID, QString ground) {
    Input item = getInputDataItem(inputID);
    Input second = getInputDataItem(secondInputID);
    (void)second;
    // Kind 4 marks an input with a remote camera. For any other, or an unknown id, listeners get
    // camera -1. A camera whose state has not been reported yet counts as not connected.
    if (!item || item->iCameraKind != 4)
        emit signalCameraIDChanged(-1, false);
    else
        emit signalCameraIDChanged(item->iRemoteCamera, mCameraConnected.value(item->iRemoteCamera, false));
    tellSubPanel(item.get(), ground);
    setCurrentInput(inputID);
}

// Shows the input in the sub panel without making it the current one. Passing "BG" keeps the
// effect flag false whatever the effect status is.
void UIInputController::showSubInputTab(int inputID) {
    Input item = getInputDataItem(inputID);
    if (item)
        tellSubPanel(item.get(), QStringLiteral("BG"));
    else
        tellSubPanel(nullptr, QString());
}

void UIInputController::selectBGInput(int inputID) {
    if (mNext)
        mNext->selectBGInput(inputID);
}

void UIInputController::refreshEffectBGInput() {
    if (mNext)
        mNext->refreshEffectBGInput();
}

void UIInputController::removeInput(int inputID) {
    // Taken out of the local list first, so the next controller and the listeners of the signal
    // below no longer find it through this object.
    removeInputForDeleteNotify(inputID);
    if (mNext)
        mNext->deleteInputID(inputID);
    if (mInputManager) {
        SceneCommonDefine::tagRemoveOption option;
        option.clientID = mClientID;
        option.itemID = inputID;
        option.listNo = 1;
        mInputManager->removeInput(option);
    }
    mDeleteIDs = {inputID};
    emit signalsRemoveInput(mDeleteIDs, 1);
}

void UIInputController::createNewInputItem(int target) {
    // Remembered because the titler answers later; the result slot and updateAddNumber both need
    // it and do nothing while it is -1.
    mTitlerTarget = target;
    if (mTitler)
        mTitler->showTitlerCreate(CALL_TITLER_INPUT);
}

// Opens the titler on the input's title path. The layer field carries CALL_TITLER_INPUT instead of
// a layer index.
void UIInputController::editInputItem(int inputID) {
    Input item = getInputDataItem(inputID);
    if (!item || !mTitler)
        return;
    _SHOW_TITLER_PARAMTER p;
    p.layer = CALL_TITLER_INPUT;
    p.xmlPath = item->wstrTitlePath;
    mTitler->showTitlerEdit(p);
}

// The titler's path list lives only while its callback runs; the controller keeps its own copy.
void UIInputController::slotInputCreateNewCallBack(std::wstring folderPath, VECTOR_STRING pathlist) {
    // The titler's result is of use only with a media file manager that has its client id and with
    // a target chosen beforehand.
    if (!mMediaFile || mMediaFile->getCurrentClientID() == -1 || mTitlerTarget == -1)
        return;
    if (folderPath.empty() || !QDir(QString::fromStdWString(folderPath)).exists())
        return;
    mTitlerFiles = std::move(pathlist);
    mMediaFile->createNewTiterInInput(mTitlerTarget, folderPath, mTitlerFiles, false);
    // Moved only now, because the call above still needs the folder. It is kept with mTitlerFiles
    // for updateAddNumber.
    mTitlerFolder = std::move(folderPath);
}

// Sends the last titler result once more, with the final argument true to mark the repeat. The
// folder is checked again, as it may have been removed in the meantime.
void UIInputController::updateAddNumber() {
    if (!mMediaFile || mMediaFile->getCurrentClientID() == -1 || mTitlerTarget == -1)
        return;
    if (mTitlerFolder.empty() || !QDir(QString::fromStdWString(mTitlerFolder)).exists())
        return;
    mMediaFile->createNewTiterInInput(mTitlerTarget, mTitlerFolder, mTitlerFiles, true);
}

void UIInputController::removeInputForDeleteNotify(int inputID) {
    for (auto it = mList.begin(); it != mList.end(); ++it)
        if ((*it)->iInputID == inputID) {
            // The erase invalidates the iterator, so the loop has to end here; at most one entry
            // is removed.
            mList.erase(it);
            return;
        }
}

// Rebuilds the list from the ids given. Unknown ids are skipped, and a cached input that is not
// named drops out: 1, 2, 3 ordered as 3, 1 leaves only 3 and 1. The caller must therefore name
// every input it wants to keep.
void UIInputController::setInputSort(int* order, int count) {
    if (!order || count < 1)
        return;
    InputList sorted;
    std::vector<int> ids(order, order + count);
    for (int id : ids)
        if (Input item = getInputDataItem(id))
            sorted.push_back(item);
    mList = std::move(sorted);
    if (!mInputManager)
        return;
    SceneCommonDefine::tagOptionSortList request;
    request.clientID = mClientID;
    request.itemIDs = ids;
    // Counted as four bytes per id, so five ids give 20.
    request.dataSize = 4 * count;
    mInputManager->setInputOrder(request);
}

void UIInputController::setSelectInputTab() {
    if (mStatus)
        mStatus->setSceneInputTab(mTabName);
}

void UIInputController::slotGetCurrentStatusCallBack() {
    if (mStatus) {
        // The input tab counts as shown only if the stored tab name is this controller's own, the
        // one setSelectInputTab writes.
        mIsShow = mStatus->getSceneInputTab() == mTabName;
        mCurrentInputID = mStatus->getInputID();
    }
    emit signalSetCurrentStatus();
}

void UIInputController::slotsUpdateInput(int id, bool bSwitch, bool bSelectEffect) {
    emit signalEffectSelectInput(id, bSwitch, bSelectEffect);
}

void UIInputController::onUpdateInput() {
    // Set before the request so that the answer is merged into the list instead of emptying it.
    mUpdateMode = true;
    if (mInputManager)
        mInputManager->getTotalOfInputList(mClientID);
}

// Shared by the edit and replace notices. An empty notice clears the old ids and starts no load;
// otherwise loadFinished sends the edit signal once the fresh data has arrived.
void UIInputController::editNotice(const std::vector<int>& ids) {
    mEditIDs.clear();
    for (int id : ids)
        mEditIDs.append(id);
    if (ids.empty())
        return;
    if (mClientID != -1 && mInputManager)
        mInputManager->getTotalOfInputList(mClientID);
    mUpdateMode = true;
    mEditMode = true;
}

void UIInputController::updateInputEditNotify(std::vector<int> itemIDs, int, int) {
    editNotice(itemIDs);
}

void UIInputController::updateInputReplaceNotify(std::vector<int> itemIDs, int, int) {
    editNotice(itemIDs);
}

// Passes the ids on with mode 0. The cached inputs are not erased here; removeInputForDeleteNotify
// does that for one id at a time.
void UIInputController::updateInputDeleteNotify(std::vector<int> itemIDs, int, int) {
    if (itemIDs.empty())
        return;
    mDeleteIDs.clear();
    for (int id : itemIDs)
        mDeleteIDs.append(id);
    emit signalDeleteFiles();
    emit signalsRemoveInput(mDeleteIDs, 0);
}

// Only list type 1 concerns the inputs. The first input on the port is renamed, and the signal
// goes out even if none was found.
void UIInputController::updateInputNameNotify(SceneCommonDefine::tagSystemModifyInputName info) {
    if (info.listType != 1)
        return;
    for (const Input& item : mList)
        if (item->iPortNum == info.portNo) {
            item->wstrName = info.name;
            break;
        }
    emit signalSetInputName(info);
}

void UIInputController::updateInputConnectNotify(SceneCommonDefine::tagSystemModifyConnect info) {
    for (const Input& item : mList)
        if (item->bIsNonTitle && item->iPortNum == info.portNo) {
            item->iConnector = info.connector;
            // The sub panel shows the connector, so it is refreshed, but only if the changed input
            // is the one that getBGInputID(false) names.
            if (mNext && mNext->getBGInputID(false) == item->iInputID)
                tellSubPanel(item.get(), QString());
            return;
        }
}

void UIInputController::updateInputRemoteControlNotify(SceneCommonDefine::tagSystemRemoteControl info) {
    for (const Input& item : mList)
        if (item->bIsNonTitle && item->iPortNum == info.portNo) {
            // Values 1 to 7 are camera numbers: 3 gives kind 4 with camera 3. Anything else, such
            // as 0, takes the camera away and gives kind 0 with camera -1. selectScene relies on
            // this pairing.
            if (info.remoteControl >= 1 && info.remoteControl <= 7) {
                item->iCameraKind = 4;
                item->iRemoteCamera = info.remoteControl;
            } else {
                item->iCameraKind = 0;
                item->iRemoteCamera = -1;
            }
            emit signalUpdateInputItemData(item->iInputID);
            // If the changed input is the selected one, listeners are asked to select it again, so
            // that what they show follows the new data.
            if (item->iInputID == mCurrentInputID)
                emit signalSelectInputWhenDataChange(item->iInputID);
            return;
        }
}

void UIInputController::slotsUpdateInputFromOpenFileNotify(std::wstring path, std::wstring name) {
    for (const Input& item : mList)
        if (isMediaPlayer(item->iType)) {
            // Only the first media player in the list takes the opened file's path and name.
            item->wstrPath = path;
            item->wstrName = name;
            emit signalUpdateInputItemData(item->iInputID);
            if (item->iInputID == mCurrentInputID)
                emit signalSelectInputWhenDataChange(item->iInputID);
            break;
        }
    // This fixed id is sent with mode 2 whether or not a media player was found above.
    mDeleteIDs = {1009};
    emit signalsRemoveInput(mDeleteIDs, 2);
}

// Changes no data and ignores its argument; it only makes listeners refresh the first media
// player.
void UIInputController::slotsUpdateInputFromMediaPlayer(bool) {
    for (const Input& item : mList)
        if (isMediaPlayer(item->iType)) {
            emit signalUpdateInputItemData(item->iInputID);
            if (item->iInputID == mCurrentInputID)
                emit signalSelectInputWhenDataChange(item->iInputID);
            return;
        }
}

// Creates the camera service on first use and tries again on a later call if that failed. Its
// callbacks go to mCameraNotify, whose signals then lead back to this class.
void UIInputController::slotStartUpdateCamStatus() {
    if (!mFactory)
        return;
    if (!mCameraManager) {
        void* proxy = nullptr;
        mFactory->createInstance(kCameraServiceId, &proxy);
        mCameraManager = static_cast<ICameraController*>(proxy);
    }
    if (mCameraManager && mCameraNotify)
        mCameraManager->registerCallBack(static_cast<ICameraControllerCallBack*>(mCameraNotify));
}

// The id is kept even when it is -1 or the service is absent, and the sub panel is told in either
// case; only the registration depends on both.
void UIInputController::slotSetCameraCallBackClientID(int32_t clientID) {
    mCameraClientID = clientID;
    if (clientID != -1 && mCameraManager && mCameraNotify) {
        tagCameraNotify record;
        record.notify = static_cast<ICameraControllerNotify*>(mCameraNotify);
        record.clientId = clientID;
        mCameraManager->registerNotify(record);
    }
    if (mSubPanel)
        mSubPanel->setCameraRegisterNotifySuccess();
}

void UIInputController::slotCamInitStatusNotify() {
    if (!mCameraNotify)
        return;
    // The signal carries no data, so the status is read from the notifier here. Result 0 opens the
    // camera's initialising display, 1 closes it, and other values are ignored.
    const CameraCtrl::tagCamInitStatus s = mCameraNotify->getCamInitStatus();
    if (s.isInitResult == 0) {
        emit signalShowCamInitStatus(s.camID);
    } else if (s.isInitResult == 1) {
        const bool connected = s.isNotReady == 0;
        // Remembered per camera, as selectScene looks the state up later. The flag reported is the
        // reverse one: isNotReady equal to 0 means connected.
        mCameraConnected[s.camID] = connected;
        emit signalCloseCamInitStatus(s.camID, connected);
        if (s.isAllDone && mNext)
            mNext->updateCameraTally();
    }
}

void UIInputController::slotCamConectionStatusNotify() {
    if (!mCameraNotify)
        return;
    const CameraCtrl::tagCamConnectionStatus s = mCameraNotify->getCamConnectionStatus();
    const bool connected = s.isDisconnected == 0;
    // Keeps the map that slotCamInitStatusNotify fills up to date when a camera connects or drops
    // out later.
    mCameraConnected[s.camID] = connected;
    emit signalUpdateCamConnectedStatus(s.camID, connected);
}

// Does not test mCameraManager; callers must have done so. It is to be called on the GUI thread.
void UIInputController::setCamProp(int clientID, int code, std::string data) {
    CameraCtrl::tagCamProp p;
    p.clientID = clientID;
    p.propertyCode = code;
    // Read before the data is moved away in the next step, after which its size would no longer be
    // reliable.
    p.length = static_cast<int>(data.size());
    p.data = std::move(data);
    mCameraManager->setCamProp(p);
}

// Every stub toward the back-end shares one connection whose sender writes a frame without a lock:
// a record from the tracking library's thread is copied over to the GUI thread and sent from there.
void UIInputController::sendCameraCommand(const CameraControl::CameraSendParameter& command) {
    if (onGuiThread()) {
        sendCameraCommandNow(command);
        return;
    }
    // The reference may be gone by the time the queued call runs, so the call carries its own
    // copy.
    CameraControl::CameraSendParameter copy = command;
    // Queued on this object, so it runs on the controller's thread, and Qt discards it if the
    // controller is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, copy] { sendCameraCommandNow(copy); }, Qt::QueuedConnection);
}

void UIInputController::sendCameraCommandNow(const CameraControl::CameraSendParameter& command) {
    if (!mCameraManager)
        return;
    // The structure's bytes are the message itself, so its size and layout are part of the
    // protocol; a change of size stops the build here.
    static_assert(sizeof(command) == 24, "a camera command travels as 24 bytes");
    setCamProp(0, CameraCtrl::ATE_NOTIFY_CAMERA_CMD,
               std::string(reinterpret_cast<const char*>(&command), 24));
}

void UIInputController::sendAutoTrackingStatus(const PtzTracker::AutoTrackingStatus& status) {
    // Reduced to a plain number first, so that the queued call holds nothing that belongs to the
    // library.
    const int state = static_cast<int>(status);
    if (onGuiThread()) {
        sendAutoTrackingStatusNow(state);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, state] { sendAutoTrackingStatusNow(state); }, Qt::QueuedConnection);
}

void UIInputController::sendAutoTrackingStatusNow(int state) {
    // Only a change of state is sent on. Coming from another state, failure, failure, ready sends
    // AT_STOP once and then ATE_NOTIFY_STOPPED; states other than these two send nothing.
    const bool changed = state != mLastTrackingState;
    mLastTrackingState = state;
    if (!changed || mCameraClientID == -1 || !mCameraManager)
        return;
    if (state == PtzTracker::AUTO_TRACKING_STATUS_READY)
        setCamProp(mCameraClientID, CameraCtrl::ATE_NOTIFY_STOPPED, {});
    else if (state == PtzTracker::AUTO_TRACKING_STATUS_RUNNING_FAILURE)
        setCamProp(mCameraClientID, CameraCtrl::AT_STOP, {});
}

// Sends the start point as 12 bytes in the machine's own byte order: x at 0, y at 4 and the flag
// as a 32-bit number at 8. Nothing is sent without a camera client id and service.
void UIInputController::reqTrackingStart(float x, float y, bool flag) {
    if (mCameraClientID == -1 || !mCameraManager)
        return;
    char bytes[12];
    const int32_t f = flag ? 1 : 0;
    std::memcpy(bytes, &x, 4);
    std::memcpy(bytes + 4, &y, 4);
    std::memcpy(bytes + 8, &f, 4);
    // The length is given explicitly because the bytes can contain zeros, which would otherwise
    // end the string early.
    setCamProp(mCameraClientID, CameraCtrl::S_AT_START, std::string(bytes, 12));
}
