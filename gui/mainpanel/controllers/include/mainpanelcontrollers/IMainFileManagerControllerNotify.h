// The main panel's listener on the file library's import, export and delete jobs.
#pragma once

#include <payload/FileManagerDefine.h>

#include <QObject>

// Pairs three signals without arguments, one per kind of job, with three getters for the details,
// so a slot must call the getter of the same kind.
class MainPanelFactory;

class IMainFileManagerControllerNotify : public QObject {
    Q_OBJECT
public:
    static IMainFileManagerControllerNotify* getInstance();
    static void clearInstance();

    virtual void initialize(MainPanelFactory* factory) = 0;
    virtual FileManagerDefine::_tagDeleteNotify* getDeleteNotify() = 0;
    virtual FileManagerDefine::_tagExportNotify* getExportNotify() = 0;
    virtual FileManagerDefine::_tagImportNotify* getImportNotify() = 0;
    // Cancel, pause and resume take no job id, so a caller cannot choose between jobs.
    virtual void doCancel() = 0;
    virtual void doPause() = 0;
    virtual void doResume() = 0;

signals:
    void signalsFileManagerDeleteNotify();
    void signalsFileManagerExportNotify();
    void signalsFileManagerimportNotify();
};
