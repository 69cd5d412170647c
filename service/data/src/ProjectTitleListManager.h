// Title list 1 or 2: titles by id, the display-order text, the B file (Title1ListB.xml,
// Title2ListB.xml) and the one-time migration from the older attribute file.
#pragma once

#include "BSXML.h"
#include "ProjectTitle.h"
#include <svcdata/IProjectTitleListManager.h>

#include <boost/serialization/map.hpp>
#include <boost/serialization/string.hpp>

#include <map>
#include <memory>
#include <string>

class OldFormElementCursor;
class XMLLoader;

class ProjectTitleListManager : public IProjectTitleListManager {
public:
    ProjectTitleListManager();
    ~ProjectTitleListManager() override;
    ProjectTitleListManager(const ProjectTitleListManager&) = delete;
    ProjectTitleListManager& operator=(const ProjectTitleListManager&) = delete;

    bool initialize(std::wstring path) override;
    bool save() override;
    bool reload() override;
    int add(ProjectTitle* title, int anchorId) override;
    bool deleteTitle(int id) override;
    ProjectTitle* getTitle(int id) override;
    int getCount() override;
    std::string getOrder() override;
    void setOrder(std::string order) override;
    // Gives the first title (in id order) named name that name as its name and path; true when one
    // was found or the list is empty.
    bool rename(std::wstring name) override;
    int getTitleResoucreID(std::wstring path) override;
    int getTitleImageID(std::wstring path) override;
    std::map<int, ProjectTitle*>* getProjectTitleList() override;

    void cleanMapTitle();
    // Reads the older file named by mFilePath; on failure mFilePath is emptied.
    bool loadXml();
    void getFirstNode();
    void getOtherNode();
    static SceneCommonDefine::emTitleType stringIntoEnTitleType(const std::string& text);
    // The id a new title gets, or -1 when that id is already in use.
    int setAddTitleID(ProjectTitle* title);
    void setTitleOrder(int id, int anchorId);
    static int findPos(std::string order, std::string idText);
    int getRemoveTitleID(bool isImage, std::wstring base, std::wstring path);
    // True when a record was changed or dropped.
    bool filterFileNotFound();

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<ProjectTitleListManager>(version);
        ar& BOOST_SERIALIZATION_NVP(mstrOrder);
        BSXMLOwnedContainer(ar, "mMapTitle", mMapTitle);
    }

private:
    void readTitleNode(const OldFormElementCursor& node);

    std::wstring mFilePath;
    std::unique_ptr<XMLLoader> mXmlLoader;
    std::string mstrOrder;
    std::map<int, ProjectTitle*> mMapTitle;
    OldFormElementCursor* mCursor = nullptr; // the older file's "Title" run while loadXml reads it
};

inline bool BSXMLReadOldForm(ProjectTitleListManager& list, const std::string&) {
    return list.loadXml();
}
inline void BSXMLReleaseOwned(ProjectTitleListManager& list) {
    list.cleanMapTitle();
}
