// The scene list's pop-up menu: six scene editing commands, each kept as its type in its action.
#pragma once

#include <vxtoolkit/VXMenu.h>

#include <QAction>
#include <QList>

namespace Scene {
enum SCENE_ACTION_TYPE {
    ACTION_CREATE_NEW = 0,
    ACTION_SAVE = 1,
    ACTION_RENAME = 2,
    ACTION_DELETE = 3,
    ACTION_DELETE_ALL = 4,
    ACTION_REPLACE_THUMBNAIL = 5,
};
} // namespace Scene

class SceneAction : public QAction {
    Q_OBJECT
public:
    SceneAction(const QString& text, QObject* parent);
    void setSceneType(Scene::SCENE_ACTION_TYPE type) { mType = type; }
    Scene::SCENE_ACTION_TYPE getSceneType() const { return mType; }

private:
    Scene::SCENE_ACTION_TYPE mType = Scene::ACTION_CREATE_NEW;
};

class SceneMenu : public VXMenu {
    Q_OBJECT
public:
    explicit SceneMenu(QWidget* parent);
    ~SceneMenu() override;

    // Top to bottom: Create New, Save, Rename, Delete, Delete All, Replace Thumbnail.
    QList<QAction*> sceneActions() const { return mActions; }
    SceneAction* action(Scene::SCENE_ACTION_TYPE type) const;
    // The texts again after a language change, by position, in the scene list's context.
    void retranslate();

private:
    QList<QAction*> mActions;
    QList<SceneAction*> mOwn;
};
