// Turns the stored project data and the two live scene states (PGM and NEXT) into the values the
// switcher sequence needs: the background transition of a take, whether a foreground key must be
// cut, crosspoint sources, the embedded-audio source, camera-tally ports, GPI bits, frame-memory
// output numbers, frames from seconds, title and logo properties and paths, and the scene item of a
// state. It keeps no state besides the registry reference, sends nothing and never fails loudly:
// every lookup that finds nothing gives a fixed neutral result.
#pragma once

#include <payload/AudioDeviceReturn.h>
#include <payload/KeyDefine.h>
#include <payload/SceneCommonDefine.h>
#include <payload/SceneCommonDefineLists.h>

#include <string>
#include <vector>

class ICurrentStatusListManager;
class IDataListManager;
class INextSceneManager;
class ISystemSetup;

namespace SwitchValues {
// Crosspoint sources of the switcher board.
enum XpId : int {
    XPID_PORT0 = 0,
    XPID_PORT5 = 5,
    XPID_BLACK = 6,
    XPID_COLORBAR = 7,
    XPID_MEDIAPLAYER = 8,
    XPID_TITLE1_FM = 9,
    XPID_TITLE2_FM = 10,
    XPID_BKGD_FM = 11,
    XPID_LOGO1_FM = 12,
    XPID_LOGO2_FM = 13,
};
// Background transition kinds.
enum TransitionKind : int { TRANS_MIX = 0, TRANS_WIPE = 1, TRANS_CUT = 2 };
} // namespace SwitchValues

class SwitchLogicController {
public:
    // The process's data registry (initialised once when it exists).
    SwitchLogicController();
    // A given registry (null: every lookup finds nothing).
    explicit SwitchLogicController(IDataListManager* registry);

    ISystemSetup* getSystemSetupInstance() const;
    ICurrentStatusListManager* getCurrentStatusStore() const;

    // Transition and keys.
    int getTransTypeForBkgd(int kind, const INextSceneManager* pgm, const INextSceneManager* next);
    bool judgeFGIsCut(KeyDefine::FG_NO_t fg, const INextSceneManager* pgm, const INextSceneManager* next);
    bool getInputIsStill(int id);

    // Crosspoints and embedded audio.
    void getInputXptType(int id, int& type, int& port);
    bool getInputXpid(int id, int& port);
    int getInputXptEnum(int id);
    int getEmbeddedInputXptEnum(const INextSceneManager* scene);
    bool getIsEmbeddedAudio(int source);
    bool getEmbeddedAudioStatus(int source);
    void getEmbeddedAudioChannelOn(AUDIO_DEVICE_RETURN::_tagChannelOn& on);
    void getEmbeddedAudioLevel(AUDIO_DEVICE_RETURN::_tagChannelLevel& level);
    int getEmbeddedAudioConverg(double seconds);

    // Tally and GPI.
    void getInputPortIDVectorForCameraTally(std::vector<int>& ports, const INextSceneManager* scene,
                                            bool isPGM);
    int getGPIOutData(const std::vector<int>& ports, bool isPGM);
    int getGPIOutData(const INextSceneManager* pgm, const INextSceneManager* next, bool atTake);

    // Frame-memory output numbers of a bank slot.
    static int getFMTitleOutNum(int slot);
    static int getFMLogoOutNum(int slot);
    static int getFMBKGDOutNum(int slot);

    // Titles, logos and AUX.
    int getTitleType(KeyDefine::TITLE_NO_t title, int id); // -1 when the title is missing
    void getTitleInfo(KeyDefine::TITLE_NO_t title, int id, KeyDefine::TitleInfo_t& info);
    bool getTitleXpid(KeyDefine::TITLE_NO_t title, int id, int& port);
    void getTitlePath(KeyDefine::TITLE_NO_t title, int id, std::wstring& path);
    void getImageTitleInfo(const std::wstring& path, KeyDefine::TitleInfo_t& info);
    void getResourceTitleInfo(const std::wstring& path, KeyDefine::TitleInfo_t& info);
    void getImageTitlePath(const std::wstring& path, std::wstring& out);
    void getResourceTitlePath(const std::wstring& path, std::wstring& out);
    void getLogoPosition(KeyDefine::LOGO_NO_t logo, int id, float& x, float& y);
    void getLogoPath(KeyDefine::LOGO_NO_t logo, int id, std::wstring& path);
    void getAuxInfo(int id, int& type, int& inputId, std::wstring& path);

    // The scene item of a live state; nothing without a state.
    void convertFromNextData(const INextSceneManager* scene, SceneCommonDefine::tagSceneItem& item);
    void setLogostoSceneItem(SceneCommonDefine::tagSceneItem& item);

private:
    IDataListManager* mRegistry;
};
