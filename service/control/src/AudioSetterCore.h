// The steps every audio setter shares, as one implementation driven by a row per operation: the
// client, the channel's range (nothing is sent, stored or saved for a channel outside the record's
// range), the audio device controller, the device call, the store, the save. A save that fails puts
// the stored value back and is logged; the board keeps what it was sent.
#pragma once

#include <cmnfw/ILogManager.h>
#include <ptc/ClientNotify.h>
#include <svcdata/IAudioSettingListManager.h>
#include <svchardware/AudioDeviceController.h>

#include <syslog.h>

namespace audiocore {

constexpr char kModule[] = "Audio";

// Saves the audio settings; on failure runs undo and logs. No list: nothing to save.
template <typename Undo> bool saveOrUndo(IAudioSettingListManager* list, const char* op, Undo undo) {
    if (!list || list->save())
        return true;
    undo();
    LOG_EVENT(LOG_ERR, kModule, 401,
              "%s: the audio settings could not be saved; the stored value is put back", op);
    return false;
}

inline bool channelInRange(const char* op, int channel, int channels) {
    if (channel >= 0 && channel < channels)
        return true;
    LOG_EVENT(LOG_WARNING, kModule, 402, "%s: channel %d outside 0 to %d refused", op, channel, channels - 1);
    return false;
}

// One setter of a per-channel value V of the store S. A null device operation means the row has no
// device call and no device check.
template <typename S, typename D, typename V> struct ChannelRow {
    const char* name;
    int channels;
    bool (IAudioDeviceController::*device)(int, D);
    V (S::*get)(int) const;
    bool (S::*set)(int, V);
};

template <typename S, typename D, typename V, typename In>
void runChannelRow(const ChannelRow<S, D, V>& row, ClientNotify& clients, S* store,
                   IAudioSettingListManager* list, int clientID, int channel, In value) {
    if (!clients.isEnableID(clientID) || !channelInRange(row.name, channel, row.channels))
        return;
    if (row.device) {
        IAudioDeviceController* device = IAudioDeviceController::getInstance();
        if (!device)
            return;
        (device->*row.device)(channel, static_cast<D>(value));
    }
    if (!store)
        return;
    const V before = (store->*row.get)(channel);
    (store->*row.set)(channel, static_cast<V>(value));
    saveOrUndo(list, row.name, [&] { (store->*row.set)(channel, before); });
}

// One setter of a value V of the store S that has no channel.
template <typename S, typename D, typename V> struct ValueRow {
    const char* name;
    bool (IAudioDeviceController::*device)(D);
    V (S::*get)() const;
    bool (S::*set)(V);
};

template <typename S, typename D, typename V, typename In>
void runValueRow(const ValueRow<S, D, V>& row, ClientNotify& clients, S* store,
                 IAudioSettingListManager* list, int clientID, In value) {
    if (!clients.isEnableID(clientID))
        return;
    IAudioDeviceController* device = IAudioDeviceController::getInstance();
    if (!device)
        return;
    (device->*row.device)(static_cast<D>(value));
    if (!store)
        return;
    const V before = (store->*row.get)();
    (store->*row.set)(static_cast<V>(value));
    saveOrUndo(list, row.name, [&] { (store->*row.set)(before); });
}

// Registration of a callback: a null one is ignored; the new id goes back at once.
template <typename CallBack> void registerCallBack(ClientNotify& clients, CallBack* callback) {
    if (!callback)
        return;
    callback->getClientID(clients.registerClient(callback));
}

} // namespace audiocore
