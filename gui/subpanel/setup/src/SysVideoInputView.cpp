/*
 * Runs a setup page that edits one of six video inputs at a time. Buttons pick the input,
 * showInput fills the controls from its record, and a change in a control writes that record in
 * place and passes it to the setup controller. The records come from a map the controller hands
 * over, so nothing is shown until it has announced its data. Sent changes raise a busy message
 * that a result, a format report or a timeout takes down. Controls filled by code keep their
 * signals blocked, so that only a user's choice is written back.
 */
#include <subpanelsetup/SysVideoView.h>

#include "SysPageKit.h"

#include <subpanelcommon/ISubCameraController.h>
#include <subpanelsetup/SysVideoController.h>
#include <subpanelshell/SubMessageController.h>

#include <cmnfw/ILogManager.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXLineEdit.h>

#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace {
const char* const kLabelStyle = "color:rgb(220,220,220)";
const char* const kFieldSkin =
    "TextField:Textbox_Editable_Left:Textbox_Editable_Center:Textbox_Editable_Right:Textbox_Readonly_Left:"
    "Textbox_Readonly_Center:Textbox_Readonly_Right:Textbox_Disable_Left:Textbox_Disable_Center:"
    "Textbox_Disable_Right";
// The 15 characters an input name may not hold; the field appends the length bound.
const char* const kNameLimit = R"([^][=|/\\:;,.*<>?"])";

// Buttons: left column IN2, IN4, IN6, right column IN1, IN3, IN5.
const QPoint kButtonAt[SysVideoInputView::kInputCount] = {{479, 10}, {8, 10},    {479, 96},
                                                          {8, 96},   {479, 182}, {8, 182}};
// The connector kinds that can report a detected format. Composite has none, and its format is
// shown as a fixed SD entry.
enum Kind { Sdi = 0, Rgb = 1, Hdmi = 2 };
// The detected-format sources: their input and kind, and the report's source code of each.
struct Source {
    int input;
    Kind kind;
    int code;
};
// The report code is not the row number: the row at position 4 has code 6. Inputs 1 and 3 each
// have two rows, one for RGB and one for HDMI, so a lookup needs the kind as well as the input.
const Source kSources[SysVideoInputView::kSourceCount] = {
    {0, Sdi, 0}, {2, Sdi, 1}, {4, Sdi, 2}, {5, Sdi, 3}, {1, Rgb, 6}, {3, Rgb, 7}, {1, Hdmi, 8}, {3, Hdmi, 9}};

// IN1 and IN3, counted from zero: these choose between SDI and Composite.
bool digitalPair(int index) {
    return index == 0 || index == 2;
}
// IN2 and IN4, counted from zero: these choose between RGB and HDMI. Indexes 4 and 5 are in
// neither pair and have SDI alone.
bool analogPair(int index) {
    return index == 1 || index == 3;
}

void logVideo(const QString& text) {
    LOG_USER_OPERATE(L"Video Setup", 200, text.toStdWString());
}

ISubMessageController* messages() {
    return ISubMessageController::getInstance();
}

// Moves a box without running its change slot, which would otherwise write the shown value into
// the record and send it.
void quietly(VXCombobox* box, int index) {
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(index);
}

// Gives -1 when the text is not in the list. The slots turn a chosen text into its stored code
// this way, so list order is part of the data format.
int positionOf(const QStringList& list, const QString& text) {
    return static_cast<int>(list.indexOf(text));
}
} // namespace

SysVideoInputView::SysVideoInputView(QFont* font, QWidget* parent) : VXCommonWidget(parent), mFont(font) {
    setFixedSize(948, 690);
    // Must come before the boxes are filled below, as the lists they draw from are built here.
    initialDefaultValue();
    if (!mFont) {
        mFont = new QFont(QStringLiteral("Khmer OS"));
        mFont->setPixelSize(15);
    }
    // Each label starts as plain Auto. The next rebuildSourceLabel for the source adds the text
    // that sourceText gives for the stored code.
    for (int i = 0; i < kSourceCount; ++i) {
        mSourceCodes[i] = 252;
        mSourceLabels[i] = tr("Auto");
    }
    // Builds the skin name followed by 18 picture names: 2 selection states by 3 looks by 3 sides,
    // from Button_Rest_Left to Button_Selected_Disabled_Right.
    QStringList skin{QStringLiteral("VideoInput")};
    for (const char* selected : {"", "Selected_"})
        for (const char* look : {"Rest", "Pressed", "Disabled"})
            for (const char* side : {"Left", "Center", "Right"})
                skin << QStringLiteral("Button_%1%2_%3")
                            .arg(QLatin1String(selected), QLatin1String(look), QLatin1String(side));
    const QString buttonSkin = skin.join(QLatin1Char(':'));
    for (int i = 0; i < kInputCount; ++i) {
        mButtons[i] = new VXPushbutton(buttonSkin, this);
        mButtons[i]->setGeometry(QRect(kButtonAt[i], QSize(461, 82)));
        mButtons[i]->setFocusPolicy(Qt::NoFocus);
        mCaptions[i] = new QLabel(tr("Input %1").arg(i + 1), mButtons[i]);
        mCaptions[i]->setGeometry(16, 0, 260, 82);
        // The caption lies on top of the button, so it must let mouse events through for the
        // button to be pressed.
        mCaptions[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Inputs 0 to 3 have two connectors and so two pictures. Inputs 4 and 5 have one, and
        // their second slot is not set here, so setPictures must not touch it.
        const int pictures = i < 4 ? 2 : 1;
        for (int p = 0; p < pictures; ++p) {
            mPictures[i][p] = new QWidget(mButtons[i]);
            // Places the pictures from the right edge, 82 wide with a gap of 4. With two, they
            // start at 461 - 172 = 289 and 461 - 86 = 375; a single one starts at 375, in line
            // with the right-hand picture of the other buttons.
            mPictures[i][p]->setGeometry(461 - 86 * (pictures - p), 0, 82, 82);
            mPictures[i][p]->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    }
    // Tops of the six rows, 60 apart. mLabels[0] to mLabels[5] follow them from Name to Baud Rate,
    // while mLabels[6] heads the aspect column on the right.
    const int rowY[6] = {300, 360, 420, 480, 540, 600};
    for (int i = 0; i < 6; ++i) {
        mLabels[i] = new QLabel(this);
        mLabels[i]->setGeometry(12, rowY[i] + 10, 202, 30);
    }
    mLabels[6] = new QLabel(this);
    mLabels[6]->setGeometry(688, 360 + 10, 245, 30);
    auto* tracking = new QLabel(this);
    // The label is not kept in a member. translateTexts finds it again by this name, so the two
    // must match.
    tracking->setObjectName(QStringLiteral("TrackingLabel"));
    mName = new VXLineEdit(QLatin1String(kFieldSkin), this);
    mName->setGeometry(215, 296, 719, 48);
    mName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mName->setStyleSheet(QStringLiteral("color:rgb(220,220,220)"));
    mName->setMaxLength(20);
    mName->setLimitNonASCII(true);
    mName->setLimitText(QLatin1String(kNameLimit));
    mName->setText(QStringLiteral("IN1"));
    auto box = [this](QRect r) {
        auto* b = new VXCombobox(this);
        b->setGeometry(r);
        b->setStyleSheet(QStringLiteral("color:rgb(0, 0, 0)"));
        return b;
    };
    mConnector = box(QRect(215, 356, 453, 50));
    mFormat = box(QRect(215, 416, 453, 50));
    mFormat->setMaxVisibleItems(3);
    mAudio = box(QRect(215, 476, 453, 50));
    mRemote = box(QRect(215, 536, 453, 50));
    mRemote->setMaxVisibleItems(8);
    mBaudValue = new QLabel(QStringLiteral(": 38400bps"), this);
    mBaudValue->setGeometry(215, 610, 300, 30);
    mAspect = box(QRect(688, 400, 245, 50));
    mAspect->setMaxVisibleItems(2);
    mAspectPicture = new QLabel(this);
    mAspectPicture->setGeometry(688, 456, 80, 49);
    tracking->setGeometry(688, 506, 245, 30);
    mTracking = box(QRect(688, 536, 245, 50));
    mTracking->setMaxVisibleItems(2);
    // Only direct children are styled: the captions belong to the buttons and change colour with
    // the selection. The aspect picture is left out because it shows no text.
    for (QLabel* l : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (l != mAspectPicture)
            l->setStyleSheet(QLatin1String(kLabelStyle));
    // Placeholder contents until a record is loaded; showInput refills the lists that depend on
    // the input. The remote and tracking lists are the same for each input, so it only moves their
    // index.
    fill(mConnector, {mConnectors[0], mConnectors[1]}, 0, true);
    fill(mFormat, {mFormats[10]}, 0, true);
    fill(mAudio, mAudioPairs, 0, true);
    fill(mAspect, mAspects, 0, true);
    fill(mRemote, mRemotes, 0, true);
    fill(mTracking, mTrackings, 0, false);
    translateTexts();

    for (int i = 0; i < kInputCount; ++i) {
        connect(mButtons[i], &QPushButton::pressed, this, [this, i] { inputPressed(i); });
        connect(mButtons[i], &VidodEventButton::signalReleased, this,
                [this, i](bool outside) { inputReleased(i, outside); });
    }
    connect(mName, &VXLineEdit::signalEntreComplete, this, &SysVideoInputView::slotInputNameLineEditFinish);
    using TextSlot = void (SysVideoInputView::*)(QString);
    // The boxes share one pattern: a change of index is turned into the entry's text, and the slot
    // finds the code from that text. An index alone would not do, because the connector and format
    // lists differ between inputs.
    const std::pair<VXCombobox*, TextSlot> handlers[] = {
        {mConnector, &SysVideoInputView::slotChangeConnectorComboValue},
        {mFormat, &SysVideoInputView::slotChangeVideoFormatComboValue},
        {mAudio, &SysVideoInputView::slotChangeEmbeddedAudioComboValue},
        {mRemote, &SysVideoInputView::slotChangeRemoteControlComboValue},
        {mAspect, &SysVideoInputView::slotChangeSDInputAspectComboValue},
        {mTracking, &SysVideoInputView::slotChangeTrackingComboValue}};
    for (const auto& h : handlers) {
        VXCombobox* b = h.first;
        const TextSlot slot = h.second;
        // This signal also fires when code moves the box, which is why fill and quietly block
        // signals.
        connect(b, qOverload<int>(&QComboBox::currentIndexChanged), this,
                [this, b, slot](int index) { (this->*slot)(b->itemText(index)); });
        connect(b, &VXCombobox::signalShowComboxList, b,
                [b](bool shown) { setuppage::lockForList(b, shown); });
    }
    // Opening the list asks the controller about camera names. The entries are rewritten when
    // signalUpdateCameraName arrives.
    connect(mRemote, &VXCombobox::signalPopupShow, this, &SysVideoInputView::slotUpdateCameraNameCallback);
    mBusyTimer.setSingleShot(true);
    // The timer is the last way out of the busy state, for when neither a result nor a format
    // report comes.
    connect(&mBusyTimer, &QTimer::timeout, this, &SysVideoInputView::slotSetVideoInputFinish);
    // The camera controller's signal is relayed through the page's own signal of the same name, so
    // this connection stays in place when the camera controller is exchanged.
    connect(this, &SysVideoInputView::signalAutoTrackingStop, this, &SysVideoInputView::slotAutoTrackingStop);

    // Marks IN1 as selected by look only. inputReleased does the same and also shows the record,
    // once there is one.
    for (int i = 0; i < kInputCount; ++i) {
        mButtons[i]->changeButtonState(i == 0 ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        mButtons[i]->setSelected(i == 0);
        mCaptions[i]->setStyleSheet(i == 0 ? QStringLiteral("color:rgb(220,220,220)")
                                           : QStringLiteral("color:black"));
    }
}

// The order of these lists is fixed by the stored codes, because a text's position is cast to the
// matching enum: in mFormats, 1024 x 768p (75Hz) is 3. Entries 1 to 8 are the choices for RGB, and
// 10 and 11 are the plain HD and SD entries. The texts are translated, so the lists are rebuilt on
// a change of language.
void SysVideoInputView::initialDefaultValue() {
    mConnectors = QStringList{tr("SDI"), tr("Composite"), tr("RGB"), tr("HDMI")};
    mFormats = QStringList{tr("Auto"),
                           tr("640 x 480p (60Hz)"),
                           tr("1024 x 768p (60Hz)"),
                           tr("1024 x 768p (75Hz)"),
                           tr("1600 x 1200p (60Hz)"),
                           tr("1280 x 1024p (60Hz)"),
                           tr("1280 x 768p (60Hz)"),
                           tr("1600 x 900p (60Hz)"),
                           tr("1920x1080p (60Hz)"),
                           tr("1920x1080i (60Hz)"),
                           tr("HD"),
                           tr("SD")};
    mAudioPairs = QStringList{tr("1/2CH"), tr("3/4CH")};
    mAspects = QStringList{tr("4:3(Center)"), tr("16:9(Wide Zoom)")};
    mRemotes = QStringList{tr("Off")};
    for (int n = 1; n <= 7; ++n)
        mRemotes << tr("VISCA %1").arg(n);
    mTrackings = QStringList{tr("Off"), tr("On")};
}

// Replaces a box's entries without signalling, since clearing and inserting move the index too. A
// current outside the list falls back to entry 0: a stored audio code of 1 in the one-entry HDMI
// list shows 1/2CH. An empty list leaves the box with no selection.
void SysVideoInputView::fill(VXCombobox* box, const QStringList& items, int current, bool enabled) {
    const QSignalBlocker quiet(box);
    box->clear();
    for (const QString& item : items)
        box->insertItem(box->count(), QIcon(), item);
    if (!items.isEmpty())
        box->setCurrentIndex(current >= 0 && current < items.size() ? current : 0);
    box->setEnabled(enabled);
}

// Gives null when no map is loaded or the input has no entry, so callers must check. Otherwise the
// pointer leads to the map's own record, and writing through it changes the shared data at once.
// constFind keeps a lookup from adding an entry.
SystemSetupDef::tagSystemVideoInputSetting* SysVideoInputView::record(int index) const {
    if (!mInputs)
        return nullptr;
    auto it = mInputs->constFind(index);
    return it == mInputs->constEnd() ? nullptr : it.value().get();
}

// ---- the controllers ----------------------------------------------------------------------------

void SysVideoInputView::loadVideoSetupInputController(ISysVideoController* controller) {
    if (!controller)
        return;
    if (mController)
        disconnect(mController, nullptr, this, nullptr);
    mController = controller;
    connect(controller, &ISysVideoController::signalUpdateVideoSetupInputData, this,
            &SysVideoInputView::slotLoadVideoSetupInputController);
    connect(controller, &ISysVideoController::signalUpdateCameraName, this,
            &SysVideoInputView::slotUpdateCameraName);
    connect(controller, &ISysVideoController::signalVideoFormatTypeNotify, this,
            &SysVideoInputView::slotVideoFormatTypeNotify);
    // The back-end's result of an input change ends the wait as well as a format report does.
    connect(controller, &ISysVideoController::signalSetVideoInputFinish, this,
            &SysVideoInputView::slotSetVideoInputFinish);
    slotUpdateCameraName();
    // The inputs report what they carry while the back-end answers the input list, before the page has
    // the controller.
    for (const SystemSetupDef::tagVideoFormatAutoType& report : controller->detectedFormats())
        slotVideoFormatTypeNotify(report);
}

// Unlike the setup controller, null is accepted here and leaves the page without a camera
// controller. Only the two links made below are undone, one for each direction: a stop coming in
// and tracking on or off going out.
void SysVideoInputView::loadSubCameraController(ISubCameraController* controller) {
    if (mCamera) {
        disconnect(mCamera, &ISubCameraController::signalAutoTrackingStop, this,
                   &SysVideoInputView::signalAutoTrackingStop);
        disconnect(this, &SysVideoInputView::signalAutoTrackingOnOffChanged, mCamera,
                   &ISubCameraController::signalAutoTrackingOnOffChanged);
    }
    mCamera = controller;
    if (!mCamera)
        return;
    connect(mCamera, &ISubCameraController::signalAutoTrackingStop, this,
            &SysVideoInputView::signalAutoTrackingStop);
    connect(this, &SysVideoInputView::signalAutoTrackingOnOffChanged, mCamera,
            &ISubCameraController::signalAutoTrackingOnOffChanged);
}

void SysVideoInputView::slotLoadVideoSetupInputController() {
    if (!mController)
        return;
    mInputs = mController->getVideoSetupInputData();
    // Mutes connectorSignal while the page is filled. Listeners get the separate OnInitial signals
    // below and can tell loaded state from a user's change.
    mLoading = true;
    inputReleased(0, false);
    // Expects keys from 0 without gaps and stops at the first missing one. With keys 0, 1 and 3,
    // input 3 would get neither pictures nor a signal.
    for (int i = 0; mInputs && i < mInputs->size(); ++i) {
        const SystemSetupDef::tagSystemVideoInputSetting* r = record(i);
        if (!r)
            break;
        setPictures(i, r->emConnnector);
        // Inputs 4 and 5 report on the composite signal together with 0 and 2, whereas
        // connectorSignal stays silent for them.
        if (digitalPair(i) || i >= 4)
            emit signalVideoOnCompositeForInputChannelOnInitial(
                i, r->emConnnector == SystemSetupDef::SYSTEM_CONNECTOR_COMPOSITE);
        else
            emit signalVideoOnRGBForInputChannelOnInitial(i, r->emConnnector ==
                                                                 SystemSetupDef::SYSTEM_CONNECTOR_RGB);
    }
    mLoading = false;
}

// ---- showing an input ---------------------------------------------------------------------------

void SysVideoInputView::inputPressed(int index) {
    VXPushbutton* b = mButtons[index];
    b->changeButtonState(b->isSelected() ? BUTTON_STATE_SELECTED_PRESSED : BUTTON_STATE_PRESSED);
}

// A release outside the button takes back the pressed look and leaves the selection alone.
// Otherwise this input becomes mCurrent, which the change slots use to find the record they write.
void SysVideoInputView::inputReleased(int index, bool outside) {
    if (outside) {
        VXPushbutton* b = mButtons[index];
        b->changeButtonState(b->isSelected() ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        return;
    }
    for (int i = 0; i < kInputCount; ++i) {
        mButtons[i]->changeButtonState(i == index ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        mButtons[i]->setSelected(i == index);
        mCaptions[i]->setStyleSheet(i == index ? QStringLiteral("color:rgb(220,220,220)")
                                               : QStringLiteral("color:black"));
    }
    mCurrent = index;
    // Looking at another input is not a change of connector, so connectorSignal is muted during
    // showInput. The old value is put back rather than false because
    // slotLoadVideoSetupInputController calls this while it is already loading.
    const bool wasLoading = mLoading;
    if (index < 4)
        mLoading = true;
    showInput(index);
    mLoading = wasLoading;
    if (index == 1)
        logVideo(QStringLiteral("Select the Input2"));
}

// Fills the controls only; mCurrent and the buttons stay as they are. Nothing is muted here, so
// for inputs 0 to 3 showInput also announces the connector unless a load is running.
void SysVideoInputView::loadInputDataByIndex(int index) {
    if (index < 0 || index >= kInputCount)
        return;
    showInput(index);
}

// The kind decides between the two sources of an RGB/HDMI input: input 3 with Hdmi finds the last
// row of kSources. Without a matching row the answer is plain Auto.
QString SysVideoInputView::inputLabel(int index, int kind) const {
    for (int s = 0; s < kSourceCount; ++s)
        if (kSources[s].input == index && kSources[s].kind == kind)
            return mSourceLabels[s];
    return tr("Auto");
}

// Sends whether the input now uses Composite (0 and 2) or RGB (1 and 3). False therefore means the
// other connector of the pair. Other indexes send nothing.
void SysVideoInputView::connectorSignal(int index, int connector) {
    if (mLoading)
        return;
    if (digitalPair(index))
        emit signalVideoOnComposite(index, connector == SystemSetupDef::SYSTEM_CONNECTOR_COMPOSITE);
    else if (analogPair(index))
        emit signalVideoOnRGB(index, connector == SystemSetupDef::SYSTEM_CONNECTOR_RGB);
}

// Shows one record in all controls. The connector decides which audio and format lists apply, so
// these are refilled each time; without a record the controls keep what they show.
void SysVideoInputView::showInput(int index) {
    const SystemSetupDef::tagSystemVideoInputSetting* r = record(index);
    if (!r)
        return;
    {
        const QSignalBlocker quiet(mName);
        mName->setText(QString::fromStdWString(r->wstrName));
    }
    if (digitalPair(index))
        fill(mConnector, {mConnectors[0], mConnectors[1]}, 0, true);
    else if (analogPair(index))
        fill(mConnector, {mConnectors[2], mConnectors[3]}, 0, true);
    else
        fill(mConnector, {mConnectors[0]}, 0, false);
    // The aspect choice does not apply to RGB and HDMI, so the box is locked at its first entry
    // and the picture hidden. The stored aspect is not changed.
    if (analogPair(index)) {
        fill(mAspect, mAspects, 0, false);
        mAspectPicture->hide();
    } else {
        fill(mAspect, mAspects, r->emSDInputAspect, true);
        const int aspect = r->emSDInputAspect;
        mAspectPicture->setVisible(aspect == 0 || aspect == 1);
        if (aspect == 0 || aspect == 1)
            mAspectPicture->setPixmap(QPixmap(aspect == 0 ? QStringLiteral(":/sd_input_aspect_4_3")
                                                          : QStringLiteral(":/sd_input_aspect_16_9")));
    }
    const int connector = r->emConnnector;
    if (digitalPair(index)) {
        // A value other than SDI is shown as Composite here, and below a value other than RGB as
        // HDMI, so one entry of the pair is always chosen.
        const bool composite = connector != SystemSetupDef::SYSTEM_CONNECTOR_SDI;
        quietly(mConnector, composite ? 1 : 0);
        setPictures(index, composite ? SystemSetupDef::SYSTEM_CONNECTOR_COMPOSITE
                                     : SystemSetupDef::SYSTEM_CONNECTOR_SDI);
        connectorSignal(index, composite ? SystemSetupDef::SYSTEM_CONNECTOR_COMPOSITE
                                         : SystemSetupDef::SYSTEM_CONNECTOR_SDI);
        // Composite has no embedded audio and one fixed format, so both boxes are locked: audio
        // empty, format SD.
        if (composite) {
            fill(mAudio, {}, 0, false);
            fill(mFormat, {mFormats[11]}, 0, false);
        } else {
            fill(mAudio, mAudioPairs, r->emBeddedAudio, true);
            fill(mFormat, {inputLabel(index, Sdi)}, 0, true);
        }
    } else if (analogPair(index)) {
        const bool rgb = connector == SystemSetupDef::SYSTEM_CONNECTOR_RGB;
        quietly(mConnector, rgb ? 0 : 1);
        setPictures(index,
                    rgb ? SystemSetupDef::SYSTEM_CONNECTOR_RGB : SystemSetupDef::SYSTEM_CONNECTOR_HDMI);
        connectorSignal(index,
                        rgb ? SystemSetupDef::SYSTEM_CONNECTOR_RGB : SystemSetupDef::SYSTEM_CONNECTOR_HDMI);
        if (rgb) {
            fill(mAudio, {}, 0, false);
            // The Auto label replaces entry 0 and entries 1 to 8 follow in their mFormats order,
            // so the stored code serves directly as the index: 5 selects 1280 x 1024p (60Hz).
            fill(mFormat, QStringList{inputLabel(index, Rgb)} + mFormats.mid(1, 8), r->emVideoFormat, true);
        } else {
            fill(mAudio, {mAudioPairs[0]}, r->emBeddedAudio, true);
            fill(mFormat, {inputLabel(index, Hdmi)}, r->emVideoFormat, true);
        }
    } else {
        fill(mAudio, mAudioPairs, r->emBeddedAudio, true);
        fill(mFormat, {inputLabel(index, Sdi)}, 0, true);
    }
    // A fresh system's record holds -1 (never set): no camera is tied to the input, which is what Off
    // says; an empty box would show no setting at all.
    quietly(mRemote, std::max(0, static_cast<int>(r->emRemoteControl)));
    quietly(mTracking, r->emAutoTracking);
    // Takes the stored value and not the box index, but both give the same result: -1 and 0 each
    // mean no camera.
    showTracking(r->emRemoteControl);
}

// The connector pictures of an input's button: the chosen connector bright, the other dim.
void SysVideoInputView::setPictures(int index, int connector) {
    auto style = [](const char* picture, bool on) {
        return QStringLiteral("QWidget{background-image:url(:/SoftKeyBoard_Buttons/%1_%2)}")
            .arg(QLatin1String(picture), on ? QStringLiteral("enable") : QStringLiteral("disable"));
    };
    if (digitalPair(index)) {
        const bool composite = connector == SystemSetupDef::SYSTEM_CONNECTOR_COMPOSITE;
        mPictures[index][0]->setStyleSheet(style("Video_interface4", composite));
        mPictures[index][1]->setStyleSheet(style("Video_interface3", !composite));
    } else if (analogPair(index)) {
        const bool rgb = connector == SystemSetupDef::SYSTEM_CONNECTOR_RGB;
        mPictures[index][0]->setStyleSheet(style("Video_interface1", !rgb));
        mPictures[index][1]->setStyleSheet(style("Video_interface2", rgb));
    } else if (index >= 0 && index < kInputCount) {
        mPictures[index][0]->setStyleSheet(style("Video_interface3", true));
    }
}

// False means that the audio of the current input is in use, which forbids a change to Composite
// or RGB, where the audio list is emptied. Inputs 4 and 5 are never held back.
bool SysVideoInputView::isSetCurrentInputData() const {
    return !(mCurrent >= 0 && mCurrent < 4 && mAudioInUse[mCurrent]);
}

// The index counts from 1 here: 3 sets mAudioInUse[2], the flag for IN3. Numbers outside 1 to 4
// are ignored.
void SysVideoInputView::slotAudioIncludeCorrectType(int index, bool isIncludeCorrectType) {
    if (index >= 1 && index <= 4)
        mAudioInUse[index - 1] = isIncludeCorrectType;
}

// ---- changes ------------------------------------------------------------------------------------

void SysVideoInputView::send() {
    SystemSetupDef::tagSystemVideoInputSetting* r = record(mCurrent);
    if (!mController || !r)
        return;
    postMessage0040();
    mController->setVideoSetupInputData(r);
}

// Changing the connector resets audio and format to what the new one supports, then stores the
// connector and sends the record once, with all three fields in agreement. A refused change leaves
// the record as it was and sends nothing.
void SysVideoInputView::slotChangeConnectorComboValue(QString strItem) {
    // Composite may have locked both boxes and RGB the audio box, so they are released first. The
    // cases below lock them again where needed.
    mAudio->setEnabled(true);
    mFormat->setEnabled(true);
    const int code = positionOf(mConnectors, strItem);
    SystemSetupDef::tagSystemVideoInputSetting* r = record(mCurrent);
    setPictures(mCurrent, code);
    bool refused = false;
    switch (code) {
    case SystemSetupDef::SYSTEM_CONNECTOR_SDI:
        fill(mAudio, mAudioPairs, 0, true);
        fill(mFormat, {inputLabel(mCurrent, Sdi)}, 0, true);
        if (r) {
            r->emBeddedAudio = SystemSetupDef::SYSTEM_CH_1_2;
            r->emVideoFormat = SystemSetupDef::SYSTEM_AUTO;
        }
        break;
    case SystemSetupDef::SYSTEM_CONNECTOR_COMPOSITE:
        // While the refusal message is open the box and pictures still show the refused choice;
        // the close slot puts them back. UniqueConnection keeps repeated refusals from stacking up
        // calls to that slot.
        if (!isSetCurrentInputData()) {
            refused = true;
            connect(messages(), &ISubMessageController::signalCloseMessage, this,
                    &SysVideoInputView::slotCloseMessage2059, Qt::UniqueConnection);
            // The message names the input as the user sees it, counted from 1.
            messages()->postMessage(MessageDef::ID_2059, QString::number(mCurrent + 1));
            break;
        }
        fill(mAudio, {}, 0, false);
        fill(mFormat, {mFormats[11]}, 0, false);
        if (r) {
            r->emBeddedAudio = SystemSetupDef::SYSTEM_CH_UNKNOWN;
            r->emVideoFormat = SystemSetupDef::SYSTEM_SD;
        }
        break;
    case SystemSetupDef::SYSTEM_CONNECTOR_RGB:
        if (!isSetCurrentInputData()) {
            refused = true;
            connect(messages(), &ISubMessageController::signalCloseMessage, this,
                    &SysVideoInputView::slotCloseMessage2058, Qt::UniqueConnection);
            messages()->postMessage(MessageDef::ID_2058, QString::number(mCurrent + 1));
            break;
        }
        fill(mAudio, {}, 0, false);
        fill(mFormat, QStringList{inputLabel(mCurrent, Rgb)} + mFormats.mid(1, 8), 0, true);
        if (r) {
            r->emBeddedAudio = SystemSetupDef::SYSTEM_CH_UNKNOWN;
            r->emVideoFormat = SystemSetupDef::SYSTEM_AUTO;
        }
        break;
    case SystemSetupDef::SYSTEM_CONNECTOR_HDMI:
        fill(mAudio, {mAudioPairs[0]}, 0, true);
        fill(mFormat, {inputLabel(mCurrent, Hdmi)}, 0, true);
        if (r) {
            r->emBeddedAudio = SystemSetupDef::SYSTEM_CH_1_2;
            r->emVideoFormat = SystemSetupDef::SYSTEM_AUTO;
        }
        break;
    default:
        break;
    }
    if (!refused) {
        // Text that is not in the list gives -1, which must not be stored as a connector.
        if (r && mController && code >= 0) {
            r->emConnnector = static_cast<SystemSetupDef::emSystemConnector>(code);
            send();
        }
        connectorSignal(mCurrent, code);
    }
    logVideo(QStringLiteral("Select the Connector ") + strItem);
}

// The signal is shared by all messages, so other IDs are passed over while the connection waits
// for its own. Entry 0 of the SDI/Composite list is SDI, the connector the record still holds.
void SysVideoInputView::slotCloseMessage2059(MessageDefine::tagCloseParam closeParam) {
    if (closeParam.messageID != MessageDef::ID_2059)
        return;
    disconnect(messages(), &ISubMessageController::signalCloseMessage, this,
               &SysVideoInputView::slotCloseMessage2059);
    quietly(mConnector, 0);
    setPictures(mCurrent, SystemSetupDef::SYSTEM_CONNECTOR_SDI);
}

// The counterpart for RGB: entry 1 of the RGB/HDMI list is HDMI. Moving the box quietly keeps the
// return from being sent as a new change.
void SysVideoInputView::slotCloseMessage2058(MessageDefine::tagCloseParam closeParam) {
    if (closeParam.messageID != MessageDef::ID_2058)
        return;
    disconnect(messages(), &ISubMessageController::signalCloseMessage, this,
               &SysVideoInputView::slotCloseMessage2058);
    quietly(mConnector, 1);
    setPictures(mCurrent, SystemSetupDef::SYSTEM_CONNECTOR_HDMI);
}

void SysVideoInputView::slotChangeVideoFormatComboValue(QString strItem) {
    if (SystemSetupDef::tagSystemVideoInputSetting* r = record(mCurrent)) {
        // The automatic entry may carry the detected format, as in Auto(HD 1080i), and so would
        // not be found in mFormats. Containing the word is enough for code 0; other texts go by
        // position, so 1600 x 900p (60Hz) gives 7.
        const int code = strItem.contains(tr("Auto")) ? 0 : positionOf(mFormats, strItem);
        r->emVideoFormat = static_cast<SystemSetupDef::emSystemVideoFormat>(code);
        send();
    }
    logVideo(QStringLiteral("Select the Video Format ") + strItem);
}

void SysVideoInputView::slotChangeEmbeddedAudioComboValue(QString strItem) {
    if (SystemSetupDef::tagSystemVideoInputSetting* r = record(mCurrent)) {
        // The position is the stored code: 1/2CH is 0 and 3/4CH is 1.
        r->emBeddedAudio = static_cast<SystemSetupDef::emSystemBeddedAudio>(positionOf(mAudioPairs, strItem));
        send();
    }
    logVideo(QStringLiteral("Select the Embedded Audio ") + strItem);
}

void SysVideoInputView::slotChangeSDInputAspectComboValue(QString strItem) {
    if (SystemSetupDef::tagSystemVideoInputSetting* r = record(mCurrent)) {
        const int code = positionOf(mAspects, strItem);
        r->emSDInputAspect = static_cast<SystemSetupDef::emSystemSDInputAspect>(code);
        // There are pictures for these two aspects only; with another code the present picture
        // stays.
        if (code == 0 || code == 1) {
            mAspectPicture->setPixmap(QPixmap(code == 0 ? QStringLiteral(":/sd_input_aspect_4_3")
                                                        : QStringLiteral(":/sd_input_aspect_16_9")));
            mAspectPicture->show();
        }
        send();
    }
    logVideo(QStringLiteral("Select the SD Input Aspect ") + strItem);
}

// The name goes out in a smaller structure together with the remote control setting, not through
// send, so no busy message appears. The port number counts from zero.
void SysVideoInputView::slotInputNameLineEditFinish() {
    if (SystemSetupDef::tagSystemVideoInputSetting* r = record(mCurrent)) {
        r->wstrName = mName->text().toStdWString();
        if (mController) {
            SystemSetupDef::tagSystemInputNameAndVISCA info;
            info.iPortNumber = mCurrent;
            info.wstrName = r->wstrName;
            info.emRemoteControl = r->emRemoteControl;
            mController->setVideoSetupInputDataInfo(&info);
            emit signalInputNameChangedForEmbedded(mCurrent, r->wstrName);
        }
    }
    logVideo(QStringLiteral("Input the Name ") + mName->text());
}

// ---- the remote camera --------------------------------------------------------------------------

void SysVideoInputView::showTracking(int remote) {
    // Only an input with a camera (VISCA 1 to 7) can track; -1 (never set) has none, as Off.
    mTracking->setEnabled(mTrackingFree && remote > 0);
}

void SysVideoInputView::slotChangeRemoteControlComboValue(QString strItem) {
    SystemSetupDef::tagSystemVideoInputSetting* r = record(mCurrent);
    if (r) {
        // Entries may end in a camera name, as in VISCA 3(Hall), so only the first 7 characters
        // are looked up, which gives 3. A translation of the VISCA names must therefore keep to 7
        // characters.
        const int code = strItem == tr("Off") ? 0 : positionOf(mRemotes, strItem.left(7));
        r->emRemoteControl = static_cast<SystemSetupDef::emSystemRemoteControl>(code);
        if (mController) {
            // Without a camera there is nothing to track, so tracking is switched off as well.
            // This happens before send, so the one record sent carries both changes.
            if (code == 0 && r->emAutoTracking == SystemSetupDef::AUTO_TRACKING_ON) {
                r->emAutoTracking = SystemSetupDef::AUTO_TRACKING_OFF;
                quietly(mTracking, 0);
                emit signalAutoTrackingOnOffChanged(false);
            }
            send();
            showTracking(code);
        }
    }
    logVideo(QStringLiteral("Select the Remote Control ") + strItem);
}

// The record goes straight to the controller without the busy message. Turning tracking on clears
// the flag in the other records held here, but those are not sent.
void SysVideoInputView::slotChangeTrackingComboValue(QString strItem) {
    SystemSetupDef::tagSystemVideoInputSetting* r = record(mCurrent);
    if (r) {
        const int code = strItem == tr("On") ? 1 : positionOf(mTrackings, strItem);
        r->emAutoTracking = static_cast<SystemSetupDef::emSystemAutoTracking>(code);
        if (mController) {
            mController->setVideoSetupInputData(r);
            if (code == 1) {
                // One input tracks at a time; the back-end keeps its own exclusivity.
                for (int i = 0; i < kInputCount; ++i)
                    if (i != mCurrent)
                        if (SystemSetupDef::tagSystemVideoInputSetting* other = record(i))
                            other->emAutoTracking = SystemSetupDef::AUTO_TRACKING_OFF;
                emit signalAutoTrackingOnOffChanged(true);
            } else {
                emit signalAutoTrackingOnOffChanged(false);
            }
            if (mCamera)
                mCamera->setCameraID(r->emRemoteControl);
        }
    }
    logVideo(QStringLiteral("Select the Auto Tracking ") + strItem);
}

// False locks both the camera choice and tracking; true frees them, tracking only if the input has
// a camera. The state is kept in mTrackingFree so that showing another input does not unlock
// tracking in between.
void SysVideoInputView::slotAutoTrackingStop(bool isEnable) {
    mTrackingFree = isEnable;
    if (isEnable) {
        mRemote->setEnabled(true);
        const SystemSetupDef::tagSystemVideoInputSetting* r = record(mCurrent);
        mTracking->setEnabled(r && r->emRemoteControl > 0);
    } else {
        mRemote->setEnabled(false);
        mTracking->setEnabled(false);
    }
}

void SysVideoInputView::slotUpdateCameraNameCallback() {
    if (mController)
        mController->getCameraCameraNameCallback();
}

// Gives the name in brackets, cut to 20 characters. An empty name gives no brackets, so the entry
// stays a plain VISCA number.
QString SysVideoInputView::cameraText(const QString& name) const {
    if (name.isEmpty())
        return QString();
    const QString shown = name == QLatin1String("Unknown") ? tr("Unknown") : name.left(20);
    return tr("(") + shown + tr(")");
}

// Rewrites the texts in place, so the chosen entry stays chosen. mRenaming makes a call that
// arrives during the update return at once.
void SysVideoInputView::slotUpdateCameraName() {
    if (mRenaming)
        return;
    mRenaming = true;
    QMap<int, QString>* names = mController ? mController->getCameraAllName() : nullptr;
    if (names) {
        const QSignalBlocker quiet(mRemote);
        if (mRemote->count() > 0)
            mRemote->setItemText(0, tr("Off"));
        // The number is both the list position and the key in the name map. A missing key yields
        // an empty name, which also removes a name shown earlier.
        for (int n = 1; n <= 7 && n < mRemote->count(); ++n)
            mRemote->setItemText(n, mRemotes[n] + cameraText(names->value(n)));
        mRemote->update();
    }
    mRenaming = false;
}

// ---- busy state and detected formats ------------------------------------------------------------

void SysVideoInputView::postMessage0040() {
    messages()->postMessage(MessageDef::ID_0040, QStringLiteral("1"));
    mBusy = true;
    mBusyTimer.start(9000);
}

// May be called at any time and more than once: the closing message goes out only if a wait is
// open, so an unprompted format report posts nothing.
void SysVideoInputView::slotSetVideoInputFinish() {
    LOG_EVENT(6, "SysVideoInputView", 100, "slotSetVideoInputFinish");
    mBusyTimer.stop();
    if (mBusy) {
        messages()->postMessage(MessageDef::ID_0040, QStringLiteral("0"));
        mBusy = false;
    }
}

// One code can read differently by connector: 2 is (HD 1080i) on SDI and (1920 x 1080i 59.94Hz) on
// HDMI. On RGB the same code leaves the switch and ends as (Format Mismatch), as does a code with
// no case. Only 251 reads alike for all kinds.
QString SysVideoInputView::sourceText(int source, int code) const {
    const Kind kind = kSources[source].kind;
    switch (code) {
    case 0:
    case 1:
        if (kind == Sdi)
            return tr("(SD)");
        break;
    case 2:
        if (kind == Sdi)
            return tr("(HD 1080i)");
        if (kind == Hdmi)
            return tr("(1920 x 1080i 59.94Hz)");
        break;
    case 3:
        if (kind == Sdi)
            return tr("(HD 1080i)");
        if (kind == Hdmi)
            return tr("(1920 x 1080i 50Hz)");
        break;
    case 10:
    case 11:
        if (kind == Sdi)
            return tr("(HD 720p)");
        break;
    case 32:
        if (kind != Sdi)
            return tr("(1920 x 1080p 59.94Hz)");
        break;
    case 35:
        if (kind == Hdmi)
            return tr("(1920 x 1080p 50Hz)");
        break;
    case 129:
        if (kind == Hdmi)
            return tr("(HDCP)");
        break;
    case 160:
        if (kind != Sdi)
            return tr("(640 x 480p 60Hz)");
        break;
    case 161:
        if (kind == Hdmi)
            return tr("(720 x 480p 59.94Hz)");
        break;
    case 162:
        if (kind == Hdmi)
            return tr("(720 x 576p 50Hz)");
        break;
    case 163:
        if (kind != Sdi)
            return tr("(1024 x 768p 60Hz)");
        break;
    case 164:
        if (kind != Sdi)
            return tr("(1024 x 768p 75Hz)");
        break;
    case 165:
        if (kind != Sdi)
            return tr("(1280 x 768p 60Hz)");
        break;
    case 166:
        if (kind != Sdi)
            return tr("(1280 x 1024p 60Hz)");
        break;
    case 167:
        if (kind != Sdi)
            return tr("(1600 x 900p 60Hz)");
        break;
    case 168:
        if (kind != Sdi)
            return tr("(1600 x 1200p 60Hz)");
        break;
    case 251:
        return tr("(No Signal)");
    default:
        break;
    }
    return tr("(Format Mismatch)");
}

// The label is stored even when its input is not on show, since inputLabel picks it up when the
// lists are next filled. The visible entry is changed only for the current input.
void SysVideoInputView::rebuildSourceLabel(int source) {
    mSourceLabels[source] = tr("Auto") + sourceText(source, mSourceCodes[source]);
    if (kSources[source].input != mCurrent || mFormat->count() == 0)
        return;
    // Entry 0 of the list is the current connector's Auto entry only when that connector is this kind.
    const SystemSetupDef::tagSystemVideoInputSetting* r = record(mCurrent);
    const int connector = r ? r->emConnnector : -1;
    const Kind kind = kSources[source].kind;
    const bool shown = (kind == Sdi && connector == SystemSetupDef::SYSTEM_CONNECTOR_SDI) ||
                       (kind == Rgb && connector == SystemSetupDef::SYSTEM_CONNECTOR_RGB) ||
                       (kind == Hdmi && connector == SystemSetupDef::SYSTEM_CONNECTOR_HDMI) || !r;
    if (shown) {
        // Changing the text of the automatic entry is no choice by the user, so it must not
        // signal.
        const QSignalBlocker quiet(mFormat);
        mFormat->setItemText(0, mSourceLabels[source]);
    }
}

// A report ends the wait even if its type matches no source. Type 8 with value 160 is stored for
// HDMI on IN2, whose label becomes Auto(640 x 480p 60Hz).
void SysVideoInputView::slotVideoFormatTypeNotify(
    SystemSetupDef::tagVideoFormatAutoType videoFormatAutoType) {
    LOG_EVENT(6, "SysVideoInputView", 100, "slotVideoFormatTypeNotify");
    slotSetVideoInputFinish();
    for (int s = 0; s < kSourceCount; ++s) {
        if (kSources[s].code != videoFormatAutoType.iType)
            continue;
        mSourceCodes[s] = videoFormatAutoType.iValue;
        rebuildSourceLabel(s);
    }
}

// ---- language and painting ----------------------------------------------------------------------

void SysVideoInputView::translateTexts() {
    if (mFont) {
        // One font object serves both sizes, because each widget takes a copy: 22 for the baud
        // rate row, then 24 for the rest. A font given to the constructor is itself resized and
        // ends at 24.
        mFont->setPixelSize(22);
        mBaudValue->setFont(*mFont);
        mLabels[5]->setFont(*mFont);
        mFont->setPixelSize(24);
        for (QLabel* c : mCaptions)
            c->setFont(*mFont);
        for (int i = 0; i < 5; ++i)
            mLabels[i]->setFont(*mFont);
        mLabels[6]->setFont(*mFont);
        if (auto* t = findChild<QLabel*>(QStringLiteral("TrackingLabel")))
            t->setFont(*mFont);
        for (VXCombobox* b : {mConnector, mFormat, mAudio, mAspect, mRemote, mTracking}) {
            b->setFont(*mFont);
            // The drop-down list is a widget of its own and is given the font separately.
            b->view()->setFont(*mFont);
        }
        mName->setFont(*mFont);
    }
    mLabels[0]->setText(tr("Name"));
    mLabels[1]->setText(tr("Connector"));
    mLabels[2]->setText(tr("Video Format"));
    mLabels[3]->setText(tr("Embedded Audio"));
    mLabels[4]->setText(tr("Remote Control"));
    mName->setName(tr("Input Name"), true);
    mLabels[5]->setText(tr("Baud Rate"));
    mLabels[6]->setText(tr("SD Input Aspect"));
    if (auto* t = findChild<QLabel*>(QStringLiteral("TrackingLabel")))
        t->setText(tr("Tracking"));
}

// The order matters: the detected-format labels and the lists must be in the new language before
// showInput fills the boxes from them.
void SysVideoInputView::changeSystemLanguage() {
    translateTexts();
    for (int s = 0; s < kSourceCount; ++s)
        rebuildSourceLabel(s);
    initialDefaultValue();
    showInput(mCurrent);
    {
        // showInput only moves the index of the tracking box, so its entries are replaced here,
        // keeping the choice and the enabled state.
        const int current = mTracking->currentIndex();
        fill(mTracking, mTrackings, current, mTracking->isEnabled());
    }
    // The remote box is not refilled either. Its entries get their new texts here, provided the
    // controller supplies a name map.
    slotUpdateCameraName();
}

void SysVideoInputView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The line lies between the button rows, which end at 182 + 82 = 264, and the name field at
    // 296. Its height comes from the picture, so nothing is drawn if that cannot be loaded.
    const QPixmap separator(QStringLiteral(":/Pane_Tab/Separator_H"));
    if (!separator.isNull())
        p.drawTiledPixmap(QRect(2, 284, 944, separator.height()), separator);
}
