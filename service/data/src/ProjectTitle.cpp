// Key values of a title by property id.
#include "ProjectTitle.h"

void ProjectTitle::setProp(KeyDefine::TITLE_PROP_ID_t id, float value) {
    switch (id) {
    case KeyDefine::TITLE_PROP_CLIP:
        mClip = value;
        break;
    case KeyDefine::TITLE_PROP_GAIN:
        mGain = value;
        break;
    case KeyDefine::TITLE_PROP_DENSITY:
        mDensity = value;
        break;
    default:
        break;
    }
}

float ProjectTitle::getProp(KeyDefine::TITLE_PROP_ID_t id) const {
    switch (id) {
    case KeyDefine::TITLE_PROP_CLIP:
        return mClip;
    case KeyDefine::TITLE_PROP_GAIN:
        return mGain;
    case KeyDefine::TITLE_PROP_DENSITY:
        return mDensity;
    default:
        return 0.0f;
    }
}

void ProjectTitle::getTitleInfo(KeyDefine::TitleInfo_t& info) const {
    info.fClip = mClip;
    info.fGain = mGain;
    info.fDensity = mDensity;
}
