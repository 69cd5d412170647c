/*
 * Builds the effect tab: a menu on the left and five pages on the right, of which at most one is
 * shown. Menu ids 0 to 4 are also the page numbers, and this match holds the class together. A
 * whole-status signal from the controller decides which entries are usable and may switch the
 * page; the smaller status signal only refreshes the On/Off texts. The frames are drawn once into
 * a pixmap that paintEvent copies.
 */
#include <subpanelfx/SubEffectMain.h>

#include <QImage>
#include <QPainter>
#include <QStringList>

using namespace KeyDefine;

namespace {
// The order is fixed by drawWidgetFrame: upper, bottom, then middle row, each left, center, right.
// The names are split at spaces, so each string part but the last must end with one.
const char MAIN_BASEIMAGE[] =
    "Pane_Tab/Pane_1_Upper_Left Pane_Tab/Pane_1_Upper_Center Pane_Tab/Pane_1_Upper_Right "
    "Pane_Tab/Pane_1_Bottom_Left Pane_Tab/Pane_1_Bottom_Center Pane_Tab/Pane_1_Bottom_Right "
    "Pane_Tab/Pane_1_Middle_Left Pane_Tab/Pane_1_Middle_Center Pane_Tab/Pane_1_Middle_Right";
const char MENU_BASEIMAGE[] =
    "Pane_Tab/Pane_2_Upper_Left Pane_Tab/Pane_2_Upper_Center Pane_Tab/Pane_2_Upper_Right "
    "Pane_Tab/Pane_2_Bottom_Left Pane_Tab/Pane_2_Bottom_Center Pane_Tab/Pane_2_Bottom_Right "
    "Pane_Tab/Pane_2_Middle_Left Pane_Tab/Pane_2_Middle_Center Pane_Tab/Pane_2_Middle_Right";
} // namespace

SubEffectMain::SubEffectMain(QFont* font, QWidget* parent) : VXCommonWidget(parent), mFont(font) {
    createGUI();
}

SubEffectMain::~SubEffectMain() {
    delete mBackground;
}

void SubEffectMain::createGUI() {
    setFixedSize(1264, 702);
    mBackground = new QPixmap(size());
    mBackground->fill(Qt::transparent);
    QPainter painter(mBackground);
    drawWidgetFrame(this, QString::fromLatin1(MAIN_BASEIMAGE), &painter);
    mMenuArea = new QWidget(this);
    mMenuArea->setGeometry(6, 6, 300, 690);
    drawWidgetFrame(mMenuArea, QString::fromLatin1(MENU_BASEIMAGE), &painter);
    mPageArea = new QWidget(this);
    mPageArea->setGeometry(312, 6, 964, 690);
    // Chromakey and Density share the place at 8, 11 because slotChangeEffectAllStatus hides
    // exactly one of them. The ids must match page().
    tagPButtonSelectMenu entries[] = {{0, "Chromakey", 8, 11},
                                      {1, "Density", 8, 11},
                                      {2, "Crop", 8, 69},
                                      {3, "Border", 8, 127},
                                      {4, "Transformation", 8, 185}};
    mMenu = new PButtonSelectMenu(mFont, mMenuArea, entries, 5);
    mChromakey = new SubEffectSubChromakey(mFont, mPageArea);
    mDensity = new SubEffectSubDensity(mFont, mPageArea);
    mCrop = new SubEffectSubCrop(mFont, mPageArea);
    mBorder = new SubEffectSubBorder(mFont, mPageArea);
    mTransform = new SubEffectSubTransform(mFont, mPageArea);
    connect(mMenu, &PButtonSelectMenu::signalSelected, this, &SubEffectMain::slotMenuSelected);
    slotMenuSelected(mCurrent);
}

// A nine-part frame over the widget's rectangle in its parent (this page's own rectangle for the page).
void SubEffectMain::drawWidgetFrame(QWidget* widget, QString images, QPainter* painter) {
    QStringList names = images.split(' ', Qt::SkipEmptyParts);
    if (names.size() < 9)
        return;
    QImage img[9];
    for (int i = 0; i < 9; ++i)
        img[i] = QImage(":/" + names[i]);
    const QImage &ul = img[0], &uc = img[1], &ur = img[2], &bl = img[3], &bc = img[4], &br = img[5],
                 &ml = img[6], &mc = img[7], &mr = img[8];
    // geometry() is relative to the parent, which suits the menu area; the page itself is the
    // pixmap's origin and so starts at 0, 0.
    QRect g = widget == this ? QRect(QPoint(0, 0), size()) : widget->geometry();
    int x = g.x(), y = g.y(), W = g.width(), H = g.height();
    painter->drawImage(x, y, ul);
    // A missing image has width 0 and would keep the loop from advancing, hence the check. The
    // right corner is painted after the run and covers a tile that reaches into its place.
    if (uc.width() > 0)
        for (int o = ul.width(); o <= W - ur.width(); o += uc.width())
            painter->drawImage(x + o, y, uc);
    painter->drawImage(x + W - ur.width(), y, ur);
    // The side images advance by the height of the middle image, so the three should be equally
    // tall. Without a middle image the sides are not drawn either.
    if (mc.height() > 0) {
        for (int o = ul.height(); o <= H - bl.height(); o += mc.height()) {
            painter->drawImage(x, y + o, ml);
            painter->drawImage(x + W - mr.width(), y + o, mr);
        }
        if (mc.width() > 0)
            for (int c = ml.width(); c <= W - mr.width(); c += mc.width())
                for (int r = ul.height(); r <= H - bl.height(); r += mc.height())
                    painter->drawImage(x + c, y + r, mc);
    }
    int b = y + H - bl.height();
    painter->drawImage(x, b, bl);
    painter->drawImage(x + W - br.width(), b, br);
    if (bc.width() > 0)
        for (int o = bl.width(); o <= W - br.width(); o += bc.width())
            painter->drawImage(x + o, b, bc);
}

void SubEffectMain::paintEvent(QPaintEvent* e) {
    VXCommonWidget::paintEvent(e);
    QPainter p(this);
    p.drawPixmap(0, 0, *mBackground);
}

SubEffectSubPage* SubEffectMain::page(int id) const {
    switch (id) {
    case 0:
        return mChromakey;
    case 1:
        return mDensity;
    case 2:
        return mCrop;
    case 3:
        return mBorder;
    case 4:
        return mTransform;
    default:
        return nullptr;
    }
}

void SubEffectMain::setEffectController(ISubEffectController* controller) {
    mController = controller;
    for (int i = 0; i < 5; ++i)
        page(i)->setEffectController(controller);
    if (!controller)
        return;
    // Disconnecting first keeps one connection for each signal when the same controller is set
    // again; otherwise the slots would run twice for one change.
    disconnect(controller, &ISubEffectController::signalChangeEffectAllStatus, this,
               &SubEffectMain::slotChangeEffectAllStatus);
    disconnect(controller, &ISubEffectController::signalChangeEffectStatus, this,
               &SubEffectMain::slotChangeEffectStatus);
    connect(controller, &ISubEffectController::signalChangeEffectAllStatus, this,
            &SubEffectMain::slotChangeEffectAllStatus);
    connect(controller, &ISubEffectController::signalChangeEffectStatus, this,
            &SubEffectMain::slotChangeEffectStatus);
}

void SubEffectMain::changeSystemLanguage() {
    QString texts[5] = {tr("Chromakey"), tr("Density"), tr("Crop"), tr("Border"), tr("Transformation")};
    mMenu->changeSystemLanguage(texts);
    // The On/Off texts are translated too, so they are set again in the new language.
    updateStatus();
    for (int i = 0; i < 5; ++i)
        page(i)->changeSystemLanguage();
}

void SubEffectMain::setChromakeyToManual() {
    if (!mController)
        return;
    // Client and layer are left unset because SubEffectController::sendFGProp fills them in,
    // choosing the layer by the current target.
    SceneCommonDefine::tagFGProp mode;
    mode.ePropID = MODE_CRK;
    mode.bIsSave = true;
    mode.iValue = 0;
    mController->sendFGProp(&mode);
    SceneCommonDefine::tagFGProp others;
    others.ePropID = SW_CRK_IS_DISABLE_OTHERS_ON;
    others.bIsSave = true;
    others.bValue = false;
    mController->sendFGProp(&others);
}

// Also called when a status change closes the current page, so opening Chromakey or Transformation
// sends the manual mode in that case too. An id outside 0 to 4 is stored but leaves all pages
// hidden.
void SubEffectMain::slotMenuSelected(int id) {
    mCurrent = id;
    mMenu->setSelect(id);
    for (int i = 0; i < 5; ++i)
        page(i)->hide();
    if (id < 0 || id > 4)
        return;
    if (id == 0 || id == 4)
        setChromakeyToManual();
    page(id)->show();
}

void SubEffectMain::slotChangeEffectStatus() {
    updateStatus();
}

void SubEffectMain::slotChangeEffectAllStatus() {
    if (!mController)
        return;
    const auto* s = mController->getEffectStatus();
    int e = s->status;
    int t = s->kind;
    // Effects 1 and 2 offer Density, Crop, Border and Transformation. Effects 12 and 13 offer
    // Chromakey, Crop and Transformation, but with target 2 Crop, Border and Transformation, with
    // Density visible yet disabled. Other effects leave just Border.
    bool pinpAB = e == 1 || e == 2;
    bool chromaFG1 = (e == 12 || e == 13) && t != 2;
    bool keyed = pinpAB || e == 12 || e == 13;
    mMenu->setDisable(1, !pinpAB);
    mMenu->setHide(1, chromaFG1);
    mMenu->setDisable(2, !keyed);
    mMenu->setDisable(3, chromaFG1);
    mMenu->setDisable(4, !keyed);
    mMenu->setDisable(0, !chromaFG1);
    mMenu->setHide(0, !chromaFG1);
    // Falls back to the lowest usable id. With Density open, a change from effect 1 to 12 with
    // target 0 opens Chromakey. One entry is left to find in each case, since Border is disabled
    // only when Chromakey is enabled.
    if (!mMenu->isEnable(mCurrent)) {
        for (int id = 0; id < 5; ++id) {
            if (mMenu->isEnable(id)) {
                slotMenuSelected(id);
                break;
            }
        }
    }
    updateStatus();
    // Sent last, when the menu and page already fit the new status.
    emit signalChangeEffectTargetID(static_cast<SceneCommonDefine::emTargetID>(t));
}

void SubEffectMain::updateStatus() {
    if (!mController)
        return;
    // Only Crop, Border and Transformation have a switch to show; entries 0 and 1 get no text.
    mMenu->setStatus(2, mController->getEffectStatusCrop()->bIsOn ? tr("On") : tr("Off"));
    mMenu->setStatus(3, mController->getEffectStatusBorder()->bIsOn ? tr("On") : tr("Off"));
    mMenu->setStatus(4, mController->getEffectStatusTransform()->bIsOn ? tr("On") : tr("Off"));
}
