#include <svcmanagers/SourceManager.h>

#include <svcdata/IDataListManager.h>
#include <svcdata/IProjectAuxListManager.h>
#include <svcdata/IProjectInputListManager.h>
#include <svcdata/IProjectTitleListManager.h>
#include <svcdata/ISystemSetup.h>

#include <algorithm>

namespace {

using List = SourceManager::List;
using AddSourceDef::ADDSOURCESTATE;

constexpr int kVideoInputs = 6;
constexpr int kBlack = 6;
constexpr int kColorBar = 7;
const wchar_t kBlackName[] = L"Black";
const wchar_t kColorBarName[] = L"Color Bar";
const wchar_t kColorBarThumbnail[] = L"root/Resources/Projects/CurrentProject/ProjectResource/colorBar.png";

class RegistrySources : public SourceManager::Source {
public:
    bool setupLoaded() override { return setup() != nullptr; }
    std::wstring inputName(int index) override { return setup() ? setup()->getName(index) : std::wstring(); }
    int connector(int index) override { return setup() ? static_cast<int>(setup()->getConnector(index)) : 0; }
    bool loaded(List list) override {
        switch (list) {
        case List::Input:
            return inputs() != nullptr;
        case List::Aux:
            return auxes() != nullptr;
        default:
            return titles(list) != nullptr;
        }
    }
    int count(List list) override {
        if (!loaded(list))
            return 0;
        switch (list) {
        case List::Input:
            return inputs()->getInputCount();
        case List::Aux:
            return auxes()->getAuxCount();
        default:
            return titles(list)->getCount();
        }
    }
    std::string order(List list) override {
        if (!loaded(list))
            return std::string();
        switch (list) {
        case List::Input:
            return inputs()->getInputOrder();
        case List::Aux:
            return auxes()->getAuxOrder();
        default:
            return titles(list)->getOrder();
        }
    }
    std::vector<int> asStored(List list) override {
        return list == List::Input ? ProjectItemMakers::inputIdsAsStored(inputs())
                                   : ProjectItemMakers::auxIdsAsStored(auxes());
    }
    bool input(int id, ListItemReaders::InputItemInfo& out) override {
        return ListItemReaders::readInputItem(inputs(), id, out);
    }
    bool aux(int id, ListItemReaders::AuxItemInfo& out) override {
        return ListItemReaders::readAuxItem(auxes(), id, out);
    }
    bool title(List list, int id, SceneItemReaders::TitleInfo& out) override {
        return SceneItemReaders::readTitle(titles(list), id, out);
    }
    int add(const ProjectItemMakers::NewInput& item, int anchorId) override {
        return ProjectItemMakers::addInput(inputs(), item, anchorId);
    }
    int add(List list, const ProjectItemMakers::NewTitle& item, int anchorId) override {
        return ProjectItemMakers::addTitle(titles(list), item, anchorId);
    }
    int add(const ProjectItemMakers::NewAux& item, int anchorId) override {
        return ProjectItemMakers::addAux(auxes(), item, anchorId);
    }
    void save(List list) override {
        if (!loaded(list))
            return;
        switch (list) {
        case List::Input:
            inputs()->save();
            break;
        case List::Aux:
            auxes()->save();
            break;
        default:
            titles(list)->save();
            break;
        }
    }
    void announce(emSourceType kind) override {
        if (IDataListManager* r = registry())
            r->onAddSourceComplete(kind);
    }

private:
    static IDataListManager* registry() { return IDataListManager::getInstance(); }
    static ISystemSetup* setup() { return registry() ? registry()->getSystemSetupInstance() : nullptr; }
    static IProjectInputListManager* inputs() {
        return registry() ? registry()->getProjectInputSerializerInstance() : nullptr;
    }
    static IProjectAuxListManager* auxes() {
        return registry() ? registry()->getProjectAuxSerializerInstance() : nullptr;
    }
    static IProjectTitleListManager* titles(List list) {
        if (!registry() || (list != List::Title1 && list != List::Title2))
            return nullptr;
        return list == List::Title1 ? registry()->getProjectTitle1ListInstance()
                                    : registry()->getProjectTitle2ListInstance();
    }
};

emSourceType kindOf(List list) {
    switch (list) {
    case List::Input:
        return SourceType_Input;
    case List::Title1:
        return SourceType_Title1;
    case List::Title2:
        return SourceType_Title2;
    default:
        return SourceType_Aux;
    }
}

bool isPlayerInput(int type) {
    return type >= SceneCommonDefine::COMMON_INPUT_MEDIAPLAYER_STILL_IMAGE &&
           type <= SceneCommonDefine::COMMON_INPUT_MEDIAPLAYER_MOVIE;
}
bool isPlayerAux(int type) {
    return type >= SceneCommonDefine::AUX_MEDIAPLAYER_STILL_IMAGE &&
           type <= SceneCommonDefine::AUX_MEDIAPLAYER_MOVIE;
}
// Media-player kinds of the input list and the AUX list in step: inputs 6 to 10, AUX 8 to 12.
constexpr int kPlayerTypeStep =
    SceneCommonDefine::AUX_MEDIAPLAYER_STILL_IMAGE - SceneCommonDefine::COMMON_INPUT_MEDIAPLAYER_STILL_IMAGE;

} // namespace

SourceManager::SourceManager() : SourceManager(std::make_unique<RegistrySources>()) {
    if (IDataListManager* registry = IDataListManager::getInstance())
        registry->initialize();
}
SourceManager::SourceManager(std::unique_ptr<Source> source) : mSource(std::move(source)) {}
SourceManager::~SourceManager() = default;

void SourceManager::getSourceList(int clientID) {
    if (!mClients.isRegistered(clientID) || !mSource->setupLoaded())
        return;
    AddSourceDef::_tagSourceParam reply;
    for (int index = 0; index < kVideoInputs; ++index)
        reply.videoInputs.push_back({index, mSource->connector(index), mSource->inputName(index)});
    reply.internalSources = {{kBlackName, 0}, {kColorBarName, 1}};
    reply.videoInputCount = kVideoInputs;
    reply.internalSourceCount = 2;
    if (auto* callback = mClients.callbackOf(clientID))
        callback->getSourceListCallBack(reply);
}

// Whether the list holds the picked source already: black and colour bar by their kind, every source
// by its port; on the AUX list by the input id of the sources that stand for an input only (PGM, the
// clean output, titles and the media player carry no input, and the older stored form reads their
// missing input id as 0, the first video input's number).
bool SourceManager::taken(List list, int picked) {
    std::vector<int> order = svcmanagers::orderedIds(mSource->order(list), mSource->count(list));
    for (int id : order) {
        if (list == List::Input) {
            ListItemReaders::InputItemInfo in;
            if (mSource->input(id, in) &&
                ((picked == kBlack && in.type == SceneCommonDefine::COMMON_INPUT_BLACK) ||
                 (picked == kColorBar && in.type == SceneCommonDefine::COMMON_INPUT_COLORBAR) ||
                 in.port == picked))
                return true;
        } else if (list == List::Aux) {
            ListItemReaders::AuxItemInfo aux;
            if (mSource->aux(id, aux) &&
                ((picked == kBlack && aux.type == SceneCommonDefine::AUX_BLACK) ||
                 (picked == kColorBar && aux.type == SceneCommonDefine::AUX_COLORBAR) ||
                 (aux.type == SceneCommonDefine::AUX_INPUT && aux.inputId == picked)))
                return true;
        } else {
            SceneItemReaders::TitleInfo title;
            if (mSource->title(list, id, title) && title.port == picked)
                return true;
        }
    }
    return false;
}

// The new items follow the anchor in the order they were picked.
ADDSOURCESTATE SourceManager::addSources(List list, const AddSourceDef::_tagAddSourceSelectedParam& request) {
    const std::vector<int>& picked = request.sources;
    if (mSource->count(list) + static_cast<int>(picked.size()) > kListLimit)
        return AddSourceDef::ADDSOURCE_OVERFLOW;
    for (int number : picked)
        if (taken(list, number))
            return AddSourceDef::ADDSOURCE_EXISTS;
    int anchor = request.afterID;
    const List other = list == List::Title1 ? List::Title2 : List::Title1;
    for (int number : picked) {
        bool video = number >= 0 && number < kVideoInputs;
        std::wstring name = video                 ? mSource->inputName(number)
                            : number == kBlack    ? kBlackName
                            : number == kColorBar ? kColorBarName
                                                  : std::wstring();
        int id = -1;
        if (list == List::Input) {
            ProjectItemMakers::NewInput item;
            item.type = video                 ? SceneCommonDefine::COMMON_INPUT_INPUT
                        : number == kBlack    ? SceneCommonDefine::COMMON_INPUT_BLACK
                        : number == kColorBar ? SceneCommonDefine::COMMON_INPUT_COLORBAR
                                              : SceneCommonDefine::COMMON_INPUT_UNKNOW;
            item.port = number;
            item.name = name;
            if (number == kColorBar)
                item.thumbnail = kColorBarThumbnail;
            id = mSource->add(item, anchor);
        } else if (list == List::Aux) {
            ProjectItemMakers::NewAux item;
            item.type = number == kBlack      ? SceneCommonDefine::AUX_BLACK
                        : number == kColorBar ? SceneCommonDefine::AUX_COLORBAR
                                              : SceneCommonDefine::AUX_INPUT;
            item.inputId = video || number == kBlack || number == kColorBar ? number : -1;
            item.name = name;
            if (number == kColorBar)
                item.thumbnail = kColorBarThumbnail;
            id = mSource->add(item, anchor);
        } else {
            ProjectItemMakers::NewTitle item;
            item.type = SceneCommonDefine::TitleType_input;
            item.port = number;
            item.name = name;
            // A source keyed on both title layers keys alike: take the other layer's values.
            for (int otherId : svcmanagers::orderedIds(mSource->order(other), mSource->count(other))) {
                SceneItemReaders::TitleInfo title;
                if (mSource->title(other, otherId, title) &&
                    title.type == SceneCommonDefine::TitleType_input && title.port == number) {
                    item.info = title.info;
                    break;
                }
            }
            id = mSource->add(list, item, anchor);
        }
        if (id >= 0)
            anchor = id;
    }
    mSource->save(list);
    return AddSourceDef::ADDSOURCE_OK;
}

void SourceManager::addInputs(AddSourceDef::_tagAddSourceSelectedParam request) {
    auto* callback = mClients.callbackOf(request.clientID);
    if (!callback || !mSource->loaded(List::Input))
        return;
    ADDSOURCESTATE state = addSources(List::Input, request);
    callback->addInputsCallBack(state);
    if (state == AddSourceDef::ADDSOURCE_OK)
        mSource->announce(SourceType_Input);
}

void SourceManager::addTitle1(AddSourceDef::_tagAddSourceSelectedParam request) {
    auto* callback = mClients.callbackOf(request.clientID);
    if (!callback || !mSource->loaded(List::Title1) || !mSource->loaded(List::Title2))
        return;
    ADDSOURCESTATE state = addSources(List::Title1, request);
    callback->addTitlesCallBack(state);
    if (state == AddSourceDef::ADDSOURCE_OK)
        mSource->announce(SourceType_Title1);
}

void SourceManager::addTitle2(AddSourceDef::_tagAddSourceSelectedParam request) {
    auto* callback = mClients.callbackOf(request.clientID);
    if (!callback || !mSource->loaded(List::Title1) || !mSource->loaded(List::Title2))
        return;
    ADDSOURCESTATE state = addSources(List::Title2, request);
    callback->addTitlesCallBack(state);
    if (state == AddSourceDef::ADDSOURCE_OK)
        mSource->announce(SourceType_Title2);
}

void SourceManager::addAUXs(AddSourceDef::_tagAddSourceSelectedParam request) {
    auto* callback = mClients.callbackOf(request.clientID);
    if (!callback || !mSource->loaded(List::Aux))
        return;
    ADDSOURCESTATE state = addSources(List::Aux, request);
    callback->addAUXsCallBack(state);
    if (state == AddSourceDef::ADDSOURCE_OK)
        mSource->announce(SourceType_Aux);
}

// One media player per list, mirroring the one of the other list where there is one.
ADDSOURCESTATE SourceManager::addPlayer(List list, int anchorId) {
    if (mSource->count(list) + 1 > kListLimit)
        return AddSourceDef::ADDSOURCE_OVERFLOW;
    const bool toInputs = list == List::Input;
    for (int id : mSource->asStored(list)) {
        ListItemReaders::InputItemInfo in;
        ListItemReaders::AuxItemInfo aux;
        if (toInputs ? mSource->input(id, in) && isPlayerInput(in.type)
                     : mSource->aux(id, aux) && isPlayerAux(aux.type))
            return AddSourceDef::ADDSOURCE_EXISTS;
    }
    int inputType = SceneCommonDefine::COMMON_INPUT_MEDIAPLAYER_MOVIE;
    std::wstring name, path;
    for (int id : mSource->asStored(toInputs ? List::Aux : List::Input)) {
        ListItemReaders::InputItemInfo in;
        ListItemReaders::AuxItemInfo aux;
        if (toInputs && mSource->aux(id, aux) && isPlayerAux(aux.type)) {
            inputType = aux.type - kPlayerTypeStep, name = aux.name, path = aux.path;
            break;
        }
        if (!toInputs && mSource->input(id, in) && isPlayerInput(in.type)) {
            inputType = in.type, name = in.name, path = in.path;
            break;
        }
    }
    if (toInputs) {
        ProjectItemMakers::NewInput item;
        item.type = inputType, item.name = name, item.path = path;
        mSource->add(item, anchorId);
    } else {
        ProjectItemMakers::NewAux item;
        item.type = inputType + kPlayerTypeStep, item.name = name, item.path = path;
        mSource->add(item, anchorId);
    }
    mSource->save(list);
    return AddSourceDef::ADDSOURCE_OK;
}

void SourceManager::addMediaPlayer(AddSourceDef::_tagAddMediaPlayerSelectedParam request) {
    auto* callback = mClients.callbackOf(request.clientID);
    if (!callback || (request.target != 0 && request.target != 1))
        return;
    List list = request.target == 0 ? List::Input : List::Aux;
    if (!mSource->loaded(List::Input) || !mSource->loaded(List::Aux))
        return;
    ADDSOURCESTATE state = addPlayer(list, request.afterID);
    request.target == 0 ? callback->addInputsCallBack(state) : callback->addAUXsCallBack(state);
    if (state == AddSourceDef::ADDSOURCE_OK)
        mSource->announce(kindOf(list));
}

void SourceManager::registerCallBack(ISourceManagerCallBack* callback) {
    mClients.registerCallBack(callback, [](ISourceManagerCallBack* cb, int id) { cb->getClientID(id); });
}

void SourceManager::unregisterCallBack(int clientID) {
    mClients.unregisterCallBack(clientID);
}
