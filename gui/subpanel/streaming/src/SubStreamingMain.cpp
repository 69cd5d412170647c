/*
 * Runs the streaming settings page: destination URL and key, encode preset, video and audio
 * source, and the start and stop of live streaming and VOD recording with their clocks. User edits
 * pass through the slots to the controller given to loadStreamingController, whose signals come
 * back to slots that fill fields, post messages and switch the page between idle and running.
 * mFilling separates the two directions: while it is set the field handlers return at once, so
 * values from the controller are not sent back. Pressing Start only makes a request; field locks,
 * clock and the Stop text follow when the controller reports running. mLiveLocked and mVodLocked
 * remember what runs, and the source lists are released only when both are clear.
 */
#include <subpanelstreaming/SubStreamingMain.h>

#include <subpanelstreaming/SubStreamingDialog.h>

#include <subpanelshell/SubMessageController.h>

#include <vxlock/APPEventFilter.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXTickSource.h>

#include <cmnfw/ILogManager.h>

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTranslator>

namespace {
const char* const kModule = "Streaming";
// kNoTime stands in the clock labels while nothing runs; kZeroTime is set when a run begins, one
// second before the first timer tick writes a counted time.
const QString kNoTime = QStringLiteral("--:--:--");
const QString kZeroTime = QStringLiteral("00:00:00");
const QString kDefaultVodName = QStringLiteral("VODCLIP");
// One character that is none of ] [ = | / \ : ; , . * < > ? and the double quote.
const QString kVodNameChar = QStringLiteral("[^\\]\\[=|/\\\\:;,.*<>?\"]");

// After the first entry the names come in left, center, right triples for rest, pressed and
// disabled, then the same nine again for the selected look. The order carries the meaning, so a
// name must not be moved or dropped.
const char* const kButtonSkin = "SubButtons:Button_48_Rest_Left:Button_48_Rest_Center:Button_48_Rest_Right:"
                                "Button_48_Pressed_Left:Button_48_Pressed_Center:Button_48_Pressed_Right:"
                                "Button_48_Disabled_Left:Button_48_Disabled_Center:Button_48_Disabled_Right:"
                                "Button_48selected_Rest_Left:Button_48selected_Rest_Center:"
                                "Button_48selected_Rest_Right:Button_48selected_Pressed_Left:"
                                "Button_48selected_Pressed_Center:Button_48selected_Pressed_Right:"
                                "Button_48selected_Disabled_Left:Button_48selected_Disabled_Center:"
                                "Button_48selected_Disabled_Right";
const char* const kFieldSkin =
    "TextField:Textbox_Editable_Left:Textbox_Editable_Center:Textbox_Editable_Right:"
    "Textbox_Readonly_Left:Textbox_Readonly_Center:Textbox_Readonly_Right:"
    "Textbox_Disable_Left:Textbox_Disable_Center:Textbox_Disable_Right";
// paintBorder addresses these by position: 0, 2, 5 and 7 are corners, 1 and 6 the horizontal
// edges, 3 and 4 the vertical ones. Reordering the names would put pictures in the wrong places.
const char* const kBorderNames[8] = {"Upper_Left",   "Upper_Center", "Upper_Right",   "Middle_Left",
                                     "Middle_Right", "Bottom_Left",  "Bottom_Center", "Bottom_Right"};

// setFieldLook uses these two colours together with style sheet strings that spell out the same
// numbers, so a change here has to be made there too.
const QColor kBright(220, 220, 220);
const QColor kGrey(128, 128, 128);
const QString kLabelStyle = QStringLiteral("color: rgb(220, 220, 220);");

// The default figures of the information box (those of the middle preset).
const char* const kDefaultInfo[9] = {"Flash",     "896kbps", "H.264",  "800kbps", "30fps",
                                     "960 x 540", "AAC",     "96kbps", "48000Hz"};

// The text is passed as an argument to "%s" and not as the format itself, so a percent sign in a
// list entry's text cannot be taken for a format specifier.
void log(const QString& text) {
    LOG_USER_OPERATE(kModule, 200, "%s", text.toUtf8().constData());
}

QLabel* label(QWidget* parent, const QFont& font, int x, int y) {
    auto* l = new QLabel(parent);
    l->setFont(font);
    // Wide enough for the longest label before the fields' column at 202.
    l->setGeometry(x, y, 186, 30);
    l->setStyleSheet(kLabelStyle);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setIndent(2);
    return l;
}

// The height is fixed at 48 and only the width varies. The 9 pixel left text margin is part of why
// a text can be too wide before it reaches the full field width; updateUrlTip allows for less than
// the whole width for its part.
VXLineEdit* field(QWidget* parent, const QFont& font, int x, int y, int w) {
    auto* f = new VXLineEdit(QString::fromLatin1(kFieldSkin), parent);
    f->setGeometry(x, y, w, 48);
    f->setFont(font);
    f->setTextMargins(9, 0, 1, 0);
    f->setStyleSheet(QStringLiteral("color: rgb(220, 220, 220)"));
    return f;
}

VXCombobox* combo(QWidget* parent, const QFont& font, int x, int y, int w) {
    auto* c = new VXCombobox(parent);
    c->setGeometry(x, y, w, 50);
    c->setFont(font);
    // The drop-down list is a widget of its own, so the font is set on it as well as on the closed
    // box.
    if (c->view())
        c->view()->setFont(font);
    c->setStyleSheet(QStringLiteral("color:rgb(0, 0, 0)"));
    return c;
}

VXPushbutton* button(QWidget* parent, const QFont& font, int x, int y) {
    auto* b = new VXPushbutton(QString::fromLatin1(kButtonSkin), parent);
    b->setGeometry(x, y, 160, 48);
    b->setFont(font);
    b->setStyleSheet(QStringLiteral("color:rgb(0,0,0)"));
    return b;
}

// While a list is open the page holds the panel-wide touch lock for that box.
void holdListLock(QObject* box, bool shown) {
    // The box that opened its list is passed as the owner for both locking and unlocking, so the
    // same object has to arrive in both calls. Without a filter or lock object the function does
    // nothing and the list simply opens unlocked.
    APPEventFilter* filter = APPEventFilter::instance();
    VXLockObject* lock =
        filter ? filter->createLockObject(nullptr, nullptr, LOCKOBJECT_CUSTOM, nullptr) : nullptr;
    if (!lock)
        return;
    if (shown)
        lock->tryLock(box, LOCKMETHOD_OTHER, nullptr);
    else
        lock->tryUnlock(box, LOCKMETHOD_OTHER);
}

// The eight border pictures around rect: corners at their size, edges stretched between them.
void paintBorder(QPainter& p, const QString& prefix, const QRect& r) {
    QImage im[8];
    for (int i = 0; i < 8; ++i)
        im[i] = QImage(prefix + QLatin1String(kBorderNames[i]));
    // The corner sizes decide how much is left for the edges. With corners 10 pixels wide, a box
    // 475 wide gets a top edge stretched to 475 - 10 - 10 = 455. A picture that fails to load has
    // size 0 and draws nothing.
    const int lw = im[0].width(), th = im[0].height();
    const int rw = im[2].width(), bh = im[5].height();
    p.drawImage(QPoint(r.left(), r.top()), im[0]);
    p.drawImage(QRect(r.left() + lw, r.top(), r.width() - lw - rw, im[1].height()), im[1]);
    // QRect::right() is left + width - 1, so the 1 is added back before the picture's width is
    // taken off. On the page, 1264 wide from 0, right() is 1263 and a 10 pixel corner starts at
    // 1254, ending flush with the border. bottom() is treated the same way below.
    p.drawImage(QPoint(r.right() + 1 - rw, r.top()), im[2]);
    p.drawImage(QRect(r.left(), r.top() + th, im[3].width(), r.height() - th - bh), im[3]);
    p.drawImage(QRect(r.right() + 1 - im[4].width(), r.top() + th, im[4].width(), r.height() - th - bh),
                im[4]);
    p.drawImage(QPoint(r.left(), r.bottom() + 1 - bh), im[5]);
    p.drawImage(QRect(r.left() + lw, r.bottom() + 1 - im[6].height(), r.width() - lw - rw, im[6].height()),
                im[6]);
    p.drawImage(QPoint(r.right() + 1 - im[7].width(), r.bottom() + 1 - im[7].height()), im[7]);
}

// The width of the longest line of text in the field's font.
int measure(const QFont& font, const QString& text) {
    // Measuring line by line matters because a text with breaks is as wide as its widest line, not
    // as the sum of them. Empty text measures 0.
    const QFontMetrics fm(font);
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, fm.horizontalAdvance(line));
    return widest;
}
} // namespace

// The order in the body is binding: build creates the widgets that changeSystemLanguage writes to,
// and connectWidgets comes after both so that the initial texts and list entries do not reach the
// slots as user input. The fixed size is set first because paintBackground sizes its pixmap from
// it.
SubStreamingMain::SubStreamingMain(QFont* systemFont, QWidget* parent)
    : VXCommonWidget(parent), mSystemFont(systemFont) {
    setObjectName(QStringLiteral("SubStreamingMain"));
    setFixedSize(1264, 734);
    // The system font is copied and then given a pixel size, so the caller's font object is not
    // altered. Without one the application default is used.
    mFont24 = systemFont ? *systemFont : QFont();
    mFont24.setPixelSize(24);
    mFont36 = mFont24;
    mFont36.setPixelSize(36);
    // Gives the import dialog a usable input font even if changeIntputLanguageFont is never
    // called.
    mInputFont = mFont24;
    for (int i = 0; i < 9; ++i)
        mInfoValues[i] = QString::fromLatin1(kDefaultInfo[i]);
    build();
    changeSystemLanguage();
    connectWidgets();
    paintBackground();
}

// The pixmap is not a QObject and has no parent, so it must be deleted by hand. The widgets,
// timers and translator are children of the page or of its boxes and go with it through Qt's
// ownership.
SubStreamingMain::~SubStreamingMain() {
    delete mBackground;
}

// ---- layout ----------------------------------------------------------------------------------------

void SubStreamingMain::build() {
    mUrlLabel = label(this, mFont24, 14, 39);
    mUrl = field(this, mFont24, 202, 27, 934);
    mUrl->setMaxLength(200);
    mFull = new VXCheckbox(this);
    mFull->setGeometry(1148, 33, 36, 36);
    mFull->setMinimumSize(36, 36);
    mFullLabel = label(this, mFont24, 1189, 39);
    // Narrows the standard 186 pixel label: starting at 1189 it would run to 1375, past the page
    // width of 1264, while 70 pixels end at 1259.
    mFullLabel->setFixedWidth(70);

    mKeyLabel = label(this, mFont24, 14, 111);
    mKey = field(this, mFont24, 202, 99, 1050);
    mKey->setMaxLength(200);
    // The key is a secret: the field shows it masked, and nothing of it reaches a log.
    mKey->setEchoMode(QLineEdit::Password);

    mImport = button(this, mFont24, 1092, 161);

    mPresetLabel = label(this, mFont24, 14, 225);
    mPreset = combo(this, mFont24, 202, 212, 566);
    // Creates three empty entries so that changeSystemLanguage can set their texts by index with
    // setItemText, which does not create missing entries. Entry 0 stands for preset ID 1, entry 2
    // for ID 3.
    mPreset->addItems({QString(), QString(), QString()});

    buildInformationBox();
    buildStreamingBox();
    buildVodBox();

    mVideoLabel = label(this, mFont24, 14, 583);
    mVideoSource = combo(this, mFont24, 202, 570, 294);
    // The order is part of the interface to the controller: the slots send index + 1, so PGM is
    // sent as 1 and AUX as 2. The audio list below follows the same rule with PGM as 1 and MIX as
    // 2.
    mVideoSource->addItems({QStringLiteral("PGM"), QStringLiteral("AUX")});
    mAudioLabel = label(this, mFont24, 14, 655);
    mAudioSource = combo(this, mFont24, 202, 642, 294);
    mAudioSource->addItems({QStringLiteral("PGM"), QStringLiteral("MIX")});
    // These two boxes sit at the bottom of the page, at 570 and 642 of 734 pixels, where a list
    // opening downwards would have little room.
    mVideoSource->setPopupUpper(true);
    mAudioSource->setPopupUpper(true);

    mLiveTimer = new VXTickTimer(this);
    // Single shot timers: slotStartLiveTime and slotStartRecTime start them again on each tick, so
    // a clock keeps running only as long as its slot does so.
    mLiveTimer->setSingleShot(true);
    mVodTimer = new VXTickTimer(this);
    mVodTimer->setSingleShot(true);

    // Has to come after the box builders, since they create the two buttons registered here.
    if (APPEventFilter* filter = APPEventFilter::instance()) {
        filter->registerLockObject(mLiveButton, nullptr, LOCKOBJECT_CLUSTER, nullptr);
        filter->registerLockObject(mRecButton, nullptr, LOCKOBJECT_CLUSTER, nullptr);
    }
}

void SubStreamingMain::buildInformationBox() {
    mInfoBox = new QWidget(this);
    mInfoBox->setGeometry(12, 271, 756, 283);
    // The box is a plain QWidget without a paint routine of its own; the filter lets eventFilter
    // draw its background and border. The two other boxes are handled the same way.
    mInfoBox->installEventFilter(this);
    // Names: container, total bit rate, "Video", codec, bit rate, frame rate, frame size (left);
    // "Audio", codec, bit rate, sample rate (right).
    const int rows[11] = {10, 48, 86, 124, 162, 200, 238, 86, 124, 162, 200};
    for (int i = 0; i < 11; ++i) {
        // The first seven names form the left column, the other four the right one. Widths are
        // chosen so columns do not overlap: 6 + 180 = 186 and 384 + 180 = 564 are exactly where
        // the value columns begin.
        mInfoNames[i] = label(mInfoBox, mFont24, i < 7 ? 6 : 384, rows[i]);
        mInfoNames[i]->setFixedWidth(180);
    }
    // Values beside them: container, total, video codec, bit rate, frame rate, size; audio three.
    const int valueRows[9] = {10, 48, 124, 162, 200, 238, 124, 162, 200};
    for (int i = 0; i < 9; ++i) {
        mInfoValueLabels[i] = label(mInfoBox, mFont24, i < 6 ? 186 : 564, valueRows[i]);
        // The left values end at 186 + 190 = 376, short of the right names at 384; the right ones
        // end at 564 + 186 = 750 inside the box width of 756.
        mInfoValueLabels[i]->setFixedWidth(i < 6 ? 190 : 186);
        mInfoValueLabels[i]->setText(mInfoValues[i]);
    }
}

void SubStreamingMain::buildStreamingBox() {
    mStreamingBox = new QWidget(this);
    mStreamingBox->setGeometry(777, 271, 475, 149);
    mStreamingBox->installEventFilter(this);
    mStreamingTitle = label(mStreamingBox, mFont24, 6, 9);
    mStreamingTitle->setFixedWidth(300);
    mLiveTime = label(mStreamingBox, mFont36, 182, 37);
    mLiveTime->setFixedSize(200, 30);
    mLiveTime->setText(kNoTime);
    mLiveButton = button(mStreamingBox, mFont24, 157, 83);
}

void SubStreamingMain::buildVodBox() {
    mVodBox = new QWidget(this);
    mVodBox->setGeometry(777, 429, 475, 263);
    mVodBox->installEventFilter(this);
    mVodTitle = label(mVodBox, mFont24, 6, 12);
    mVodTitle->setFixedWidth(300);
    mVodNameLabel = label(mVodBox, mFont24, 10, 51);
    mVodNameLabel->setFixedWidth(300);
    mVodName = field(mVodBox, mFont24, 15, 78, 394);
    mVodName->setMaxLength(20);
    mVodName->setLimitText(kVodNameChar);
    // Set before connectWidgets runs, so this default is neither logged nor sent to the
    // controller.
    mVodName->setText(kDefaultVodName);
    mLastVodName = QString();
    mFileTail = label(mVodBox, mFont24, 412, 89);
    mFileTail->setFixedWidth(53);
    mVodTime = label(mVodBox, mFont36, 182, 154);
    mVodTime->setFixedSize(200, 30);
    mVodTime->setText(kNoTime);
    mRecButton = button(mVodBox, mFont24, 157, 195);
}

void SubStreamingMain::connectWidgets() {
    connect(mUrl, &QLineEdit::textChanged, this, &SubStreamingMain::slotUrlTextChanged);
    connect(mKey, &QLineEdit::textChanged, this, &SubStreamingMain::slotKeyTextChanged);
    connect(mFull, &QCheckBox::stateChanged, this, &SubStreamingMain::slotFullStatusChanged);
    connect(mVodName, &QLineEdit::textChanged, this, &SubStreamingMain::slotVODFileNameEditTextChanged);
    connect(mPreset, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SubStreamingMain::slotEncodePressetComChanged);
    connect(mVideoSource, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SubStreamingMain::slotVideoSourceComChanged);
    connect(mAudioSource, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SubStreamingMain::slotAudioSourceComChanged);
    for (VXCombobox* box : {mPreset, mVideoSource, mAudioSource})
        connect(box, &VXCombobox::signalShowComboxList, this, &SubStreamingMain::slotShowComboList);
    connect(mImport, &VidodEventButton::signalReleased, this, &SubStreamingMain::slotImportButtonReleased);
    // Each of the two buttons uses two signals: pressed only changes the look, while
    // signalReleased carries the action together with a flag that tells whether it was cancelled.
    connect(mLiveButton, &VXPushbutton::pressed, this, &SubStreamingMain::slotLiveButtonPressed);
    connect(mRecButton, &VXPushbutton::pressed, this, &SubStreamingMain::slotRecButtonPressed);
    connect(mLiveButton, &VidodEventButton::signalReleased, this, &SubStreamingMain::slotLiveButtonReleased);
    connect(mRecButton, &VidodEventButton::signalReleased, this, &SubStreamingMain::slotRecButtonReleased);
    connect(mLiveTimer, &VXTickTimer::timeout, this, &SubStreamingMain::slotStartLiveTime);
    connect(mVodTimer, &VXTickTimer::timeout, this, &SubStreamingMain::slotStartRecTime);
}

// Applies both texts and fonts again and can be called at any time after build. It runs from the
// constructor, when a controller is attached and after a translator change, so it must also work
// while mController or mDialog is still null.
void SubStreamingMain::changeSystemLanguage() {
    if (mSystemFont) {
        mFont24 = *mSystemFont;
        mFont24.setPixelSize(24);
        mFont36 = mFont24;
        mFont36.setPixelSize(36);
    }
    mUrlLabel->setText(tr("URL"));
    mFullLabel->setText(tr("Full"));
    mKeyLabel->setText(tr("Stream Key"));
    mImport->setText(tr("Import.."));
    mPresetLabel->setText(tr("Encode Presets"));
    // Changes the entry texts in place. Clearing and refilling the list would move the current
    // index and make slotEncodePressetComChanged send a preset nobody chose.
    mPreset->setItemText(0, tr("High Bandwidth-Flash"));
    mPreset->setItemText(1, tr("Midium Bandwidth-Flash"));
    mPreset->setItemText(2, tr("Low Bandwidth-Flash"));
    mUrl->setName(tr("URL"), false);
    mKey->setName(tr("Stream Key"), false);
    mVodName->setName(tr("VOD File Name"), false);
    const QString names[11] = {
        tr(" Container : "), tr(" Total Bit Rate : "), tr(" Video"),         tr(" Codec : "),
        tr(" Bit Rate : "),  tr(" Frame Rate : "),     tr(" Frame Size : "), tr(" Audio"),
        tr(" Codec : "),     tr(" Bit Rate : "),       tr(" Sample Bit : ")};
    for (int i = 0; i < 11; ++i) {
        QString text = names[i];
        // The box's names are shown without the source texts' leading blank.
        if (text.startsWith(QLatin1Char(' ')))
            text.remove(0, 1);
        mInfoNames[i]->setText(text);
    }
    mStreamingTitle->setText(tr("Streaming"));
    mVodTitle->setText(tr("VOD REC"));
    mVodNameLabel->setText(tr("VOD File Name"));
    mVideoLabel->setText(tr("Video Source"));
    mAudioLabel->setText(tr("Audio Source"));
    // The button texts depend on the running state, so a language change during a live stream must
    // produce the translated Stop and not fall back to Start. Without a controller both count as
    // stopped.
    const bool live = mController && mController->getLiveStartStatus();
    const bool vod = mController && mController->getRecStartStatus();
    mLiveButton->setText(live ? tr("Stop") : tr("Start"));
    mRecButton->setText(vod ? tr("Stop") : tr("Start"));
    for (QWidget* w : std::initializer_list<QWidget*>{
             mUrlLabel, mFullLabel, mKeyLabel, mImport, mPresetLabel, mPreset, mUrl, mKey, mStreamingTitle,
             mVodTitle, mVodNameLabel, mVodName, mFileTail, mVideoLabel, mVideoSource, mAudioLabel,
             mAudioSource, mLiveButton, mRecButton})
        w->setFont(mFont24);
    for (QLabel* l : mInfoNames)
        l->setFont(mFont24);
    for (QLabel* l : mInfoValueLabels)
        l->setFont(mFont24);
    mLiveTime->setFont(mFont36);
    mVodTime->setFont(mFont36);
    if (mDialog)
        mDialog->changeSystemLanguage();
}

// Keeps a copy of the first font it receives, at 24 pixels. Later calls do not replace the copy
// but still hand it to the dialog if that exists.
void SubStreamingMain::changeIntputLanguageFont(QFont* font) {
    if (!font)
        return;
    if (!mInputFontKept) {
        mInputFont = *font;
        mInputFont.setPixelSize(24);
        mInputFontKept = true;
    }
    if (mDialog)
        mDialog->changeIntputLanguageFont(&mInputFont);
}

// Knows 1 for "en" and 2 for "cn"; any other number leaves the present language untouched. A
// single translator object is reused for the life of the page.
void SubStreamingMain::setSystemLanguage(int language) {
    const char* suffix = language == 1 ? "en" : language == 2 ? "cn" : nullptr;
    if (!suffix)
        return;
    // The translator is taken out before load replaces its contents and is installed again only if
    // loading succeeds. After a failed load the texts below are set without this translator.
    if (mTranslator)
        QCoreApplication::removeTranslator(mTranslator);
    else
        mTranslator = new QTranslator(this);
    if (mTranslator->load(
            QStringLiteral(":/translations/subpanel_streaming_%1.qm").arg(QLatin1String(suffix))))
        QCoreApplication::installTranslator(mTranslator);
    changeSystemLanguage();
}

// Reads the texts from the labels, so the result is what is on display, in the order of
// kDefaultInfo from container to audio sample rate.
QStringList SubStreamingMain::informationTexts() const {
    QStringList out;
    for (QLabel* l : mInfoValueLabels)
        out << l->text();
    return out;
}

// Draws the page background once into a pixmap, so that paintEvent only has to copy it and the
// border pictures are not loaded again for each repaint. The old pixmap is deleted first, which
// makes a repeated call possible.
void SubStreamingMain::paintBackground() {
    delete mBackground;
    mBackground = new QPixmap(size());
    mBackground->fill(QColor(38, 38, 38));
    QPainter p(mBackground);
    paintBorder(p, QStringLiteral(":/Pane_Tab/Pane_1_"), rect());
}

void SubStreamingMain::paintEvent(QPaintEvent*) {
    if (!mBackground)
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, *mBackground);
}

// Paints directly on the box, which Qt allows only while that box is handling a paint event. Call
// it only from the Paint branch of eventFilter.
void SubStreamingMain::paintBox(QWidget* box) {
    QPainter p(box);
    p.fillRect(box->rect(), QColor(51, 51, 51));
    paintBorder(p, QStringLiteral(":/Pane_Tab/Pane_2_"), box->rect());
}

bool SubStreamingMain::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Paint &&
        (watched == mInfoBox || watched == mStreamingBox || watched == mVodBox)) {
        paintBox(static_cast<QWidget*>(watched));
        // Returning true ends the handling of the event here, so nothing paints over the result.
        // The labels and buttons inside are separate widgets and still receive their own paint
        // events.
        return true;
    }
    return VXCommonWidget::eventFilter(watched, e);
}

// ---- controller ------------------------------------------------------------------------------------

void SubStreamingMain::loadStreamingController(ISubStreamingController* controller) {
    mReload = true;
    // The first controller that is not null stays for the life of the page. Leaving early on later
    // calls also keeps the signals below from being connected twice, which would run each slot
    // twice per signal.
    if (mController || !controller)
        return;
    mController = controller;
    mReload = false;
    connect(controller, &ISubStreamingController::signalVODRecStopError, this,
            &SubStreamingMain::slotRecStopErrorList);
    connect(controller, &ISubStreamingController::signalStreamingLiveStopError, this,
            &SubStreamingMain::slotLiveStopErrorList);
    connect(controller, &ISubStreamingController::signalNetWorkStatus, this,
            &SubStreamingMain::slotNetWorkStatus);
    connect(controller, &ISubStreamingController::signalImportListCallBack, this,
            &SubStreamingMain::slotImportList);
    connect(controller, &ISubStreamingController::signalImportXMLIDCallBack, this,
            &SubStreamingMain::slotImportXMLID);
    connect(controller, &ISubStreamingController::signalVODFileNameUpdate, this,
            &SubStreamingMain::slotVODFileNameUpdate);
    connect(controller, &ISubStreamingController::signalUpdateStreamingData, this,
            &SubStreamingMain::slotUpdateStreamingData);
    // The Start and Stop texts come from the controller's state, which could not be asked before
    // now.
    changeSystemLanguage();
}

// Only asks the controller for data; the fields are filled in slotUpdateStreamingData when its
// signal arrives.
void SubStreamingMain::updateStreamingData() {
    if (mController)
        mController->updateStreamingData();
}

void SubStreamingMain::slotUpdateStreamingData() {
    if (!mController)
        return;
    // Fetched once and kept; later calls read the kept setting again and do not ask for another
    // one.
    if (!mSetting)
        mSetting = mController->getStreamingData();
    if (!mSetting)
        return;
    // Filling from the stored setting is no gesture: every field's handler stays out of it, the URL
    // and key fields' included, so the page sends nothing back and writes no log line.
    mFilling = true;
    const QString url = QString::fromStdWString(mSetting->streamingURL);
    const QString key = QString::fromStdWString(mSetting->streamingKey);
    mUrl->setText(url);
    mLastUrl = url;
    updateUrlTip(url);
    mKey->setText(key);
    mLastKey = key;
    mVodName->setText(QString::fromStdWString(mSetting->VODFileName));
    if (mReload) {
        mReload = false;
        mFileTail->clear();
    }
    mFileTail->setText(QString::fromStdWString(mSetting->fileTail));
    mFull->setChecked(mSetting->isFull);
    // With Full ticked the URL alone names the destination, so key and import are disabled.
    // Otherwise they are enabled only if no live stream runs, so that a refresh does not undo the
    // locks set by lockForLive.
    if (mSetting->isFull) {
        setFieldLook(mKey, false);
        setImportLook(false);
    } else if (!mController->getLiveStartStatus()) {
        setFieldLook(mKey, true);
        setImportLook(true);
    }
    // Stored IDs count from 1 and list entries from 0: ID 2 selects entry 1. An ID of 0 gives -1,
    // which leaves the box without a selection.
    mPreset->setCurrentIndex(mSetting->encodePresetID - 1);
    // Must be called directly, because the preset handler returns early while mFilling is set and
    // would not update the information box.
    fillInformation(mSetting->encodePresetID);
    mVideoSource->setCurrentIndex(mSetting->videoSource - 1);
    mAudioSource->setCurrentIndex(mSetting->audioSource - 1);
    // There must be no return between setting and clearing this flag; if it stayed set, later user
    // edits would be silently ignored.
    mFilling = false;
    for (VXCombobox* box : {mPreset, mVideoSource, mAudioSource})
        box->update();
}

// Looks up the preset by its ID and not by its position, among the first three entries at most. If
// no entry matches, the figures already shown remain. The preset table is fetched once and then
// kept.
void SubStreamingMain::fillInformation(int presetId) {
    if (!mPresets && mController)
        mPresets = mController->getEncodeData();
    if (!mPresets)
        return;
    const int n = qMin(3, mPresets->size());
    for (int i = 0; i < n; ++i) {
        const LAStreamingDefine::_tagEncodeParam& p = mPresets->at(i);
        if (p.miEncodeID != presetId)
            continue;
        // Entries 0, 2 and 6, the container and the two codecs, are not part of this update and
        // keep their defaults. A width of 960 and a height of 540 give "960 x 540" in entry 5.
        mInfoValues[1] = QString::number(p.miTotalBitRate) + QStringLiteral("kbps");
        mInfoValues[3] = QString::number(p.miVideoBitRate) + QStringLiteral("kbps");
        mInfoValues[4] = QString::number(p.miFrameRate) + QStringLiteral("fps");
        mInfoValues[5] =
            QString::number(p.miFrameSizeWide) + QStringLiteral(" x ") + QString::number(p.miFrameSizeHeight);
        mInfoValues[7] = QString::number(p.miAudioBitRate) + QStringLiteral("kbps");
        mInfoValues[8] = QString::number(p.miSampleRate) + QStringLiteral("Hz");
        for (int k = 0; k < 9; ++k)
            mInfoValueLabels[k]->setText(mInfoValues[k]);
        return;
    }
}

// ---- the setting fields ----------------------------------------------------------------------------

void SubStreamingMain::slotEncodePressetComChanged(int index) {
    // The check for mFilling keeps a value set by the program from being sent back as a choice of
    // the user. The handlers for the other fields begin with the same check.
    if (mFilling || !mController)
        return;
    fillInformation(index + 1);
    mController->setEncodePresets(index + 1);
    log(QStringLiteral("Select Encode Presets ") + mPreset->itemText(index));
}

void SubStreamingMain::slotVideoSourceComChanged(int index) {
    if (mFilling || !mController)
        return;
    mController->setVideoSource(index + 1);
    log(QStringLiteral("Select Video Source ") + mVideoSource->itemText(index));
}

void SubStreamingMain::slotAudioSourceComChanged(int index) {
    if (mFilling || !mController)
        return;
    mController->setAudioSource(index + 1);
    log(QStringLiteral("Select Audio Source ") + mAudioSource->itemText(index));
}

void SubStreamingMain::slotShowComboList(bool shown) {
    // sender() is the box whose list opened or closed, and it is valid only inside a slot called
    // by a signal. Calling this slot directly would pass null as the lock owner.
    holdListLock(sender(), shown);
}

void SubStreamingMain::slotFullStatusChanged(int state) {
    if (mFilling || !mController)
        return;
    // 0 is Qt::Unchecked. Any other state means that the URL is complete in itself, so key and
    // import are disabled; slotLiveButtonReleased then accepts an empty key.
    if (state == 0) {
        setFieldLook(mKey, true);
        setImportLook(true);
        mController->setFullStatus(false);
    } else {
        setFieldLook(mKey, false);
        setImportLook(false);
        mController->setFullStatus(true);
    }
    log(QStringLiteral("Select Full CheckBox"));
}

// Turns on the tip for a URL that does not fit and turns it off again with -1 and 0 when it does.
// The field is 934 wide, so a text of 927 pixels or more gets the tip.
void SubStreamingMain::updateUrlTip(const QString& text) {
    if (measure(mUrl->font(), text) >= mUrl->width() - 7)
        mUrl->setPressedTextShowTip(2000, 30);
    else
        mUrl->setPressedTextShowTip(-1, 0);
}

void SubStreamingMain::slotUrlTextChanged(QString text) {
    if (mFilling)
        return;
    // Typed text is not logged; a full URL would carry the stream key besides.
    log(QStringLiteral("Input URL "));
    if (!mController)
        return;
    mController->setUrlValue(text.toStdWString());
    updateUrlTip(text);
    mLastUrl = text;
}

void SubStreamingMain::slotKeyTextChanged(QString text) {
    if (mFilling)
        return;
    log(QStringLiteral("Input Stream Key "));
    if (!mController)
        return;
    mController->setKeyValue(text.toStdWString());
    mLastKey = text;
}

// A disabled look needs all three steps: the enabled state for input, the text colour and the
// style sheet. Use this and not setEnabled alone for the text fields, or the colour no longer
// matches the state.
void SubStreamingMain::setFieldLook(VXLineEdit* f, bool enabled) {
    f->setEnabled(enabled);
    f->setTextColor(enabled ? kBright : kGrey, true);
    f->setStyleSheet(enabled ? QStringLiteral("color: rgb(220, 220, 220)")
                             : QStringLiteral("color: rgb(128, 128, 128)"));
}

void SubStreamingMain::setImportLook(bool enabled) {
    setButtonRest(mImport, enabled);
}

// Sets enabled state, picture and text colour together. Despite its name it also serves to disable
// a button, then with the disabled picture.
void SubStreamingMain::setButtonRest(VXPushbutton* b, bool enabled) {
    b->setEnabled(enabled);
    b->changeButtonState(enabled ? BUTTON_STATE_REST : BUTTON_STATE_DISABLED);
    b->setStyleSheet(enabled ? QStringLiteral("color:rgb(0,0,0)") : QStringLiteral("color:rgb(40,40,40)"));
}

// ---- import ----------------------------------------------------------------------------------------

void SubStreamingMain::openImportDialog(bool withKey) {
    // The dialog is created on first use and kept for later ones, so its signal is connected once.
    // It belongs to the page and is deleted with it.
    if (!mDialog) {
        mDialog = new SubStreamingDialog(mSystemFont, &mInputFont, this);
        mDialog->changeIntputLanguageFont(&mInputFont);
        connect(mDialog, &SubStreamingDialog::signalSelectXMLPath, this, &SubStreamingMain::slotGetXMLPath);
    }
    // Loaded on each opening, so a reused dialog does not show the list of the previous time.
    if (mController)
        mDialog->loadXMLInfoList(mController->getXMLList());
    if (withKey) {
        // The shell shows its dimming board and lets the touch locks go before a modal dialog.
        if (QWidget* to = parentWidget()) {
            // The key event is a signal to the parent widget, not real keyboard input. sendEvent
            // delivers it synchronously, so the parent has handled it before exec blocks, and the
            // event may live on the stack.
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_F34, Qt::NoModifier, QString());
            QApplication::sendEvent(to, &release);
        }
    }
    // exec blocks until the dialog closes, so the log line below is written after that.
    // slotGetXMLPath is called through the dialog's signal.
    mDialog->exec();
    if (withKey)
        log(QStringLiteral("Select Import"));
}

void SubStreamingMain::slotImportButtonReleased(bool cancelled) {
    mImport->changeButtonState(BUTTON_STATE_REST);
    if (cancelled)
        return;
    // Opens the dialog with the key event and the log line, since this is a user action.
    // slotImportList opens it at the controller's request and passes false to leave both out.
    openImportDialog(true);
}

void SubStreamingMain::slotImportList() {
    openImportDialog(false);
}

void SubStreamingMain::slotGetXMLPath(QString path, QString name) {
    if (!mController)
        return;
    // Remembered because the result arrives later in slotImportXMLID, which names this file in the
    // message about a failed import.
    mImportedName = name;
    mController->selectXMLID(path);
}

void SubStreamingMain::slotImportXMLID() {
    if (mController && !mSetting)
        mSetting = mController->getStreamingData();
    if (mController && mSetting) {
        if (mController->getImportStatus() == 0) {
            // The imported destination is shown and then stored once, explicitly (the fields' own
            // handlers stay out of a programmatic fill).
            const QString url = QString::fromStdWString(mSetting->streamingURL);
            const QString key = QString::fromStdWString(mSetting->streamingKey);
            // The guard covers only the two setText calls. Without it each would store its value
            // through its own handler and write a log line, in addition to the explicit storing
            // below.
            mFilling = true;
            mUrl->setText(url);
            mKey->setText(key);
            mFilling = false;
            mLastUrl = url;
            mLastKey = key;
            updateUrlTip(url);
            mController->setUrlValue(url.toStdWString());
            mController->setKeyValue(key.toStdWString());
            post(MessageDef::ID_0028);
        } else {
            // A file without a URL changes nothing of the configured destination.
            post(MessageDef::ID_2042, mImportedName);
        }
    }
    // Done after success and failure alike, and also when there was no setting to work with, so
    // the dialog can finish its side in each case.
    if (mDialog)
        mDialog->doUnmount();
}

// ---- messages --------------------------------------------------------------------------------------

void SubStreamingMain::post(MessageDef::Message_ID id, const QString& text) {
    ISubMessageController* messages = ISubMessageController::getInstance();
    if (!messages)
        return;
    // Picks the overload without text when there is nothing to insert, so callers can leave the
    // argument out.
    if (text.isEmpty())
        messages->postMessage(id);
    else
        messages->postMessage(id, text);
}

// Posts a message whose closing matters. The slot is connected before posting so that an early
// answer is not lost, and as a unique connection so that asking twice does not run it twice. The
// signal reports the closing of other messages too, so each slot must compare the ID first and
// disconnect itself once its own has come.
void SubStreamingMain::postAndWait(MessageDef::Message_ID id,
                                   void (SubStreamingMain::*slot)(MessageDefine::tagCloseParam),
                                   const QString& text) {
    ISubMessageController* messages = ISubMessageController::getInstance();
    if (!messages)
        return;
    connect(messages, &ISubMessageController::signalCloseMessage, this, slot, Qt::UniqueConnection);
    post(id, text);
}

MessageDef::Message_ID SubStreamingMain::messageForState(int code, bool* found) {
    *found = true;
    // The cast is needed because codes with the top bit set are negative as int: 0x80002019
    // arrives as -2147475431 and would not compare cleanly with the unsigned case labels.
    switch (static_cast<uint32_t>(code)) {
    case 0x40000025u:
        return MessageDef::ID_0025;
    case 0x40000026u:
        return MessageDef::ID_0026;
    case 0x40000028u:
        return MessageDef::ID_0028;
    case 0x40000029u:
        return MessageDef::ID_0029;
    case 0x40002009u:
        return MessageDef::ID_2009;
    case 0x80002019u:
        return MessageDef::ID_2019;
    case 0x80002042u:
        return MessageDef::ID_2042;
    case 0x80002043u:
        return MessageDef::ID_2043;
    case 0x80002049u:
        return MessageDef::ID_2049;
    case 0x80010002u:
        return MessageDef::ID_3005;
    case 0x80010013u:
        return MessageDef::ID_0020;
    default:
        *found = false;
        // Only a filler for the return value. ID_1004 is the question shown before stopping a live
        // stream, so callers must test found before they post anything.
        return MessageDef::ID_1004;
    }
}

MessageDef::Message_ID SubStreamingMain::messageForNetwork(int code, bool* found) {
    *found = true;
    // Several causes share one message here: 0x80010005, 0x80010010 and 0x80010011 all give
    // ID_3013. The codes 0x80010002 and 0x80010013 also occur in messageForState and must lead to
    // the same messages in both.
    switch (static_cast<uint32_t>(code)) {
    case 0x80010001u:
        return MessageDef::ID_3054;
    case 0x80010002u:
    case 0x80010008u:
        return MessageDef::ID_3005;
    case 0x80010003u:
        return MessageDef::ID_3003;
    case 0x80010004u:
        return MessageDef::ID_3002;
    case 0x80010005u:
    case 0x80010010u:
    case 0x80010011u:
        return MessageDef::ID_3013;
    case 0x80010006u:
        return MessageDef::ID_3014;
    case 0x80010007u:
        return MessageDef::ID_3015;
    case 0x80010009u:
        return MessageDef::ID_3004;
    case 0x80010012u:
        return MessageDef::ID_3053;
    case 0x80010013u:
        return MessageDef::ID_0020;
    default:
        *found = false;
        return MessageDef::ID_1004;
    }
}

// Nothing depends on the answer to this message; the slot just removes its own connection once
// ID_2019 is closed.
void SubStreamingMain::slotCloseMessage(MessageDefine::tagCloseParam param) {
    if (param.messageID != MessageDef::ID_2019)
        return;
    disconnect(ISubMessageController::getInstance(), &ISubMessageController::signalCloseMessage, this,
               &SubStreamingMain::slotCloseMessage);
}

// Receives the answer to the question about stopping the live stream. On yes the stop is requested
// and the button stays disabled until slotLiveStopErrorList or slotNetWorkStatus enables it. Any
// other answer just gives the button back, still labelled Stop, and the stream goes on.
void SubStreamingMain::slotCloseMessage1004(MessageDefine::tagCloseParam param) {
    if (param.messageID != MessageDef::ID_1004)
        return;
    disconnect(ISubMessageController::getInstance(), &ISubMessageController::signalCloseMessage, this,
               &SubStreamingMain::slotCloseMessage1004);
    if (param.closeType == MessageDefine::CLOSE_YES && mController) {
        mController->setLiveStartStatus(false);
        mLiveButton->setText(tr("Start"));
    } else {
        setButtonRest(mLiveButton, true);
    }
}

// The counterpart for recording: on yes the button remains disabled until the controller reports
// through slotRecStopErrorList, otherwise it is enabled again and recording continues.
void SubStreamingMain::slotCloseMessage1023(MessageDefine::tagCloseParam param) {
    if (param.messageID != MessageDef::ID_1023)
        return;
    disconnect(ISubMessageController::getInstance(), &ISubMessageController::signalCloseMessage, this,
               &SubStreamingMain::slotCloseMessage1023);
    if (param.closeType == MessageDefine::CLOSE_YES && mController) {
        mController->setRecStartStatus(false);
        mRecButton->setText(tr("Start"));
    } else {
        setButtonRest(mRecButton, true);
    }
}

void SubStreamingMain::slotCloseMessage2043(MessageDefine::tagCloseParam param) {
    if (param.messageID != MessageDef::ID_2043)
        return;
    disconnect(ISubMessageController::getInstance(), &ISubMessageController::signalCloseMessage, this,
               &SubStreamingMain::slotCloseMessage2043);
    // Runs slotVODFileNameEditTextChanged through textChanged, which sends the default name to the
    // controller. The name therefore must not be set under mFilling here.
    mVodName->setText(kDefaultVodName);
    mFileTail->clear();
}

// ---- LIVE and REC ----------------------------------------------------------------------------------

void SubStreamingMain::slotLiveButtonPressed() {
    mLiveButton->changeButtonState(BUTTON_STATE_PRESSED);
}

void SubStreamingMain::slotRecButtonPressed() {
    mRecButton->changeButtonState(BUTTON_STATE_PRESSED);
}

void SubStreamingMain::slotLiveButtonReleased(bool outside) {
    mLiveButton->changeButtonState(BUTTON_STATE_REST);
    if (outside)
        return;
    // Disabled before anything is requested, so a second tap cannot send another start or stop
    // while the first is pending. The paths that request nothing enable it again themselves.
    setButtonRest(mLiveButton, false);
    if (!mController)
        return;
    if (mController->getLiveStartStatus()) {
        // Nothing is stopped yet; the stop is requested in slotCloseMessage1004 if the user
        // agrees.
        postAndWait(MessageDef::ID_1004, &SubStreamingMain::slotCloseMessage1004);
        log(QStringLiteral("Stop Live Streaming"));
        return;
    }
    // A URL is always required, a key only if Full is not ticked. With a URL, no key and Full
    // ticked the stream may start.
    if (mUrl->text().isEmpty() || (mKey->text().isEmpty() && !mFull->isChecked())) {
        post(MessageDef::ID_2012);
        setButtonRest(mLiveButton, true);
        return;
    }
    // Done before the start request because setText also sends the default name to the controller
    // through the field's handler.
    if (mVodName->text().isEmpty())
        mVodName->setText(kDefaultVodName);
    mController->setLiveStartStatus(true);
    // Tells listeners about the request, not about a running stream. If the start fails,
    // liveToStart emits the same signal with false.
    emit signalStreamingLiveIsStart(true);
    log(QStringLiteral("Start Live Streaming"));
}

void SubStreamingMain::slotRecButtonReleased(bool outside) {
    mRecButton->setFocus();
    mRecButton->changeButtonState(BUTTON_STATE_REST);
    if (outside || !mController)
        return;
    if (mController->getRecStartStatus()) {
        postAndWait(MessageDef::ID_1023, &SubStreamingMain::slotCloseMessage1023);
        log(QStringLiteral("Stop VOD Recording"));
        setButtonRest(mRecButton, false);
        return;
    }
    // Recording does not start in this case. Closing the message fills in the default name, after
    // which the user has to press the button again.
    if (mVodName->text().isEmpty()) {
        postAndWait(MessageDef::ID_2043, &SubStreamingMain::slotCloseMessage2043);
        mFileTail->clear();
        return;
    }
    log(QStringLiteral("Start VOD Recording"));
    mController->setRecStartStatus(true);
    // Stays disabled until slotRecStopErrorList reports the outcome or slotVODFileNameUpdate
    // reports an error.
    setButtonRest(mRecButton, false);
}

void SubStreamingMain::slotVODFileNameEditTextChanged(QString text) {
    if (mFilling)
        return;
    // The typed name is no gesture text.
    log(QStringLiteral("Input VOD Recording File Name "));
    mLastVodName = text;
    if (!mController)
        return;
    // An empty name is not sent to the controller. Closing the message puts the default name in,
    // which calls this slot again with a text that is sent.
    if (text.isEmpty()) {
        postAndWait(MessageDef::ID_2043, &SubStreamingMain::slotCloseMessage2043);
        mFileTail->clear();
        return;
    }
    mController->setVODFileName(text.toStdWString());
    // Turns the tip on when the name is wider than the field's 394 pixels and off again when it
    // fits, as updateUrlTip does for the URL.
    if (measure(mVodName->font(), text) > mVodName->width())
        mVodName->setPressedTextShowTip(700, 21);
    else
        mVodName->setPressedTextShowTip(-1, 0);
    mFileTail->clear();
}

void SubStreamingMain::slotVODFileNameUpdate(LAStreamingDefine::_tagStreamingName name, bool isError,
                                             bool isStart) {
    // On an error the message quotes the name still standing in the field, so it must be posted
    // before anything replaces that text. The recording state is then reset completely.
    if (isError) {
        post(MessageDef::ID_2046, mVodName->text());
        setButtonRest(mRecButton, true);
        vodToStart();
        return;
    }
    // The back-end's own name is shown, not sent back.
    mFilling = true;
    mVodName->setText(QString::fromStdWString(name.VODFileName));
    mFilling = false;
    // Set before the signal below, which joins name and tail for its listeners.
    mFileTail->setText(QString::fromStdWString(name.fileTail));
    if (isStart)
        emit signalStreamingRecIsStart(true, mVodName->text() + mFileTail->text());
}

// Despite its name this slot also receives the report that the stream is running. That report
// locks the page; any other code ends the live state, with a message if messageForState knows the
// code and silently if not.
void SubStreamingMain::slotLiveStopErrorList(LAStreamingDefine::_emErrorList code) {
    setButtonRest(mLiveButton, true);
    if (code == LAStreamingDefine::LIVE_RUNNING) {
        mLiveButton->setText(tr("Stop"));
        // Running may be reported more than once. Locking again would set the clock back to zero,
        // so only the first report does it.
        if (!mLiveLocked)
            lockForLive(true);
        return;
    }
    bool found = false;
    const MessageDef::Message_ID id = messageForState(code, &found);
    if (found) {
        if (id == MessageDef::ID_2019)
            postAndWait(id, &SubStreamingMain::slotCloseMessage);
        else
            post(id);
    }
    liveToStart();
}

void SubStreamingMain::slotRecStopErrorList(LAStreamingDefine::_emErrorList code) {
    setButtonRest(mRecButton, true);
    // A warning and not an end: recording goes on, so the clock and the locks are left alone and
    // the slot returns before vodToStart.
    if (code == LAStreamingDefine::VOD_REMAIN_TIME_WARNING) {
        post(MessageDef::ID_2009);
        return;
    }
    if (code == LAStreamingDefine::VOD_RECORD_RUNNING) {
        mRecButton->setText(tr("Stop"));
        if (!mVodLocked)
            lockForVod(true);
    } else {
        bool found = false;
        const MessageDef::Message_ID id = messageForState(code, &found);
        if (found) {
            if (id == MessageDef::ID_2019)
                postAndWait(id, &SubStreamingMain::slotCloseMessage);
            else
                post(id);
        }
        vodToStart();
    }
    mRecButton->setFocus();
}

// A network error ends the live state in every case, with or without a matching message. Recording
// is not touched.
void SubStreamingMain::slotNetWorkStatus(LAStreamingDefine::_emErrorList code) {
    setButtonRest(mLiveButton, true);
    bool found = false;
    const MessageDef::Message_ID id = messageForNetwork(code, &found);
    if (found)
        post(id);
    liveToStart();
}

// Returns the live half of the page to idle and can be called even if the stream never reached
// running: the timer stop is then harmless, and mLiveLocked keeps the fields from being unlocked
// without a lock.
void SubStreamingMain::liveToStart() {
    mLiveTimer->stop();
    mLiveElapsed = QTime(0, 0, 0);
    mLiveTime->setText(kNoTime);
    mLiveButton->setText(tr("Start"));
    emit signalStreamingLiveIsStart(false);
    if (mLiveLocked)
        lockForLive(false);
}

void SubStreamingMain::vodToStart() {
    mVodTimer->stop();
    mVodElapsed = QTime(0, 0, 0);
    mVodTime->setText(kNoTime);
    mRecButton->setText(tr("Start"));
    // Name and tail are read from the fields, so listeners get the same joined name as at the
    // start, provided neither field has changed since.
    emit signalStreamingRecIsStart(false, mVodName->text() + mFileTail->text());
    if (mVodLocked)
        lockForVod(false);
}

void SubStreamingMain::lockForLive(bool lock) {
    if (!mController)
        return;
    // Set before anything else because unlockSourcesWhenIdle reads it at the end of the unlocking
    // path.
    mLiveLocked = lock;
    if (lock) {
        // Must be a valid time. A default-constructed QTime is null, and addSecs on it would stay
        // null, so the clock would show nothing.
        mLiveElapsed = QTime(0, 0, 0);
        mLiveTime->setText(kZeroTime);
        // The label stands 22 pixels further left while the digits are shown and goes back to 182
        // with the dashes.
        mLiveTime->move(160, 37);
        mLiveTimer->start(1000);
        setFieldLook(mUrl, false);
        setFieldLook(mKey, false);
        mFull->setEnabled(false);
        setImportLook(false);
        mPreset->setEnabled(false);
        mVideoSource->setEnabled(false);
        mAudioSource->setEnabled(false);
        return;
    }
    mLiveTime->move(182, 37);
    setFieldLook(mUrl, true);
    mFull->setEnabled(true);
    mPreset->setEnabled(true);
    // Key and import come back only if Full is not ticked, otherwise ending a stream would enable
    // fields that Full keeps disabled.
    if (!mFull->isChecked()) {
        setFieldLook(mKey, true);
        setImportLook(true);
    }
    unlockSourcesWhenIdle();
}

// Locks only what recording depends on: the file name and the two sources. URL, key and preset
// stay open unless a live stream locks them.
void SubStreamingMain::lockForVod(bool lock) {
    if (!mController)
        return;
    mVodLocked = lock;
    if (lock) {
        mVodElapsed = QTime(0, 0, 0);
        mVodTime->setText(kZeroTime);
        mVodTime->move(160, 154);
        mVodTimer->start(1000);
        setFieldLook(mVodName, false);
        mVideoSource->setEnabled(false);
        mAudioSource->setEnabled(false);
        return;
    }
    mVodTime->move(182, 154);
    setFieldLook(mVodName, true);
    unlockSourcesWhenIdle();
}

// Both runs use the same sources, so the first one to end must not release them. If live ends
// while recording continues, mVodLocked is still set and the lists stay disabled until
// lockForVod(false).
void SubStreamingMain::unlockSourcesWhenIdle() {
    if (mLiveLocked || mVodLocked)
        return;
    mVideoSource->setEnabled(true);
    mAudioSource->setEnabled(true);
}

void SubStreamingMain::slotStartLiveTime() {
    // Counts ticks and does not read the system clock, so the display follows the timer. QTime
    // wraps at midnight: one second after 23:59:59 it shows 00:00:00.
    mLiveElapsed = mLiveElapsed.addSecs(1);
    mLiveTime->setText(mLiveElapsed.toString(QStringLiteral("hh:mm:ss")));
    mLiveTimer->start(1000);
}

void SubStreamingMain::slotStartRecTime() {
    mVodElapsed = mVodElapsed.addSecs(1);
    mVodTime->setText(mVodElapsed.toString(QStringLiteral("hh:mm:ss")));
    // Starts the single shot timer for the next second; vodToStart ends the chain by stopping it.
    mVodTimer->start(1000);
}
