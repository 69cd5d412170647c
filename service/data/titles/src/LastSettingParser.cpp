#include <titlemodel/LastSettingParser.h>
#include <titlemodel/TitleParserUtility.h>

#include "TitleXml.h"

#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/StoredDocument.h>

#include <tinyxml.h>

#include <mutex>
#include <set>

const std::string LastSettingParser::TEMP_FILENAME = "/TitlerLastPathSetting.xml";
const std::string LastSettingParser::TEMP_ROOT = "manifest";
const std::string LastSettingParser::TEMP_TYPE = "type";
const std::string LastSettingParser::TEMP_TYPE_VAL = "last-setting";

namespace {
// Reads the record where it can; one that cannot be read (nothing there is no failure) is said once per
// process, with what is done instead: the titler reads it at every list it shows.
bool loadRecord(TiXmlDocument& doc, const std::string& path, const char* instead) {
    std::string reason;
    bool missing = false;
    if (path.empty() || loadStoredDocument(doc, path, reason, &missing))
        return !path.empty();
    if (!missing) {
        static std::mutex mutex;
        static std::set<std::string> told;
        std::lock_guard<std::mutex> lock(mutex);
        if (told.insert(path).second)
            LOG_EVENT(3, "LastSettingParser", 301, "%s cannot be read (%s): %s", path.c_str(), reason.c_str(),
                      instead);
    }
    return false;
}
} // namespace

LastSettingParser::LastSettingParser(std::string folder) {
    if (!folder.empty()) {
        mFilePath = folder + TEMP_FILENAME;
        return;
    }
    // Converted by the one UTF-8 converter, sized by the text: a folder of any length and script.
    IPathManagerEx* paths = IPathManagerEx::getInstance();
    const std::string settings =
        paths ? TitleParserUtility::wstring2String(paths->getSystemSettingPath()) : "";
    if (!settings.empty())
        mFilePath = settings + TEMP_FILENAME;
}

int LastSettingParser::editTempFile(const std::string& key, const std::string& attribute,
                                    const std::string& value) {
    TiXmlDocument doc;
    if (!loadRecord(doc, mFilePath, "it is written again with this choice alone"))
        return createTempFile(key, attribute, value);
    TiXmlElement* root = doc.FirstChildElement();
    if (!root)
        return 0;
    TiXmlElement* element = root->FirstChildElement(key);
    if (!element) {
        element = new TiXmlElement(key);
        root->LinkEndChild(element);
    }
    element->SetAttribute(attribute, value);
    return titlexml::save(doc, mFilePath) ? 1 : 0;
}

int LastSettingParser::createTempFile(const std::string& key, const std::string& attribute,
                                      const std::string& value) {
    TiXmlDocument doc;
    titlexml::declare(doc);
    TiXmlElement* root = new TiXmlElement(TEMP_ROOT);
    doc.LinkEndChild(root);
    root->SetAttribute(TEMP_TYPE, TEMP_TYPE_VAL);
    TiXmlElement* element = new TiXmlElement(key);
    root->LinkEndChild(element);
    element->SetAttribute(attribute, value);
    return titlexml::save(doc, mFilePath) ? 1 : 0;
}

std::string LastSettingParser::getTempAttribute(const std::string& key, const std::string& attribute) {
    TiXmlDocument doc;
    if (!loadRecord(doc, mFilePath, "no last choice is taken from it"))
        return std::string();
    TiXmlElement* root = doc.FirstChildElement();
    TiXmlElement* element = root ? root->FirstChildElement(key) : nullptr;
    const char* text = element ? element->Attribute(attribute.c_str()) : nullptr;
    return text ? std::string(text) : std::string();
}
