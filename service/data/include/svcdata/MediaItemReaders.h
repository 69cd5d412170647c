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
class IProjectInputListManager;
class IProjectAuxListManager;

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

// The media player's entry of the input list (the first input of type 6 to 10) and of the AUX list
// (the first AUX source of type 8 to 12): its name; false when the list has none.
bool mediaPlayerInputName(IProjectInputListManager* inputs, std::wstring& name);
bool mediaPlayerAuxName(IProjectAuxListManager* auxes, std::wstring& name);
// Points that entry at a file (name, type, path) and saves the list; false when the list has none.
bool setMediaPlayerInput(IProjectInputListManager* inputs, const std::wstring& name, int type,
                         const std::wstring& path);
bool setMediaPlayerAux(IProjectAuxListManager* auxes, const std::wstring& name, int type,
                       const std::wstring& path);

} // namespace MediaItemReaders
