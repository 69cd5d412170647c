// Side-information identifiers passed through a stream record's aux-info operation, and the records
// the encoders attach to each access unit.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mc {

// Access units reported by the encoders to their output stream.
constexpr uint32_t AUX_VIDEO_AU = 0xF0001; // an H.264 access unit, with an AccessUnitRecord
constexpr uint32_t AUX_AUDIO_AU = 0xF0002; // an AAC frame, with an AudioFrameRecord

// File writer (bufstream over a file).
constexpr uint32_t AUX_BYTECOUNT = 0xF0010;        // 8 bytes: the 64-bit count of bytes written
constexpr uint32_t AUX_FLUSH = 0xF0020;            // flush the file
constexpr uint32_t AUX_SPLIT = 0xF0040;            // continue in the next numbered file
constexpr uint32_t AUX_SPLIT_COUNT = 0xF00001;     // 4 bytes: the number of continuation files
constexpr uint32_t AUX_FILENAME = 0xF00002;        // buffer and size: the current file name
constexpr uint32_t AUX_NAV_ON = 0xF1000;           // DVD navigation recording on
constexpr uint32_t AUX_NAV_UNIT = 0xF2000;         // 12 bytes: start sector, duration (90 kHz), flags
constexpr uint32_t AUX_NAV_VIDEO_END = 0xF4000;    // 4 bytes: the video end time of the current file
constexpr uint32_t AUX_NAV_SKIP = 0xF8000;         // leave the navigation fix-up out
constexpr uint32_t AUX_NAV_CELL = 0xE0080;         // a cell starts at the current unit
constexpr uint32_t AUX_NAV_EXTENDED = 0xE0020;     // end time written at the extended places too
constexpr uint32_t AUX_NAV_AUDIO_TABLE = 0xE0101;  // add an audio synchronisation table
constexpr uint32_t AUX_NAV_AUDIO_ENTRY = 0xE0102;  // 8 bytes: table index, value
constexpr uint32_t AUX_NAV_SUBPIC_TABLE = 0xE0201; // add a sub-picture synchronisation table
constexpr uint32_t AUX_NAV_SUBPIC_ENTRY = 0xE0202; // 8 bytes: table index, value
constexpr uint32_t AUX_NAV_AUDIO_ADJUST = 0xE0203; // value in the offset argument

// Seekable output (patches and the header move of a finished MP4 file).
constexpr uint32_t AUX_PATCH = 0xC0011; // a PatchRecord
constexpr uint32_t AUX_ATOMS = 0xC0020; // an AtomRecord

// Every H.264 access unit an encoder emits starts with this record (27 MHz time stamps).
struct AccessUnitRecord {
    uint32_t length;      // bytes of the access unit that follow the record
    uint32_t keyFrame;    // 1 for an IDR picture
    uint32_t pictureType; // 1 I, 2 P, 3 B
    uint32_t muxerField;  // free for the muxer, which sets it on its copy
    int64_t dts;          // decoding time stamp
    int64_t pts;          // presentation time stamp
};
static_assert(sizeof(AccessUnitRecord) == 32, "the access-unit record is 32 bytes");
static_assert(offsetof(AccessUnitRecord, muxerField) == 12, "the muxer's field is at byte 12");
static_assert(offsetof(AccessUnitRecord, pts) == 24, "the presentation time is read at byte 24");

// The record that comes with an AAC frame.
struct AudioFrameRecord {
    uint32_t length;  // bytes of the frame
    uint32_t samples; // samples per channel in it
    int64_t ticks;    // presentation time, 27 MHz
};
static_assert(sizeof(AudioFrameRecord) == 16, "the audio frame record is 16 bytes");
static_assert(offsetof(AudioFrameRecord, ticks) == 8, "the audio time is read at byte 8");

// One in-place change of the finished file.
#pragma pack(push, 4)
struct PatchRecord {
    uint64_t offset;
    uint8_t* bytes;
    uint32_t count;
};
#pragma pack(pop)
static_assert(sizeof(PatchRecord) == 20, "a patch record is 20 bytes");

// The three top-level atoms of a finished file: the first one, the one to move right after it (the
// header, written last) and the data atom.
struct AtomPlace {
    uint64_t offset;
    uint64_t size;
    uint64_t reserved;
};
struct AtomRecord {
    AtomPlace first;
    AtomPlace moved;
    AtomPlace data;
};
static_assert(sizeof(AtomRecord) == 72, "three atom entries of 24 bytes");

} // namespace mc
