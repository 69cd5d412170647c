// Fakes of the scene controller, the scene video view manager and the application-event controller,
// written to their interfaces: each records what it was asked, in order, and answers from fields a
// test sets.
#pragma once

#include <mainpanellists/ListControllers.h>

#include <mainpanelcontrollers/IMainAPPEventFilterController.h>
#include <mainpanelcontrollers/ISceneController.h>
#include <mainpanelshell/IMainMessageController.h>
#include <mainpanelvideo/VideoViewManager.h>

#include <QColor>
#include <QImage>
#include <QMap>
#include <QStringList>

namespace liststest {

// Requests that change scenes go into calls as text such as "renameScene 4 Intro", so a test can
// compare wording and order in one step. Most of them leave the state alone: selecting does not
// touch current, renaming does not alter the scene, and sorting does not reorder the list. Only
// removeScene and setTopSceneID also change what later queries answer. The empty overrides leave
// no trace in calls.
class FakeSceneController : public ISceneController {
    Q_OBJECT
public:
    SceneList scenes;
    Scene created;
    QStringList calls;
    QMap<int, int> ports; // input id -> port
    // -1 stands for no scene until a test sets an id. Only top follows a setter; current changes
    // when the test writes it.
    int current = -1, top = -1;
    bool show = true;
    void setNextController(INextControllerForLists*) override {}
    void setMainPanelFactory(MainPanelFactory*) override {}
    void reloadSceneDataFromCommon() override {}
    bool sceneInitialize() override { return true; }
    SceneList getSceneData() override { return scenes; }
    bool getIsShow() override { return show; }
    void saveScene(int id) override { calls << QString("saveScene %1").arg(id); }
    void setDefualtThumbnail(int) override {}
    // Null entries in scenes are skipped, and an id that is not in the list gives nullptr, so a
    // test can hold both gaps and unknown ids.
    Scene getSceneDataItem(int id) override {
        for (auto& s : scenes)
            if (s && s->iSceneID == id)
                return s;
        return nullptr;
    }
    void removeScene(int id) override {
        // The request is recorded before the search, so removing an unknown id still shows up in
        // calls.
        calls << QString("removeScene %1").arg(id);
        for (auto it = scenes.begin(); it != scenes.end(); ++it)
            if (*it && (*it)->iSceneID == id) {
                // Erasing invalidates the iterator, so the loop must end here. Only the first
                // scene with this id goes.
                scenes.erase(it);
                break;
            }
    }
    void renameScene(int id, std::wstring name) override {
        calls << QString("renameScene %1 %2").arg(id).arg(QString::fromStdWString(name));
    }
    void selectScene(int id) override { calls << QString("selectScene %1").arg(id); }
    void sort(int* order, int count) override {
        // One call makes one entry: the order 3, 1, 2 with count 3 is kept as "sort 3 1 2", and a
        // count of 0 as plain "sort".
        QString line = "sort";
        for (int i = 0; i < count; ++i)
            line += QString(" %1").arg(order[i]);
        calls << line;
    }
    void setTopSceneID(int id) override {
        top = id;
        calls << QString("setTopSceneID %1").arg(id);
    }
    int getTopSceneID() override { return top; }
    int getCurrentSceneID() override { return current; }
    Scene getCreateSceneItem() override { return created; }
    void setSelectSceneTab() override { calls << "setSelectSceneTab"; }
    // An input without an entry in ports answers -1.
    int getPortNumByInputID(int id) override { return ports.value(id, -1); }
    void saveSelectSceneID(int id) override { calls << QString("saveSelectSceneID %1").arg(id); }
    bool getSceneCheckInfo(SceneCommonDefine::tagSceneCheckInfo&) override { return false; }
    void slotCreateScene() override { calls << "slotCreateScene"; }
    void slotGetCurrentStatusCallBack() override {}
    void slotUpdateSceneDataByInput(QList<int>, int) override {}
    void slotUpdateSceneDataByTitle1(QList<int>, int) override {}
    void slotUpdateSceneDataByTitle2(QList<int>, int) override {}
    void slotUpdateSceneDataByLogo1(QList<int>, bool) override {}
    void slotUpdateSceneDataByLogo2(QList<int>, bool) override {}
    void slotUpdateSceneDataByAux(QList<int>, int) override {}
    // This and the two methods below emit the controller's signals on demand, so a test plays the
    // controller's side at the moment it chooses.
    void finishCreate(bool ok) { emit signalCreateSceneFinish(ok); }
    void statusKnown() { emit signalSetCurrentStatus(); }
    void warning(int id, bool show) { emit signalShowWarningInfo(id, show); }
};

class FakeSceneViews : public ISceneVideoViewManager {
public:
    std::set<GLVideoView*> shown;
    // Counts calls, not views: handing over the same view twice leaves one entry in shown but
    // raises this by two. Removal does not lower it.
    int handOvers = 0;
    QColor next = QColor(200, 40, 40);
    QSize nextSize = QSize(1920, 1080);
    void addSceneVideoView(std::set<GLVideoView*>& v) override {
        // The set holds plain pointers and deletes none of them; the views stay with whoever made
        // them.
        shown.insert(v.begin(), v.end());
        ++handOvers;
    }
    void removeSceneVideoView(std::set<GLVideoView*>& v) override {
        for (auto* x : v)
            shown.erase(x);
    }
    void removeAllSceneVideoView() override { shown.clear(); }
    // The image must not be null. It is replaced whole, whatever its earlier size, with one flat
    // colour a test can recognise by a single pixel.
    void getNextThumbnail(QImage* image) override {
        *image = QImage(nextSize, QImage::Format_RGB32);
        // A QImage made from a size has undefined pixels until it is filled.
        image->fill(next);
    }
};

class FakeAppEvents : public IMainAPPEventFilterController {
    Q_OBJECT
public:
    QStringList calls;
    void initialize(MainPanelFactory*) override {}
    void sendAPPEvent(APPEventDefine::LOCKTYPE type, bool lock) override {
        // The lock flag is written as a number, so type 2 with lock true reads "sendAPPEvent 2 1".
        calls << QString("sendAPPEvent %1 %2").arg(static_cast<int>(type)).arg(lock);
    }
    void informRestoreOriginal(APPEventDefine::EventRevicer) override {}
};

// A message centre that keeps what was posted, for tests that do not link the input list's fakes.
class FakeMessagesForScenes : public IMainMessageController {
    Q_OBJECT
public:
    // Each post is kept as its id and text. Posts without a text hold an empty string, and the box
    // type and the second string of the longer overloads are dropped.
    QList<QPair<int, QString>> posts;
    void initialize(MainPanelFactory*) override {}
    void postMessage(MessageDef::Message_ID id) override { posts.append({id, QString()}); }
    void postMessage(MessageDef::Message_ID id, QString t) override { posts.append({id, t}); }
    void postMessage(MessageDef::Message_ID id, QString t, QString) override { posts.append({id, t}); }
    void postMessage(MessageDef::Message_ID id, MessageDefine::_emBoxType, QString t) override {
        posts.append({id, t});
    }
    void setMessageMainWindow(QWidget*) override {}
    bool GetMianIsTop() override { return true; }
    QMap<int, QString>* getMapData() override { return nullptr; }
    void closeMessage(MessageDefine::_emCloseType, MessageDef::Message_ID) override {}
    void initFinish() override {}
    // Plays the operator closing a box: listeners get the message id and the way it was closed,
    // and must pick out their own id themselves.
    void close(int id, int type) {
        MessageDefine::tagCloseParam p;
        p.messageID = id;
        p.closeType = type;
        emit signalCloseMessage(p);
    }
};

} // namespace liststest
