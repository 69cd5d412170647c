// The add-source dialog: the box's built-in sources (six video inputs, black, colour bar) and their
// addition, or the media player's, to the project's input, title or AUX lists.
#pragma once

#include <svcmanagers/ListManagerCore.h>

#include "ISourceManager.h"
#include <payload/SceneCommonDefineNotices.h>
#include <svcdata/ListItemReaders.h>
#include <svcdata/ProjectItemMakers.h>
#include <svcdata/SceneItemReaders.h>

#include <memory>
#include <string>

class SourceManager : public ISourceManager {
public:
    // The lists sources are added to.
    enum class List { Input, Title1, Title2, Aux };
    // A list holds at most this many items.
    static constexpr int kListLimit = 99;

    // The project's lists and its system setup as this manager sees them.
    class Source {
    public:
        virtual ~Source() = default;
        virtual bool setupLoaded() = 0;
        // Name and connector of video input 0 to 5 in the system setup.
        virtual std::wstring inputName(int index) = 0;
        virtual int connector(int index) = 0;
        virtual bool loaded(List list) = 0;
        virtual int count(List list) = 0;
        virtual std::string order(List list) = 0;
        virtual std::vector<int> asStored(List list) = 0;
        virtual bool input(int id, ListItemReaders::InputItemInfo& out) = 0;
        virtual bool aux(int id, ListItemReaders::AuxItemInfo& out) = 0;
        virtual bool title(List list, int id, SceneItemReaders::TitleInfo& out) = 0;
        // Each gives the new item's id, -1 when the list refused it.
        virtual int add(const ProjectItemMakers::NewInput& item, int anchorId) = 0;
        virtual int add(List list, const ProjectItemMakers::NewTitle& item, int anchorId) = 0;
        virtual int add(const ProjectItemMakers::NewAux& item, int anchorId) = 0;
        virtual void save(List list) = 0;
        // Tells the data registry, which has the list's service tell its panels.
        virtual void announce(emSourceType kind) = 0;
    };

    SourceManager();
    explicit SourceManager(std::unique_ptr<Source> source);
    ~SourceManager() override;

    void getSourceList(int clientID) override;
    void addInputs(AddSourceDef::_tagAddSourceSelectedParam request) override;
    void addTitle1(AddSourceDef::_tagAddSourceSelectedParam request) override;
    void addTitle2(AddSourceDef::_tagAddSourceSelectedParam request) override;
    void addAUXs(AddSourceDef::_tagAddSourceSelectedParam request) override;
    void addMediaPlayer(AddSourceDef::_tagAddMediaPlayerSelectedParam request) override;
    void registerCallBack(ISourceManagerCallBack* callback) override;
    void unregisterCallBack(int clientID) override;

private:
    AddSourceDef::ADDSOURCESTATE addSources(List list,
                                            const AddSourceDef::_tagAddSourceSelectedParam& request);
    AddSourceDef::ADDSOURCESTATE addPlayer(List list, int anchorId);
    bool taken(List list, int picked);

    std::unique_ptr<Source> mSource;
    svcmanagers::ManagerClients<ISourceManagerCallBack> mClients;
};
