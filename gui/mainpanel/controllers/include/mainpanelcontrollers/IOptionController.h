// The option pane's door to the NEXT controller: title, logo, effect, transition, AUX and snapshot
// choices and the on, protect and delete buttons, passed on; the pane's queries answered from it.
#pragma once

#include <QObject>

#include <string>

// Gathers the option pane's choices into one abstract QObject and forwards them to the NEXT
// controller, which has to be supplied through its setter. Titles and logos have select, on,
// protect and delete calls for each layer, while effects add a choice between two foregrounds and
// the background. Selecting needs an id, but deleting does not. Requests return nothing, so a
// caller learns the resulting state from the getters.
class INextController;
struct NextOptionItems;

class IOptionController : public QObject {
    Q_OBJECT
public:
    static IOptionController* getInstance();
    static void clearInstance();

    virtual bool initialize() = 0;
    // NextOptionItems is only forward-declared here, so code that reads its members must include
    // the full definition.
    virtual NextOptionItems* getOptionItem() = 0;
    virtual void setOnTitle1(bool on) = 0;
    virtual void setOnTitle2(bool on) = 0;
    virtual void setOnLogo1(bool on) = 0;
    virtual void setOnLogo2(bool on) = 0;
    virtual bool getOnTitle1() = 0;
    virtual bool getOnTitle2() = 0;
    virtual bool getOnLogo1() = 0;
    virtual bool getOnLogo2() = 0;
    virtual void deleteTitle1() = 0;
    virtual void deleteTitle2() = 0;
    virtual void deleteCamera() = 0;
    virtual void deleteLogo1() = 0;
    virtual void deleteLogo2() = 0;
    virtual void deleteEffect() = 0;
    virtual void deleteAux() = 0;
    // The id is unsigned, unlike the int ids of the title controller. A -1 passed here arrives as
    // 4294967295 with a 32-bit int, so filter out "none" values before the call.
    virtual void setTitle1(unsigned int id) = 0;
    virtual void setTitle2(unsigned int id) = 0;
    virtual void setLogo1(unsigned int id) = 0;
    virtual void setLogo2(unsigned int id) = 0;
    virtual void setEffect(unsigned int id) = 0;
    virtual void setAux(unsigned int id) = 0;
    // A separate entry point for an AUX choice that comes with a scene selection; keep it distinct
    // from setAux, which is the pane's own choice.
    virtual void setAuxForSelectScene(unsigned int id) = 0;
    virtual void setTrans(unsigned int id) = 0;
    virtual void selectEffectFG1() = 0;
    virtual void selectEffectFG2() = 0;
    virtual void selectEffectBG() = 0;
    virtual int getEffectStatus() = 0;
    // Takes the full INextController, not the narrower INextControllerForLists that the title and
    // logo controllers accept.
    virtual void setNextController(INextController* next) = 0;
    virtual std::wstring getCurrentStatus() = 0;
    virtual void setCurrentStatus(std::wstring name) = 0;
    virtual void selectCameraSnapShot(int id, bool record) = 0;
    virtual void setProtectLogo1(bool on) = 0;
    virtual void setProtectLogo2(bool on) = 0;
    virtual void setProtectTitle1(bool on) = 0;
    virtual void setProtectTitle2(bool on) = 0;
    virtual bool getProtectLogo1() = 0;
    virtual bool getProtectLogo2() = 0;
    virtual bool getProtectTitle1() = 0;
    virtual bool getProtectTitle2() = 0;
    virtual void setAuxLock(bool on) = 0;
    virtual void resetCamera() = 0;
    virtual int getEffectTypeByEffectId(int id) = 0;
    virtual bool getAuxIsError() = 0;
    virtual bool getTitle1IsError() = 0;
    virtual bool getTitle2IsError() = 0;
    virtual bool getLogo1IsError() = 0;
    virtual bool getLogo2IsError() = 0;

signals:
    void signalsInitializeCurrentStatus();
    // Delivers the camera and its snapshot together, so a slot need not combine two separate
    // updates.
    void signalChangeOptionCameraID(int cameraID, int snapshotID);
};
