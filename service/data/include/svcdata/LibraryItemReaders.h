// Read access to the records of the file libraries (logos, title images, titler titles, recordings,
// streaming clips, projects, fonts, movies) for the services outside this library, which see the
// libraries only through their interfaces. Every reader walks its library in ascending id and gives
// plain copies; a null library or one without a list gives none.
#pragma once

#include <string>
#include <vector>

class IDataLogoManager;
class ITitleImageManager;
class ITitleResourceManager;
class IRecordingDataManager;
class IVODDataManager;
class IProjectDataListManager;
class IFontDataManager;
class IMPMovieDataManager;
class IProjectSceneListManager;
class IProjectInputListManager;

namespace LibraryItemReaders {

// One library record, with what its library gives of it; members a library has no value for stay
// at their defaults.
struct LibraryItem {
    int id = -1;
    std::wstring name;
    std::wstring path;               // logo folder, title image or titler path, project folder name
    std::wstring folderPath;         // title image and clip folders, font and movie files' folder or file
    std::wstring imagePath;          // a logo's full-size picture, relative to the logos folder
    std::wstring thumbnailPath;      // a logo's (relative), a clip's (full) thumbnail, a movie's name
    std::wstring thumbnailAlphaPath; // a title's
    std::wstring middlePath;         // a logo's middle-size picture, relative to the logos folder
    std::wstring fileName;           // a clip's file name
    int size = 0;                    // as the library reports the item's size
    int year = 0, month = 0, day = 0;
    int hour = -1, minute = -1, second = -1;
    int frameWidth = 0, frameHeight = 0;
    bool modifying = false; // a recording whose "~" marker exists
};

std::vector<LibraryItem> readLogos(IDataLogoManager* library);
// Gives logo id's record the path, name, image, thumbnail and middle paths of values, in that order,
// and saves it; false without the record or when the save failed.
bool writeLogo(IDataLogoManager* library, int id, const LibraryItem& values);
std::vector<LibraryItem> readTitleImages(ITitleImageManager* library);
std::vector<LibraryItem> readTitlerItems(ITitleResourceManager* library, int folderId);
std::vector<LibraryItem> readRecordings(IRecordingDataManager* library);
std::vector<LibraryItem> readStreamingFiles(IVODDataManager* library);
// Dates and times of projects come from the project list (getYear(id) ...).
std::vector<LibraryItem> readProjects(IProjectDataListManager* list);
// folderPath: the font file's path.
std::vector<LibraryItem> readFonts(IFontDataManager* library);
// folderPath: the clip folder; thumbnailPath: the thumbnail's file name.
std::vector<LibraryItem> readMovies(IMPMovieDataManager* library);

// The scene references a deleted library file can leave behind.
enum class SceneReference { Logo1, Logo2, Title1, Title2, Input, Aux };
// Sets every reference of that kind that equals id, in scenes 1 to 99, to -2 (missing), then saves
// the scene list once whether or not a scene changed. False without a list.
bool markMissingInScenes(IProjectSceneListManager* scenes, SceneReference kind, int id);
// The reference of that kind in scene sceneId; -1 without the list or the scene.
int sceneReference(IProjectSceneListManager* scenes, SceneReference kind, int sceneId);
// The first input named exactly name that plays a recording (type 9) gets the path ".FileNotFound"
// and the list is saved; its id, or -1 when there is none.
int markRecordingInputMissing(IProjectInputListManager* inputs, const std::wstring& name);

} // namespace LibraryItemReaders
