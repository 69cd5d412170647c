/*
 * Builds the scene list's context menu from a fixed table of six texts and finds its actions by
 * type. The menu registers itself with the application's event filter for as long as it lives.
 */
#include <mainpanellists/SceneMenu.h>

#include <vxlock/APPEventFilter.h>

#include <QCoreApplication>

SceneAction::SceneAction(const QString& text, QObject* parent) : QAction(text, parent) {}

namespace {
const char* const kTexts[6] = {
    QT_TRANSLATE_NOOP("SceneMenu", "Create New"), QT_TRANSLATE_NOOP("SceneMenu", "Save"),
    QT_TRANSLATE_NOOP("SceneMenu", "Rename"),     QT_TRANSLATE_NOOP("SceneMenu", "Delete"),
    QT_TRANSLATE_NOOP("SceneMenu", "Delete All"), QT_TRANSLATE_NOOP("SceneMenu", "Replace Thumbnail")};
} // namespace

SceneMenu::SceneMenu(QWidget* parent) : VXMenu(parent, nullptr) {
    for (int i = 0; i < 6; ++i) {
        auto* a = new SceneAction(QCoreApplication::translate("SceneMenu", kTexts[i]), this);
        // The index doubles as the action type, so kTexts must stay in the order of the enum: text
        // 3, "Delete", gets type 3.
        a->setSceneType(static_cast<Scene::SCENE_ACTION_TYPE>(i));
        mOwn.append(a);
        mActions.append(a);
        addAction(a);
    }
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->registerEventFilter(this);
}

SceneMenu::~SceneMenu() {
    // The filter must forget the menu before it is destroyed, or it would keep a dangling pointer.
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->unegisterEventFilter(this);
    mActions.clear();
    qDeleteAll(mOwn);
    mOwn.clear();
}

SceneAction* SceneMenu::action(Scene::SCENE_ACTION_TYPE type) const {
    for (SceneAction* a : mOwn)
        if (a->getSceneType() == type)
            return a;
    return nullptr;
}

void SceneMenu::retranslate() {
    for (int i = 0; i < mOwn.size() && i < 6; ++i)
        mOwn[i]->setText(QCoreApplication::translate("SceneViewWidget", kTexts[i]));
}
