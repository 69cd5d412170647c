// The writer side of a recording. This part keeps the recording's master metadata: the recorder's
// defaults and product identification, the three presets, the settings record exchanged with the
// recording service and fresh package UMIDs for every recording.
#pragma once

#include <mxfrec/MxfRecRecords.h>
#include <wtqx/WTQXMasterMetadata.h>

#include <boost/shared_ptr.hpp>

#include <string>

class MxfWrapper {
public:
    MxfWrapper();
    MxfWrapper(MxfWrapper const&) = delete;
    MxfWrapper& operator=(MxfWrapper const&) = delete;
    virtual ~MxfWrapper();

    // 0 and 2 select those presets, anything else preset 1; the preset in force. A change falls back
    // to the new preset's default channel count.
    int setPresetMode(int mode);
    int getPresetMode() const { return presetMode_; }
    // Writes the current preset's values; requestedChannels outside 0 to 16 takes its default count.
    void setPresetMeta(int requestedChannels);
    // Makes the per-channel lists (48 kHz rates, AES3 status blocks) match the channel count.
    void setAudioChannelsMeta();
    int setSettings(MxfRec::MxfWrapInfo* record);
    int getSettings(MxfRec::MxfWrapInfo* record);
    void setMaxGop(int gop);
    // New material and source package UMIDs; nothing else changes.
    void reCreateUMID();

    // The master metadata as configured. A recording works on its own copy (recordingMeta), so that
    // changes made while it runs apply from the next recording on.
    boost::shared_ptr<WTQXDefaultMetadata> const& meta() const { return meta_; }
    // Fresh UMIDs, then a copy of the configured master metadata for one recording.
    boost::shared_ptr<WTQXDefaultMetadata> recordingMeta();

    // The version string of the product identification, from the first line of the version file
    // ("1.00" when it gives none).
    static std::wstring readVersionString(std::string const& path);

protected:
    void createDefaultMeta();

    boost::shared_ptr<WTQXDefaultMetadata> meta_;
    int presetMode_ = 1;
};
