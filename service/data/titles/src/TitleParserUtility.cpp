#include <titlemodel/TitleParserUtility.h>

#include "TitleXml.h"

#include <cmnfw/Utf8.h>

#include <tinyxml.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>

std::string TitleParserUtility::getAttribute(TiXmlElement* element, std::string name) {
    const char* value = element ? element->Attribute(name.c_str()) : nullptr;
    return value ? std::string(value) : std::string();
}

int TitleParserUtility::getIntAttribute(TiXmlElement* element, std::string name) {
    return titlexml::toInt(element ? element->Attribute(name.c_str()) : nullptr);
}

double TitleParserUtility::getDoubleAttribute(TiXmlElement* element, std::string name) {
    return titlexml::toDouble(element ? element->Attribute(name.c_str()) : nullptr);
}

namespace {

// Walks the folder's entries in listing order; visit gets the entry's name and whether it is a folder
// (links followed, as the titler sees them).
template <class Visit> void listFolder(const std::string& folder, Visit visit) {
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string full = folder + "/" + name;
        struct stat st;
        const bool isDir = stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        visit(name, full, isDir);
    }
    closedir(dir);
}

} // namespace

std::vector<std::string> TitleParserUtility::queryChildFolders(std::string folder) {
    std::vector<std::string> out;
    listFolder(folder, [&](const std::string& name, const std::string& full, bool isDir) {
        if (isDir && name[0] != '.')
            out.push_back(full);
    });
    return out;
}

std::vector<std::string> TitleParserUtility::queryFilesInFolder(std::string folder) {
    std::vector<std::string> out;
    listFolder(folder, [&](const std::string& name, const std::string& full, bool isDir) {
        if (!isDir && name.find(".xml") != std::string::npos)
            out.push_back(full);
    });
    return out;
}

std::string TitleParserUtility::wstring2String(std::wstring text) {
    std::string out;
    if (!utf8::ws2s(text, out))
        return std::string();
    return out;
}
