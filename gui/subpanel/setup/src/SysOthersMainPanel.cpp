/*
 * Builds the others menu: a return header and five buttons on the left, and five stacked pages on
 * the right. A button release runs two slots, menuReleased for the look of the buttons and
 * loadPage for the page to show. Unlike the network panel it changes pages at once, without asking
 * the current one. The controllers are handed on to the pages, and the return header just reports
 * its tap by a signal.
 */
#include <subpanelsetup/SysOthersMainPanel.h>

#include "SysPageKit.h"

#include <subpanelsetup/SysOthersController.h>
#include <subpanelsetup/SysVideoController.h>

#include <vxtoolkit/VXButtons.h>

#include <QLabel>
#include <QPainter>

namespace {
// The rows are 58 pixels apart, which is the button height of 48 plus a gap of 10.
const QPoint kButtonPositions[SysOthersMainPanel::kPageCount] = {
    {5, 9}, {5, 67}, {5, 125}, {5, 183}, {5, 241}};

} // namespace

SysOthersPage::SysOthersPage(QFont* font, QWidget* parent) : VXCommonWidget(parent), mFont(font) {
    // The common base gives the pages one size, slightly narrower than the 948 pixels of the area
    // that holds them. The font is kept as a pointer and not copied.
    setFixedSize(945, 690);
}

SysOthersMainPanel::SysOthersMainPanel(QFont* font, QWidget* parent)
    : VXCommonWidget(parent), mParent(parent), mFont(font) {
    setFixedSize(kWidth, kHeight);

    mMenu = new QWidget(this);
    mMenu->setGeometry(6, 6, 300, 690);
    mReturnArea = new VXVidodWidget(mMenu);
    mReturnArea->setGeometry(2, 2, 296, 48);
    mReturnButton = new VXPushbutton(setuppage::buttonSkin("38"), mReturnArea);
    mReturnButton->setGeometry(5, 3, 38, 38);
    // The button lets mouse events through to mReturnArea, so a tap on the title works as return
    // too.
    mReturnButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    mReturnIcon = new QLabel(mReturnButton);
    mReturnIcon->setGeometry(1, 1, 36, 36);
    mReturnIcon->setStyleSheet(QStringLiteral("QLabel{border-image:url(:/SubButtons/Return_38);}"));
    mTitle = new QLabel(mReturnArea);
    mTitle->setGeometry(53, 8, 230, 35);
    mTitle->setStyleSheet(QStringLiteral("QLabel{color:rgb(220, 220, 220);}"));
    mTitle->setAttribute(Qt::WA_TransparentForMouseEvents);

    mButtonsBox = new QWidget(mMenu);
    mButtonsBox->setGeometry(3, 48, 294, 637);
    // A plain child widget does not paint its own background by default, so without this the
    // palette colour below would not show.
    mButtonsBox->setAutoFillBackground(true);
    QPalette pal = mButtonsBox->palette();
    pal.setColor(QPalette::Window, QColor(51, 51, 51));
    mButtonsBox->setPalette(pal);
    for (int i = 0; i < kPageCount; ++i) {
        mButtons[i] = new VXPushbutton(setuppage::buttonSkin("48"), mButtonsBox);
        mButtons[i]->setFixedHeight(48);
        mButtons[i]->setMinimumWidth(284);
        mButtons[i]->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        mButtons[i]->move(kButtonPositions[i]);
        mButtons[i]->resize(284, 48);
    }
    // Touches the title and the buttons but no page, so it can run here. changeSystemLanguage
    // could not, because it goes through mPages, which is filled further down.
    translateTexts();

    mPageArea = new QWidget(this);
    mPageArea->setGeometry(310, 6, 948, 690);
    // The position in the array ties a page to the button of the same index.
    // setVideoInputController also relies on the GPI page being at index 1.
    mPages[0] = new SysOthersAUXView(font, mPageArea);
    mPages[1] = new SysOthersGPIView(font, mPageArea);
    mPages[2] = new SysOthersRemoteCameraView(font, mPageArea);
    mPages[3] = new SysOthersPgmNextView(font, mPageArea);
    mPages[4] = new SysOthersTransRateView(font, mPageArea);
    for (SysOthersPage* page : mPages) {
        page->move(0, 0);
        page->hide();
    }
    // No page is chosen yet. With 0 here the loadPage call below would take page 0 as already open
    // and leave it hidden.
    mSelected = -1;
    menuReleased(0, false);
    loadPage(0, false);

    connect(mReturnArea, &VXVidodWidget::signalMousePress, this, &SysOthersMainPanel::returnPressed);
    connect(mReturnArea, &VXVidodWidget::signalReleased, this, &SysOthersMainPanel::returnReleased);
    // Qt calls slots in the order they were connected, so the button looks change before the page
    // does.
    for (int i = 0; i < kPageCount; ++i)
        connect(mButtons[i], &VidodEventButton::signalReleased, this,
                [this, i](bool outside) { menuReleased(i, outside); });
    for (int i = 0; i < kPageCount; ++i)
        connect(mButtons[i], &QPushButton::pressed, this, [this, i] { menuPressed(i); });
    for (int i = 0; i < kPageCount; ++i)
        connect(mButtons[i], &VidodEventButton::signalReleased, this,
                [this, i](bool outside) { loadPage(i, outside); });

    // Needs the final size of the panel and the geometry of the menu and page area, hence the last
    // step.
    paintBackground();
}

SysOthersMainPanel::~SysOthersMainPanel() = default;

void SysOthersMainPanel::translateTexts() {
    // Works on copies, so the shared font keeps its size. Without a font the widgets stay with
    // their default one.
    if (mFont) {
        QFont title(*mFont);
        title.setPixelSize(28);
        mTitle->setFont(title);
        QFont buttons(*mFont);
        buttons.setPixelSize(24);
        for (VXPushbutton* b : mButtons)
            b->setFont(buttons);
    }
    mTitle->setText(tr("Others"));
    mButtons[0]->setText(tr("AUX"));
    mButtons[1]->setText(tr("GPI"));
    mButtons[2]->setText(tr("Remote Camera"));
    // The fourth button has two captions: the longer one from construction until the first
    // changeSystemLanguage, and "Customize GUI" from then on.
    mButtons[3]->setText(mTranslated ? tr("Customize GUI") : tr("PGM/NEXT Position"));
    mButtons[4]->setText(tr("Transition Rate"));
}

void SysOthersMainPanel::changeSystemLanguage() {
    // Has to be set before translateTexts, which reads it to choose the fourth caption.
    mTranslated = true;
    translateTexts();
    for (SysOthersPage* page : mPages)
        page->changeSystemLanguage();
}

void SysOthersMainPanel::setOthersController(ISysOthersController* controller) {
    // A null controller is dropped here, so the pages stay with the one they have.
    if (!controller)
        return;
    for (SysOthersPage* page : mPages)
        page->initializeController(controller);
}

void SysOthersMainPanel::setVideoInputController(ISysVideoController* controller) {
    if (!controller)
        return;
    // The cast is unchecked and holds just as long as the constructor puts the GPI page at index
    // 1.
    static_cast<SysOthersGPIView*>(mPages[1])->loadVideoSetupInputController(controller);
}

void SysOthersMainPanel::menuPressed(int index) {
    VXPushbutton* b = mButtons[index];
    b->changeButtonState(b->isSelected() ? BUTTON_STATE_SELECTED_PRESSED : BUTTON_STATE_PRESSED);
}

void SysOthersMainPanel::menuReleased(int index, bool outside) {
    // Dragging off the button cancels the tap: its look returns to what the selection says and the
    // other buttons are not touched.
    if (outside) {
        VXPushbutton* b = mButtons[index];
        b->changeButtonState(b->isSelected() ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        return;
    }
    // Goes through the whole row, so exactly the tapped button ends up selected, whichever one was
    // before.
    for (int i = 0; i < kPageCount; ++i) {
        const bool chosen = i == index;
        mButtons[i]->changeButtonState(chosen ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
        mButtons[i]->setSelected(chosen);
        mButtons[i]->setStyleSheet(chosen ? QStringLiteral("QWidget{color:rgb(220, 220, 220)}")
                                          : QStringLiteral("QWidget{color:rgb(0, 0, 0)}"));
    }
}

void SysOthersMainPanel::loadPage(int index, bool outside) {
    // A cancelled tap, or a tap on the button of the open page, changes nothing.
    if (outside || index == mSelected)
        return;
    mSelected = index;
    for (int i = 0; i < kPageCount; ++i)
        mPages[i]->setVisible(i == index);
}

void SysOthersMainPanel::returnPressed() {
    mReturnButton->changeButtonState(BUTTON_STATE_PRESSED);
}

void SysOthersMainPanel::returnReleased(bool outside) {
    // The signal is emitted first, so the button still looks pressed while directly connected
    // slots run.
    if (!outside)
        emit signalReturnTopMenuWidget();
    mReturnButton->changeButtonState(BUTTON_STATE_REST);
}

void SysOthersMainPanel::paintBackground() {
    // The panes are drawn once into this pixmap, and repaints copy it instead of building them
    // again.
    mBackground = QPixmap(size());
    mBackground.fill(Qt::transparent);
    QPainter p(&mBackground);
    setuppage::paintPane(p, rect(), QStringLiteral("Pane_1"));
    setuppage::paintPane(p, mMenu->geometry(), QStringLiteral("Pane_2"));
    setuppage::paintPane(p, mPageArea->geometry(), QStringLiteral("Pane_2"));
}

void SysOthersMainPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, mBackground);
    const QPixmap header(QStringLiteral(":/Pane_Tab/Header_Main_2"));
    const QPixmap separator(QStringLiteral(":/Pane_Tab/Separator_H"));
    // The step must stay above zero or the loop would not end. With a header image it is the
    // image's width; without one it is 8, so x runs 8, 16 up to 296 and the separator is still
    // drawn along the whole strip.
    const int step = header.isNull() ? 8 : std::max(1, header.width());
    for (int x = 8; x < 304; x += step) {
        p.drawPixmap(x, 8, header);
        p.drawPixmap(x, 50, separator);
    }
}
