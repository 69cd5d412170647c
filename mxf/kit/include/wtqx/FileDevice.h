// The kit's file device: a Boost.Iostreams device over a POSIX descriptor. It keeps its own logical
// position and moves the descriptor only when a read or write needs it, caps each read so that a
// stream buffer refills in bounded steps, can read through an aligned buffer, and passes access
// hints to the kernel. Copies share one open file; it closes with the last copy.
//
// A device opened with sequentialAccess for writing only has the kernel start writing out each whole
// step of 8 MiB below its furthest write, in order and once, on a thread of the device's own, so that
// the medium works while the writer does and the writer's fsync waits only for the rest; the writer's
// calls never wait for those starts. The close (or the last copy's end) waits for a start under way
// and starts nothing more. A start is only a start: the data is on the medium when the writer's fsync
// says so, and a failed start is the fsync's to report.
//
// Every failure is std::ios_base::failure with a short text ("bad open", "bad write", ...). The end
// of the file is not a failure: read returns -1. A stream over the device swallows a failure of its
// final flush in its destructor, so writers flush or close the stream themselves and check it.
#pragma once

#include <wtqx/Export.h>

#include <boost/iostreams/categories.hpp>
#include <boost/iostreams/positioning.hpp>
#include <boost/shared_ptr.hpp>

#include <ios>
#include <string>

namespace wtqx {

class WTQX_API file_device {
public:
    typedef char char_type;
    struct category : boost::iostreams::seekable_device_tag,
                      boost::iostreams::closable_tag,
                      boost::iostreams::optimally_buffered_tag {};

    // Hint bits. smallReads can be switched at any time; the others act at open.
    enum Hint {
        smallReads = 0x01,   // a read returns at most one alignment block
        alignedReads = 0x02, // reads go through an aligned buffer; no reuse is advised
        sequentialAccess = 0x04,
        randomAccess = 0x08,
        partialFile = 0x40 // set only by a partial open, which is not implemented
    };

    class impl;

    file_device();
    ~file_device();

    void open(std::string const& path, std::ios_base::openmode mode, int hints = 0);
    void open(std::wstring const& path, std::ios_base::openmode mode, int hints = 0);
    // A byte range of a file: opens the file, then always fails ("partial mode not implemented")
    // and leaves the device as it was.
    void open(std::streamoff offset, std::streamoff length, std::string const& path,
              std::ios_base::openmode mode, int hints = 0);
    void open(std::streamoff offset, std::streamoff length, std::wstring const& path,
              std::ios_base::openmode mode, int hints = 0);
    void close();
    bool is_open() const;

    std::streamsize read(char* data, std::streamsize n);
    // Up to n bytes at an offset in one read, without moving the logical position; 0 at the end.
    // Ignores the read hints: the caller chose the size.
    std::streamsize read_at(std::streamoff offset, char* data, std::streamsize n);
    // The open file's descriptor (-1 when closed), for a reader that makes its own positional reads
    // of it (the logical position and the hints stay the device's); good until the device closes.
    int read_descriptor() const;
    std::streamsize write(char const* data, std::streamsize n);
    std::streampos seek(boost::iostreams::stream_offset off, std::ios_base::seekdir way);
    // Cuts the file at the logical position.
    void truncate();
    std::streamsize optimal_buffer_size() const;

    int hints() const;
    // Replaces bit 0 and bits 8 and above where `mask` has them; returns the flags before.
    int hints(int value, int mask = -1);

private:
    impl& checked() const;

    boost::shared_ptr<impl> impl_;
};

} // namespace wtqx
