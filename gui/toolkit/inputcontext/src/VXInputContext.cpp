/*
 * Connects the widget being edited with the soft keyboard in both directions. Focus changes and
 * releases seen by the application filter choose a target and become panel requests in
 * filterEvent, which opens the keyboard with a record built from the target. The keyboard then
 * calls back with text, keys, selections and its state, and these go to the target found by
 * getFocusWidget. That target stays fixed while the keyboard is open, so m_bClosed decides which
 * widget is meant, and it must change only after the old target has been read.
 */
#include <vxinputcontext/VXInputContext.h>

#include <vxtoolkit/VXWidgets.h>

#include <cmnfw/Singleton.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QGraphicsItem>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegExpValidator>
#include <QTextCursor>

namespace {

// Filled by instance() and emptied by cleanUp(); the static members below are not part of it and
// keep their values in between.
LazySingleton<VXInputContext> gContext;

// The type of the graphics text items the titler's canvas edits.
constexpr int kEditableTextItemType = QGraphicsItem::UserType + 10;

QString fromWide(const std::wstring& w) {
    return QString::fromStdWString(w);
}

std::wstring toWide(const QString& s) {
    return s.toStdWString();
}

// Decimal parts of an object name; a part that is no number counts as 0, as toInt gives.
int number(const QStringList& parts, int i) {
    // value(i) gives an empty string for an index past the end, so a missing part counts as 0 too.
    return parts.value(i).toInt();
}

// Whether w is within the window hierarchy of ancestor (ancestor itself, or a widget or window under it).
bool within(const QWidget* w, const QWidget* ancestor) {
    // The walk follows parentWidget() across window borders, which QWidget::isAncestorOf does not:
    // a dialog counts as within the window it was opened for. A null w gives false.
    for (; w; w = w->parentWidget())
        if (w == ancestor)
            return true;
    return false;
}

// The window that is to hold the X focus for a widget of the window top. While a modal dialog blocks
// top, the dialog: Qt takes no input in a blocked window, and the X focus put there comes back as that
// window's activation, which Qt passes on to the dialog, whose own focus widget would then send the X
// focus to the dialog again, each move answering the other's for as long as the dialog is up.
QWidget* focusWindowFor(QWidget* top) {
    QWidget* modal = QApplication::activeModalWidget();
    // A window opened from the dialog itself is not blocked by it and keeps the focus.
    if (!modal || within(top, modal))
        return top;
    // A window-modal dialog blocks its parent windows; an application-modal one every other window.
    const bool blocked = modal->windowModality() == Qt::ApplicationModal || within(modal, top);
    // With a window-modal dialog over window A, a widget in A yields the dialog, while one in an
    // unrelated window B yields B.
    return blocked ? modal : top;
}

} // namespace

const QEvent::Type VXSoftKeyboardCursorSettingEvent::myType =
    static_cast<QEvent::Type>(QEvent::registerEventType());

VXSoftKeyboardCursorSettingEvent::VXSoftKeyboardCursorSettingEvent(int begin, int end, int current, int mode)
    : QEvent(myType), m_begin(begin), m_end(end), m_current(current), m_mode(mode) {}

bool VXInputContext::m_bClosed = true;
QPointer<QWidget> VXInputContext::m_pFocusWidget;
QString VXInputContext::m_strLimitCondition;
// One static object serves each closing notice. It may only go through sendEvent: postEvent would
// take ownership and delete it.
QEvent VXInputContext::m_eKeyBoardClosed(VXInputContextFace::keyBoardClosedType());

VXInputContext* VXInputContext::instance() {
    return gContext.get([] { return new VXInputContext(); });
}

void VXInputContext::cleanUp() {
    gContext.reset();
}

VXInputContext::VXInputContext() {
    // The statics outlive a context destroyed by cleanUp(), so a new one has to clear what the
    // last one left.
    m_bClosed = true;
    m_pFocusWidget = nullptr;
    m_strLimitCondition.clear();
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &VXInputContext::onFocusChanged);
    // The current face has to be read before it is replaced, or the destructor would have nothing
    // to put back.
    m_previousFace = VXKeyForwarding::current();
    VXKeyForwarding::setCurrent(this);
    // focusChanged reports later moves only; a widget that already has the focus is picked up
    // here.
    m_qtFocus = QApplication::focusWidget();
}

VXInputContext::~VXInputContext() {
    // Another face may have been installed since. Only if this one is still current is the earlier
    // one put back.
    if (VXKeyForwarding::current() == this)
        VXKeyForwarding::setCurrent(m_previousFace);
    if (qApp)
        qApp->removeEventFilter(this);
}

bool VXInputContext::isTitler() {
    // The application's object name selects the titler's rules: the focus may be noted while the
    // keyboard is open, and an ordinary close leaves m_bClosed as it is.
    return qApp && qApp->objectName() == QLatin1String("Titler");
}

// Null for a combo box that is not editable, for other widgets and for a null w, since
// qobject_cast passes null through. Callers rely on this and test only the result.
QLineEdit* VXInputContext::lineEditOf(QWidget* w) {
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit;
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->lineEdit();
    return nullptr;
}

QGraphicsTextItem* VXInputContext::getFocusTextItem(QGraphicsView* view) {
    if (!view)
        return nullptr;
    // items() lists the topmost item first, so with several candidates the upper one wins. The
    // choice goes by the item's edit mode, not by Qt's focus.
    for (QGraphicsItem* item : view->items()) {
        if (item->type() != kEditableTextItemType || !item->parentItem() || !item->isEnabled())
            continue;
        auto* text = qobject_cast<QGraphicsTextItem*>(item->toGraphicsObject());
        // The flags must equal the editor set exactly; an item that is merely selectable, or has
        // further flags, is passed over.
        if (text && text->textInteractionFlags() == Qt::TextEditorInteraction)
            return text;
    }
    return nullptr;
}

bool VXInputContext::isEditable(QWidget* w) {
    // A property that was never set converts to false, so widgets are allowed unless they opt out.
    if (!w || w->property(kVXInputContextOnSoftKeyboard).toBool())
        return false;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // A read-only field takes no text: Qt gives it no input method, so it asks for no panel.
        return edit->testAttribute(Qt::WA_InputMethodEnabled);
    }
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->lineEdit() != nullptr;
    // A graphics view counts as editable even when none of its items is being edited;
    // getFocusTextItem settles that later.
    return qobject_cast<QGraphicsView*>(w) != nullptr;
}

// Maps the object that got the event to the widget the context works with. A click in an editable
// combo box lands on its inner line edit and comes out as the combo box; lineEditOf() leads back
// the other way.
QWidget* VXInputContext::editableFor(QObject* obj) {
    if (!obj || !obj->isWidgetType())
        return nullptr;
    auto* w = static_cast<QWidget*>(obj);
    // A graphics view is touched on its viewport.
    if (auto* view = qobject_cast<QGraphicsView*>(w->parentWidget())) {
        if (view->viewport() == w)
            w = view;
    }
    // An editable combo box's line edit is edited as the combo box.
    if (auto* combo = qobject_cast<QComboBox*>(w->parentWidget())) {
        if (combo->lineEdit() == w)
            w = combo;
    }
    return isEditable(w) ? w : nullptr;
}

// ---- focus and targets ------------------------------------------------------------------------

QWidget* VXInputContext::getFocusWidget() {
    // While the keyboard is open the remembered target holds, even if the focus has moved. When it
    // is closed, or the target was deleted and the QPointer is null, the focus widget is taken and
    // remembered as the new target, so this getter also writes.
    if (!m_bClosed && m_pFocusWidget)
        return m_pFocusWidget;
    m_pFocusWidget = m_qtFocus.data();
    return m_pFocusWidget;
}

void VXInputContext::setFocusWidget(QWidget* w) {
    // With the keyboard open, a focus change outside the titler must neither move the X focus nor
    // change m_qtFocus.
    if (!m_bClosed && !isTitler())
        return;
    // A null w moves no X focus but is still stored, which clears m_qtFocus.
    if (w) {
        if (QWidget* top = w->window())
            VXInputFocusManager().setInputFocusWindow(
                static_cast<unsigned long>(focusWindowFor(top)->winId()));
    }
    m_qtFocus = w;
}

void VXInputContext::resetFocusWidget() {
    // Replaces the target even while the keyboard is open, unlike getFocusWidget().
    m_pFocusWidget = m_qtFocus.data();
}

void VXInputContext::onFocusChanged(QWidget*, QWidget* now) {
    // Qt's focus widget of the context is the editable widget (a combo box for its line edit).
    QWidget* editable = editableFor(now);
    setFocusWidget(editable ? editable : now);
    // Focus that moves to a widget that edits nothing ends the editing, as Qt's close request did.
    if (now && !editable && !m_bClosed) {
        QEvent close(QEvent::CloseSoftwareInputPanel);
        filterEvent(&close);
    }
}

bool VXInputContext::eventFilter(QObject* obj, QEvent* e) {
    switch (e->type()) {
    case QEvent::RequestSoftwareInputPanel:
    case QEvent::CloseSoftwareInputPanel:
        // Reaches here only for objects that are no widgets; widgets hand them to filterEvent.
        return filterEvent(e);
    case QEvent::TouchEnd:
    case QEvent::MouseButtonRelease: {
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(e);
            // The toolkit's own mouse events stand for a touch whose end has asked already.
            if (m->button() != Qt::LeftButton || m->source() == Qt::MouseEventSynthesizedByApplication)
                return false;
        }
        QWidget* w = editableFor(obj);
        if (!w)
            return false;
        QWidget* focus = QApplication::focusWidget();
        // The keyboard is asked for only where the focus already is: on the widget, on its inner
        // line edit, or on a part such as a viewport that maps to the same widget. A release on an
        // editable widget that did not get the focus is ignored.
        if (focus != w && focus != lineEditOf(w) && editableFor(focus) != w)
            return false;
        QEvent request(QEvent::RequestSoftwareInputPanel);
        filterEvent(&request);
        // The widget still gets its release.
        return false;
    }
    default:
        return false;
    }
}

bool VXInputContext::filterEvent(const QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        // False leaves the key to the caller when there is no keyboard to forward it to.
        if (!m_controller)
            return false;
        const auto* k = static_cast<const QKeyEvent*>(e);
        sendKey(static_cast<int>(QEvent::KeyPress), k->key(), static_cast<int>(k->modifiers()),
                toWide(k->text()), k->isAutoRepeat(), static_cast<int>(k->nativeVirtualKey()));
        return true;
    }
    if (e->type() == QEvent::RequestSoftwareInputPanel)
        return openKeyboard();
    if (e->type() == QEvent::CloseSoftwareInputPanel) {
        // A close request does not close the keyboard while a graphics view is the target, yet the
        // event still counts as consumed.
        if (m_controller && !qobject_cast<QGraphicsView*>(getFocusWidget())) {
            // The state changes before close(), so a callback made from inside it finds the target
            // already dropped.
            m_pFocusWidget = nullptr;
            if (!isTitler())
                m_bClosed = true;
            m_controller->close();
        }
        return true;
    }
    return false;
}

bool VXInputContext::openKeyboard() {
    QWidget* target = getFocusWidget();
    // With nothing to edit, the X focus goes to the window given by setWindowID, if there is one,
    // and the request is reported as not handled.
    if (!target) {
        if (m_windowId)
            VXInputFocusManager().setInputFocusWindow(static_cast<unsigned long>(m_windowId));
        return false;
    }
    if (!m_controller)
        return true;
    const SubCommonDefine::_tagSoftKeyBoardInitData data = getSendData(target);
    // Kept because sendKey() looks at it when Enter arrives.
    m_strLimitCondition = fromWide(data.wstrLimitCondition);
    // While the keyboard is open it already has this callback; a repeated request only shows it
    // again with fresh data.
    if (m_bClosed)
        m_controller->registerCallBack(this);
    m_controller->show(data);
    m_controller->closeLimitBalloon();
    m_bClosed = false;
    return true;
}

// Starts from defaults and overwrites what the widget can tell. The settings travel in the object
// name, split at '#'; a name with too few parts leaves the defaults in place.
SubCommonDefine::_tagSoftKeyBoardInitData VXInputContext::getSendData(QWidget* w) {
    SubCommonDefine::_tagSoftKeyBoardInitData d;
    d.iInputMode = 1;
    d.wstrTitle.clear();
    d.iKeyboardMode = 0;
    d.iReserved = SubCommonDefine::SOFTKEYBOARD_TEXT_PLAIN;
    d.wstrText.clear();
    d.iCursorPos = 0;
    d.iSelectionStart = 0;
    d.iSelectionEnd = 0;
    d.iSelectionMode = 0;
    d.wstrLimitCondition.clear();
    d.iMaxLength = 300;
    if (auto* view = qobject_cast<QGraphicsView*>(w)) {
        QGraphicsTextItem* item = getFocusTextItem(view);
        if (!item)
            return d;
        const QStringList parts = item->objectName().split(QLatin1Char('#'));
        // Part 10 is read below, so at least eleven parts are needed. Part 4 is skipped, and the
        // text comes from the item itself.
        if (parts.size() > 10) {
            d.iInputMode = number(parts, 0);
            d.wstrTitle = toWide(parts[1]);
            d.iKeyboardMode = number(parts, 2);
            d.iReserved = number(parts, 3);
            d.iCursorPos = number(parts, 5);
            d.iSelectionStart = number(parts, 6);
            d.iSelectionEnd = number(parts, 7);
            d.iSelectionMode = number(parts, 8);
            d.wstrLimitCondition = toWide(parts[9]);
            d.iMaxLength = number(parts, 10);
        }
        d.wstrText = toWide(item->toPlainText());
        return d;
    }
    QLineEdit* edit = lineEditOf(w);
    if (!edit)
        return d;
    // The cursor starts behind the last character, wherever the edit's own cursor stands.
    d.iCursorPos = edit->text().length();
    d.iSelectionStart = edit->selectionStart();
    // With "cd" selected in "abcdef" the start is 2 and the end 4. Without a selection
    // selectionStart() is -1, so both are -1.
    d.iSelectionEnd = edit->selectionStart() + edit->selectedText().length();
    d.iSelectionMode = 0;
    d.wstrText = toWide(edit->text());
    if (edit->echoMode() != QLineEdit::Normal)
        d.iReserved = SubCommonDefine::SOFTKEYBOARD_TEXT_MASKED;
    // For a combo box this is the name of its inner line edit, not of the box.
    const QStringList parts = edit->objectName().split(QLatin1Char('#'));
    if (parts.size() >= 2) {
        d.iKeyboardMode = number(parts, 0);
        d.wstrTitle = toWide(parts[1]);
        // "1#Name#5" gives keyboard mode 1, title Name and selection mode 2, whatever the third
        // part says. "1#Name#0#x" takes selection mode 0 from that part and sets input mode 2.
        if (parts.size() == 3) {
            d.iSelectionMode = 2;
        } else if (parts.size() >= 4) {
            d.iSelectionMode = number(parts, 2);
            d.iInputMode = 2;
        }
    }
    // Only a QRegExpValidator has a pattern to pass on; with another kind the condition stays
    // empty, and Enter then closes the keyboard in sendKey().
    if (auto* rx = qobject_cast<const QRegExpValidator*>(edit->validator()))
        d.wstrLimitCondition = toWide(rx->regExp().pattern());
    d.iMaxLength = edit->maxLength();
    return d;
}

// ---- closing, limits and the mask ------------------------------------------------------------

void VXInputContext::closeSoftKeyBoardWindow() {
    if (m_bClosed || !m_controller)
        return;
    m_controller->close();
    m_pFocusWidget = nullptr;
    // The titler's keyboard stays counted open until the keyboard reports its state.
    if (!isTitler())
        m_bClosed = true;
}

// Unlike closeSoftKeyBoardWindow(), this and simpleCloseSoftKeyBoardWindow() do not ask whether
// the keyboard is open, and they count it closed at once in the titler as well.
void VXInputContext::dummyCloseSoftKeyBoardWindow() {
    if (!m_controller)
        return;
    m_controller->dummyClose();
    m_bClosed = true;
    m_pFocusWidget = nullptr;
}

void VXInputContext::simpleCloseSoftKeyBoardWindow() {
    if (!m_controller)
        return;
    m_controller->simpleClose();
    m_bClosed = true;
    m_pFocusWidget = nullptr;
}

// Opens with the caller's own record and looks up no target; the first callback that needs one
// finds it through getFocusWidget().
void VXInputContext::showSoftKeyBoardWindow(SubCommonDefine::_tagSoftKeyBoardInitData data) {
    if (!m_controller)
        return;
    m_strLimitCondition = fromWide(data.wstrLimitCondition);
    m_controller->registerCallBack(this);
    m_controller->show(data);
    m_controller->closeLimitBalloon();
    m_bClosed = false;
}

void VXInputContext::showLimitInfo(SubCommonDefine::_tag_limitInfo info) {
    // Limit, balloon and mask calls reach the keyboard only while it is open and are dropped
    // otherwise.
    if (m_controller && !m_bClosed)
        m_controller->sendLimitInfo(info);
}

void VXInputContext::showLimitInfo(const QString& caption, const QString& message, int code) {
    SubCommonDefine::_tag_limitInfo info;
    info.wstrCaption = toWide(caption);
    info.wstrMessage = toWide(message);
    info.iCode = code;
    showLimitInfo(info);
}

void VXInputContext::cancelLimitInfo() {
    if (m_controller && !m_bClosed)
        m_controller->closeLimitBalloon();
}

void VXInputContext::showMaskOnSoftKeyboard() {
    if (m_controller && !m_bClosed)
        m_controller->showMask();
}

void VXInputContext::hideMaskOnSoftKeyboard() {
    if (m_controller && !m_bClosed)
        m_controller->hideMask();
}

void VXInputContext::sendSoftKeyBoardClosedEventToFocusWidget() {
    // The target has to be read before m_bClosed turns true; afterwards getFocusWidget() would
    // return the current focus widget instead of the one that was edited.
    QWidget* target = getFocusWidget();
    m_bClosed = true;
    if (!target)
        return;
    if (auto* combo = qobject_cast<QComboBox*>(target)) {
        // Here a combo box is told through its line edit, while the close key in sendKey() tells
        // the combo box's parent. A graphics view gets nothing from this method.
        if (combo->lineEdit())
            QCoreApplication::sendEvent(combo->lineEdit(), &m_eKeyBoardClosed);
    } else if (qobject_cast<QLineEdit*>(target)) {
        QCoreApplication::sendEvent(target, &m_eKeyBoardClosed);
    }
}

// ---- the keyboard's callbacks ---------------------------------------------------------------

void VXInputContext::putText(const QString& text, bool replace) {
    QWidget* target = getFocusWidget();
    if (!target)
        return;
    if (auto* view = qobject_cast<QGraphicsView*>(target)) {
        if (QGraphicsTextItem* item = getFocusTextItem(view)) {
            QTextCursor cursor = item->textCursor();
            // Inserts at the item's cursor and replaces a selection there; replace makes no
            // difference for text items.
            cursor.insertText(text);
            // textCursor() hands out a copy, so the moved cursor has to be set back on the item.
            item->setTextCursor(cursor);
        }
        return;
    }
    auto* combo = qobject_cast<QComboBox*>(target);
    QLineEdit* edit = lineEditOf(target);
    if (!edit)
        return;
    if (replace) {
        // Selecting all first makes insert() replace the whole text, while the edit's validator
        // and maximum length still apply, which setText() would not ask of the validator.
        edit->selectAll();
        edit->insert(text);
        if (!combo)
            edit->end(false);
    } else {
        // The edit keeps its text; a scratch edit with its validator lets the validator judge the
        // offer and report a refusal to its listeners.
        QLineEdit scratch;
        scratch.setValidator(edit->validator());
        scratch.insert(text);
        scratch.setValidator(nullptr);
    }
    if (!edit->validator())
        showLimitInfo(QString(), QString(), 0);
}

// A line edit is not changed by this call, its validator only judges the text;
// sendInputStringOnEnterPressing() is what fills it. A text item takes the text at once.
void VXInputContext::sendInputString(std::wstring text) {
    putText(fromWide(text), false);
}

void VXInputContext::sendInputStringOnEnterPressing(std::wstring text) {
    putText(fromWide(text), true);
}

void VXInputContext::sendInputStringOnTextChanged(std::wstring text) {
    QWidget* target = getFocusWidget();
    QLineEdit* edit = lineEditOf(target);
    if (!edit)
        return;
    // The same trial as in putText(), but without the empty limit notice for edits that have no
    // validator. Graphics views are left out, since they have no line edit.
    QLineEdit scratch;
    scratch.setValidator(edit->validator());
    scratch.insert(fromWide(text));
    scratch.setValidator(nullptr);
}

void VXInputContext::sendInputStringSelectionPos(SubCommonDefine::_tagSoftKeyBoardKeyTextSelectionPos pos) {
    if (m_bClosed)
        return;
    QWidget* target = getFocusWidget();
    if (!target)
        return;
    if (auto* view = qobject_cast<QGraphicsView*>(target)) {
        if (QGraphicsTextItem* item = getFocusTextItem(view)) {
            auto* e = new VXSoftKeyboardCursorSettingEvent(pos.iBegin, pos.iEnd, pos.iCurrent, pos.iMode);
            QCoreApplication::sendEvent(item, e);
            // sendEvent() does not take ownership, so the event is deleted here once it has been
            // delivered.
            delete e;
        }
        return;
    }
    QLineEdit* edit = lineEditOf(target);
    if (!edit)
        return;
    switch (pos.iMode) {
    case 0:
        edit->setCursorPosition(pos.iCurrent);
        break;
    case 1:
        // Qt wants a start and a length: begin 2 and end 5 select three characters from position
        // 2.
        edit->setSelection(pos.iBegin, pos.iEnd - pos.iBegin);
        break;
    case 2:
        edit->selectAll();
        break;
    default:
        break;
    }
}

// Carries a key from the keyboard to the edited widget; the overload with six arguments goes the
// other way.
void VXInputContext::sendKey(SubCommonDefine::_tagSoftKeyBoardKeyData key) {
    QWidget* target = getFocusWidget();
    if (!target) {
        // If the edited widget is gone and nothing else has the focus, the keyboard is counted as
        // closed.
        m_bClosed = true;
        return;
    }
    auto* view = qobject_cast<QGraphicsView*>(target);
    auto* combo = qobject_cast<QComboBox*>(target);
    if (key.iType == SoftKeyBoardCloseType) {
        m_bClosed = true;
        if (view) {
            if (QGraphicsTextItem* item = getFocusTextItem(view))
                QCoreApplication::sendEvent(item, &m_eKeyBoardClosed);
        } else if (qobject_cast<QLineEdit*>(target)) {
            QCoreApplication::sendEvent(target, &m_eKeyBoardClosed);
        } else if (combo && combo->parent()) {
            QCoreApplication::sendEvent(combo->parent(), &m_eKeyBoardClosed);
        }
        return;
    }
    // Enter closes the keyboard only for a target without a limit condition, and never for a
    // graphics view. The target was read above, so the key still reaches the widget that was being
    // edited.
    if (key.iKey == Qt::Key_Enter && !view && m_controller && m_strLimitCondition.isEmpty()) {
        m_controller->close();
        m_bClosed = true;
    }
    QObject* receiver = target;
    if (combo)
        receiver = combo->lineEdit();
    if (!receiver)
        return;
    // The event carries no text, so it acts by its key code and modifiers; characters come through
    // the string callbacks.
    QKeyEvent k(static_cast<QEvent::Type>(key.iType), key.iKey, Qt::KeyboardModifiers(key.iModifiers),
                QString(), false, 1);
    // Delivery is synchronous, so isSendingKeyEvent() is true for just this event, and a receiver
    // can tell it from a key pressed elsewhere.
    m_bSending = true;
    QCoreApplication::sendEvent(receiver, &k);
    m_bSending = false;
}

// Packs a key pressed in the program into the keyboard's own record. Nothing is sent to a widget
// here, and without a controller the key is dropped.
void VXInputContext::sendKey(int eventType, int key, int modifiers, const std::wstring& text, bool autoRepeat,
                             int nativeVirtualKey) {
    if (!m_controller)
        return;
    SubCommonDefine::_tagSoftKeyBoardKeyData k;
    k.iType = eventType;
    k.iKey = key;
    k.iModifiers = modifiers;
    k.wstrText = text;
    k.bAutoRepeat = autoRepeat;
    k.iNativeKey = nativeVirtualKey;
    m_controller->sendKey(k);
}

void VXInputContext::sendSoftKeyboardState(bool isClosed) {
    // In the titler this report settles the state that closeSoftKeyBoardWindow() and the close
    // request leave open. The target is not cleared; once closed, getFocusWidget() replaces it on
    // the next call.
    m_bClosed = isClosed;
}
