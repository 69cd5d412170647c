// What a live scene state reads and writes besides its own record: the per-project system setup's
// layer selections, the current project's lists, the title and logo libraries, the titler archives,
// the panel status store and the path resolver. The data registry installs one set of links for the
// process (setNextSceneLinks); tests hand their own to the live state's constructor. Every getter
// may return null when the object does not exist (yet).
#pragma once

#include <payload/KeyDefine.h>
#include <svcdata/ISystemSetupLayers.h>

#include <string>

class ICurrentStatusListManager;
class IPathManagerEx;
class IProjectAuxListManager;
class IProjectEffectPatternListManager;
class IProjectInputListManager;
class IProjectLogoListManager;
class IProjectSceneListManager;
class IProjectTitleListManager;

// One entry of the title-image or titler-title library.
class ITitleLibraryEntry {
public:
    virtual ~ITitleLibraryEntry() = default;
    // Title-image entries: relative to the title-images folder; titler-title entries: a full path.
    virtual std::wstring getMiddleImagePath() = 0;
    virtual float getClip() = 0;
    virtual float getGain() = 0;
    virtual float getDensity() = 0;
    virtual void setProp(KeyDefine::TITLE_PROP_ID_t id, float value) = 0;
    virtual bool save() = 0;
};

class ITitleLibrary {
public:
    virtual ~ITitleLibrary() = default;
    virtual ITitleLibraryEntry* getTitle(std::wstring path) = 0;
};

class ILogoLibraryEntry {
public:
    virtual ~ILogoLibraryEntry() = default;
    // Relative to the logos folder.
    virtual std::wstring getMiddlePath() = 0;
};

class ILogoLibrary {
public:
    virtual ~ILogoLibrary() = default;
    virtual ILogoLibraryEntry* get(std::wstring path) = 0;
};

// Writes one key value (decimal text) into the titler archive at archivePath.
class ITitleArchiveProps {
public:
    virtual ~ITitleArchiveProps() = default;
    virtual int modifyProp(KeyDefine::TITLE_PROP_ID_t id, std::string archivePath, std::string value) = 0;
};

class INextSceneLinks {
public:
    virtual ~INextSceneLinks() = default;
    virtual ISystemSetupLayers* getSystemSetup() = 0;
    virtual IProjectSceneListManager* getSceneList() = 0;
    virtual IProjectInputListManager* getInputList() = 0;
    virtual IProjectAuxListManager* getAuxList() = 0;
    // Title list 1 for 0, title list 2 for any other value; the same for the logo lists.
    virtual IProjectTitleListManager* getTitleList(KeyDefine::TITLE_NO_t no) = 0;
    virtual IProjectLogoListManager* getLogoList(KeyDefine::LOGO_NO_t no) = 0;
    virtual IProjectEffectPatternListManager* getEffectPatternList() = 0;
    virtual ITitleLibrary* getTitleImageLibrary() = 0;
    virtual ITitleLibrary* getTitleResourceLibrary() = 0;
    virtual ILogoLibrary* getLogoLibrary() = 0;
    virtual ITitleArchiveProps* getArchiveManager() = 0;
    virtual ICurrentStatusListManager* getCurrentStatusManager() = 0;
    virtual IPathManagerEx* getPathManager() = 0;
};

// The process's links, used by live states built with the default constructor; null (no data
// registry) until installed. The caller keeps ownership.
void setNextSceneLinks(INextSceneLinks* links);
INextSceneLinks* getNextSceneLinks();
