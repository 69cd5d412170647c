#include "ProjectEffectPatternListManager.h"

#include <cmnfw/ILogManager.h>
#include <cmnfw/Utf8.h>

#include <cstdio>
#include <filesystem>

ProjectEffectPatternListManager::~ProjectEffectPatternListManager() {
    cleanUp();
}

void ProjectEffectPatternListManager::cleanUp() {
    for (auto& kv : mArrayPattern)
        delete kv.second;
    mArrayPattern.clear();
}

std::string ProjectEffectPatternListManager::getFilePath(int n) const {
    char name[40];
    const int len = std::snprintf(name, sizeof name, "/EffectPattern_%02dB.xml", n);
    if (len <= 0 || static_cast<size_t>(len) >= sizeof name)
        return std::string();
    return mFolderPath + name;
}

void ProjectEffectPatternListManager::enter(int n, ProjectEffectPattern* pattern) {
    auto it = mArrayPattern.find(n);
    if (it != mArrayPattern.end()) {
        delete it->second;
        it->second = pattern;
    } else {
        mArrayPattern.emplace(n, pattern);
    }
}

bool ProjectEffectPatternListManager::load(std::wstring folder, bool isDefaultProject) {
    cleanUp();
    mFolderPath = utf8::ws2sOrReplace(folder);
    bool result = true;
    try {
        if (std::filesystem::is_directory(mFolderPath)) {
            for (int n = 1; n <= kPatternCount; ++n) {
                auto* p = new ProjectEffectPattern();
                const std::string file = getFilePath(n);
                p->setFilePath(file);
                if (!p->load()) {
                    std::error_code ec;
                    if (std::filesystem::exists(file, ec) || ec) {
                        // A pattern file that is there but does not read is kept as it is for the
                        // restore path: the load fails instead of writing defaults over it, and the
                        // pattern stays out of the list so that no later save writes it either.
                        LOG_EVENT(std::string("ProjectEffectPatternListManager::load"), 446,
                                  "file:" + file + " unreadable", 3);
                        result = false;
                        delete p;
                        continue;
                    } else {
                        p->setDefaultValue(n);
                        p->save();
                    }
                }
                enter(n, p);
            }
        } else if (!std::filesystem::create_directory(mFolderPath)) {
            result = false;
        } else {
            for (int n = 1; n <= kPatternCount; ++n) {
                auto* p = new ProjectEffectPattern();
                p->setFilePath(getFilePath(n));
                p->setDefaultValue(n);
                // A project made before patterns existed carries its effect settings into them.
                if (!isDefaultProject)
                    p->convertDataFromEffectXML();
                p->save();
                enter(n, p);
            }
        }
    } catch (const std::exception&) {
        result = false;
    }
    LOG_EVENT(std::string("virtual bool ProjectEffectPatternListManager::load(std::wstring, bool)"), 101,
              result ? "true" : "false", 6);
    return result;
}

bool ProjectEffectPatternListManager::save() {
    bool ok = true;
    for (auto& kv : mArrayPattern) {
        if (!kv.second->save()) {
            ok = false;
            break;
        }
    }
    LOG_EVENT(std::string("virtual bool ProjectEffectPatternListManager::save()"), 101, ok ? "true" : "false",
              6);
    return ok;
}

ProjectEffectPattern* ProjectEffectPatternListManager::getEffect(int n) {
    auto it = mArrayPattern.find(n);
    return it == mArrayPattern.end() ? nullptr : it->second;
}

int ProjectEffectPatternListManager::getEffectCount() {
    return static_cast<int>(mArrayPattern.size());
}
