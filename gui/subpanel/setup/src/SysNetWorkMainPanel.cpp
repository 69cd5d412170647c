/*
 * Builds the network setup screen, a menu column with a return header and three tabs beside a
 * stack of three pages, and decides when a page may be left. A tab tap, a return tap or an outside
 * request does not leave the visible page directly: the page is asked through postMessage1029 and
 * answers with a signal carrying a flag, true to leave and false to stay. pageReplied takes that
 * answer and, depending on mSwitchAttached, mReturnPending and mOutsideAttached, swaps pages,
 * reports the return or passes the answer outside. These flags therefore have to be set before a
 * page is asked.
 */
#include <subpanelsetup/SysNetWorkViews.h>

#include "SysPageKit.h"

#include <QShowEvent>

using namespace setuppage;

SysNetWorkMainPanel::SysNetWorkMainPanel(QFont* font, QWidget* parent) : VXCommonWidget(parent), mFont(font) {
    // The rest of the class uses mFont without a check, so a null font is replaced here. A font
    // passed in is not copied, so the size changes made here reach its other users.
    if (!mFont)
        mFont = new QFont();
    mFont->setPixelSize(24);
    mMenuColumn = new QWidget(this);
    mMenuColumn->setGeometry(6, 6, 300, 690);
    mHeader = new VXVidodWidget(mMenuColumn);
    mHeader->setGeometry(0, 0, 300, 46);
    mHeader->setStyleSheet(QStringLiteral("background:transparent"));
    mReturn = new VXPushbutton(buttonSkin("38"), mHeader);
    mReturn->setGeometry(7, 5, 38, 38);
    // Mouse events pass through the button to mHeader, whose press and release signals drive it.
    // The whole header strip thus works as the return button.
    mReturn->setAttribute(Qt::WA_TransparentForMouseEvents);
    mReturn->setAttribute(Qt::WA_AcceptTouchEvents, false);
    auto* icon = new QLabel(mReturn);
    icon->setGeometry(1, 1, 36, 36);
    icon->setStyleSheet(QStringLiteral("QLabel{border-image:url(:/SubButtons/Return_38);}"));
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    mTitle = new QLabel(mHeader);
    mTitle->setGeometry(55, 10, 230, 35);
    mTitle->setStyleSheet(QStringLiteral("QLabel{color:rgb(220, 220, 220)}"));
    mTitle->setIndent(2);
    mTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    const int tabY[TabCount] = {63, 121, 179};
    for (int i = 0; i < TabCount; ++i) {
        mTabs[i] = new VXPushbutton(buttonSkin("48"), mMenuColumn);
        mTabs[i]->setGeometry(14, tabY[i], 284, 48);
        mTabs[i]->setFocusPolicy(Qt::NoFocus);
        mTabs[i]->setStyleSheet(QStringLiteral("color:black"));
        mTabTexts[i] = new QLabel(mTabs[i]);
        mTabTexts[i]->setGeometry(0, 4, 284, 40);
        mTabTexts[i]->setMargin(8);
        mTabTexts[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    mContent = new QWidget(this);
    mContent->setGeometry(310, 6, 948, 690);
    mIPv4 = new SysNetIPV4View(mFont, mContent);
    mIPv6 = new SysNetIPV6View(mFont, mContent);
    mSNMP = new SysNetSNMPView(mFont, mContent);
    // The pages lie on top of each other in the same rectangle, so showing one means hiding the
    // others.
    for (QWidget* p :
         {static_cast<QWidget*>(mIPv4), static_cast<QWidget*>(mIPv6), static_cast<QWidget*>(mSNMP)}) {
        p->setGeometry(0, 0, 948, 690);
        p->hide();
    }
    // Fills the texts of the title, the tabs and the pages, so it has to come after all of them
    // are created.
    changeSystemLanguage();

    connect(mHeader, &VXVidodWidget::signalMousePress, this, &SysNetWorkMainPanel::slotReturnButtonPressed);
    connect(mHeader, &VXVidodWidget::signalReleased, this, &SysNetWorkMainPanel::slotReturnButtonReleased);
    for (int i = 0; i < TabCount; ++i) {
        connect(mTabs[i], &VXPushbutton::pressed, this, [this, i](int) { tabPressed(i); });
        connect(mTabs[i], &VXPushbutton::signalReleased, this,
                [this, i](bool outside, int) { tabReleased(i, outside); });
    }
    connect(mIPv4, &SysNetIPV4View::signalChangePanelFromIPv4, this,
            [this](bool isChange) { pageReplied(IPv4Tab, isChange); });
    connect(mIPv6, &SysNetIPV6View::signalChangePanelFromIPv6, this,
            [this](bool isChange) { pageReplied(IPv6Tab, isChange); });
    connect(mSNMP, &SysNetSNMPView::signalChangePanelFromSNMP, this,
            [this](bool isChange) { pageReplied(SNMPTab, isChange); });

    // The pages are all hidden at this point, so tabReleased finds none to ask and shows the IPv4
    // page at once.
    tabReleased(IPv4Tab, false);
    // The size has to be fixed before the backdrop pixmap is made from size(). The panes are
    // painted into it once, and paintEvent then just copies it.
    setFixedSize(1264, 702);
    mBackground = QPixmap(size());
    mBackground.fill(QColor(38, 38, 38));
    QPainter p(&mBackground);
    paintPane(p, rect(), QStringLiteral("Pane_1"));
    paintPane(p, mContent->geometry(), QStringLiteral("Pane_2"));
    paintPane(p, mMenuColumn->geometry(), QStringLiteral("Pane_2"));
}

SysNetWorkMainPanel::~SysNetWorkMainPanel() {
    // Deleting a page takes it out of mContent's child list, so Qt does not delete it a second
    // time.
    delete mIPv4;
    delete mIPv6;
    delete mSNMP;
}

QWidget* SysNetWorkMainPanel::page(int index) const {
    // An index other than IPv4Tab or IPv6Tab yields the SNMP page.
    return index == IPv4Tab   ? static_cast<QWidget*>(mIPv4)
           : index == IPv6Tab ? static_cast<QWidget*>(mIPv6)
                              : static_cast<QWidget*>(mSNMP);
}

int SysNetWorkMainPanel::shownTab() const {
    // isHidden tells whether the page itself was hidden, so this also works while the panel is not
    // on screen, where isVisible would be false for each page. The result is -1 when no page is
    // shown.
    for (int i = 0; i < TabCount; ++i)
        if (!page(i)->isHidden())
            return i;
    return -1;
}

void SysNetWorkMainPanel::askPage(int index) {
    if (index == IPv4Tab)
        mIPv4->postMessage1029();
    else if (index == IPv6Tab)
        mIPv6->postMessage1029();
    else
        mSNMP->postMessage1029();
}

void SysNetWorkMainPanel::tabLook(int index, bool inView) {
    mTabs[index]->setStyleSheet(inView ? QStringLiteral("color:rgb(220, 220, 220)")
                                       : QStringLiteral("color:black"));
    mTabTexts[index]->setStyleSheet(inView ? QStringLiteral("color:rgb(220, 220, 220)")
                                           : QStringLiteral("color:black"));
}

// ---- menu buttons --------------------------------------------------------------------------------

void SysNetWorkMainPanel::tabPressed(int index) {
    // A selected tab has its own pressed look, so a press that ends outside can go back to the
    // selected state.
    mTabs[index]->changeButtonState(mTabs[index]->isSelected() ? BUTTON_STATE_SELECTED_PRESSED
                                                               : BUTTON_STATE_PRESSED);
}

// The others are asked in this order for each touched button.
namespace {
// The row is the number of the touched tab, so the rows have to stay in tab order. Row IPv6Tab,
// for example, lists IPv4 and SNMP.
const int kOthers[3][2] = {{SysNetWorkMainPanel::IPv6Tab, SysNetWorkMainPanel::SNMPTab},
                           {SysNetWorkMainPanel::IPv4Tab, SysNetWorkMainPanel::SNMPTab},
                           {SysNetWorkMainPanel::IPv4Tab, SysNetWorkMainPanel::IPv6Tab}};
}

void SysNetWorkMainPanel::tabReleased(int index, bool outside) {
    VXPushbutton* t = mTabs[index];
    if (outside) {
        // A release outside the button counts as cancelled: the look goes back and the selection
        // stays as it was.
        t->changeButtonState(t->isSelected() ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        return;
    }
    // The selection moves before the visible page has agreed. With IPv4 shown and SNMP tapped,
    // SNMP becomes selected and the IPv4 page is asked. A true answer makes pageSwitch show SNMP,
    // a false one selects IPv4 again.
    t->setSelected(true);
    for (int other : kOthers[index]) {
        mTabs[other]->changeButtonState(BUTTON_STATE_REST);
        mTabs[other]->setSelected(false);
    }
    bool asked = false;
    for (int other : kOthers[index])
        if (!page(other)->isHidden()) {
            askPage(other);
            asked = true;
            break;
        }
    // No other page is open, so nobody has to agree. Either the tab's own page is already shown
    // or, as in the constructor, none is.
    if (!asked) {
        t->changeButtonState(BUTTON_STATE_SELECTED);
        tabLook(index, true);
        if (page(index)->isHidden()) {
            for (int other : kOthers[index])
                page(other)->hide();
            page(index)->show();
        }
    }
    for (int other : kOthers[index])
        tabLook(other, false);
}

// ---- page replies --------------------------------------------------------------------------------

// A reply reaches the handlers attached when its delivery began; handlers attached during it see the
// next reply on.
void SysNetWorkMainPanel::pageReplied(int index, bool isChange) {
    // Both flags are read first because the calls below change them. After a return tap
    // mSwitchAttached is false, so pageSwitch is skipped for this reply, although
    // returnSystemSetupMain turns it on again for the next one.
    const bool toSwitch = mSwitchAttached;
    const bool toOutside = mOutsideAttached;
    if (toSwitch)
        pageSwitch(index, isChange);
    returnSystemSetupMain(isChange);
    if (toOutside)
        changePanel(isChange);
}

void SysNetWorkMainPanel::pageSwitch(int index, bool isChange) {
    // The page refuses to be left, so the selection made by tabReleased is undone and the page's
    // own tab gets it back.
    if (!isChange) {
        mTabs[index]->changeButtonState(BUTTON_STATE_SELECTED);
        mTabs[index]->setSelected(true);
        for (int other : kOthers[index]) {
            mTabs[other]->changeButtonState(BUTTON_STATE_REST);
            mTabs[other]->setSelected(false);
            page(other)->hide();
            tabLook(other, false);
        }
        page(index)->show();
        tabLook(index, true);
        return;
    }
    // With a return pending the page stays in place, and returnSystemSetupMain deals with the same
    // reply next.
    if (mReturnPending)
        return;
    page(index)->hide();
    static const int kOrder[3][2] = {{SNMPTab, IPv6Tab}, {SNMPTab, IPv4Tab}, {IPv4Tab, IPv6Tab}};
    // The selected tab serves as the memory of where the user wants to go. tabReleased leaves one
    // tab selected, so one page is shown.
    for (int other : kOrder[index])
        if (mTabs[other]->isSelected()) {
            mTabs[other]->changeButtonState(BUTTON_STATE_SELECTED);
            tabLook(other, true);
            page(other)->show();
        }
    mTabs[index]->changeButtonState(BUTTON_STATE_REST);
    mTabs[index]->setSelected(false);
    tabLook(index, false);
}

void SysNetWorkMainPanel::returnSystemSetupMain(bool isReturn) {
    mSwitchAttached = true;
    // The request is used up by this reply whatever the answer is. After a refusal the user has to
    // tap return again.
    const bool wasPending = mReturnPending;
    mReturnPending = false;
    if (wasPending && isReturn)
        emit signalNetWorkReturn();
}

void SysNetWorkMainPanel::changePanel(bool isChanged) {
    // The outside listener gets one reply for each request: it is detached here until
    // postMessage1029 attaches it again. Unlike the return signal, a refusal is passed on too.
    mSwitchAttached = true;
    mOutsideAttached = false;
    emit signalChangePanel(isChanged);
}

// ---- return and leave requests -------------------------------------------------------------------

void SysNetWorkMainPanel::slotReturnButtonPressed() {
    mReturn->changeButtonState(BUTTON_STATE_PRESSED);
}

void SysNetWorkMainPanel::slotReturnButtonReleased(bool releasedOutside) {
    mReturn->changeButtonState(BUTTON_STATE_REST);
    if (releasedOutside)
        return;
    // Set before the page is asked, because a reply sent from within askPage would otherwise be
    // handled as a tab change.
    mReturnPending = true;
    mSwitchAttached = false;
    for (int i = 0; i < TabCount; ++i)
        if (!page(i)->isHidden())
            askPage(i);
}

void SysNetWorkMainPanel::postMessage1029() {
    // Asks on behalf of the outside whether the panel may be left. Switching is off, so the reply
    // leaves the shown page alone and goes out through signalChangePanel.
    mSwitchAttached = false;
    mOutsideAttached = true;
    for (int i = 0; i < TabCount; ++i)
        if (!page(i)->isHidden())
            askPage(i);
}

// ---- fan-out -------------------------------------------------------------------------------------

void SysNetWorkMainPanel::setIPv4Controller(ISysNetWorkController* controller) {
    // A null controller is ignored and the page keeps the one it has. The two setters below do the
    // same.
    if (controller)
        mIPv4->loadNetWorkController(controller);
}
void SysNetWorkMainPanel::setIPv6Controller(ISysNetWorkController* controller) {
    if (controller)
        mIPv6->loadNetWorkController(controller);
}
void SysNetWorkMainPanel::setSNMPController(ISysNetWorkController* controller) {
    if (controller)
        mSNMP->loadNetWorkController(controller);
}

void SysNetWorkMainPanel::slotLiveIsStart(bool isStart) {
    mIPv4->streamingLive(isStart);
    mIPv6->streamingLive(isStart);
    mSNMP->streamingLive(isStart);
}

void SysNetWorkMainPanel::slotLoadProjectFinishForNetWork() {
    mIPv4->checkForLoadProject();
    mIPv6->checkForLoadProject();
}

void SysNetWorkMainPanel::changeSystemLanguage() {
    // setFont stores a copy, so the title keeps 28 pixels while the shared font goes on to 24 for
    // the tabs and is handed to the pages at that size.
    mFont->setPixelSize(28);
    mTitle->setFont(*mFont);
    mTitle->setText(tr("Network"));
    mFont->setPixelSize(24);
    const char* const texts[TabCount] = {"IPv4", "IPv6", "SNMP"};
    for (int i = 0; i < TabCount; ++i) {
        mTabTexts[i]->setFont(*mFont);
        mTabTexts[i]->setText(tr(texts[i]));
    }
    mIPv4->changeSystemLanguage();
    mIPv6->changeSystemLanguage();
    mSNMP->changeSystemLanguage();
}

void SysNetWorkMainPanel::showEvent(QShowEvent* event) {
    VXCommonWidget::showEvent(event);
    // The message goes out on the first show and is not repeated when the panel is hidden and
    // shown again.
    if (mFirstShow) {
        mFirstShow = false;
        messages()->postMessage(MessageDef::ID_0024);
    }
}

void SysNetWorkMainPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, mBackground);
    const QPixmap header(QStringLiteral(":/Pane_Tab/Header_Main_2"));
    const QPixmap line(QStringLiteral(":/Pane_Tab/Separator_H"));
    // The loop below advances by the header's width, so a missing image would keep it from ending.
    // With a width of 100 the tiles start at 8, 108 and 208.
    if (header.isNull() || header.width() <= 0)
        return;
    for (int x = 8; x < 304; x += header.width()) {
        p.drawPixmap(x, 8, header);
        if (!line.isNull())
            p.drawPixmap(x, 50, line);
    }
}
