// The foreground keyer properties of the NEXT effect: one change stored, echoed to every panel and
// sent to the board; group resets, the crop reset, the property sweep of a routed foreground and the
// auto chroma key (sample area and colour-cancel result). Which field of the effect record a property
// id stands for comes from the one property table the record's store uses too.
#include <svccontrol/NextVideoController.h>

#include "NextVideoBoard.h"

#include <svccontrol/GPUSceneData.h>
#include <svccontrol/SwitchLogicController.h>

#include <payload/FGPropTable.h>
#include <svcdata/INextSceneManager.h>
#include <svchardware/SwitchDeviceController.h>

using namespace KeyDefine;

using namespace nextvideo;

namespace {

// Any value other than FG1 reads the second foreground; setFGProp narrows its own fg the same way,
// so both agree on odd values.
const SceneCommonDefine::tagSceneItemFG_t& fgOf(const SceneCommonDefine::tagSceneItemEffect& e, FG_NO_t fg) {
    return fg == FG1 ? e.fg1 : e.fg2;
}

// The crop ids as the chroma key's mask ids.
int maskId(int id) {
    // Ids other than these five come back unchanged. sendSwitcherFGProp relies on that: a result
    // that differs from the id it passed in means a crop id was turned into a mask id.
    switch (id) {
    case AN_CROP_LEFT:
        return AN_CRK_MASK_LEFT;
    case AN_CROP_RIGHT:
        return AN_CRK_MASK_RIGHT;
    case AN_CROP_TOP:
        return AN_CRK_MASK_TOP;
    case AN_CROP_BOTTOM:
        return AN_CRK_MASK_BOTTOM;
    case SW_CROP_IS_ON:
        return SW_CRK_IS_MASK_ON;
    default:
        return id;
    }
}

// SW_TFORM_IS_ON is left out on purpose of the check in sendSwitcherFGProp: the values are held
// back while the transform is off, but the switch itself must still get through.
bool isTransformValue(int id) {
    return id == AN_TFORM_SIZE || id == AN_TFORM_ROT_ANGLE || id == AN_TFORM_POS_X || id == AN_TFORM_POS_Y ||
           id == SW_TFORM_ROT_IS_ROT_V;
}

// One analog or switch id with the value of its field in effect; ids without a field send nothing.
void sendOne(ISwitchDeviceController* sw, int address, FG_NO_t fg, int id,
             const SceneCommonDefine::tagSceneItemEffect& effect) {
    // A field is tried as a float first and then as a bool. There is no branch for mode fields, so
    // an id that reads as neither sends nothing.
    const FGPropTable::Row* row = FGPropTable::find(id);
    if (!sw || !row)
        return;
    float value = 0.0f;
    bool on = false;
    if (FGPropTable::getFloat(*row, effect, fg, value))
        sw->setFGPropAnalog(address, fg, id, value);
    else if (FGPropTable::getBool(*row, effect, fg, on))
        sw->setFGPropSwitch(address, fg, id, on);
}

// The ids that SW_CRK_RESET puts back to their defaults. SW_IS_CRK and the three AN_CRK_CC ids are
// not among them, so the reset issues no change for the key type or the colour-cancel values.
const int kChromaKeyList[] = {
    SW_CRK_IS_CC_ON, SW_CRK_IS_DISABLE_OTHERS_ON, MODE_CRK, AN_CRK_CLIP, AN_CRK_GAIN, AN_CRK_HUE,
    AN_CRK_DENSITY};
const int kDensityList[] = {SW_DENSITY_IS_REV_PRI, AN_DENSITY_DENSITY};
const int kBorderList[] = {SW_BORDER_IS_ON, AN_BORDER_WIDTH, AN_BORDER_LUM, AN_BORDER_SAT, AN_BORDER_HUE};
// The switch comes first because its send carries all five values at once. If the default leaves
// the transform off, sendSwitcherFGProp then drops the single values that follow.
const int kTransformList[] = {SW_TFORM_IS_ON,     AN_TFORM_SIZE,  SW_TFORM_ROT_IS_ROT_V,
                              AN_TFORM_ROT_ANGLE, AN_TFORM_POS_X, AN_TFORM_POS_Y};
// The sweep of a routed foreground.
const int kSweep[] = {SW_IS_CRK,          SW_CRK_IS_CC_ON, SW_CRK_IS_DISABLE_OTHERS_ON,
                      MODE_CRK,           AN_CRK_CLIP,     AN_CRK_GAIN,
                      AN_CRK_HUE,         AN_CRK_DENSITY,  AN_CRK_CC_LUM,
                      AN_CRK_CC_SAT,      AN_CRK_CC_HUE,   SW_DENSITY_IS_REV_PRI,
                      AN_DENSITY_DENSITY, SW_CROP_IS_ON,   MODE_CROP_RESET,
                      AN_CROP_LEFT,       AN_CROP_RIGHT,   AN_CROP_TOP,
                      AN_CROP_BOTTOM,     SW_BORDER_IS_ON, AN_BORDER_WIDTH,
                      AN_BORDER_LUM,      AN_BORDER_SAT,   AN_BORDER_HUE,
                      SW_TFORM_IS_ON};
// The five transform values are not in the sweep because the closing SW_TFORM_IS_ON sends them
// too. Whoever adds or removes an id has to change this count as well.
static_assert(sizeof kSweep / sizeof kSweep[0] == 25, "the sweep sends 25 ids");

} // namespace

// ---------------------------------------------------------------------------------------------
// One property to the board

void NextVideoController::sendSwitcherFGProp(const SceneCommonDefine::tagSceneItem& item, int address,
                                             FG_NO_t fg, int id) {
    ISwitchDeviceController* sw = switcher();
    if (!sw)
        return;
    const SceneCommonDefine::tagSceneItemEffect& effect = item.sceneItemEffect;
    const SceneCommonDefine::tagSceneItemFG_t& f = fgOf(effect, fg);
    // With the chroma key on, cropping is done by the key's mask. AN_CROP_LEFT, for example, goes
    // out as AN_CRK_MASK_LEFT with asMask true, while AN_BORDER_WIDTH keeps its id and takes the
    // normal branch.
    bool asMask = false;
    if (f.chromakey.bIsOn) {
        const int mask = maskId(id);
        asMask = mask != id;
        id = mask;
    }
    if (!asMask) {
        // While the transform is off the board holds the default geometry sent by the branch
        // below, and a single stored value must not overwrite it.
        if (isTransformValue(id) && !f.tform.bIsOn)
            return;
        if (id == SW_TFORM_IS_ON) {
            sw->setFGPropSwitch(address, fg, id, f.tform.bIsOn);
            // With the transform off the board gets the effect type's own picture geometry.
            SceneCommonDefine::tagSceneItemEffect defaults;
            // The id is set before SetDefaultValue so that the defaults can be those of this
            // effect and not of an empty record.
            defaults.iID = effect.iID;
            defaults.SetDefaultValue();
            const SceneCommonDefine::tagSceneItemEffect& from = f.tform.bIsOn ? effect : defaults;
            // These go straight to sendOne. Through sendSwitcherFGProp they would be dropped by
            // the transform check above whenever the transform is off, which is just when the
            // defaults are needed.
            for (int t :
                 {AN_TFORM_SIZE, SW_TFORM_ROT_IS_ROT_V, AN_TFORM_ROT_ANGLE, AN_TFORM_POS_X, AN_TFORM_POS_Y})
                sendOne(sw, address, fg, t, from);
            return;
        }
        // Crop and mask exclude each other here: leaving the chroma key turns the mask off,
        // entering it turns the crop off and then sends the key window from the renderer.
        if (id == SW_IS_CRK) {
            sw->setKeyTypeIsChromakey(address, fg, f.chromakey.bIsOn);
            if (!f.chromakey.bIsOn) {
                sw->setFGPropSwitch(address, fg, SW_CRK_IS_MASK_ON, false);
            } else {
                sw->setFGPropSwitch(address, fg, SW_CROP_IS_ON, false);
                sendChromakeyWindowInfo(address, fg);
            }
            return;
        }
        // Density is skipped here because the block at the end sends it together with its flag;
        // otherwise it would go out twice.
        if (id != AN_DENSITY_DENSITY)
            sendOne(sw, address, fg, id, effect);
    } else {
        sendOne(sw, address, fg, id, effect);
    }
    // The density command also carries whether a crop or a visible border is in use, so a change
    // of any of these has to repeat it. With the crop off and the border on, a width of 0 gives
    // false and a width of 2 gives true.
    if (id == AN_DENSITY_DENSITY || id == AN_BORDER_WIDTH || id == SW_CROP_IS_ON || id == SW_BORDER_IS_ON) {
        const bool shown = f.crop.bIsOn || (f.border.bIsOn && f.border.fWidth != 0.0f);
        sw->setFGPropAnalogDensity(address, fg, f.density.fDensity, shown);
    }
}

void NextVideoController::sendSwitcherFGPropAll(const SceneCommonDefine::tagSceneItem& item, int address,
                                                FG_NO_t fg) {
    // Chroma-key ids are left out for a foreground that is not a chroma key. Each remaining id
    // still passes the mask and transform rules of sendSwitcherFGProp.
    const bool chromaKey = fgOf(item.sceneItemEffect, fg).chromakey.bIsOn;
    for (int id : kSweep) {
        if (FGPropTable::groupOf(id) == FGPropTable::GROUP_CHROMAKEY && !chromaKey)
            continue;
        sendSwitcherFGProp(item, address, fg, id);
    }
}

// ---------------------------------------------------------------------------------------------
// Chroma-key values from the renderer's record

void NextVideoController::sendChromakeyColorCancelInfo(int address, FG_NO_t fg) {
    ISwitchDeviceController* sw = switcher();
    // Just the first foreground has colour-cancel values to send; a request for the other one ends
    // here without a command.
    if (fg != FG1 || !mGPUScene || !sw)
        return;
    // The values come from the renderer's scene record and not from the effect record, so they are
    // what the renderer holds at the moment of the call.
    GPURenderer::_SceneDesc desc;
    mGPUScene->GetSceneData(desc);
    const GPURenderer::ChromaKeyParam& c = desc.dmeKeyDesc[0].chromaKeyParam;
    sw->setFGPropAnalog(address, fg, AN_CRK_CC_LUM, c.ccLum);
    sw->setFGPropAnalog(address, fg, AN_CRK_CC_SAT, c.ccSat);
    sw->setFGPropAnalog(address, fg, AN_CRK_CC_HUE, c.ccHue);
}

void NextVideoController::sendChromakeyWindowInfo(int address, FG_NO_t fg) {
    ISwitchDeviceController* sw = switcher();
    // Reached from the SW_IS_CRK branch once the key type is set and the crop is off. Without a
    // renderer there are no window values, and the board keeps what it has.
    if (!mGPUScene || !sw)
        return;
    GPURenderer::_SceneDesc desc;
    mGPUScene->GetSceneData(desc);
    const GPURenderer::ChromaKeyParam& c = desc.dmeKeyDesc[0].chromaKeyParam;
    sw->setFGPropAnalog(address, fg, AN_CRK_WIN_CROP, c.crop);
    sw->setFGPropAnalog(address, fg, AN_CRK_WIN_ANGLE, c.angle);
}

void NextVideoController::callbackForCrkMode(const SceneCommonDefine::tagSceneItem& item, int clientID,
                                             FG_NO_t fg) {
    if (fg != FG1 || !mNext)
        return;
    INextVideoControllerCallBack* cb = callbackOf(clientID);
    // The sample area matters to a panel only in the automatic mode, so other modes are not
    // answered.
    if (!cb || item.sceneItemEffect.fg1.chromakey.eMode != SceneCommonDefine::CHROMAKEY_MODE_AUTO)
        return;
    SceneCommonDefine::tagChromakeyAutoArea area;
    mNext->getChromakeyAutoArea(area);
    cb->setAutoChromakeySampleAreaCallBack(area);
}

// ---------------------------------------------------------------------------------------------
// Resets

void NextVideoController::sendFGPropForReset(const SceneCommonDefine::tagFGProp& prop,
                                             const std::vector<int>& ids) {
    // Defaults are built for the effect now in NEXT, or with id -1 if there is no scene manager.
    SceneCommonDefine::tagSceneItemEffect defaults;
    defaults.iID = mNext ? mNext->getSceneItemEffect().iID : -1;
    defaults.SetDefaultValue();
    // Each id goes through setFGProp as if a panel had sent it, so it is stored, echoed and sent
    // on its own. None of the listed ids is a reset id, so the recursion is one level deep.
    for (int id : ids) {
        SceneCommonDefine::tagFGProp one;
        one.iClientID = prop.iClientID;
        one.eFGNo = prop.eFGNo;
        one.ePropID = static_cast<FG_PROP_ID_t>(id);
        one.bIsSave = false;
        // The kind of the field is not known here, so all three getters are tried and their
        // results ignored.
        if (const FGPropTable::Row* row = FGPropTable::find(id)) {
            FGPropTable::getFloat(*row, defaults, prop.eFGNo, one.fValue);
            FGPropTable::getBool(*row, defaults, prop.eFGNo, one.bValue);
            FGPropTable::getMode(*row, defaults, prop.eFGNo, one.iValue);
        }
        setFGProp(one);
    }
    // One NOP with the save flag ends the batch: setFGProp saves and returns before any echo or
    // board command, so the loop above can leave saving off.
    SceneCommonDefine::tagFGProp store;
    store.iClientID = prop.iClientID;
    store.eFGNo = prop.eFGNo;
    store.ePropID = NOP;
    store.bIsSave = true;
    setFGProp(store);
}

void NextVideoController::sendFGPropForCropReset(const SceneCommonDefine::tagFGProp& prop,
                                                 const SceneCommonDefine::tagSceneItem& item) {
    const SceneCommonDefine::tagSceneItemFGCrop_t& crop = fgOf(item.sceneItemEffect, prop.eFGNo).crop;
    // Reset types other than full and 4:3 send the stored crop values again.
    float values[4] = {crop.cropParam.fLeft, crop.cropParam.fRight, crop.cropParam.fTop,
                       crop.cropParam.fBottom};
    if (crop.eResetType == SceneCommonDefine::RESET_TYPE_FULL) {
        const float full[4] = {-100.0f, 100.0f, 100.0f, -100.0f};
        std::copy(full, full + 4, values);
    } else if (crop.eResetType == SceneCommonDefine::RESET_TYPE_4_3) {
        // The edges run from -100 to 100 over a 16:9 picture. A 4:3 area is (4/3) / (16/9) = 0.75
        // of that width, hence -75 and 75 with the full height.
        const float narrow[4] = {-75.0f, 75.0f, 100.0f, -100.0f};
        std::copy(narrow, narrow + 4, values);
    }
    const int ids[4] = {AN_CROP_LEFT, AN_CROP_RIGHT, AN_CROP_TOP, AN_CROP_BOTTOM};
    for (int k = 0; k < 4; ++k) {
        SceneCommonDefine::tagFGProp one;
        one.iClientID = prop.iClientID;
        one.eFGNo = prop.eFGNo;
        one.ePropID = static_cast<FG_PROP_ID_t>(ids[k]);
        one.fValue = values[k];
        setFGProp(one);
    }
    SceneCommonDefine::tagFGProp store;
    store.iClientID = prop.iClientID;
    store.eFGNo = prop.eFGNo;
    store.ePropID = NOP;
    store.bIsSave = true;
    setFGProp(store);
}

// ---------------------------------------------------------------------------------------------
// Requests

void NextVideoController::setFGProp(SceneCommonDefine::tagFGProp prop) {
    // The order matters: the change is stored first, so that the item built further down, the
    // notification and the board commands all carry the new value.
    if (!mNext)
        return;
    mNext->changeFGProp(prop);
    if (prop.bIsSave)
        mNext->save(true);
    // In direct mode an edit acts on the programme at once, so its record follows here and its
    // board address at the end.
    if (mDirectMode && mPGM)
        mPGM->changeFGProp(prop);
    if (prop.ePropID == NOP)
        return;
    // All registered panels get the echo, the sender included, each with its own client id.
    for (auto& client : mClients.getClients()) {
        auto* cb = static_cast<INextVideoControllerCallBack*>(client.second);
        if (!cb)
            continue;
        SceneCommonDefine::tagFGProp echo = prop;
        echo.iClientID = client.first;
        cb->setFGPropCallBack(echo);
    }
    SceneCommonDefine::tagSceneItem item;
    buildNextItem(item);
    sendNextSceneNotify(item);
    const FG_NO_t fg = prop.eFGNo == FG1 ? FG1 : FG2;
    // Reset ids have no board command of their own. They are echoed above and then broken up into
    // single properties, each coming back through this method.
    switch (prop.ePropID) {
    case SW_CRK_RESET:
        sendFGPropForReset(prop, std::vector<int>(std::begin(kChromaKeyList), std::end(kChromaKeyList)));
        return;
    case SW_DENSITY_RESET:
        sendFGPropForReset(prop, std::vector<int>(std::begin(kDensityList), std::end(kDensityList)));
        return;
    case SW_BORDER_RESET:
        sendFGPropForReset(prop, std::vector<int>(std::begin(kBorderList), std::end(kBorderList)));
        return;
    case SW_TFORM_RESET:
        sendFGPropForReset(prop, std::vector<int>(std::begin(kTransformList), std::end(kTransformList)));
        return;
    case MODE_CROP_RESET:
        sendFGPropForCropReset(prop, item);
        return;
    case MODE_CRK:
        for (auto& client : mClients.getClients())
            callbackForCrkMode(item, client.first, fg);
        return;
    default:
        break;
    }
    // This is a range test on enum values, so it depends on the declaration order: an id inserted
    // between AN_CRK_CLIP and AN_CRK_DENSITY would also trigger the colour-cancel send.
    const bool colourCancel = prop.ePropID >= AN_CRK_CLIP && prop.ePropID <= AN_CRK_DENSITY;
    sendSwitcherFGProp(item, kAddressNext, fg, prop.ePropID);
    if (colourCancel)
        sendChromakeyColorCancelInfo(kAddressNext, fg);
    if (mDirectMode) {
        sendSwitcherFGProp(item, kAddressPGM, fg, prop.ePropID);
        if (colourCancel)
            sendChromakeyColorCancelInfo(kAddressPGM, fg);
    }
}

void NextVideoController::setAutoChromakeySampleArea(SceneCommonDefine::tagChromakeyAutoArea area) {
    if (!isRegistered(area.clientID) || !mNext)
        return;
    // Panel pixels (the 746 x 420 preview) to key coordinates (16 x 9 around the centre).
    area.fCentX = static_cast<float>(((area.fCentX - 373.0) - 0.5) / 373.0 * 16.0);
    // Panel rows count downwards and key coordinates upwards, so the sign flips: row 0 gives 209.5
    // / 210 * 9, about 8.98, and row 419 gives about -8.98.
    area.fCentY = static_cast<float>((209.5 - area.fCentY) / 210.0 * 9.0);
    // The size is fixed, whatever the panel sent, and the panel learns it from the answer below.
    area.fSize = 2.0f;
    mNext->setChromakeyAutoArea(area);
    mNext->save(true);
    if (INextVideoControllerCallBack* cb = callbackOf(area.clientID))
        cb->setAutoChromakeySampleAreaCallBack(area);
}

void NextVideoController::setAutoChromakeyInfo(SceneCommonDefine::tagChromakeyAutoInfo info) {
    if (!isRegistered(info.clientID) || !mNext)
        return;
    mNext->changeChromakeyCcParam(info.ccParam);
    mNext->save(true);
    for (auto& client : mClients.getClients()) {
        auto* cb = static_cast<INextVideoControllerCallBack*>(client.second);
        if (!cb)
            continue;
        // A fresh record per panel, so that each gets its own client id with the shared result.
        SceneCommonDefine::tagChromakeyAutoInfo result;
        result.clientID = client.first;
        result.ccParam = info.ccParam;
        cb->setChromakeyFRGD1AutoInfoCallBack(result);
    }
    if (mGPUScene)
        mGPUScene->setAutoChromakeyInfo(0, info);
}
