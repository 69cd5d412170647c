// Follows one request of the main panel from its arrival over ITitler to its end: what it was
// (create or edit, its target), asking the main window to show itself, the file names of the titles
// made meanwhile, and for a create request the result through ITitlerCallBack (the folder and the
// new names in the folder's display order). GUI thread only.
#pragma once

#include <titler/TitlerDefines.h>

#include <ITitler.h>

#include <QObject>
#include <QString>

#include <list>
#include <memory>
#include <string>
#include <vector>

class ArchiveController;

class EditContextController : public QObject {
    Q_OBJECT
public:
    static EditContextController* getInstance();
    static void clearInstance();
    ~EditContextController() override;

    void showTitlerCreate(_CALL_TITLER_TYPE type);
    void showTitlerEdit(_SHOW_TITLER_PARAMTER parameter);
    // Keeps the callback (the edit context owns it from then on), replacing and freeing the earlier one.
    void resultCallBack(ITitlerCallBack* callback);
    bool isCreateNew() const;
    bool isMainNeedMsg() const;
    void insertFilePath(std::wstring name);
    void deleteFilePath(std::wstring name);
    bool isNewCreateFile(std::wstring name) const;
    // Puts the recorded names in the folder's display order when the order lists all of them.
    void orderFilePathList(QString folder);
    // The names packed one after another as wide strings.
    static std::string packData(const std::vector<std::wstring>& names);
    static _CALLBACK_TITLER_PARAMTER packSendData(_CALL_TITLER_TYPE type, std::wstring path,
                                                  const std::vector<std::wstring>& names);
    void sentITitlerCallBack(std::wstring folder);
    // why: for the line written when a create of the main panel ends here without its result.
    void setITitlerNoCallBack(const char* why = "closed");

    int targetCode() const { return mTarget; }
    std::vector<std::wstring> newFileNames() const { return {mNames.begin(), mNames.end()}; }
    ITitlerCallBack* callback() const { return mCallback.get(); }

signals:
    void signalShowTitlerParameter(titler_paramter result);

private:
    EditContextController();

    std::unique_ptr<ITitlerCallBack> mCallback;
    bool mCreate = false;
    int mTarget = -1;
    std::list<std::wstring> mNames;
    std::unique_ptr<ArchiveController> mArchives;
};
