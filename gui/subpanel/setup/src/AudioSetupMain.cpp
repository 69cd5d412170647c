/*
 * Frames the audio setup pages: a menu column with a return strip and four tabs, beside an area
 * where one of four pages shows. The pages are created once and stay alive; changing tabs only
 * switches their visibility. The controller is handed on to each page, and until there is one a
 * tab change resets its page to defaults. Signals about the video connectors pass through to the
 * channel page, and its reports on embedded audio pass back out. One font object is shared with
 * the pages, so its size is set again before each use.
 */
#include <subpanelsetup/AudioSetupViews.h>

#include "SysPageKit.h"

#include <vxtoolkit/VXButtons.h>

#include "ui_AudioSetupMain.h"

#include <QLabel>
#include <QPainter>

// The form object is needed only during setupUi(). The columns and pages are made in code and
// owned by their parent widgets, so none of them is deleted by hand.
AudioSetupMain::AudioSetupMain(QFont* font, QWidget* parent) : VXCommonWidget(parent), mFont(font) {
    Ui::AudioSetupMain form;
    form.setupUi(this);
    mMenuColumn = new QWidget(this);
    mMenuColumn->setObjectName(QStringLiteral("AudioSetupWidget"));
    mMenuColumn->setGeometry(6, 6, 300, 690);
    mHeader = new VXVidodWidget(mMenuColumn);
    mHeader->setGeometry(2, 2, 296, 42);
    mReturn = new VXPushbutton(setuppage::buttonSkin("38", false), mHeader);
    mReturn->setGeometry(5, 3, 38, 38);
    // The whole header strip is the touch target of the return.
    mReturn->setAttribute(Qt::WA_TransparentForMouseEvents);
    mReturn->setAttribute(Qt::WA_AcceptTouchEvents, false);
    auto* icon = new QLabel(mReturn);
    icon->setGeometry(1, 1, 36, 36);
    icon->setStyleSheet(QStringLiteral("QLabel{border-image:url(:/SubButtons/Return_38);}"));
    mTitle = new QLabel(mHeader);
    mTitle->setGeometry(51, 5, 230, 35);
    mTitle->setStyleSheet(QStringLiteral("color: rgb(220,220,220)"));
    mTitle->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    mTitle->setIndent(2);
    mTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    mMenu = new QWidget(mMenuColumn);
    mMenu->setGeometry(2, 48, 296, 624);
    // The tabs are 48 high and 58 apart, which leaves a gap of 10. The positions follow the tab
    // enum, so a new tab needs its own entry here.
    const int ys[TabCount] = {9, 67, 125, 183};
    for (int i = 0; i < TabCount; ++i) {
        mTabs[i] = new VXPushbutton(setuppage::buttonSkin("48", true), mMenu);
        mTabs[i]->setGeometry(6, ys[i], 284, 48);
        mTabs[i]->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    mPageArea = new QWidget(this);
    mPageArea->setObjectName(QStringLiteral("AudioSetupWidget"));
    mPageArea->setGeometry(310, 6, 948, 690);
    // Pages are created hidden and stacked in the same area. The channel page is shown at the end,
    // matching the tab that is marked as selected below.
    mChannel = new AudioSetupChannelMain(mFont, mPageArea);
    mChannel->hide();
    mMicLine = new AudioSetupMicLineMain(mFont, mPageArea);
    mMicLine->hide();
    mOutput = new AudioSetupOutputMain(mFont, mPageArea);
    mOutput->hide();
    mOSC = new AudioSetupOSCMain(mFont, mPageArea);
    mOSC->hide();
    translateTexts();
    for (int i = 0; i < TabCount; ++i) {
        const bool chosen = i == ChannelTab;
        mTabs[i]->setSelected(chosen);
        mTabs[i]->changeButtonState(chosen ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        mTabs[i]->setStyleSheet(chosen ? QStringLiteral("QWidget{color:rgb(220, 220, 220);}")
                                       : QStringLiteral("QWidget{color:black;}"));
    }
    // The size follows from the columns: 310 + 948 + 6 gives 1264, and 6 + 690 + 6 gives 702. It
    // has to be fixed before the background is made, as that uses size() and rect().
    setFixedSize(1264, 702);
    // The panes are painted once into this pixmap and simply copied in paintEvent(). If the
    // geometry of a column changes, the pixmap must be painted again.
    mBackground = QPixmap(size());
    mBackground.fill(QColor(38, 38, 38));
    {
        // The painter lives in its own block, so it has finished with the pixmap before the pixmap
        // is used elsewhere.
        QPainter p(&mBackground);
        setuppage::paintPane(p, rect(), QStringLiteral("Pane_1"));
        setuppage::paintPane(p, mMenuColumn->geometry(), QStringLiteral("Pane_2"));
        setuppage::paintPane(p, mPageArea->geometry(), QStringLiteral("Pane_2"));
    }
    mChannel->show();

    connect(mTabs[ChannelTab], &QPushButton::pressed, this, &AudioSetupMain::pressedLoadAudioInputChannel);
    connect(mTabs[MicLineTab], &QPushButton::pressed, this, &AudioSetupMain::pressedLoadAudioMicLine);
    connect(mTabs[OutputTab], &QPushButton::pressed, this, &AudioSetupMain::pressedLoadAudioOutPut);
    connect(mTabs[OSCTab], &QPushButton::pressed, this, &AudioSetupMain::pressedLoadAudioOSC);
    connect(mTabs[ChannelTab], &VidodEventButton::signalReleased, this,
            &AudioSetupMain::releasedLoadAudioInputChannel);
    connect(mTabs[MicLineTab], &VidodEventButton::signalReleased, this,
            &AudioSetupMain::releasedLoadAudioMicLine);
    connect(mTabs[OutputTab], &VidodEventButton::signalReleased, this,
            &AudioSetupMain::releasedLoadAudioOutPut);
    connect(mTabs[OSCTab], &VidodEventButton::signalReleased, this, &AudioSetupMain::releasedLoadAudioOSC);
    connect(mHeader, &VXVidodWidget::signalMousePress, this, &AudioSetupMain::slotPressedAudioSetupReturn);
    connect(mHeader, &VXVidodWidget::signalReleased, this, &AudioSetupMain::slotReleasedAudioSetupReturn);
    connect(this, &AudioSetupMain::signalVideoOnComposite, mChannel,
            &AudioSetupChannelMain::slotVideoOnComposite);
    // The signals for the initial state go to the same slots as the later ones, so the channel
    // page handles both alike.
    connect(this, &AudioSetupMain::signalVideoOnCompositeForInputChannelOnInitial, mChannel,
            &AudioSetupChannelMain::slotVideoOnComposite);
    connect(this, &AudioSetupMain::signalVideoOnRGB, mChannel, &AudioSetupChannelMain::slotVideoOnRGB);
    connect(this, &AudioSetupMain::signalVideoOnRGBForInputChannelOnInitial, mChannel,
            &AudioSetupChannelMain::slotVideoOnRGB);
    // Connected signal to signal, so the report leaves this widget unchanged and listeners need
    // not know the channel page.
    connect(mChannel, &AudioSetupChannelMain::signalAudioIncludeCorrectType, this,
            &AudioSetupMain::signalAudioIncludeCorrectType);
}

AudioSetupMain::~AudioSetupMain() = default;

void AudioSetupMain::setAudioSetupController(ISubUIAudioSetupController* controller) {
    mController = controller;
    if (!controller)
        return;
    // The channel page reports its embedded inputs during this call. A listener must be connected
    // to signalAudioIncludeCorrectType beforehand to receive that first report.
    mChannel->setAudioSetupController(controller);
    mMicLine->setAudioSetupController(controller);
    mOutput->setAudioSetupController(controller);
    mOSC->setAudioSetupController(controller);
}

// The order must match the tab enum, because the same index picks the button and the page. The
// index is not checked, so callers pass 0 to TabCount - 1.
QWidget* AudioSetupMain::pageOf(int index) const {
    QWidget* const pages[TabCount] = {mChannel, mMicLine, mOutput, mOSC};
    return pages[index];
}

// isVisibleTo() asks whether the page would show if this widget did, so the answer is still right
// after the return button has hidden the whole widget. Gives -1 when no page is open.
int AudioSetupMain::shownTab() const {
    for (int i = 0; i < TabCount; ++i)
        if (pageOf(i)->isVisibleTo(this))
            return i;
    return -1;
}

void AudioSetupMain::tabPressed(int index) {
    VXPushbutton* b = mTabs[index];
    b->changeButtonState(b->isSelected() ? BUTTON_STATE_SELECTED_PRESSED : BUTTON_STATE_PRESSED);
}

// A release outside restores the tab's look and leaves the page as it was. Otherwise one tab is
// selected, the others are cleared, and the pages follow.
void AudioSetupMain::tabReleased(int index, bool outside) {
    if (outside) {
        VXPushbutton* b = mTabs[index];
        b->changeButtonState(b->isSelected() ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        return;
    }
    for (int i = 0; i < TabCount; ++i) {
        const bool chosen = i == index;
        mTabs[i]->setSelected(chosen);
        mTabs[i]->changeButtonState(chosen ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        mTabs[i]->setStyleSheet(chosen ? QStringLiteral("QWidget{color:rgb(220, 220, 220);}")
                                       : QStringLiteral("QWidget{color:black;}"));
    }
    // The defaults are loaded before the page becomes visible, so old values do not flash up. With
    // a controller this is skipped and the page keeps what it shows.
    if (!mController) {
        switch (index) {
        case ChannelTab:
            mChannel->setInputChannelDefault();
            break;
        case MicLineTab:
            mMicLine->setMICLINEDefault();
            break;
        case OutputTab:
            mOutput->setOutPutDefaut();
            break;
        default:
            mOSC->setOSCDefault();
            break;
        }
    }
    for (int i = 0; i < TabCount; ++i)
        pageOf(i)->setVisible(i == index);
}

// The return button ignores the mouse itself, so the header strip's press and release have to set
// its look from here.
void AudioSetupMain::slotPressedAudioSetupReturn() {
    mReturn->changeButtonState(BUTTON_STATE_PRESSED);
}

void AudioSetupMain::slotReleasedAudioSetupReturn(bool isReleaseOutside) {
    mReturn->changeButtonState(BUTTON_STATE_REST);
    if (isReleaseOutside)
        return;
    // Emitted before hiding, so directly connected listeners run while this widget is still on
    // screen.
    emit signalAudioSetupReturn();
    hide();
}

// Covers only the texts of this frame; the pages renew their own. The title takes size 28 and the
// tabs 24, and the shared font is left at 24.
void AudioSetupMain::translateTexts() {
    if (mFont) {
        mFont->setPixelSize(28);
        mTitle->setFont(*mFont);
        mFont->setPixelSize(24);
        for (VXPushbutton* t : mTabs)
            t->setFont(*mFont);
    }
    mTitle->setText(tr("Audio Setup"));
    mTabs[ChannelTab]->setText(tr("Input Channel Assign"));
    mTabs[MicLineTab]->setText(tr("MIC/LINE"));
    // The source text is kept as the catalogue key; without a catalogue the English reading shows.
    const QString output = tr("OutPut");
    mTabs[OutputTab]->setText(output == QLatin1String("OutPut") ? QStringLiteral("Output") : output);
    mTabs[OSCTab]->setText(tr("OSC(Oscillator)"));
}

// The frame goes first, then each page sets the shared font to the sizes it needs.
void AudioSetupMain::changeSystemLanguage() {
    translateTexts();
    mChannel->changeSystemLanguage();
    mMicLine->changeSystemLanguage();
    mOutput->changeSystemLanguage();
    mOSC->changeSystemLangeage();
}

void AudioSetupMain::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, mBackground);
    const QPixmap header(QStringLiteral(":/ProjectView/Header_Main"));
    const QPixmap separator(QStringLiteral(":/Pane_Tab/Separator_H"));
    // These positions are in this widget's coordinates: the column at 6 plus the header's offset
    // of 2 gives 8, and the width of 296 is the header's. Moving the header means changing them
    // too.
    if (!header.isNull())
        p.drawTiledPixmap(QRect(8, 8, 296, header.height()), header);
    if (!separator.isNull())
        p.drawTiledPixmap(QRect(8, 50, 296, separator.height()), separator);
}
