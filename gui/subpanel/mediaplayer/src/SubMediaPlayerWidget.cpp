/*
 * Builds and drives the fixed-size media player tab: fader, file name, transport, seek slider,
 * thumbnail and clip facts. What the user does goes to the controller as exec calls, and the
 * controller's three signals lead back to slots that redraw from its current data. Code that sets
 * a connected slider cuts its valueChanged connection meanwhile, so a redraw is not sent back as a
 * command. Two timers ask for the play status and pass on seek positions. After setting a
 * controller call initAllData, because setting it draws nothing.
 */
#include <subpanelmediaplayer/SubMediaPlayerWidget.h>

#include <subpanelmediaplayer/MediaPlayerOpenDialog.h>
#include <subpanelmediaplayer/SubMediaPlayerController.h>

#include <subpanelaudio/FaderScale.h>
#include <subpanelsetup/SysBasicControllers.h>
#include <subpanelshell/SubMainController.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXFonts.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXSlider.h>

#include <cmnfw/ILogManager.h>

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QTime>
#include <QTimer>
#include <QTranslator>

#include <syslog.h>

#include <cstring>

namespace {

const QString ICON_MEDIAPLAY_PLAY_ENABLE = QStringLiteral(":/SubButtons/MediaPlay_Play_Enable");
const QString ICON_MEDIAPLAY_PLAY_DISABLE = QStringLiteral(":/SubButtons/MediaPlay_Play_Disable");
const QString ICON_MEDIAPLAY_PAUSE_ENABLE = QStringLiteral(":/SubButtons/MediaPlay_Pause_Enable");
const QString DEFAULT_PLAY_TIME = QStringLiteral("--:--:--");
const QString LABEL_ENABLE_STYLE = QStringLiteral(".VXLabel {color:rgb(220, 220, 220)}");
const QString LABEL_DISENABLE_STYLE = QStringLiteral(".VXLabel {color:rgb(128, 128, 128)}");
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
const char* const kTitleResources = "/Title/TitleResources/";
constexpr int kThumbW = 240;
constexpr int kThumbH = 135;
// 240 x 135 pixels of 4 bytes make 129600 bytes, the size of one raw movie thumbnail in the 32-bit
// format used below.
constexpr int kThumbBytes = kThumbW * kThumbH * 4;
constexpr int64_t kNsPerMs = 1000000;

} // namespace

// Start values are set before the signals are connected at the end, so building the tab calls none
// of its slots. One font object serves the whole tab: its size is changed just before each
// setFont, which takes a copy, so earlier widgets keep their size.
SubMediaPlayerWidget::SubMediaPlayerWidget(QFont* font, QWidget* parent)
    : VXCommonWidget(parent), mFont(font), mThumbnail(new unsigned char[kThumbBytes]) {
    std::memset(mThumbnail.get(), 0, kThumbBytes);
    setFontPixels(24);
    setFixedSize(1264, 702);

    // The fader with its scale.
    mFader = new VXSLider(
        QStringLiteral("Slider:Slider_V_L_Handle_Rest:Slider_V_L_Handle_Pressed:Slider_V_L_Handle_"
                       "Disabled:Slider_V_L_Upper:Slider_V_L_Center:Slider_V_L_Bottom"),
        this);
    mFader->setOrientation(Qt::Vertical);
    mFader->setGeometry(26, 38, 144, 456);
    mFader->setRange(0, 255);
    // 194 is the tick beside the "0" label and the value that slotAudioSliderChanged snaps to.
    mFader->setValue(194);
    mFader->setLongText(QStringLiteral("-66.8dB"));
    mFader->setGrooveOffset(6);
    mFader->setTickoffset(32);
    // A tick is placed on the side the slider names when it is set: one set with no side named lands in
    // the fader's corner, above the "+10" label.
    for (QSlider::TickPosition side : {QSlider::TicksLeft, QSlider::TicksRight}) {
        mFader->setTickPosition(side);
        for (int tick : {0, 46, 102, 133, 194, 255})
            mFader->setTick(tick, 8, 2);
    }
    // The labels run from top to bottom, the ticks above from bottom to top: 0 belongs to the
    // infinity sign, 46 to -40, 102 to -20, 133 to -10, 194 to 0 and 255 to +10. A moved tick
    // needs its label moved too. The infinity sign is why the texts are read as UTF-8.
    const char* const scale[6] = {"+10", "0", "-10", "-20", "-40", "-\u221e"};
    const int scaleY[6] = {47, 144, 239, 288, 376, 449};
    setFontPixels(20);
    for (int i = 0; i < 6; ++i) {
        mScale[i] = new QLabel(QString::fromUtf8(scale[i]), this);
        mScale[i]->setFont(*mFont);
        mScale[i]->setFixedWidth(34);
        mScale[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        mScale[i]->setStyleSheet(QStringLiteral("color:rgb(160,160,160);"));
        mScale[i]->move(3, scaleY[i]);
    }
    VXFonts::fitLabels(QList<QLabel*>(std::begin(mScale), std::end(mScale)));
    mFaderName = new QLabel(tr("Player"), this);
    mFaderName->setFont(*mFont);
    mFaderName->setFixedWidth(68);
    mFaderName->setAlignment(Qt::AlignCenter);
    mFaderName->setStyleSheet(QStringLiteral("color:rgb(178, 178, 178)"));
    mFaderName->move(63, 555);
    setFontPixels(48);
    mFaderNumber = new QLabel(tr("5"), this);
    mFaderNumber->setFont(*mFont);
    mFaderNumber->setFixedWidth(48);
    mFaderNumber->setAlignment(Qt::AlignCenter);
    mFaderNumber->setStyleSheet(QStringLiteral("color:rgb(220, 220, 220)"));
    mFaderNumber->move(73, 497);

    // File name, Open, play, seek slider and times.
    mFileNameCaption = makeLabel(this, tr("File Name:"), 240, 74, 160, 30, 24, -2);
    mFileName =
        new VXLineEdit(QStringLiteral("TextField:Textbox_Editable_Left:Textbox_Editable_Center:Textbox_"
                                      "Editable_Right:Textbox_Readonly_Left:Textbox_Readonly_Center:Textbox_"
                                      "Readonly_Right:Textbox_Disable_Left:Textbox_Disable_Center:Textbox_"
                                      "Disable_Right"),
                       this);
    mFileName->setGeometry(400, 61, 690, 48);
    mFileName->setReadOnly(true);
    setFontPixels(24);
    mFileName->setFont(*mFont);
    mFileName->setStyleSheet(QStringLiteral("color: rgb(200,200,200)"));
    mFileName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mFileName->setTextMargins(2, 0, -2, 0);
    mFileName->setFocusPolicy(Qt::NoFocus);

    mOpen = new VXPushbutton(kButtonSkin, this);
    mOpen->setGeometry(1100, 61, 150, 48);
    mOpen->setText(tr("Open"));
    mOpen->setFont(*mFont);
    mOpen->setStyleSheet(QStringLiteral("color:black"));
    mOpen->setFocusPolicy(Qt::NoFocus);
    mOpen->changeButtonState(BUTTON_STATE_REST);

    mPlay = new VXPushbutton(kButtonSkin, this);
    mPlay->setGeometry(238, 138, 150, 48);
    mPlay->setImage(ICON_MEDIAPLAY_PLAY_DISABLE);
    mPlay->setFocusPolicy(Qt::NoFocus);
    mPlay->changeButtonState(BUTTON_STATE_REST);
    mPlay->setSelected(false);

    mSeek = new VXSLider(
        QStringLiteral("Slider:Slider_H_L_Handle_Rest:Slider_H_L_Handle_Pressed:Slider_H_L_Handle_"
                       "Disabled:Slider_H_L_Left:Slider_H_L_Center:Slider_H_L_Right"),
        this);
    mSeek->setOrientation(Qt::Horizontal);
    mSeek->setGeometry(232, 242, 1027, 54);
    mSeek->setLongText(QStringLiteral("00:00:00"));
    // A placeholder until a valid clip sets the real range in milliseconds; slotMediaPlayUpdate
    // returns to the same 0 of 1 when there is none.
    mSeek->setRange(0, 1);
    mSeek->setValue(0);

    mPosition = makeLabel(this, DEFAULT_PLAY_TIME, 235, 191, 165, 45, 36, -1);
    mDurationCaption = makeLabel(this, tr("Duration"), 403, 158, 108, 30, 24, -2);
    mDuration = makeLabel(this, DEFAULT_PLAY_TIME, 514, 158, 115, 30, 24, -2);
    mRemainingCaption = makeLabel(this, tr("Remain"), 978, 201, 93, 30, 24, -2);
    mRemaining = makeLabel(this, DEFAULT_PLAY_TIME, 1075, 191, 165, 45, 36, -1);
    // In the time row, which stays empty while the transport cannot be used.
    mNoInputNote = makeLabel(this, noInputText(), 235, 191, 1024, 45, 24, -1);
    // slotMediaPlayUpdate shows it only when the play info is not valid and the controller lacks a
    // player input. It shares its place with the time labels, which are hidden in that case.
    mNoInputNote->setVisible(false);

    // Thumbnail and the clip's facts.
    mThumbnailView = new QGraphicsView(this);
    mThumbnailView->setGeometry(238, 339, kThumbW, kThumbH);
    mThumbnailView->setStyleSheet(QStringLiteral("border: 0px;background:url(:/Thumbnail_checker);"));
    mThumbnailView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mThumbnailView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mScene = new QGraphicsScene(mThumbnailView);
    mThumbnailView->setScene(mScene);

    mInfo = new QWidget(this);
    mInfo->setGeometry(489, 339, 760, 149);
    mInfo->setStyleSheet(QStringLiteral("background:rgb(51, 51, 51)"));
    // The panel is a plain QWidget, so its background and frame are painted from this widget's
    // eventFilter.
    mInfo->installEventFilter(this);
    mVideoCaption = makeLabel(mInfo, tr("Video"), 6, 9, 160, 30, 24, -2);
    mVideoCodecCaption = makeLabel(mInfo, tr("Codec: "), 6, 45, 160, 30, 24, -2);
    mVideoCodec = makeLabel(mInfo, QString(), 168, 45, 200, 30, 24, -2);
    mFrameRateCaption = makeLabel(mInfo, tr("Frame Rate: "), 6, 81, 160, 30, 24, -2);
    mFrameRate = makeLabel(mInfo, QString(), 168, 81, 200, 30, 24, -2);
    mFrameSizeCaption = makeLabel(mInfo, tr("Frame Size: "), 6, 117, 160, 30, 24, -2);
    mFrameSize = makeLabel(mInfo, QString(), 168, 117, 200, 30, 24, -2);
    mAudioCaption = makeLabel(mInfo, tr("Audio"), 370, 9, 160, 30, 24, -2);
    mAudioCodecCaption = makeLabel(mInfo, tr("Codec: "), 370, 45, 160, 30, 24, -2);
    mAudioCodec = makeLabel(mInfo, QString(), 542, 45, 200, 30, 24, -2);
    mSampleRateCaption = makeLabel(mInfo, tr("Sample Rate: "), 370, 81, 160, 30, 24, -2);
    mSampleRate = makeLabel(mInfo, QString(), 542, 81, 200, 30, 24, -2);

    mDialog = new MediaPlayerOpenDialog(mFont, this);
    // Back to the common size, since the labels and the dialog work with the same font object.
    setFontPixels(24);

    using W = SubMediaPlayerWidget;
    connect(mFader, &QSlider::valueChanged, this, &W::slotAudioSliderChanged);
    connect(mFader, &VXSLider::signalDrawTip, this, &W::slotOnDrawHighEqTip);
    connect(mOpen, &VXPushbutton::pressed, this, &W::slotOpenButtonPressed);
    connect(mOpen, &VXPushbutton::signalReleased, this, &W::slotOpenButtonReleased);
    connect(mPlay, &VXPushbutton::pressed, this, &W::slotPlayButtonPressed);
    connect(mPlay, &VXPushbutton::signalReleased, this, &W::slotPlayButtonReleased);
    connect(mSeek, &QSlider::valueChanged, this, &W::slotPlaySliderChanged);
    connect(mSeek, &QSlider::sliderPressed, this, &W::slotPlaySliderPressed);
    connect(mSeek, &QSlider::sliderReleased, this, &W::slotPlaySliderReleased);
    mStatusTimer = new QTimer(this);
    connect(mStatusTimer, &QTimer::timeout, this, &W::slotTimerEvent_Status);
    // Ten status requests a second.
    mStatusTimer->start(100);
    mSliderTimer = new QTimer(this);
    connect(mSliderTimer, &QTimer::timeout, this, &W::slotTimerEvent_Slider);
    // Limits seeking during a drag: this timer sends at most five seeks a second, however fast the
    // handle moves.
    mSliderTimer->start(200);
}

// The timers are stopped first. The dialog is deleted here, while the members of this widget still
// exist, and not left to the base class, whose destructor runs after they are gone.
SubMediaPlayerWidget::~SubMediaPlayerWidget() {
    LOG_EVENT(LOG_INFO, "[~SubMediaPlayerWidget]", 200, "%s", "begin Destr.");
    mStatusTimer->stop();
    mSliderTimer->stop();
    delete mDialog;
    mDialog = nullptr;
    mController = nullptr;
    mMainController = nullptr;
    LOG_EVENT(LOG_INFO, "[~SubMediaPlayerWidget]", 200, "%s", "end Destr.");
}

void SubMediaPlayerWidget::setFontPixels(int pixels) {
    if (mFont)
        mFont->setPixelSize(pixels);
}

// Leaves the shared font at the given size, so code that sets a font after this call must choose
// its own size first.
QLabel* SubMediaPlayerWidget::makeLabel(QWidget* parent, const QString& text, int x, int y, int w, int h,
                                        int pixels, int margin) {
    auto* label = new VXLabel(parent);
    label->setText(text);
    label->setGeometry(x, y, w, h);
    setFontPixels(pixels);
    label->setFont(*mFont);
    label->setContentsMargins(margin, 0, 0, 0);
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    label->setStyleSheet(LABEL_ENABLE_STYLE);
    label->setIndent(2);
    return label;
}

// Rounds to the nearest second: 3723.6 s becomes 3724 and reads 01:02:04. QTime covers a single
// day, so from 24 hours on the time is invalid and the text is empty.
QString SubMediaPlayerWidget::timeText(int64_t nanoseconds) {
    const int64_t s = static_cast<int64_t>(static_cast<double>(nanoseconds) / 1e9 + 0.5);
    const QTime time(static_cast<int>(s / 3600), static_cast<int>((s % 3600) / 60), static_cast<int>(s % 60));
    return time.isValid() ? time.toString(QStringLiteral("hh:mm:ss")) : QString();
}

void SubMediaPlayerWidget::setSubMediaPlayerController(ISubMediaPlayerController* controller) {
    using C = ISubMediaPlayerController;
    using W = SubMediaPlayerWidget;
    // The old controller must let go first, or its signals would go on redrawing the tab with the
    // new controller's data.
    if (mController) {
        disconnect(mController, &C::signalMediaFileUpdate, this, &W::slotMediaFileUpdate);
        disconnect(mController, &C::signalMediaPlayUpdate, this, &W::slotMediaPlayUpdate);
        disconnect(mController, &C::signalAudioFaderUpdate, this, &W::slotAudioFaderUpdate);
    }
    mController = controller;
    if (!controller)
        return;
    // Disconnecting before connecting keeps a single connection per signal, also when the same
    // controller is set again; otherwise each signal would redraw twice.
    disconnect(controller, &C::signalMediaFileUpdate, this, &W::slotMediaFileUpdate);
    disconnect(controller, &C::signalMediaPlayUpdate, this, &W::slotMediaPlayUpdate);
    disconnect(controller, &C::signalAudioFaderUpdate, this, &W::slotAudioFaderUpdate);
    connect(controller, &C::signalMediaFileUpdate, this, &W::slotMediaFileUpdate);
    connect(controller, &C::signalMediaPlayUpdate, this, &W::slotMediaPlayUpdate);
    connect(controller, &C::signalAudioFaderUpdate, this, &W::slotAudioFaderUpdate);
}

// Draws the whole tab from the controller's present state. Without a controller the three slots
// return at once and the tab keeps its look.
void SubMediaPlayerWidget::initAllData() {
    slotMediaFileUpdate();
    slotMediaPlayUpdate();
    slotAudioFaderUpdate();
}

// ---- redrawing from the controller --------------------------------------------------------------

void SubMediaPlayerWidget::slotMediaFileUpdate() {
    if (!mController)
        return;
    const _tagMediaFileInfo* file = mController->getMediaFileInfo();
    mFileName->setText(QString::fromStdWString(file->name));
    // An empty path hides the view but leaves the old picture in the scene; the scene is cleared
    // when the next path comes.
    if (!file->thumbnailPath.empty()) {
        mScene->clear();
        const QString path = QString::fromStdWString(file->thumbnailPath);
        // Movie thumbnails are files of bare pixels without a header and go straight into the
        // buffer. Other types are ordinary image files that QImage decodes.
        if (file->fileType == MediaPlayDefine::MEDIA_PLAY_FILE_MOVIE) {
            // Zeroed for every clip: a short thumbnail must not show the previous clip's pixels.
            std::memset(mThumbnail.get(), 0, kThumbBytes);
            QFile raw(path);
            qint64 got = 0;
            if (raw.open(QIODevice::ReadOnly))
                got = raw.read(reinterpret_cast<char*>(mThumbnail.get()), kThumbBytes);
            // A file that cannot be opened or is empty adds no picture, so the checker background
            // shows. A short file is drawn with its missing rows black, because the buffer was
            // zeroed.
            if (got > 0)
                mScene->addPixmap(
                    QPixmap::fromImage(QImage(mThumbnail.get(), kThumbW, kThumbH, QImage::Format_RGB32)));
        } else {
            // An unreadable image leaves the pixmap empty. A readable one is stretched to 240 x
            // 135 without keeping its proportions.
            const QImage image(path);
            QPixmap picture;
            if (!image.isNull())
                picture = QPixmap::fromImage(
                    image.scaled(kThumbW, kThumbH, Qt::IgnoreAspectRatio, Qt::FastTransformation));
            mScene->addPixmap(picture);
        }
        mThumbnailView->show();
    } else {
        mThumbnailView->hide();
    }
    mVideoCodec->setText(QString::fromStdWString(file->videoCodec));
    mFrameRate->setText(QString::fromStdWString(file->frameRate));
    mFrameSize->setText(QString::fromStdWString(file->frameSize));
    // A missing stream greys its captions and values instead of hiding them, so the layout of the
    // panel does not change.
    const QString video = file->hasVideo ? LABEL_ENABLE_STYLE : LABEL_DISENABLE_STYLE;
    for (QLabel* l : {mVideoCaption, mVideoCodecCaption, mVideoCodec, mFrameRateCaption, mFrameRate,
                      mFrameSizeCaption, mFrameSize})
        l->setStyleSheet(video);
    mAudioCodec->setText(QString::fromStdWString(file->audioCodec));
    mSampleRate->setText(QString::fromStdWString(file->sampleRate));
    const QString audio = file->hasAudio ? LABEL_ENABLE_STYLE : LABEL_DISENABLE_STYLE;
    for (QLabel* l : {mAudioCaption, mAudioCodecCaption, mAudioCodec, mSampleRateCaption, mSampleRate})
        l->setStyleSheet(audio);
    // Depends on the order of the enum: the facts are shown for the types numbered after the title
    // type. Check this line when a type is added.
    mInfo->setVisible(file->fileType > MediaPlayDefine::MEDIA_PLAY_FILE_TITLE);
    // The fader needs a clip with sound and is locked while the controller reports the embedded
    // PGM input.
    mFader->setEnabled(file->hasAudio && !mController->isEmbeddedPGMInputId_MediaPlayer());
}

// Moves the seek slider without calling slotPlaySliderChanged, so playback that advances the
// handle is not taken for a move by the user.
void SubMediaPlayerWidget::setSeekSliderQuietly(int maximum, int value) {
    disconnect(mSeek, &QSlider::valueChanged, this, &SubMediaPlayerWidget::slotPlaySliderChanged);
    // The maximum goes first because QSlider clamps to the current range: coming from the
    // placeholder maximum of 1, a value of 30000 would end up as 1. Changing the maximum can
    // itself emit valueChanged, so it too lies between disconnect and connect.
    mSeek->setMaximum(maximum);
    mSeek->setValue(value);
    connect(mSeek, &QSlider::valueChanged, this, &SubMediaPlayerWidget::slotPlaySliderChanged);
}

// Redraws button, times and slider from the play info. The button shows what a click will do:
// pause while playing, play while stopped.
void SubMediaPlayerWidget::slotMediaPlayUpdate() {
    if (!mController)
        return;
    const _tagMediaPlayInfo* play = mController->getMediaPlayInfo();
    if (play->isValid) {
        mPlay->setImage(play->isPlaying ? ICON_MEDIAPLAY_PAUSE_ENABLE : ICON_MEDIAPLAY_PLAY_ENABLE);
        mPlay->changeButtonState(BUTTON_STATE_REST);
        mPlay->setEnabled(true);
    } else {
        mPlay->setImage(ICON_MEDIAPLAY_PLAY_DISABLE);
        mPlay->changeButtonState(BUTTON_STATE_DISABLED);
        mPlay->setEnabled(false);
    }
    mDuration->setText(timeText(play->duration));
    mPosition->setText(timeText(play->position));
    mRemaining->setText(timeText(play->remaining));
    if (play->isValid) {
        if (!mSeek->isEnabled())
            mSeek->setEnabled(true);
        // While the user holds the handle, status updates must not pull it away. The slider counts
        // milliseconds, so a clip of 90000000000 ns gets a maximum of 90000.
        if (!mSliderPressed)
            setSeekSliderQuietly(static_cast<int>(play->duration / kNsPerMs),
                                 static_cast<int>(play->position / kNsPerMs));
    } else {
        // Without a valid clip the handle goes back to the start, even if it is being held.
        mSeek->setEnabled(false);
        setSeekSliderQuietly(1, 0);
    }
    for (QLabel* l : {mPosition, mDurationCaption, mDuration, mRemainingCaption, mRemaining})
        l->setVisible(play->isValid);
    // An invalid state alone is no reason for the note: a player input may exist with no clip
    // opened yet.
    mNoInputNote->setVisible(!play->isValid && mController->lacksPlayerInput());
}

// One source for the text, used when the label is built and again after a language change.
QString SubMediaPlayerWidget::noInputText() {
    return tr("No media player input: add Media Player to the main panel's input list to play.");
}

// Shows the controller's level exactly as it is: with the slot disconnected there is no snapping,
// and the value is not sent back.
void SubMediaPlayerWidget::slotAudioFaderUpdate() {
    if (!mController)
        return;
    disconnect(mFader, &QSlider::valueChanged, this, &SubMediaPlayerWidget::slotAudioSliderChanged);
    mFader->setValue(static_cast<int>(mController->getAudioFaderValue()));
    connect(mFader, &QSlider::valueChanged, this, &SubMediaPlayerWidget::slotAudioSliderChanged);
}

// ---- fader --------------------------------------------------------------------------------------

void SubMediaPlayerWidget::slotAudioSliderChanged(int value) {
    // Snaps near two marks: 192 to 196 become 194, the "0" mark, and 1 to 3 become 0, the bottom.
    // A handle dragged to 195 thus jumps to 194, and 194 is what the controller receives. Other
    // values pass unchanged.
    int level = value;
    if (value >= 192 && value <= 196)
        level = 194;
    else if (value < 4)
        level = 0;
    // The corrected value is set with the slot disconnected; connected, it would enter this slot
    // again and send the level twice.
    if (level != value) {
        disconnect(mFader, &QSlider::valueChanged, this, &SubMediaPlayerWidget::slotAudioSliderChanged);
        mFader->setValue(level);
        connect(mFader, &QSlider::valueChanged, this, &SubMediaPlayerWidget::slotAudioSliderChanged);
    }
    if (mController)
        mController->execAudioFader(level);
}

// Uses the handle's position, so the tip follows a drag, and keeps the text in mLastTip.
void SubMediaPlayerWidget::slotOnDrawHighEqTip(VXSLider* slider) {
    if (!slider)
        return;
    mLastTip = faderLevelText(slider->sliderPosition());
    slider->DrawTipText(mLastTip);
}

// ---- transport ----------------------------------------------------------------------------------

void SubMediaPlayerWidget::slotPlayButtonPressed() {
    mPlay->changeButtonState(BUTTON_STATE_PRESSED);
}

// Letting go outside the button cancels the click, though the button still returns to rest. The
// click sends a toggle, so the play state need not be known here.
void SubMediaPlayerWidget::slotPlayButtonReleased(bool isOutside) {
    mPlay->changeButtonState(BUTTON_STATE_REST);
    if (!isOutside && mController)
        mController->execPlay(MEDIA_PLAY_EXEC_TOGGLE);
}

// Pauses a playing clip for the length of the drag and notes that it was playing, so that the
// release knows whether to resume. A clip already paused stays paused.
void SubMediaPlayerWidget::slotPlaySliderPressed() {
    mSliderPressed = true;
    if (mController && mController->getMediaPlayInfo()->isPlaying) {
        mWasPlaying = true;
        mController->execPlay(MEDIA_PLAY_EXEC_PAUSE);
    } else {
        mWasPlaying = false;
    }
}

void SubMediaPlayerWidget::slotPlaySliderReleased() {
    mSliderPressed = false;
    // For a clip that was not playing there is nothing to resume; a position not yet sent is left
    // to slotTimerEvent_Slider.
    if (!mWasPlaying || !mController)
        return;
    // The last position may be newer than the timer's last seek. It is sent before play, or
    // playback would resume from the older place. Recording it as sought keeps the timer from
    // sending it again.
    if (mSliderValue != mSoughtValue) {
        mController->execSeek(static_cast<long>(mSliderValue * kNsPerMs));
        mSoughtValue = mSliderValue;
    }
    mController->execPlay(MEDIA_PLAY_EXEC_PLAY);
    mWasPlaying = false;
}

// Sends the position only when it differs from the last one sent, so a resting handle causes no
// traffic. Positions are in milliseconds and seeks in nanoseconds: 1500 is sent as 1500000000.
void SubMediaPlayerWidget::slotTimerEvent_Slider() {
    if (!mController || mSliderValue == mSoughtValue)
        return;
    mController->execSeek(static_cast<long>(mSliderValue * kNsPerMs));
    mSoughtValue = mSliderValue;
}

// Keeps asking whether or not a clip plays; without a controller the tick does nothing.
void SubMediaPlayerWidget::slotTimerEvent_Status() {
    if (mController)
        mController->getUCSPlayStatus();
}

// ---- opening ------------------------------------------------------------------------------------

void SubMediaPlayerWidget::slotOpenButtonPressed() {
    mOpen->changeButtonState(BUTTON_STATE_PRESSED);
}

// Asks for all four lists, runs the dialog, then opens the row chosen in it. The lists are
// requested before exec because exec returns only once the dialog is closed.
void SubMediaPlayerWidget::slotOpenButtonReleased(bool) {
    mOpen->changeButtonState(BUTTON_STATE_REST);
    mDialog->getTitleResource();
    mDialog->getMovieResource();
    mDialog->getRecordingResource();
    mDialog->getStreamingResource();
    // The start of a modal sub panel dialog, for the main window.
    if (QWidget* window = parentWidget()) {
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack. The window has therefore handled it before the dialog opens.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F34, Qt::NoModifier, QString());
        QCoreApplication::sendEvent(window, &release);
    }
    mDialog->exec();
    // The selected row decides, not the result of exec: a null row means there is nothing to open.
    FileManagerDefine::_tagFileInfo* row = mDialog->getCurrSelectedRow();
    if (!row || !mController)
        return;
    MediaPlayDefine::_emMediaPlayFileType type;
    switch (mDialog->getCurrSelectedViewType()) {
    case FileManagerDefine::INFO_TYPE_TITLE:
        // The title view holds two kinds of file, told apart by path: one that contains
        // /Title/TitleResources/ is opened as a title, any other as a still.
        type =
            row->wstrFilePath.find(QString::fromLatin1(kTitleResources).toStdWString()) != std::wstring::npos
                ? MediaPlayDefine::MEDIA_PLAY_FILE_TITLE
                : MediaPlayDefine::MEDIA_PLAY_FILE_STILL;
        break;
    case FileManagerDefine::INFO_TYPE_RECORDING:
        type = MediaPlayDefine::MEDIA_PLAY_FILE_RECORDING;
        break;
    case FileManagerDefine::INFO_TYPE_STREAMING:
        type = MediaPlayDefine::MEDIA_PLAY_FILE_STREAMING;
        break;
    case FileManagerDefine::INFO_TYPE_MOVIE:
        type = MediaPlayDefine::MEDIA_PLAY_FILE_MOVIE;
        break;
    default:
        // A view without a matching type opens nothing, so execOpen never gets an unset type.
        return;
    }
    mController->execOpen(row, type);
}

// ---- language -----------------------------------------------------------------------------------

void SubMediaPlayerWidget::changeSystemLagnuage() {
    // Sets fonts and texts again, in groups by size, because the shared font has one size at a
    // time. A label added to the constructor has to be added here as well, or it keeps its old
    // language.
    setFontPixels(20);
    for (QLabel* l : mScale)
        l->setFont(*mFont);
    VXFonts::fitLabels(QList<QLabel*>(std::begin(mScale), std::end(mScale)));
    mFaderName->setFont(*mFont);
    mFaderName->setText(tr("Player"));
    setFontPixels(24);
    for (QWidget* w : std::initializer_list<QWidget*>{
             mFileName, mFileNameCaption, mOpen, mPlay, mDurationCaption, mDuration, mRemainingCaption,
             mVideoCaption, mVideoCodecCaption, mVideoCodec, mFrameRateCaption, mFrameRate, mFrameSizeCaption,
             mFrameSize, mAudioCaption, mAudioCodecCaption, mAudioCodec, mSampleRateCaption, mSampleRate})
        w->setFont(*mFont);
    mFileNameCaption->setText(tr("File Name"));
    mOpen->setText(tr("Open"));
    mDurationCaption->setText(tr("Duration"));
    mRemainingCaption->setText(tr("Remain"));
    mNoInputNote->setText(noInputText());
    mVideoCaption->setText(tr("Video"));
    mVideoCodecCaption->setText(tr("Codec: "));
    mAudioCodecCaption->setText(tr("Codec: "));
    mFrameRateCaption->setText(tr("Frame Rate: "));
    mFrameSizeCaption->setText(tr("Frame Size: "));
    mAudioCaption->setText(tr("Audio"));
    mSampleRateCaption->setText(tr("Sample Rate: "));
    // The two large time labels get only their font; their text holds digits and is rewritten by
    // slotMediaPlayUpdate.
    setFontPixels(36);
    mPosition->setFont(*mFont);
    mRemaining->setFont(*mFont);
    setFontPixels(48);
    mFaderNumber->setFont(*mFont);
    // The dialog uses the same font object, so the size is put back to 24 before it redoes its own
    // texts.
    setFontPixels(24);
    mDialog->changeSystemLanguage();
}

// Language 1 loads the "en" file and 2 the "cn" file; any other value leaves the present language
// in place.
void SubMediaPlayerWidget::setSystemLanguage(SystemSetupDef::emSystemLanguageType language) {
    const char* suffix = language == 1 ? "en" : language == 2 ? "cn" : nullptr;
    if (!suffix)
        return;
    // The old translation is withdrawn before the same object loads another. The object is reused,
    // so repeated changes do not pile up translators.
    if (mTranslator)
        QCoreApplication::removeTranslator(mTranslator);
    else
        mTranslator = new QTranslator(this);
    // If the file cannot be loaded, nothing is installed and tr() falls back to the source texts,
    // unless another translator knows them.
    if (mTranslator->load(
            QStringLiteral(":/translations/subpanel_mediaplayer_%1.qm").arg(QLatin1String(suffix))))
        QCoreApplication::installTranslator(mTranslator);
    // tr() is evaluated only when called, so labels already built need their texts set again. This
    // must follow the installation.
    changeSystemLagnuage();
}

// Ties the tab to the language signal of the main controller. A page of another class, or a null
// argument, is ignored.
void SubMediaPlayerWidget::bindToMain(QWidget* page, SubMainController* main) {
    auto* tab = qobject_cast<SubMediaPlayerWidget*>(page);
    if (!tab || !main)
        return;
    // UniqueConnection allows repeated calls for the same pair without running setSystemLanguage
    // several times per change.
    QObject::connect(main, &SubMainController::signalsChangeSystemLanguage, tab,
                     &SubMediaPlayerWidget::setSystemLanguage, Qt::UniqueConnection);
    // The signal only tells of later changes, so the current language is applied here once.
    if (ISysLanguageController* languages = ISysLanguageController::getInstance())
        tab->setSystemLanguage(languages->getSystemLanguage());
}

// ---- painting -----------------------------------------------------------------------------------

void SubMediaPlayerWidget::drawFrame(QPainter& painter, const QString& set, int w, int h) {
    // Builds a frame from eight images whose names share the prefix. Corners are drawn at their
    // own size, edges stretched between them. For 760 x 149 the right corners start at x 757, the
    // bottom ones at y 146, the horizontal edges are 754 wide and the vertical ones 143 high. The
    // code counts on a border 3 pixels thick.
    const QString base = QStringLiteral(":/Pane_Tab/") + set;
    painter.drawPixmap(0, 0, QPixmap(base + QStringLiteral("_Upper_Left")));
    painter.drawPixmap(w - 3, 0, QPixmap(base + QStringLiteral("_Upper_Right")));
    painter.drawPixmap(0, h - 3, QPixmap(base + QStringLiteral("_Bottom_Left")));
    painter.drawPixmap(w - 3, h - 3, QPixmap(base + QStringLiteral("_Bottom_Right")));
    painter.drawPixmap(QRect(3, 0, w - 6, 3), QPixmap(base + QStringLiteral("_Upper_Center")));
    painter.drawPixmap(QRect(3, h - 3, w - 6, 3), QPixmap(base + QStringLiteral("_Bottom_Center")));
    painter.drawPixmap(QRect(0, 3, 3, h - 6), QPixmap(base + QStringLiteral("_Middle_Left")));
    painter.drawPixmap(QRect(w - 3, 3, 3, h - 6), QPixmap(base + QStringLiteral("_Middle_Right")));
}

void SubMediaPlayerWidget::paintEvent(QPaintEvent* event) {
    VXCommonWidget::paintEvent(event);
    QPainter painter(this);
    // The frame takes the parent's size, so its right and bottom edges lie where the parent ends;
    // without a parent the widget's own size is used.
    const QWidget* p = parentWidget() ? parentWidget() : this;
    drawFrame(painter, QStringLiteral("Pane_1"), p->width(), p->height());
    // Reuses the frame's bottom edge as a line, 850 wide, under the duration row.
    painter.drawPixmap(QRect(403, 186, 850, 3), QPixmap(QStringLiteral(":/Pane_Tab/Pane_1_Bottom_Center")));
}

// Paints the facts panel in place of its own paint handling. This is allowed because the filter
// runs during the panel's paint event, the time when a painter may be opened on it.
bool SubMediaPlayerWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mInfo && event->type() == QEvent::Paint) {
        QPainter painter(mInfo);
        painter.fillRect(mInfo->rect(), QColor(51, 51, 51));
        drawFrame(painter, QStringLiteral("Pane_2"), mInfo->width(), mInfo->height());
        // True ends the handling of this event, or the panel's own painting would follow. The
        // labels on it are widgets with paint events of their own and are still drawn.
        return true;
    }
    return VXCommonWidget::eventFilter(watched, event);
}
