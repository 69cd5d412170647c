// An input stream over a byte vector, read in place: the vector must outlive the stream and must not
// change while it is read.
#pragma once

#include <ios>
#include <istream>
#include <streambuf>
#include <vector>

namespace util {

template <class Char> class vector_streambuf : public std::basic_streambuf<Char> {
public:
    typedef std::basic_streambuf<Char> base;
    typedef typename base::off_type off_type;
    typedef typename base::pos_type pos_type;

    explicit vector_streambuf(std::vector<unsigned char> const& bytes) : size_(bytes.size()) {
        if (!bytes.empty()) {
            // The get area only reads; the standard buffer wants non-const pointers.
            Char* begin = const_cast<Char*>(reinterpret_cast<Char const*>(bytes.data()));
            this->setg(begin, begin, begin + bytes.size());
        }
    }

protected:
    pos_type seekoff(off_type offset, std::ios_base::seekdir way, std::ios_base::openmode) override {
        if (this->eback() == nullptr)
            return pos_type(off_type(-1));
        off_type origin = 0;
        if (way == std::ios_base::cur)
            origin = this->gptr() - this->eback();
        else if (way == std::ios_base::end)
            origin = static_cast<off_type>(size_);
        else if (way != std::ios_base::beg)
            return pos_type(off_type(-1));
        return moveTo(origin, offset);
    }

    pos_type seekpos(pos_type position, std::ios_base::openmode) override {
        if (this->eback() == nullptr)
            return pos_type(off_type(-1));
        return moveTo(0, off_type(position));
    }

private:
    pos_type moveTo(off_type origin, off_type offset) {
        // Compared before adding, so an offset near the type's limits cannot wrap into the range.
        off_type const size = static_cast<off_type>(size_);
        if (offset < -origin || offset > size - origin)
            return pos_type(off_type(-1));
        off_type const target = origin + offset;
        this->setg(this->eback(), this->eback() + target, this->egptr());
        return pos_type(target);
    }

    std::size_t size_;
};

template <class Char> class vector_istream : public std::basic_istream<Char> {
public:
    explicit vector_istream(std::vector<unsigned char> const& bytes)
        : std::basic_istream<Char>(nullptr), buffer_(bytes) {
        this->init(&buffer_);
    }

private:
    vector_streambuf<Char> buffer_;
};

} // namespace util
