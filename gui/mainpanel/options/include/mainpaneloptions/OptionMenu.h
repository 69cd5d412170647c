// The pop-up menus of the option panes: OptionMenu, whose entries a menu type fixes, and the camera
// snapshot pane's SnapshotMenu. Each entry carries its role in QAction::data(), set when it is built
// and again whenever a user relabels it, and users dispatch on that role, never on the entry's text
// (the texts are translated in VXMenu's context, the users' in their own).
#pragma once

#include <vxtoolkit/VXMenu.h>

#include <QAction>

namespace OptionMenuRole {
enum Role { NONE = 0, PROTECT = 1, REMOVE = 2, LOCK = 3, RESET_CAMERA = 4, SAVE = 5, RENAME = 6, DELETE = 7 };
// The role an entry carries (NONE for a null entry or one without a role).
Role of(const QAction* action);
void set(QAction* action, Role role);
} // namespace OptionMenuRole

class OptionMenu : public VXMenu {
    Q_OBJECT
public:
    enum MenuType {
        H_TITLE_LOGO = 0,
        H_EFFECT = 1,
        L_TITLE_LOGO = 2,
        H_AUX = 3,
        L_AUX = 4,
        H_CAMERA = 5,
        L_CAMERA = 6
    };

    OptionMenu(MenuType type, QWidget* parent);
    ~OptionMenu() override;

    void initAction(MenuType type);
    MenuType menuType() const { return type; }

    QAction* protectAction() const { return protectEntry; }
    QAction* removeAction() const { return removeEntry; }
    QAction* lockAction() const { return lockEntry; }
    QAction* resetAction() const { return resetEntry; }

private:
    QAction* add(const QString& text, OptionMenuRole::Role role);

    MenuType type;
    QAction* protectEntry = nullptr;
    QAction* removeEntry = nullptr;
    QAction* lockEntry = nullptr;
    QAction* resetEntry = nullptr;
    QString protectText;
    QString removeText;
    QString lockText;
    QString resetText;
};

class SnapshotMenu : public VXMenu {
    Q_OBJECT
public:
    explicit SnapshotMenu(QWidget* parent);
    ~SnapshotMenu() override;

    QAction* saveAction() const { return saveEntry; }
    QAction* renameAction() const { return renameEntry; }
    QAction* deleteAction() const { return deleteEntry; }

private:
    QAction* saveEntry = nullptr;
    QAction* renameEntry = nullptr;
    QAction* deleteEntry = nullptr;
};
