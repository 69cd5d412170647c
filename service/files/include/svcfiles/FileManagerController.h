// The back-end's file manager service (interface 36): one list per file category handed to the panels
// in batches, the delete, import and export jobs on their own threads with the operator's choices,
// the remaining space of the data disk, and the titler notices it relays.
//
// Threads: requests run on the port-1000 worker. The job threads hand every notice to that worker
// (setWorker) through the service's notice operations, so the lists, the projects and the data
// registry are changed on that thread only.
#pragma once

#include "IFileManagerController.h"

#include <svcfiles/IFileImportJob.h>

#include <payload/MediaPlayDefine.h>

#include <ptc/ClientNotify.h>

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FileDeleteThread;
class FileExportThread;
class FileJobLink;
class IDataListManager;
class IMediaPlayerManager;
class IPathManagerEx;

class FileManagerController : public IFileManagerController {
public:
    using FileInfo = FileManagerDefine::_tagFileInfo;
    using FileList = std::map<int, FileInfo*>;
    using Worker = std::function<void(std::function<void()>)>;
    using ImportJobMaker = std::function<std::shared_ptr<IFileImportJob>()>;
    using ExportThreadMaker = std::function<std::shared_ptr<FileExportThread>()>;

    FileManagerController();
    ~FileManagerController() override;

    // Where the job threads' notices run: the port-1000 worker. Without one they run on the job
    // thread that sends them (only for a service that is not hosted).
    void setWorker(Worker worker);
    // Makers of the job threads (the import thread is made elsewhere; without a maker an import is
    // refused with a log line).
    void setImportJobMaker(ImportJobMaker maker);
    void setExportThreadMaker(ExportThreadMaker maker);
    std::shared_ptr<FileJobLink> jobLink() { return mLink; }

    // ---- interface 36 ----
    void initializeTitleList(int clientID) override;
    void getTitleList(FileManagerDefine::_tagFilesTransNum param) override;
    void initializeLogoList(int clientID) override;
    void getLogoList(FileManagerDefine::_tagFilesTransNum param) override;
    void initializeRecodingList(int clientID) override;
    void getRecodingList(FileManagerDefine::_tagFilesTransNum param) override;
    void initializeStreamingList(int clientID) override;
    void getStreamingList(FileManagerDefine::_tagFilesTransNum param) override;
    void initializeProjectList(int clientID) override;
    void getProjectList(FileManagerDefine::_tagFilesTransNum param) override;
    void initializeFontList(int clientID) override;
    void getFontList(FileManagerDefine::_tagFilesTransNum param) override;
    void initializeMovieList(int clientID) override;
    void getMovieList(FileManagerDefine::_tagFilesTransNum param) override;
    void initializeTitlerTemplateList(int clientID) override;
    void getTitlerTemplateList(FileManagerDefine::_tagFilesTransNum param) override;
    void getRemainDisk(int clientID) override;
    void setName(FileManagerDefine::_tagReNameParam param) override;
    void cancelOption(int clientID) override;
    void deleteInfo(FileManagerDefine::_tagDeleteParam param) override;
    void importTitlesCheck(FileManagerDefine::_tagImportParam param) override;
    void importTitles(FileManagerDefine::_tagImportParam param) override;
    void importLogosCheck(FileManagerDefine::_tagImportParam param) override;
    void importLogos(FileManagerDefine::_tagImportParam param) override;
    void importFontsCheck(FileManagerDefine::_tagImportParam param) override;
    void importFonts(FileManagerDefine::_tagImportParam param) override;
    void importMovies(FileManagerDefine::_tagImportParam param) override;
    void importTitlerTemplates(FileManagerDefine::_tagImportParam param) override;
    void exportRecordingCheck(FileManagerDefine::_tagExportParam param) override;
    void exportRecording(FileManagerDefine::_tagExportParam param) override;
    void exportStreamingCheck(FileManagerDefine::_tagExportParam param) override;
    void exportStreaming(FileManagerDefine::_tagExportParam param) override;
    void registerCallBack(IFileManagerControllerCallBack* callback) override;
    void registerNotify(_tagFileManagerNotify record) override;
    void unregisterCallBack(int clientID) override;
    void unregisterNotify(int clientID) override;
#define IMPORT_REPLY_DECL(reply, operation, entryCode, successCode) void reply(int clientID) override;
    FILE_IMPORT_REPLIES(IMPORT_REPLY_DECL)
#undef IMPORT_REPLY_DECL
    void exportPause(int clientID) override;
    void exportResume(int clientID) override;
    void exportExistErrorOverWriteOne(int clientID) override;
    void exportExistErrorOverWriteAll(int clientID) override;
    void exportExistErrorSkipOne(int clientID) override;
    void exportExistErrorSkipAll(int clientID) override;
    void exportDiskFullErrorSkipOne(int clientID) override;
    void exportDiskFullErrorSkipAll(int clientID) override;
    void deletePause(int clientID) override;
    void deleteResume(int clientID) override;
    void updateTitlerStatus(FileManagerDefine::_tagTitleChangeStatusParam param) override;
    void renameFolderStart(std::wstring wstrFolderName) override;
    void updateTitlerFolderName(FileManagerDefine::_tagChangeFolderNameParam param) override;
    void titlerEditStatus(std::wstring wstrFolderName) override;
    void titlerEditEndStatus(std::wstring wstrFolderName) override;
    void updateTitlerOrder(int clientID) override;
    // Has no interface id; does nothing.
    void importMoviesCheck(FileManagerDefine::_tagImportParam param);

    // ---- delete queues: ids in the given order, each looked up in its library ----
    void pushTitleDeleteQueue(std::vector<int>& ids);
    void pushLogoDeleteQueue(std::vector<int>& ids);
    void pushRecordingDeleteQueue(std::vector<int>& ids);
    void pushStreamingDeleteQueue(std::vector<int>& ids);
    void pushProjectDeleteQueue(std::vector<int>& ids);
    void pushFontDeleteQueue(std::vector<int>& ids);
    void pushMovieDeleteQueue(std::vector<int>& ids);
    void pushTitlerTemplateDeleteQueue(std::vector<int>& ids);
    // Makes the delete thread, queues the ids of the category and starts it; a delete job that is
    // still running refuses the new one with the busy notice.
    void startDeleteThread(int clientID, FileManagerDefine::_emINFO_TYPE category, std::vector<int>& ids);
    void startImportThread(int clientID, FileManagerDefine::_emINFO_TYPE category,
                           std::vector<FileManagerDefine::_tagImportInfo>& items);
    void startExportThread(FileManagerDefine::_tagExportParam& param,
                           FileManagerDefine::_emINFO_TYPE category, std::vector<int>& ids);

    // ---- notices of the job threads (any thread; the work runs on the worker) ----
    void deleteInfoNotify(FileManagerDefine::_tagDeleteNotify notice);
    // The same from the delete job job: its last notice lets go of the service's handle only while
    // that handle is still this job's.
    void deleteInfoNotify(FileManagerDefine::_tagDeleteNotify notice, const FileDeleteThread* job);
    void importInfoNotify(FileManagerDefine::_tagImportNotify notice, bool replaced);
    void importSkipFileNotify(FileManagerDefine::_tagImportNotify notice);
    void exportInfoNotify(FileManagerDefine::_tagExportNotify notice);
    void getImportError(FileManagerDefine::_tagFileManagerErrorMsgParam param);
    void getExportError(FileManagerDefine::_tagFileManagerErrorMsgParam param);
    void cancelOptionCallBackMovieImport();

    // ---- lists and the smaller operations ----
    void updateLocalList(FileList& list, FileInfo* record);
    void updateTitlerTemplateData(int id);
    void clearAllResources();
    void clearThreadResources();
    void getTimeInformation(std::string path, int& hour, int& minute, int& second);
    void getDateInformation(std::string path, int& year, int& month, int& day);
    void sendUpdateTitlerTemplateNotify();
    void sendUpdateTitlerStatusNotify();
    void deleteTitlerNotify(std::wstring folderPath);
    void sendUpdateFolderNameInCurrentProjectNotify(FileManagerDefine::_tagChangeFolderNameParam param);
    void setLogo1FileNotFound(int id);
    void setLogo2FileNotFound(int id);
    void setTitle1FileNotFound(int id);
    void setTitle2FileNotFound(int id);
    void setInputFileNotFound(int id);
    void setAuxFileNotFound(int id);
    void setOtherProjectSceneFileNotFoundFlag(int id, int projectID, int kind);
    void setProjectName(int id, std::wstring name);
    void deleteRecordingFileInCurrentProjectInputSerializer(std::wstring name);
    static bool getIsTitleInInputList(int type);
    static bool getIsTitleInAuxList(int type);

    // The list record of library item id of that category, as the lists show it; false when the
    // library has no such item. Worker only.
    bool libraryRecord(int type, int id, FileInfo& out);
    // Every record of that category as the lists show it, read from the libraries. Worker only.
    std::vector<FileInfo> libraryRecords(int type);
    // Posts task to the worker; the future is ready once it ran and broken when it was dropped.
    std::future<void> postTask(std::function<void()> task);

    // ---- reference upkeep: the project lists follow renamed, replaced and deleted library files ----
    enum class RefList { Aux, Input, Title1, Title2, Logo1, Logo2 };
    enum class ReferenceFamily {
        TitleImageRename,
        TitleImageReplace,
        MovieRename,
        MovieReplace,
        RecordingRename,
        StreamingRename,
        LogoRename,
        LogoReplace,
        LogoDelete,
        TitleDelete,
        TitlerDelete,
        MovieDelete,
        RecordingDelete,
        StreamingDelete,
        TitlerRefresh,
        TitlerFolderRename
    };
    // One family's scan of one list, in the current project or in every other project (ascending
    // project id). key: the old value (or the name/path of a replaced or deleted file); value: the
    // new one. wholePath false: a title delete compares each path cut before its last "/".
    void updateReferences(ReferenceFamily family, RefList list, bool current, std::wstring key,
                          std::wstring value, bool wholePath = true);
    // The media player lists: entry type (0 title image, 1 titler resource, 2 streaming file,
    // 3 recording, 4 movie); the first entry of that type whose name matches (case-folded for rename
    // and replace, exact for delete) is renamed, renamed with its playback reset, or removed; then the
    // list is saved and, for the current project, every client hears mediaPlayerFileModifyed.
    enum class MediaPlayerAction { Rename, Replace, Delete };
    void updateMediaPlayer(int entryType, bool current, MediaPlayerAction action, std::wstring key,
                           std::wstring newName);
    static void resetNameAndPath(const std::wstring& newName, MediaPlayDefine::_tagMovieStatus& entry);
    // The drivers: fixed sequences of scans.
    void updateRenameMovieFileInfo(std::wstring oldName, std::wstring newName);
    void updateRenameRecordingFileInfo(std::wstring oldName, std::wstring newName);
    void updateRenameStreamingFileInfo(std::wstring oldName, std::wstring newName);
    void updateRenameTitleImage(std::wstring oldName, std::wstring newName);
    void renameLogoNameUpdate(std::wstring oldName, std::wstring newName);
    void updateReplaceTitleImage(int id);
    void updateReplaceMovie(std::wstring name);
    void updateReplaceLogo(int id);
    void deleteLogoReferences(std::wstring name);
    void updateFolderNameInOtherProject(std::wstring oldFolder, std::wstring newFolder);
    // Renames title image id's folder, its library entry and list entry, then the references; a
    // name that is not one path component, or a folder that cannot be renamed, changes nothing.
    void renameTitleImage(int id, std::wstring newName);
    // Renames a movie of the service's movie list in its library, its list entry and the references.
    void setMovieName(int id, std::wstring newName);
    // The titler folder records of the title resource library (in memory; nothing saved).
    void renameTitleResourceFolderName(std::wstring oldName, std::wstring newName);
    // The new record's id (100000 for the first, else the largest + 10000); -1 for a folder that is
    // not directly inside the title resources folder.
    int addFolderToTitleResource(std::wstring folderPath);
    // The image's folder name of title image id; empty when there is none.
    std::wstring getTitleImagePath(int id);
    // Path operations.
    static std::wstring getDeleteTitlerPath(const std::wstring& path);
    static std::wstring getNewTitlerResourceFolderPath(const std::wstring& folderPath,
                                                       const std::wstring& newName);
    static std::wstring getTitlerFolderName(const std::wstring& folderPath);
    static void updateRenameMoviePath(const std::wstring& newName, std::wstring& path);
    static void updateRenameStrRecPath(const std::wstring& newName, std::wstring& path);
    static void replaceNameBeforePoint(const std::wstring& prefix, std::wstring& image,
                                       std::wstring& thumbnail, std::wstring& middle);
    // ---- upkeep after a library file was deleted (on the worker, one deleted item at a time) ----
    void updateLogoData(int id);
    // A title image (id below 100000) or a titler folder.
    void updateTitleData(int id);
    void updateRecordingData(int id);
    void updateStreamingData(int id);
    void updateMovieData(int id);
    void deleteTitleResourceInAllProjectSerializer(int id);
    // One titler title, by its folder/file key.
    void updateTitlerDeleteInCurrentProject(std::wstring key);
    // The scene step of a family over one list: every item of the family's kind that refers to key
    // loses its place in the scenes (-2), and in the current project the key layer's selection and
    // NEXT let go of it. Runs before the items are marked, which overwrites the paths it compares.
    void clearSceneReferences(ReferenceFamily family, RefList list, bool current, std::wstring key,
                              bool wholePath);
    // The media-player entries of titler titles in folder (the last directory of their path).
    void deleteTitleResourceInMediaPlayer(bool current, std::wstring folder);
    // The same entries after the folder was renamed: their paths move into the new folder.
    void renameTitleResourceInMediaPlayer(bool current, std::wstring oldFolder, std::wstring newFolder);
    // scan over the current project's media-player list (a change is told to every client) or over
    // each stored project's; scan says whether it changed and stored its list.
    void scanMediaPlayerLists(bool current, const std::function<bool(IMediaPlayerManager*)>& scan);

    // ---- renames ----
    void setLogoName(int id, std::wstring newName);
    void setTitleName(int id, std::wstring newName);
    void renameTitleResource(int id, std::wstring newName);
    void setRecordingName(int id, std::wstring newName);
    void setStreamingName(int id, std::wstring newName);
    void setTitlerTemplateName(int id, std::wstring newName);
    void updateFolderNameInCurrentProject(std::wstring oldName, std::wstring newName);
    // A title the titler saved again: the managers refresh the first item of each list that shows it.
    void updateTitlerInCurrentProject(std::wstring archivePath);

    // Test seam: every scan is logged as "Current|Other:<family>:<list>" before it runs.
    void setReferenceLog(std::function<void(const std::string&)> log);

    // ---- what the tests look at ----
    const FileList& list(FileManagerDefine::_emINFO_TYPE category);
    int total(FileManagerDefine::_emINFO_TYPE category);
    std::shared_ptr<FileDeleteThread> heldDeleteThread() {
        return mDeleteThread;
    }
    std::shared_ptr<FileExportThread> heldExportThread() {
        return mExportThread;
    }
    std::shared_ptr<IFileImportJob> heldImportThread() {
        return mImportThread;
    }

private:
    struct Category;
    Category& category(int type);
    void runOnWorker(std::function<void()> task);
    void clearList(int type);
    bool gate(int clientID) {
        return mClients.isEnableID(clientID);
    }
    IFileManagerControllerCallBack* callbackOf(int clientID);
    template <typename Fn> void broadcast(Fn fn);
    void initializeList(int type, int clientID);
    void getList(int type, const FileManagerDefine::_tagFilesTransNum& param);
    void fillList(int type, FileList& list);
    void initializeInstance();
    std::vector<std::wstring> removalRoots(int type);

    struct ListRef;
    std::vector<ListRef> listObjects(RefList list, bool current);
    std::vector<int> referringIds(ReferenceFamily family, const ListRef& list, const std::wstring& key,
                                  bool wholePath);
    bool saveOrReload(const ListRef& list);
    bool saveOrReload(IMediaPlayerManager* list);
    void titleSteps(ReferenceFamily family, const std::wstring& text, bool wholePath, bool titlerMediaPlayer);
    void clipSteps(ReferenceFamily family, int mediaType, const std::wstring& name);
    void onRename(const FileManagerDefine::_tagReNameParam& param);
    void scanList(ReferenceFamily family, const ListRef& list, bool current, const std::wstring& key,
                  const std::wstring& value, bool wholePath);
    void onDeleteNotice(const FileManagerDefine::_tagDeleteNotify& notice, const FileDeleteThread* job);
    void onImportNotice(const FileManagerDefine::_tagImportNotify& notice, bool replaced, bool skipped);
    void onExportNotice(const FileManagerDefine::_tagExportNotify& notice);
    void onJobError(const FileManagerDefine::_tagFileManagerErrorMsgParam& param, bool import);
    void onMovieImportCancelled();
    void busyNotice(int type);
    void exportRequest(const FileManagerDefine::_tagExportParam& param, FileManagerDefine::_emINFO_TYPE type);
    void importRequest(const FileManagerDefine::_tagImportParam& param, FileManagerDefine::_emINFO_TYPE type,
                       const char* name);
    template <typename Op>
    void exportReply(const char* name, int entryCode, int successCode, int clientID, bool trailingBlank,
                     Op op);
    template <typename Op>
    void deleteReply(const char* name, int entryCode, int successCode, int clientID, Op op);
    void importReply(const char* name, int entryCode, int successCode, int clientID,
                     void (IFileImportJob::*op)());

    ClientNotify mClients;
    IFileManagerControllerCallBack* mLastCallback = nullptr;
    IDataListManager* mRegistry = nullptr;
    IPathManagerEx* mPaths = nullptr;
    std::map<int, std::unique_ptr<Category>> mCategories;

    std::shared_ptr<FileDeleteThread> mDeleteThread;
    std::shared_ptr<FileExportThread> mExportThread;
    std::shared_ptr<IFileImportJob> mImportThread;
    int mJobClientID = 0;
    int mLastImportCategory = 0;
    int mCancelClientID = 0;
    // The import request pieces gathered until the last one, per client and kind.
    std::map<std::pair<int, int>, std::vector<FileManagerDefine::_tagImportInfo>> mImportPieces;
    void dropImportPieces(int clientID);

    std::shared_ptr<FileJobLink> mLink;
    Worker mWorker;
    ImportJobMaker mImportJobMaker;
    std::function<void(const std::string&)> mReferenceLog;
    ExportThreadMaker mExportThreadMaker;
};
