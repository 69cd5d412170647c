// The live scene state (NEXT or PGM): construction, the process's links and the B file. The rest
// of the class lives in the NextSceneManager*.cpp files beside this one, one concern each.
#include "NextSceneManager.h"
#include "NextSceneManagerParts.h"

#include "CurrentStatus.h"
#include "CurrentStatusListManager.h"
#include "ProjectEffectPattern.h"
#include <cmnfw/ILogManager.h>
#include <cmnfw/XMLLoader.h>

#include <atomic>

using KeyDefine::TITLE_NO_t;

namespace {
std::atomic<INextSceneLinks*> gLinks{nullptr};
} // namespace

using nextscene::Guard;
using nextscene::isFirst;

void setNextSceneLinks(INextSceneLinks* links) {
    gLinks.store(links);
}
INextSceneLinks* getNextSceneLinks() {
    return gLinks.load();
}

NextSceneManager::NextSceneManager() : NextSceneManager(getNextSceneLinks()) {}

NextSceneManager::NextSceneManager(INextSceneLinks* links) : mLinks(links), mXmlLoader(new XMLLoader) {
    // The older node lives in CurrentStatus.xml, which holds the streaming key.
    mXmlLoader->setFileMode(CurrentStatusListManager::kFileMode);
}

NextSceneManager::~NextSceneManager() {
    delete mXmlLoader;
}

ISystemSetupLayers* NextSceneManager::systemSetup() const {
    return mLinks ? mLinks->getSystemSetup() : nullptr;
}

float& NextSceneManager::titleValue(TITLE_NO_t no, KeyDefine::TITLE_PROP_ID_t id) {
    if (id == KeyDefine::TITLE_PROP_CLIP)
        return isFirst(no) ? mfTItle1Clip : mfTItle2Clip;
    if (id == KeyDefine::TITLE_PROP_GAIN)
        return isFirst(no) ? mfTitle1Gain : mfTitle2Gain;
    return isFirst(no) ? mfTitle1Density : mfTitle2Density;
}

// ---------------------------------------------------------------------------------------------
// B file

void NextSceneManager::setBsxmlPath(std::string path) {
    Guard g(mMutex);
    mBsxmlPath = std::move(path);
}

void NextSceneManager::setOldFilePath(std::string path) {
    Guard g(mMutex);
    mOldFilePath = std::move(path);
}

bool NextSceneManager::loadBsxml() {
    Guard g(mMutex);
    if (mBsxmlPath.empty()) {
        LOG_EVENT("loadBsxml", 401, "mBsxmlPath not set", 3);
        return false;
    }
    // A first start has no NextB.xml yet (its owner reads the older form): not there is no failure.
    return BSXMLReadIfThere(mBsxmlPath, *this) == 0;
}

bool NextSceneManager::saveBsxml() {
    Guard g(mMutex);
    if (mBsxmlPath.empty()) {
        LOG_EVENT("saveBsxml", 401, "mBsxmlPath not set", 3);
        return false;
    }
    return BSXMLWrite(mBsxmlPath, *this) == 0;
}
