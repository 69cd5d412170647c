// The name-and-description block of every list row: a name line (or up to four title lines) that the
// operator can rename in place, and description lines, all fitted to fixed widths by eliding at the
// right so that rows never grow with their texts.
#pragma once

#include <vxtoolkit/VXLineEdit.h>

#include <QLabel>
#include <QVector>
#include <QWidget>

class VXTextLabelWidget : public QWidget {
    Q_OBJECT
public:
    explicit VXTextLabelWidget(QString name);
    VXTextLabelWidget(QString name, QVector<QString> description);
    ~VXTextLabelWidget() override;

    void initialNameLabel();
    void initialDescriptionLabel();
    void setName(QString name);
    QString getName() const { return m_name; }
    VXLabel* getNameLabel() { return m_nameLabel; }
    QLabel* getDescriptionLabel() { return m_descriptionLabel; }
    void setNameLabelFont(QFont* font);
    void setDescription(QVector<QString>& description);
    QVector<QString> getDescription() const { return m_description; }
    void setDescriptionLabelText(QString text);
    void adjustName(unsigned int width);
    void itemName();
    void titlerNameOne();
    void titlerNameOther();
    void addLabelForTitler();
    void setLabelForTitler(QString text);
    void removeLabelToNomal();
    void IsNotTitler() { removeLabelToNomal(); }
    void renameName(QString editorName);
    void ResetTime();
    // Title line 1 to 4, none when absent.
    VXLabel* titleLine(int n) const { return (n >= 1 && n <= 4) ? m_titleLines[n - 1] : nullptr; }

signals:
    void renameNameFinish();

public slots:
    void slotTextEditEnd();

private:
    void build(const QString& name);

    QString m_name;
    QVector<QString> m_description;
    VXLabel* m_nameLabel = nullptr;
    QLabel* m_descriptionLabel = nullptr;
    VXLabel* m_titleLines[4] = {nullptr, nullptr, nullptr, nullptr};
};
