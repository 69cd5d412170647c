#include "ProjectEffectPattern.h"

#include "EffectListLookup.h"
#include <cmnfw/ILogManager.h>

#include <cstdio>
#include <mutex>

namespace {

const wchar_t* const kThumbnails[14] = {
    L"",
    L"ProjectResource/pinp_type_A.png",
    L"ProjectResource/pinp_type_B.png",
    L"ProjectResource/pinp_a.png",
    L"ProjectResource/pinp_b.png",
    L"ProjectResource/pinp_c.png",
    L"ProjectResource/pinp_d.png",
    L"ProjectResource/pinp_e.png",
    L"ProjectResource/pinp_f.png",
    L"ProjectResource/pinp_g.png",
    L"ProjectResource/pinp_h.png",
    L"ProjectResource/pinp_i.png",
    L"ProjectResource/pinp_chroma02.png",
    L"ProjectResource/pinp_chroma01.png",
};

std::mutex gLookupMutex;
EffectListLookup gLookup;

} // namespace

void setEffectListLookup(EffectListLookup lookup) {
    std::lock_guard<std::mutex> lock(gLookupMutex);
    gLookup = std::move(lookup);
}

void SceneCommonDefine::tagSceneItemEffect::ConvertDataFromEffectXML() {
    const tagSceneItemEffect old = *this;
    SetDefaultValue();
    EffectListEntry entry;
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(gLookupMutex);
        found = gLookup && gLookup(iID, entry);
    }
    if (!found)
        return; // no item of this type in the effect list: the type's defaults stand
    ConvertFromOlderLayout(old, entry.size, entry.fg1PosX, entry.fg1PosY, true);
}

void ProjectEffectPattern::setFGChromakeyCcParam(
    KeyDefine::FG_NO_t no, const SceneCommonDefine::tagSceneItemFGChromakeyCcParam_t& cc) {
    (no == KeyDefine::FG1 ? mPattern.effect.fg1 : mPattern.effect.fg2).chromakey.ccParam = cc;
}

bool ProjectEffectPattern::setDefaultValue(int n) {
    mPattern.effect.iID = n;
    char name[32];
    const int len = std::snprintf(name, sizeof name, "Pattern_%02d", n);
    mPattern.info.name = len > 0 ? std::wstring(name, name + len) : std::wstring();
    mPattern.info.detail = n == 12 ? L"Chromakey" : n == 13 ? L"Chromakey+PinP" : L"";
    mPattern.info.thumbnailPath = (n >= 1 && n <= 13) ? kThumbnails[n] : L"";
    mPattern.effect.SetDefaultValue();
    return true;
}

bool ProjectEffectPattern::save() {
    const bool ok = !mFilePath.empty() && BSXMLWrite(mFilePath, *this) == 0;
    LOG_EVENT(std::string("bool ProjectEffectPattern::save()"), 101, ok ? "true" : "false", 6);
    return ok;
}

bool ProjectEffectPattern::load() {
    const bool ok = !mFilePath.empty() && BSXMLRead(mFilePath, *this) == 0;
    LOG_EVENT(std::string("bool ProjectEffectPattern::load()"), 101, ok ? "true" : "false", 6);
    return ok;
}
