// The sub panel's receiver of the input-method server's results (40): registered with the server's
// client stub the first time the soft keyboard shows, it hands every result to the keyboard window
// by a signal. The framework re-posts results to the GUI thread before resultCallBack runs.
#pragma once

#include <IIME.h>

#include <QMetaType>
#include <QObject>

Q_DECLARE_METATYPE(IMEDefine::_controlresult)

class IMECallBackController : public QObject, public IIMECallBack {
    Q_OBJECT
public:
    // Made on first use under a process-wide lock; clearInstance deletes it.
    static IMECallBackController* getInstance();
    static void clearInstance();

    void resultCallBack(IMEDefine::_controlresult result) override { emit signalIMECallBack(result); }

signals:
    void signalIMECallBack(IMEDefine::_controlresult result);

private:
    IMECallBackController() = default;
};
