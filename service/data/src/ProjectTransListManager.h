// Transition list stored as "TransB.xml" (class version 0) beside the older "Trans.xml".
#pragma once

#include "BSXML.h"
#include "ProjectTrans.h"
#include <svcdata/IProjectTransListManager.h>

#include <boost/serialization/vector.hpp>

#include <string>
#include <vector>

class IXMLLoader;

class ProjectTransListManager : public IProjectTransListManager {
public:
    ProjectTransListManager() = default;
    ~ProjectTransListManager() override;
    ProjectTransListManager(const ProjectTransListManager&) = delete;
    ProjectTransListManager& operator=(const ProjectTransListManager&) = delete;

    bool load(std::string path) override;
    bool save() override;
    ProjectTrans* getTrans(int id) override;
    bool sortTrans() override;
    bool addTrans(ProjectTrans* trans) override;
    bool deleteTrans(int id) override;
    int getTransCount() override;

    void cleanVector();
    bool setTransAttribute(ProjectTransInfo_t* info, ProjectTrans* trans);
    // Older file: false when it is missing or cannot be parsed; nothing is created on disk.
    bool loadTransXml(std::string path);

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<ProjectTransListManager>(version);
        BSXMLOwnedContainer(ar, "mTrans", mTrans);
    }

private:
    std::vector<ProjectTrans*> mTrans;
    IXMLLoader* mXmlLoader = nullptr; // the process-wide shared loader; not owned
    std::string mFilePath;
};

inline bool BSXMLReadOldForm(ProjectTransListManager& list, const std::string& oldPath) {
    return list.loadTransXml(oldPath);
}
inline void BSXMLReleaseOwned(ProjectTransListManager& list) {
    list.cleanVector();
}
