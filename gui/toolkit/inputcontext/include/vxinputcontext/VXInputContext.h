// The soft-keyboard input context of a GUI process: it opens the system's one soft keyboard for the
// widget being edited (a line edit, an editable combo box's line edit, or a text item of a graphics
// view) and, as the keyboard's callback object, puts what is typed there into that widget.
// Qt 5 has no input-context slot in the application: the context is an application event filter with
// a focus-change handler, reached through VXInputContext::instance().
#pragma once

#include <vxtoolkit/VXInputContextFace.h>

#include "ISoftKeyBoardController.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QGraphicsItem;
class QGraphicsView;
class QLineEdit;

// A cursor or selection change carried to a graphics text item.
class VXSoftKeyboardCursorSettingEvent : public QEvent {
public:
    VXSoftKeyboardCursorSettingEvent(int begin, int end, int current, int mode);
    int getCursorBeginPos() const { return m_begin; }
    void setCursorBeginPos(int v) { m_begin = v; }
    int getCursorEndPos() const { return m_end; }
    void setCursorEndPos(int v) { m_end = v; }
    int getCursorCurrentPos() const { return m_current; }
    void setCursorCurrentPos(int v) { m_current = v; }
    int getCursorSelectionMode() const { return m_mode; }
    void setCursorSelectionMode(int v) { m_mode = v; }

    static const QEvent::Type myType;

private:
    int m_begin, m_end, m_current, m_mode;
};

// The dynamic property that keeps a widget from opening the soft keyboard (the keyboard's own text
// area and entry fields that take text some other way set it to true).
constexpr const char* kVXInputContextOnSoftKeyboard = "VXInputContextOnSoftKeyboard";

class VXInputContext : public QObject, public ISoftKeyBoardControllerCallBack, public VXInputContextFace {
    Q_OBJECT
public:
    // Installs itself on the application (event filter, focus-change handler) and as the process's
    // input context; logging stays the main program's.
    VXInputContext();
    ~VXInputContext() override;

    static VXInputContext* instance();

    void setSoftKeyBoard(ISoftKeyBoardController* controller) { m_controller = controller; }
    void setWindowID(WId id) { m_windowId = id; }

    QString identifierName() const { return QStringLiteral("VXInputContext"); }
    QString language() const { return QString(); }
    void reset() {}
    bool isComposing() const { return false; }

    // Qt's focus widget handed over (focus change or a caller's request).
    void setFocusWidget(QWidget* w) override;
    // Request (199), close (200) and key presses; true when consumed.
    bool filterEvent(const QEvent* e);

    // ISoftKeyBoardControllerCallBack
    void sendInputString(std::wstring text) override;
    void sendInputStringOnEnterPressing(std::wstring text) override;
    void sendInputStringOnTextChanged(std::wstring text) override;
    void sendKey(SubCommonDefine::_tagSoftKeyBoardKeyData key) override;
    void sendInputStringSelectionPos(SubCommonDefine::_tagSoftKeyBoardKeyTextSelectionPos pos) override;
    void sendSoftKeyboardState(bool isClosed) override;

    void closeSoftKeyBoardWindow() override;
    void dummyCloseSoftKeyBoardWindow();
    void simpleCloseSoftKeyBoardWindow();
    void showSoftKeyBoardWindow(SubCommonDefine::_tagSoftKeyBoardInitData data);
    void showLimitInfo(SubCommonDefine::_tag_limitInfo info);
    void showLimitInfo(const QString& caption, const QString& message, int code) override;
    void cancelLimitInfo();
    void showMaskOnSoftKeyboard();
    void hideMaskOnSoftKeyboard();
    void resetFocusWidget();
    void sendSoftKeyBoardClosedEventToFocusWidget();

    ISoftKeyBoardController* getKeyBoardController() const { return m_controller; }
    bool isSoftKeyboardClosed() const override { return m_bClosed; }
    bool isSendingKeyEvent() const override { return m_bSending; }
    bool hasKeyBoardController() const override { return m_controller != nullptr; }
    void sendKey(int eventType, int key, int modifiers, const std::wstring& text, bool autoRepeat,
                 int nativeVirtualKey) override;

    // The record the keyboard would open with for w (the current target when null).
    SubCommonDefine::_tagSoftKeyBoardInitData getSendData(QWidget* w = nullptr);
    QWidget* editTarget() const { return m_pFocusWidget; }
    QString limitCondition() const { return m_strLimitCondition; }

    static QEvent m_eKeyBoardClosed;

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    QWidget* getFocusWidget();
    bool openKeyboard();
    void putText(const QString& text, bool replace);
    void scratchValidate(QLineEdit* edit, const QString& text);
    void onFocusChanged(QWidget* old, QWidget* now);
    // The widget a touch or click on obj edits, or null when obj edits nothing.
    QWidget* editableFor(QObject* obj) const;
    static QGraphicsItem* getFocusTextItem(QGraphicsView* view);
    static QLineEdit* lineEditOf(QWidget* w);
    static bool isTitler();

    ISoftKeyBoardController* m_controller = nullptr;
    bool m_bSending = false;
    WId m_windowId = 0;
    VXKeyForwarding* m_previousFace = nullptr;

    static bool m_bClosed;
    static QPointer<QWidget> m_pFocusWidget;
    static QString m_strLimitCondition;
};
