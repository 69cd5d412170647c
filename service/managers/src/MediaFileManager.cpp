#include <svcmanagers/MediaFileManager.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/PathGuard.h>
#include <cmnfw/PathManagerEx.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/IDataLogoManager.h>
#include <svcdata/IProjectAuxListManager.h>
#include <svcdata/IProjectInputListManager.h>
#include <svcdata/IProjectLogoListManager.h>
#include <svcdata/IProjectTitleListManager.h>
#include <svcdata/ITitleImageManager.h>
#include <svcdata/ITitleResourceManager.h>
#include <svcdata/ListItemReaders.h>
#include <svcdata/ProjectItemMakers.h>
#include <svcdata/SceneItemReaders.h>
#include <titlemodel/IArchiveManager.h>

#include "ptc_records_AddSourceDef.h"

#include <algorithm>

namespace {

using Target = MediaFileManager::Target;
using Kind = MediaFileManager::Kind;
using AddSourceDef::ADDSOURCESTATE;

constexpr int kListLimit = 99;
constexpr int kLogoLimit = 7;

bool isLogo(Target t) {
    return t == Target::Logo1 || t == Target::Logo2;
}
int limitOf(Target t) {
    return isLogo(t) ? kLogoLimit : kListLimit;
}
emSourceType kindOf(Target t) {
    switch (t) {
    case Target::Logo1:
        return SourceType_Logo1;
    case Target::Logo2:
        return SourceType_Logo2;
    case Target::Title1:
        return SourceType_Title1;
    case Target::Title2:
        return SourceType_Title2;
    case Target::Input:
        return SourceType_Input;
    default:
        return SourceType_Aux;
    }
}

class RegistryMedia : public MediaFileManager::Source {
public:
    bool loaded(Target t) override {
        switch (t) {
        case Target::Aux:
            return aux();
        case Target::Input:
            return inputs();
        case Target::Logo1:
        case Target::Logo2:
            return logos(t);
        default:
            return titles(t);
        }
    }
    int count(Target t) override {
        switch (t) {
        case Target::Aux:
            return aux() ? aux()->getAuxCount() : 0;
        case Target::Input:
            return inputs() ? inputs()->getInputCount() : 0;
        case Target::Logo1:
        case Target::Logo2:
            return logos(t) ? logos(t)->getCount() : 0;
        default:
            return titles(t) ? titles(t)->getCount() : 0;
        }
    }
    std::vector<std::wstring> itemPaths(Target t) override {
        std::vector<std::wstring> out;
        switch (t) {
        case Target::Aux:
            for (int id : ProjectItemMakers::auxIdsAsStored(aux())) {
                ListItemReaders::AuxItemInfo a;
                if (ListItemReaders::readAuxItem(aux(), id, a))
                    out.push_back(a.path);
            }
            break;
        case Target::Input:
            for (int id : ProjectItemMakers::inputIdsAsStored(inputs())) {
                ListItemReaders::InputItemInfo in;
                if (ListItemReaders::readInputItem(inputs(), id, in) &&
                    (in.type == SceneCommonDefine::COMMON_INPUT_TITLE_IMAGE ||
                     in.type == SceneCommonDefine::COMMON_INPUT_TITLE_RESOURCE))
                    out.push_back(in.path);
            }
            break;
        case Target::Logo1:
        case Target::Logo2:
            if (auto* all = logos(t) ? logos(t)->getProjectLogoList() : nullptr)
                for (auto& kv : *all) {
                    ListItemReaders::ProjectLogoInfo l;
                    if (ListItemReaders::readProjectLogo(logos(t), kv.first, l))
                        out.push_back(l.path);
                }
            break;
        default:
            if (auto* all = titles(t) ? titles(t)->getProjectTitleList() : nullptr)
                for (auto& kv : *all) {
                    ListItemReaders::ProjectTitleInfo title;
                    if (ListItemReaders::readProjectTitle(titles(t), kv.first, title))
                        out.push_back(title.path);
                }
            break;
        }
        return out;
    }
    std::vector<MediaLibraryNodes::Node> titleNodes() override {
        if (!registry())
            return {};
        auto nodes = MediaLibraryNodes::titleImages(registry()->getTitleImageInstance());
        auto resources = MediaLibraryNodes::titleResources(registry()->getTitleResourceInstance());
        nodes.insert(nodes.end(), resources.begin(), resources.end());
        return nodes;
    }
    std::vector<MediaLibraryNodes::Node> logoNodes() override {
        return registry() ? MediaLibraryNodes::logos(registry()->getDataLogoInstance())
                          : std::vector<MediaLibraryNodes::Node>();
    }
    std::wstring titleImagesFolder() override { return PathManagerEx::getInstance()->getTitleImagesPath(); }
    std::wstring titleResourcesFolder() override {
        return PathManagerEx::getInstance()->getTitleResourcesPath();
    }
    std::wstring logosFolder() override { return PathManagerEx::getInstance()->getLogosPath(); }
    int add(Target t, const MediaFileManager::NewItem& item, int anchorId) override {
        const bool image = item.kind == Kind::TitleImage;
        switch (t) {
        case Target::Aux: {
            ProjectItemMakers::NewAux a;
            a.type = image ? SceneCommonDefine::AUX_TITLEIMAGE : SceneCommonDefine::AUX_TITLERESOURCE;
            a.name = item.name, a.path = item.path, a.animate = false;
            return ProjectItemMakers::addAux(aux(), a, anchorId);
        }
        case Target::Input: {
            ProjectItemMakers::NewInput in;
            in.type = image ? SceneCommonDefine::COMMON_INPUT_TITLE_IMAGE
                            : SceneCommonDefine::COMMON_INPUT_TITLE_RESOURCE;
            in.name = item.name, in.path = item.path;
            return ProjectItemMakers::addInput(inputs(), in, anchorId);
        }
        case Target::Logo1:
        case Target::Logo2:
            return ProjectItemMakers::addLogo(logos(t), ProjectItemMakers::NewLogo{item.name, item.path},
                                              anchorId);
        default: {
            ProjectItemMakers::NewTitle title;
            title.type = image ? SceneCommonDefine::TitleType_image : SceneCommonDefine::TitleType_resource;
            title.name = item.name, title.path = item.path;
            return ProjectItemMakers::addTitle(titles(t), title, anchorId);
        }
        }
    }
    void save(Target t) override {
        switch (t) {
        case Target::Aux:
            if (aux())
                aux()->save();
            break;
        case Target::Input:
            if (inputs())
                inputs()->save();
            break;
        case Target::Logo1:
        case Target::Logo2:
            if (logos(t))
                logos(t)->save();
            break;
        default:
            if (titles(t))
                titles(t)->save();
            break;
        }
    }
    void announce(emSourceType kind) override {
        if (registry())
            registry()->onAddSourceComplete(kind);
    }
    std::vector<MediaFileManager::ArchiveInfo> loadArchives(const std::wstring& folder,
                                                            const std::vector<std::wstring>& names) override {
        std::vector<MediaFileManager::ArchiveInfo> out;
        IArchiveManager* archives = IArchiveManager::getInstance();
        for (const std::wstring& name : names) {
            Archive archive;
            std::string path = CommonFunction::wstringToStringType(folder + L"/" + name);
            if (archives && archives->loadArchive(path, &archive))
                out.push_back({CommonFunction::stringToWstring(archive.getName()), folder + L"/" + name});
        }
        return out;
    }

private:
    static IDataListManager* registry() { return IDataListManager::getInstance(); }
    static IProjectAuxListManager* aux() {
        return registry() ? registry()->getProjectAuxSerializerInstance() : nullptr;
    }
    static IProjectInputListManager* inputs() {
        return registry() ? registry()->getProjectInputSerializerInstance() : nullptr;
    }
    static IProjectTitleListManager* titles(Target t) {
        if (!registry())
            return nullptr;
        return t == Target::Title1 ? registry()->getProjectTitle1ListInstance()
                                   : registry()->getProjectTitle2ListInstance();
    }
    static IProjectLogoListManager* logos(Target t) {
        if (!registry())
            return nullptr;
        return t == Target::Logo1 ? registry()->getProjectLogo1ListInstance()
                                  : registry()->getProjectLogo2ListInstance();
    }
};

const svcmanagers::ItemPacker<AddSourceDef::_tagMediaFileNode> kPack =
    &ptc_pack_AddSourceDef__tagMediaFileNode_list;

// The text after folder + "/"; empty when path does not lie below the folder.
std::wstring below(const std::wstring& folder, const std::wstring& path) {
    const std::wstring head = folder + L"/";
    return path.size() > head.size() && path.compare(0, head.size(), head) == 0 ? path.substr(head.size())
                                                                                : std::wstring();
}

} // namespace

MediaFileManager::MediaFileManager() : MediaFileManager(std::make_unique<RegistryMedia>()) {
    if (IDataListManager* registry = IDataListManager::getInstance())
        registry->initialize();
}
MediaFileManager::MediaFileManager(std::unique_ptr<Source> source) : mSource(std::move(source)) {}
MediaFileManager::~MediaFileManager() = default;

void MediaFileManager::build(Offer& offer, bool logos) {
    offer.nodes = logos ? mSource->logoNodes() : mSource->titleNodes();
    offer.wire.clear();
    const std::wstring images = mSource->titleImagesFolder(), logoFolder = mSource->logosFolder();
    for (const auto& n : offer.nodes) {
        AddSourceDef::_tagMediaFileNode w;
        w.id = n.id, w.isFolder = n.folder, w.name = n.name, w.folderID = n.parent, w.path = n.path;
        w.year = n.year, w.month = n.month, w.day = n.day, w.hour = n.hour, w.minute = n.minute,
        w.second = n.second;
        if (logos)
            w.thumbnailPath = logoFolder + L"/" + n.thumbnail;
        else if (n.folder || n.parent)
            w.thumbnailPath = n.thumbnail;
        else
            w.thumbnailPath = images + L"/" + n.thumbnail;
        offer.wire.push_back(w);
    }
}

// One page of an offered list: what follows is counted for this request alone, so clients paging at
// the same time do not disturb each other, and a page is cut below one frame.
AddSourceDef::_tagMediaFileInfoParam
MediaFileManager::page(Offer& offer, const AddSourceDef::_tagMediaFileAddNumParam& request) {
    AddSourceDef::_tagMediaFileInfoParam reply;
    // A page names no client (its first field is 0); it still goes to the caller alone.
    reply.clientID = 0;
    reply.start = request.start;
    const int size = static_cast<int>(offer.wire.size());
    if (request.start < 0)
        return reply; // no such position: an empty page
    std::size_t bytes = 0;
    int next = std::min(request.start, size);
    for (int i = next; request.count > 0 && i < size && i - request.start < request.count; ++i) {
        std::size_t n = svcmanagers::packedSize(kPack, offer.wire[i]);
        if (bytes + n > svcmanagers::kItemBlockLimit)
            break;
        bytes += n;
        reply.items.push_back(offer.wire[i]);
        next = i + 1;
    }
    reply.count = reply.itemCount = static_cast<int>(reply.items.size());
    reply.remaining = std::max(0, size - std::max(next, request.start + reply.count));
    return reply;
}

void MediaFileManager::offered(int clientID, Offer& offer, bool logos,
                               void (IMediaFileManagerCallBack::*reply)(int)) {
    auto* callback = mClients.callbackOf(clientID);
    if (!callback)
        return;
    build(offer, logos);
    (callback->*reply)(static_cast<int>(offer.wire.size()));
}

void MediaFileManager::paged(const AddSourceDef::_tagMediaFileAddNumParam& request, Offer& offer, bool,
                             void (IMediaFileManagerCallBack::*reply)(AddSourceDef::_tagMediaFileInfoParam)) {
    if (auto* callback = mClients.callbackOf(request.clientID))
        (callback->*reply)(page(offer, request));
}

AddSourceDef::_tagAddMediaFileStatusParam
MediaFileManager::add(Target target, const AddSourceDef::_tagAddMediaFileSelectedParam& request) {
    AddSourceDef::_tagAddMediaFileStatusParam status;
    Offer& offer = isLogo(target) ? mLogos : mTitles;
    if (offer.nodes.empty())
        build(offer, isLogo(target));
    const std::wstring folderOfImages = mSource->titleImagesFolder(),
                       folderOfResources = mSource->titleResourcesFolder(),
                       folderOfLogos = mSource->logosFolder();
    struct Picked {
        int id;
        const MediaLibraryNodes::Node* node;
        NewItem item;
        bool exists;
    };
    std::vector<Picked> picked;
    std::vector<std::wstring> present = mSource->itemPaths(target);
    for (int id : request.fileIDs) {
        auto found =
            std::find_if(offer.nodes.begin(), offer.nodes.end(),
                         [&](const MediaLibraryNodes::Node& n) { return n.id == static_cast<uint32_t>(id); });
        if (found == offer.nodes.end() || found->folder)
            continue;
        NewItem item;
        item.kind = isLogo(target) ? Kind::Logo : found->parent ? Kind::TitleResource : Kind::TitleImage;
        const std::wstring& folder = item.kind == Kind::Logo            ? folderOfLogos
                                     : item.kind == Kind::TitleResource ? folderOfResources
                                                                        : folderOfImages;
        item.name = found->name;
        item.path = below(folder, found->key);
        if (item.path.empty())
            continue; // not an item of its library folder
        bool exists = std::any_of(present.begin(), present.end(),
                                  [&](const std::wstring& p) { return folder + L"/" + p == found->key; });
        picked.push_back({id, &*found, item, exists});
        if (exists)
            status.names.push_back({found->name});
    }
    const int count = mSource->count(target), limit = limitOf(target);
    const int existing = static_cast<int>(status.names.size());
    status.freeCount = limit - count;
    if (!request.isSkipCountCheck && static_cast<int>(request.fileIDs.size()) + count - existing > limit) {
        status.state = AddSourceDef::ADDSOURCE_OVERFLOW;
        status.names.clear();
        return status;
    }
    if (!request.isSkipExisting && existing > 0) {
        status.state = AddSourceDef::ADDSOURCE_EXISTS;
        return status;
    }
    status.names.clear();
    int anchor = request.afterID;
    for (const Picked& p : picked) {
        if (p.exists)
            continue;
        if (mSource->count(target) >= limit)
            break;
        int id = mSource->add(target, p.item, anchor);
        if (id < 0)
            continue;
        anchor = id;
        AddSourceDef::_tagMediaFileUpdateFileID notice;
        notice.fileID = static_cast<unsigned int>(p.id);
        mClients.broadcast([&](IMediaFileManagerNotify* n) { n->updateFileIDNotify(notice); });
    }
    mSource->save(target);
    status.state = AddSourceDef::ADDSOURCE_OK;
    return status;
}

void MediaFileManager::added(
    const AddSourceDef::_tagAddMediaFileSelectedParam& request, Target target,
    void (IMediaFileManagerCallBack::*reply)(AddSourceDef::_tagAddMediaFileStatusParam)) {
    auto* callback = mClients.callbackOf(request.clientID);
    if (!callback || !mSource->loaded(target))
        return;
    AddSourceDef::_tagAddMediaFileStatusParam status = add(target, request);
    (callback->*reply)(status);
    if (status.state == AddSourceDef::ADDSOURCE_OK)
        mSource->announce(kindOf(target));
}

// New titler titles: the folder must lie inside the title resources and each name be one component.
ADDSOURCESTATE MediaFileManager::addTitlers(Target target,
                                            const AddSourceDef::_tagCreateNewTitlerParam& request) {
    const std::wstring resources = mSource->titleResourcesFolder();
    if (!PathGuard::isWithin(resources, request.folder)) {
        LOG_EVENT(3, "MediaFileManager", 401, "titler folder %s is outside the title resources; refused",
                  CommonFunction::wstringToStringType(request.folder).c_str());
        return AddSourceDef::ADDSOURCE_OVERFLOW;
    }
    std::vector<std::wstring> names;
    for (const auto& t : request.titlers)
        if (PathGuard::checkName(t.name))
            names.push_back(t.name);
        else
            LOG_EVENT(3, "MediaFileManager", 402, "titler name %s refused",
                      CommonFunction::wstringToStringType(t.name).c_str());
    std::vector<ArchiveInfo> archives = mSource->loadArchives(request.folder, names);
    if (!request.isSkipCountCheck && static_cast<int>(archives.size()) + mSource->count(target) > kListLimit)
        return AddSourceDef::ADDSOURCE_OVERFLOW;
    int anchor = request.afterID;
    for (const ArchiveInfo& a : archives) {
        if (mSource->count(target) >= kListLimit)
            break;
        NewItem item{Kind::TitleResource, a.name, below(resources, a.path)};
        int id = mSource->add(target, item, anchor);
        if (id >= 0)
            anchor = id;
    }
    mSource->save(target);
    return AddSourceDef::ADDSOURCE_OK;
}

void MediaFileManager::created(const AddSourceDef::_tagCreateNewTitlerParam& request, Target target,
                               void (IMediaFileManagerCallBack::*reply)(AddSourceDef::ADDSOURCESTATE)) {
    auto* callback = mClients.callbackOf(request.clientID);
    if (!callback || !mSource->loaded(target))
        return;
    ADDSOURCESTATE state = addTitlers(target, request);
    (callback->*reply)(state);
    if (state == AddSourceDef::ADDSOURCE_OK)
        mSource->announce(kindOf(target));
}

void MediaFileManager::getAUXResources(AddSourceDef::_tagMediaFileAddNumParam r) {
    paged(r, mTitles, false, &IMediaFileManagerCallBack::getAUXResourcesCallBack);
}
void MediaFileManager::initializeAuxList(int clientID) {
    offered(clientID, mTitles, false, &IMediaFileManagerCallBack::initializeAuxListCallBack);
}
void MediaFileManager::addToAUXs(AddSourceDef::_tagAddMediaFileSelectedParam r) {
    added(r, Target::Aux, &IMediaFileManagerCallBack::addToAUXsCallBack);
}
void MediaFileManager::getLogoResources(AddSourceDef::_tagMediaFileAddNumParam r) {
    paged(r, mLogos, true, &IMediaFileManagerCallBack::getLogoResourcesCallBack);
}
void MediaFileManager::initializeLogoList(int clientID) {
    offered(clientID, mLogos, true, &IMediaFileManagerCallBack::initializeLogoListCallBack);
}
void MediaFileManager::addToLogo1(AddSourceDef::_tagAddMediaFileSelectedParam r) {
    added(r, Target::Logo1, &IMediaFileManagerCallBack::addToLogo1CallBack);
}
void MediaFileManager::addToLogo2(AddSourceDef::_tagAddMediaFileSelectedParam r) {
    added(r, Target::Logo2, &IMediaFileManagerCallBack::addToLogo2CallBack);
}
void MediaFileManager::getTitleResources(AddSourceDef::_tagMediaFileAddNumParam r) {
    paged(r, mTitles, false, &IMediaFileManagerCallBack::getTitleResourcesCallBack);
}
void MediaFileManager::initializeTitleList(int clientID) {
    offered(clientID, mTitles, false, &IMediaFileManagerCallBack::initializeTitleListCallBack);
}
void MediaFileManager::addToTitle1(AddSourceDef::_tagAddMediaFileSelectedParam r) {
    added(r, Target::Title1, &IMediaFileManagerCallBack::addToTitle1CallBack);
}
void MediaFileManager::addToTitle2(AddSourceDef::_tagAddMediaFileSelectedParam r) {
    added(r, Target::Title2, &IMediaFileManagerCallBack::addToTitle2CallBack);
}
void MediaFileManager::getInputResources(AddSourceDef::_tagMediaFileAddNumParam r) {
    paged(r, mTitles, false, &IMediaFileManagerCallBack::getInputResourcesCallBack);
}
void MediaFileManager::initializeInputList(int clientID) {
    offered(clientID, mTitles, false, &IMediaFileManagerCallBack::initializeInputListCallBack);
}
void MediaFileManager::addToInput(AddSourceDef::_tagAddMediaFileSelectedParam r) {
    added(r, Target::Input, &IMediaFileManagerCallBack::addToInputCallBack);
}
void MediaFileManager::registerCallBack(IMediaFileManagerCallBack* callback) {
    mClients.registerCallBack(callback, [](IMediaFileManagerCallBack* cb, int id) { cb->getClientID(id); });
}
void MediaFileManager::registerNotify(_tagMediaFileManagerNotify record) {
    mClients.registerNotify(record.clientID, record.notify);
}
void MediaFileManager::unregisterCallBack(int clientID) {
    mClients.unregisterCallBack(clientID);
}
void MediaFileManager::unregisterNotify(int clientID) {
    mClients.unregisterNotify(clientID);
}
void MediaFileManager::creatNewTitlerInTitle1(AddSourceDef::_tagCreateNewTitlerParam r) {
    created(r, Target::Title1, &IMediaFileManagerCallBack::createNewInTitle1CallBack);
}
void MediaFileManager::creatNewTitlerInTitle2(AddSourceDef::_tagCreateNewTitlerParam r) {
    created(r, Target::Title2, &IMediaFileManagerCallBack::createNewInTitle2CallBack);
}
void MediaFileManager::creatNewTitlerInAux(AddSourceDef::_tagCreateNewTitlerParam r) {
    created(r, Target::Aux, &IMediaFileManagerCallBack::createNewInAuxCallBack);
}
void MediaFileManager::creatNewTitlerInInput(AddSourceDef::_tagCreateNewTitlerParam r) {
    created(r, Target::Input, &IMediaFileManagerCallBack::createNewInInputCallBack);
}
