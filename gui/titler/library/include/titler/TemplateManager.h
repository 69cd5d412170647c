// The preset templates that come with the system (one title folder per language, listed, never
// changed) and the user's own templates (one sub-folder each in the user-template folder, with an
// order file written from the folder list). Both remember the template picked last.
#pragma once

#include <titlemodel/Archive.h>

#include <string>
#include <vector>

enum emTemplateLanguage : int { TEMPLATE_LANGUAGE_EN = 0, TEMPLATE_LANGUAGE_CHS = 1 };

class ITemplateManager {
public:
    static ITemplateManager* getInstance();
    static void cleanUp();

    // Owned by the caller.
    virtual std::vector<Archive*> getTemplates(emTemplateLanguage language) = 0;
    virtual std::string loadLastTemplatePath() = 0;
    virtual int saveLastTemplatePath(std::string path) = 0;
    virtual ~ITemplateManager() = default;
};

class TemplateManager : public ITemplateManager {
public:
    static TemplateManager* getInstance();
    static void cleanUp();

    std::vector<Archive*> getTemplates(emTemplateLanguage language) override;
    std::string loadLastTemplatePath() override;
    int saveLastTemplatePath(std::string path) override;

private:
    TemplateManager() = default;
    std::string mTemplateRootFolder;
    std::string mLanguageFolder; // of the latest listing; the last-template record lives there
};

class UserTemplateManager : public ITemplateManager {
public:
    static UserTemplateManager* getInstance();
    static void cleanUp();

    std::vector<Archive*> getTemplates(emTemplateLanguage language) override;
    std::string loadLastTemplatePath() override;
    int saveLastTemplatePath(std::string path) override;

    int makeFolderList();
    int createNewOrderXml();
    int reCreateNewOrderXml();
    int renameInOrderXml(std::string oldName, std::string newName);
    int addNewTemplateToLastInOrderXml(std::string name);
    int loadTemplate(std::string name, Archive* archive);
    int createNewTemplateXml(std::string name, Archive* archive);
    // path: a template's title file, directly inside its sub-folder of the user-template folder;
    // anything else is refused (0) and nothing is removed.
    int deleteTemplatePath(std::string path);

    const std::vector<std::string>& folderList() const { return mFolderList; }
    // A template name is one path component: not empty, not "." or "..", without "/".
    static bool isTemplateName(const std::string& name);

private:
    UserTemplateManager();
    std::string mFolder;       // listed from
    std::string mRecordFolder; // last-template record
    std::vector<std::string> mFolderList;
    bool mToldUnreadableOrder = false;
};
