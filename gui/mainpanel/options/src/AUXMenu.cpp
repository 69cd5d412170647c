/*
 * Builds the context menu of the AUX list from three actions, each tagged with an Aux type, so
 * that the pane can look an action up or branch on it without comparing translated texts. The menu
 * is registered with the application's event filter from its construction to its destruction.
 * Whether Delete is offered is worked out by a static function from plain values, which the pane
 * calls each time before it shows the menu.
 */
#include <mainpaneloptions/AuxOptionView.h>

#include <vxlock/APPEventFilter.h>

namespace {
constexpr int kTypePgm = 1;
constexpr int kTypeClean = 2;
} // namespace

AUXAction::AUXAction(const QString& text, QObject* parent) : QAction(text, parent) {}

AUXMenu::AUXMenu(QWidget* parent) : VXMenu(parent, nullptr) {
    addSource = new AUXAction(tr("Add Source"), this);
    addSource->setAUXType(Aux::ACTION_ADD_SOURCE);
    deleteEntry = new AUXAction(tr("Delete"), this);
    deleteEntry->setAUXType(Aux::ACTION_DELETE);
    addMediaPlayer = new AUXAction(tr("Add Media Player"), this);
    addMediaPlayer->setAUXType(Aux::ACTION_ADD_MEDIA_PLAYER);
    actionList << addSource << addMediaPlayer << deleteEntry;
    addActions(actionList);
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->registerEventFilter(this);
}

AUXMenu::~AUXMenu() {
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->unegisterEventFilter(this);
    actionList.clear();
    delete addSource;
    delete deleteEntry;
    delete addMediaPlayer;
}

AUXAction* AUXMenu::action(Aux::AUX_ACTION_TYPE type) const {
    for (QAction* a : actionList)
        if (static_cast<AUXAction*>(a)->getAUXType() == type)
            return static_cast<AUXAction*>(a);
    return nullptr;
}

void AUXMenu::retranslate() {
    addSource->setText(tr("Add Source"));
    addMediaPlayer->setText(tr("Add Media Player"));
    deleteEntry->setText(tr("Delete"));
}

// The programme and the clean feed are told by their type: a renamed or translated row keeps it.
bool AUXMenu::deleteEnabled(bool hasPressed, int pressedType, bool locked, bool pressedIsSelected) {
    // The lock protects the selected row alone: with the lock on and another row pressed, the
    // result is still true.
    if (!hasPressed || pressedType == kTypePgm || pressedType == kTypeClean)
        return false;
    return !(locked && pressedIsSelected);
}
