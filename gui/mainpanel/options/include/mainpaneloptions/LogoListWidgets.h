// The rows, list and menu of the logo layer panes: one row per logo (its name and a 240 x 135
// thumbnail stretched to fit, over a checkerboard that shows through transparent parts), the list
// that keeps a newly added row in view, and the menu with "Add Still Picture" and "Delete".
#pragma once

#include <mainpaneloptions/LogoDef.h>
#include <mainpaneloptions/PanelPainting.h>

#include <payload/SceneCommonDefine.h>

#include <vxtoolkit/VXBaseItemWidget.h>
#include <vxtoolkit/VXMenu.h>
#include <vxtoolkit/VXScrollViewerWidget.h>
#include <vxtoolkit/VXTextLabelWidget.h>

#include <QAction>
#include <QList>

// Supplies the parts a logo pane is put together from: rows built from logo items, the scrolling
// list that holds them, and a menu whose actions carry a type number. A row keeps its logo's id,
// path, name and on flag in members of its own, so they can be read without going back to the
// item. Menu choices can be told apart by type or by action pointer, which stays valid when the
// language changes the texts.
class QGraphicsScene;
class QGraphicsView;

class LogoAction : public QAction {
    Q_OBJECT
public:
    LogoAction(const QString& text, QObject* parent);

    // Call this after construction, since the constructor takes only the text and the parent.
    void setLogoType(Logo::LOGO_ACTION_TYPE type) { logoType = type; }
    int getLogoType() const { return logoType; }

private:
    int logoType = 0;
};

class LogoMenu : public VXMenu {
    Q_OBJECT
public:
    explicit LogoMenu(QWidget* parent);
    ~LogoMenu() override;

    // This name hides every addAction overload of the base classes, so adding an action to a
    // LogoMenu needs a call qualified with the base class.
    LogoAction* addAction() const { return addEntry; }
    LogoAction* deleteAction() const { return deleteEntry; }

private:
    QList<QAction*> entries;
    LogoAction* addEntry = nullptr;
    LogoAction* deleteEntry = nullptr;
    QString addText;
    QString deleteText;
};

class LogoBaseItemWidget : public VXBaseItemWidget {
    Q_OBJECT
public:
    LogoBaseItemWidget(SceneCommonDefine::tagLOGOItem* item, QFont* font, QWidget* parent);
    ~LogoBaseItemWidget() override;

    int getLogoItemID() const { return logoID; }
    QString getFilePath() const { return filePath; }
    QString getLogoName() const { return logoName; }
    bool isOn() const { return onFlag; }
    // Lets an existing row be given a logo item after construction.
    void setLogoItem(SceneCommonDefine::tagLOGOItem* item);
    void setItemDefaultStyle();
    void setItemSelectedStyle();
    void turnLogoOn();
    void turnLogoOff();
    void deleteLogo();
    void changeSystemLanguage();
    bool getPopupWidgetState() const;
    bool getModalWidgetState() const;

    void initializeBaseItem();
    void setThumbnail();
    void getItemDate(SceneCommonDefine::tagLOGOItem* item);
    void initializeSignalSlots();

    VXTextLabelWidget* getTextArea() const { return textArea; }
    QGraphicsView* getThumbnailView() const { return thumbnailView; }
    QGraphicsScene* getScene() const { return scene; }

public slots:
    void slotLostFocus();

private:
    // Takes two sheets because a selector that names the row's class, as BLUE_FRAME does, does not
    // match its child widgets; their look has to be given separately.
    void applyLook(const QString& item, const QString& child);

    VXTextLabelWidget* textArea = nullptr;
    QGraphicsView* thumbnailView = nullptr;
    QGraphicsScene* scene = nullptr;
    QFont* font = nullptr;
    // Stays -1 until a logo's id is stored here.
    int logoID = -1;
    QString filePath;
    QString logoName;
    bool onFlag = true;
};

// The widget base must stay first in the list: moc requires the QObject side of a multiple
// inheritance to come before the others.
class LogoScrollViewWidget : public VXScrollViewerWidget, public PanelPainting {
    Q_OBJECT
public:
    explicit LogoScrollViewWidget(QWidget* parent);
    ~LogoScrollViewWidget() override;

    // Takes the row to be kept in view, not a scroll position as the name suggests.
    void scrollbarValueChanged(LogoBaseItemWidget* item);
    void paintPanel() { paintPanelAt(size()); }

signals:
    void signalWheelStart();

protected:
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};
