// Owned records of the project's item lists (inputs, AUX sources, titles, logos), held in a vector
// in insertion order or in a map by id: freeing, finding and removing them by id together with their
// place in the display-order text, and the ".FileNotFound" filter that runs after each load.
#pragma once

#include "BSXML.h"
#include "ProjectListOrder.h"

#include <map>
#include <string>
#include <vector>

namespace projectlist {

template <class T> T* record(T* p) {
    return p;
}
template <class T> T* record(const std::pair<const int, T*>& kv) {
    return kv.second;
}

template <class T> void freeAll(std::vector<T*>& items) {
    for (T* p : items)
        delete p;
    items.clear();
}
template <class T> void freeAll(std::map<int, T*>& items) {
    for (auto& kv : items)
        delete kv.second;
    items.clear();
}

// The first record with id, or null.
template <class T> T* find(const std::vector<T*>& items, int id) {
    for (T* p : items)
        if (p->getID() == id)
            return p;
    return nullptr;
}
template <class T> T* find(const std::map<int, T*>& items, int id) {
    auto it = items.find(id);
    return it == items.end() ? nullptr : it->second;
}

template <class T> bool removeOne(std::vector<T*>& items, int id) {
    for (auto it = items.begin(); it != items.end(); ++it) {
        if ((*it)->getID() == id) {
            delete *it;
            items.erase(it);
            return true;
        }
    }
    return false;
}
template <class T> bool removeOne(std::map<int, T*>& items, int id) {
    auto it = items.find(id);
    if (it == items.end())
        return false;
    delete it->second;
    items.erase(it);
    return true;
}

// Deletes the (first) record with id and takes id out of the order text. False when no record has
// the id, or when the order text does not hold it (the record is removed all the same).
template <class C> bool erase(C& items, std::string& order, int id) {
    return removeOne(items, id) && ProjectListOrder::remove(order, id);
}

// Records whose library file was deleted carry the path ".FileNotFound": keep(record) may turn one
// into a record that stays (returning true); every other one is deleted with its place in the order.
// True when any record was changed or deleted.
template <class C, class Keep> bool dropFileNotFound(C& items, std::string& order, Keep keep) {
    std::vector<int> gone;
    bool changed = false;
    for (auto& entry : items) {
        auto* p = record(entry);
        if (p->getPath() != L".FileNotFound")
            continue;
        changed = true;
        if (!keep(*p))
            gone.push_back(p->getID());
    }
    for (int id : gone)
        erase(items, order, id);
    return changed;
}

// The id of the first record whose path, below the library folder base, is path; -1 when none.
template <class C> int idByLibraryPath(const C& items, const std::wstring& base, const std::wstring& path) {
    for (auto& entry : items) {
        auto* p = record(entry);
        if (base + L"/" + p->getPath() == path)
            return p->getID();
    }
    return -1;
}

// Loads a list from its B file (or, once, its older file), then drops the records whose file is
// gone and stores the result, so the B file never names a deleted file after a load. A list that
// named none is not written again: the file already holds what was read (at the lists' maxima the
// rewrites of every saved project's lists were a good part of each start).
template <class L> bool loadFiltered(L& list, const std::string& oldPath) {
    if (BSXMLLoadByOldName(oldPath, list) != 0)
        return false;
    if (list.filterFileNotFound())
        list.save();
    return true;
}

} // namespace projectlist
