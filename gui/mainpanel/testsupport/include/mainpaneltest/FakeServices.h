// Fakes of the controllers and callbacks the input list and its dialogs talk to, written to their
// interfaces: each records what it was asked, in order, and answers from fields a test sets.
#pragma once

#include <mainpanellists/ListControllers.h>

#include <mainpanelshell/IMainMessageController.h>

#include <QStringList>

#include <vector>

namespace liststest {

// Flattens the postMessage overloads into one list of id and text, so a test can check which
// message came up without caring which overload was used. No box opens and nothing answers by
// itself: the test plays the operator through close, and the code under test hears of it by
// signalCloseMessage.
class FakeMessages : public IMainMessageController {
    Q_OBJECT
public:
    struct Post {
        int id;
        QString text;
    };
    std::vector<Post> posts;
    void initialize(MainPanelFactory*) override {}
    // Without a text the stored QString is null, so text.isNull() tells such a post from one made
    // with a real text.
    void postMessage(MessageDef::Message_ID id) override { posts.push_back({id, QString()}); }
    void postMessage(MessageDef::Message_ID id, QString text1) override { posts.push_back({id, text1}); }
    // Keeps the first text and drops the second, so posts can't show what the second one was.
    void postMessage(MessageDef::Message_ID id, QString text1, QString) override {
        posts.push_back({id, text1});
    }
    // The box type is dropped, so a post made here looks the same as one from the overload with an
    // id and a text.
    void postMessage(MessageDef::Message_ID id, MessageDefine::_emBoxType, QString text1) override {
        posts.push_back({id, text1});
    }
    void setMessageMainWindow(QWidget*) override {}
    bool GetMianIsTop() override { return true; }
    QMap<int, QString>* getMapData() override { return nullptr; }
    // Leaves posts alone, so a message that the code closes again still counts as posted.
    void closeMessage(MessageDefine::_emCloseType, MessageDef::Message_ID) override {}
    void initFinish() override {}
    // The operator closes box id with the button type.
    void close(int id, int type) {
        // Nothing checks that id was posted before. Slots connected directly have run by the time
        // close returns.
        MessageDefine::tagCloseParam p;
        p.messageID = id;
        p.closeType = type;
        emit signalCloseMessage(p);
    }
};

// Request and reply are two separate steps: getSourceList just counts the call, and the signal
// goes out when the test calls replyList. That lets a test look at the state in between. An add
// request from the source list leaves a line of text in calls and, through record, a full copy in
// requests.
class FakeSources : public IMainSourceManagerCallBack {
    Q_OBJECT
public:
    int clientID = 7;
    // Handed out by address, so the test fills it before replyList and may change it between two
    // replies.
    AddSourceDef::_tagSourceParam list;
    int listRequests = 0;
    QStringList calls; // "addInputs client after rows..."
    // Holds what went through record and nothing else, so its indexes differ from those of calls:
    // after addSourceStart and addInputs, the addInputs line is calls[1] but its parameters are
    // requests[0].
    std::vector<AddSourceDef::_tagAddSourceSelectedParam> requests;
    bool initialize(MainPanelFactory*) override { return true; }
    void setISubPanelController(ISubPanelController*) override {}
    int getCurrentClientID() override { return clientID; }
    void getSourceList() override { ++listRequests; }
    AddSourceDef::_tagSourceParam* getSourceData() override { return &list; }
    void addInputs(AddSourceDef::_tagAddSourceSelectedParam& p) override { record("addInputs", p); }
    void addTitles1(AddSourceDef::_tagAddSourceSelectedParam& p) override { record("addTitles1", p); }
    void addTitles2(AddSourceDef::_tagAddSourceSelectedParam& p) override { record("addTitles2", p); }
    void addAUXs(AddSourceDef::_tagAddSourceSelectedParam& p) override { record("addAUXs", p); }
    void addMediaPlayerToInput(int c, int a) override {
        calls << QString("addMediaPlayerToInput %1 %2").arg(c).arg(a);
    }
    void addMediaPlayerToAux(int c, int a) override {
        calls << QString("addMediaPlayerToAux %1 %2").arg(c).arg(a);
    }
    void addSourceStart() override { calls << "addSourceStart"; }
    void addSourceFinished() override { calls << "addSourceFinished"; }
    // The back-end's reply to getSourceList.
    void replyList() { emit signalsGetResourceDataOK(); }

private:
    // Client 7, after id 2, data size 3, count 2 and sources 0 and 4 give "addInputs 7 2 size 3
    // count 2 row 0 row 4".
    void record(const char* name, const AddSourceDef::_tagAddSourceSelectedParam& p) {
        QString line = QString("%1 %2 %3 size %4 count %5")
                           .arg(name)
                           .arg(p.clientID)
                           .arg(p.afterID)
                           .arg(p.dataSize)
                           .arg(p.count);
        // Walks the whole of sources and not just the first count entries, so a count that
        // disagrees with the rows shows up in the line.
        for (int r : p.sources)
            line += QString(" row %1").arg(r);
        calls << line;
        requests.push_back(p);
    }
};

// Add requests become lines in calls, and their outcome is up to the test: result sends the state
// of an add, fileIdChanged announces a file id. The getters for inputs, titles and logos give the
// address of a field, so the next reader sees what a test writes there. getAuxData gives null
// instead.
class FakeMediaFiles : public IMainMediaFileManagerCallBack {
    Q_OBJECT
public:
    int clientID = 7;
    AddSourceDef::_tagMediaFileInfoParam inputs, titles, logos;
    AddSourceDef::_tagAddMediaFileStatusParam status;
    // Set it to false to make getTagAddMediaFileStatusParam return null.
    bool hasStatus = true;
    AddSourceDef::_tagMediaFileUpdateFileID notice;
    // False until fileIdChanged runs. Nothing here sets it back, so a test that wants a null
    // notice again clears it itself.
    bool hasNotice = false;
    QStringList calls; // "addInputs position existing overlimit ids..."
    bool initialize(MainPanelFactory*) override { return true; }
    void setISubPanelController(ISubPanelController*) override {}
    AddSourceDef::_tagMediaFileInfoParam* getAuxData() override { return nullptr; }
    void getAUXResource() override { calls << "getAUXResource"; }
    void creatNewTitlerInAux(std::wstring, int, AddSourceDef::_tagVectorTitler, bool) override {}
    void creatNewTitlerInTitle1(int, std::wstring, AddSourceDef::_tagVectorTitler, bool) override {}
    void creatNewTitlerInTitle2(int, std::wstring, AddSourceDef::_tagVectorTitler, bool) override {}
    void createNewTiterInInput(int, std::wstring, AddSourceDef::_tagVectorTitler, bool) override {}
    int getCurrentClientID() override { return clientID; }
    void getInputResource() override { calls << "getInputResource"; }
    void getTitleResource() override { calls << "getTitleResource"; }
    void getLogoResource() override { calls << "getLogoResource"; }
    AddSourceDef::_tagMediaFileInfoParam* getInputData() override { return &inputs; }
    AddSourceDef::_tagMediaFileInfoParam* getTitleData() override { return &titles; }
    AddSourceDef::_tagMediaFileInfoParam* getLogoData() override { return &logos; }
    void addInputs(int p, bool e, bool o, int* ids, int n) override { record("addInputs", p, e, o, ids, n); }
    void addTitle1(int p, bool e, bool o, int* ids, int n) override { record("addTitle1", p, e, o, ids, n); }
    void addTitle2(int p, bool e, bool o, int* ids, int n) override { record("addTitle2", p, e, o, ids, n); }
    void addLogo1(int p, bool e, bool o, int* ids, int n) override { record("addLogo1", p, e, o, ids, n); }
    void addLogo2(int p, bool e, bool o, int* ids, int n) override { record("addLogo2", p, e, o, ids, n); }
    void addAUXs(int p, bool e, bool o, int* ids, int n) override { record("addAUXs", p, e, o, ids, n); }
    AddSourceDef::_tagAddMediaFileStatusParam* getTagAddMediaFileStatusParam() override {
        return hasStatus ? &status : nullptr;
    }
    AddSourceDef::_tagMediaFileUpdateFileID* getUpdateFileIDNotify() override {
        return hasNotice ? &notice : nullptr;
    }
    void addMediaFileStart() override { calls << "addMediaFileStart"; }
    void addMediaFileFinished() override { calls << "addMediaFileFinished"; }
    // Sends the signal and leaves status as it was, so a test whose slot reads the status fills it
    // first.
    void result(AddSourceDef::ADDSOURCESTATE s) { emit signalsAddInputResult(s); }
    void fileIdChanged(unsigned int id) {
        // The id and the flag are set before the signal, because a directly connected slot runs
        // inside the emit and would otherwise get null or the previous id from
        // getUpdateFileIDNotify.
        notice.fileID = id;
        hasNotice = true;
        emit signalUpdateFileIDNotify();
    }

private:
    // Bools print as 1 and 0: position 2, existing true, over limit false and ids 5 and 6 give
    // "addInputs 2 1 0 5 6".
    void record(const char* name, int p, bool e, bool o, int* ids, int n) {
        QString line = QString("%1 %2 %3 %4").arg(name).arg(p).arg(e).arg(o);
        // Reads ids just below n, so a null pointer does no harm when n is 0.
        for (int i = 0; i < n; ++i)
            line += QString(" %1").arg(ids[i]);
        calls << line;
    }
};

// Answers come from the public fields, and commands add a line to calls; the two are not linked.
// After selectInput(4), getCurrentInputID still returns what the test put in current, and
// removeInput and setInputSort leave items as they are.
class FakeInputController : public IUIInputController {
    Q_OBJECT
public:
    // updateInputData returns added, but nothing moves it into items, so an input that a lookup by
    // id must find has to be in items too.
    InputList items, added;
    bool tally = false;
    int pgmBG = -1, nextBG = -1;
    // Two places each, so getFGInputID may be called just with an FG_NO_t of 0 or 1. The ids are
    // -1 until a test sets them.
    int pgmFG[2] = {-1, -1}, nextFG[2] = {-1, -1};
    int current = -1;
    bool exporting = false;
    QMap<int, bool> cameras;
    QStringList calls;
    bool inputInitialize() override { return true; }
    InputList getInputData() override { return items; }
    InputList updateInputData() override { return added; }
    Input getInputDataItem(int id) override {
        // A null entry is skipped and not dereferenced, so a test may leave gaps in items.
        for (auto& i : items)
            if (i && i->iInputID == id)
                return i;
        return nullptr;
    }
    QList<int> getEditIdInfo() override { return {}; }
    QList<int> getDeleteIdInfo() override { return {}; }
    bool getIsShow() override { return true; }
    void setSelectInputTab() override { calls << "setSelectInputTab"; }
    int getCurrentInputID() override { return current; }
    void selectInput(int id) override { calls << QString("selectInput %1").arg(id); }
    void selectBGInput(int id) override { calls << QString("selectBGInput %1").arg(id); }
    void refreshEffectBGInput() override { calls << "refreshEffectBGInput"; }
    void selectInputForEffectStatusChanged(int id, bool b) override {
        calls << QString("selectInputForEffectStatusChanged %1 %2").arg(id).arg(b);
    }
    void setINextController(INextControllerForLists*) override {}
    void setMainPanelFactory(MainPanelFactory*) override {}
    void setISubPanelController(ISubPanelController*) override {}
    void setTitlerCallBack(TitlerCallBack*) override {}
    void createNewInputItem(int after) override { calls << QString("createNewInputItem %1").arg(after); }
    void editInputItem(int id) override { calls << QString("editInputItem %1").arg(id); }
    void updateAddNumber() override { calls << "updateAddNumber"; }
    void reloadInputDataFromCommom() override {}
    void slotStartUpdateCamStatus() override { calls << "slotStartUpdateCamStatus"; }
    void setFirstInputID(int id) override { calls << QString("setFirstInputID %1").arg(id); }
    void removeInput(int id) override { calls << QString("removeInput %1").arg(id); }
    bool isInputItemExitByInputID(int id) override { return getInputDataItem(id) != nullptr; }
    bool isStillFileIsExitByInputID(int) override { return true; }
    int getPortNumByInputID(int) override { return 0; }
    int getInputIDByPortNum(int) override { return -1; }
    int getBlackInputID() override { return -1; }
    int getCAMIDByInputID(int) override { return -1; }
    QString getInputNameByInputID(int) override { return QString(); }
    int getStillByInputID(int) override { return 0; }
    int getFirstInputID() override { return -1; }
    // One answer for any item. The pointer isn't read, so it may be null.
    bool getInputIsExporting(SceneCommonDefine::tagInputItem*) override { return exporting; }
    void removeInputForDeleteNotify(int) override {}
    void setInputSort(int* ids, int n) override {
        // Ids 3, 1 and 2 give "setInputSort 3 1 2"; with n at 0 the line is the bare name.
        QString line = "setInputSort";
        for (int i = 0; i < n; ++i)
            line += QString(" %1").arg(ids[i]);
        calls << line;
    }
    int getEmbeddedType(int, int) override { return 0; }
    QMap<int, bool> getCameraesConnectSatusMap() override { return cameras; }
    void setEffectFGStatus(bool b) override { calls << QString("setEffectFGStatus %1").arg(b); }
    void selectScene(int a, int b, QString s) override {
        // s is filled in last, so a percent sign with a digit inside it isn't taken for a
        // placeholder.
        calls << QString("selectScene %1 %2 %3").arg(a).arg(b).arg(s);
    }
    void showSubInputTab(int) override {}
    int getBGInputID(bool pgm) const override { return pgm ? pgmBG : nextBG; }
    int getFGInputID(KeyDefine::FG_NO_t fg, bool pgm) const override { return pgm ? pgmFG[fg] : nextFG[fg]; }
    // Kept in tally but not written to calls, so a test checks the field.
    void setGUITallyEnable(bool on) override { tally = on; }
    bool getGUITallyEnable() const override { return tally; }
    void sendCameraCommand(const CameraControl::CameraSendParameter&) override {}
    void sendAutoTrackingStatus(const PtzTracker::AutoTrackingStatus&) override {}
    void reqTrackingStart(float, float, bool) override {}
};

// The fakes above as the lists' services for the life of one test.
struct FakeServices {
    // Held by value, so they end with this struct, and whatever still uses a pointer to one of
    // them must be gone by then.
    FakeMessages messages;
    FakeSources sources;
    FakeMediaFiles mediaFiles;
    FakeServices();
    ~FakeServices();
};

} // namespace liststest
