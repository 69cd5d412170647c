#include <subpanelmediaplayer/MediaPlayerOpenDialog.h>

#include <subpanelmediaplayer/MediaPlayerOpenFileListWidget.h>
#include <subpanelmediaplayer/SubMediaPlayerController.h>

#include <vxtoolkit/VXButtons.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <cstring>

namespace {

const QString WIDGET_IMAGE1 =
    QStringLiteral("Pane_Tab/Pane_2_Upper_Left Pane_Tab/Pane_2_Upper_Center Pane_Tab/Pane_2_Upper_Right "
                   "Pane_Tab/Pane_2_Bottom_Left "
                   "Pane_Tab/Pane_2_Bottom_Center Pane_Tab/Pane_2_Bottom_Right Pane_Tab/Pane_2_Middle_Left "
                   "Pane_Tab/Pane_2_Middle_Center Pane_Tab/Pane_2_Middle_Right ");
const QString WIDGET_IMAGE2 =
    QStringLiteral("base_dialog/dialog_base_Upper_Left base_dialog/dialog_base_Upper_Center "
                   "base_dialog/dialog_base_Upper_Right "
                   "base_dialog/dialog_base_bottom_Left base_dialog/dialog_base_bottom_Center "
                   "base_dialog/dialog_base_bottom_Right "
                   "base_dialog/dialog_base_Middle_Left base_dialog/dialog_base_Middle_Center "
                   "base_dialog/dialog_base_Middle_Right ");
const QString kButtonSkin =
    QStringLiteral("SubButtons:Button_48_Rest_Left:Button_48_Rest_Center:Button_48_Rest_Right:Button_48_"
                   "Pressed_Left:Button_48_"
                   "Pressed_Center:Button_48_Pressed_Right:Button_48_Disabled_Left:Button_48_Disabled_Center:"
                   "Button_48_Disabled_"
                   "Right:Button_48selected_Rest_Left:Button_48selected_Rest_Center:Button_48selected_Rest_"
                   "Right:Button_48selected_"
                   "Pressed_Left:Button_48selected_Pressed_Center:Button_48selected_Pressed_Right:Button_"
                   "48selected_Disabled_Left:"
                   "Button_48selected_Disabled_Center:Button_48selected_Disabled_Right");
const QString kLabelStyle = QStringLiteral("QLabel{color: rgb(220, 220, 220);}");
constexpr int kThumbW = 240;
constexpr int kThumbH = 135;
constexpr int kThumbBytes = kThumbW * kThumbH * 4;
constexpr int kShownNotRemembered = 100000;

} // namespace

MediaPlayerOpenDialog::MediaPlayerOpenDialog(QFont* font, QWidget* parent)
    : VXDialog(parent, true, false), mListFont(font), mLabelFont(font),
      mThumbnail(new unsigned char[kThumbBytes]) {
    setFixedSize(1106, 682);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    std::memset(mThumbnail.get(), 0, kThumbBytes);

    mContent = new QWidget(this);
    mContent->setFixedSize(1086, 662);
    mContent->move(10, 10);
    setFont();

    mTitle = new QLabel(tr("Open"), mContent);
    mTitle->move(23, 23);
    mTitle->setFixedSize(240, 24);
    mTitle->setFont(*mLabelFont);
    mTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mTitle->setIndent(4);
    mTitle->setContentsMargins(-3, 0, 0, 0);
    mTitle->setStyleSheet(kLabelStyle);

    auto button = [&](const QString& text, int x, int y, int w, Qt::Alignment align) {
        auto* b = new VXPushbutton(kButtonSkin, mContent);
        b->setGeometry(x, y, w, 48);
        b->setText(text);
        b->setFont(*mListFont);
        b->setFocusPolicy(Qt::NoFocus);
        b->setTextAlignment(align);
        return b;
    };
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    mStill = button(tr("Still"), 27, 80, 240, left);
    mMovie = button(tr("Movie"), 27, 138, 240, left);
    mRecording = button(tr("Recording"), 27, 196, 240, left);
    mStreaming = button(tr("Streaming"), 27, 254, 240, left);
    mOK = button(tr("OK"), 746, 600, 158, Qt::AlignCenter);
    mOK->setSelected(false);
    mOK->setEnabled(false);
    mOK->setStyleSheet(QStringLiteral("color:rgb(40,40,40)"));
    mOK->changeButtonState(BUTTON_STATE_DISABLED);
    mCancel = button(tr("Cancel"), 916, 600, 158, Qt::AlignCenter);
    mCancel->setSelected(false);
    mCancel->changeButtonState(BUTTON_STATE_REST);

    mThumbnailView = new QGraphicsView(mContent);
    mThumbnailView->setGeometry(28, 398, kThumbW, kThumbH);
    mThumbnailView->setStyleSheet(QStringLiteral("border: 0px;background:url(:/Thumbnail_checker);"));
    mThumbnailView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mThumbnailView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mScene = new QGraphicsScene(mThumbnailView);
    mThumbnailView->setScene(mScene);
    mThumbnailView->hide();

    mResolution = new QLabel(mContent);
    mResolution->move(28, 540);
    mResolution->setFixedSize(242, 27);
    mListFont->setPixelSize(20);
    mResolution->setFont(*mLabelFont);
    mListFont->setPixelSize(24);
    mResolution->setAlignment(Qt::AlignBottom);
    mResolution->setIndent(4);
    mResolution->setContentsMargins(-3, 0, 0, 0);
    mResolution->setStyleSheet(kLabelStyle);

    mExplorer = new QWidget(mContent);
    mExplorer->setGeometry(281, 71, 793, 495);
    mExplorer->setStyleSheet(QStringLiteral(".QWidget {border: 0px;background:rgb(51,51,51);}"));
    auto makeList = [&](FileManagerDefine::_emINFO_TYPE view) {
        mListFont->setPixelSize(24);
        auto* l = new MediaPlayerOpenFileListWidget(mListFont, mExplorer);
        l->setCurrView(view);
        l->hide();
        return l;
    };
    mStillList = makeList(FileManagerDefine::INFO_TYPE_TITLE);
    mMovieList = makeList(FileManagerDefine::INFO_TYPE_MOVIE);
    mRecordingList = makeList(FileManagerDefine::INFO_TYPE_RECORDING);
    mStreamingList = makeList(FileManagerDefine::INFO_TYPE_STREAMING);

    selectCategory(mMovie);
    mMovieList->show();

    using D = MediaPlayerOpenDialog;
    connect(mOK, &VXPushbutton::pressed, this, &D::slotBtnOKClick);
    connect(mCancel, &VXPushbutton::pressed, this, &D::slotBtnCancelClick);
    connect(mOK, &VXPushbutton::signalReleased, this, [this](bool) { slotOKCheckOK(); });
    connect(mCancel, &VXPushbutton::signalReleased, this, [this](bool) { slotCancelCheckOK(); });
    connect(mStill, &VXPushbutton::pressed, this, &D::slotBtnTilteClick);
    connect(mMovie, &VXPushbutton::pressed, this, &D::slotBtnMovieClick);
    connect(mRecording, &VXPushbutton::pressed, this, &D::slotBtnRecordingClick);
    connect(mStreaming, &VXPushbutton::pressed, this, &D::slotBtnStreamingClick);
    connect(mStill, &VXPushbutton::signalReleased, this, &D::slotTilteCheckOK);
    connect(mMovie, &VXPushbutton::signalReleased, this, &D::slotMovieCheckOK);
    connect(mRecording, &VXPushbutton::signalReleased, this, &D::slotRecordingCheckOK);
    connect(mStreaming, &VXPushbutton::signalReleased, this, &D::slotStreamingCheckOK);
    for (MediaPlayerOpenFileListWidget* l : {mStillList, mMovieList, mRecordingList, mStreamingList})
        connect(l, &MediaPlayerOpenFileListWidget::signalRowSelect, this, &D::slotThumbnailOK);
    if (ISubMediaPlayerDialogController* c = ISubMediaPlayerDialogController::getInstance()) {
        using C = ISubMediaPlayerDialogController;
        connect(c, &C::signalsGetTitleResourceOK, this, &D::slotGetTitleResourceOK);
        connect(c, &C::signalsGetMovieResourceOK, this, &D::slotGetMovieResourceOK);
        connect(c, &C::signalsGetRecodingResourceOK, this, &D::slotGetRecordingResourceOK);
        connect(c, &C::signalsGetStreamingResourceOK, this, &D::slotGetStreamingResourceOK);
    }
    // The tab relays the recording and streaming notices (connected by name: the tab is a parent).
    if (parent) {
        connect(parent, SIGNAL(signalRecordingIsStart(bool, QString)), mRecordingList,
                SLOT(slotRecordingOrStreamingIsStart(bool, QString)));
        connect(parent, SIGNAL(signalStreamingRecIsStart(bool, QString)), mStreamingList,
                SLOT(slotRecordingOrStreamingIsStart(bool, QString)));
        connect(parent, SIGNAL(signalStartVODRecordNotify()), mStreamingList, SLOT(slotStreamingIsStart()));
    }
}

MediaPlayerOpenDialog::~MediaPlayerOpenDialog() = default;

MediaPlayerOpenFileListWidget* MediaPlayerOpenDialog::list(int viewType) const {
    switch (viewType) {
    case FileManagerDefine::INFO_TYPE_TITLE:
        return mStillList;
    case FileManagerDefine::INFO_TYPE_MOVIE:
        return mMovieList;
    case FileManagerDefine::INFO_TYPE_RECORDING:
        return mRecordingList;
    case FileManagerDefine::INFO_TYPE_STREAMING:
        return mStreamingList;
    default:
        return nullptr;
    }
}

VXPushbutton* MediaPlayerOpenDialog::categoryButton(int viewType) const {
    switch (viewType) {
    case FileManagerDefine::INFO_TYPE_TITLE:
        return mStill;
    case FileManagerDefine::INFO_TYPE_MOVIE:
        return mMovie;
    case FileManagerDefine::INFO_TYPE_RECORDING:
        return mRecording;
    case FileManagerDefine::INFO_TYPE_STREAMING:
        return mStreaming;
    default:
        return nullptr;
    }
}

void MediaPlayerOpenDialog::setFont() {
    if (mListFont)
        mListFont->setPixelSize(24);
    if (mLabelFont)
        mLabelFont->setPixelSize(24);
}

// ---- the four lists -----------------------------------------------------------------------------

void MediaPlayerOpenDialog::getTitleResource() {
    if (auto* c = ISubMediaPlayerDialogController::peekInstance())
        c->getTitleResource();
}
void MediaPlayerOpenDialog::getMovieResource() {
    if (auto* c = ISubMediaPlayerDialogController::peekInstance())
        c->getMovieResource();
}
void MediaPlayerOpenDialog::getRecordingResource() {
    if (auto* c = ISubMediaPlayerDialogController::peekInstance())
        c->getRecodingResource();
}
void MediaPlayerOpenDialog::getStreamingResource() {
    if (auto* c = ISubMediaPlayerDialogController::peekInstance())
        c->getStreamingResource();
}

void MediaPlayerOpenDialog::listComplete(int viewType) {
    ISubMediaPlayerDialogController* c = ISubMediaPlayerDialogController::peekInstance();
    MediaPlayerOpenFileListWidget* l = list(viewType);
    if (c && l) {
        FileManagerDefine::_tagFileParam* data = nullptr;
        switch (viewType) {
        case FileManagerDefine::INFO_TYPE_TITLE:
            data = c->getTitleData();
            break;
        case FileManagerDefine::INFO_TYPE_MOVIE:
            data = c->getMovieData();
            break;
        case FileManagerDefine::INFO_TYPE_RECORDING:
            data = c->getRecodingData();
            break;
        case FileManagerDefine::INFO_TYPE_STREAMING:
            data = c->getStreamingData();
            break;
        default:
            break;
        }
        l->setCurrView(static_cast<FileManagerDefine::_emINFO_TYPE>(viewType));
        if (data && data->size != 0) {
            l->setFileSource(data);
        } else {
            l->clearTableData();
            if (viewType == mCurrView)
                clearThumbnailInfo();
        }
    }
    if (viewType == FileManagerDefine::INFO_TYPE_TITLE && mChain) {
        getStreamingResource();
        mChain = false;
    }
    if (l && viewType == mCurrView)
        l->getThumbnailPath();
    if (!mChain)
        return;
    if (viewType == FileManagerDefine::INFO_TYPE_STREAMING)
        getRecordingResource();
    else if (viewType == FileManagerDefine::INFO_TYPE_RECORDING)
        getMovieResource();
    else if (viewType == FileManagerDefine::INFO_TYPE_MOVIE)
        getTitleResource();
}

void MediaPlayerOpenDialog::slotGetTitleResourceOK() {
    listComplete(FileManagerDefine::INFO_TYPE_TITLE);
}
void MediaPlayerOpenDialog::slotGetMovieResourceOK() {
    listComplete(FileManagerDefine::INFO_TYPE_MOVIE);
}
void MediaPlayerOpenDialog::slotGetRecordingResourceOK() {
    listComplete(FileManagerDefine::INFO_TYPE_RECORDING);
}
void MediaPlayerOpenDialog::slotGetStreamingResourceOK() {
    listComplete(FileManagerDefine::INFO_TYPE_STREAMING);
}

void MediaPlayerOpenDialog::slotUpdateDateTimeData() {
    for (MediaPlayerOpenFileListWidget* l : {mStillList, mMovieList, mRecordingList, mStreamingList})
        l->updateFileDateInfo();
}

void MediaPlayerOpenDialog::resetTimer() {
    mRecordingList->resetTimer();
    mStreamingList->resetTimer();
}

void MediaPlayerOpenDialog::getState() {
    if (MediaPlayerOpenFileListWidget* l = list(mCurrView))
        l->getState();
}
void MediaPlayerOpenDialog::saveState() {
    if (MediaPlayerOpenFileListWidget* l = list(mCurrView))
        l->setState();
}
void MediaPlayerOpenDialog::getThumbnailPath() {
    if (MediaPlayerOpenFileListWidget* l = list(mCurrView))
        l->getThumbnailPath();
}

// ---- buttons ------------------------------------------------------------------------------------

void MediaPlayerOpenDialog::pressFeedback(VXPushbutton* button) {
    button->changeButtonState(button->isSelected() ? BUTTON_STATE_SELECTED_PRESSED : BUTTON_STATE_PRESSED);
}

void MediaPlayerOpenDialog::disableOK() {
    mOK->setEnabled(false);
    mOK->changeButtonState(BUTTON_STATE_DISABLED);
}

void MediaPlayerOpenDialog::selectCategory(VXPushbutton* button) {
    for (VXPushbutton* b : {mStill, mMovie, mRecording, mStreaming}) {
        const bool on = b == button;
        b->setSelected(on);
        b->changeButtonState(on ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        b->setStyleSheet(on ? QStringLiteral("QWidget{color:rgb(220,220,220);}")
                            : QStringLiteral("QWidget{color:black;}"));
    }
    mCurrView = button == mStill       ? FileManagerDefine::INFO_TYPE_TITLE
                : button == mRecording ? FileManagerDefine::INFO_TYPE_RECORDING
                : button == mStreaming ? FileManagerDefine::INFO_TYPE_STREAMING
                                       : FileManagerDefine::INFO_TYPE_MOVIE;
    list(mCurrView)->setCurrView(static_cast<FileManagerDefine::_emINFO_TYPE>(mCurrView));
}

void MediaPlayerOpenDialog::categoryChange(VXPushbutton* button, bool isOutside) {
    if (isOutside) {
        button->changeButtonState(button->isSelected() ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        return;
    }
    selectCategory(button);
    clearThumbnailInfo();
    for (MediaPlayerOpenFileListWidget* l : {mStillList, mMovieList, mRecordingList, mStreamingList})
        l->setVisible(l == list(mCurrView));
    disableOK();
    list(mCurrView)->getThumbnailPath();
    const char* text = button == mStill       ? "Tap Title Button"
                       : button == mMovie     ? "Tap Movie Button"
                       : button == mRecording ? "Tap Recording Button"
                                              : "Tap Streaming Button";
    LOG_USER_OPERATE("MediaPlayerOpenDialog", 200, "%s", text);
}

void MediaPlayerOpenDialog::releasedOKButton() {
    for (VXPushbutton* b : {mOK, mCancel}) {
        b->setSelected(false);
        b->changeButtonState(BUTTON_STATE_REST);
        b->setStyleSheet(QStringLiteral("QWidget{color:black;}"));
    }
}

void MediaPlayerOpenDialog::releasedCancelButton() {
    releasedOKButton();
}

void MediaPlayerOpenDialog::finish(bool accepted) {
    if (mCurrent && !mCurrent->bIsFolder)
        getState();
    if (accepted) {
        mAccepted = mCurrent;
        releasedOKButton();
    } else {
        mCurrent = nullptr;
        mAccepted = nullptr;
        releasedCancelButton();
    }
    // The end of a modal sub panel dialog, for the main window.
    if (QWidget* p = parentWidget()) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F35, Qt::NoModifier, QString(), false);
        QCoreApplication::sendEvent(p, &release);
    }
    if (accepted)
        accept();
    else
        reject();
}

void MediaPlayerOpenDialog::slotOKCheckOK() {
    finish(true);
}

void MediaPlayerOpenDialog::slotCancelCheckOK() {
    finish(false);
}

// ---- selection and thumbnail --------------------------------------------------------------------

void MediaPlayerOpenDialog::slotThumbnailOK(FileManagerDefine::_tagFileInfo* node,
                                            FileManagerDefine::_emINFO_TYPE emCurrView) {
    if (emCurrView != mCurrView)
        return;
    if (!node) {
        clearThumbnailInfo();
        return;
    }
    if (node->iID != kShownNotRemembered)
        mCurrent = node;
    mSelectedViewType = emCurrView;
    if (node->bIsFolder) {
        disableOK();
        clearThumbnailInfo();
        mResolution->clear();
        return;
    }
    mOK->setEnabled(true);
    mOK->changeButtonState(BUTTON_STATE_REST);
    if (node->wstrThumbnailPath.empty()) {
        mResolution->clear();
        return;
    }
    showThumbnail(QString::fromStdWString(node->wstrThumbnailPath));
    setResolution(node);
}

void MediaPlayerOpenDialog::showThumbnail(const QString& path) {
    if (mCurrView == FileManagerDefine::INFO_TYPE_MOVIE) {
        QFile file(path);
        qint64 got = 0;
        if (file.open(QIODevice::ReadOnly)) {
            // A short file must not show the rest of the previous clip's picture.
            std::memset(mThumbnail.get(), 0, kThumbBytes);
            got = file.read(reinterpret_cast<char*>(mThumbnail.get()), kThumbBytes);
            file.close();
        }
        if (got > 0) {
            const QImage image(mThumbnail.get(), kThumbW, kThumbH, QImage::Format_RGB32);
            mScene->clear();
            mScene->addPixmap(QPixmap::fromImage(image));
        }
    } else {
        const QImage image(path);
        QPixmap picture;
        if (!image.isNull())
            picture = QPixmap::fromImage(
                image.scaled(kThumbW, kThumbH, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        mScene->clear();
        mScene->addPixmap(picture);
    }
    mThumbnailView->setVisible(true);
}

void MediaPlayerOpenDialog::setResolution(FileManagerDefine::_tagFileInfo* entry) {
    switch (mCurrView) {
    case FileManagerDefine::INFO_TYPE_TITLE:
    case FileManagerDefine::INFO_TYPE_RECORDING:
        mResolution->setText(QStringLiteral("1920 x 1080"));
        break;
    case FileManagerDefine::INFO_TYPE_STREAMING:
        mResolution->setText(QStringLiteral("960 x 540"));
        break;
    case FileManagerDefine::INFO_TYPE_MOVIE: {
        ISubMediaPlayerDialogController* c = ISubMediaPlayerDialogController::peekInstance();
        IPathManagerEx* paths = IPathManagerEx::getInstance();
        if (!c || !paths)
            break;
        connect(c, &ISubMediaPlayerDialogController::signalGetMetaData, this,
                &MediaPlayerOpenDialog::slotGetMetaData, Qt::UniqueConnection);
        c->getMetaData(paths->getMPMoviesPath() + L"/" + entry->wstrName + L".j4m");
        break;
    }
    default:
        mResolution->clear();
        break;
    }
}

void MediaPlayerOpenDialog::slotGetMetaData() {
    ISubMediaPlayerDialogController* c = ISubMediaPlayerDialogController::peekInstance();
    if (!c)
        return;
    disconnect(c, &ISubMediaPlayerDialogController::signalGetMetaData, this,
               &MediaPlayerOpenDialog::slotGetMetaData);
    mResolution->clear();
    const _tagMediaPlayerFileInfo* info = c->getExplorerFileInfo();
    if (info && info->status == 0)
        mResolution->setText(QString::fromStdWString(info->frameSize));
}

void MediaPlayerOpenDialog::clearThumbnailInfo() {
    mThumbnailView->hide();
    mResolution->clear();
}

// ---- language -----------------------------------------------------------------------------------

void MediaPlayerOpenDialog::changeSystemLanguage() {
    mListFont->setPixelSize(20);
    mResolution->setFont(*mListFont);
    mListFont->setPixelSize(24);
    mTitle->setFont(*mListFont);
    for (VXPushbutton* b : {mStill, mMovie, mRecording, mStreaming, mOK, mCancel})
        b->setFont(*mListFont);
    mTitle->setText(tr("Open"));
    mStill->setText(tr("Still"));
    mMovie->setText(tr("Movie"));
    mRecording->setText(tr("Recording"));
    mStreaming->setText(tr("Streaming"));
    mOK->setText(tr("OK"));
    mCancel->setText(tr("Cancel"));
    for (MediaPlayerOpenFileListWidget* l : {mStillList, mMovieList, mRecordingList, mStreamingList})
        l->changeSystemLanguage();
}

void MediaPlayerOpenDialog::changeIntputLanguageFont(QFont* font) {
    if (!font)
        return;
    if (!mInputFont)
        mInputFont = font;
    mInputFont->setPixelSize(24);
    for (MediaPlayerOpenFileListWidget* l : {mStillList, mMovieList, mRecordingList, mStreamingList})
        l->changeInputLanguageFont(mInputFont);
}

// ---- showing and painting -----------------------------------------------------------------------

void MediaPlayerOpenDialog::showEvent(QShowEvent* event) {
    move(407, 1127);
    mCurrent = nullptr;
    mAccepted = nullptr;
    disableOK();
    saveState();
    QWidget::showEvent(event);
}

void MediaPlayerOpenDialog::drawWidgetFrame(const QRect& rect, const QString& names, QPainter& painter) {
    const QStringList parts = names.split(QLatin1Char(' '));
    if (parts.size() < 9)
        return;
    QPixmap p[9];
    for (int i = 0; i < 9; ++i)
        p[i] = QPixmap(QStringLiteral(":/") + parts.at(i));
    const QPixmap &UL = p[0], &UC = p[1], &UR = p[2], &BL = p[3], &BC = p[4], &BR = p[5], &ML = p[6],
                  &MC = p[7], &MR = p[8];
    const int L = rect.left(), T = rect.top(), W = rect.width(), H = rect.height();
    // A missing picture has no size: stepping by it would never end.
    auto step = [](int s) { return s > 0 ? s : 1 << 20; };
    painter.drawPixmap(L, T, UL);
    for (int x = UL.width(); x <= W - UR.width(); x += step(UC.width()))
        painter.drawPixmap(L + x, T, UC);
    painter.drawPixmap(L + W - UR.width(), T, UR);
    for (int y = UL.height(); y <= H - BL.height(); y += step(MC.height())) {
        painter.drawPixmap(L, T + y, ML);
        painter.drawPixmap(L + W - MR.width(), T + y, MR);
    }
    for (int x = ML.width(); x <= W - MR.width(); x += step(MC.width()))
        for (int y = UL.height(); y <= H - BL.height(); y += step(MC.height()))
            painter.drawPixmap(L + x, T + y, MC);
    const int yb = T + H - BL.height();
    painter.drawPixmap(L, yb, BL);
    painter.drawPixmap(L + W - BR.width(), yb, BR);
    for (int x = BL.width(); x <= W - BR.width(); x += step(BC.width()))
        painter.drawPixmap(L + x, yb, BC);
}

void MediaPlayerOpenDialog::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.fillRect(QRect(10, 10, 1086, 662), QColor(51, 51, 51, 225));
        drawWidgetFrame(QRect(10, 10, 1090, 666), WIDGET_IMAGE2, painter);
        drawWidgetFrame(QRect(30, 79, 1056, 499), WIDGET_IMAGE1, painter);
        const QPixmap h(QStringLiteral(":/Pane_Tab/Separator_H"));
        if (h.width() > 0)
            for (int x = 24; x < 1088; x += h.width()) {
                painter.drawPixmap(x, 67, h);
                painter.drawPixmap(x, 589, h);
            }
        const QPixmap v(QStringLiteral(":/Pane_Tab/Separator_V"));
        if (v.height() > 0)
            for (int y = 81; y < 576; y += v.height())
                painter.drawPixmap(287, y, v);
    }
    QWidget::paintEvent(event);
}
