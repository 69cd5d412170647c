// Free functions on file names and files. Paths are byte strings in the file system's encoding;
// the separator is "/" (pathpart also takes a backslash).
#pragma once

#include <wtqxutil/GioFileDevice.h>

#include <wtqx/util/assertion.h>

#include <boost/iostreams/stream.hpp>

#include <cstdint>
#include <ios>
#include <memory>
#include <string>

namespace util {
namespace path {

// The directory part with its separator ("/data/clip/" of "/data/clip/file.dat"), or "".
std::string pathpart(std::string const& path);
// name joined to an absolute base; an absolute or empty name stands alone ("is absolute").
std::string combine(std::string const& base, std::string const& name);
std::string cwd(); // "getcwd() succeeded"
// False for ENOENT and ENOTDIR; any other failure of stat raises "stat succeeded".
bool exists(std::string const& path);
bool is_directory(std::string const& path);
int64_t file_size(std::string const& path);          // -1 on failure
int64_t file_modified_time(std::string const& path); // seconds since 1970, -1 on failure
// One directory, mode 0777 before the umask; std::ios_base::failure when mkdir fails.
void create_directory(std::string const& path);

// Opens a stream over the GIO device. bufferSize -1 keeps the stream's default. Raises
// std::ios_base::failure (" already exists", "already open", "cannot open ") or what the device raises.
template <class Stream>
std::unique_ptr<Stream> create(std::string const& path, std::ios_base::openmode mode, bool refuseExisting,
                               long bufferSize) {
    std::unique_ptr<Stream> stream(new Stream);
    if (bufferSize != -1)
        stream->rdbuf()->pubsetbuf(nullptr, bufferSize);
    if (refuseExisting && exists(path))
        throw std::ios_base::failure(path + " already exists");
    if (stream->is_open())
        throw std::ios_base::failure("already open");
    if (bufferSize != -1)
        stream->open(gio_file_source(path, mode), static_cast<std::streamsize>(bufferSize));
    else
        stream->open(gio_file_source(path, mode));
    if (!stream->good())
        throw std::ios_base::failure("cannot open " + path);
    return stream;
}

typedef boost::iostreams::stream<gio_file_source> gio_istream;

} // namespace path
} // namespace util
