#include "VersionListManager.h"

#include "BSXML.h"

#include <cmnfw/CommonFunction.h>
#include <cmnfw/IXMLLoader.h>

VersionListManager::VersionListManager() : mXMLLoader(IXMLLoader::getInstance()) {}

bool VersionListManager::initialize(std::wstring path) {
    mFilePath = CommonFunction::wstringToStringType(path);
    if (!mXMLLoader || !mXMLLoader->load(mFilePath)) {
        // Present but unreadable: the restore that follows names it.
        if (bsxml_detail::present(mFilePath))
            bsxml_detail::noteUnreadable(mFilePath);
        return false;
    }
    mXMLLoader->selectRootNode();
    mVersion = CommonFunction::stringToWstring(mXMLLoader->getAttribute("Version", "version"));
    return true;
}

bool VersionListManager::save() {
    // The shared loader may hold another document by now.
    if (!mXMLLoader || !mXMLLoader->load(mFilePath))
        return false;
    mXMLLoader->selectRootNode();
    if (!mXMLLoader->setAttribute("Version", "version", CommonFunction::wstringToStringType(mVersion)))
        return false;
    return mXMLLoader->save(mFilePath);
}
