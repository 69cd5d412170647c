#include <svcdata/ProjectReferences.h>

#include "ProjectAux.h"
#include "ProjectInput.h"
#include "ProjectLogo.h"
#include "ProjectTitle.h"

#include <svcdata/IProjectAuxListManager.h>
#include <svcdata/IProjectInputListManager.h>
#include <svcdata/IProjectLogoListManager.h>
#include <svcdata/IProjectTitleListManager.h>

namespace ProjectReferences {

namespace {
template <typename T> Item itemOf(T* item, int id, int type) {
    Item out;
    out.id = id;
    out.type = type;
    out.name = item->getName();
    out.path = item->getPath();
    return out;
}

template <typename T> T* at(std::vector<T*>* items, size_t index) {
    return items && index < items->size() ? (*items)[index] : nullptr;
}

template <typename T> T* atKey(std::map<int, T*>* items, size_t index) {
    if (!items || index >= items->size())
        return nullptr;
    auto it = items->begin();
    std::advance(it, static_cast<long>(index));
    return it->second;
}

template <typename T> bool rewrite(T* item, const std::wstring& name, const std::wstring& path) {
    if (!item)
        return false;
    item->setName(name);
    item->setPath(path);
    return true;
}
} // namespace

std::vector<Item> read(IProjectAuxListManager* list) {
    std::vector<Item> out;
    if (auto* items = list ? list->getAuxList() : nullptr)
        for (ProjectAux* a : *items) {
            if (a)
                out.push_back(itemOf(a, a->getID(), static_cast<int>(a->getType())));
            else
                out.push_back(Item());
        }
    return out;
}

std::vector<Item> read(IProjectInputListManager* list) {
    std::vector<Item> out;
    if (auto* items = list ? list->getInputList() : nullptr)
        for (ProjectInput* i : *items) {
            if (i)
                out.push_back(itemOf(i, i->getID(), static_cast<int>(i->getType())));
            else
                out.push_back(Item());
        }
    return out;
}

std::vector<Item> read(IProjectTitleListManager* list) {
    std::vector<Item> out;
    if (auto* items = list ? list->getProjectTitleList() : nullptr)
        for (auto& e : *items) {
            if (e.second)
                out.push_back(itemOf(e.second, e.first, static_cast<int>(e.second->getType())));
            else
                out.push_back(Item());
        }
    return out;
}

std::vector<Item> read(IProjectLogoListManager* list) {
    std::vector<Item> out;
    if (auto* items = list ? list->getProjectLogoList() : nullptr)
        for (auto& e : *items) {
            if (e.second)
                out.push_back(itemOf(e.second, e.second->getID(), 0));
            else
                out.push_back(Item());
        }
    return out;
}

bool write(IProjectAuxListManager* list, size_t index, const std::wstring& name, const std::wstring& path) {
    return list && rewrite(at(list->getAuxList(), index), name, path);
}
bool write(IProjectInputListManager* list, size_t index, const std::wstring& name, const std::wstring& path) {
    return list && rewrite(at(list->getInputList(), index), name, path);
}
bool write(IProjectTitleListManager* list, size_t index, const std::wstring& name, const std::wstring& path) {
    return list && rewrite(atKey(list->getProjectTitleList(), index), name, path);
}
bool write(IProjectLogoListManager* list, size_t index, const std::wstring& name, const std::wstring& path) {
    return list && rewrite(atKey(list->getProjectLogoList(), index), name, path);
}

} // namespace ProjectReferences
