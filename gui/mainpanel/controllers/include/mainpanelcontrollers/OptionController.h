// The option controller: forwards the option pane's calls to the NEXT controller and keeps a copy
// of its option items and the last effect ground it saw.
#pragma once

#include <mainpanelcontrollers/IOptionController.h>
#include <mainpanelcontrollers/NextController.h>

// Reaches the NEXT scene only through the INextController interface, so any implementation of it
// can be put behind the option pane. The pane's choices go down through the forwards, while the
// item handles and the ground are also held here as copies. Those copies do not follow the model
// by themselves, so they need refreshing after a change.
class OptionController : public IOptionController {
    Q_OBJECT
public:
    static OptionController* getInstance();
    static void clearInstance();

    bool initialize() override;
    NextOptionItems* getOptionItem() override;
    void setOnTitle1(bool on) override;
    void setOnTitle2(bool on) override;
    void setOnLogo1(bool on) override;
    void setOnLogo2(bool on) override;
    bool getOnTitle1() override;
    bool getOnTitle2() override;
    bool getOnLogo1() override;
    bool getOnLogo2() override;
    void deleteTitle1() override;
    void deleteTitle2() override;
    void deleteCamera() override;
    void deleteLogo1() override;
    void deleteLogo2() override;
    void deleteEffect() override;
    void deleteAux() override;
    // Ids are unsigned here but int in NextController. A -1 arrives as 4294967295 with 32-bit ints
    // and turns back into -1 when converted to int.
    void setTitle1(unsigned int id) override;
    void setTitle2(unsigned int id) override;
    void setLogo1(unsigned int id) override;
    void setLogo2(unsigned int id) override;
    void setEffect(unsigned int id) override;
    void setAux(unsigned int id) override;
    void setAuxForSelectScene(unsigned int id) override;
    void setTrans(unsigned int id) override;
    void selectEffectFG1() override;
    void selectEffectFG2() override;
    void selectEffectBG() override;
    int getEffectStatus() override;
    // Only stores the pointer; mItems keeps its old handles until the next refresh.
    void setNextController(INextController* next) override { mNextController = next; }
    std::wstring getCurrentStatus() override;
    void setCurrentStatus(std::wstring name) override;
    void selectCameraSnapShot(int id, bool record) override;
    void setProtectLogo1(bool on) override;
    void setProtectLogo2(bool on) override;
    void setProtectTitle1(bool on) override;
    void setProtectTitle2(bool on) override;
    bool getProtectLogo1() override;
    bool getProtectLogo2() override;
    bool getProtectTitle1() override;
    bool getProtectTitle2() override;
    void setAuxLock(bool on) override;
    void resetCamera() override;
    int getEffectTypeByEffectId(int id) override;
    bool getAuxIsError() override;
    bool getTitle1IsError() override;
    bool getTitle2IsError() override;
    bool getLogo1IsError() override;
    bool getLogo2IsError() override;

private:
    OptionController() = default;
    void refreshItems();

    INextController* mNextController = nullptr;
    NextOptionItems mItems;
    int mEffectStatus = 0;
};
