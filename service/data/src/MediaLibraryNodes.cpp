#include <svcdata/IDataLogoManager.h>
#include <svcdata/ITitleImageManager.h>
#include <svcdata/ITitleResourceManager.h>
#include <svcdata/MediaLibraryNodes.h>

#include "DataLogo.h"
#include "DataTitle.h"

namespace MediaLibraryNodes {

namespace {
Node ofTitle(int id, DataTitle& t) {
    Node n;
    n.id = static_cast<uint32_t>(id);
    n.name = t.getName();
    n.year = t.getYear(), n.month = t.getMonth(), n.day = t.getDay();
    n.hour = t.getHour(), n.minute = t.getMinute(), n.second = t.getSecond();
    n.thumbnail = t.getThumbnailAlphaPath();
    return n;
}
} // namespace

std::vector<Node> titleImages(ITitleImageManager* library) {
    std::vector<Node> out;
    auto* all = library ? library->getTitleImageList() : nullptr;
    if (!all)
        return out;
    for (auto& [id, title] : *all) {
        if (!title)
            continue;
        Node n = ofTitle(id, *title);
        n.path = title->getPath();
        n.key = title->getFolderPath();
        out.push_back(n);
    }
    return out;
}

std::vector<Node> titleResources(ITitleResourceManager* library) {
    std::vector<Node> out;
    auto* folders = library ? library->getFolderList() : nullptr;
    if (!folders)
        return out;
    for (auto& [folderId, folder] : *folders) {
        if (!folder)
            continue;
        std::vector<Node> titles;
        if (auto* list = library->getTitlerList(folderId))
            for (auto& [id, title] : *list) {
                if (!title)
                    continue;
                Node n = ofTitle(id, *title);
                n.parent = static_cast<uint32_t>(folderId);
                n.path = n.key = title->getXmlPath();
                titles.push_back(n);
            }
        if (titles.empty())
            continue;
        Node f;
        f.id = static_cast<uint32_t>(folderId);
        f.folder = true;
        f.name = folder->name;
        f.path = f.thumbnail = folder->path;
        f.year = folder->year, f.month = folder->month, f.day = folder->day;
        f.hour = folder->hour, f.minute = folder->minute, f.second = folder->second;
        out.push_back(f);
        out.insert(out.end(), titles.begin(), titles.end());
    }
    return out;
}

std::vector<Node> logos(IDataLogoManager* library) {
    std::vector<Node> out;
    auto* all = library ? library->getDataLogoList() : nullptr;
    if (!all)
        return out;
    for (auto& [id, logo] : *all) {
        if (!logo)
            continue;
        Node n;
        n.id = static_cast<uint32_t>(id);
        n.name = logo->getName();
        n.year = logo->getYear(), n.month = logo->getMonth(), n.day = logo->getDay();
        n.hour = logo->getHour(), n.minute = logo->getMinute(), n.second = logo->getSecond();
        n.path = logo->getImagePath();
        // A logo list item names the logo's folder, the picture path is relative to it.
        n.key = logo->getPath();
        n.thumbnail = logo->getThumbnailPath();
        out.push_back(n);
    }
    return out;
}

} // namespace MediaLibraryNodes
