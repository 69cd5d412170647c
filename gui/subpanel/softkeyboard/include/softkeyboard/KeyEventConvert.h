// The step towards the input-method server: a Qt key event the window made from a returned key
// becomes the server's key record. Only the 87 keys of the table pass; any other key gives 0 and 0.
#pragma once

#include <payload/IMEDefine.h>

#include <QMap>

class QKeyEvent;

class KeyEventConvert {
public:
    KeyEventConvert();
    ~KeyEventConvert();

    // The record's first member carries the key's character, the second its key code (the server's
    // order on the wire).
    IMEDefine::_ime_key_event keyConvert(const QKeyEvent* event) const;

private:
    static void initMap();
    static QMap<int, int> s_keyMap;
};
