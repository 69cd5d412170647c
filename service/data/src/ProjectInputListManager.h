// The input list: its records in load/insertion order, the display-order text, the B file
// InputListB.xml and the one-time migration from the older InputList.xml.
#pragma once

#include "BSXML.h"
#include "ProjectInput.h"
#include <svcdata/IProjectInputListManager.h>

#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include <memory>
#include <string>
#include <vector>

class OldFormElementCursor;
class XMLLoader;

class ProjectInputListManager : public IProjectInputListManager {
public:
    ProjectInputListManager();
    ~ProjectInputListManager() override;
    ProjectInputListManager(const ProjectInputListManager&) = delete;
    ProjectInputListManager& operator=(const ProjectInputListManager&) = delete;

    bool load(std::string path) override;
    bool save() override;
    bool reload() override;
    ProjectInput* getInput(int id) override;
    std::vector<ProjectInput*>* getInputList() override;
    int addInput(ProjectInput* item, int anchorId) override;
    bool deleteInput(int id) override;
    int getInputCount() override;
    std::string getInputOrder() override;
    void setInputOrder(std::string order) override;
    int getTitleResoucreID(std::wstring path) override;
    int getTitleImageID(std::wstring path) override;

    // Drops the sources whose library file was deleted (path ".FileNotFound"); media-player sources
    // stay as empty movie sources.
    // True when a record was changed or dropped.
    bool filterFileNotFound();
    // Reads the older InputList.xml; false only when the document cannot be loaded.
    bool loadOld(std::string path);
    void cleanVector();
    // The id a new record of this kind gets, or -1 when that id is already in use.
    int setAddInputID(ProjectInput* item);

    static SceneCommonDefine::emCommonInputType stringIntoInputType(const std::string& text);
    static std::string inputTypeIntoString(SceneCommonDefine::emCommonInputType type);

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<ProjectInputListManager>(version);
        ar& BOOST_SERIALIZATION_NVP(mInputOrder);
        BSXMLOwnedContainer(ar, "mInput", mInput);
    }

private:
    int getRemoveTitleID(const std::wstring& base, const std::wstring& path);
    void readInputNode(const OldFormElementCursor& node);

    std::unique_ptr<XMLLoader> mXmlLoader;
    std::string mInputOrder;
    std::string mFilePath;
    std::vector<ProjectInput*> mInput;
};

inline bool BSXMLReadOldForm(ProjectInputListManager& list, const std::string& oldPath) {
    return list.loadOld(oldPath);
}
inline void BSXMLReleaseOwned(ProjectInputListManager& list) {
    list.cleanVector();
}
