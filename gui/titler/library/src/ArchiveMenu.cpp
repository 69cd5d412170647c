/*
 * Builds two popup menus offering the same five archive actions, with different captions and, for
 * one of them, its own font. Both constructors hand their member pointers to a shared template,
 * which creates and tags the actions, captions them and registers the menu with the application
 * event filter. Both destructors reverse this through a shared helper.
 */
#include <titler/ArchiveMenu.h>

#include <vxlock/APPEventFilter.h>

namespace {
// The pointers come in by reference so that the menu's own members are filled. They must all be
// set before translateText() runs, because it writes through each of them.
template <typename Menu>
void build(Menu* menu, ArchiveAction*& create, ArchiveAction*& copy, ArchiveAction*& paste,
           ArchiveAction*& remove, ArchiveAction*& addUser, QList<QAction*>& list) {
    create = new ArchiveAction(menu);
    copy = new ArchiveAction(menu);
    paste = new ArchiveAction(menu);
    remove = new ArchiveAction(menu);
    addUser = new ArchiveAction(menu);
    create->setActionType(CREATE_NEW_ACTION);
    copy->setActionType(COPY_ACTION);
    paste->setActionType(PASTE_ACTION);
    remove->setActionType(DELETE_ACTION);
    addUser->setActionType(ADD_USER_ACTION);
    menu->translateText();
    list << create << copy << paste << remove << addUser;
    menu->addActions(list);
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->registerEventFilter(menu);
}

void release(QMenu* menu, QList<QAction*>& list) {
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->unegisterEventFilter(menu);
    // A deleted QAction takes itself out of the menu. Clearing the list afterwards leaves no
    // dangling pointers in it.
    qDeleteAll(list);
    list.clear();
}
} // namespace

ArchiveMenu::ArchiveMenu(QWidget* parent) : VXMenu(parent, nullptr) {
    build(this, mCreateNewAction, mCopyAction, mPasteAction, mDeleteAction, mAddUserAction, mActionList);
}

ArchiveMenu::~ArchiveMenu() {
    release(this, mActionList);
}

void ArchiveMenu::translateText() {
    mCreateNewAction->setText(tr("Create New"));
    mCopyAction->setText(tr("Copy"));
    mPasteAction->setText(tr("Paste"));
    mDeleteAction->setText(tr("Delete"));
    mAddUserAction->setText(tr("Save as Template"));
}

UserTemplateMenu::UserTemplateMenu(QWidget* parent) : VXMenu(parent, nullptr) {
    build(this, mCreateNewAction, mCopyAction, mPasteAction, mDeleteAction, mAddUserAction, mActionList);
    mFont.setFamily(QStringLiteral("KDT"));
    mFont.setPixelSize(28);
    setFont(mFont);
}

UserTemplateMenu::~UserTemplateMenu() {
    release(this, mActionList);
}

void UserTemplateMenu::translateText() {
    mCreateNewAction->setText(QStringLiteral("Create New"));
    mCopyAction->setText(QStringLiteral("Copy"));
    mPasteAction->setText(QStringLiteral("Paste"));
    mDeleteAction->setText(QStringLiteral("Delete"));
    mAddUserAction->setText(QStringLiteral("Add Template"));
}
