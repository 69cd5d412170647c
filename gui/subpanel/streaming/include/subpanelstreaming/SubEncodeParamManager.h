// The sub panel's copy of the back-end's streaming encode presets (33, callback 34): registers, fetches
// the whole list, replaces its copy on every reply and says so with signalUpdateEncodeData(). It never
// edits a preset. Owned by the streaming controller; GUI thread only (the adapter re-posts the replies).
#pragma once

#include <IEncodeParamManager.h>

#include <payload/LAStreamingDefine.h>

#include <QList>
#include <QObject>

class SubPanelFactory;

class SubEncodeParamManager : public QObject, public IEncodeParamManagerCallBack {
    Q_OBJECT
public:
    SubEncodeParamManager();
    ~SubEncodeParamManager() override;

    void setSubPanelFactory(SubPanelFactory* factory);
    // Asks for the list again (the name is the interface's own).
    void gerEncodeParam();
    // The presets in the order the back-end sent them; valid for the cache's lifetime.
    QList<LAStreamingDefine::_tagEncodeParam>* getEncodeParamData() { return &mList; }
    int clientID() const { return mClientID; }

    // IEncodeParamManagerCallBack
    void getClientID(int clientID) override;
    void getEncodeParamListCallBack(LAStreamingDefine::_tagEncodeParamList list) override;
    void createEncodeParamCallBack(LAStreamingDefine::_tagEncodeParam) override {}
    void saveEncodeParamCallBack(LAStreamingDefine::_tagEncodeParam) override {}

    // The presets a packed list holds, read in order; reading stops at the count or at the first entry
    // that is cut short or not of its form (what came before it is kept).
    static QList<LAStreamingDefine::_tagEncodeParam> decode(const std::string& packed, int count);

signals:
    void signalUpdateEncodeData();

private:
    IEncodeParamManager* mProxy = nullptr; // the factory's
    int mClientID = -1;
    QList<LAStreamingDefine::_tagEncodeParam> mList;
};
