// The option pane's calls, passed to the NEXT controller; without one they do nothing and the
// queries give their defaults.
#include <mainpanelcontrollers/OptionController.h>

#include <cmnfw/Singleton.h>

namespace {
// Both classes' static calls go through this one holder, so the pane sees the same object whether
// it asks through the interface or the class.
LazySingleton<OptionController> gInstance;
}

IOptionController* IOptionController::getInstance() {
    return OptionController::getInstance();
}

void IOptionController::clearInstance() {
    OptionController::clearInstance();
}

OptionController* OptionController::getInstance() {
    return gInstance.get([] { return new OptionController(); });
}

void OptionController::clearInstance() {
    gInstance.reset();
}

// Copies NEXT's items by value into mItems. Without a controller, or when it answers null, the
// previous copy stays as it was rather than being blanked.
void OptionController::refreshItems() {
    if (!mNextController)
        return;
    if (NextOptionItems* items = mNextController->getOptionItem())
        mItems = *items;
}

// False means only that no NEXT controller is set. True says that there is one, even if it had no
// items to give and mItems kept its old content.
bool OptionController::initialize() {
    if (!mNextController)
        return false;
    refreshItems();
    return true;
}

// The pointer is never null, since it is the address of a member. The next refresh overwrites that
// same storage, so a caller who needs the values as they are now must copy them.
NextOptionItems* OptionController::getOptionItem() {
    refreshItems();
    return &mItems;
}

// The do/while(0) makes the macro a single statement, so that it takes a semicolon like a call and
// cannot capture an else that follows it. The arguments are evaluated only when there is a
// controller.
#define FORWARD(call)                                                                                        \
    do {                                                                                                     \
        if (mNextController)                                                                                 \
            mNextController->call;                                                                           \
    } while (0)
// This one holds the return itself, so nothing after it in a function would run. Both branches
// need a common type, which is why a default is written in the type of the answer.
#define ASK(call, otherwise) return mNextController ? mNextController->call : (otherwise)

void OptionController::setOnTitle1(bool on) {
    FORWARD(setOnTitle1(on));
}
void OptionController::setOnTitle2(bool on) {
    FORWARD(setOnTitle2(on));
}
void OptionController::setOnLogo1(bool on) {
    FORWARD(setOnLogo1(on));
}
void OptionController::setOnLogo2(bool on) {
    FORWARD(setOnLogo2(on));
}
bool OptionController::getOnTitle1() {
    ASK(getOnTitle1(), false);
}
bool OptionController::getOnTitle2() {
    ASK(getOnTitle2(), false);
}
bool OptionController::getOnLogo1() {
    ASK(getOnLogo1(), false);
}
bool OptionController::getOnLogo2() {
    ASK(getOnLogo2(), false);
}
void OptionController::deleteTitle1() {
    FORWARD(deleteTitle1());
}
void OptionController::deleteTitle2() {
    FORWARD(deleteTitle2());
}
void OptionController::deleteCamera() {
    FORWARD(deleteCamera());
}
void OptionController::deleteLogo1() {
    FORWARD(deleteLogo1());
}
void OptionController::deleteLogo2() {
    FORWARD(deleteLogo2());
}
void OptionController::deleteEffect() {
    FORWARD(deleteEffect());
}
void OptionController::deleteAux() {
    FORWARD(deleteAux());
}
// The pane hands ids over unsigned while NEXT takes int, here and in the setters below. With
// 32-bit ints a -1 that was passed in as 4294967295 comes out as -1 again.
void OptionController::setTitle1(unsigned int id) {
    FORWARD(setTitle1(static_cast<int>(id)));
}
void OptionController::setTitle2(unsigned int id) {
    FORWARD(setTitle2(static_cast<int>(id)));
}
void OptionController::setLogo1(unsigned int id) {
    FORWARD(setLogo1(static_cast<int>(id)));
}
void OptionController::setLogo2(unsigned int id) {
    FORWARD(setLogo2(static_cast<int>(id)));
}
void OptionController::setEffect(unsigned int id) {
    FORWARD(setEffect(static_cast<int>(id)));
}
void OptionController::setAux(unsigned int id) {
    FORWARD(setAux(static_cast<int>(id)));
}
void OptionController::setAuxForSelectScene(unsigned int id) {
    FORWARD(setAuxForSelectScene(static_cast<int>(id)));
}
void OptionController::setTrans(unsigned int id) {
    FORWARD(setTrans(static_cast<int>(id)));
}

// The choice is noted even when there is no NEXT to tell, so that getEffectStatus can still
// answer. The codes are 1 and 2 for the foregrounds and 0 for the background.
void OptionController::selectEffectFG1() {
    FORWARD(selectEffectFG1());
    mEffectStatus = 1;
}

void OptionController::selectEffectFG2() {
    FORWARD(selectEffectFG2());
    mEffectStatus = 2;
}

void OptionController::selectEffectBG() {
    FORWARD(selectEffectBG());
    mEffectStatus = 0;
}

// NEXT's own answer replaces the noted one whenever it can be asked. After selectEffectFG2 without
// a controller this gives 2; with one it gives whatever NEXT reports, and that value is kept for
// later.
int OptionController::getEffectStatus() {
    if (mNextController)
        mEffectStatus = mNextController->getEffectStatus();
    return mEffectStatus;
}

std::wstring OptionController::getCurrentStatus() {
    ASK(getCurrentStatus(), std::wstring());
}
void OptionController::setCurrentStatus(std::wstring name) {
    FORWARD(setCurrentStatus(name));
}
void OptionController::selectCameraSnapShot(int id, bool record) {
    FORWARD(selectCameraSnapShot(id, record));
}
void OptionController::setProtectLogo1(bool on) {
    FORWARD(setProtectLogo1(on));
}
void OptionController::setProtectLogo2(bool on) {
    FORWARD(setProtectLogo2(on));
}
void OptionController::setProtectTitle1(bool on) {
    FORWARD(setProtectTitle1(on));
}
void OptionController::setProtectTitle2(bool on) {
    FORWARD(setProtectTitle2(on));
}
bool OptionController::getProtectLogo1() {
    ASK(getProtectLogo1(), false);
}
bool OptionController::getProtectLogo2() {
    ASK(getProtectLogo2(), false);
}
bool OptionController::getProtectTitle1() {
    ASK(getProtectTitle1(), false);
}
bool OptionController::getProtectTitle2() {
    ASK(getProtectTitle2(), false);
}
// The one forwarded call that has another name on NEXT's side, so a search for setAuxLock does not
// lead to its receiver.
void OptionController::setAuxLock(bool on) {
    FORWARD(setAuxLockFromMain(on));
}
void OptionController::resetCamera() {
    FORWARD(resetCamera());
}
// The default 0 differs from 2, the type that SceneController takes to mean a second foreground.
int OptionController::getEffectTypeByEffectId(int id) {
    ASK(getEffectTypeByEffectId(id), 0);
}
// Here and in the error queries below, false covers two cases: NEXT reports no error, or there is
// no NEXT to ask.
bool OptionController::getAuxIsError() {
    ASK(getAuxIsError(), false);
}
bool OptionController::getTitle1IsError() {
    ASK(getTitle1IsError(), false);
}
bool OptionController::getTitle2IsError() {
    ASK(getTitle2IsError(), false);
}
bool OptionController::getLogo1IsError() {
    ASK(getLogo1IsError(), false);
}
bool OptionController::getLogo2IsError() {
    ASK(getLogo2IsError(), false);
}
