// The effect pane (559 x 1068): "Off" and one item per effect of the project, the selected one marked
// blue, a tap selecting an effect (or switching effects off), the effect's adjustment tab on the sub
// panel while the pane is shown, and a return button that also resets the automatic chroma key.
// Items copy what they show and are found by their effect id, never by their position.
#pragma once

#include <mainpaneloptions/OptionListViews.h>
#include <mainpaneloptions/PanelPainting.h>

#include <vxtoolkit/VXBaseItemWidget.h>
#include <vxtoolkit/VXTextLabelWidget.h>

#include <payload/SceneCommonDefineManagerLists.h>

#include <QList>
#include <QWidget>

class IEffectController;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class VXPushbutton;
class VXVidodWidget;

class EffectBaseItemWidget : public VXBaseItemWidget {
    Q_OBJECT
public:
    EffectBaseItemWidget(const SceneCommonDefine::tagEffectItem* item, QFont* font, QWidget* parent);
    ~EffectBaseItemWidget() override;

    int getEffectID() const { return effectID; }
    void changeSystemLanguage();
    bool isMarked() const { return marked; }
    VXTextLabelWidget* textWidget() const { return textLabel; }

signals:
    void signalEffectStatus(int32_t effectID);

public slots:
    void drawBlueBackground();
    void unDrawBlueBackground();
    void slotSelectEffects(int32_t effectID);
    void slotDeleteEffect();

private:
    void initializeBaseItem(const SceneCommonDefine::tagEffectItem* item);

    VXTextLabelWidget* textLabel = nullptr;
    QGraphicsView* thumbnailView = nullptr;
    QGraphicsScene* thumbnailScene = nullptr;
    QFont* font = nullptr;
    int effectID = -1;
    bool marked = false;
};

class EffectOptionView : public QWidget, public PanelPainting {
    Q_OBJECT
public:
    EffectOptionView(QFont* font, QWidget* parent);
    ~EffectOptionView() override;

    void setEffectController(IEffectController* controller);
    void loadEffectsOptionList();
    void selectEffect(int effectId);
    void changeSubUpdateStatusFromInput(bool on);
    void resetTimer();
    void changeSystemLanguage();
    void paintPanel() { paintPanelAt(size()); }

    EffectScrollViewWidget* getList() const { return list; }
    const QList<EffectBaseItemWidget*>& getItems() const { return items; }
    int getCurrentEffect() const { return currentEffect; }
    QLabel* getEffectLabel() const { return effectLabel; }
    VXVidodWidget* getReturnArea() const { return returnArea; }

signals:
    void signalSelectEffects(int32_t id);
    void signalSelectCurrentEffect(int32_t id);
    void signalSelectEffectOff();
    void signalSetDefaultEffectID();
    void signalDeleteEffect();
    void signalChangeEffectStatus(int status);
    void signalBackToOptions();

public slots:
    void slotWidgetItemPressed(VXBaseItemWidget* pCurrentItem, QPoint point, VXScrollViewerWidget* parent);
    void slotFlick(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget* list, bool& willFlick);
    void slotEffectStatus(int32_t effectID);
    void slotCurrentEffect();
    void slotDeleteEffect();
    void slotOpenEffectList();
    void slotChangeInput(int iInput);
    void slotSetDirectMode(bool) {}
    void slotSelectScene() {}
    void slotReturnPressed();
    void slotReturnRelease(bool bIsReleasedOutside);

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void initializeEffectListUI();
    void releaseItemList();
    EffectBaseItemWidget* itemOf(int effectId) const;
    void unmark(int effectId);

    VXVidodWidget* returnArea = nullptr;
    VXPushbutton* returnButton = nullptr;
    QLabel* effectLabel = nullptr;
    EffectScrollViewWidget* list = nullptr;
    QFont* font = nullptr;
    IEffectController* controller = nullptr;
    QList<EffectBaseItemWidget*> items;
    int currentEffect = 0;
    bool shown = false;
    int effectSelect = -1;
};
