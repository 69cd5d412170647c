/*
 * Builds the setup page for the RGB, SDI PGM, HDMI and SDI outputs: four buttons pick an output
 * and four shared combo boxes show and edit its settings. The button picked sets mShown, and
 * buildLists(), showStored() and applyLocks() then run in that order to fill the boxes, select the
 * stored values and disable what is locked. The values live in records fetched from the
 * controller; a box change edits the record in place and send() hands it back. Some SDI and SDI
 * PGM changes first post a message, keep the chosen index in mPending and touch the record only
 * when the message closes with the accepting close type. Slots at the end take in detected
 * formats, the system format, the HDCP setting and recording or live states, which are remembered
 * even while another output is shown.
 */
#include <subpanelsetup/SysVideoView.h>

#include "SysPageKit.h"

#include <subpanelsetup/SysVideoController.h>
#include <subpanelshell/SubMessageController.h>

#include <cmnfw/ILogManager.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>

#include <QAbstractItemView>
#include <QLabel>
#include <QPainter>

namespace {
// These values index mLabels, mBoxes and mPending alike, and also set the vertical order of the
// rows, since the constructor places row r at 66 * r pixels below the first.
enum Row { VideoSource = 0, AudioSource, Format, Aspect };
// This table and the two below are indexed by the output type: the constructor passes the button
// number to selectOutput(), which stores it in mShown and compares it with the SystemSetupDef
// output types. Reordering one table means reordering all three and the enum.
const QPoint kButtonAt[SysVideoOutputView::kOutputCount] = {{479, 10}, {8, 10}, {479, 96}, {479, 182}};
const char* const kPicture[SysVideoOutputView::kOutputCount] = {"Video_interface2", "Video_interface3",
                                                                "Video_interface1", "Video_interface3"};
const char* const kOutputNames[SysVideoOutputView::kOutputCount] = {"RGB", "SDI PGM", "HDMI", "SDI"};
// The SDI PGM list: index to system video format code.
const int mSdiPgmVideoFormatComboItemArray[3] = {10, 12, 11};

void logVideo(const QString& text) {
    LOG_USER_OPERATE(L"Video Setup", 200, text.toStdWString());
}

ISubMessageController* messages() {
    return ISubMessageController::getInstance();
}

// Selects an item without emitting currentIndexChanged. Without the blocker, showing a stored
// value would run the change slots as if the operator had picked it, posting messages or sending
// data to the controller.
void quietly(VXCombobox* box, int index) {
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(index);
}

// Replaces a box's items with signals blocked. The first insert into the emptied box makes item 0
// current, so the earlier selection is lost and showStored() has to follow. An empty list leaves
// the box disabled whatever the caller asks for.
void fill(VXCombobox* box, const QStringList& items, bool enabled) {
    const QSignalBlocker quiet(box);
    box->clear();
    for (const QString& item : items)
        box->insertItem(box->count(), QIcon(), item);
    box->setEnabled(enabled && !items.isEmpty());
}

// RGB and HDMI lists: index to code and back (codes 4 and 7 have no item).
int codeOfIndex(int index) {
    // Skips the two gaps: index 3 stays 3, index 4 becomes 5, index 5 becomes 6, index 6 becomes 8
    // and index 7 becomes 9. The input is not range checked, so -1 comes back as -1.
    return index + (index >= 6 ? 2 : index >= 4 ? 1 : 0);
}
// Inverse of codeOfIndex(): code 5 gives index 4 and code 9 gives index 7. Codes without an item
// give -1, which showStored() takes as a sign to leave the box alone.
int indexOfCode(int code) {
    switch (code) {
    case 0:
    case 1:
    case 2:
    case 3:
        return code;
    case 5:
    case 6:
        return code - 1;
    case 8:
    case 9:
        return code - 2;
    default:
        return -1;
    }
}
} // namespace

SysVideoOutputView::SysVideoOutputView(QFont* font, QWidget* parent) : VXCommonWidget(parent), mFont(font) {
    setFixedSize(948, 690);
    // The button skin is one colon-separated string: a base name followed by 2 x 3 x 3 = 18 image
    // names, for example Button_Selected_Pressed_Center. The loops fix the order of the names in
    // that string.
    QStringList skin{QStringLiteral("VideoInput")};
    for (const char* selected : {"", "Selected_"})
        for (const char* look : {"Rest", "Pressed", "Disabled"})
            for (const char* side : {"Left", "Center", "Right"})
                skin << QStringLiteral("Button_%1%2_%3")
                            .arg(QLatin1String(selected), QLatin1String(look), QLatin1String(side));
    for (int i = 0; i < kOutputCount; ++i) {
        mButtons[i] = new VXPushbutton(skin.join(QLatin1Char(':')), this);
        mButtons[i]->setGeometry(QRect(kButtonAt[i], QSize(461, 82)));
        mButtons[i]->setFocusPolicy(Qt::NoFocus);
        mButtonLabels[i] = new QLabel(mButtons[i]);
        mButtonLabels[i]->setGeometry(16, 0, 260, 82);
        // The label and the pictures lie on top of the button, so they must let mouse events
        // through; otherwise a press on them would not reach the button.
        mButtonLabels[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        const int pictures = i == SystemSetupDef::SYSTEM_SDIPGM ? 2 : 1;
        for (int p = 0; p < pictures; ++p) {
            auto* picture = new QWidget(mButtons[i]);
            // Pictures are laid out from the right edge, 86 pixels apart. With two pictures they
            // start at 461 - 172 = 289 and 461 - 86 = 375; a single one starts at 375. The label
            // ends at 16 + 260 = 276, clear of both.
            picture->setGeometry(461 - 86 * (pictures - p), 0, 82, 82);
            picture->setAttribute(Qt::WA_TransparentForMouseEvents);
            picture->setStyleSheet(
                QStringLiteral("QWidget{background-image:url(:/SoftKeyBoard_Buttons/%1_enable)}")
                    .arg(QLatin1String(kPicture[i])));
        }
        // A press changes only the look of the button. The output is switched on release, in
        // selectOutput(), so the operator can still back out by moving off the button.
        connect(mButtons[i], &QPushButton::pressed, this, [this, i] {
            mButtons[i]->changeButtonState(mButtons[i]->isSelected() ? BUTTON_STATE_SELECTED_PRESSED
                                                                     : BUTTON_STATE_PRESSED);
        });
        connect(mButtons[i], &VidodEventButton::signalReleased, this,
                [this, i](bool outside) { selectOutput(i, outside); });
    }
    for (int r = 0; r < 4; ++r) {
        mLabels[r] = new QLabel(this);
        mLabels[r]->setGeometry(12, 310 + 66 * r, 300, 30);
        mLabels[r]->setStyleSheet(QStringLiteral("color:rgb(220, 220, 220)"));
        mBoxes[r] = new VXCombobox(this);
        mBoxes[r]->setGeometry(320, 300 + 66 * r, 546, 50);
        mBoxes[r]->setStyleSheet(QStringLiteral("color:rgb(0, 0, 0)"));
        if (r != AudioSource)
            mBoxes[r]->setMaxVisibleItems(3);
        VXCombobox* b = mBoxes[r];
        // The box itself is the context object, so this connection ends with the box and the
        // captured pointer cannot outlive it.
        connect(b, &VXCombobox::signalShowComboxList, b,
                [b](bool shown) { setuppage::lockForList(b, shown); });
    }
    mAspectPicture = new QLabel(this);
    mAspectPicture->setGeometry(870, 300 + 66 * 3, 80, 49);
    mAspectPicture->hide();
    mNotice = new QLabel(this);
    mNotice->setGeometry(12, 570, 880, 60);
    mNotice->setStyleSheet(QStringLiteral("color:rgb(220, 220, 220)"));
    mNotice->hide();
    // Until a format is reported the automatic item is plain text. Both strings must be set before
    // buildLists() below, which inserts one of them as item 0.
    mHdmiAuto = mRgbAuto = tr("Auto");
    translateTexts();

    connect(mBoxes[VideoSource], qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SysVideoOutputView::slotVideoSourceComChanged);
    connect(mBoxes[AudioSource], qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SysVideoOutputView::slotAudioSourceComChanged);
    connect(mBoxes[Format], qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SysVideoOutputView::slotVideoFormatComChanged);
    connect(mBoxes[Aspect], qOverload<int>(&QComboBox::currentIndexChanged), this,
            &SysVideoOutputView::slotSDOutputAspectComChanged);
    // The timer ends a wait that nobody else has ended. It runs the same slot as the controller's
    // finish signal, so both paths clean up alike.
    mWaitTimer.setSingleShot(true);
    connect(&mWaitTimer, &QTimer::timeout, this, &SysVideoOutputView::slotSetVideoOutputFinish);

    for (int i = 0; i < kOutputCount; ++i) {
        mButtons[i]->changeButtonState(i == 0 ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        mButtons[i]->setSelected(i == 0);
        mButtonLabels[i]->setStyleSheet(i == 0 ? QStringLiteral("QLabel{color:rgb(220, 220, 220);}")
                                               : QStringLiteral("QLabel{color:rgb(0, 0, 0);}"));
    }
    buildLists();
}

// A null controller is ignored and the current one stays. The previous controller is disconnected
// first, so passing the same one twice does not make each slot run twice. Replaying the detected
// formats goes through the normal notice slot, which also ends a running wait.
void SysVideoOutputView::loadVideoOutputController(ISysVideoController* controller) {
    if (!controller)
        return;
    if (mController)
        disconnect(mController, nullptr, this, nullptr);
    mController = controller;
    connect(controller, &ISysVideoController::signalUpdateVideoSysOutputData, this,
            &SysVideoOutputView::slotloadVideoOutputController);
    connect(controller, &ISysVideoController::signalVideoFormatTypeNotify, this,
            &SysVideoOutputView::slotVideoFormatTypeNotify);
    connect(controller, &ISysVideoController::signalSetVideoOutputFinish, this,
            &SysVideoOutputView::slotSetVideoOutputFinish);
    // The outputs' formats reported before the page had the controller.
    for (const SystemSetupDef::tagVideoFormatAutoType& report : controller->detectedFormats())
        slotVideoFormatTypeNotify(report);
}

// Returns the stored record of an output, or null before the first load or when the map has no
// such entry. The map keeps ownership, and callers edit the record in place, so the pointer should
// be fetched anew after a reload and never deleted.
SystemSetupDef::tagSystemOutput* SysVideoOutputView::record(int type) const {
    if (!mOutputs)
        return nullptr;
    auto it = mOutputs->constFind(static_cast<SystemSetupDef::emSystemOutputType>(type));
    return it == mOutputs->constEnd() ? nullptr : it.value().get();
}

// ---- choosing an output -------------------------------------------------------------------------

void SysVideoOutputView::selectOutput(int type, bool outside) {
    // The release came outside the button, so only the pressed look is undone; the shown output
    // and its lists stay as they were.
    if (outside) {
        mButtons[type]->changeButtonState(mButtons[type]->isSelected() ? BUTTON_STATE_SELECTED
                                                                       : BUTTON_STATE_REST);
        return;
    }
    // Set before the three calls below, because each of them reads mShown to decide what to do.
    mShown = type;
    for (int i = 0; i < kOutputCount; ++i) {
        mButtons[i]->changeButtonState(i == type ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        mButtons[i]->setSelected(i == type);
        mButtonLabels[i]->setStyleSheet(i == type ? QStringLiteral("QLabel{color:rgb(220, 220, 220);}")
                                                  : QStringLiteral("QLabel{color:rgb(0, 0, 0);}"));
    }
    buildLists();
    showStored();
    applyLocks();
    logVideo(QStringLiteral("Select the Output ") + QLatin1String(kOutputNames[type]));
}

// Refills the four boxes for the output in mShown. Every fill() resets the selection and the
// enabled state, so showStored() and then applyLocks() must follow; run the other way round, the
// locks would be overwritten here.
void SysVideoOutputView::buildLists() {
    const QStringList sources{tr("PGM"), tr("AUX")};
    const QStringList audio{tr("PGM"), tr("MIX")};
    const QStringList common{tr("640 x 480p (60Hz)"), tr("1024 x 768p (60Hz)"), tr("1024 x 768p (75Hz)"),
                             tr("1280 x 1024p (60Hz)"), tr("1280 x 768p (60Hz)")};
    const QStringList sdiPgm{tr("HD(1080i)"), tr("HD(720p)"), tr("SD")};
    const QStringList aspects{tr("Letter Box"), tr("Squeeze"), tr("Edge Crop")};
    // A row the output does not use is disabled and shows the output's stored value, never an empty box.
    mAspectPicture->hide();
    switch (mShown) {
    case SystemSetupDef::SYSTEM_RGB:
        fill(mBoxes[VideoSource], sources, true);
        fill(mBoxes[AudioSource], audio, false);
        // Seven items: the automatic one, five common ones and one more. Index 6 is therefore code
        // 8, and code 9 has no place in this list, though it does in the HDMI list.
        fill(mBoxes[Format], QStringList{mRgbAuto} + common + QStringList{tr("1920 x 1080p (60Hz)")}, true);
        fill(mBoxes[Aspect], aspects, false);
        break;
    case SystemSetupDef::SYSTEM_SDIPGM: {
        fill(mBoxes[VideoSource], {tr("PGM")}, false);
        fill(mBoxes[AudioSource], {tr("PGM")}, false);
        fill(mBoxes[Format], sdiPgm, true);
        const SystemSetupDef::tagSystemOutput* r = record(mShown);
        // The aspect can be edited only while the stored format is SD. With no record loaded yet,
        // the row is disabled.
        fill(mBoxes[Aspect], aspects, r && r->videoFormat == SystemSetupDef::SYSTEM_SD);
        break;
    }
    case SystemSetupDef::SYSTEM_HDMI:
        fill(mBoxes[VideoSource], sources, true);
        fill(mBoxes[AudioSource], audio, true);
        // Eight items, with the last two at indexes 6 and 7 following the system format.
        // slotSystemFormatValue() relies on these positions when it rewrites their texts.
        fill(mBoxes[Format],
             QStringList{mHdmiAuto} + common +
                 (mSystemFormat == 0
                      ? QStringList{tr("1920 x 1080p (50Hz)"), tr("1920 x 1080i (50Hz)")}
                      : QStringList{tr("1920 x 1080p (59.94Hz)"), tr("1920 x 1080i (59.94Hz)")}),
             true);
        fill(mBoxes[Aspect], aspects, false);
        break;
    default:
        fill(mBoxes[VideoSource], sources, true);
        fill(mBoxes[AudioSource], audio, true);
        fill(mBoxes[Format], {tr("HD(1080i)")}, false);
        fill(mBoxes[Aspect], aspects, false);
        break;
    }
}

void SysVideoOutputView::showAspectPicture(int aspect) {
    static const char* const pictures[3] = {":/sd_output_aspect_letter", ":/sd_output_aspect_squeeze",
                                            ":/sd_output_aspect_crop"};
    if (aspect < 0 || aspect > 2) {
        mAspectPicture->hide();
        return;
    }
    mAspectPicture->setPixmap(QPixmap(QLatin1String(pictures[aspect])));
    mAspectPicture->show();
}

// Copies the stored record into the boxes without triggering the change slots. Without a record
// the boxes keep what buildLists() gave them.
void SysVideoOutputView::showStored() {
    const SystemSetupDef::tagSystemOutput* r = record(mShown);
    if (!r)
        return;
    // The SDI PGM list holds a single item, so a stored source of 1 falls back to item 0 there. A
    // value other than 0 or 1 leaves the selection unchanged.
    if (r->videoSourceType == 0 || r->videoSourceType == 1)
        quietly(mBoxes[VideoSource],
                mBoxes[VideoSource]->count() > r->videoSourceType ? r->videoSourceType : 0);
    if (r->audioSourceType == 0 || r->audioSourceType == 1)
        quietly(mBoxes[AudioSource],
                mBoxes[AudioSource]->count() > r->audioSourceType ? r->audioSourceType : 0);
    if (mShown == SystemSetupDef::SYSTEM_RGB || mShown == SystemSetupDef::SYSTEM_HDMI) {
        const int index = indexOfCode(r->videoFormat);
        // The upper bound matters because the RGB and HDMI lists differ in length: code 9 maps to
        // index 7, which exists among the eight HDMI items but not among the seven RGB ones.
        if (index >= 0 && index < mBoxes[Format]->count())
            quietly(mBoxes[Format], index);
    } else if (mShown == SystemSetupDef::SYSTEM_SDIPGM) {
        // A stored code that is not in the table shows as item 0. For example, code 12 is found at
        // position 1 and selects the 720p item.
        int index = 0;
        for (int i = 0; i < 3; ++i)
            if (mSdiPgmVideoFormatComboItemArray[i] == r->videoFormat)
                index = i;
        quietly(mBoxes[Format], index);
        if (r->videoFormat == SystemSetupDef::SYSTEM_SD) {
            const int aspect = r->sdOutputAspect;
            // An aspect outside 0 to 2 selects nothing here, and showAspectPicture() hides the
            // picture for it. The disabled row further down uses item 0 instead, so it is not left
            // empty.
            quietly(mBoxes[Aspect], aspect >= 0 && aspect <= 2 ? aspect : -1);
            showAspectPicture(aspect);
            return;
        }
    }
    // The aspect row of an output that sends no SD picture shows the stored aspect, disabled.
    const int aspect = r->sdOutputAspect;
    quietly(mBoxes[Aspect], aspect >= 0 && aspect <= 2 ? aspect : 0);
}

// Disables the rows that must not change during recording, streaming recording or live streaming.
// It touches only SDI's two source rows and SDI PGM's format row, and enables them again once the
// states clear, so it can be called after any state change.
void SysVideoOutputView::applyLocks() {
    if (mShown == SystemSetupDef::SYSTEM_SDI) {
        mBoxes[VideoSource]->setEnabled(!mRecording);
        mBoxes[AudioSource]->setEnabled(!mRecording);
    } else if (mShown == SystemSetupDef::SYSTEM_SDIPGM) {
        mBoxes[Format]->setEnabled(!mRecording && !mStreamingRecording && !mLive);
    }
}

// ---- changes ------------------------------------------------------------------------------------

void SysVideoOutputView::wait() {
    messages()->postMessage(MessageDef::ID_0040, QStringLiteral("1"));
    mWaiting = true;
    mWaitTimer.start(9000);
}

// Hands the shown output's record to the controller. Without a record or controller nothing is
// sent, and a wait already begun then ends through its timer.
void SysVideoOutputView::send() {
    if (SystemSetupDef::tagSystemOutput* r = record(mShown))
        if (mController)
            mController->setVideoSysOutputData(r);
}

// Reached from the controller's finish signal, the timer and every format notice. The mWaiting
// check makes extra calls harmless: the closing "0" is posted only if wait() has posted "1".
void SysVideoOutputView::slotSetVideoOutputFinish() {
    LOG_EVENT(6, "SysVideoOutputView", 100, "slotSetVideoOutputFinish");
    mWaitTimer.stop();
    if (mWaiting) {
        mWaiting = false;
        messages()->postMessage(MessageDef::ID_0040, QStringLiteral("0"));
    }
}

void SysVideoOutputView::slotVideoSourceComChanged(int index) {
    logVideo(QStringLiteral("Select the Video Source ") + mBoxes[VideoSource]->itemText(index));
    mPending[VideoSource] = index;
    SystemSetupDef::tagSystemOutput* r = record(mShown);
    if (!r)
        return;
    // An SDI change needs an answer first. The record keeps its old value, so slotVideoSourceMSG()
    // can put the box back if the change is refused. The unique connection prevents a second
    // prompt from making that slot run twice.
    if (mShown == SystemSetupDef::SYSTEM_SDI && index != r->videoSourceType) {
        connect(messages(), &ISubMessageController::signalCloseMessage, this,
                &SysVideoOutputView::slotVideoSourceMSG, Qt::UniqueConnection);
        messages()->postMessage(MessageDef::ID_1018);
        return;
    }
    if (mShown == SystemSetupDef::SYSTEM_RGB || mShown == SystemSetupDef::SYSTEM_HDMI)
        r->videoSourceType = static_cast<SystemSetupDef::emSystemVideoSourceType>(index);
    wait();
    send();
}

void SysVideoOutputView::slotVideoSourceMSG(MessageDefine::tagCloseParam param) {
    // The signal reports the closing of other messages too. These are ignored and the connection
    // is kept until the awaited message closes.
    if (param.messageID != MessageDef::ID_1018)
        return;
    disconnect(messages(), &ISubMessageController::signalCloseMessage, this,
               &SysVideoOutputView::slotVideoSourceMSG);
    SystemSetupDef::tagSystemOutput* r = record(mShown);
    if (!r)
        return;
    // Close type 1 applies the index remembered in mPending. Any other type restores the box from
    // the untouched record, silently, so the restore does not raise the question again.
    if (param.closeType == 1) {
        r->videoSourceType = static_cast<SystemSetupDef::emSystemVideoSourceType>(mPending[VideoSource]);
        wait();
        send();
    } else {
        quietly(mBoxes[VideoSource], r->videoSourceType);
    }
}

void SysVideoOutputView::slotAudioSourceComChanged(int index) {
    logVideo(QStringLiteral("Select the Audio Source ") + mBoxes[AudioSource]->itemText(index));
    mPending[AudioSource] = index;
    SystemSetupDef::tagSystemOutput* r = record(mShown);
    if (!r)
        return;
    // HDMI audio is applied at once, while a changed SDI source waits for slotAudioSourceMSG(). In
    // the remaining cases the record is sent as it stands.
    if (mShown == SystemSetupDef::SYSTEM_HDMI) {
        wait();
        r->audioSourceType = static_cast<SystemSetupDef::emSystemAudioSourceType>(index);
        send();
    } else if (mShown == SystemSetupDef::SYSTEM_SDI && index != r->audioSourceType) {
        connect(messages(), &ISubMessageController::signalCloseMessage, this,
                &SysVideoOutputView::slotAudioSourceMSG, Qt::UniqueConnection);
        messages()->postMessage(MessageDef::ID_1019);
    } else {
        send();
    }
}

// Audio counterpart of slotVideoSourceMSG(): close type 1 stores the pending index and sends it,
// and any other type returns the box to the stored source.
void SysVideoOutputView::slotAudioSourceMSG(MessageDefine::tagCloseParam param) {
    if (param.messageID != MessageDef::ID_1019)
        return;
    disconnect(messages(), &ISubMessageController::signalCloseMessage, this,
               &SysVideoOutputView::slotAudioSourceMSG);
    SystemSetupDef::tagSystemOutput* r = record(mShown);
    if (!r)
        return;
    if (param.closeType == 1) {
        r->audioSourceType = static_cast<SystemSetupDef::emSystemAudioSourceType>(mPending[AudioSource]);
        quietly(mBoxes[AudioSource], mPending[AudioSource]);
        wait();
        send();
    } else {
        quietly(mBoxes[AudioSource], r->audioSourceType);
    }
}

void SysVideoOutputView::slotVideoFormatComChanged(int index) {
    logVideo(QStringLiteral("Select the Video Format ") + mBoxes[Format]->itemText(index));
    SystemSetupDef::tagSystemOutput* r = record(mShown);
    if (!r)
        return;
    if (mShown == SystemSetupDef::SYSTEM_SDIPGM) {
        mPending[Format] = index;
        // The index is used to read a table of three entries, so anything outside 0 to 2, such as
        // -1 for no selection, must stop here.
        if (index < 0 || index > 2) {
            LOG_EVENT(6, "[SysVideoOutputView]", 9, "Fatal param error %d", index);
            return;
        }
        // Picking the format already stored needs no message. If 10 is stored, index 0 returns
        // here, while index 1 stands for code 12 and goes on to the prompt.
        if (mSdiPgmVideoFormatComboItemArray[index] == r->videoFormat)
            return;
        connect(messages(), &ISubMessageController::signalCloseMessage, this,
                &SysVideoOutputView::slotDoSDIPgmFormatMessage, Qt::UniqueConnection);
        messages()->postMessage(MessageDef::ID_1008);
        return;
    }
    if (mShown == SystemSetupDef::SYSTEM_RGB || mShown == SystemSetupDef::SYSTEM_HDMI) {
        wait();
        // The list position is not the stored value: on HDMI, picking index 6 stores code 8.
        r->videoFormat = static_cast<SystemSetupDef::emSystemVideoFormat>(codeOfIndex(index));
        send();
        return;
    }
    send();
}

// Finishes an SDI PGM format change. Close type 9 stores the format, sends it and then requests
// the shutdown; the record has to be handed over before that request. Any other close type puts
// the stored format back in the box and posts a further message.
void SysVideoOutputView::slotDoSDIPgmFormatMessage(MessageDefine::tagCloseParam param) {
    if (param.messageID != MessageDef::ID_1008)
        return;
    disconnect(messages(), &ISubMessageController::signalCloseMessage, this,
               &SysVideoOutputView::slotDoSDIPgmFormatMessage);
    // Uses SDI PGM explicitly instead of mShown, so the answer is applied to the record the
    // question was about.
    SystemSetupDef::tagSystemOutput* r = record(SystemSetupDef::SYSTEM_SDIPGM);
    if (!r)
        return;
    if (param.closeType == 9 && mPending[Format] >= 0 && mPending[Format] <= 2) {
        r->videoFormat = static_cast<SystemSetupDef::emSystemVideoFormat>(
            mSdiPgmVideoFormatComboItemArray[mPending[Format]]);
        quietly(mBoxes[Format], mPending[Format]);
        if (mController) {
            mController->setVideoSysOutputData(r);
            mController->setSystemShutdown();
        }
        return;
    }
    int index = 0;
    for (int i = 0; i < 3; ++i)
        if (mSdiPgmVideoFormatComboItemArray[i] == r->videoFormat)
            index = i;
    quietly(mBoxes[Format], index);
    logVideo(QStringLiteral("Select the Video Format ") + mBoxes[Format]->currentText());
    messages()->postMessage(MessageDef::ID_0019);
}

void SysVideoOutputView::slotSDOutputAspectComChanged(int index) {
    logVideo(QStringLiteral("Select the SD Output Aspect ") + mBoxes[Aspect]->itemText(index));
    mPending[Aspect] = index;
    SystemSetupDef::tagSystemOutput* r = record(mShown);
    if (!r)
        return;
    // Only SDI PGM stores the aspect, because the row is disabled for the other outputs. It takes
    // effect without a prompt or a wait.
    if (mShown == SystemSetupDef::SYSTEM_SDIPGM) {
        r->sdOutputAspect = static_cast<SystemSetupDef::emSystemSDOutputAspect>(index);
        showAspectPicture(index);
    }
    send();
}

// ---- notices from elsewhere ---------------------------------------------------------------------

QString SysVideoOutputView::hdmiSuffix(int code) const {
    switch (code) {
    case 2:
        return QStringLiteral("(1920 x 1080i 59.94Hz)");
    case 3:
        return QStringLiteral("(1920 x 1080i 50Hz)");
    case 32:
        return QStringLiteral("(1920 x 1080p 59.94Hz)");
    case 35:
        return QStringLiteral("(1920 x 1080p 50Hz)");
    case 160:
        return QStringLiteral("(640 x 480p 60Hz)");
    case 163:
        return QStringLiteral("(1024 x 768p 60Hz)");
    case 164:
        return QStringLiteral("(1024 x 768p 75Hz)");
    case 165:
        return QStringLiteral("(1280 x 768p 60Hz)");
    case 166:
        return QStringLiteral("(1280 x 1024p 60Hz)");
    case 250:
    case 251:
    case 252:
        return tr("(Failed)");
    default:
        return tr("(Format Mismatch)");
    }
}

// Accepts only some of the codes and borrows their texts from hdmiSuffix(). Code 35, for instance,
// is a 50Hz format on HDMI but a mismatch here, and of the three HDMI failure codes only 252
// counts as failed.
QString SysVideoOutputView::rgbSuffix(int code) const {
    switch (code) {
    case 32:
    case 160:
    case 163:
    case 164:
    case 165:
    case 166:
        return hdmiSuffix(code);
    case 252:
        return tr("(Failed)");
    default:
        return tr("(Format Mismatch)");
    }
}

void SysVideoOutputView::slotVideoFormatTypeNotify(SystemSetupDef::tagVideoFormatAutoType type) {
    LOG_EVENT(6, "SysVideoOutputView", 100, "slotVideoFormatTypeNotify");
    // A format report also counts as the answer to a pending change, so the waiting message is
    // closed before the type is examined.
    slotSetVideoOutputFinish();
    if (type.iType == 10) {
        // The code is kept beside the finished text so that changeSystemLanguage() can build the
        // text again in the new language. Code 35 gives the translated "Auto" followed by "(1920 x
        // 1080p 50Hz)".
        mHdmiCode = type.iValue;
        mHdmiAuto = tr("Auto") + hdmiSuffix(mHdmiCode);
        // Item 0 is renamed in place, which keeps the selection. If another output is shown, the
        // new text waits in mHdmiAuto until buildLists() next fills the HDMI list.
        if (mShown == SystemSetupDef::SYSTEM_HDMI && mBoxes[Format]->count() > 0) {
            const QSignalBlocker quiet(mBoxes[Format]);
            mBoxes[Format]->setItemText(0, mHdmiAuto);
        }
    } else if (type.iType == 11) {
        mRgbCode = type.iValue;
        mRgbAuto = tr("Auto") + rgbSuffix(mRgbCode);
        if (mShown == SystemSetupDef::SYSTEM_RGB && mBoxes[Format]->count() > 0) {
            const QSignalBlocker quiet(mBoxes[Format]);
            mBoxes[Format]->setItemText(0, mRgbAuto);
        }
    }
}

void SysVideoOutputView::slotSystemFormatValue(int32_t value) {
    mSystemFormat = value;
    // The value is stored in any case, since buildLists() reads it later. The count check makes
    // sure that indexes 6 and 7 exist before they are renamed.
    if (mShown != SystemSetupDef::SYSTEM_HDMI || mBoxes[Format]->count() < 8)
        return;
    const QSignalBlocker quiet(mBoxes[Format]);
    mBoxes[Format]->setItemText(6, value != 0 ? tr("1920 x 1080p (59.94Hz)") : tr("1920 x 1080p (50Hz)"));
    mBoxes[Format]->setItemText(7, value != 0 ? tr("1920 x 1080i (59.94Hz)") : tr("1920 x 1080i (50Hz)"));
}

void SysVideoOutputView::slotSystemHdcpValue(int32_t value) {
    mHdcp = value;
    mNotice->setVisible(value != 0);
}

void SysVideoOutputView::slotloadVideoOutputController() {
    if (!mController)
        return;
    mOutputs = mController->getVideoSysOutputData();
    // A reload requested by slotUpdateVideoOutput() keeps the operator's chosen output and only
    // refreshes the values. Any other load returns the page to RGB and rebuilds it. The flag is
    // cleared here, so it covers one load.
    if (mRefresh) {
        mRefresh = false;
        showStored();
    } else {
        mShown = SystemSetupDef::SYSTEM_RGB;
        for (int i = 0; i < kOutputCount; ++i) {
            mButtons[i]->changeButtonState(i == 0 ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
            mButtons[i]->setSelected(i == 0);
            mButtonLabels[i]->setStyleSheet(i == 0 ? QStringLiteral("QLabel{color:rgb(220, 220, 220);}")
                                                   : QStringLiteral("QLabel{color:rgb(0, 0, 0);}"));
        }
        buildLists();
        showStored();
        applyLocks();
    }
    update();
}

void SysVideoOutputView::slotUpdateVideoOutput() {
    // Set before the call, so that it is already in place if the controller reports the data
    // before returning.
    mRefresh = true;
    if (mController)
        mController->updateVideoOutputData();
}

void SysVideoOutputView::slotRecordDisableFormatByRecording(bool isRecording, QString) {
    // Remembered even when SDI is not shown, because selectOutput() runs applyLocks() and so picks
    // up the state later. The same holds for the recording, streaming and live flags below.
    mRecording = isRecording;
    if (mShown == SystemSetupDef::SYSTEM_SDI) {
        mBoxes[VideoSource]->setEnabled(!isRecording);
        mBoxes[AudioSource]->setEnabled(!isRecording);
    }
}
void SysVideoOutputView::slotRecordingRecStart(bool isStart, QString) {
    mRecording = isStart;
    if (mShown == SystemSetupDef::SYSTEM_SDIPGM)
        applyLocks();
}
void SysVideoOutputView::slotStreamingRecStart(bool isStart, QString) {
    mStreamingRecording = isStart;
    if (mShown == SystemSetupDef::SYSTEM_SDIPGM)
        applyLocks();
}
void SysVideoOutputView::slotStreamingLiveStart(bool isStart) {
    mLive = isStart;
    if (mShown == SystemSetupDef::SYSTEM_SDIPGM)
        applyLocks();
}

// ---- language and painting ----------------------------------------------------------------------

void SysVideoOutputView::translateTexts() {
    if (mFont) {
        // This changes the font object passed to the constructor, not a copy, so other users of
        // the same object see the new size. With no font given, the widgets keep their defaults.
        mFont->setPixelSize(24);
        for (QLabel* l : mButtonLabels)
            l->setFont(*mFont);
        for (QLabel* l : mLabels)
            l->setFont(*mFont);
        mNotice->setFont(*mFont);
        for (VXCombobox* b : mBoxes) {
            b->setFont(*mFont);
            // The drop-down list is a separate view widget, so it is given the font as well as the
            // box.
            b->view()->setFont(*mFont);
        }
    }
    for (int i = 0; i < kOutputCount; ++i)
        mButtonLabels[i]->setText(tr(kOutputNames[i]));
    mLabels[VideoSource]->setText(tr("Video Source"));
    mLabels[AudioSource]->setText(tr("Audio Source"));
    mLabels[Format]->setText(tr("Video Format"));
    mLabels[Aspect]->setText(tr("SD Output Aspect"));
    mNotice->setText(tr(
        "Video output other than HDMI is not currently possible.\nThe HDCP Handling setting is set to On."));
}

void SysVideoOutputView::changeSystemLanguage() {
    translateTexts();
    // Both automatic texts are rebuilt before buildLists(), which inserts them. Refilling loses
    // the selections and locks, so showStored() and applyLocks() run again afterwards.
    mHdmiAuto = tr("Auto") + hdmiSuffix(mHdmiCode);
    mRgbAuto = tr("Auto") + rgbSuffix(mRgbCode);
    buildLists();
    showStored();
    applyLocks();
}

void SysVideoOutputView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPixmap separator(QStringLiteral(":/Pane_Tab/Separator_H"));
    // Draws the divider at y 284, between the lowest button, which ends at 182 + 82 = 264, and the
    // first box at 300. The image is tiled across the width at its own height, and nothing is
    // drawn if it cannot be loaded.
    if (!separator.isNull())
        p.drawTiledPixmap(QRect(2, 284, 944, separator.height()), separator);
}
