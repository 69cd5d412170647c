// Fakes of the main and next controllers for the window's tests: every call the window makes goes
// into one journal, in order, so that the order across both controllers can be checked. The
// process-wide getInstance() of both interfaces returns the fake a test installed (null otherwise).
#pragma once

#include <vector>

#include <mainpanelshell/IMainController.h>
#include <vxlock/IAPPEventLockPeer.h>
#include <mainpanelshell/INextController.h>
#include <mainpanelshell/MainPanelFactory.h>
#include <mainpanelshell/SystemOtherInfo.h>

#include <QStringList>

namespace shelltest {

class FakeMainController : public IMainController {
    Q_OBJECT
public:
    explicit FakeMainController(QStringList* journal) : mJournal(journal) {}

    QString getPrefixPath() override { return prefix; }
    bool initialize() override { return note("initialize"); }
    IAuxController* getIAuxController() override { return aux; }
    IEffectController* getIEffectController() override { return effect; }
    IUIInputController* getIInputController() override { return input; }
    ILogoController* getILogoController() override { return logo; }
    IOptionController* getIOptionController() override { return option; }
    ISceneController* getISceneController() override { return scene; }
    ITitleController* getITitleController() override { return title; }
    ITransController* getITransController() override { return trans; }
    INextController* getINextController() override { return nullptr; }
    IMainCameraController* getICameraController() override { return camera; }
    MainPanelFactory* getMainPanelFactoryInstance() override { return factory; }
    void removeSubTab() override { note("removeSubTab"); }
    void takeStart() override { note("takeStart"); }
    void takeFinished() override { note("takeFinished"); }
    void tapToShowStreaming() override { note("tapToShowStreaming"); }
    void tapToShowRecording() override { note("tapToShowRecording"); }
    void GetVersion(std::wstring) override {}
    LAAudioDefine::_tagPGMLightValue getPGMLightValue() override { return light; }
    void setInputMediaPlayerStatus(bool) override {}
    void setAUXMediaPlayerStatus(bool) override {}
    void powerOffUI() override {}
    void powerOffUIBack() override {}
    void WillPowerOff() override { note("WillPowerOff"); }
    void SetTimeBeforeReboot() override { note("SetTimeBeforeReboot"); }
    void setTransSpeed(float s) override { note(QString::asprintf("setTransSpeed %.1f", s)); }
    void closeMainWindowProcess() override { emit signalPowerOff(); }
    void showMaskDialog(bool on) override { note(QStringLiteral("showMaskDialog %1").arg(on)); }
    void showMessageDialog(bool on) override { messageMasks.push_back(on); }
    bool getCameraSettingIsDisplay() override { return cameraSettingShown; }

    QString prefix;
    // The current status's flag of the camera controller over NEXT.
    bool cameraSettingShown = false;
    // The message masks asked of the titler and the sub panel, in order.
    std::vector<bool> messageMasks;
    // What the controller getters hand out (tokens for the panes' tests, never called).
    IUIInputController* input = nullptr;
    IOptionController* option = nullptr;
    ISceneController* scene = nullptr;
    IAuxController* aux = nullptr;
    IEffectController* effect = nullptr;
    ILogoController* logo = nullptr;
    ITitleController* title = nullptr;
    ITransController* trans = nullptr;
    IMainCameraController* camera = nullptr;
    MainPanelFactory* factory = nullptr;
    LAAudioDefine::_tagPGMLightValue light;

signals:
    // The implementation's own signals the window connects to by name.
    void signalGetCurrentStatusForMainWindowCtrl();
    void signalChromakeyOnlyViewChanged(bool onlyView);
    void signalOtherInfo(SystemOtherInfo info);

private:
    bool note(const QString& s) {
        mJournal->append(QStringLiteral("main:") + s);
        return true;
    }
    QStringList* mJournal;
};

class FakeNextController : public INextController {
    Q_OBJECT
public:
    explicit FakeNextController(QStringList* journal) : mJournal(journal) {}
    void tapTake() override { note("tapTake"); }
    void tapCut() override { note("tapCut"); }
    void tapPGM(bool enter) override { note(QStringLiteral("tapPGM %1").arg(enter)); }
    void setTransitionSpeed(int entry) override { note(QStringLiteral("setTransitionSpeed %1").arg(entry)); }
    int getTransitionSpeed() override { return speed; }
    void setAutoChromakeySampleArea(float, float, float) override {}
    void sendAutoTrackingMousePressEvent(int, int) override {}
    int speed = 1;

private:
    void note(const QString& s) { mJournal->append(QStringLiteral("next:") + s); }
    QStringList* mJournal;
};

// What getInstance() of the two interfaces hands out in this test program.
extern FakeMainController* gFakeMain;
extern FakeNextController* gFakeNext;

// The application-event-filter controller as the touch lock's peer: notes the restore requests and
// asks for the focus back on demand.
class FakeLockController : public QObject, public IAPPEventLockPeer {
    Q_OBJECT
public:
    void sendAPPEvent(APPEventDefine::LOCKTYPE, bool) override {}
    void informRestoreOriginal(APPEventDefine::EventRevicer receiver) override {
        receivers.push_back(static_cast<int>(receiver));
    }
    void informRestoreFocus() override {}
    std::vector<int> receivers;

signals:
    void signalRestoreFocus();
};

} // namespace shelltest
