/*
 * Builds the menus for the option rows and the snapshots, with a role number stored in each
 * action's data so that an entry can be recognised by role rather than by its translated,
 * changeable text. OptionMenu picks its entries by menu type, while SnapshotMenu has a fixed set.
 * Both register with APPEventFilter when one exists, and on destruction unregister first and then
 * delete their entries.
 */
#include <mainpaneloptions/OptionMenu.h>

#include <vxlock/APPEventFilter.h>

#include <QCoreApplication>

namespace OptionMenuRole {
// NONE covers a null action, data that does not convert to an int, and numbers outside PROTECT to
// DELETE. An action without data gives v = 0 with ok false, so it lands there too. A new role has
// to lie between those two enumerators to be recognised.
Role of(const QAction* action) {
    if (!action)
        return NONE;
    bool ok = false;
    const int v = action->data().toInt(&ok);
    return ok && v >= PROTECT && v <= DELETE ? static_cast<Role>(v) : NONE;
}
void set(QAction* action, Role role) {
    if (action)
        action->setData(static_cast<int>(role));
}
} // namespace OptionMenuRole

namespace {
// The menus have no meta-object texts of their own: they translate in their base's context.
QString menuText(const char* text) {
    return QCoreApplication::translate("VXMenu", text);
}
} // namespace

OptionMenu::OptionMenu(MenuType t, QWidget* parent) : VXMenu(parent, nullptr), type(t) {
    // The texts have to be filled before initAction, which passes them to the new actions.
    protectText = menuText("Protect");
    removeText = menuText("Remove");
    lockText = menuText("Lock");
    resetText = menuText("Reset Camera");
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->registerEventFilter(this);
    initAction(t);
}

OptionMenu::~OptionMenu() {
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->unegisterEventFilter(this);
    // A menu type creates only some of the four, so the rest must be null for delete to skip them.
    // A deleted QAction detaches itself from the menu, which therefore does not delete it again.
    for (QAction** a : {&protectEntry, &removeEntry, &lockEntry, &resetEntry}) {
        delete *a;
        *a = nullptr;
    }
}

QAction* OptionMenu::add(const QString& text, OptionMenuRole::Role role) {
    QAction* a = addAction(text);
    OptionMenuRole::set(a, role);
    return a;
}

void OptionMenu::initAction(MenuType t) {
    using namespace OptionMenuRole;
    switch (t) {
    case H_TITLE_LOGO:
        protectEntry = add(protectText, PROTECT);
        removeEntry = add(removeText, REMOVE);
        break;
    case H_EFFECT:
        removeEntry = add(removeText, REMOVE);
        break;
    case L_TITLE_LOGO:
        protectEntry = add(protectText, PROTECT);
        break;
    case H_AUX:
        // Built with the protect text; the pane relabels it Lock or UnLock before every show.
        lockEntry = add(protectText, LOCK);
        removeEntry = add(removeText, REMOVE);
        break;
    case L_AUX:
        // Built as Remove and held as the remove entry; relabelled (and given the lock role) before
        // every show.
        removeEntry = add(removeText, REMOVE);
        break;
    case H_CAMERA:
        resetEntry = add(resetText, RESET_CAMERA);
        removeEntry = add(removeText, REMOVE);
        break;
    case L_CAMERA:
        resetEntry = add(resetText, RESET_CAMERA);
        break;
    }
}

SnapshotMenu::SnapshotMenu(QWidget* parent) : VXMenu(parent, nullptr) {
    saveEntry = addAction(menuText("Save"));
    OptionMenuRole::set(saveEntry, OptionMenuRole::SAVE);
    renameEntry = addAction(menuText("Rename"));
    OptionMenuRole::set(renameEntry, OptionMenuRole::RENAME);
    deleteEntry = addAction(menuText("Delete"));
    OptionMenuRole::set(deleteEntry, OptionMenuRole::DELETE);
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->registerEventFilter(this);
}

SnapshotMenu::~SnapshotMenu() {
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->unegisterEventFilter(this);
    for (QAction** a : {&saveEntry, &renameEntry, &deleteEntry}) {
        delete *a;
        *a = nullptr;
    }
}
