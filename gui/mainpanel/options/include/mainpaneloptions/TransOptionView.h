// The transition pane (559 x 1068): the project's transitions as touch items with thumbnail and name,
// the current one marked blue, a tap making the tapped one current, and a return button back to the
// option list. The pane copies the controller's transitions when it loads them and its items are
// made from the copies, so a reload of the controller's list never leaves an item reading freed data.
// Its title is made with it, its return button, list and items at its first show (DeferredPane): the
// copies, the mark and the language change it has met are kept until then.
#pragma once

#include <mainpaneloptions/DeferredPane.h>
#include <mainpaneloptions/PanelPainting.h>

#include <vxtoolkit/VXBaseItemWidget.h>
#include <vxtoolkit/VXScrollViewerWidget.h>
#include <vxtoolkit/VXTextLabelWidget.h>

#include <payload/SceneCommonDefineManagerLists.h>

#include <QList>
#include <QWidget>

#include <optional>
#include <vector>

class ITransController;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class VXPushbutton;
class VXVidodWidget;

class TransBaseItemWidget : public VXBaseItemWidget {
    Q_OBJECT
public:
    TransBaseItemWidget(const SceneCommonDefine::tagTransItem* item, QFont* font, QWidget* parent);
    ~TransBaseItemWidget() override;

    int getTransID() const { return transID; }
    bool initializeBaseItem();
    void initializeTextWidget();
    void moveBaseItem();
    void drawBlueBackground();
    void unDrawBlueBackground();
    void changeSystemLanguage();
    bool isMarked() const { return marked; }
    VXTextLabelWidget* textWidget() const { return textLabel; }
    QString getName() const { return name; }
    std::wstring getThumbnailPath() const { return thumbnailPath; }
    // Marked when transID is its own, unmarked otherwise.
    void markFor(int32_t transID);

private:
    bool valid = false;
    int transID = -1;
    QString name;
    QString detail;
    std::wstring thumbnailPath;
    VXTextLabelWidget* textLabel = nullptr;
    QGraphicsView* thumbnailView = nullptr;
    QImage* thumbnail = nullptr;
    QGraphicsScene* thumbnailScene = nullptr;
    QFont* font = nullptr;
    bool marked = false;
};

class TransScrollViewWidget : public VXScrollViewerWidget, public PanelPainting {
    Q_OBJECT
public:
    explicit TransScrollViewWidget(QWidget* parent = nullptr);
    ~TransScrollViewWidget() override;
    void paintBaseImage() { paintPanelAt(size()); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};

class TransOptionView : public DeferredPane, public PanelPainting {
    Q_OBJECT
public:
    TransOptionView(QFont* font, QWidget* parent);
    ~TransOptionView() override;

    bool setTransInstance(ITransController* controller);
    // Copies the controller's transitions; true when there is one at least.
    bool loadTransOptionList();
    void selectTrans(int id);
    void resetTransTimer();
    void changeSystemLanguage();
    void returnOptionView();
    void paintBaseImage() { paintPanelAt(size()); }

    TransScrollViewWidget* getList() const { return list; }
    const QList<TransBaseItemWidget*>& getItems() const { return items; }
    QLabel* getTitleLabel() const { return titleLabel; }
    VXVidodWidget* getReturnArea() const { return returnArea; }
    VXPushbutton* getReturnButton() const { return returnButton; }

signals:
    void signalBackToOptions();
    void signalSelectTrans(int32_t id);

public slots:
    void slotWidgetItemPressed(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget* list);
    void slotFlick(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget* list, bool& willFlick);
    void slotSelectScene();
    void slotReturnPressed();
    void slotReturnRelease(bool bIsReleasedOutside);
    void slotCurrentTrans();

protected:
    void paintEvent(QPaintEvent* e) override;
    void build() override;

private:
    void initializeTitle();
    void initializeTransListUI();
    // One item per copied transition, marked as the pane's mark says.
    void showItems();
    void markTrans(int id);

    // What the items show: the transitions as loaded, the id marked since (none after a load), and
    // whether the language changed since the load (the items' fonts).
    std::vector<SceneCommonDefine::tagTransItem> transitions;
    std::optional<int> markedTrans;
    bool itemsRetranslated = false;

    VXVidodWidget* returnArea = nullptr;
    VXPushbutton* returnButton = nullptr;
    TransScrollViewWidget* list = nullptr;
    QFont* font = nullptr;
    ITransController* controller = nullptr;
    QList<TransBaseItemWidget*> items;
    QLabel* titleLabel = nullptr;
};
