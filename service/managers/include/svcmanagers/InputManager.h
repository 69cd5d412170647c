// The panels' read and edit of the current project's input list: the inputs in display order with
// their titles and port settings, removal, the display order, and the relay of input changes to
// every panel registered for notices.
#pragma once

#include <svcmanagers/ListManagerCore.h>

#include "IInputManager.h"
#include <svcdata/IListManagerNotices.h>
#include <svcdata/ListItemReaders.h>

#include <memory>
#include <string>

class InputManager : public IInputManager, public IInputManagerNotices {
public:
    // The settings of one input port in the project's system setup.
    struct PortSettings {
        int connector = -1;
        int videoFormat = -1;
        int embeddedAudio = -1;
        int remoteControl = 0;
    };

    // The project's input list, its scenes, its system setup and the title libraries as this manager
    // sees them.
    class Source {
    public:
        virtual ~Source() = default;
        // The input list is loaded; the lists need the system setup and both title libraries too.
        virtual bool loaded() = 0;
        virtual bool complete() = 0;
        virtual int total() = 0;
        virtual std::string order() = 0;
        virtual bool item(int id, ListItemReaders::InputItemInfo& out) = 0;
        virtual bool titleResource(const std::wstring& path, ListItemReaders::LibraryTitleInfo& out) = 0;
        virtual bool titleImage(const std::wstring& path, ListItemReaders::LibraryTitleInfo& out) = 0;
        virtual std::wstring titleImagesFolder() = 0;
        virtual PortSettings port(int port) = 0;
        // Deletes the input and saves the list.
        virtual void remove(int id) = 0;
        // Stores the order text and saves the list.
        virtual void setOrder(const std::string& text) = 0;
        virtual bool sceneInputs(int sceneId, ListItemReaders::SceneInputs& out) = 0;
        virtual void setSceneInputs(int sceneId, const ListItemReaders::SceneInputs& in) = 0;
        virtual void saveScenes() = 0;
    };

    // Served on the back-end: reads the data registry and takes its input-change notices.
    InputManager();
    explicit InputManager(std::unique_ptr<Source> source);
    ~InputManager() override;

    void getInputList(int clientID) override;
    void registerCallBack(IInputManagerCallBack* callback) override;
    void registerNotifyCallBack(_tagInputManagerNotify record) override;
    void unregisterCallBack(int clientID) override;
    void unregisterNotifyCallBack(int clientID) override;
    void InputIsUpdate() override;
    void updateInputEdit(std::vector<int> itemIDs, int count, int dataSize) override;
    void updateInputDelete(std::vector<int> itemIDs, int count, int dataSize) override;
    void updateInputReplace(std::vector<int> itemIDs, int count, int dataSize) override;
    void updateInputName(SceneCommonDefine::tagSystemModifyInputName info) override;
    void updateInputConnect(SceneCommonDefine::tagSystemModifyConnect info) override;
    void updateInputRemoteControl(SceneCommonDefine::tagSystemRemoteControl info) override;
    void removeInput(SceneCommonDefine::tagRemoveOption option) override;
    void getTotalOfInputList(int clientID) override;
    void getInputListBatched(SceneCommonDefine::tagGetInputList request) override;
    void setInputOrder(SceneCommonDefine::tagOptionSortList order) override;

    // The data registry's notices, relayed as the panels' own requests are.
    void updateInputEdit(SceneCommonDefine::tagCreateNewEditInfo info) override;
    void updateInputDelete(SceneCommonDefine::tagCreateNewEditInfo info) override;
    void updateInputReplace(SceneCommonDefine::tagCreateNewEditInfo info) override;

private:
    bool fill(int id, SceneCommonDefine::tagInputItem& slot);

    std::unique_ptr<Source> mSource;
    svcmanagers::ManagerClients<IInputManagerCallBack, IInputManagerNotify> mClients;
    svcmanagers::StagingSlots<SceneCommonDefine::tagInputItem> mSlots;
};
