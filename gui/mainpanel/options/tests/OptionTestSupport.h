// Fakes of what the option list pane talks to, written to their interfaces, and the pane's fixture:
// each fake records what it was asked, in order, and answers from fields a test sets.
#pragma once

#include <fixtures/qt/ToolkitTestSupport.h>

#include <gtest/gtest.h>

#include <mainpaneloptions/OptionView.h>

#include <mainpanelcontrollers/IMainAPPEventFilterController.h>
#include <mainpanelcontrollers/IOptionController.h>
#include <mainpanelvideo/VideoViewManager.h>

#include <vxtoolkit/VXTickSource.h>

#include <QStringList>

#include <memory>
#include <utility>

namespace optionstest {

class FakeOptionController : public IOptionController {
    Q_OBJECT
public:
    OptionRecord record;
    QStringList calls;
    bool onTitle[2] = {false, false};
    bool onLogo[2] = {false, false};
    bool protect[4] = {false, false, false, false};      // title 1, title 2, logo 1, logo 2
    bool error[5] = {false, false, false, false, false}; // title 1, title 2, logo 1, logo 2, AUX
    int effectStatus = 0;
    int effectType = 2; // what getEffectTypeByEffectId answers
    std::wstring currentStatus;

    bool initialize() override { return true; }
    NextOptionItems* getOptionItem() override { return &record; }
    void setOnTitle1(bool on) override { onTitle[0] = on, note("setOnTitle1", on); }
    void setOnTitle2(bool on) override { onTitle[1] = on, note("setOnTitle2", on); }
    void setOnLogo1(bool on) override { onLogo[0] = on, note("setOnLogo1", on); }
    void setOnLogo2(bool on) override { onLogo[1] = on, note("setOnLogo2", on); }
    bool getOnTitle1() override { return onTitle[0]; }
    bool getOnTitle2() override { return onTitle[1]; }
    bool getOnLogo1() override { return onLogo[0]; }
    bool getOnLogo2() override { return onLogo[1]; }
    void deleteTitle1() override { calls << "deleteTitle1"; }
    void deleteTitle2() override { calls << "deleteTitle2"; }
    void deleteCamera() override { calls << "deleteCamera"; }
    void deleteLogo1() override { calls << "deleteLogo1"; }
    void deleteLogo2() override { calls << "deleteLogo2"; }
    void deleteEffect() override { calls << "deleteEffect"; }
    void deleteAux() override { calls << "deleteAux"; }
    void setTitle1(unsigned int id) override { note("setTitle1", id); }
    void setTitle2(unsigned int id) override { note("setTitle2", id); }
    void setLogo1(unsigned int id) override { note("setLogo1", id); }
    void setLogo2(unsigned int id) override { note("setLogo2", id); }
    void setEffect(unsigned int id) override { note("setEffect", id); }
    void setAux(unsigned int id) override { note("setAux", id); }
    void setAuxForSelectScene(unsigned int id) override { note("setAuxForSelectScene", id); }
    void setTrans(unsigned int id) override { note("setTrans", id); }
    void selectEffectFG1() override { effectStatus = 1, calls << "selectEffectFG1"; }
    void selectEffectFG2() override { effectStatus = 2, calls << "selectEffectFG2"; }
    void selectEffectBG() override { effectStatus = 0, calls << "selectEffectBG"; }
    int getEffectStatus() override { return effectStatus; }
    void setNextController(INextController*) override {}
    std::wstring getCurrentStatus() override { return currentStatus; }
    void setCurrentStatus(std::wstring name) override {
        currentStatus = name;
        calls << "setCurrentStatus " + QString::fromStdWString(name);
    }
    void selectCameraSnapShot(int id, bool record) override {
        calls << QString("selectCameraSnapShot %1 %2").arg(id).arg(record);
    }
    void setProtectLogo1(bool on) override { protect[2] = on, note("setProtectLogo1", on); }
    void setProtectLogo2(bool on) override { protect[3] = on, note("setProtectLogo2", on); }
    void setProtectTitle1(bool on) override { protect[0] = on, note("setProtectTitle1", on); }
    void setProtectTitle2(bool on) override { protect[1] = on, note("setProtectTitle2", on); }
    bool getProtectLogo1() override { return protect[2]; }
    bool getProtectLogo2() override { return protect[3]; }
    bool getProtectTitle1() override { return protect[0]; }
    bool getProtectTitle2() override { return protect[1]; }
    void setAuxLock(bool on) override { note("setAuxLock", on); }
    void resetCamera() override { calls << "resetCamera"; }
    int getEffectTypeByEffectId(int) override { return effectType; }
    bool getAuxIsError() override { return error[4]; }
    bool getTitle1IsError() override { return error[0]; }
    bool getTitle2IsError() override { return error[1]; }
    bool getLogo1IsError() override { return error[2]; }
    bool getLogo2IsError() override { return error[3]; }

    void emitInitialize() { emit signalsInitializeCurrentStatus(); }

private:
    void note(const char* what, long long v) { calls << QString("%1 %2").arg(what).arg(v); }
};

class FakeVideoViews : public IOptionVideoViewManager {
public:
    std::set<GLVideoView*> shown;
    int removals = 0;
    int additions = 0;
    void addOptionVideoView(std::set<GLVideoView*>& views) override {
        ++additions;
        shown.insert(views.begin(), views.end());
    }
    void removeOptionVideoView(std::set<GLVideoView*>& views) override {
        for (auto* v : views)
            shown.erase(v);
    }
    void removeAllOptionVideoView() override {
        ++removals;
        shown.clear();
    }
};

class FakeAppEvents : public IMainAPPEventFilterController {
    Q_OBJECT
public:
    QStringList sent;
    void initialize(MainPanelFactory*) override {}
    void sendAPPEvent(APPEventDefine::LOCKTYPE type, bool lock) override {
        sent << QString("%1 %2").arg(static_cast<int>(type)).arg(lock);
    }
    void informRestoreOriginal(APPEventDefine::EventRevicer) override {}
};

// Every signal of a pane by name, with its int or bool argument, in the order they came.
class SignalLog : public QObject {
    Q_OBJECT
public:
    explicit SignalLog(QObject* watched);
    QStringList take() {
        QStringList s = seen;
        seen.clear();
        return s;
    }
    QStringList seen;

public slots:
    void plain();
    void withInt(int v);
    void withBool(bool v);

private:
    QString nameOfSender() const;
};

// Records of the kinds, as a scene would carry them.
std::shared_ptr<SceneCommonDefine::tagTitleItem> stillTitle(int id, const std::wstring& thumbnail);
std::shared_ptr<SceneCommonDefine::tagTitleItem> liveTitle(int id, int port);
std::shared_ptr<SceneCommonDefine::tagLOGOItem> logo(int id, const std::wstring& thumbnail);
std::shared_ptr<SceneCommonDefine::tagAuxItem> aux(int id, int type, bool animate, int input = -1,
                                                   const std::wstring& path = L"",
                                                   const std::wstring& thumbnail = L"");
std::shared_ptr<SceneCommonDefine::tagEffectItem> effect(int id);
std::shared_ptr<SceneCommonDefine::tagTransItem> trans(int id, const std::wstring& thumbnail);
std::shared_ptr<CameraCtrl::tagCameraSsData> snapshot(int id, const std::wstring& thumbnail,
                                                      bool empty = false);

// The window draws the same with the pane's style sheet taken off and put on again over every widget
// below it (as a sheet set after the widgets were made would have them).
void expectTheSameWithTheSheetSetAgain(QWidget* pane, QWidget* window);

// The panes hidden at the panel's start make their widgets at their first show. A case of theirs
// makes two panes in one window: "early" with its widgets made at once, hidden (as every such pane
// had them before), and "late"; each step reaches early and then late while both are hidden, and
// each is then drawn alone: the two pictures are the same.
// What the X server shows of the window with the pane alone shown in it; the pane is hidden again.
QImage drawnAlone(QWidget* pane, QWidget* window);
// The same picture pixel for pixel; else the count and box of the pixels that differ, and both
// pictures kept (VX_SCREENSHOT_DIR) as <name>_early and <name>_late.
void expectSamePicture(const QImage& early, const QImage& late, const QString& name);

// The two panes of such a case, made alike and hidden: early with its widgets made at once, late still
// to make them.
template <class Pane, class... Args>
std::pair<std::unique_ptr<Pane>, std::unique_ptr<Pane>> earlyAndLate(Args... args) {
    auto early = std::make_unique<Pane>(args...);
    early->hide();
    early->ensureBuilt();
    auto late = std::make_unique<Pane>(args...);
    late->hide();
    return {std::move(early), std::move(late)};
}

// A pane whose widgets were made at the start (early) and one given the same since but still to make
// them (late), each drawn alone: the late one makes them at that show, and the two draw the same
// picture and hold the same state, as `held` reads it. False, the failure noted, when the show made
// nothing: the case goes no further with the pane.
template <class Pane, class Held>
bool expectDrawnAndHeldAlike(Pane* early, Pane* late, Held held, QWidget* window, const QString& name) {
    const QImage first = drawnAlone(early, window);
    const QImage second = drawnAlone(late, window);
    if (!late->isBuilt()) {
        ADD_FAILURE() << name.toStdString() << ": the first show made no widgets";
        return false;
    }
    expectSamePicture(first, second, name);
    EXPECT_EQ(held(early), held(late));
    return true;
}

// The pane in a shown window, with the fakes set, on a tick source (no real time passes).
class PaneTest : public vxtest::ToolkitTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A picture file in the root.
    std::wstring picture(const QString& name, QColor colour = QColor(90, 120, 60));
    // The pane follows the fake's record as on a scene selection.
    void selectScene() { pane->slotSelectScene(); }
    // A press and release as the scroll list reports them, at a point of the row's shown item.
    void tap(int row, QPoint at);
    void tapBody(int row) { tap(row, QPoint(100, 70)); }
    void tapArrow(int row) { tap(row, QPoint(485, 70)); }
    // A long hold that opens the row's menu, the way the list reports it after its press.
    void hold(int row, QPoint at);
    // The entry at this position of the open menu is chosen (the menu closes first, as a choice does).
    void choose(OptionMenu* menu, int entry);
    OptionMenu* openMenu() const;

    std::unique_ptr<VXTickSource> ticks;
    FakeOptionController controller;
    FakeVideoViews views;
    FakeAppEvents appEvents;
    QFont font;
    std::unique_ptr<QWidget> window;
    OptionView* pane = nullptr;
};

} // namespace optionstest
