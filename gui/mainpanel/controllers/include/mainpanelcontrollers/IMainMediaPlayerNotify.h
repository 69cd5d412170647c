// The main panel's listener on the media player: a clip opened on the sub panel.
#pragma once

#include <QObject>

#include <string>

class MainPanelFactory;

class IMainMediaPlayerNotify : public QObject {
    Q_OBJECT
public:
    static IMainMediaPlayerNotify* getInstance();
    static void clearInstance();

    virtual void initialize(MainPanelFactory* factory) = 0;

signals:
    void signalMediaFileOpenedAtSubPanel(std::wstring path, std::wstring name);
};
