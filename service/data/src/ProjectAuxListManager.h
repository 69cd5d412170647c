// The AUX list: records in load/insertion order, the display-order text, the B file AuxListB.xml
// and the one-time migration from the older AuxList.xml.
#pragma once

#include "BSXML.h"
#include "ProjectAux.h"
#include <svcdata/IProjectAuxListManager.h>

#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include <memory>
#include <string>
#include <vector>

class OldFormElementCursor;
class XMLLoader;

// The text form of one "aux" element of the older file.
struct ProjectAuxInfo_t {
    std::string ID;
    std::string name;
    std::string path;
    std::string isAnimate;
    std::string thumbnailPath;
    std::string isLock;
    std::string inputID;
    std::string type;
};

class ProjectAuxListManager : public IProjectAuxListManager {
public:
    ProjectAuxListManager();
    ~ProjectAuxListManager() override;
    ProjectAuxListManager(const ProjectAuxListManager&) = delete;
    ProjectAuxListManager& operator=(const ProjectAuxListManager&) = delete;

    bool load(std::string path) override;
    bool save() override;
    bool reload() override;
    ProjectAux* getAux(int id) override;
    std::vector<ProjectAux*>* getAuxList() override;
    int getAuxCount() override;
    int addAux(ProjectAux* item, int anchorId) override;
    std::string getAuxOrder() override;
    void setAuxOrder(std::string order) override;
    int getResourceIDByPath(std::wstring path) override;
    int getImageIDByPath(std::wstring path) override;
    bool deleteAux(int id) override;

    // True when a record was changed or dropped.
    bool filterFileNotFound();
    // Reads the older AuxList.xml; a missing file is replaced by an empty one and gives false.
    bool loadAuxXml(std::string path);
    static bool setAuxAttribute(ProjectAuxInfo_t* info, ProjectAux* aux);
    void cleanAux();
    // The id a new record of this kind gets, or -1 when that id is already in use.
    int setAddAuxID(ProjectAux* item);

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<ProjectAuxListManager>(version);
        BSXMLOwnedContainer(ar, "mAux", mAux);
        ar& BOOST_SERIALIZATION_NVP(mAuxOrder);
    }

private:
    int idByPath(const std::wstring& base, const std::wstring& path);
    void readAuxNode(const OldFormElementCursor& node);

    std::vector<ProjectAux*> mAux;
    std::unique_ptr<XMLLoader> mXmlLoader;
    std::string mAuxOrder;
    std::string mFilePath;
};

inline bool BSXMLReadOldForm(ProjectAuxListManager& list, const std::string& oldPath) {
    return list.loadAuxXml(oldPath);
}
inline void BSXMLReleaseOwned(ProjectAuxListManager& list) {
    list.cleanAux();
}
