// Logo list 1 or 2: logos by id, the display-order text, the B file (Logo1ListB.xml,
// Logo2ListB.xml) and the one-time migration from the older attribute file.
#pragma once

#include "BSXML.h"
#include "ProjectLogo.h"
#include <svcdata/IProjectLogoListManager.h>

#include <boost/serialization/map.hpp>
#include <boost/serialization/string.hpp>

#include <map>
#include <memory>
#include <string>

class OldFormElementCursor;
class XMLLoader;

class ProjectLogoListManager : public IProjectLogoListManager {
public:
    ProjectLogoListManager();
    ~ProjectLogoListManager() override;
    ProjectLogoListManager(const ProjectLogoListManager&) = delete;
    ProjectLogoListManager& operator=(const ProjectLogoListManager&) = delete;

    bool initialize(std::wstring path) override;
    ProjectLogo* getLogo(int id) override;
    bool save() override;
    bool reload() override;
    int add(ProjectLogo* logo, int anchorId) override;
    bool deleteLogo(int id) override;
    int getCount() override;
    std::string getOrder() override;
    void setOrder(std::string order) override;
    int getIDByPath(std::wstring path) override;
    std::map<int, ProjectLogo*>* getProjectLogoList() override;

    // The smallest positive id no logo holds.
    int getNewID();
    void cleanMap();
    static int findPos(std::string order, std::string idText);
    // True when a record was changed or dropped.
    bool filterFileNotFound();
    bool loadOld(std::string path);

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<ProjectLogoListManager>(version);
        BSXMLOwnedContainer(ar, "mLogo", mLogo);
        ar& BOOST_SERIALIZATION_NVP(mOrder);
    }

private:
    void readLogoNode(const OldFormElementCursor& node);

    std::wstring mFilePath;
    std::map<int, ProjectLogo*> mLogo;
    std::unique_ptr<XMLLoader> mXmlLoader;
    std::string mOrder;
};

inline bool BSXMLReadOldForm(ProjectLogoListManager& list, const std::string& oldPath) {
    return list.loadOld(oldPath);
}
inline void BSXMLReleaseOwned(ProjectLogoListManager& list) {
    list.cleanMap();
}
