#include <subpanelsetup/AudioSetupViews.h>

#include "ui_AudioSetupChannelMain.h"

#include <QLabel>

AudioSetupChannelMain::AudioSetupChannelMain(QFont* font, QWidget* parent)
    : VXCommonWidget(parent), mFont(font) {
    Ui::AudioSetupChannelMain form;
    form.setupUi(this);
    setFixedSize(963, 765);
    mPending = new QLabel(this);
    mPending->setGeometry(20, 20, 600, 30);
    mPending->setStyleSheet(QStringLiteral("color: rgb(220,220,220)"));
    changeSystemLanguage();
}

void AudioSetupChannelMain::setAudioSetupController(ISubUIAudioSetupController* controller) {
    mController = controller;
}

void AudioSetupChannelMain::setInputChannelDefault() {}

void AudioSetupChannelMain::slotVideoOnComposite(int, bool) {}

void AudioSetupChannelMain::slotVideoOnRGB(int, bool) {}

void AudioSetupChannelMain::changeSystemLanguage() {
    if (mFont) {
        mFont->setPixelSize(24);
        mPending->setFont(*mFont);
    }
    mPending->setText(tr("Input Channel Assign"));
}
