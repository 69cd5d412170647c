// The template picker's way to the preset and user template stores: the preset language, lists as
// the picker's vectors, a last template whose file has gone read as none, and deletions reported to
// the back-end's file manager.
#pragma once

#include <payload/SystemSetupDef.h>
#include <titlemodel/Archive.h>

#include <QVector>

#include <string>

class TemplatePickerController {
public:
    // The Chinese set for Simplified Chinese (2) or the Chinese model, else the English one.
    QVector<Archive*> getTemplates(SystemSetupDef::emSystemLanguageType language, bool model);
    std::string getLastSelectedTemplate();
    void saveSelectedTemplate(std::string path);
};

class UserTemplatePickerController {
public:
    QVector<Archive*> getTemplates();
    std::string getLastSelectedTemplate();
    void saveSelectedTemplate(std::string path);
    int loadTemplate(std::string name, Archive* archive);
    int createNewTemplateXml(std::string name, Archive* archive);
    int addNewTemplateToLastInOrderXml(std::string name);
    void renameInOrderXml(std::string oldName, std::string newName);
    void reCreateNewOrderXml();
    // Reports change type 5 with the path once the template was deleted; a failed deletion, nothing.
    int deleteTemplate(std::string path);
};
