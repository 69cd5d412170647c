// Stand-ins for the scene and input pane and the option pane: the methods the window calls by name,
// each journalled with its argument, and the signals it relays.
#pragma once

#include <mainpanelvideo/VideoViewManager.h>

#include <QStringList>
#include <QWidget>

#include <cstdint>

class ISceneController;
class IUIInputController;
class IOptionController;

namespace shelltest {

class FakeScenePane : public QWidget {
    Q_OBJECT
public:
    FakeScenePane(QWidget* parent, QStringList* journal) : QWidget(parent), mJournal(journal) {
        setFixedSize(559, 1069);
    }
    Q_INVOKABLE void setSceneController(ISceneController* c) { note("setSceneController", c); }
    Q_INVOKABLE void setInputController(IUIInputController* c) { note("setInputController", c); }
    Q_INVOKABLE void setSceneVideoViewManager(ISceneVideoViewManager* m) { sceneViews = m; }
    Q_INVOKABLE void setInputVideoViewManager(IInputVideoViewManager* m) { inputViews = m; }
    Q_INVOKABLE void setGUITallyEnable(bool on) {
        mJournal->append(QStringLiteral("setGUITallyEnable %1").arg(on));
    }
    Q_INVOKABLE void updateGUITally() { mJournal->append(QStringLiteral("updateGUITally")); }
    Q_INVOKABLE void slotEffectStatus(int status) {
        mJournal->append(QStringLiteral("slotEffectStatus %1").arg(status));
    }

    // The pointer a call carried, as the journal writes it.
    static QString tag(const void* p) { return QString::number(reinterpret_cast<quintptr>(p), 16); }

    ISceneVideoViewManager* sceneViews = nullptr;
    IInputVideoViewManager* inputViews = nullptr;

signals:
    void signalUpdateMask();
    void signalCloseEvent();
    void signalChangeEffectStatus();

private:
    void note(const char* what, const void* p) { mJournal->append(QString::fromLatin1(what) + ' ' + tag(p)); }
    QStringList* mJournal;
};

class FakeOptionPane : public QWidget {
    Q_OBJECT
public:
    FakeOptionPane(QWidget* parent, QStringList* journal) : QWidget(parent), mJournal(journal) {
        setFixedSize(559, 1068);
    }
    Q_INVOKABLE void setOptionController(IOptionController* c) {
        mJournal->append(QStringLiteral("setOptionController ") + FakeScenePane::tag(c));
    }
    Q_INVOKABLE void setVideoViewManager(IOptionVideoViewManager* m) { optionViews = m; }

    IOptionVideoViewManager* optionViews = nullptr;

public slots:
    void slotSelectScene() { mJournal->append(QStringLiteral("option slotSelectScene")); }
    void slotChangeEffectStatusFromInput() {
        mJournal->append(QStringLiteral("slotChangeEffectStatusFromInput"));
    }

signals:
    void signalChangeEffectStatus(int status);
    void signalUpdateMask();

private:
    QStringList* mJournal;
};

} // namespace shelltest
