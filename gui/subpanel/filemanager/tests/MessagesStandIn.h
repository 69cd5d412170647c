// The message centre as the file manager's pages see it, in-process: what a page posts is recorded,
// and the test closes a box with the operator's choice as the message centre would announce it.
#pragma once

#include <subpanelshell/SubMessageController.h>

#include <QStringList>

#include <vector>

namespace fmtest {

struct Post {
    int id;
    int box;
    QString text;
};

class Messages : public ISubMessageController {
public:
    void initialize(SubPanelFactory*) override {}
    void postMessage(MessageDef::Message_ID id) override { posts.push_back({id, -1, {}}); }
    void postMessage(MessageDef::Message_ID id, QString text) override { posts.push_back({id, -1, text}); }
    void postMessage(MessageDef::Message_ID id, QString text, QString) override {
        posts.push_back({id, -1, text});
    }
    void postMessage(MessageDef::Message_ID id, MessageDefine::_emBoxType box, QString text) override {
        posts.push_back({id, box, text});
    }
    void showBar(bool show) override { bars.push_back(show); }
    void close(int id, int type) {
        MessageDefine::tagCloseParam p;
        p.messageID = id;
        p.closeType = type;
        emit signalCloseMessage(p);
    }
    // The posts of one id, as "text" or "text/box" when a box type was given.
    QStringList of(int id) const {
        QStringList out;
        for (const Post& p : posts)
            if (p.id == id)
                out << (p.box == -1 ? p.text : p.text + "/" + QString::number(p.box));
        return out;
    }
    bool has(int id) const { return !of(id).isEmpty(); }
    std::vector<Post> posts;
    std::vector<bool> bars;
};

enum Close { kOk = 1, kYes = 2, kYesToAll = 3, kNo = 4, kRetry = 6, kSkip = 7, kSkipToAll = 8, kCancel = 10 };

} // namespace fmtest
