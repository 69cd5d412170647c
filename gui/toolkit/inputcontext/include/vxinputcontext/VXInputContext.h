// The soft-keyboard input context of a GUI process: it opens the system's one soft keyboard for the
// widget being edited (a line edit, an editable combo box's line edit, or a text item of a graphics
// view) and, as the keyboard's callback object, puts what is typed there into that widget.
// Qt 5 has no input-context slot in the application: the context is an application event filter with
// a focus-change handler, reached through VXInputContext::instance(). A touch end or a mouse release
// on the focused editable widget, or Qt's request-panel event handed to filterEvent (the label's
// editor does so), asks for the keyboard; focus leaving the editables, or Qt's close-panel event,
// closes it. (QInputMethod::show() and hide() go to Qt's platform input context, which a program
// cannot reach without a platform plug-in; the toolkit's widgets use the two ways above.) Logging is the main
// program's: the context never starts or stops it, and typed text is never logged.
#pragma once

#include <vxtoolkit/VXInputContextFace.h>

#include <cmnfw/Singleton.h>

#include "ISoftKeyBoardController.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QGraphicsItem;
class QGraphicsTextItem;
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

    // A free user event type chosen by Qt once per process.
    static const QEvent::Type myType;

private:
    int m_begin, m_end, m_current, m_mode;
};

// The dynamic property (bool) that keeps a widget from opening the soft keyboard: the keyboard's own
// text area and entry fields that take their text some other way set it to true.
constexpr const char* kVXInputContextOnSoftKeyboard = "VXInputContextOnSoftKeyboard";

class VXInputContext : public QObject, public ISoftKeyBoardControllerCallBack, public VXInputContextFace {
    Q_OBJECT
public:
    // The process's context, made on first use (the application object must exist); it installs
    // itself on the application (event filter, focus-change handler) and as the key forwarding face.
    static VXInputContext* instance();
    // Destroys the context (before the application object goes); the next instance() makes a new one.
    static void cleanUp();

    void setSoftKeyBoard(ISoftKeyBoardController* controller) { m_controller = controller; }
    void setWindowID(WId id) { m_windowId = id; }

    QString identifierName() const { return QStringLiteral("VXInputContext"); }
    QString language() const { return QString(); }
    void reset() {}
    bool isComposing() const { return false; }

    // Qt's focus widget handed over (a focus change, or a caller's request).
    void setFocusWidget(QWidget* w) override;
    // Key presses (forwarded to the keyboard), request (199) and close (200); true when consumed.
    bool filterEvent(const QEvent* e) override;

    // ISoftKeyBoardControllerCallBack
    void sendInputString(std::wstring text) override;
    void sendKey(SubCommonDefine::_tagSoftKeyBoardKeyData key) override;
    void sendInputStringSelectionPos(SubCommonDefine::_tagSoftKeyBoardKeyTextSelectionPos pos) override;
    void sendInputStringOnEnterPressing(std::wstring text) override;
    void sendSoftKeyboardState(bool isClosed) override;
    void sendInputStringOnTextChanged(std::wstring text) override;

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

    // The record the keyboard opens with for w.
    static SubCommonDefine::_tagSoftKeyBoardInitData getSendData(QWidget* w);
    // The remembered edit target (null when none).
    QWidget* editTarget() const { return m_pFocusWidget; }
    QString limitCondition() const { return m_strLimitCondition; }

    // Sent to the edited widget when the keyboard has closed; its type is 1100.
    static QEvent m_eKeyBoardClosed;

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    VXInputContext();
    ~VXInputContext() override;
    friend class LazySingleton<VXInputContext>;

    QWidget* getFocusWidget();
    bool openKeyboard();
    void putText(const QString& text, bool replace);
    void onFocusChanged(QWidget* old, QWidget* now);
    // The widget a touch or click on obj edits, or null when obj edits nothing.
    static QWidget* editableFor(QObject* obj);
    static bool isEditable(QWidget* w);
    static QGraphicsTextItem* getFocusTextItem(QGraphicsView* view);
    static QLineEdit* lineEditOf(QWidget* w);
    static bool isTitler();

    ISoftKeyBoardController* m_controller = nullptr;
    bool m_bSending = false;
    WId m_windowId = 0;
    VXKeyForwarding* m_previousFace = nullptr;
    // Qt's focus widget of the context (what QInputContext::focusWidget() gave).
    QPointer<QWidget> m_qtFocus;

    static bool m_bClosed;
    static QPointer<QWidget> m_pFocusWidget;
    static QString m_strLimitCondition;
};
