// The panels' status store: owns the CurrentStatus record with the default project id and the
// check-box flag, stores them in CurrentStatusB.xml and, when that cannot be read, takes them from
// the older "CurrentStatus.xml" (whose skeleton, with the "NEXT" and "PGM" nodes of the live
// states, it creates when the file is missing). Both files hold the streaming key: they are written
// with mode 0600.
#pragma once

#include "BSXML.h"
#include "CurrentStatus.h"
#include <svcdata/ICurrentStatusListManager.h>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/version.hpp>

#include <memory>
#include <string>
#include <sys/types.h>

class XMLLoader;

class CurrentStatusListManager : public ICurrentStatusListManager {
public:
    // Mode of every file holding the record (secrets are readable by the back-end's user only).
    static constexpr mode_t kFileMode = 0600;

    CurrentStatusListManager();
    ~CurrentStatusListManager() override;
    CurrentStatusListManager(const CurrentStatusListManager&) = delete;
    CurrentStatusListManager& operator=(const CurrentStatusListManager&) = delete;

    bool initialize(std::wstring path) override;
    bool save() override;
    int getLastOpenProject() override { return mDefaultProjectID; }
    CurrentStatus* getCurrentStatus() override { return mCurrentStatus; }
    void resetCurrentStatus(std::string tab, bool flag) override;
    bool getCheckBoxIsDisplay() override { return mCheckBoxIsDisplay; }
    void setCheckBoxIsDisplay(bool flag) override { mCheckBoxIsDisplay = flag; }

    // Reader of the older file; always true (a missing file is created with its skeleton).
    bool loadCurrentStatusXml(std::string path);
    // Builds the skeleton of a new older file in the loader's document and saves it.
    void createNewXmlNode();

    void createMainPanelXmlNode();
    void createSubPanelXmlNode();
    void createStreamingXmlNode();
    void createCameraXmlNode();
    void createNEXTXmlNode();
    void createPGMXmlNode();
    void saveNEXTXmlNode();
    void savePGMXmlNode();

    void loadMainPanelFromXml(CurrentStatusInfo_t* info);
    void loadSubPanelFromXml(CurrentStatusInfo_t* info);
    void setCurrentStatusAttribute(CurrentStatusInfo_t* info);
    void setMainPanelAttribute(CurrentStatusInfo_t* info);
    void setSubPanelAttribute(CurrentStatusInfo_t* info);
    void loadStreamingXml();
    void loadCameraInfoXml();
    void loadChromakeyInfo();

    static SceneCommonDefine::transitionEnum stringIntoTransitionEnum(const std::string& text);
    static LAStreamingDefine::_emVideoSourceType stringIntoemVideoSourceType(const std::string& text);
    static LAStreamingDefine::_emAudioSourceType stringIntoemAudioSourceType(const std::string& text);

    const std::string& getOldFilePath() const { return mOldFilePath; }

    // Frees the record; the archive's reset and reads replace it.
    void releaseCurrentStatus();

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        if (version != 0)
            return;
        ar& BOOST_SERIALIZATION_NVP(mDefaultProjectID);
        ar& BOOST_SERIALIZATION_NVP(mCheckBoxIsDisplay);
        if constexpr (Ar::is_loading::value) {
            try {
                ar& BOOST_SERIALIZATION_NVP(mCurrentStatus);
            } catch (...) {
                // The library may already have handed over a record whose read failed; the B-file
                // layer frees it, so it must not stay here.
                if (mCurrentStatus && bsxml_detail::isUnfinishedPointee(mCurrentStatus))
                    mCurrentStatus = nullptr;
                throw;
            }
        } else {
            ar& BOOST_SERIALIZATION_NVP(mCurrentStatus);
        }
    }

private:
    void createPanelStateNode(const char* name);
    void saveNextAndPGMXmlDefaults(const char* name);
    void saveNextAndPGMXmlNode();
    bool saveOldFile(const char* what);

    int mDefaultProjectID = 0;
    bool mCheckBoxIsDisplay = true;
    CurrentStatus* mCurrentStatus = nullptr;
    XMLLoader* mXmlLoader = nullptr;
    std::string mOldFilePath;
};

// Hooks of the B-file layer: the older reader, the owned record, the file mode.
bool BSXMLReadOldForm(CurrentStatusListManager& manager, const std::string& oldPath);
inline void BSXMLReleaseOwned(CurrentStatusListManager& manager) {
    manager.releaseCurrentStatus();
}
inline mode_t BSXMLFileMode(const CurrentStatusListManager&) {
    return CurrentStatusListManager::kFileMode;
}
