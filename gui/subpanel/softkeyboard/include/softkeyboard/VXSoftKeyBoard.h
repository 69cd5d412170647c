// The key pad of the soft keyboard: a 1254 x 388 field of touch keys rebuilt from the layout of the
// current language, mode and page. A character key types its value as key presses into the X server
// (through the injector, with the page's key mapping); a function key asks the window to change the
// keyboard state by a signal. A held character key shows an enlarged preview until 100 ms after its
// release. The buttons of a page stay alive (hidden) until the rebuild after the one that replaced
// them, because a rebuild runs inside the tap handler of one of them.
#pragma once

#include <softkeyboard/Balloon.h>
#include <softkeyboard/IKeyInjector.h>
#include <softkeyboard/PageButton.h>
#include <softkeyboard/SoftKeyBoardButton.h>
#include <softkeyboard/SoftKeyboardState.h>

#include <QFont>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <memory>

class KeysysConvert;
class QLabel;
class VXTickTimer;

// Asked before a two-character key types: whether the text still takes the characters.
class InsertAbleInterface {
public:
    virtual ~InsertAbleInterface() {}
    virtual bool canInsert(QString text) = 0;
};

struct KEYBUTTON_DATA {
    int type = 0;
    QString value;
};

class VXSoftKeyBoard : public QWidget {
    Q_OBJECT
public:
    // The state argument is not read: keys come with the first readData. Without an injector the
    // setting chooses one (makeKeyInjector).
    VXSoftKeyBoard(KEYBOARD_STATE* state, QWidget* parent = nullptr,
                   std::unique_ptr<IKeyInjector> injector = nullptr);
    ~VXSoftKeyBoard() override;

    void readData(KEYBOARD_STATE* state);
    void setInsertAbleInterface(InsertAbleInterface* target) { m_target = target; }
    void setBalloonWidth(int width) { m_previewWidth = width; }
    void setBalloonFont(QFont font) { m_previewFont = font; }
    void setFirstButtonShow(bool motherName);
    void setABCColor(int mode);
    void setHalfAndFullColor(int mode);
    void setCapsLockColor(bool on);
    bool selectAsianLanguage() const { return SoftKeyboardState::isAsian(m_language); }
    bool selectWesternLanguage() const { return !selectAsianLanguage(); }

    // Output operations: one half of a tap, a pair, the Spanish pairs and the fixed function keys.
    void sendKeyCodetoXwindow(const QString& value, int pressed);
    void SpecialSybHandler(const QString& value);
    void SpanishKBSybHandler(const QString& value);
    void KBFunBtnSignals(int keyType);
    void handleKeyButtonData(const KEYBUTTON_DATA& data);

    // What tests and the window look at.
    const QList<SoftKeyBoardButton*>& currentButtons() const { return m_currentButtons; }
    const QList<SoftKeyBoardButton*>& retiredButtons() const { return m_retiredButtons; }
    PageButton* currentPageButton() const { return m_currentPageButton; }
    SoftKeyBoardButton* spaceKey() const { return m_spaceKey; }
    SoftKeyBoardButton* symbolSwitchKey() const { return m_symbolSwitchKey; }
    SoftKeyBoardButton* capsLockKey() const { return m_capsLockKey; }
    SoftKeyBoardButton* languageSwitchKey() const { return m_languageSwitchKey; }
    SoftKeyBoardButton* fullHalfKey() const { return m_fullHalfKey; }
    // The first current button whose text shown (or value, when shown is empty) is text.
    SoftKeyBoardButton* findKey(const QString& text) const;
    QWidget* previewSurface() const { return m_previewSurface; }
    bool previewTimerActive() const;
    Balloon& previewBalloon() { return m_balloon; }

signals:
    void signalCapslockSender();
    void signalShiftSender();
    void signalSwitchNumSender();
    void signalABCSender();
    void signalUpSender();
    void signalDownSender();
    void signalFuhaSender();
    void signalEngAppendSender();
    // A character key has been typed into the X server (with Shift held on the upper-case pages).
    void signalCharacterTyped();

public slots:
    void KeyPressEvent(QWidget* button);
    void KeyReleaseEvent(QWidget* button);
    void KeyClickEvent(QWidget* button);
    void SpaceChange(bool candidates);
    void hideToolTip();
    void upPressed();
    void upReleased();
    void downPressed();
    void downReleased();
    void upClicked();
    void downClicked();

private:
    void clear();
    void load();
    void buildButton(const QStringList& fields);
    void buildPageButton(const QStringList& fields);
    void styleButton(SoftKeyBoardButton* b, int type);
    void drawTwoColours(SoftKeyBoardButton* key, int value, const int spacing[3]);
    void press(unsigned char xKeyCode);
    void release(unsigned char xKeyCode);
    void tap(unsigned char xKeyCode);
    QFont* fontOfSize(int pixels);
    QString layoutName() const;

    uint32_t m_language = 0;
    uint32_t m_mode = 0;
    uint32_t m_page = 0;
    QPointer<QWidget> m_previewSurface;
    QMap<int, QString> m_iconMap;
    SoftKeyBoardButton* m_spaceKey = nullptr;
    SoftKeyBoardButton* m_symbolSwitchKey = nullptr;
    SoftKeyBoardButton* m_capsLockKey = nullptr;
    SoftKeyBoardButton* m_languageSwitchKey = nullptr;
    SoftKeyBoardButton* m_fullHalfKey = nullptr;
    QList<SoftKeyBoardButton*> m_currentButtons;
    QList<PageButton*> m_currentPageButtons;
    QList<PageButton*> m_retiredPageButtons;
    QList<SoftKeyBoardButton*> m_retiredButtons;
    VXTickTimer* m_previewTimer = nullptr;
    QString m_fontFamily = QStringLiteral("KDT");
    QFont m_font36, m_font32, m_font28, m_font24, m_font22;
    int m_rebuilds = 0;
    int m_previewWidth = 100;
    Balloon::tagBalloon_t m_previewRequest;
    Balloon m_balloon;
    std::unique_ptr<IKeyInjector> m_injector;
    KeysysConvert* m_x = nullptr;
    QFont m_previewFont;
    InsertAbleInterface* m_target = nullptr;
    PageButton* m_currentPageButton = nullptr;
};
