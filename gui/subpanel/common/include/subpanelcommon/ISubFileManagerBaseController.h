// The common face of the explorer, export and import controllers: the category lists, cancel and
// the titler window. A category a controller does not support is an operation that does nothing
// and returns null.
#pragma once

#include <payload/FileManagerDefine.h>

#include <QObject>

class SubPanelFactory;

class ISubFileManagerBaseController : public QObject {
    Q_OBJECT
public:
    virtual void initialize(SubPanelFactory* factory) = 0;
    virtual void getTitleResource() {}
    virtual void getMovieResource() {}
    virtual void getLogoResource() {}
    virtual void getRecodingResource() {}
    virtual void getStreamingResource() {}
    virtual void getProjectResource() {}
    virtual void getFontResource() {}
    virtual void getTitlerTemplateResource() {}
    virtual FileManagerDefine::_tagFileParam* getTitleData() { return nullptr; }
    virtual FileManagerDefine::_tagFileParam* getMovieData() { return nullptr; }
    virtual FileManagerDefine::_tagFileParam* getLogoData() { return nullptr; }
    virtual FileManagerDefine::_tagFileParam* getRecodingData() { return nullptr; }
    virtual FileManagerDefine::_tagFileParam* getStreamingData() { return nullptr; }
    virtual FileManagerDefine::_tagFileParam* getProjectData() { return nullptr; }
    virtual FileManagerDefine::_tagFileParam* getFontData() { return nullptr; }
    virtual FileManagerDefine::_tagFileParam* getTitlerTemplateData() { return nullptr; }
    virtual void doCancel() = 0;
    virtual FileManagerDefine::_tagCancelCallbackInfo* getDoCancelData() = 0;
    // Brings the titler's window up through the newest titler registration, when there is one.
    virtual void showTitler() = 0;

protected:
    virtual void unInitialize() = 0;

signals:
    void signalsGetTitleResourceOK();
    void signalsGetMovieResourceOK();
    void signalsGetLogoResourceOK();
    void signalsGetRecodingResourceOK();
    void signalsGetStreamingResourceOK();
    void signalsGetProjectResourceOK();
    void signalsGetFontResourceOK();
    void signalsGetTitlerTemplateResourceOK();
    void signalsDoCancelOK();
    void signalUpdateDateTimeData();
};
