// The font family row of the text tools: the "Font" label and the family combo box. A family the
// operator picks is reported; rebuilding the list (a mode change or an import) never is.
#pragma once

#include <titler/TextToolTypes.h>

#include <QWidget>

class FontCombox;
class QHBoxLayout;
class QLabel;

class FamilyToolBox : public QWidget {
    Q_OBJECT
public:
    static const int TYPELABEL_WIDTH = 100;
    static const int FAMILYCOMBOBOX_WIDTH = 214;
    static const int WIDGET_HEIGHT = 50;
    static const int SPACING_BEWTEEN_LABEL_AND_FAMILYCOMBOBOX = 12;
    static const int SPACING_BEWTEEN_FAMILYCOMBOBOX_AND_COLORBUTTON = 7;
    static const int LAYOUT_MARGIN = 0;
    static const int LAYOUT_SPACING = 0;
    static const char* const LABEL_REST_STYLE;
    static const char* const LABEL_DISABLED_STYLE;
    static const char* const REST_TEXT_STYLE;
    static const char* const DISABLED_TEXT_STYLE;

    explicit FamilyToolBox(QWidget* parent);
    ~FamilyToolBox() override;

    void translateText();
    void setFontFamily(QString family);
    QString getCurrentFontFamily();
    void modifyComboxItem(bool isAllItems);
    void importFontFamilyNotify(QString fileName);
    void hideComboxList();
    void setWidgetEnabled();
    void setWidgetDisabled();
    void resetInitializeStyle();

    FontCombox* combox() const { return m_pCombox; }
    QLabel* label() const { return m_pLabel; }

signals:
    void familyChange(QString fontFamily, int_32 id);
    void setCurrentFamily(int index);
    void signalShowComboxList(bool isShow);

public slots:
    void fontFamilyChanged(QString fontFamily);

private:
    void createFamilyWidget();

    QLabel* m_pLabel = nullptr;
    FontCombox* m_pCombox = nullptr;
    QHBoxLayout* m_pLayout = nullptr;
    bool m_bRefreshing = false;
};
