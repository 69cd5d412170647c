// Title list 1 or 2 of a project, as the services see it.
#pragma once

#include <map>
#include <string>

class ProjectTitle;

class IProjectTitleListManager {
public:
    virtual ~IProjectTitleListManager() = default;
    virtual bool initialize(std::wstring path) = 0;
    virtual bool save() = 0;
    // Reads the list again from the file it was loaded from, so that after a failed save memory holds
    // what the file holds; false when the file cannot be read.
    virtual bool reload() = 0;
    // Takes ownership of title and returns its new id; -1 (title not taken) for a null title or an
    // id that another title already holds.
    virtual int add(ProjectTitle* title, int anchorId) = 0;
    virtual bool deleteTitle(int id) = 0;
    virtual ProjectTitle* getTitle(int id) = 0;
    virtual int getCount() = 0;
    virtual std::string getOrder() = 0;
    virtual void setOrder(std::string order) = 0;
    virtual bool rename(std::wstring name) = 0;
    virtual int getTitleResoucreID(std::wstring path) = 0;
    virtual int getTitleImageID(std::wstring path) = 0;
    virtual std::map<int, ProjectTitle*>* getProjectTitleList() = 0;
};
