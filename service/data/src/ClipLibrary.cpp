// Scan, creation, rename and removal of clip folders.
#include "ClipLibrary.h"

#include "EncodeParam.h"
#include "RecordingData.h"
#include "VODData.h"
#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/IXMLLoader.h>
#include <cmnfw/PathGuard.h>
#include <cmnfw/RenameNoReplace.h>
#include <cmnfw/Utf8.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::string mb(const std::wstring& text) {
    return CommonFunction::wstringToStringType(text);
}
std::wstring wide(const std::string& text) {
    return CommonFunction::stringToWstring(text);
}

// A file name's stem and extension: the extension runs from the last "." (included).
void splitName(const std::wstring& name, std::wstring& stem, std::wstring& ext) {
    const std::wstring::size_type dot = name.rfind(L'.');
    stem = dot == std::wstring::npos ? name : name.substr(0, dot);
    ext = dot == std::wstring::npos ? std::wstring() : name.substr(dot);
}

} // namespace

template <class R> std::wstring ClipLibrary<R>::libraryFolder() const {
    IPathManagerEx* paths = IPathManagerEx::getInstance();
    return paths ? (paths->*(mLibKind->folder))() : std::wstring();
}

template <class R> bool ClipLibrary<R>::takeLoader() {
    if (!mXMLLoader)
        mXMLLoader = IXMLLoader::getInstance();
    return mXMLLoader != nullptr;
}

template <class R> int ClipLibrary<R>::lowestFreeId() const {
    int id = 1;
    for (const auto& kv : mMapVOD) {
        if (kv.first > id)
            break;
        if (kv.first == id)
            ++id;
    }
    return id;
}

template <class R> bool ClipLibrary<R>::scan() {
    if (!takeLoader() || !IPathManagerEx::getInstance())
        return false;
    cleanMapVOD();
    return ergodicVODFolder(mb(libraryFolder()));
}

template <class R> bool ClipLibrary<R>::ergodicVODFolder(std::string path) {
    try {
        std::error_code ec;
        if (path.empty() || !fs::is_directory(path, ec))
            return false;
        int id = 0;
        for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code typeError;
            if (!it->is_directory(typeError) || typeError)
                continue;
            const std::string name = it->path().filename().string();
            if (name == ".svn")
                continue;
            loadVODXml(path + "/" + name + "/" + ClipRecord::kDescriptionName, ++id);
        }
        return !ec;
    } catch (...) {
        return false;
    }
}

template <class R> void ClipLibrary<R>::loadVODXml(std::string descriptionPath, int id) {
    R* record = new R();
    // A folder whose description cannot be read keeps its record and id all the same. The record is new:
    // it holds the defaults the read would reset it to (a scan reads 1,000 at the lists' maxima).
    record->initialize(wide(descriptionPath), BSXMLStart::Constructed);
    auto placed = mMapVOD.emplace(id, record);
    if (!placed.second) {
        delete placed.first->second;
        placed.first->second = record;
    }
}

template <class R> std::string ClipLibrary<R>::emVideoCodecTypeIntoString(int codec) {
    return codec == LAStreamingDefine::VIDEO_CODEC_H264 ? "H.264" : "unknow";
}

template <class R> std::string ClipLibrary<R>::emAudioCodecTypeIntoString(int codec) {
    return codec == LAStreamingDefine::AUDIO_CODEC_AAC ? "aac" : "unknow";
}

template <class R>
bool ClipLibrary<R>::setEmptyXmlData(std::string descriptionPath, LAStreamingDefine::_tagEncodeParam& param) {
    if (!takeLoader() || !mXMLLoader->load(descriptionPath))
        return false;
    const ClipEncodeValues v = clipEncodeValues(param);
    IXMLLoader& x = *mXMLLoader;
    x.selectRootNode();
    const bool ok =
        x.setAttribute("streaming", "isEdit", "false") &&
        x.setAttribute("property", "Container", mb(v.container)) &&
        x.setAttribute("property", "TotalBitRate", CommonFunction::intToStringType(v.totalBitRate)) &&
        x.setAttribute("video", "Codec", emVideoCodecTypeIntoString(v.videoCodec)) &&
        x.setAttribute("video", "BitRate", CommonFunction::intToStringType(v.videoBitRate)) &&
        x.setAttribute("video", "FrameRate", CommonFunction::intToStringType(v.frameRate)) &&
        x.setAttribute("video", "FrameSizeWidth", CommonFunction::intToStringType(v.frameWidth)) &&
        x.setAttribute("video", "FrameSizeHeight", CommonFunction::intToStringType(v.frameHeight)) &&
        x.setAttribute("audio", "Codec", emAudioCodecTypeIntoString(v.audioCodec)) &&
        x.setAttribute("audio", "BitRate", CommonFunction::intToStringType(v.audioBitRate)) &&
        x.setAttribute("audio", "SampleRate", CommonFunction::intToStringType(v.sampleRate));
    return ok && x.save(descriptionPath);
}

template <class R>
R* ClipLibrary<R>::InsertMapVOD(std::string descriptionPath, LAStreamingDefine::_tagEncodeParam& param) {
    const ClipEncodeValues v = clipEncodeValues(param);
    R* record = new R();
    record->setXmlPath(wide(descriptionPath));
    record->setDataFolderPath(wide(descriptionPath));
    record->setF4VName();
    record->setThumbnailPath();
    record->setIsEdit(false);
    record->setContainer(v.container);
    record->setTotalBitRate(v.totalBitRate);
    record->setVideoCodeType(static_cast<LAStreamingDefine::_emVideoCodecType>(v.videoCodec));
    record->setVideoBitRate(v.videoBitRate);
    record->setFrameRate(v.frameRate);
    record->setFrameSizeWide(v.frameWidth);
    record->setFrameSizeHeight(v.frameHeight);
    record->setAudioCodecType(static_cast<LAStreamingDefine::_emAudioCodecType>(v.audioCodec));
    record->setAudioBitRate(v.audioBitRate);
    record->setSampleRate(v.sampleRate);
    mMapVOD.emplace(lowestFreeId(), record);
    return record;
}

template <class R> bool ClipLibrary<R>::create(std::wstring name, LAStreamingDefine::_tagEncodeParam& param) {
    if (!PathGuard::checkName(name))
        return false;
    const std::wstring library = libraryFolder();
    if (library.empty() || !takeLoader())
        return false;
    const std::string folder = mb(library + L"/" + name);
    // An existing clip is never written over: its description stays and it gets no second record.
    if (mkdir(folder.c_str(), 0755) != 0) {
        LOG_EVENT(3, mLibKind->module, 101, "cannot create clip folder %s: %s", folder.c_str(),
                  std::strerror(errno));
        return false;
    }
    const std::string description = folder + "/" + ClipRecord::kDescriptionName;
    IXMLLoader& x = *mXMLLoader;
    if (!x.createEmptyXML(description) || !x.load(description))
        return false;
    x.selectRootNode();
    for (const char* element : {"streaming", "property", "video", "audio"})
        if (!x.insertNode(true, "", element))
            return false;
    if (!x.save(description))
        return false;
    setEmptyXmlData(description, param);
    R* record = InsertMapVOD(description, param);
    if (mLibKind->writesArchiveOnCreate)
        return BSXMLWriteByOldName(description, *record) == 0;
    return true;
}

template <class R> bool ClipLibrary<R>::renameDiskVOD(int id, std::wstring newName) {
    auto it = mMapVOD.find(id);
    if (it == mMapVOD.end() || !it->second)
        return false;
    const std::wstring library = libraryFolder();
    if (library.empty() || !PathGuard::checkName(newName))
        return false;
    std::wstring newStem, newExt, oldStem, oldExt;
    splitName(newName, newStem, newExt);
    splitName(it->second->getF4VName(), oldStem, oldExt);
    // Both stems name folders directly in the library folder.
    if (!PathGuard::checkName(newStem) || !PathGuard::checkName(oldStem) || newStem == oldStem)
        return false;
    const std::wstring oldFolder = library + L"/" + oldStem, newFolder = library + L"/" + newStem;
    std::error_code ec;
    if (fs::equivalent(fs::path(mb(oldFolder)), fs::path(mb(newFolder)), ec))
        return false;
    if (!mLibKind->renameKeepsTargetExtension) {
        const std::wstring clipExt = wide(R::kKind.extension);
        oldExt = clipExt;
        newExt = clipExt;
    }
    bool moved = false;
    if (!mLibKind->renameMovesExistingFolderOnly || fs::exists(fs::path(mb(oldFolder)), ec)) {
        if (renameNoReplace(oldFolder, newFolder) != 0)
            return false;
        moved = true;
    }
    if (renameNoReplace(newFolder + L"/" + oldStem + oldExt, newFolder + L"/" + newStem + newExt) != 0) {
        // The folder goes back, so the record still names what is on disk.
        if (moved && renameNoReplace(newFolder, oldFolder) != 0)
            LOG_EVENT(3, mLibKind->module, 102, "clip folder %s could not be renamed back",
                      utf8::ws2sOrReplace(newFolder).c_str());
        return false;
    }
    return true;
}

template <class R> void ClipLibrary<R>::renameMapVOD(int id, std::wstring newName) {
    auto it = mMapVOD.find(id);
    if (it == mMapVOD.end() || !it->second)
        return;
    std::wstring stem, ext;
    splitName(newName, stem, ext);
    const std::wstring folder = libraryFolder() + L"/" + stem;
    R& r = *it->second;
    r.setFolderPath(folder);
    r.setXmlPath(folder + L"/" + wide(ClipRecord::kDescriptionName));
    r.setThumbnailPath(folder + L"/" + wide(ClipRecord::kThumbnailName));
    r.setF4VName(stem + wide(R::kKind.extension));
}

template <class R> int ClipLibrary<R>::rename(int id, std::wstring newName) {
    if (mMapVOD.find(id) == mMapVOD.end())
        return 0;
    if (!renameDiskVOD(id, newName))
        return 0;
    renameMapVOD(id, newName);
    return 1;
}

template <class R> std::wstring ClipLibrary<R>::exportPath(int id) {
    auto it = mMapVOD.find(id);
    return it == mMapVOD.end() || !it->second ? std::wstring() : it->second->getF4VPath();
}

template <class R> bool ClipLibrary<R>::deleteFromDisk(std::wstring name) {
    if (!PathGuard::checkName(name))
        return false;
    const std::wstring library = libraryFolder();
    if (library.empty())
        return false;
    const int rc = PathGuard::removeTreeWithin(library, library + L"/" + name);
    if (rc == 0)
        return true;
    if (mLibKind->logsRemoveError)
        LOG_EVENT(std::string("deleteVODFromDisk"), 102, std::string("Boost Remove Error"), 3);
    return false;
}

template <class R> void ClipLibrary<R>::cleanMapVOD() {
    for (auto& kv : mMapVOD)
        delete kv.second;
    mMapVOD.clear();
}

template <class R> void ClipLibrary<R>::eraseRecord(int id) {
    auto it = mMapVOD.find(id);
    if (it == mMapVOD.end())
        return;
    delete it->second;
    mMapVOD.erase(it);
}

template class ClipLibrary<RecordingData>;
template class ClipLibrary<VODData>;
