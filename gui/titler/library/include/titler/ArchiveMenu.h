// The pop-up menus of the title lists: Create New, Copy, Paste, Delete and Save as Template (Add
// Template in the user-template menu), each entry an ArchiveAction whose type the list acts on.
#pragma once

#include <titler/ArchiveAction.h>

#include <vxtoolkit/VXMenu.h>

#include <QFont>
#include <QList>

class ArchiveMenu : public VXMenu {
    Q_OBJECT
public:
    explicit ArchiveMenu(QWidget* parent = nullptr);
    ~ArchiveMenu() override;
    void translateText();
    QList<QAction*> actionList() const { return mActionList; }

private:
    QList<QAction*> mActionList;
    ArchiveAction* mCreateNewAction = nullptr;
    ArchiveAction* mCopyAction = nullptr;
    ArchiveAction* mPasteAction = nullptr;
    ArchiveAction* mDeleteAction = nullptr;
    ArchiveAction* mAddUserAction = nullptr;
};

// Built like ArchiveMenu with fixed English texts; nothing in the titler opens it.
class UserTemplateMenu : public VXMenu {
    Q_OBJECT
public:
    explicit UserTemplateMenu(QWidget* parent = nullptr);
    ~UserTemplateMenu() override;
    void translateText();
    QList<QAction*> actionList() const { return mActionList; }

private:
    QList<QAction*> mActionList;
    ArchiveAction* mCreateNewAction = nullptr;
    ArchiveAction* mCopyAction = nullptr;
    ArchiveAction* mPasteAction = nullptr;
    ArchiveAction* mDeleteAction = nullptr;
    ArchiveAction* mAddUserAction = nullptr;
    QFont mFont;
};
