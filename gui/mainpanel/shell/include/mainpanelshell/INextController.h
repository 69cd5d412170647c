// The next controller as the main window sees it: the take, the cut, the transition speed, direct
// mode and the NEXT view's chroma-key and tracking requests, and the signals the window follows. The
// implementation lives with the controllers.
#pragma once

#include <payload/SceneCommonDefine.h>
#include <payload/SystemSetupDef.h>

#include <QObject>
#include <QString>

#include <cstdint>
#include <string>

using SceneCommonDefine::emTranslationType;

// The NEXT scene's list items (defined with the controllers).
struct NextOptionItems;

class INextController : public QObject {
    Q_OBJECT
public:
    static INextController* getInstance();
    static void clearInstance();

    virtual void tapTake() = 0;
    virtual void tapCut() = 0;
    virtual void tapPGM(bool enter) = 0;
    // The list entry of the transition speed (0 to 2; -1 a cut).
    virtual void setTransitionSpeed(int entry) = 0;
    // The transition speed as emTranslationType (1 left, 2 middle, 3 right).
    virtual int getTransitionSpeed() = 0;
    virtual void setAutoChromakeySampleArea(float x, float y, float size) = 0;
    virtual void sendAutoTrackingMousePressEvent(int x, int y) = 0;

    // What the option pane reaches through the option controller. The window needs none of it, so
    // each has a neutral body here and the controller overrides them all.
    virtual NextOptionItems* getOptionItem() { return nullptr; }
    virtual void setOnTitle1(bool) {}
    virtual void setOnTitle2(bool) {}
    virtual void setOnLogo1(bool) {}
    virtual void setOnLogo2(bool) {}
    virtual bool getOnTitle1() { return false; }
    virtual bool getOnTitle2() { return false; }
    virtual bool getOnLogo1() { return false; }
    virtual bool getOnLogo2() { return false; }
    virtual void deleteTitle1() {}
    virtual void deleteTitle2() {}
    virtual void deleteLogo1() {}
    virtual void deleteLogo2() {}
    virtual void deleteEffect() {}
    virtual void deleteAux() {}
    virtual void deleteCamera() {}
    virtual void setTitle1(int) {}
    virtual void setTitle2(int) {}
    virtual void setLogo1(int) {}
    virtual void setLogo2(int) {}
    virtual void setEffect(int) {}
    virtual void setAux(int) {}
    virtual void setAuxForSelectScene(int) {}
    virtual void setTrans(int) {}
    virtual void selectEffectFG1() {}
    virtual void selectEffectFG2() {}
    virtual void selectEffectBG() {}
    virtual int getEffectStatus() { return 0; }
    virtual void selectCameraSnapShot(int, bool) {}
    virtual std::wstring getCurrentStatus() { return std::wstring(); }
    virtual void setCurrentStatus(std::wstring) {}
    virtual void setProtectLogo1(bool) {}
    virtual void setProtectLogo2(bool) {}
    virtual void setProtectTitle1(bool) {}
    virtual void setProtectTitle2(bool) {}
    virtual bool getProtectLogo1() { return false; }
    virtual bool getProtectLogo2() { return false; }
    virtual bool getProtectTitle1() { return false; }
    virtual bool getProtectTitle2() { return false; }
    virtual void setAuxLockFromMain(bool) {}
    virtual void resetCamera() {}
    virtual int getEffectTypeByEffectId(int) { return 0; }
    virtual bool getAuxIsError() { return false; }
    virtual bool getTitle1IsError() { return false; }
    virtual bool getTitle2IsError() { return false; }
    virtual bool getLogo1IsError() { return false; }
    virtual bool getLogo2IsError() { return false; }

signals:
    void signalsSendOptionUpdate();
    void signalSendCameraUpdate(bool camera);
    void signalSetCamListTitle(QString title);
    void signalSelectAux();
    void signalOptionUpdateAux();
    void signalSendSelectedPortNumUpdate(int32_t port, bool effectExists);
    void signalsTakeStart();
    void signalFanError();
    void signalsUpdateInput(int32_t inputID, bool selectGround, bool update);
    void signalUpdateEffectStatus(SystemSetupDef::emEffectSelect ground);
    void signalsInitializeNextCtrl();
    void signalsInitializeCurrentStatus();
    void signalsDirectModePGMToNext();
    void signalsTransSpeed(emTranslationType tranSpeed);
    void signalsTakeStop();
    void signalHardwareTake();
    void signalChromakeyModeChanged(bool isAutoMode);
};
