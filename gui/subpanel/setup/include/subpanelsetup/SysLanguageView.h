// The language page of the setup menu: the system language (English or simplified Chinese) and the
// input language of the soft keyboard (ten languages). A choice is sent at once; the stored settings are
// shown without being sent back. GUI thread only.
#pragma once

#include <vxtoolkit/VXWidgets.h>

#include <QPixmap>
#include <QStringList>

class ISysLanguageController;
class VXPushbutton;
class VXCombobox;
class QLabel;

class SysLanguageView : public VXCommonWidget {
    Q_OBJECT
public:
    SysLanguageView(QFont* font, QWidget* parent);
    void setLanguageController(ISysLanguageController* controller);
    void setFont(QFont* font) { mFont = font; }
    Q_INVOKABLE void changeSystemLanguage();
    // The fixed entries, index i standing for the language value i + 1.
    static QStringList systemLanguages();
    static QStringList inputLanguages();

    VXVidodWidget* returnArea() const { return mReturnArea; }
    VXCombobox* systemBox() const { return mSystem; }
    VXCombobox* inputBox() const { return mInput; }

signals:
    void signalLanguageReturn();

public slots:
    void slotUpdateLanguageData();
    void slotSystemLanguageComChanged(int index);
    void slotInputLanguageComChanged(int index);
    void pressReturnButton();
    void releaseReturnButton(bool outside);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void connectBoxes(bool on);

    QFont* mFont = nullptr;
    ISysLanguageController* mController = nullptr;
    VXVidodWidget* mReturnArea = nullptr;
    VXPushbutton* mReturn = nullptr;
    QLabel* mTitle = nullptr;
    QLabel* mSystemLabel = nullptr;
    QLabel* mInputLabel = nullptr;
    VXCombobox* mSystem = nullptr;
    VXCombobox* mInput = nullptr;
    QPixmap mBackground;
};
