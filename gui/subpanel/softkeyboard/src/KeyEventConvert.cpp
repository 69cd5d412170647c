#include <softkeyboard/KeyEventConvert.h>

#include <QKeyEvent>

QMap<int, int> KeyEventConvert::s_keyMap;

namespace {
// The input-method server numbers keys as Qt does, so both columns hold the same codes.
QList<int> qtKeys() {
    QList<int> keys = {Qt::Key_Backspace, Qt::Key_Return,   Qt::Key_Enter,  Qt::Key_Insert, Qt::Key_Delete,
                       Qt::Key_Pause,     Qt::Key_Print,    Qt::Key_SysReq, Qt::Key_Clear,  Qt::Key_Home,
                       Qt::Key_End,       Qt::Key_Left,     Qt::Key_Up,     Qt::Key_Right,  Qt::Key_Down,
                       Qt::Key_PageUp,    Qt::Key_PageDown, Qt::Key_Shift,  Qt::Key_Control};
    for (int k = 0x20; k <= 0x5A; ++k)
        keys << k;
    for (int k = 0x5C; k <= 0x60; ++k)
        keys << k;
    for (int k = 0x7B; k <= 0x7E; ++k)
        keys << k;
    return keys;
}
} // namespace

KeyEventConvert::KeyEventConvert() {
    if (s_keyMap.isEmpty())
        initMap();
}

// The map stays filled: emptying it here would leave every other converter of the process turning
// each key into 0 and 0.
KeyEventConvert::~KeyEventConvert() = default;

void KeyEventConvert::initMap() {
    const QList<int> QtKey = qtKeys();
    const QList<int>& IMEKeyType = QtKey;
    for (int i = 0; i < QtKey.size(); ++i)
        s_keyMap.insert(QtKey[i], IMEKeyType[i]);
}

IMEDefine::_ime_key_event KeyEventConvert::keyConvert(const QKeyEvent* event) const {
    IMEDefine::_ime_key_event e;
    if (!event)
        return e;
    const auto it = s_keyMap.constFind(event->key());
    if (it == s_keyMap.constEnd())
        return e;
    e.iState = it.value();
    e.iKey = event->text().isEmpty() ? 0 : event->text().at(0).unicode();
    return e;
}
