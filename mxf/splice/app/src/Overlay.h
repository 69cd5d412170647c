// The finished file is built over the existing one in memory first: reads come from the file, every
// write and the cut stay in memory until the whole run has succeeded, and only then are they written
// to the file. A run that refuses, at whatever step, leaves the file byte for byte as it was.
#pragma once

#include <boost/iostreams/categories.hpp>
#include <boost/iostreams/positioning.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <ios>
#include <map>
#include <string>
#include <vector>

class Overlay {
public:
    // The file is opened for reading; "bad open" when it cannot be.
    explicit Overlay(std::string const& path);
    ~Overlay();
    Overlay(Overlay const&) = delete;
    Overlay& operator=(Overlay const&) = delete;

    std::uint64_t size() const { return size_; }
    // The file's length when the run began.
    std::uint64_t originalSize() const { return originalSize_; }
    // Where the file is cut (its old bytes from here on are gone); the original size when it is not.
    std::uint64_t cut() const { return kept_; }

    std::streamsize read(std::uint64_t at, char* s, std::streamsize n);
    void write(std::uint64_t at, char const* s, std::streamsize n);
    void truncate(std::uint64_t length);

    // Writes every change and the new length to the file and syncs it; an I/O error throws
    // std::ios_base::failure.
    void commit();

private:
    static constexpr std::uint64_t Block = 65536;
    std::vector<char>& block(std::uint64_t index);

    std::string path_;
    int fd_ = -1;
    std::uint64_t originalSize_ = 0;
    std::uint64_t kept_ = 0; // bytes of the file that still count
    std::uint64_t size_ = 0;
    std::map<std::uint64_t, std::vector<char>> blocks_;
};

// A stream device over an overlay with its own position; several share one overlay.
class OverlayDevice {
public:
    typedef char char_type;
    struct category : boost::iostreams::seekable_device_tag {};

    explicit OverlayDevice(boost::shared_ptr<Overlay> overlay) : overlay_(std::move(overlay)) {}
    std::streamsize read(char* s, std::streamsize n);
    std::streamsize write(char const* s, std::streamsize n);
    std::streampos seek(boost::iostreams::stream_offset off, std::ios_base::seekdir way);

private:
    boost::shared_ptr<Overlay> overlay_;
    std::uint64_t position_ = 0;
};
