#include <svcmanagers/InputManager.h>

#include <cmnfw/PathManagerEx.h>
#include <svcdata/ClipThumbnails.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/IProjectInputListManager.h>
#include <svcdata/IProjectSceneListManager.h>
#include <svcdata/ISystemSetup.h>

#include "ptc_records_SceneCommonDefine.h"

namespace {

using SceneCommonDefine::tagInputItem;

constexpr int kFirstScene = 1;
constexpr int kLastScene = 99;
// Inputs above this id are not the scenes' own references and are left in the scenes.
constexpr int kLastSceneInputID = 1000;
constexpr int kRemovedReference = -2;
// A port whose remote control names a camera shows it with this control kind.
constexpr int kRemoteCameraKind = 4;
// The cameras a port's remote control can name; a stored value outside them names none.
constexpr int kFirstRemoteCamera = 1;
constexpr int kLastRemoteCamera = 7;

class RegistryInputSource : public InputManager::Source {
public:
    bool loaded() override { return inputs() != nullptr; }
    bool complete() override {
        IDataListManager* r = IDataListManager::getInstance();
        return r && r->getSystemSetupInstance() && r->getTitleResourceInstance() &&
               r->getTitleImageInstance();
    }
    int total() override { return inputs() ? inputs()->getInputCount() : 0; }
    std::string order() override { return inputs() ? inputs()->getInputOrder() : std::string(); }
    bool item(int id, ListItemReaders::InputItemInfo& out) override {
        return ListItemReaders::readInputItem(inputs(), id, out);
    }
    bool titleResource(const std::wstring& path, ListItemReaders::LibraryTitleInfo& out) override {
        IDataListManager* r = IDataListManager::getInstance();
        return r && ListItemReaders::readTitleResource(r->getTitleResourceInstance(), path, out);
    }
    bool titleImage(const std::wstring& path, ListItemReaders::LibraryTitleInfo& out) override {
        IDataListManager* r = IDataListManager::getInstance();
        return r && ListItemReaders::readTitleImage(r->getTitleImageInstance(), path, out);
    }
    std::wstring titleImagesFolder() override { return PathManagerEx::getInstance()->getTitleImagesPath(); }
    InputManager::PortSettings port(int port) override {
        InputManager::PortSettings out;
        IDataListManager* r = IDataListManager::getInstance();
        if (ISystemSetup* setup = r ? r->getSystemSetupInstance() : nullptr) {
            out.connector = static_cast<int>(setup->getConnector(port));
            out.videoFormat = static_cast<int>(setup->getVideoFormat(port));
            out.embeddedAudio = static_cast<int>(setup->getEmbeddedAudio(port));
            out.remoteControl = static_cast<int>(setup->getRemoteControl(port));
        }
        return out;
    }
    void remove(int id) override {
        if (auto* l = inputs()) {
            l->deleteInput(id);
            l->save();
        }
    }
    void setOrder(const std::string& text) override {
        if (auto* l = inputs()) {
            l->setInputOrder(text);
            l->save();
        }
    }
    bool sceneInputs(int sceneId, ListItemReaders::SceneInputs& out) override {
        return ListItemReaders::readSceneInputs(scenes(), sceneId, out);
    }
    void setSceneInputs(int sceneId, const ListItemReaders::SceneInputs& in) override {
        ListItemReaders::writeSceneInputs(scenes(), sceneId, in);
    }
    void saveScenes() override {
        if (auto* s = scenes())
            s->saveScene();
    }

private:
    static IProjectInputListManager* inputs() {
        IDataListManager* r = IDataListManager::getInstance();
        return r ? r->getProjectInputSerializerInstance() : nullptr;
    }
    static IProjectSceneListManager* scenes() {
        IDataListManager* r = IDataListManager::getInstance();
        return r ? r->getProjectSceneSerializerInstance() : nullptr;
    }
};

const svcmanagers::ItemPacker<tagInputItem> kPack = &ptc_pack_SceneCommonDefine_tagInputItem_list;

enum InputType {
    TitleImage = SceneCommonDefine::COMMON_INPUT_TITLE_IMAGE,
    TitleResource = SceneCommonDefine::COMMON_INPUT_TITLE_RESOURCE,
    VideoInput = SceneCommonDefine::COMMON_INPUT_INPUT,
    StillImage = SceneCommonDefine::COMMON_INPUT_MEDIAPLAYER_STILL_IMAGE,
    StillResource = SceneCommonDefine::COMMON_INPUT_MEDIAPLAYER_STILL_RESOURCE,
    StreamingClip = SceneCommonDefine::COMMON_INPUT_MEDIAPLAYER_STREAMING,
    RecordingClip = SceneCommonDefine::COMMON_INPUT_MEDIAPLAYER_RECORDING,
    MovieClip = SceneCommonDefine::COMMON_INPUT_MEDIAPLAYER_MOVIE,
};

} // namespace

InputManager::InputManager() : InputManager(std::make_unique<RegistryInputSource>()) {
    if (IDataListManager* registry = IDataListManager::getInstance()) {
        registry->initialize();
        registry->registerInputDataCallBack(this);
    }
}
InputManager::InputManager(std::unique_ptr<Source> source) : mSource(std::move(source)) {}
InputManager::~InputManager() = default;

// Fills a freshly reset slot from input id: titles from their library, video inputs with their port's
// settings, media-player clips with the thumbnail of their clip.
bool InputManager::fill(int id, tagInputItem& slot) {
    ListItemReaders::InputItemInfo input;
    if (!mSource->item(id, input))
        return false;
    slot.iInputID = input.id;
    slot.iType = input.type;
    slot.wstrName = input.name;
    ListItemReaders::LibraryTitleInfo title;
    bool titleFound = false;
    switch (input.type) {
    case TitleImage:
    case StillImage:
        slot.bIsNonTitle = false;
        if ((titleFound = mSource->titleImage(input.path, title))) {
            std::wstring folder = mSource->titleImagesFolder() + L"/";
            slot.wstrPath = folder + title.middleImagePath;
            slot.wstrTitlePath = folder + title.path;
            slot.wstrThumbnailPath = folder + title.thumbnailPath;
        }
        break;
    case TitleResource:
    case StillResource:
        slot.bIsNonTitle = false;
        if ((titleFound = mSource->titleResource(input.path, title))) {
            slot.wstrPath = title.middleImagePath;
            slot.wstrTitlePath = title.path;
            slot.wstrThumbnailPath = title.thumbnailPath;
            slot.wstrXmlPath = title.xmlPath;
        }
        break;
    case VideoInput: {
        slot.iPortNum = input.port;
        PortSettings settings = mSource->port(input.port);
        slot.iConnector = settings.connector;
        slot.iVideoFormat = settings.videoFormat;
        slot.iEmbeddedAudio = settings.embeddedAudio;
        slot.iRemoteControl = settings.remoteControl;
        const bool camera =
            settings.remoteControl >= kFirstRemoteCamera && settings.remoteControl <= kLastRemoteCamera;
        slot.iCameraKind = camera ? kRemoteCameraKind : 0;
        slot.iRemoteCamera = camera ? settings.remoteControl : -1;
        break;
    }
    case StreamingClip:
        slot.wstrPath = input.path;
        slot.wstrThumbnailPath = ClipThumbnails::ofStreamingClip(input.path);
        break;
    case RecordingClip:
        slot.wstrPath = input.path;
        break;
    case MovieClip:
        slot.wstrPath = input.path;
        slot.wstrThumbnailPath = ClipThumbnails::ofMovie(input.path);
        break;
    default:
        slot.iPortNum = input.port;
        slot.wstrThumbnailPath = input.thumbnail;
        slot.iRemoteCamera = -1;
        break;
    }
    if (titleFound) {
        slot.wstrTitleName = title.name;
        slot.fClip = title.clip;
        slot.fGain = title.gain;
        slot.fDensity = title.density;
        slot.wstrDetail = title.detail;
    }
    return true;
}

void InputManager::getInputList(int clientID) {
    if (!mClients.isRegistered(clientID) || !mSource->loaded() || !mSource->complete())
        return;
    int total = mSource->total();
    std::vector<int> order = svcmanagers::orderedIds(mSource->order(), total);
    auto whole = svcmanagers::answerWhole<SceneCommonDefine::tagItemParam<tagInputItem>>(
        clientID, total, mSlots, kPack,
        [&](int position, tagInputItem& slot) { return fill(order[position], slot); });
    SceneCommonDefine::tagInputDataListParam reply;
    reply.clientID = clientID;
    reply.items = std::move(whole.items);
    reply.count = static_cast<int>(reply.items.size());
    if (auto* callback = mClients.callbackOf(clientID))
        callback->getInputListCallBack(reply);
}

void InputManager::registerCallBack(IInputManagerCallBack* callback) {
    mClients.registerCallBack(callback, [](IInputManagerCallBack* cb, int id) { cb->getClientID(id); });
}

void InputManager::registerNotifyCallBack(_tagInputManagerNotify record) {
    mClients.registerNotify(record.clientID, record.notify);
}

void InputManager::unregisterCallBack(int clientID) {
    mClients.unregisterCallBack(clientID);
}

void InputManager::unregisterNotifyCallBack(int clientID) {
    mClients.unregisterNotify(clientID);
}

void InputManager::InputIsUpdate() {
    mClients.broadcast([](IInputManagerNotify* n) { n->onUpdateInput(); });
}

void InputManager::updateInputEdit(std::vector<int> itemIDs, int count, int dataSize) {
    mClients.broadcast([&](IInputManagerNotify* n) { n->updateInputEditNotify(itemIDs, count, dataSize); });
}

void InputManager::updateInputDelete(std::vector<int> itemIDs, int count, int dataSize) {
    mClients.broadcast([&](IInputManagerNotify* n) { n->updateInputDeleteNotify(itemIDs, count, dataSize); });
}

void InputManager::updateInputReplace(std::vector<int> itemIDs, int count, int dataSize) {
    mClients.broadcast(
        [&](IInputManagerNotify* n) { n->updateInputReplaceNotify(itemIDs, count, dataSize); });
}

void InputManager::updateInputName(SceneCommonDefine::tagSystemModifyInputName info) {
    mClients.broadcast([&](IInputManagerNotify* n) { n->updateInputNameNotify(info); });
}

void InputManager::updateInputConnect(SceneCommonDefine::tagSystemModifyConnect info) {
    mClients.broadcast([&](IInputManagerNotify* n) { n->updateInputConnectNotify(info); });
}

void InputManager::updateInputRemoteControl(SceneCommonDefine::tagSystemRemoteControl info) {
    mClients.broadcast([&](IInputManagerNotify* n) { n->updateInputRemoteControlNotify(info); });
}

void InputManager::updateInputEdit(SceneCommonDefine::tagCreateNewEditInfo info) {
    updateInputEdit(svcmanagers::editIds(info), info.count, info.dataSize);
}

void InputManager::updateInputDelete(SceneCommonDefine::tagCreateNewEditInfo info) {
    updateInputDelete(svcmanagers::editIds(info), info.count, info.dataSize);
}

void InputManager::updateInputReplace(SceneCommonDefine::tagCreateNewEditInfo info) {
    updateInputReplace(svcmanagers::editIds(info), info.count, info.dataSize);
}

void InputManager::removeInput(SceneCommonDefine::tagRemoveOption option) {
    if (!mClients.isRegistered(option.clientID) || !mSource->loaded())
        return;
    const int id = option.itemID;
    mSource->remove(id);
    for (int scene = kFirstScene; scene <= kLastScene && id <= kLastSceneInputID; ++scene) {
        ListItemReaders::SceneInputs uses;
        if (!mSource->sceneInputs(scene, uses))
            continue;
        ListItemReaders::SceneInputs marked = uses;
        if (uses.background == id)
            marked.background = kRemovedReference;
        if (uses.hasEffect && uses.fg1 == id)
            marked.fg1 = kRemovedReference;
        if (uses.hasEffect && uses.fg2 == id)
            marked.fg2 = kRemovedReference;
        if (marked.background != uses.background || marked.fg1 != uses.fg1 || marked.fg2 != uses.fg2)
            mSource->setSceneInputs(scene, marked);
    }
    mSource->saveScenes();
}

void InputManager::getTotalOfInputList(int clientID) {
    if (!mClients.isRegistered(clientID) || !mSource->loaded())
        return;
    int total = mSource->total();
    if (auto* callback = mClients.callbackOf(clientID))
        callback->getTotalOfInputListCallBack(total);
}

void InputManager::getInputListBatched(SceneCommonDefine::tagGetInputList request) {
    if (!mClients.isRegistered(request.clientID) || !mSource->loaded() || !mSource->complete())
        return;
    int total = mSource->total();
    std::vector<int> order = svcmanagers::orderedIds(mSource->order(), total);
    auto reply =
        svcmanagers::answerBatch(request, total, mSlots, kPack, [&](int position, tagInputItem& slot) {
            slot.iClientID = request.clientID;
            return fill(order[position], slot);
        });
    if (auto* callback = mClients.callbackOf(request.clientID))
        callback->getInputListBatchedCallBack(reply);
}

// Any panel may reorder the list: the order is not tied to a client.
void InputManager::setInputOrder(SceneCommonDefine::tagOptionSortList order) {
    if (!mSource->loaded())
        return;
    mSource->setOrder(svcmanagers::orderText(order.itemIDs));
}
