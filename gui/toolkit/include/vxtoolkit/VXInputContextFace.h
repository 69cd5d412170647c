// What the toolkit's text widgets need of the soft-keyboard input context (which lives beside the
// toolkit and links the keyboard's stubs): ending the editing, the limit balloon, the edit target,
// and the event type of "keyboard closed". The input context registers itself as the current key
// forwarding face; without one every call here does nothing.
#pragma once

#include <vxtoolkit/VXKeyForwarding.h>

#include <QEvent>
#include <QString>

class QWidget;

class VXInputContextFace : public VXKeyForwarding {
public:
    virtual void closeSoftKeyBoardWindow() = 0;
    // The keyboard's limit balloon: code 0 clears it.
    virtual void showLimitInfo(const QString& caption, const QString& message, int code) = 0;
    virtual void setFocusWidget(QWidget* w) = 0;
    // Qt's request-panel (199) and close-panel (200) events. Qt 5 delivers neither to a widget (its
    // application object takes them for the platform's input method), so a widget that asks for the
    // keyboard hands the event to the context here; true when consumed.
    virtual bool filterEvent(const QEvent* e) = 0;

    // The current input context, or null.
    static VXInputContextFace* current() {
        return dynamic_cast<VXInputContextFace*>(VXKeyForwarding::current());
    }

    // Type of the event the edited widget receives when the keyboard has closed (1100, the key type of
    // the keyboard's closing notice), registered once per process.
    static QEvent::Type keyBoardClosedType();
};

// The number widgets compare with.
constexpr int SoftKeyBoardCloseType = 1100;
