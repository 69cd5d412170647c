// One row of the main panel's scene list: the scene's still thumbnail or, for a live scene without a
// thumbnail file, a live view of its input; its name; a warning mark when a source is missing or does
// not respond; and the looks for the selected scene and the row being worked on. The row reads the
// scene controller's record through a shared handle and never changes it.
#pragma once

#include <mainpanellists/SceneDef.h>

#include <vxtoolkit/VXBaseItemWidget.h>
#include <vxtoolkit/VXTextLabelWidget.h>

#include <mainpanelcontrollers/ISceneController.h>

#include <QImage>

class GLVideoView;
class QGLWidget;
class QGraphicsScene;
class QGraphicsView;
class QLabel;

class SceneItemWidget : public VXBaseItemWidget {
    Q_OBJECT
public:
    SceneItemWidget(QGLWidget* shareWidget, ISceneController::Scene scene, QFont* font, QWidget* parent);
    ~SceneItemWidget() override;

    SceneCommonDefine::tagSceneItem* getSceneData() const { return mScene.get(); }
    ISceneController::Scene getSceneHandle() const { return mScene; }
    void setSceneData(ISceneController::Scene scene);
    int getSceneID() const;
    std::wstring getFilePath() const;
    bool getIsStill() const;
    int getInputID() const;
    GLVideoView* getVideoView() const { return mVideoView; }
    // Port from the scene controller's getPortNumByInputID: 8 is the media player (3), others port + 4.
    void setVideoID(int port);

    void setVideoView();
    void setThumbnail();
    void replaceThumbnail();
    void deleteThumbnail();
    void resetWidget();
    void updateWarningInfo(bool show);
    void setNoResposeInfo(int inputID, bool needShow);
    void setSelectedState();
    void setDefaultState();
    void changeSystemLanguage();
    void TimeReset();
    VXBaseItemWidget* clone() override;

    // Inspection for the list and the tests.
    VXTextLabelWidget* label() const { return mName; }
    QLabel* warningLabel() const { return mWarning; }
    bool warningShown() const;
    QGraphicsView* thumbnailView() const { return mThumbView; }
    const QImage& thumbnailImage() const { return mThumbImage; }

public slots:
    void slotLostFocus();

private:
    void createItem();
    void createWarningLabel();
    bool getPopupWidgetState() const;
    bool getModalWidgetState() const;
    bool concerns(int inputID) const;

    ISceneController::Scene mScene;
    QGLWidget* mShareWidget = nullptr;
    GLVideoView* mVideoView = nullptr;
    QGraphicsView* mThumbView = nullptr;
    QWidget* mPicture = nullptr;
    VXTextLabelWidget* mName = nullptr;
    QGraphicsScene* mThumbScene = nullptr;
    QFont* mFont = nullptr;
    QImage mThumbImage;
    QLabel* mWarning = nullptr;
};
