// The common behaviour of the bold and italic toggles: the value and the selected look of one
// button move together.
#pragma once

#include <vxtoolkit/VXButtons.h>

#include <QString>

namespace styletoggle {

struct Icons {
    const char* normal;
    const char* selected;
    const char* disabled;
};

// A click: the value flips (0 becomes 1, any other value 0) and so does the look.
inline int click(VXPushbutton* b, int value, const Icons& icons) {
    const int flipped = !value;
    if (b->isSelected()) {
        b->changeButtonState(BUTTON_STATE_REST);
        b->setImage(QString::fromLatin1(icons.normal));
        b->setSelected(false);
    } else {
        b->changeButtonState(BUTTON_STATE_SELECTED);
        b->setImage(QString::fromLatin1(icons.selected));
        b->setSelected(true);
    }
    return flipped;
}

inline void pressed(VXPushbutton* b) {
    b->changeButtonState(b->isSelected() ? BUTTON_STATE_SELECTED_PRESSED : BUTTON_STATE_PRESSED);
}

inline void released(VXPushbutton* b, const Icons& icons) {
    b->changeButtonState(b->isSelected() ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
    b->setImage(QString::fromLatin1(b->isSelected() ? icons.selected : icons.normal));
}

inline void enabled(VXPushbutton* b, const Icons& icons) {
    b->setEnabled(true);
    released(b, icons);
}

inline void disabled(VXPushbutton* b, const Icons& icons) {
    b->setEnabled(false);
    b->setImage(QString::fromLatin1(icons.disabled));
    b->changeButtonState(b->isSelected() ? BUTTON_STATE_SELECTED_DISABLED : BUTTON_STATE_DISABLED);
}

inline void initial(VXPushbutton* b, const Icons& icons) {
    b->setImage(QString::fromLatin1(icons.disabled));
    b->changeButtonState(BUTTON_STATE_DISABLED);
    b->setSelected(false);
}

} // namespace styletoggle
