// One saved project of the project list: id, display name, folder, creation and last-save dates
// and the main panel's list tab when it was saved.
#pragma once

#include "BSXML.h"

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/version.hpp>

#include <string>

class ProjectData {
public:
    int getID() const { return mID; }
    void setID(int id) { mID = id; }
    std::wstring getProjectName() const { return mProjectName; }
    void setProjectName(std::wstring v) { mProjectName = v; }
    std::wstring getProjectPath() const { return mProjectPath; }
    void setProjectPath(std::wstring v) { mProjectPath = v; }
    std::wstring getCreateDate() const { return mCreateDate; }
    void setCreateDate(std::wstring v) { mCreateDate = v; }
    std::wstring getLastDate() const { return mLastDate; }
    void setLastDate(std::wstring v) { mLastDate = v; }
    std::string getInputSceneTab() const { return mInputSceneTab; }
    void setInputSceneTab(std::string v) { mInputSceneTab = v; }

    // Version 0 records have no id; they read with id 0.
    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<ProjectData>(version);
        if (version >= 1)
            ar& BOOST_SERIALIZATION_NVP(mID);
        ar& BOOST_SERIALIZATION_NVP(mProjectName);
        ar& BOOST_SERIALIZATION_NVP(mProjectPath);
        ar& BOOST_SERIALIZATION_NVP(mCreateDate);
        ar& BOOST_SERIALIZATION_NVP(mLastDate);
        ar& BOOST_SERIALIZATION_NVP(mInputSceneTab);
        if (Ar::is_loading::value)
            BSXMLPointeeLoaded(this);
    }

private:
    int mID = 0;
    std::wstring mProjectName;
    std::wstring mProjectPath;
    std::wstring mCreateDate;
    std::wstring mLastDate;
    std::string mInputSceneTab;
};

BSXML_POINTEE(ProjectData)

BOOST_CLASS_VERSION(ProjectData, 1)
