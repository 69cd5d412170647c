// The current project's (or a saved project's) input list, as the services see it.
#pragma once

#include <string>
#include <vector>

class ProjectInput;

class IProjectInputListManager {
public:
    virtual ~IProjectInputListManager() = default;
    virtual bool load(std::string path) = 0;
    virtual bool save() = 0;
    // Reads the list again from the file it was loaded from, so that after a failed save memory holds
    // what the file holds; false when the file cannot be read.
    virtual bool reload() = 0;
    virtual ProjectInput* getInput(int id) = 0;
    virtual std::vector<ProjectInput*>* getInputList() = 0;
    // Takes ownership of item and returns its new id; -1 (item not taken) for a null item or an id
    // that another record already holds.
    virtual int addInput(ProjectInput* item, int anchorId) = 0;
    virtual bool deleteInput(int id) = 0;
    virtual int getInputCount() = 0;
    virtual std::string getInputOrder() = 0;
    virtual void setInputOrder(std::string order) = 0;
    virtual int getTitleResoucreID(std::wstring path) = 0;
    virtual int getTitleImageID(std::wstring path) = 0;
};
