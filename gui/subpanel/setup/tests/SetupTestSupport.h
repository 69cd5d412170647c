// Test support of the setup controllers: the Python frame peer playing the back-end (its frames as the
// peer decoded them), a disk controller face scripted by the test, and a condition wait on the Qt event
// loop.
#pragma once

#include <subpanelsetup/SysServiceDisk.h>

#include <QByteArray>
#include <QJsonArray>
#include <QProcess>
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace setuptest {

struct Frame {
    long long object = 0;
    long long method = 0;
    QJsonArray values;
    long long number(int i) const { return values.at(i).toVariant().toLongLong(); }
    QString text(int i) const { return values.at(i).toString(); }
};

// Runs the Qt event loop until done() holds (a 30 s guard turns a hang into a failure).
bool settle(const std::function<bool()>& done, int guardMs = 30000);

class BackEndPeer {
public:
    BackEndPeer(long base, int setupClient, int projectClient, int updateClient);
    ~BackEndPeer();
    bool ready() const { return mReady; }
    // Calls the sub panel's callback or notify adapter of interface with the item values (a JSON object)
    // and waits until the peer has sent it.
    bool send(const char* interface, const char* method, const QByteArray& json = "{}");
    const std::vector<Frame>& frames();
    // The frames to object since index from.
    std::vector<Frame> framesTo(long long object, size_t from = 0);
    bool waitFor(const std::function<bool(const std::vector<Frame>&)>& done);

private:
    void readLines();
    QProcess mProcess;
    QByteArray mPending;
    std::vector<Frame> mFrames;
    int mSent = 0;
    bool mReady = false;
};

// The disk controller face with every reply set by the test; each request is journalled.
class FakeDisk : public servicedisk::Disk {
public:
    void getDeviceDiskList() override { journal.push_back("list"); }
    FileManagerDefine::_tagDevicesParam* getDeviceDiskData() override { return &devices; }
    void mountUFD(const std::wstring& id, bool, int type) override {
        journal.push_back("mount " + QString::fromStdWString(id).toStdString() + " " + std::to_string(type));
    }
    FileManagerDefine::_tagDeviceMountCallBack* getMountDeviceData() override { return &mount; }
    void getDeviceDiskRemainInfo(const std::wstring& id) override {
        journal.push_back("remain " + QString::fromStdWString(id).toStdString());
    }
    FileManagerDefine::_tagDeviceDiskOutParam* getDeviceDiskRemainData() override { return &remain; }
    void Unmount(const std::wstring& path, int type, const std::wstring&) override {
        journal.push_back("unmount " + QString::fromStdWString(path).toStdString() + " " +
                          std::to_string(type));
    }
    FileManagerDefine::_tagDeviceUnmountCallBack* getTagDeviceUnmountCallBack() override { return &unmount; }

    void replyMount(int result, const std::wstring& path) {
        mount.result = result;
        mount.mountPath = path;
        emit signalsMountDeviceOK();
    }

    std::vector<std::string> journal;
    FileManagerDefine::_tagDevicesParam devices;
    FileManagerDefine::_tagDeviceMountCallBack mount;
    FileManagerDefine::_tagDeviceDiskOutParam remain;
    FileManagerDefine::_tagDeviceUnmountCallBack unmount;
};

} // namespace setuptest
