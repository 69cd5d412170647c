#include <svcdata/StatusFields.h>

#include "CurrentStatus.h"
#include <svcdata/ICurrentStatusListManager.h>

namespace StatusFields {

namespace {

CurrentStatus* recordOf(ICurrentStatusListManager* store) {
    return store ? store->getCurrentStatus() : nullptr;
}

bool indexed(Field f) {
    return f == FaderAssigned || f == FaderLevel || f == EmbeddedAssigned || f == EmbeddedLevel;
}

bool faderGet(const CurrentStatus& s, int fader, bool level, double& out) {
    using B = bool (CurrentStatus::*)() const;
    using I = int (CurrentStatus::*)() const;
    static const B assigned[kFaders] = {&CurrentStatus::getFader1Assigned, &CurrentStatus::getFader2Assigned,
                                        &CurrentStatus::getFader3Assigned, &CurrentStatus::getFader4Assigned,
                                        &CurrentStatus::getFader5Assigned, &CurrentStatus::getFader6Assigned};
    static const I levels[kFaders] = {&CurrentStatus::getFader1Level, &CurrentStatus::getFader2Level,
                                      &CurrentStatus::getFader3Level, &CurrentStatus::getFader4Level,
                                      &CurrentStatus::getFader5Level, &CurrentStatus::getFader6Level};
    out = level ? (s.*levels[fader])() : (s.*assigned[fader])();
    return true;
}

bool faderSet(CurrentStatus& s, int fader, bool level, double v) {
    using B = void (CurrentStatus::*)(bool);
    using I = void (CurrentStatus::*)(int);
    static const B assigned[kFaders] = {&CurrentStatus::setFader1Assigned, &CurrentStatus::setFader2Assigned,
                                        &CurrentStatus::setFader3Assigned, &CurrentStatus::setFader4Assigned,
                                        &CurrentStatus::setFader5Assigned, &CurrentStatus::setFader6Assigned};
    static const I levels[kFaders] = {&CurrentStatus::setFader1Level, &CurrentStatus::setFader2Level,
                                      &CurrentStatus::setFader3Level, &CurrentStatus::setFader4Level,
                                      &CurrentStatus::setFader5Level, &CurrentStatus::setFader6Level};
    if (level)
        (s.*levels[fader])(static_cast<int>(v));
    else
        (s.*assigned[fader])(v != 0);
    return true;
}

} // namespace

bool get(ICurrentStatusListManager* store, Field field, int index, double& out) {
    CurrentStatus* s = recordOf(store);
    if (!s)
        return false;
    if (indexed(field)) {
        const int n = (field == FaderAssigned || field == FaderLevel) ? kFaders : kEmbeddedInputs;
        if (index < 0 || index >= n)
            return false;
    }
    switch (field) {
    case TransitionKind:
        out = s->getTransitionKind();
        return true;
    case Top:
        out = s->getTop();
        return true;
    case InputSelected:
        out = s->getInputSelected();
        return true;
    case PIP1InputSelected:
        out = s->getPIP1InputSelected();
        return true;
    case PIP2InputSelected:
        out = s->getPIP2InputSelected();
        return true;
    case SceneSelected:
        out = s->getSceneSelected();
        return true;
    case CurrentCameraID:
        out = s->getCurrentCameraID();
        return true;
    case IsCameraSelected:
        out = s->getIsCameraSelected();
        return true;
    case CameraSettingIsDisplay:
        out = s->getCameraSettingIsDisplay();
        return true;
    case MonLevel:
        out = s->getMonLevel();
        return true;
    case MonType:
        out = s->getMonType();
        return true;
    case LeftUpPosX:
        out = s->getLeftUpPosX();
        return true;
    case LeftUpPosY:
        out = s->getLeftUpPosY();
        return true;
    case RightDownPosX:
        out = s->getRightDownPosX();
        return true;
    case RightDownPosY:
        out = s->getRightDownPosY();
        return true;
    case FaderAssigned:
        return faderGet(*s, index, false, out);
    case FaderLevel:
        return faderGet(*s, index, true, out);
    case EmbeddedAssigned:
        out = s->getEmbeddedAudioAssigned(index);
        return true;
    case EmbeddedLevel:
        out = s->getEmbeddedAudioLevel(index);
        return true;
    case MainTypeField:
        return false;
    }
    return false;
}

bool set(ICurrentStatusListManager* store, Field field, int index, double v) {
    CurrentStatus* s = recordOf(store);
    if (!s)
        return false;
    if (indexed(field)) {
        const int n = (field == FaderAssigned || field == FaderLevel) ? kFaders : kEmbeddedInputs;
        if (index < 0 || index >= n)
            return false;
    }
    const int i = static_cast<int>(v);
    switch (field) {
    case TransitionKind:
        s->setTransitionKind(static_cast<SceneCommonDefine::transitionEnum>(i));
        return true;
    case Top:
        s->setTop(i);
        return true;
    case InputSelected:
        s->setInputSelected(i);
        return true;
    case PIP1InputSelected:
        s->setPIP1InputSelected(i);
        return true;
    case PIP2InputSelected:
        s->setPIP2InputSelected(i);
        return true;
    case SceneSelected:
        s->setSceneSelected(i);
        return true;
    case CurrentCameraID:
        s->setCurrentCameraID(i);
        return true;
    case IsCameraSelected:
        s->setIsCameraSelected(v != 0);
        return true;
    case CameraSettingIsDisplay:
        s->setCameraSettingIsDisplay(v != 0);
        return true;
    case MonLevel:
        s->setMonLevel(i);
        return true;
    case MonType:
        s->setMonType(static_cast<LAAudioDefine::_emMONITOR_OBJECT>(i));
        return true;
    case LeftUpPosX:
        s->setLeftUpPosX(static_cast<float>(v));
        return true;
    case LeftUpPosY:
        s->setLeftUpPosY(static_cast<float>(v));
        return true;
    case RightDownPosX:
        s->setRightDownPosX(static_cast<float>(v));
        return true;
    case RightDownPosY:
        s->setRightDownPosY(static_cast<float>(v));
        return true;
    case FaderAssigned:
        return faderSet(*s, index, false, v);
    case FaderLevel:
        return faderSet(*s, index, true, v);
    case EmbeddedAssigned:
        s->setEmbeddedAudioAssigned(index, v != 0);
        return true;
    case EmbeddedLevel:
        s->setEmbeddedAudioLevel(index, i);
        return true;
    case MainTypeField:
        return false;
    }
    return false;
}

bool mainType(ICurrentStatusListManager* store, std::string& out) {
    CurrentStatus* s = recordOf(store);
    if (!s)
        return false;
    out = s->getMainType();
    return true;
}

bool setMainType(ICurrentStatusListManager* store, const std::string& value) {
    CurrentStatus* s = recordOf(store);
    if (!s)
        return false;
    s->setMainType(value);
    return true;
}

} // namespace StatusFields
