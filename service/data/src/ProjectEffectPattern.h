// One of the thirteen effect patterns of a project, stored as a B file of its own
// ("EffectPattern_07B.xml", class version 0). There is no older form.
#pragma once

#include "BSXML.h"
#include "SceneCommonDefineSerialize.h"
#include <payload/KeyDefine.h>
#include <payload/SceneCommonDefine.h>

#include <string>

class ProjectEffectPattern {
public:
    // The pattern number is the effect's iID.
    void setID(int id) { mPattern.effect.iID = id; }
    int getID() const { return mPattern.effect.iID; }
    void setSceneItemEffect(SceneCommonDefine::tagSceneItemEffect& effect) { mPattern.effect = effect; }
    const SceneCommonDefine::tagSceneItemEffect& getSceneItemEffect() const { return mPattern.effect; }
    const SceneCommonDefine::tagEffectPattern_t& getPattern() const { return mPattern; }
    void setFGProp(const SceneCommonDefine::tagFGProp& prop) { mPattern.effect.SetFGProp(prop); }
    void setFGChromakeyCcParam(KeyDefine::FG_NO_t no,
                               const SceneCommonDefine::tagSceneItemFGChromakeyCcParam_t& cc);
    void setFilePath(std::string path) { mFilePath = std::move(path); }
    const std::string& getFilePath() const { return mFilePath; }

    // Makes this the default pattern number n (name, description, thumbnail, key settings).
    bool setDefaultValue(int n);
    // Rebuilds the key settings from the project's effect-list item with the same number.
    void convertDataFromEffectXML() { mPattern.effect.ConvertDataFromEffectXML(); }

    // Write and read the B file at the file path; false without touching anything when it is empty.
    bool save();
    bool load();

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<ProjectEffectPattern>(version);
        ar& BOOST_SERIALIZATION_NVP(mPattern);
    }

private:
    std::string mFilePath;
    SceneCommonDefine::tagEffectPattern_t mPattern;
};
