// The boot and shutdown splash: one frameless window over the two stacked screens with the logo on
// each screen and, at start-up, the progress picture over the main screen; a double-click closes it.
#pragma once

#include <QImage>
#include <QMainWindow>

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    void setStartupVisible(bool visible) { startupVisible_ = visible; }
    bool startupVisible() const { return startupVisible_; }
    const QImage& logo() const { return logo_; }
    const QImage& startup() const { return startup_; }

    // "KDT Medium", the face the splash's style names, is the maker's: it resolves to the panels' KDT
    // family, made from Debian fonts and installed with the GUIs in folder.
    static void useMakerFont(const QString& folder);

    // The image at path; an empty one (and a critical message) when it cannot be read.
    static QImage loadImage(const QString& path);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    QImage logo_;
    QImage startup_;
    bool startupVisible_ = true;
    double offsetX_ = 0, offsetY_ = 0, scaleX_ = 1.0, scaleY_ = 1.0;
};
