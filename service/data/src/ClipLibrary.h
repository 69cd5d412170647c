// The shared body of the recorded-clip and VOD-clip libraries: a map from clip id to an owned clip
// record, rebuilt from the library folder at every scan. Ids count the clip folders in the order
// the file system lists them; a created clip takes the lowest free id.
//
// Names that come from callers (a new clip's name, a rename target and its stem, a folder to
// remove) are single path components; anything else is refused and nothing on disk changes.
#pragma once

#include <map>
#include <string>

class IPathManagerEx;
class IXMLLoader;
namespace LAStreamingDefine {
struct _tagEncodeParam;
}

// How the two libraries differ.
struct ClipLibraryKind {
    std::wstring (IPathManagerEx::*folder)(); // the library folder
    const char* module;                       // for log lines
    bool renameMovesExistingFolderOnly;       // recorded: an absent old folder is not renamed
    bool renameKeepsTargetExtension;          // recorded: the clip file takes newName's extension
    bool writesArchiveOnCreate;               // VOD: VODinfoB.xml is written at creation
    bool logsRemoveError;                     // recorded: a failed removal is logged
};

template <class R> class ClipLibrary {
public:
    explicit ClipLibrary(const ClipLibraryKind& kind) : mLibKind(&kind) {}
    ~ClipLibrary() { cleanMapVOD(); }
    ClipLibrary(const ClipLibrary&) = delete;
    ClipLibrary& operator=(const ClipLibrary&) = delete;

    bool scan();
    bool ergodicVODFolder(std::string path);
    void loadVODXml(std::string descriptionPath, int id);
    bool setEmptyXmlData(std::string descriptionPath, LAStreamingDefine::_tagEncodeParam& param);
    // Adds the record of a created clip under the lowest free id; returns it.
    R* InsertMapVOD(std::string descriptionPath, LAStreamingDefine::_tagEncodeParam& param);
    bool renameDiskVOD(int id, std::wstring newName);
    void renameMapVOD(int id, std::wstring newName);
    void cleanMapVOD();
    void eraseRecord(int id);
    static std::string emVideoCodecTypeIntoString(int codec);
    static std::string emAudioCodecTypeIntoString(int codec);

    bool create(std::wstring name, LAStreamingDefine::_tagEncodeParam& param);
    int rename(int id, std::wstring newName);
    std::wstring exportPath(int id);
    bool deleteFromDisk(std::wstring name);
    std::map<int, R*>* records() { return &mMapVOD; }

protected:
    // The library folder; empty when the resolver or the key is not available.
    std::wstring libraryFolder() const;
    bool takeLoader();
    int lowestFreeId() const;

    const ClipLibraryKind* mLibKind;
    IXMLLoader* mXMLLoader = nullptr;
    std::map<int, R*> mMapVOD;
};
