// The media-file dialog: the title images, titler titles and logos of the libraries offered in pages,
// their addition to the project's AUX, title, input and logo lists, and new titler titles placed
// straight into a list.
#pragma once

#include <svcmanagers/ListManagerCore.h>

#include "IMediaFileManager.h"
#include <payload/SceneCommonDefineNotices.h>
#include <svcdata/MediaLibraryNodes.h>

#include <memory>
#include <string>

class MediaFileManager : public IMediaFileManager {
public:
    enum class Target { Aux, Title1, Title2, Input, Logo1, Logo2 };
    // What a new list item is made from.
    enum class Kind { TitleImage, TitleResource, Logo };

    struct NewItem {
        Kind kind = Kind::TitleImage;
        std::wstring name;
        std::wstring path; // relative to its library folder
    };
    struct ArchiveInfo {
        std::wstring name;
        std::wstring path; // the archive file
    };

    // The project's lists and the libraries as this manager sees them.
    class Source {
    public:
        virtual ~Source() = default;
        virtual bool loaded(Target target) = 0;
        virtual int count(Target target) = 0;
        // The paths of the list's items that a picked library item can be (input list: titles only).
        virtual std::vector<std::wstring> itemPaths(Target target) = 0;
        virtual std::vector<MediaLibraryNodes::Node> titleNodes() = 0;
        virtual std::vector<MediaLibraryNodes::Node> logoNodes() = 0;
        virtual std::wstring titleImagesFolder() = 0;
        virtual std::wstring titleResourcesFolder() = 0;
        virtual std::wstring logosFolder() = 0;
        // The new item's id, -1 when the list refused it.
        virtual int add(Target target, const NewItem& item, int anchorId) = 0;
        virtual void save(Target target) = 0;
        virtual void announce(emSourceType kind) = 0;
        // The archive of each name in the folder that loads.
        virtual std::vector<ArchiveInfo> loadArchives(const std::wstring& folder,
                                                      const std::vector<std::wstring>& names) = 0;
    };

    MediaFileManager();
    explicit MediaFileManager(std::unique_ptr<Source> source);
    ~MediaFileManager() override;

    void getAUXResources(AddSourceDef::_tagMediaFileAddNumParam request) override;
    void initializeAuxList(int clientID) override;
    void addToAUXs(AddSourceDef::_tagAddMediaFileSelectedParam request) override;
    void getLogoResources(AddSourceDef::_tagMediaFileAddNumParam request) override;
    void initializeLogoList(int clientID) override;
    void addToLogo1(AddSourceDef::_tagAddMediaFileSelectedParam request) override;
    void addToLogo2(AddSourceDef::_tagAddMediaFileSelectedParam request) override;
    void getTitleResources(AddSourceDef::_tagMediaFileAddNumParam request) override;
    void initializeTitleList(int clientID) override;
    void addToTitle1(AddSourceDef::_tagAddMediaFileSelectedParam request) override;
    void addToTitle2(AddSourceDef::_tagAddMediaFileSelectedParam request) override;
    void getInputResources(AddSourceDef::_tagMediaFileAddNumParam request) override;
    void initializeInputList(int clientID) override;
    void addToInput(AddSourceDef::_tagAddMediaFileSelectedParam request) override;
    void registerCallBack(IMediaFileManagerCallBack* callback) override;
    void registerNotify(_tagMediaFileManagerNotify record) override;
    void unregisterCallBack(int clientID) override;
    void unregisterNotify(int clientID) override;
    void creatNewTitlerInTitle1(AddSourceDef::_tagCreateNewTitlerParam request) override;
    void creatNewTitlerInTitle2(AddSourceDef::_tagCreateNewTitlerParam request) override;
    void creatNewTitlerInAux(AddSourceDef::_tagCreateNewTitlerParam request) override;
    void creatNewTitlerInInput(AddSourceDef::_tagCreateNewTitlerParam request) override;

private:
    // One offered list: its nodes in wire form and the library items behind them.
    struct Offer {
        std::vector<AddSourceDef::_tagMediaFileNode> wire;
        std::vector<MediaLibraryNodes::Node> nodes;
    };
    void build(Offer& offer, bool logos);
    AddSourceDef::_tagMediaFileInfoParam page(Offer& offer,
                                              const AddSourceDef::_tagMediaFileAddNumParam& request);
    AddSourceDef::_tagAddMediaFileStatusParam add(Target target,
                                                  const AddSourceDef::_tagAddMediaFileSelectedParam& request);
    AddSourceDef::ADDSOURCESTATE addTitlers(Target target,
                                            const AddSourceDef::_tagCreateNewTitlerParam& request);
    void offered(int clientID, Offer& offer, bool logos, void (IMediaFileManagerCallBack::*reply)(int));
    void paged(const AddSourceDef::_tagMediaFileAddNumParam& request, Offer& offer, bool logos,
               void (IMediaFileManagerCallBack::*reply)(AddSourceDef::_tagMediaFileInfoParam));
    void added(const AddSourceDef::_tagAddMediaFileSelectedParam& request, Target target,
               void (IMediaFileManagerCallBack::*reply)(AddSourceDef::_tagAddMediaFileStatusParam));
    void created(const AddSourceDef::_tagCreateNewTitlerParam& request, Target target,
                 void (IMediaFileManagerCallBack::*reply)(AddSourceDef::ADDSOURCESTATE));

    std::unique_ptr<Source> mSource;
    svcmanagers::ManagerClients<IMediaFileManagerCallBack, IMediaFileManagerNotify> mClients;
    Offer mTitles;
    Offer mLogos;
};
