#include <subpanelsetup/SysSetupTopViewPanel.h>

#include <subpanelsetup/SysBasicControllers.h>

#include <cmnfw/ILogManager.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXSlider.h>

#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QPainter>

namespace {

const char* const kButtonSkin =
    "SubButtons:Button_Audio_Fader_Rest_Left:Button_Audio_Fader_Rest_Center:Button_Audio_Fader_Rest_Right:"
    "Button_Audio_Fader_Pressed_Left:Button_Audio_Fader_Pressed_Center:Button_Audio_Fader_Pressed_Right:"
    "Button_Audio_Fader_Disabled_Left:Button_Audio_Fader_Disabled_Center:Button_Audio_Fader_Disabled_Right:"
    "Button_Audio_Fader_Selected_Rest_Left:Button_Audio_Fader_Selected_Rest_Center:"
    "Button_Audio_Fader_Selected_Rest_Right:Button_Audio_Fader_Selected_Pressed_Left:"
    "Button_Audio_Fader_Selected_Pressed_Center:Button_Audio_Fader_Selected_Pressed_Right:"
    "Button_Audio_Fader_Selected_Disabled_Left:Button_Audio_Fader_Selected_Disabled_Center:"
    "Button_Audio_Fader_Selected_Disabled_Right";
const char* const kSliderSkin =
    "Slider:Slider_V_L_Handle_Rest:Slider_V_L_Handle_Pressed:Slider_V_L_Handle_Disabled:Slider_V_L_Upper:"
    "Slider_V_L_Center:Slider_V_L_Bottom";
const char* const kIcons[SysSetupTopViewPanel::kButtonCount] = {
    "Language_Rest", "Date/Time_Rest", "Network_Rest", "Viedo_Rest",  "Audio_Rest",
    "Project_Rest",  "Others_Rest",    "Version_Rset", "Service_Rest"};
// The labels' source keys (the Video and Audio buttons read "Video" and "Audio" in English).
const char* const kLabels[SysSetupTopViewPanel::kButtonCount] = {
    QT_TRANSLATE_NOOP("SysSetupTopViewPanel", "Language"),
    QT_TRANSLATE_NOOP("SysSetupTopViewPanel", "Date/Time"),
    QT_TRANSLATE_NOOP("SysSetupTopViewPanel", "Network"),
    QT_TRANSLATE_NOOP("SysSetupTopViewPanel", "Video Setup"),
    QT_TRANSLATE_NOOP("SysSetupTopViewPanel", "Audio Setup"),
    QT_TRANSLATE_NOOP("SysSetupTopViewPanel", "Project"),
    QT_TRANSLATE_NOOP("SysSetupTopViewPanel", "Others"),
    QT_TRANSLATE_NOOP("SysSetupTopViewPanel", "About Orvanta"),
    QT_TRANSLATE_NOOP("SysSetupTopViewPanel", "Service")};
const char* const kEnglish[SysSetupTopViewPanel::kButtonCount] = {
    "Language", "Date/Time", "Network", "Video", "Audio", "Project", "Others", "About Orvanta", "Service"};
const int kColumns[3] = {72, 372, 672};
const int kRows[3] = {81, 281, 481};
const char* const kCaptionStyle = "color:rgb(220, 220, 220)";

QString iconStyle(const char* icon) {
    return QStringLiteral("QWidget{ background-image : url(:/SubButtons/%1)}").arg(QLatin1String(icon));
}

// A label's text: the catalogue's translation where it has one, otherwise the English text.
QString labelText(int i) {
    const QString t = QCoreApplication::translate("SysSetupTopViewPanel", kLabels[i]);
    return t == QLatin1String(kLabels[i]) ? QLatin1String(kEnglish[i]) : t;
}

} // namespace

SysSetupTopViewPanel::SysSetupTopViewPanel(QFont* font, QWidget* parent) : QWidget(parent), mFont(font) {
    setObjectName(QStringLiteral("SubTopWindow"));
    setWindowTitle(QCoreApplication::translate("SubTopWindow", "Form"));
    if (mFont)
        mFont->setPixelSize(28);
    for (int i = 0; i < kButtonCount; ++i) {
        mButtons[i] = new VXPushbutton(QLatin1String(kButtonSkin), this);
        mButtons[i]->setGeometry(kColumns[i % 3], kRows[i / 3], 240, 140);
        mButtons[i]->setFocusPolicy(Qt::NoFocus);
        mButtonLabels[i] = new QLabel(mButtons[i]);
        mButtonLabels[i]->setGeometry(6, 10, 228, 35);
        mButtonLabels[i]->setAlignment(Qt::AlignCenter);
        mButtonLabels[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        mButtonIcons[i] = new QWidget(mButtons[i]);
        mButtonIcons[i]->setGeometry(80, 48, 80, 80);
        mButtonIcons[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        mButtonIcons[i]->setStyleSheet(iconStyle(kIcons[i]));
        connect(mButtons[i], &QPushButton::pressed, this, [this, i] { press(i); });
        connect(mButtons[i], &VidodEventButton::signalReleased, this,
                [this, i](bool outside) { release(i, outside); });
    }
    auto makeSlider = [this](int x, QWidget*& icon, QLabel*& caption) {
        auto* s = new VXSLider(QLatin1String(kSliderSkin), this);
        s->setOrientation(Qt::Vertical);
        s->setGeometry(x, 60, 54, 472);
        s->setRange(0, 24);
        s->setSingleStep(1);
        s->setPageStep(1);
        s->setLongText(QStringLiteral("24"));
        icon = new QWidget(this);
        icon->setGeometry(x + 7, 536, 40, 40);
        icon->setStyleSheet(QStringLiteral("QWidget{ background-image : url(:/SubButtons/icon_39)}"));
        caption = new QLabel(this);
        caption->setGeometry(x - 4, 576, 62, 30);
        caption->setAlignment(Qt::AlignCenter);
        caption->setStyleSheet(QLatin1String(kCaptionStyle));
        return s;
    };
    mMainSlider = makeSlider(1010, mMainIcon, mMainLabel);
    mSubSlider = makeSlider(1134, mSubIcon, mSubLabel);
    mLCDLabel = new QLabel(this);
    mLCDLabel->setGeometry(986, 605, 226, 50);
    mLCDLabel->setAlignment(Qt::AlignCenter);
    mLCDLabel->setStyleSheet(QLatin1String(kCaptionStyle));

    connectSliders();
    for (VXSLider* s : {mMainSlider, mSubSlider})
        connect(s, &VXSLider::signalDrawTip, this, &SysSetupTopViewPanel::slotOndrawTip);
    connect(mMainSlider, &VXSLider::signalMousePressed, this,
            &SysSetupTopViewPanel::slotMainLCDSliderPressed);
    connect(mSubSlider, &VXSLider::signalMousePressed, this, &SysSetupTopViewPanel::slotSubLCDSliderPressed);
    connect(mMainSlider, &VXSLider::signalMouseRelease, this,
            &SysSetupTopViewPanel::slotMainLCDSliderReleased);
    connect(mSubSlider, &VXSLider::signalMouseRelease, this, &SysSetupTopViewPanel::slotSubLCDSliderReleased);

    translateTexts();
    setFixedSize(1264, 702);
    paintBackground();
}

SysSetupTopViewPanel::~SysSetupTopViewPanel() {
    delete mBackground;
    mBackground = nullptr;
}

void SysSetupTopViewPanel::connectSliders() {
    connect(mMainSlider, &QSlider::valueChanged, this, &SysSetupTopViewPanel::slotSetMainBackLight,
            Qt::UniqueConnection);
    connect(mSubSlider, &QSlider::valueChanged, this, &SysSetupTopViewPanel::slotSetSubBackLight,
            Qt::UniqueConnection);
}

void SysSetupTopViewPanel::disconnectSliders() {
    disconnect(mMainSlider, &QSlider::valueChanged, this, &SysSetupTopViewPanel::slotSetMainBackLight);
    disconnect(mSubSlider, &QSlider::valueChanged, this, &SysSetupTopViewPanel::slotSetSubBackLight);
}

void SysSetupTopViewPanel::initializeLCDController(ISysLCDController* controller) {
    if (mController)
        disconnect(mController, &ISysLCDController::signalUpdateLCDData, this,
                   &SysSetupTopViewPanel::slotUpdateLCDData);
    mController = controller;
    if (controller)
        connect(controller, &ISysLCDController::signalUpdateLCDData, this,
                &SysSetupTopViewPanel::slotUpdateLCDData, Qt::UniqueConnection);
}

void SysSetupTopViewPanel::press(int index) {
    mButtons[index]->changeButtonState(BUTTON_STATE_PRESSED);
}

void SysSetupTopViewPanel::release(int index, bool outside) {
    mButtons[index]->changeButtonState(BUTTON_STATE_REST);
    if (outside)
        return;
    for (int i = 0; i < kButtonCount; ++i) {
        if (i != index) {
            mButtons[i]->changeButtonState(BUTTON_STATE_REST);
            mButtons[i]->setSelected(false);
        }
    }
    for (int i = 0; i < kButtonCount; ++i) {
        mButtons[i]->setStyleSheet(QStringLiteral("QWidget{color:rgb(0, 0, 0)}"));
        mButtonIcons[i]->setStyleSheet(iconStyle(kIcons[i]));
    }
    switch (index) {
    case 0:
        emit signalLoadLanguageWindow();
        break;
    case 1:
        emit signalLoadDateTimeWindow();
        break;
    case 2:
        emit signalLoadNetworkWindow();
        break;
    case 3:
        emit signalLoadVideoWindow();
        break;
    case 4:
        emit signalLoadAudioTopWindow();
        break;
    case 5:
        emit signalLoadProjectWindow();
        break;
    case 6:
        emit signalLoadOthersWindow();
        break;
    case 7:
        emit signalLoadSubVersionWindow();
        break;
    default:
        emit signalLoadServiceWindow();
        break;
    }
}

void SysSetupTopViewPanel::slotSetMainBackLight(int value) {
    if (mController)
        mController->setMainPanelBackLight(value);
}

void SysSetupTopViewPanel::slotSetSubBackLight(int value) {
    if (mController)
        mController->setSubPanelBackLight(value);
}

void SysSetupTopViewPanel::logLevel(const char* text, bool main) {
    if (!mController)
        return;
    const SystemSetupDef::tagSystemBackLightParam* r = mController->getSysBackLightData();
    const int level = main ? r->iMainLevel : r->iSubLevel;
    LOG_USER_OPERATE(L"LCD Backlight", 200,
                     QString::fromLatin1(text).toStdWString() + std::to_wstring(level));
}

void SysSetupTopViewPanel::slotMainLCDSliderPressed() {
    logLevel("Adjust Main Display from", true);
}
void SysSetupTopViewPanel::slotSubLCDSliderPressed() {
    logLevel("Adjust Sub Display from", false);
}
void SysSetupTopViewPanel::slotMainLCDSliderReleased() {
    logLevel("Adjust Main Display to", true);
}
void SysSetupTopViewPanel::slotSubLCDSliderReleased() {
    logLevel("Adjust Sub Display to", false);
}

void SysSetupTopViewPanel::slotOndrawTip(VXSLider* slider) {
    if (slider)
        slider->DrawTipText(QString::number(slider->value()));
}

void SysSetupTopViewPanel::slotUpdateLCDData() {
    if (!mController)
        return;
    const SystemSetupDef::tagSystemBackLightParam* r = mController->getSysBackLightData();
    disconnectSliders();
    mMainSlider->setValue(r->iMainLevel);
    mSubSlider->setValue(r->iSubLevel);
    connectSliders();
}

void SysSetupTopViewPanel::changeSystemLanguage() {
    translateTexts();
}

void SysSetupTopViewPanel::translateTexts() {
    if (mFont)
        mFont->setPixelSize(28);
    for (int i = 0; i < kButtonCount; ++i) {
        mButtonLabels[i]->setText(labelText(i));
        if (mFont)
            mButtonLabels[i]->setFont(*mFont);
    }
    mMainLabel->setText(tr("Main"));
    mSubLabel->setText(tr("Sub"));
    mLCDLabel->setText(tr("LCD Backlight"));
    if (mFont)
        for (QLabel* l : {mMainLabel, mSubLabel, mLCDLabel})
            l->setFont(*mFont);
}

void SysSetupTopViewPanel::paintBackground() {
    delete mBackground;
    mBackground = new QPixmap(size());
    mBackground->fill(QColor(38, 38, 38));
    QPainter p(mBackground);
    auto img = [](const char* part) {
        return QPixmap(QStringLiteral(":/Pane_Tab/Pane_1_%1").arg(QLatin1String(part)));
    };
    const int w = width(), h = height();
    p.drawPixmap(0, 0, img("Upper_Left"));
    p.drawPixmap(w - 3, 0, img("Upper_Right"));
    p.drawPixmap(0, h - 3, img("Bottom_Left"));
    p.drawPixmap(w - 3, h - 3, img("Bottom_Right"));
    p.drawPixmap(QRect(3, 0, w - 6, 3), img("Upper_Center"));
    p.drawPixmap(QRect(3, h - 3, w - 6, 3), img("Bottom_Center"));
    p.drawPixmap(QRect(0, 3, 3, h - 6), img("Middle_Left"));
    p.drawPixmap(QRect(w - 3, 3, 3, h - 6), img("Middle_Right"));
}

void SysSetupTopViewPanel::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter p(this);
    if (mBackground)
        p.drawPixmap(0, 0, *mBackground);
}
