/*
 * Draws one scene of the list as a flat button row, with its picture on the left and its name on
 * the right. createItem picks the picture when the row is made: live video for an animated scene
 * without a thumbnail file, otherwise the still image. Both views can exist on mPicture later, and
 * resetWidget or replaceThumbnail decides which one is visible. The warning mark lives on the name
 * label and is raised by a missing file or by an input that does not respond. Looks are style
 * sheets chosen from the selected and focus states.
 */
#include <mainpanellists/SceneItemWidget.h>

#include <mainpanellists/SceneThumbnail.h>

#include <mainpanelvideo/GLVideoView.h>

#include <QApplication>
#include <QGLWidget>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>

namespace {
QString qs(const std::wstring& s) {
    return QString::fromStdWString(s);
}
} // namespace

SceneItemWidget::SceneItemWidget(QGLWidget* shareWidget, ISceneController::Scene scene, QFont* font,
                                 QWidget* parent)
    : VXBaseItemWidget(parent), mScene(std::move(scene)), mShareWidget(shareWidget), mFont(font) {
    setFixedSize(505, 139);
    setAutoFillBackground(true);
    // Flat: the plain looks' sheets name a background only, over which the platform style would
    // otherwise draw its button bevel.
    setFlat(true);
    setStyleSheet(SceneDef::ITEM_STYLE);
    createItem();
    connect(this, &VXBaseItemWidget::signalLostFocus, this, &SceneItemWidget::slotLostFocus);
}

SceneItemWidget::~SceneItemWidget() {
    // The children go before their parents: mWarning belongs to mName and mThumbView to mPicture,
    // so deleting a parent first would destroy them and leave these deletes working on dead
    // pointers. The graphics scene has no parent and a view does not own it, so it is deleted by
    // hand.
    if (mThumbScene) {
        mThumbScene->clear();
        delete mThumbScene;
    }
    delete mThumbView;
    delete mWarning;
    delete mName;
    if (mVideoView) {
        mVideoView->doneCurrent();
        delete mVideoView;
    }
    delete mPicture;
}

void SceneItemWidget::createItem() {
    // Without a scene the row stays bare, with no label, picture or views, so those pointers must
    // be tested before use.
    if (!mScene)
        return;
    const QString name = qs(mScene->wstrName);
    mName = new VXTextLabelWidget(name);
    mName->setFixedSize(262, 135);
    if (mFont) {
        mFont->setPixelSize(28);
        mName->setFont(*mFont);
        mName->setNameLabelFont(mFont);
    }
    mName->setName(name);
    mName->getNameLabel()->setFixedSize(256, 67);
    mName->getDescriptionLabel()->setFixedSize(256, 90);
    mName->getNameLabel()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // mName and mPicture must exist before the call below: the views are put on mPicture, and
    // updateWarningInfo can make its label only when mName is there.
    mPicture = new QWidget();
    mPicture->setFixedSize(SceneDef::kThumbWidth, SceneDef::kThumbHeight);
    // A live scene that still has its thumbnail file shows the file until the list replaces it.
    if (mScene->bIsAnimate && !SceneThumbnail::exists(mScene->wstrThumbnail))
        setVideoView();
    else
        setThumbnail();

    setChild(mPicture, ChildPosLeft);
    setChild(mName, ChildPosRight);
    // setParent puts a widget at the corner of its new parent, so the move has to come after it.
    mPicture->setParent(this);
    mPicture->move(3, 2);
    mName->setParent(this);
    mName->move(243, 0);
    mName->getNameLabel()->setParent(mName);
    mName->getNameLabel()->move(6, -15);
    mName->getDescriptionLabel()->move(6, 45);
    createWidget();
}

void SceneItemWidget::setSceneData(ISceneController::Scene scene) {
    mScene = std::move(scene);
    // A null scene is stored, so the id turns to -1, but the old picture and name stay on the row.
    if (!mScene)
        return;
    if (mScene->bIsAnimate)
        setVideoView();
    else
        setThumbnail();
    if (mName)
        mName->setName(qs(mScene->wstrName));
}

int SceneItemWidget::getSceneID() const {
    return mScene ? mScene->iSceneID : -1;
}

std::wstring SceneItemWidget::getFilePath() const {
    return mScene ? mScene->wstrThumbnail : std::wstring();
}

bool SceneItemWidget::getIsStill() const {
    return !mScene || !mScene->bIsAnimate;
}

int SceneItemWidget::getInputID() const {
    if (!mScene)
        return -1;
    return mScene->bIsEffectExist ? mScene->iBGInput : mScene->iInput;
}

void SceneItemWidget::setVideoID(int port) {
    if (!mVideoView)
        return;
    // Port 8 maps to 3 and the others are shifted by four, so port 2 becomes 6.
    mVideoView->setVideoID(port == 8 ? 3 : port + 4);
}

void SceneItemWidget::setVideoView() {
    if (!mVideoView && mPicture) {
        mVideoView = new GLVideoView(mPicture, mShareWidget, nullptr);
        mVideoView->setStyleSheet(SceneDef::VIDEO_STYLE);
        mVideoView->setFixedSize(SceneDef::kThumbWidth, SceneDef::kThumbHeight);
        mVideoView->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }
    if (mScene)
        updateWarningInfo(mScene->bIsFileWarningExist);
}

void SceneItemWidget::setThumbnail() {
    if (!mScene)
        return;
    updateWarningInfo(mScene->bIsFileWarningExist);
    QImage image(qs(mScene->wstrThumbnail));
    // A file that is missing or unreadable gives an empty image, and the row then shows a blank
    // picture instead of the former one.
    mThumbImage = image.isNull() ? QImage()
                                 : image.scaled(SceneDef::kThumbWidth, SceneDef::kThumbHeight,
                                                Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (mThumbScene && mThumbView) {
        mThumbScene->clear();
        mThumbScene->addPixmap(QPixmap::fromImage(mThumbImage));
    } else if (mPicture) {
        mThumbView = new QGraphicsView(mPicture);
        mThumbView->setStyleSheet(SceneDef::THUMBNAIL_STYLE);
        mThumbView->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        mThumbView->setFixedSize(SceneDef::kThumbWidth, SceneDef::kThumbHeight);
        mThumbView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        mThumbView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        mThumbScene = new QGraphicsScene();
        mThumbScene->addPixmap(QPixmap::fromImage(mThumbImage));
        mThumbView->setEnabled(false);
    }
    if (mThumbView) {
        mThumbView->setScene(mThumbScene);
        mThumbView->setSceneRect(0, 0, SceneDef::kThumbWidth, SceneDef::kThumbHeight);
    }
}

void SceneItemWidget::replaceThumbnail() {
    if (!mScene)
        return;
    setThumbnail();
    // The video is hidden although the scene is still animated; it stays so until resetWidget
    // shows it again.
    if (mScene->bIsAnimate && mVideoView) {
        mVideoView->hide();
        if (mThumbView)
            mThumbView->show();
    }
}

void SceneItemWidget::deleteThumbnail() {
    if (mScene)
        SceneThumbnail::remove(mScene->wstrThumbnail);
}

void SceneItemWidget::resetWidget() {
    // Updates are off during the switch, so a state with both views or neither is not painted.
    // With just one of them made there is nothing to switch.
    setUpdatesEnabled(false);
    if (mVideoView && mThumbView) {
        if (!getIsStill()) {
            mThumbView->hide();
            mVideoView->show();
        } else {
            mVideoView->hide();
            mThumbView->show();
        }
    }
    setUpdatesEnabled(true);
    repaint();
}

void SceneItemWidget::createWarningLabel() {
    if (mWarning || !mName)
        return;
    mWarning = new QLabel(mName);
    mWarning->setStyleSheet(SceneDef::WARNING_STYLE);
    mWarning->setGeometry(10, 50, 32, 32);
    mWarning->hide();
}

void SceneItemWidget::updateWarningInfo(bool show) {
    createWarningLabel();
    if (mWarning)
        mWarning->setVisible(show);
}

bool SceneItemWidget::warningShown() const {
    // isHidden tells whether the mark itself was hidden, so the answer holds even while the list
    // is not on screen.
    return mWarning && !mWarning->isHidden();
}

bool SceneItemWidget::concerns(int inputID) const {
    if (!mScene)
        return false;
    // iInput is not looked at while an effect exists; the background and both foreground inputs
    // count instead.
    if (mScene->bIsEffectExist)
        return inputID == mScene->iBGInput || inputID == mScene->iFGInput1 || inputID == mScene->iFGInput2;
    return inputID == mScene->iInput;
}

void SceneItemWidget::setNoResposeInfo(int inputID, bool needShow) {
    if (!concerns(inputID))
        return;
    // A missing file keeps its mark when the input responds again.
    updateWarningInfo(needShow || mScene->bIsFileWarningExist);
}

void SceneItemWidget::setSelectedState() {
    // The focus state is read at this moment, so a caller that changes it must do so first. The
    // selected flag itself is not touched.
    setStyleSheet(SceneDef::itemStyleSheet(true, getFocusState()));
}

void SceneItemWidget::setDefaultState() {
    setStyleSheet(SceneDef::itemStyleSheet(false, getFocusState()));
}

bool SceneItemWidget::getPopupWidgetState() const {
    QWidget* popup = QApplication::activePopupWidget();
    return popup && !popup->isHidden();
}

bool SceneItemWidget::getModalWidgetState() const {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && !modal->isHidden() && modal != window();
}

void SceneItemWidget::slotLostFocus() {
    // When the focus went to an open popup or to a modal dialog other than this window, the row
    // takes the focus state back and stays marked.
    if (getModalWidgetState() || getPopupWidgetState()) {
        setFocusState(true);
        return;
    }
    if (isSelected())
        setSelectedState();
    else
        setDefaultState();
}

void SceneItemWidget::changeSystemLanguage() {
    if (!mName || !mScene)
        return;
    if (mFont) {
        mFont->setPixelSize(28);
        mName->setNameLabelFont(mFont);
    }
    mName->setName(qs(mScene->wstrName));
}

void SceneItemWidget::TimeReset() {
    if (mName)
        mName->ResetTime();
}

VXBaseItemWidget* SceneItemWidget::clone() {
    auto* copy = new SceneItemWidget(mShareWidget, mScene, mFont, parentWidget());
    // The id is copied as the view holds it; passing it through the row's own setVideoID would
    // shift it a second time.
    if (mVideoView && copy->mVideoView)
        copy->mVideoView->setVideoID(mVideoView->getVideoID());
    copy->setFocusState(getFocusState());
    if (isSelected())
        copy->setSelectedState();
    else
        copy->setDefaultState();
    return copy;
}
