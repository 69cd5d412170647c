#include "ProjectTransListManager.h"

#include "OldFormValues.h"
#include <cmnfw/IXMLLoader.h>

#include <algorithm>

ProjectTransListManager::~ProjectTransListManager() {
    cleanVector();
}

void ProjectTransListManager::cleanVector() {
    for (ProjectTrans* t : mTrans)
        delete t;
    mTrans.clear();
}

bool ProjectTransListManager::load(std::string path) {
    cleanVector();
    mFilePath = std::move(path);
    if (!mXmlLoader)
        mXmlLoader = IXMLLoader::getInstance();
    return BSXMLLoadByOldName(mFilePath, *this) == 0;
}

bool ProjectTransListManager::save() {
    return BSXMLWriteByOldName(mFilePath, *this) == 0;
}

ProjectTrans* ProjectTransListManager::getTrans(int id) {
    for (ProjectTrans* t : mTrans)
        if (t->getID() == id)
            return t;
    return nullptr;
}

bool ProjectTransListManager::sortTrans() {
    std::stable_sort(mTrans.begin(), mTrans.end(),
                     [](const ProjectTrans* a, const ProjectTrans* b) { return a->getID() < b->getID(); });
    return true;
}

bool ProjectTransListManager::addTrans(ProjectTrans* trans) {
    if (trans)
        mTrans.push_back(trans);
    return true;
}

bool ProjectTransListManager::deleteTrans(int id) {
    auto keep = std::stable_partition(mTrans.begin(), mTrans.end(),
                                      [id](const ProjectTrans* t) { return t->getID() != id; });
    for (auto it = keep; it != mTrans.end(); ++it)
        delete *it;
    mTrans.erase(keep, mTrans.end());
    return true;
}

int ProjectTransListManager::getTransCount() {
    return static_cast<int>(mTrans.size());
}

bool ProjectTransListManager::setTransAttribute(ProjectTransInfo_t* info, ProjectTrans* trans) {
    if (!info || !trans)
        return false;
    trans->setID(oldform::toInt(info->strID));
    trans->setThumbnail(oldform::toText(info->strPath));
    trans->setName(oldform::toText(info->strName));
    trans->setDetail(oldform::toText(info->strDetail));
    return true;
}

bool ProjectTransListManager::loadTransXml(std::string path) {
    if (!mXmlLoader)
        mXmlLoader = IXMLLoader::getInstance();
    IXMLLoader& x = *mXmlLoader;
    if (!x.load(path))
        return false; // a missing or broken older file is a failed read, never an empty list
    x.selectRootNode();
    if (!x.selectNode("trans"))
        return true; // a list without transitions
    // getAttribute puts the cursor on the first "trans" of the root; getNextNode walks its siblings.
    x.selectRootNode();
    x.getAttribute("trans", "ID");
    ProjectTransInfo_t info;
    do {
        info.strID = x.getNextNodeAttribute("ID");
        info.strPath = x.getNextNodeAttribute("path");
        info.strName = x.getNextNodeAttribute("name");
        info.strDetail = x.getNextNodeAttribute("detail");
        auto* t = new ProjectTrans();
        setTransAttribute(&info, t);
        mTrans.push_back(t);
    } while (x.getNextNode("trans"));
    return true;
}
