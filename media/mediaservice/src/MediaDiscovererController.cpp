/*
 * Answers questions about media files for a set of slots, each with its own discoverer, file name
 * and last replies. A query runs the slot's discoverer, stores the reply in the slot and then
 * emits a signal with the slot number, after which a receiver can fetch a copy through the
 * matching getter. mLock guards the names and replies, but is not held during discoverer calls or
 * while a signal is emitted, so a handler that runs inside the emit can call the getters. The file
 * name comes in through setFileName, separately from open, which only clears it after a failure.
 */
#include "MediaDiscovererController.h"

#include "MediaServiceMain.h"

#include <cmnfw/ILogManager.h>

#include <algorithm>
#include <cstdio>
#include <vector>

MediaDiscovererController::MediaDiscovererController() {
    // Each slot owns its discoverer. The methods below test the pointer before use and answer with
    // an error when there is none.
    for (auto& s : mSlots)
        s.discoverer.reset(LibPlayCore::InterfaceFactory::createDiscoverer());
}

MediaDiscovererController::~MediaDiscovererController() = default;

void MediaDiscovererController::setFileName(int slot, const std::wstring& name) {
    // The slot number is checked before it is used as an index; a bad one is ignored.
    if (!valid(slot))
        return;
    std::lock_guard<std::mutex> lock(mLock);
    mSlots[slot].fileName = name;
}

std::wstring MediaDiscovererController::fileName(int slot) const {
    if (!valid(slot))
        return std::wstring();
    std::lock_guard<std::mutex> lock(mLock);
    // Returned as a copy made under the lock, so the caller may keep it while another request
    // renames the slot.
    return mSlots[slot].fileName;
}

MediaServiceDefine::_tagMediaMetaInfo MediaDiscovererController::metaReply(int slot) const {
    std::lock_guard<std::mutex> lock(mLock);
    // A bad slot gives an empty default reply, with nothing to tell it from a slot that has not
    // been asked yet.
    return valid(slot) ? mSlots[slot].meta : MediaServiceDefine::_tagMediaMetaInfo();
}

MediaServiceDefine::_tagMediaImageInfo MediaDiscovererController::imageReply(int slot) const {
    std::lock_guard<std::mutex> lock(mLock);
    return valid(slot) ? mSlots[slot].image : MediaServiceDefine::_tagMediaImageInfo();
}

std::wstring MediaDiscovererController::imageNotice(int slot) const {
    std::lock_guard<std::mutex> lock(mLock);
    return valid(slot) ? mSlots[slot].servedNotice : std::wstring();
}

MediaServiceDefine::_tagSupportedExtensions MediaDiscovererController::extensionsReply(int slot) const {
    std::lock_guard<std::mutex> lock(mLock);
    return valid(slot) ? mSlots[slot].extensions : MediaServiceDefine::_tagSupportedExtensions();
}

// Writes one line to the log for a failed call. The label brings its own trailing space, so a
// failed open reads like "open clip.mxf iRet: 5".
void MediaDiscovererController::record(const char* what, const std::wstring& name, int result) {
    const std::string text =
        std::string(what) + MediaServiceMain::wstringToStringType(name) + " iRet: " + std::to_string(result);
    LOG_EVENT(std::string("MediaDiscovererController"), 410, text, 3);
}

// The wire form packs the stream blocks from the records appended here.
void MediaDiscovererController::serializeVideoMetaInfo(MediaServiceDefine::_tagMediaMetaInfo& reply,
                                                       const MediaServiceDefine::_tagVideoMetaInfo& video) {
    reply.video.push_back(video);
}

void MediaDiscovererController::serializeAudioMetaInfo(MediaServiceDefine::_tagMediaMetaInfo& reply,
                                                       const MediaServiceDefine::_tagAudioMetaInfo& audio) {
    reply.audio.push_back(audio);
}

int MediaDiscovererController::initialize(int) {
    return 0;
}

int MediaDiscovererController::open(int slot, const QString& requested) {
    // A bad slot returns 5 without a signal. A valid slot without a discoverer also returns 5, but
    // the signal is still sent.
    if (!valid(slot))
        return 5;
    int result = 5;
    if (LibPlayCore::MediaDiscoverer* d = mSlots[slot].discoverer.get()) {
        const std::wstring name = requested.toStdWString();
        std::printf("MediaDiscovererController::open %d %s\n", slot,
                    MediaServiceMain::wstringToStringType(name).c_str());
        // Flushed so that the line is out before the library call, which may take long or not
        // return.
        std::fflush(stdout);
        // Called without the lock, so setFileName can change the slot's name while the file is
        // being opened; the check of the name further down depends on this.
        result = d->open(name);
        if (result != 0) {
            record("open ", name, result);
            // Unless a later request of the slot has named another clip meanwhile.
            std::lock_guard<std::mutex> lock(mLock);
            // If "a" fails to open after the slot was renamed to "b", the names differ and "b"
            // stays.
            if (mSlots[slot].fileName == name)
                mSlots[slot].fileName.clear();
        }
    }
    // Sent for success and failure alike; the result travels in the signal, so nothing is stored
    // for a getter.
    emit retOpen_signal(result, slot);
    return result;
}

int MediaDiscovererController::close(int slot) {
    if (!valid(slot))
        return -1;
    int result = -1;
    // The slot's file name was cleared by the request itself, in the order of the slot's requests.
    if (LibPlayCore::MediaDiscoverer* d = mSlots[slot].discoverer.get())
        result = d->close();
    return result;
}

int MediaDiscovererController::getMetadata(int slot) {
    if (!valid(slot))
        return -1;
    LibPlayCore::MediaMetaInfo info;
    int result = -1;
    MediaServiceDefine::_tagMediaMetaInfo reply;
    if (LibPlayCore::MediaDiscoverer* d = mSlots[slot].discoverer.get()) {
        result = d->getMetadata(&info);
        if (result != 0) {
            // fileName takes mLock itself, so this must not run with the lock held: std::mutex
            // cannot be locked twice by one thread.
            record("getMetadata ", fileName(slot), result);
            reply.error_code = result;
            // result is only a flag, 0 for success and 1 for failure; the library's own code goes
            // into error_code.
            reply.result = 1;
        } else {
            reply.error_code = 0;
            reply.result = 0;
        }
    } else {
        reply.error_code = -1;
        reply.result = 1;
        info = LibPlayCore::MediaMetaInfo();
    }
    reply.containerName = MediaServiceMain::stringToWstring(info.system.mime_type);
    reply.containerDetail = info.system.type;
    reply.flag1 = info.system.playable;
    reply.flag2 = info.system.seekable;
    reply.length = info.system.duration;
    // The library's counts, bounded by what its record holds.
    const int videos = std::clamp(info.num_of_video_stream, 0, 1);
    // A reported count of 12 is read as 8 and a negative one as 0, so the loops below stay inside
    // the info arrays.
    const int audios = std::clamp(info.num_of_audio_stream, 0, 8);
    for (int i = 0; i < videos; ++i) {
        const LibPlayCore::VideoMetaInfo& v = info.video[i];
        MediaServiceDefine::_tagVideoMetaInfo out;
        out.mime_type = MediaServiceMain::stringToWstring(v.mime_type);
        out.type = v.type;
        out.width = v.width;
        out.height = v.height;
        out.depth = v.depth;
        out.framerate_num = v.framerate_num;
        out.framerate_denom = v.framerate_denom;
        out.par_num = v.par_num;
        out.par_denom = v.par_denom;
        out.is_interlaced = v.is_interlaced;
        out.bitrate = v.bitrate;
        out.max_bitrate = v.max_bitrate;
        out.is_image = v.is_image;
        serializeVideoMetaInfo(reply, out);
    }
    for (int i = 0; i < audios; ++i) {
        const LibPlayCore::AudioMetaInfo& a = info.audio[i];
        MediaServiceDefine::_tagAudioMetaInfo out;
        out.mime_type = MediaServiceMain::stringToWstring(a.mime_type);
        out.type = a.type;
        out.channels = a.channels;
        out.sample_rate = a.sample_rate;
        out.depth = a.depth;
        out.bitrate = a.bitrate;
        out.max_bitrate = a.max_bitrate;
        serializeAudioMetaInfo(reply, out);
    }
    // Counted from the blocks actually appended, not from the library's figures, so that counts
    // and blocks agree after the clamping.
    reply.videoCount = static_cast<int32_t>(reply.video.size());
    reply.audioCount = static_cast<int32_t>(reply.audio.size());
    {
        std::lock_guard<std::mutex> lock(mLock);
        // The reply must be in place before the signal, since the signal carries only the slot
        // number.
        mSlots[slot].meta = reply;
    }
    // The handler has to fetch the reply during this call, as a direct connection does. One that
    // ran later, through a queued connection, would find the counts but no stream blocks, because
    // they are cleared next.
    emit retMetaData_signal(slot);
    // The stream blocks live only while the reply is sent.
    {
        std::lock_guard<std::mutex> lock(mLock);
        mSlots[slot].meta.video.clear();
        mSlots[slot].meta.audio.clear();
    }
    return result;
}

namespace {
// Raw 32-bit pixels, row after row, no header; every pixel FF000000 in little-endian order.
void writeBlack(const std::string& path, int width, int height) {
    // Without a file to write to there is simply no picture; the caller is not told.
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    // One row is built and then written height times. Every fourth byte is the alpha, so a width
    // of 2 gives 00 00 00 FF 00 00 00 FF. The width is widened before the multiplication, which
    // keeps the product from overflowing int.
    const std::vector<unsigned char> row = [width] {
        std::vector<unsigned char> r(static_cast<size_t>(width) * 4, 0);
        for (size_t i = 3; i < r.size(); i += 4)
            r[i] = 0xFF;
        return r;
    }();
    for (int y = 0; y < height; ++y)
        std::fwrite(row.data(), 1, row.size(), f);
    std::fclose(f);
}
} // namespace

int MediaDiscovererController::getImage(int slot, const MediaServiceDefine::_tagImageParam& request) {
    if (!valid(slot))
        return -1;
    MediaServiceDefine::_tagMediaImageInfo reply;
    std::wstring name;
    {
        std::lock_guard<std::mutex> lock(mLock);
        // The reply starts from the slot's previous one, so the paths keep their old values when a
        // step below fails before setting them. The name is taken in the same lock, and the log
        // and the reply use this one copy even if the slot is renamed meanwhile.
        reply = mSlots[slot].image;
        name = mSlots[slot].fileName;
        mSlots[slot].servedNotice = request.auxName;
    }
    int result = -1;
    LibPlayCore::MediaDiscoverer* d = mSlots[slot].discoverer.get();
    if (!d) {
        reply.result = 1;
        reply.detail = -1;
    } else {
        LibPlayCore::MediaMetaInfo info;
        // The metadata is read first because the position is checked against the duration.
        result = d->getMetadata(&info);
        if (result != 0) {
            record("getImage ", name, result);
            reply.result = 1;
            reply.detail = result;
        } else {
            // A position beyond the end is replaced by 1; one equal to the duration is kept. With
            // a duration of 1000, a request for 1500 becomes 1 and a request for 1000 stays.
            const int64_t position = request.position > info.system.duration ? 1 : request.position;
            result = d->makeImageFile(position, request.width, request.height, request.dstfile_name);
            // imagePath carries the clip's name and imageText the name of the picture file,
            // whether or not the picture could be made.
            reply.imagePath = name;
            reply.imageText = request.dstfile_name;
            if (result == 0) {
                reply.result = 0;
                reply.detail = 0;
            } else {
                // The failure still leaves a file at the requested place, black and of the
                // requested size, while the reply reports the error. The earlier failures, with no
                // discoverer or no metadata, write no file.
                record("makeImage ", name, result);
                // The service let through only sizes within the picture's bounds.
                writeBlack(MediaServiceMain::wstringToStringType(request.dstfile_name), request.width,
                           request.height);
                reply.result = 1;
                reply.detail = result;
            }
        }
    }
    {
        std::lock_guard<std::mutex> lock(mLock);
        // Stored on every path that reaches here, failures included, before the signal sends
        // receivers to imageReply.
        mSlots[slot].image = reply;
    }
    emit retImage_signal(slot);
    return result;
}

int MediaDiscovererController::getSupportedExtensions(int slot) {
    if (!valid(slot))
        return -1;
    {
        // The old list is emptied before the library is asked, so a reader that comes in during
        // the call does not get the previous answer.
        std::lock_guard<std::mutex> lock(mLock);
        mSlots[slot].extensions.extensions.clear();
        mSlots[slot].extensions.count = 0;
    }
    int result = -1;
    LibPlayCore::MediaExtensionsInfo info;
    if (LibPlayCore::MediaDiscoverer* d = mSlots[slot].discoverer.get())
        result = d->getSupportedExtensions(&info);
    {
        std::lock_guard<std::mutex> lock(mLock);
        // The list and its count are replaced under one lock, so a reader does not see one without
        // the other. Without a discoverer, info is still as constructed.
        mSlots[slot].extensions.extensions = info.data;
        mSlots[slot].extensions.result = 0;
        mSlots[slot].extensions.count = info.num;
    }
    emit retSupportedExtensions_signal(slot);
    return result;
}
