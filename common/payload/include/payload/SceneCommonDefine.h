// Plain records and enumerations of scenes and list items that cross between the back-end, its
// stored files and the panels. The memory-image records live in images/.
#pragma once

#include <payload/KeyDefine.h>
#include <payload/images/SceneItemEffect.h>

#include <cstdint>
#include <string>

namespace SceneCommonDefine {

// Source of an AUX output.
enum AUXTYPE : int32_t {
    AUX_PGM = 1,
    AUX_CLEAN = 2,
    AUX_INPUT = 3,
    AUX_TITLERESOURCE = 4,
    AUX_TITLEIMAGE = 5,
    AUX_COLORBAR = 6,
    AUX_BLACK = 7,
    AUX_MEDIAPLAYER_STILL_IMAGE = 8,
    AUX_MEDIAPLAYER_STILL_RESOURCE = 9,
    AUX_MEDIAPLAYER_STREAMING = 10,
    AUX_MEDIAPLAYER_RECORDING = 11,
    AUX_MEDIAPLAYER_MOVIE = 12,
};

// Size class of the older effect model (0 none).
enum EFFECT_SIZE : int32_t {
    EFFECT_SIZE_NONE = 0,
    EFFECT_SIZE_LARGE = 1,
    EFFECT_SIZE_MIDDLE = 2,
    EFFECT_SIZE_SMALL = 3
};

enum emCAMType : int32_t { CAM_TYPE1 = 1, CAM_TYPE2, CAM_TYPE3, CAM_TYPE4, CAM_TYPE5, CAM_TYPE6, CAM_TYPE7 };

enum emSignalType : int32_t {
    SIGNAL_SDI = 1,
    SIGNAL_RGB = 2,
    SIGNAL_HDMI = 3,
    SIGNAL_CAM = 4,
    SIGNAL_STILL = 5
};

// Scene transition direction: 0 none, 1 left, 2 middle, 3 right.
enum emTranslationType : int32_t {
    TRANSLATION_NONE = 0,
    TRANSLATION_LEFT = 1,
    TRANSLATION_MIDDLE = 2,
    TRANSLATION_RIGHT = 3,
};

// A camera snapshot reference.
struct tagSnapShotInfo_t {
    int32_t iID = -1;
    bool bIsExist = false;
};

// Display name, description and thumbnail of an effect pattern.
struct tagEffectInfo_t {
    std::wstring name;
    std::wstring detail;
    std::wstring thumbnailPath;
};

struct tagEffectPattern_t {
    tagSceneItemEffect effect;
    tagEffectInfo_t info;
};

// The square area sampled for the automatic chroma key.
struct tagChromakeyAutoArea {
    int32_t clientID = 0;
    float fCentX = 0.0f;
    float fCentY = 0.0f;
    float fSize = 0.0f;
};

// Automatic tracking of a scene; held in memory only.
struct tagAutoTrackDisableOthers {
    int32_t iParam = 0;
    bool bIsOn = false;
    int32_t iPortNum = -1;
};

// One change of one FG key property; the value sits in the member that fits the property's class.
struct tagFGProp {
    int32_t iClientID = 0;
    KeyDefine::FG_NO_t eFGNo = KeyDefine::FG1;
    KeyDefine::FG_PROP_ID_t ePropID = KeyDefine::UNKNOWN;
    bool bIsSave = false;
    float fValue = 0.0f;
    bool bValue = false;
    int32_t iValue = 0;
};

// One scene as the panels see it.
struct tagSceneItem {
    int32_t iClientID = 0;
    int32_t iSceneID = -1;
    std::wstring wstrName;
    int32_t iInput = -1;
    std::wstring wstrThumbnail;
    bool bSpare = false;
    bool bIsAnimate = false;
    int32_t iLogo1 = -1;
    int32_t iLogo2 = -1;
    int32_t iTitle1 = -1;
    int32_t iTitle2 = -1;
    int32_t iAux = -1;
    int32_t iEffect = -1;
    int32_t iTrans = -1;
    float fLogo1PosX = 0.0f;
    float fLogo1PosY = 0.0f;
    bool bIsLogo1Display = true;
    float fLogo2PosX = 0.0f;
    float fLogo2PosY = 0.0f;
    bool bIsLogo2Display = true;
    int32_t iTitle1PosX = 0;
    int32_t iTitle1PosY = 0;
    bool bIsTitle1Display = true;
    int32_t iTitle2PosX = 0;
    int32_t iTitle2PosY = 0;
    bool bIsTitle2Display = true;
    bool bIsLogo1Exist = false;
    bool bIsLogo2Exist = false;
    bool bIsTitle1Exist = false;
    bool bIsTitle2Exist = false;
    bool bIsEffectExist = false;
    bool bIsTransExist = true;
    bool bIsAuxExist = false;
    bool bIsFileWarningExist = false;
    int32_t iFGInput1 = 0;
    int32_t iFGInput2 = 0;
    int32_t iBGInput = 0;
    bool bIsAuxDisplay = true;
    bool bIsEffectDisplay = true;
    EFFECT_SIZE eEffectSize = EFFECT_SIZE_NONE;
    std::wstring wstrEffectCurrentSelect = L"BG";
    tagSnapShotInfo_t FG1SnapShot;
    tagSnapShotInfo_t FG2SnapShot;
    tagSnapShotInfo_t BGSnapShot;
    emTranslationType eTranslationType = TRANSLATION_NONE;
    int32_t iLastSnapShotID = -1;
    tagSceneItemEffect sceneItemEffect;
    tagAutoTrackDisableOthers autoTrackDisableOthers;
};

// One input of the input list.
struct tagInputItem {
    int32_t iClientID = 0;
    int32_t iInputID = 0;
    std::wstring wstrPath;
    std::wstring wstrThumbnailPath;
    bool bIsNonTitle = true;
    bool bSpare = false;
    int32_t iType = 0;
    int32_t iPortNum = -1;
    int32_t iSpare = 0;
    int32_t iCameraKind = 0;
    std::wstring wstrName;
    int32_t iConnector = -1;
    int32_t iVideoFormat = -1;
    int32_t iEmbeddedAudio = -1;
    int32_t iRemoteControl = 0;
    int32_t iRemoteCamera = 0;
    std::wstring wstrTitleName;
    std::wstring wstrTitlePath;
    std::wstring wstrSpare;
    std::wstring wstrXmlPath;
    int32_t iSpare2 = 0;
    int32_t iSpare3 = 0;
    bool bTitleFlag = false;
    float fClip = 0.0f;
    float fGain = 0.0f;
    float fDensity = 0.0f;
    std::wstring wstrDetail;
};

// One AUX source.
struct tagAuxItem {
    int32_t iClientID = 0;
    int32_t iAuxID = -1;
    std::wstring wstrName;
    std::wstring wstrPath;
    std::wstring wstrThumbnailPath;
    std::wstring wstrXmlPath;
    bool bSpare = false;
    bool bIsLock = false;
    bool bIsAnimate = false;
    int32_t iInputID = -1;
    int32_t iType = 0;
    std::wstring wstrTitleName;
    int32_t iSpare = 0;
    int32_t iSpare2 = 0;
    bool bTitleFlag = false;
    float fClip = 0.0f;
    float fGain = 0.0f;
    float fDensity = 0.0f;
    std::wstring wstrDetail;
};

// One item of title list 1 or 2.
struct tagTitleItem {
    int32_t iClientID = -1;
    KeyDefine::TITLE_NO_t eTitleNo = static_cast<KeyDefine::TITLE_NO_t>(-1);
    int32_t iTitleID = -1;
    std::wstring wstrName;
    std::wstring wstrMiddleImagePath;
    std::wstring wstrThumbnailAlphaPath;
    std::wstring wstrDetail;
    bool bSpare = false;
    bool bSpare2 = false;
    int32_t iSpare = -1;
    int32_t iSpare2 = -1;
    int32_t iPortNum = -1;
    bool bIsInput = false;
    std::wstring wstrTitlerImagePath;
    std::wstring wstrXmlPath;
    float fClip = 0.0f;
    float fGain = 0.0f;
    float fDensity = 100.0f;
    int32_t iYear = 0;
    int32_t iMonth = 0;
    int32_t iDay = 0;
    int32_t iSize = 0;
    int32_t iType = 0;
    bool bIsLocked = false;
};

// One item of logo list 1 or 2.
struct tagLOGOItem {
    int32_t iClientID = 0;
    KeyDefine::LOGO_NO_t eLogoNo = static_cast<KeyDefine::LOGO_NO_t>(-1);
    int32_t iLogoID = 0;
    float fPosX = 0.0f;
    float fPosY = 0.0f;
    int32_t iYear = 0;
    int32_t iMonth = 0;
    int32_t iDay = 0;
    int32_t iWidth = 0;
    int32_t iHeight = 0;
    std::wstring wstrName;
    std::wstring wstrMiddlePath;
    std::wstring wstrThumbnailPath;
    bool bIsFinal = false;
};

// A logo position change reported to one registered panel: the receiver, then the request's item.
struct tagLOGOParam {
    int32_t iReceiverID = 0;
    int32_t iClientID = 0;
    KeyDefine::LOGO_NO_t eLogoNo = static_cast<KeyDefine::LOGO_NO_t>(-1);
    int32_t iLogoID = 0;
    float fPosX = 0.0f;
    float fPosY = 0.0f;
    int32_t iYear = 0;
    int32_t iMonth = 0;
    int32_t iDay = 0;
    int32_t iWidth = 0;
    int32_t iHeight = 0;
    std::wstring wstrName;
    std::wstring wstrMiddlePath;
    std::wstring wstrThumbnailPath;
    bool bIsFinal = false;
};

// Conditions of the card that the hardware layer hands to the switcher logic (0: no signal).
enum emControlSignal : int32_t {
    SIGNAL_NONE = 0,
    SIGNAL_TAKE = 1,
    SIGNAL_SYSTEMFORMATMISSMATCH = 2,
    SIGNAL_FANSTOP = 3,
    SIGNAL_BADTEMPERATURE = 4,
    SIGNAL_HARDWAREERROR = 5,
    SIGNAL_SOFTWAREERROR = 6,
};

} // namespace SceneCommonDefine

#include <payload/SceneCommonDefineProject.h>
#include <payload/SceneCommonDefineEffectStatus.h>
