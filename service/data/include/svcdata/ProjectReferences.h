// The library references held by the project lists (AUX, input, titles, logos), for the services
// outside this library that keep them in step with renamed, replaced and deleted library files: a
// plain copy of every item's id, type, name and path, and the rewrite of one item's name and path.
// Nothing is saved here; the caller saves the lists it changed.
#pragma once

#include <string>
#include <vector>

class IProjectAuxListManager;
class IProjectInputListManager;
class IProjectTitleListManager;
class IProjectLogoListManager;

namespace ProjectReferences {

struct Item {
    int id = -1;
    int type = 0; // AUX, input or title type; 0 for logos
    std::wstring name;
    std::wstring path;
};

// AUX and input items in list order; titles and logos in ascending id. Empty without a list.
std::vector<Item> read(IProjectAuxListManager* list);
std::vector<Item> read(IProjectInputListManager* list);
std::vector<Item> read(IProjectTitleListManager* list);
std::vector<Item> read(IProjectLogoListManager* list);

// Rewrites the item at position index of what read() gave; false when there is no such item.
bool write(IProjectAuxListManager* list, size_t index, const std::wstring& name, const std::wstring& path);
bool write(IProjectInputListManager* list, size_t index, const std::wstring& name, const std::wstring& path);
bool write(IProjectTitleListManager* list, size_t index, const std::wstring& name, const std::wstring& path);
bool write(IProjectLogoListManager* list, size_t index, const std::wstring& name, const std::wstring& path);

} // namespace ProjectReferences
