/*
 * Forwards a template picker's requests to two singletons, TemplateManager for the built-in
 * controller and UserTemplateManager for the user one, and holds no state of its own. Template
 * lists come back as Qt vectors of the managers' Archive pointers. A remembered selection passes
 * through a check on disk, so a picker gets either a path that exists or an empty string. Deleting
 * a user template can also raise a status report.
 */
#include <titler/TemplateManager.h>
#include <titler/TemplatePickerController.h>
#include <titler/TitleStatusReport.h>

#include <QByteArray>
#include <QFile>

#include <iostream>

#include <sys/stat.h>

namespace {
// Copies the pointers only, so both lists refer to the same Archive objects. The cast is there
// because QVector::reserve takes an int.
QVector<Archive*> toVector(const std::vector<Archive*>& list) {
    QVector<Archive*> out;
    out.reserve(int(list.size()));
    for (Archive* a : list)
        out.push_back(a);
    return out;
}

// Any entry that stat can reach counts, a directory as much as a file. An empty path skips the
// stat call and comes back empty.
std::string existingOrNone(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 ? path : std::string();
}
} // namespace

QVector<Archive*> TemplatePickerController::getTemplates(SystemSetupDef::emSystemLanguageType language,
                                                         bool model) {
    // The model flag overrides the language: with model set, even an English system gets the
    // Chinese list. Without it, every language other than Chinese falls back to English.
    const bool chinese = model || language == SystemSetupDef::SYSTEM_CHINESE;
    return toVector(
        TemplateManager::getInstance()->getTemplates(chinese ? TEMPLATE_LANGUAGE_CHS : TEMPLATE_LANGUAGE_EN));
}

std::string TemplatePickerController::getLastSelectedTemplate() {
    return existingOrNone(TemplateManager::getInstance()->loadLastTemplatePath());
}

void TemplatePickerController::saveSelectedTemplate(std::string path) {
    TemplateManager::getInstance()->saveLastTemplatePath(path);
}

QVector<Archive*> UserTemplatePickerController::getTemplates() {
    // User templates are always requested under the English key, whatever the system language is.
    QVector<Archive*> out = toVector(UserTemplateManager::getInstance()->getTemplates(TEMPLATE_LANGUAGE_EN));
    std::cout << "S16 UserTemplatePickerController = " << 10 << std::endl;
    return out;
}

std::string UserTemplatePickerController::getLastSelectedTemplate() {
    return existingOrNone(UserTemplateManager::getInstance()->loadLastTemplatePath());
}

void UserTemplatePickerController::saveSelectedTemplate(std::string path) {
    UserTemplateManager::getInstance()->saveLastTemplatePath(path);
}

int UserTemplatePickerController::loadTemplate(std::string name, Archive* archive) {
    return UserTemplateManager::getInstance()->loadTemplate(name, archive);
}

int UserTemplatePickerController::createNewTemplateXml(std::string name, Archive* archive) {
    return UserTemplateManager::getInstance()->createNewTemplateXml(name, archive);
}

int UserTemplatePickerController::addNewTemplateToLastInOrderXml(std::string name) {
    return UserTemplateManager::getInstance()->addNewTemplateToLastInOrderXml(name);
}

void UserTemplatePickerController::renameInOrderXml(std::string oldName, std::string newName) {
    std::cout << "S16 getRemovedTemplateReset = " << 10 << std::endl;
    UserTemplateManager::getInstance()->renameInOrderXml(oldName, newName);
}

void UserTemplatePickerController::reCreateNewOrderXml() {
    UserTemplateManager::getInstance()->reCreateNewOrderXml();
}

int UserTemplatePickerController::deleteTemplate(std::string path) {
    const int result = UserTemplateManager::getInstance()->deleteTemplatePath(path);
    // Only a nonzero result is reported, with the path decoded from the local file name encoding
    // to a QString. The caller gets the manager's result unchanged either way.
    if (result != 0)
        titlestatus::report(FileManagerDefine::TITLECHANGE_USER_TEMPLATE,
                            QFile::decodeName(QByteArray::fromStdString(path)));
    return result;
}
