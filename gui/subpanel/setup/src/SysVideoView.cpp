/*
 * Builds the video setup window: a menu column with a header and four tabs, and beside it four
 * pages stacked in one place. Releasing a tab restyles the buttons, shows its page and refreshes
 * it where needed. The window is also a switchboard that passes its own signals down to the pages,
 * passes page signals outward, and carries the format and HDCP values from the system page to the
 * output page. Controllers are handed in after construction, through a setter for each page. The
 * panes are painted once into a pixmap that paintEvent() draws again.
 */
#include <subpanelsetup/SysVideoView.h>

#include "SysPageKit.h"

#include <vxtoolkit/VXButtons.h>

#include <QLabel>
#include <QPainter>

// ---- the frame ----------------------------------------------------------------------------------

SysVideoView::SysVideoView(QFont* font, QWidget* parent) : VXCommonWidget(parent), mFont(font) {
    // The pages below receive this same pointer, so the fallback must be settled before they are
    // made.
    if (!mFont) {
        mFont = new QFont(QStringLiteral("Khmer OS"));
        mFont->setPixelSize(15);
    }
    mMenuColumn = new QWidget(this);
    mMenuColumn->setObjectName(QStringLiteral("AudioSetupWidget"));
    mMenuColumn->setGeometry(6, 6, 300, 690);
    mMenu = new QWidget(mMenuColumn);
    mMenu->setGeometry(3, 48, 294, 637);
    mHeader = new VXVidodWidget(mMenuColumn);
    mHeader->setGeometry(2, 2, 296, 42);
    mReturn = new VXPushbutton(setuppage::buttonSkin("38"), mHeader);
    mReturn->setGeometry(5, 3, 38, 38);
    // The return button is only a picture that lets mouse events through to the header. The whole
    // header thus acts as the button, and its handlers set the look of this one.
    mReturn->setAttribute(Qt::WA_TransparentForMouseEvents);
    mReturn->setAttribute(Qt::WA_AcceptTouchEvents, false);
    auto* icon = new QLabel(mReturn);
    icon->setGeometry(1, 1, 36, 36);
    icon->setStyleSheet(QStringLiteral("QLabel{border-image:url(:/SubButtons/Return_38);}"));
    mTitle = new QLabel(mHeader);
    mTitle->setGeometry(53, 8, 230, 35);
    mTitle->setStyleSheet(QStringLiteral("QLabel{color:rgb(220,220,220);}"));
    mTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (int i = 0; i < TabCount; ++i) {
        mTabs[i] = new VXPushbutton(setuppage::buttonSkin("48"), mMenu);
        // The step of 58 is the height of 48 and a gap of 10, so the tabs start at 9, 67, 125 and
        // 183.
        mTabs[i]->setGeometry(5, 9 + 58 * i, 284, 48);
        mTabs[i]->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    mPageArea = new QWidget(this);
    mPageArea->setObjectName(QStringLiteral("VideoSetupWidget"));
    mPageArea->setGeometry(310, 6, 948, 690);
    mInput = new SysVideoInputView(mFont, mPageArea);
    mSystemFormat = new SysVideoSystemFormatView(mFont, mPageArea);
    mOutput = new SysVideoOutputView(mFont, mPageArea);
    mTimeCode = new SysVideoTimeCodeView(mFont, mPageArea);
    for (QWidget* page : {static_cast<QWidget*>(mInput), static_cast<QWidget*>(mSystemFormat),
                          static_cast<QWidget*>(mOutput), static_cast<QWidget*>(mTimeCode)}) {
        // The pages lie on top of each other, so they all start hidden and one is shown later.
        page->move(0, 0);
        page->hide();
    }
    translateTexts();
    // Input starts selected, without a reload.
    for (int i = 0; i < TabCount; ++i) {
        const bool chosen = i == InputTab;
        mTabs[i]->changeButtonState(chosen ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        mTabs[i]->setSelected(chosen);
        mTabs[i]->setStyleSheet(chosen ? QStringLiteral("QWidget{color:rgb(220, 220, 220);}")
                                       : QStringLiteral("QWidget{color:black;}"));
    }
    // The size has to be fixed before the background is painted, since the pixmap is made from
    // size() and rect().
    setFixedSize(1264, 702);
    paintBackground();
    mInput->show();

    for (int i = 0; i < TabCount; ++i) {
        // A press changes only the look of the tab; the page changes on release, which leaves the
        // operator free to slide off and cancel.
        connect(mTabs[i], &QPushButton::pressed, this, [this, i] { tabPressed(i); });
        connect(mTabs[i], &VidodEventButton::signalReleased, this,
                [this, i](bool outside) { tabReleased(i, outside); });
    }
    connect(mHeader, &VXVidodWidget::signalMousePress, this,
            [this] { mReturn->changeButtonState(BUTTON_STATE_PRESSED); });
    connect(mHeader, &VXVidodWidget::signalReleased, this, [this](bool outside) {
        mReturn->changeButtonState(BUTTON_STATE_REST);
        // A release away from the header cancels the return; the picture is already back at rest.
        if (outside)
            return;
        // The signal goes out before hide(), so a directly connected receiver still finds the
        // window visible.
        emit signalVideoSetupReturn();
        hide();
    });

    // From here on, signals are joined to signals or to slots of the pages. The window relays them
    // and keeps no state of its own for them.
    connect(mInput, &SysVideoInputView::signalVideoOnRGB, this, &SysVideoView::signalVideoOnRGB);
    connect(mInput, &SysVideoInputView::signalVideoOnComposite, this, &SysVideoView::signalVideoOnComposite);
    connect(mInput, &SysVideoInputView::signalVideoOnRGBForInputChannelOnInitial, this,
            &SysVideoView::signalVideoOnRGBForInputChannelOnInitial);
    connect(mInput, &SysVideoInputView::signalVideoOnCompositeForInputChannelOnInitial, this,
            &SysVideoView::signalVideoOnCompositeForInputChannelOnInitial);
    connect(mInput, &SysVideoInputView::signalInputNameChangedForEmbedded, this,
            &SysVideoView::signalInputNameChangedForEmbedded);
    connect(this, &SysVideoView::signalUpdateVideoOutput, mOutput,
            &SysVideoOutputView::slotUpdateVideoOutput);
    connect(this, &SysVideoView::signalStreamingLiveIsStart, mSystemFormat,
            &SysVideoSystemFormatView::slotDisableFormatByStreaming);
    connect(this, &SysVideoView::signalStreamingLiveIsStart, mOutput,
            &SysVideoOutputView::slotStreamingLiveStart);
    connect(this, &SysVideoView::signalStreamingRecIsStart, mSystemFormat,
            &SysVideoSystemFormatView::slotDisableFormatByRecording);
    connect(this, &SysVideoView::signalStreamingRecIsStart, mOutput,
            &SysVideoOutputView::slotStreamingRecStart);
    connect(this, &SysVideoView::signalRecordingRecIsStart, mSystemFormat,
            &SysVideoSystemFormatView::slotRecordDisableFormatByRecording);
    connect(this, &SysVideoView::signalRecordingRecIsStart, mOutput,
            &SysVideoOutputView::slotRecordDisableFormatByRecording);
    // This signal reaches two slots of the output page. Direct connections run in the order they
    // were made, so the format lock comes before the recording start, and swapping the lines would
    // swap the calls.
    connect(this, &SysVideoView::signalRecordingRecIsStart, mOutput,
            &SysVideoOutputView::slotRecordingRecStart);
    // The time code source must not change under a running recording.
    connect(this, &SysVideoView::signalRecordingRecIsStart, mTimeCode,
            &SysVideoTimeCodeView::slotChangeTimeCodeStatusByRecording);
    connect(mTimeCode, &SysVideoTimeCodeView::signalSysLocalTime, this, &SysVideoView::signalSysLocalTime);
    connect(mTimeCode, &SysVideoTimeCodeView::signalSysFreeRunTime, this,
            &SysVideoView::signalSysFreeRunTime);
    connect(this, &SysVideoView::signalDataTimeChanged, mTimeCode,
            &SysVideoTimeCodeView::slotDateTimeChanged);
    connect(this, &SysVideoView::signalAudioIncludeCorrectType, mInput,
            &SysVideoInputView::slotAudioIncludeCorrectType);
    // The system page emits both values when its record is loaded and the changed one when a
    // choice is confirmed. This is how the output page follows them without reading that page's
    // record.
    connect(mSystemFormat, &SysVideoSystemFormatView::signalSystemFormatValue, mOutput,
            &SysVideoOutputView::slotSystemFormatValue);
    connect(mSystemFormat, &SysVideoSystemFormatView::signalSystemHdcpValue, mOutput,
            &SysVideoOutputView::slotSystemHdcpValue);
}

SysVideoView::~SysVideoView() = default;

// A null controller is ignored, so the page keeps the one it has; the setters below do the same.
void SysVideoView::setVideoInputController(ISysVideoController* controller) {
    if (controller)
        mInput->loadVideoSetupInputController(controller);
}
void SysVideoView::setSubCameraController(ISubCameraController* controller) {
    if (controller)
        mInput->loadSubCameraController(controller);
}
void SysVideoView::setVideoFormatController(ISysVideoController* controller) {
    if (controller)
        mSystemFormat->loadSysFormatController(controller);
}
void SysVideoView::setVideoOutputController(ISysVideoController* controller) {
    if (controller)
        mOutput->loadVideoOutputController(controller);
}
void SysVideoView::setVideoTimeCodeController(ISysVideoController* controller) {
    if (controller)
        mTimeCode->loadTimeCodeController(controller);
}

// Gives the position of the visible page, or -1 for none. The array must follow the order of the
// tab indexes, because the position found is returned as the tab. isVisible() is also false while
// a parent is hidden, so a hidden window gives -1 even though a tab is selected.
int SysVideoView::shownTab() const {
    const QWidget* pages[TabCount] = {mInput, mSystemFormat, mOutput, mTimeCode};
    for (int i = 0; i < TabCount; ++i)
        if (pages[i]->isVisible())
            return i;
    return -1;
}

void SysVideoView::tabPressed(int index) {
    VXPushbutton* b = mTabs[index];
    // The selected tab has a pressed look of its own, so a press does not lose the mark of the
    // open page.
    b->changeButtonState(b->isSelected() ? BUTTON_STATE_SELECTED_PRESSED : BUTTON_STATE_PRESSED);
}

void SysVideoView::tabReleased(int index, bool outside) {
    // A release outside only takes back the pressed look; the selection and the page stay as they
    // were.
    if (outside) {
        VXPushbutton* b = mTabs[index];
        b->changeButtonState(b->isSelected() ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        return;
    }
    // All tabs are set again, not just the old and the new one, so exactly the released tab ends
    // up selected whatever the state before.
    for (int i = 0; i < TabCount; ++i) {
        const bool chosen = i == index;
        mTabs[i]->changeButtonState(chosen ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        mTabs[i]->setSelected(chosen);
        mTabs[i]->setStyleSheet(chosen ? QStringLiteral("QWidget{color:rgb(220, 220, 220);}")
                                       : QStringLiteral("QWidget{color:black;}"));
    }
    // The order must match the tab indexes here too, or a tab would open another tab's page.
    QWidget* pages[TabCount] = {mInput, mSystemFormat, mOutput, mTimeCode};
    for (int i = 0; i < TabCount; ++i)
        pages[i]->setVisible(i == index);
    switch (index) {
    case InputTab:
        mInput->loadInputDataByIndex(mInput->getCurrentInputIndex());
        break;
    // The system and time code pages show the records they already hold, so a choice left
    // unconfirmed gives way to the stored value.
    case SystemTab:
        mSystemFormat->loadSystemFormatData();
        break;
    case TimeCodeTab:
        mTimeCode->loadSysVideoTimeCodeData();
        break;
    default:
        // The output page keeps itself current through its controller.
        break;
    }
}

void SysVideoView::translateTexts() {
    // One font object serves two sizes. setFont() takes a copy, so the title keeps 28 when the
    // size is changed to 24 for the tabs.
    if (mFont) {
        mFont->setPixelSize(28);
        mTitle->setFont(*mFont);
        mFont->setPixelSize(24);
        for (VXPushbutton* t : mTabs)
            t->setFont(*mFont);
    }
    mTitle->setText(tr("Video Setup"));
    mTabs[InputTab]->setText(tr("Input"));
    mTabs[SystemTab]->setText(tr("System"));
    // tr() returns its source text when it finds no translation, so that case is shown as Output.
    // The odd spelling must stay in tr(), because translations are looked up by it.
    mTabs[OutputTab]->setText(tr("OutPut") == QLatin1String("OutPut") ? QStringLiteral("Output")
                                                                      : tr("OutPut"));
    mTabs[TimeCodeTab]->setText(tr("System Time Code"));
}

// Hidden pages are translated along with the visible one, so opening a tab later needs no work on
// its texts.
void SysVideoView::changeSystemLanguage() {
    translateTexts();
    mInput->changeSystemLanguage();
    mSystemFormat->changeSystemLanguage();
    mOutput->changeSystemLanguage();
    mTimeCode->changeSyetemLanguage();
}

void SysVideoView::paintBackground() {
    // The pixmap covers the whole window. The menu column and the page area are direct children of
    // the window, so their geometry can be used as window coordinates without mapping.
    mBackground = QPixmap(size());
    mBackground.fill(QColor(38, 38, 38));
    QPainter p(&mBackground);
    setuppage::paintPane(p, rect(), QStringLiteral("Pane_1"));
    setuppage::paintPane(p, mMenuColumn->geometry(), QStringLiteral("Pane_2"));
    setuppage::paintPane(p, mPageArea->geometry(), QStringLiteral("Pane_2"));
}

void SysVideoView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The pixmap fills the window and must come first, or it would cover the header and the
    // separator.
    p.drawPixmap(0, 0, mBackground);
    p.setPen(QColor(38, 38, 38));
    p.setBrush(QColor(38, 38, 38));
    const QPixmap header(QStringLiteral(":/ProjectView/Header_Main"));
    const QPixmap separator(QStringLiteral(":/Pane_Tab/Separator_H"));
    // The picture is repeated across 296 pixels at its own height, and a missing one is skipped.
    // The offsets follow the layout: the column starts at 6 and the header 2 further in, which
    // gives 8, and the header's 42 pixels below that put the separator at 50.
    if (!header.isNull())
        p.drawTiledPixmap(QRect(8, 8, 296, header.height()), header);
    if (!separator.isNull())
        p.drawTiledPixmap(QRect(8, 50, 296, separator.height()), separator);
}
