// The four touch lists of the option panes: the option list, the AUX list, the camera snapshot list
// and the effect list. Beside the base list they add a framed panel behind the rows (option, AUX and
// effect lists), a signal before a wheel scroll (option, AUX and camera lists) and a wheel block while
// the pane is disabled (option and AUX lists).
#pragma once

#include <mainpaneloptions/PanelPainting.h>

#include <vxtoolkit/VXScrollViewerWidget.h>

class VXOptionViewWidget : public VXScrollViewerWidget, public PanelPainting {
    Q_OBJECT
public:
    explicit VXOptionViewWidget(QWidget* parent = nullptr);
    ~VXOptionViewWidget() override;

    void setDisableOpertaion(bool disable) { disableOperation = disable; }
    bool getDisableOpertaion() const { return disableOperation; }
    void paintPanel() { paintPanelAt(size()); }

signals:
    void signalWheelStart();

protected:
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool disableOperation = false;
};

class VXAuxOptionViewWidget : public VXScrollViewerWidget, public PanelPainting {
    Q_OBJECT
public:
    explicit VXAuxOptionViewWidget(QWidget* parent = nullptr);
    ~VXAuxOptionViewWidget() override;

    void setDisableOpertaion(bool disable) { disableOperation = disable; }
    bool getDisableOpertaion() const { return disableOperation; }
    void paintPanel() { paintPanelAt(size()); }

signals:
    void signalWheelStart();

protected:
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool disableOperation = false;
};

class CameraScrollViewWidget : public VXScrollViewerWidget {
    Q_OBJECT
public:
    explicit CameraScrollViewWidget(QWidget* parent = nullptr);

signals:
    void signalWheelStart();

protected:
    void wheelEvent(QWheelEvent* e) override;
};

class EffectScrollViewWidget : public VXScrollViewerWidget, public PanelPainting {
    Q_OBJECT
public:
    explicit EffectScrollViewWidget(QWidget* parent = nullptr);
    ~EffectScrollViewWidget() override;

    void paintPanel() { paintPanelAt(size()); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};
