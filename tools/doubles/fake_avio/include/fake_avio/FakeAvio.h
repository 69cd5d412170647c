// An in-memory IJ4AvioLib: the resource list of a card set (ZQM-52 with its command channel, vsync,
// system and frame-memory rows; the three input-module boards with system, video and input rows),
// resources that record what their callers do, and a synthetic vsync the test drives.
//
//     FakeAvio card;
//     auto lib = card.library();            // what CreateJ4AvioLib would return
//     card.vsync(true);                     // one vsync of the second field: every registration runs
//     card.packets()                        // every control packet sent, with its vsync number
//     card.playReport(bytes)                // an AV/camera report to the registered store
//     card.setCameraScript(script)          // the camera chain: replies to each camera packet sent
//
// Every call is safe from any thread; callbacks run on the thread that drives them, with no lock held.
#pragma once

#include <J4Avio/IJ4AvioLib.h>

#include <boost/shared_ptr.hpp>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace fake_avio {

struct SentPacket {
    enum Kind { Audio, Video, Camera, Utility } kind;
    unsigned long vsync; // vsyncs driven before it was sent: the cycle of the first vsync sends with 1
    std::vector<unsigned char> bytes;
};

struct VideoCall {
    std::string board; // "ZQM", "510", "511", "512"
    int resource;      // row index of the opened record
    std::string op;    // "ConfigVideoFormat", "ConfigResizeMode", "SetFrameMemoryData", ...
    std::vector<int> args;
    unsigned long vsync;
};

class FakeAvio {
public:
    FakeAvio();
    ~FakeAvio();
    FakeAvio(const FakeAvio&) = delete;
    FakeAvio& operator=(const FakeAvio&) = delete;

    // The library object (resources keep the fake alive for as long as they live).
    boost::shared_ptr<J4Avio::IJ4AvioLib> library();

    // The resource rows; tests may edit them before the library is used.
    std::vector<_J4AvioResource>& rows();
    // Opens of a kind of resource fail (return null) while set: "control", "vsync", "system", "video".
    void failOpen(const std::string& kind, bool fail);
    // The result every video operation of a board gives (0 by default).
    void setVideoResult(const std::string& board, int result);

    // Drives one vsync: every vsync registration is called with field (1 second field, 0 first).
    void vsync(bool secondField);
    unsigned long vsyncCount() const;
    // Registrations the vsync resources hold now.
    int vsyncRegistrations() const;

    // Plays a report packet to the AV/camera registration (as the card's report worker would).
    bool playReport(const std::vector<unsigned char>& packet);
    bool playScanReport(const std::vector<unsigned char>& packet);
    // Plays a 24-byte notification (code at 16, detail at 20) to every notification registration.
    void playNotification(unsigned code, unsigned detail);

    // The camera chain behind the camera port: for every camera packet sent, the script gets its VISCA
    // body and returns the reply bodies, which are framed as camera reports and played at once to the
    // AV/camera registration, in order (an empty list is silence). No script: nothing answers.
    using CameraScript =
        std::function<std::vector<std::vector<unsigned char>>(const std::vector<unsigned char>&)>;
    void setCameraScript(CameraScript script);
    // A camera report frame around a VISCA body.
    static std::vector<unsigned char> cameraFrame(const std::vector<unsigned char>& body);

    // The streaming receive: what GetRxData copies into the caller's resized-picture and audio areas
    // (each bounded by the area's capacity; an empty one leaves that area untouched). StartBasebandRx,
    // StopBasebandRx and ConfigBasebandFormat are recorded as video calls.
    void setRxData(std::vector<unsigned char> picture, std::vector<unsigned char> audio);
    // While on, the library's version lines report the card emulation (its "EMULATION" line).
    void reportEmulation(bool on);
    // Scripted pictures: while on, GetRxData of a video resource writes that resource's scripted
    // picture of the current frame into the resized-picture area and reports one stored picture. The
    // current frame is the number of first-field vsyncs driven so far less one (0 before the first).
    // A resource is named by its board ("ZQM", "510", "511", "512") and row index.
    void scriptPictures(bool on);
    // The next `calls` GetRxData calls of that resource store nothing (stored count 0, area untouched).
    void withholdPictures(const std::string& board, int row, int calls);
    // GetRxData calls of that resource so far (counted after the copy).
    int rxDataCalls(const std::string& board, int row) const;
    // The picture: 960 x 540 BGRA (the switcher's clean picture, capability 0x2000: 480 x 270), a
    // colour field of the resource with the frame number drawn in white digits at (32, 32).
    static std::vector<unsigned char> scriptedPicture(const std::string& board, int row, unsigned frame,
                                                      bool clean);
    // Video resources opened so far, and how many of them were released again.
    int videoOpens() const;
    int videoReleases() const;

    std::vector<SentPacket> packets() const;
    std::vector<VideoCall> videoCalls() const;
    void clearRecords();
    // The time code GetTimeCode reports (frame -1: invalid), and the last SetTimeCode.
    void setBoardTimeCode(const cmn::timecode& tc);
    cmn::timecode lastSetTimeCode() const;
    int setTimeCodeCount() const;

    struct State;

private:
    std::shared_ptr<State> mState;
};

// Reply bodies of a camera at address 1 to 7 (byte 0 is 0x80 + 0x10 x address).
namespace camera_reply {
std::vector<unsigned char> ack(int address);
std::vector<unsigned char> completion(int address);
// The completion of an inquiry: 0x50, the data bytes, 0xFF.
std::vector<unsigned char> answer(int address, const std::vector<unsigned char>& data);
std::vector<unsigned char> error(int address, unsigned char code);
} // namespace camera_reply

} // namespace fake_avio
