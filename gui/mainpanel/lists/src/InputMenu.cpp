/*
 * Builds the context menu of the input list and holds the rules for when a command is enabled and
 * when the list is too full for it. Each action carries its command as an integer in the QAction
 * data, so a triggered action is recognised by type and not by its translated text. The menu stays
 * registered with the application's event filter from construction to destruction.
 */
#include <mainpanellists/InputMenu.h>

#include <vxlock/APPEventFilter.h>

#include <QCoreApplication>

InputAction::InputAction(const QString& text, QObject* parent) : QAction(text, parent) {
    setData(0);
}

void InputAction::setInputType(Input::INPUT_ACTION_TYPE type) {
    setData(static_cast<int>(type));
}

Input::INPUT_ACTION_TYPE InputAction::getInputType() const {
    return static_cast<Input::INPUT_ACTION_TYPE>(data().toInt());
}

namespace {
InputAction* make(const char* text, Input::INPUT_ACTION_TYPE type, QObject* parent) {
    auto* a = new InputAction(QCoreApplication::translate("InputMenu", text), parent);
    a->setInputType(type);
    return a;
}
// Must keep the order of mActions, since retranslate pairs the two by index: entry 3 is Create New
// in both.
const char* const kTexts[6] = {"Add Source", "Add Still Picture", "Add Media Player", "Create New", "Edit",
                               "Delete"};
} // namespace

InputMenu::InputMenu(QWidget* parent)
    : VXMenu(parent, nullptr), mAddSource(make("Add Source", Input::ACTION_ADD_SOURCE, this)),
      mAddStill(make("Add Still Picture", Input::ACTION_ADD_STILL, this)),
      mDelete(make("Delete", Input::ACTION_DELETE, this)),
      mCreateNew(make("Create New", Input::ACTION_CREATE_NEW, this)),
      mEdit(make("Edit", Input::ACTION_EDIT, this)),
      mAddMediaPlayer(make("Add Media Player", Input::ACTION_ADD_MEDIA_PLAYER, this)) {
    mActions = {mAddSource, mAddStill, mAddMediaPlayer, mCreateNew, mEdit, mDelete};
    for (QAction* a : mActions)
        addAction(a);
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->registerEventFilter(this);
}

InputMenu::~InputMenu() {
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->unegisterEventFilter(this);
    // Only the pointers are dropped; the actions are children of the menu and are deleted with it.
    mActions.clear();
}

InputAction* InputMenu::action(Input::INPUT_ACTION_TYPE type) const {
    for (QAction* a : mActions)
        if (static_cast<InputAction*>(a)->getInputType() == type)
            return static_cast<InputAction*>(a);
    return nullptr;
}

void InputMenu::retranslate() {
    for (int i = 0; i < mActions.size(); ++i)
        mActions[i]->setText(QCoreApplication::translate("InputViewWidget", kTexts[i]));
}

bool InputMenu::isEnabled(Input::INPUT_ACTION_TYPE type, const SceneCommonDefine::tagInputItem* focus,
                          bool hasFocusRow) {
    switch (type) {
    case Input::ACTION_DELETE:
        return hasFocusRow;
    case Input::ACTION_EDIT:
        // Editing needs a title, type 2, that has a thumbnail path.
        return hasFocusRow && focus && focus->iType == 2 && !focus->wstrThumbnailPath.empty();
    default:
        return true;
    }
}

// Returns -1 when the command may go ahead. With 98 rows one more may be added; from 99 on each
// adding command gets its own message, while Edit and Delete still pass.
int InputMenu::limitMessage(Input::INPUT_ACTION_TYPE type, int rows) {
    if (rows < 99)
        return -1;
    switch (type) {
    case Input::ACTION_ADD_SOURCE:
        return 26;
    case Input::ACTION_ADD_STILL:
        return 25;
    case Input::ACTION_CREATE_NEW:
        return 124;
    case Input::ACTION_ADD_MEDIA_PLAYER:
        return 105;
    default:
        return -1;
    }
}
