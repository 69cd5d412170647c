// The input list's pop-up menu: six commands, each kept as its role in the action's data, and the
// rules that enable them each time the menu opens.
#pragma once

#include <vxtoolkit/VXMenu.h>

#include <payload/SceneCommonDefine.h>

#include <QAction>
#include <QList>

namespace Input {
enum INPUT_ACTION_TYPE {
    ACTION_ADD_SOURCE = 0,
    ACTION_ADD_STILL = 1,
    ACTION_DELETE = 3,
    ACTION_CREATE_NEW = 4,
    ACTION_EDIT = 5,
    ACTION_ADD_MEDIA_PLAYER = 6,
};
} // namespace Input

class InputAction : public QAction {
    Q_OBJECT
public:
    InputAction(const QString& text, QObject* parent);
    void setInputType(Input::INPUT_ACTION_TYPE type);
    Input::INPUT_ACTION_TYPE getInputType() const;
};

class InputMenu : public VXMenu {
    Q_OBJECT
public:
    explicit InputMenu(QWidget* parent);
    ~InputMenu() override;

    // Top to bottom: Add Source, Add Still Picture, Add Media Player, Create New, Edit, Delete.
    QList<QAction*> inputActions() const { return mActions; }
    InputAction* action(Input::INPUT_ACTION_TYPE type) const;
    // The texts again after a language change, by position (context "InputViewWidget").
    void retranslate();

    // Whether a command can be chosen with this focus row's input (none: no focus row).
    static bool isEnabled(Input::INPUT_ACTION_TYPE type, const SceneCommonDefine::tagInputItem* focus,
                          bool hasFocusRow);

    // The message an add or create command posts instead of running with this many rows (always with
    // the text "99"), or -1 when it may run.
    static int limitMessage(Input::INPUT_ACTION_TYPE type, int rows);

private:
    QList<QAction*> mActions;
    InputAction* mAddSource;
    InputAction* mAddStill;
    InputAction* mDelete;
    InputAction* mCreateNew;
    InputAction* mEdit;
    InputAction* mAddMediaPlayer;
};
