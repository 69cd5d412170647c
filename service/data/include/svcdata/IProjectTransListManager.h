// The project's catalogue of scene transitions.
#pragma once

#include <string>

class ProjectTrans;

class IProjectTransListManager {
public:
    virtual ~IProjectTransListManager() = default;
    // Clears the list and reads it from the B file beside path ("Trans.xml" -> "TransB.xml"),
    // migrating once from the older file; false when neither can be read.
    virtual bool load(std::string path) = 0;
    virtual bool save() = 0;
    // The first entry with that number, or null; the list keeps ownership.
    virtual ProjectTrans* getTrans(int id) = 0;
    // Orders the entries by number (stable).
    virtual bool sortTrans() = 0;
    // Appends the entry; the list takes ownership. Null is ignored.
    virtual bool addTrans(ProjectTrans* trans) = 0;
    // Deletes every entry with that number. Does not save.
    virtual bool deleteTrans(int id) = 0;
    virtual int getTransCount() = 0;
};
