// One row of the main panel's input list: the input's live picture (or its still), its name and a
// description (format state, remote camera state, file state), and a frame and background that show
// focus, selection and the PGM/NEXT tally.
#pragma once

#include <mainpanellists/InputDef.h>
#include <mainpanellists/ListControllers.h>

#include <vxtoolkit/VXBaseItemWidget.h>
#include <vxtoolkit/VXTextLabelWidget.h>

#include <mainpanelshell/MessageTypes.h>

#include <payload/SceneCommonDefine.h>

#include <QImage>
#include <QMap>
#include <QVector>

// A row pairs one input record with the widgets that draw it. The record comes in through the
// constructor or setInputItemData, while camera and format news arrives through separate methods
// and is kept as lists of texts, which the accessors return by value. The controller pointer
// starts null and is const, so the row can make only const calls through it. The static predicates
// judge a bare record, so they can be asked without a row.
class GLVideoView;
class QGLWidget;
class QGraphicsScene;
class QGraphicsView;

class InputItemWidget : public VXBaseItemWidget {
    Q_OBJECT
public:
    // The row holds the controller's handle of its record, which stays valid through a refresh.
    InputItemWidget(QGLWidget* shareWidget, IUIInputController::Input data, QFont* font, QWidget* parent);
    ~InputItemWidget() override;

    void setController(const IUIInputController* controller);
    void setInputItemData(IUIInputController::Input data);
    SceneCommonDefine::tagInputItem* getInputData() const { return mData; }
    int getInputID() const;
    int getPortNum() const;
    // mVideoView starts null, and a row may show a still instead of a live picture, so test the
    // result before using it.
    GLVideoView* getGlVideoView() const { return mVideoView; }
    bool getIsStill() const;
    VXBaseItemWidget* clone() override;
    // Does nothing: a font passed here does not replace the one in mFont.
    void changeInputLanguageFont(QFont*) {}

    // With pgm true the question is about the PGM mark, with false about NEXT.
    bool isTallyTarget(bool pgm) const;
    void setItemDefaultStyle();
    void setItemSelectedStyle();
    void setThumbnail();
    void updateDescription();
    void setVideoFormatInfo(QString text);
    void setName(std::wstring name);
    void setInputName();
    void changeSystemLanguage();
    void changeSystemLanguageForCamStatus();

    void setInitCamStatus();
    void setNoResponseState();
    void clearCamStatus();
    void showCamInitStatus(int camID);
    void updateCamStatusAfterInit(int camID, bool connected);
    void closeCamInitStatus(int camID, bool connected);
    void updateCamStatus(int camID, bool connected);
    void updateCamStatusWhenConnectCome(int camID, bool connected);
    void setCameraesConnectStatus(QMap<int, bool> map);
    void camStatusPush();
    bool connectCam(int camID);

    // Kinds of input, as the row tells them apart.
    static bool isMediaPlayer(const SceneCommonDefine::tagInputItem* d);
    static bool isLive(const SceneCommonDefine::tagInputItem* d);
    static bool isStillPicture(const SceneCommonDefine::tagInputItem* d);
    static bool isTitleResource(const SceneCommonDefine::tagInputItem* d);
    static bool isRemoteCamera(const SceneCommonDefine::tagInputItem* d);
    static bool stillFileMissing(const SceneCommonDefine::tagInputItem* d);

    VXTextLabelWidget* label() const { return mLabel; }
    QVector<QString> cameraStatusTexts() const { return mCamStatus; }
    QVector<QString> videoFormatTexts() const { return mFormat; }

signals:
    // Carries an input ID, whereas the camera methods above take a camera ID. Both are plain
    // integers, so the compiler does not catch a mix-up.
    void signalsInputNoRespose(int32_t inputID, bool needShow);

public slots:
    void slotLostFocus();
    void slotCloseMessage(MessageDefine::tagCloseParam closeParam);

private:
    void createUI();
    void CreateInputUIData();
    void CreateInputUI();
    void connectSignalSlot();
    bool getPopupWidgetState() const;
    bool getModalWidgetState() const;
    QString shownName() const;
    void layoutLabel();
    void showMissingFile();
    void showMediaDescription();
    void fillScene();
    void setCamStatus(const QString& text, bool needShow);
    QFont* font28();

    const IUIInputController* mController = nullptr;
    // Keeps the record behind mData alive. The two must change together: a new handle with the old
    // mData could leave that pointer aimed at a freed record.
    IUIInputController::Input mHold;
    SceneCommonDefine::tagInputItem* mData = nullptr;
    QGLWidget* mShareWidget = nullptr;
    GLVideoView* mVideoView = nullptr;
    QGraphicsView* mThumbView = nullptr;
    QWidget* mLeft = nullptr;
    VXTextLabelWidget* mLabel = nullptr;
    QGraphicsScene* mScene = nullptr;
    QFont* mFont = nullptr;
    QImage mThumb;
    QVector<QString> mCamStatus;
    QVector<QString> mFormat;
    bool mCamInitializing = false;
    bool mWaitingMessage = false;
    // Camera ID to connected state, so an entry of 3 with true means camera 3 is connected.
    // Reading a missing ID with operator[] on this non-const map would insert it as false; value()
    // leaves the map unchanged.
    QMap<int, bool> mConnect;
};
