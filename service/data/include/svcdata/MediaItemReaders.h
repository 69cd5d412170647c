// Read access to single records of the encode presets and of the clip and title libraries for the
// services outside this library, which see those libraries only through their interfaces.
#pragma once

#include <payload/LAStreamingDefine.h>

#include <string>
#include <vector>

class IEncodePresetDataManager;
class IRecordingDataManager;
class IVODDataManager;
class ITitleImageManager;
class ITitleResourceManager;

namespace MediaItemReaders {

// The preset with that id as the panels receive it; false (out untouched) without one.
bool readEncodePreset(IEncodePresetDataManager* presets, int id, LAStreamingDefine::_tagEncodeParam& out);

// One recorded or VOD clip.
struct ClipInfo {
    int id = -1;
    std::wstring fileName; // the clip file's name ("<folder name>.mxf" or ".f4v")
    std::wstring folder;
    std::wstring thumbnail;
    int size = 0; // kilobytes
    int year = 0, month = 0, day = 0, hour = -1, minute = -1, second = -1;
    int frameWide = 0, frameHeight = 0;
};
// By ascending clip id; empty without a library.
std::vector<ClipInfo> recordingClips(IRecordingDataManager* clips);
std::vector<ClipInfo> vodClips(IVODDataManager* clips);

// One title (of a titler folder) or title image.
struct TitleInfo {
    int id = -1;
    std::wstring name;
    std::wstring path;
    std::wstring thumbnail;      // the thumbnail path as stored
    std::wstring thumbnailAlpha; // the thumbnail with transparency
    int size = 0;
    int imageSize = 0;
    int year = 0, month = 0, day = 0, hour = -1, minute = -1, second = -1;
};
// By ascending id; empty without a library or for an unknown folder.
std::vector<TitleInfo> titleImages(ITitleImageManager* images);
std::vector<TitleInfo> titlesOfFolder(ITitleResourceManager* resources, int folderId);

} // namespace MediaItemReaders
