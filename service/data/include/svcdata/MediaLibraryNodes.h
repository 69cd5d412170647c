// The library items the media-file dialog offers, for the services outside this library: the title
// images, the titler folders that hold titles with their titles, and the logos.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IDataLogoManager;
class ITitleImageManager;
class ITitleResourceManager;

namespace MediaLibraryNodes {

struct Node {
    uint32_t id = 0;
    bool folder = false;
    uint32_t parent = 0; // the folder of a titler title; 0 otherwise
    std::wstring name;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::wstring path; // folder: its path; title image: its picture; titler title: its XML; logo: its picture
    std::wstring
        key; // what a project item refers to: image: its folder; titler title: its XML; logo: its folder
    std::wstring thumbnail; // as the library stores it
};

// Every title image, in id order.
std::vector<Node> titleImages(ITitleImageManager* library);
// Each titler folder that holds titles, followed by its titles.
std::vector<Node> titleResources(ITitleResourceManager* library);
// Every logo, in id order.
std::vector<Node> logos(IDataLogoManager* library);

} // namespace MediaLibraryNodes
