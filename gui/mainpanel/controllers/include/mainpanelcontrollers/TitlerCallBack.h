// The main panel's end of the titler link: the titler's service (117, served by the titler process)
// opens the titler to create or edit a title and shows its mask layers; its callback (118) brings
// the archives of a title created there, which go to the controller of the list that asked: title
// layer 1 or 2, AUX or inputs.
#pragma once

#include <payload/AddSourceDef.h>

#include <ITitler.h>

#include <QObject>

#include <string>
#include <vector>

class MainPanelFactory;

// The target of a creation.
enum _CALL_TITLER_TYPE : int {
    CALL_TITLER_TITLE1 = 0,
    CALL_TITLER_TITLE2 = 1,
    CALL_TITLER_AUX = 2,
    CALL_TITLER_INPUT = 3
};

// The layer (0 title 1, 1 title 2) and the XML path of a title to edit.
struct _SHOW_TITLER_PARAMTER {
    int layer = 0;
    std::wstring xmlPath;
};

// The archive paths of the titles the titler made, in its order; the receiver's own copy.
struct VECTOR_STRING {
    std::vector<AddSourceDef::_tagName> paths;
    int length = -1; // bytes of the packed paths
    int count = -1;
};

struct _CALLBACK_TITLER_PARAMTER {
    int target = -1;
    std::wstring folderPath;
    VECTOR_STRING pathList;
};

class TitlerCallBack : public QObject, public ITitlerCallBack {
    Q_OBJECT
public:
    static TitlerCallBack* getInstance();
    static void clearInstance();
    ~TitlerCallBack() override;

    // Connects to the titler once; a later call after a failed one tries again.
    void initialize(MainPanelFactory* factory);
    void IFinishTitlerCreateCallback(std::wstring) {}
    void finishTitlerCreateCallback(const _CALLBACK_TITLER_PARAMTER& p);
    void showTitlerCreate(_CALL_TITLER_TYPE target);
    void showTitlerEdit(const _SHOW_TITLER_PARAMTER& p);
    void showDialogMaskWidget(bool show);
    void showMessageMaskWidget(bool show);

    // The titler's callback frame.
    void finishTitlerCreateCallback(int target, std::wstring folderPath,
                                    std::vector<AddSourceDef::_tagName> paths, int length,
                                    int count) override;

signals:
    void signalTitle1CreateNewCallBack(std::wstring path, VECTOR_STRING pathlist);
    void signalTitle2CreateNewCallBack(std::wstring path, VECTOR_STRING pathlist);
    void signalAuxCreateNewCallBack(std::wstring path, VECTOR_STRING pathlist);
    void signalInputCreateNewCallBack(std::wstring path, VECTOR_STRING pathlist);

private:
    TitlerCallBack() = default;

    ITitler* mTitler = nullptr;
    bool mFirstInitialize = true;
};
