// A file device over GLib's GIO, loaded at run time: GIO is optional, so nothing links it. The file
// name is taken as GIO takes a command-line argument (absolute path, relative path or URI).
#pragma once

#include <boost/iostreams/categories.hpp>
#include <boost/iostreams/positioning.hpp>
#include <boost/shared_ptr.hpp>

#include <ios>
#include <string>

namespace util {

// Loads "libgio-2.0.so.0" and the functions the device needs; leaves gio_available() false when it
// cannot. Call it from one thread before any device is made.
void gio_init();
bool gio_available();

class gio_file_device {
public:
    // Raises util::assertion_failure "gio available" before gio_init() succeeded.
    gio_file_device(std::string const& path, std::ios_base::openmode mode);

    // in: read; out: create or replace; both or neither: read and write an existing file.
    void open(std::string const& path, std::ios_base::openmode mode);
    std::streamsize read(char* buffer, std::streamsize count); // 0 at the end of the file
    std::streamsize write(char const* data, std::streamsize count);
    std::streampos seek(boost::iostreams::stream_offset offset, std::ios_base::seekdir way);
    void close();
    bool is_open() const;
    std::streamsize optimal_buffer_size() const { return 65536; }

    struct data;

private:
    boost::shared_ptr<data> data_; // shared by copies: they use the same open streams
};

// The device as a seekable input device of the stream library.
class gio_file_source : private gio_file_device {
public:
    typedef char char_type;
    struct category : boost::iostreams::input_seekable,
                      boost::iostreams::device_tag,
                      boost::iostreams::closable_tag,
                      boost::iostreams::optimally_buffered_tag {};

    gio_file_source(std::string const& path, std::ios_base::openmode mode)
        : gio_file_device(path, mode | std::ios_base::in) {}

    // The stream library's end of input is -1.
    std::streamsize read(char* buffer, std::streamsize count) {
        std::streamsize const n = gio_file_device::read(buffer, count);
        return n == 0 && count > 0 ? -1 : n;
    }
    using gio_file_device::close;
    using gio_file_device::is_open;
    using gio_file_device::optimal_buffer_size;
    using gio_file_device::seek;
};

} // namespace util
