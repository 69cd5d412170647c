// The effect pane (559 x 1068): "Off" and one item per effect of the project, the selected one marked
// blue, a tap selecting an effect (or switching effects off), the effect's adjustment tab on the sub
// panel while the pane is shown, and a return button that also resets the automatic chroma key.
// The pane copies the effects it loads and keeps which rows are marked; the items show the copies
// and the marks, and are found by their effect id, never by their position. Its title is made with
// it, its return button, list and items at its first show (DeferredPane).
#pragma once

#include <mainpaneloptions/DeferredPane.h>
#include <mainpaneloptions/OptionListViews.h>
#include <mainpaneloptions/PanelPainting.h>

#include <vxtoolkit/VXBaseItemWidget.h>
#include <vxtoolkit/VXTextLabelWidget.h>

#include <payload/SceneCommonDefineManagerLists.h>

#include <QList>
#include <QWidget>

#include <vector>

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
    void drawBlueBackground();
    void unDrawBlueBackground();

private:
    void initializeBaseItem(const SceneCommonDefine::tagEffectItem* item);

    VXTextLabelWidget* textLabel = nullptr;
    QGraphicsView* thumbnailView = nullptr;
    QGraphicsScene* thumbnailScene = nullptr;
    QFont* font = nullptr;
    int effectID = -1;
    bool marked = false;
};

class EffectOptionView : public DeferredPane, public PanelPainting {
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
    void build() override;

private:
    void initializeTitle();
    void initializeEffectListUI();
    void releaseItemList();
    // The items of the rows, marked as the rows say; in the list when the load had effects.
    void showItems();
    int rowOf(int effectId) const;
    void setMark(int row, bool on);
    // A selection reaching the rows: the effect's own row marked (and current), "Off" by 0 and -1.
    void markEffects(int effectId);
    void unmark(int effectId);

    // The rows as loaded ("Off" first) and which of them are marked; whether the load had effects
    // (only then are the rows listed and do selections and removals reach them); whether the language
    // changed since the load (the items' texts).
    std::vector<SceneCommonDefine::tagEffectItem> rows;
    std::vector<bool> marks;
    bool listed = false;
    bool itemsRetranslated = false;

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
