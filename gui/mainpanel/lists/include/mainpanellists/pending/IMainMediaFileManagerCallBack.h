// The media-file callback as the lists and the media-file dialog use it, declared here until the
// controllers' own header exists (the lists' CMakeLists.txt then takes that one). Owner of this seam:
// the media-file controller; this copy goes when it lands.
#pragma once

#include <payload/AddSourceDef.h>

#include <QObject>

using AddSourceDef::ADDSOURCESTATE;

class IMainMediaFileManagerCallBack : public QObject {
    Q_OBJECT
public:
    static IMainMediaFileManagerCallBack* getInstance();

    virtual int getCurrentClientID() = 0;
    virtual void getInputResource() = 0;
    virtual void getTitleResource() = 0;
    virtual void getLogoResource() = 0;
    virtual AddSourceDef::_tagMediaFileInfoParam* getInputData() = 0;
    virtual AddSourceDef::_tagMediaFileInfoParam* getTitleData() = 0;
    virtual AddSourceDef::_tagMediaFileInfoParam* getLogoData() = 0;
    virtual void addInputs(int position, bool acceptExisting, bool acceptOverLimit, int* ids, int count) = 0;
    virtual void addTitle1(int position, bool acceptExisting, bool acceptOverLimit, int* ids, int count) = 0;
    virtual void addTitle2(int position, bool acceptExisting, bool acceptOverLimit, int* ids, int count) = 0;
    virtual void addLogo1(int position, bool acceptExisting, bool acceptOverLimit, int* ids, int count) = 0;
    virtual void addLogo2(int position, bool acceptExisting, bool acceptOverLimit, int* ids, int count) = 0;
    virtual void addAUXs(int position, bool acceptExisting, bool acceptOverLimit, int* ids, int count) = 0;
    virtual AddSourceDef::_tagAddMediaFileStatusParam* getTagAddMediaFileStatusParam() = 0;
    virtual AddSourceDef::_tagMediaFileUpdateFileID* getUpdateFileIDNotify() = 0;
    virtual void addMediaFileStart() = 0;
    virtual void addMediaFileFinished() = 0;

signals:
    void signalsGetInputResourceOK();
    void signalsGetTitleResourceOK();
    void signalsGetLogoResourceOK();
    void signalsAddInputResult(ADDSOURCESTATE state);
    void signalsAddTitleResult(ADDSOURCESTATE state);
    void signalsAddLogoResult(ADDSOURCESTATE state);
    void signalsAddAUXResult(ADDSOURCESTATE state);
    void signalUpdateFileIDNotify();
};
