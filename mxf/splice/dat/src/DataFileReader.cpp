// A recursive-descent reader of the description-file grammar. Alternatives backtrack by restoring the
// read position; an action that fired inside a failed alternative stands (a "[name]" header without
// "{" has already started its section), as the files' writers have always seen it behave.
#include <mxfsplice/DataFileReader.h>

#include <wtqx/util/assertion.h>

#include <cstdlib>
#include <string>

namespace util {

namespace {

// Sections nest by recursion; a file nested deeper than any real one is refused instead of
// exhausting the stack.
constexpr int MaxSectionDepth = 256;

bool isBlank(int c) {
    return c == ' ' || c == '\t';
}

bool isLineEnd(int c) {
    return c == '\r' || c == '\n';
}

bool isLetter(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(int c) {
    return c >= '0' && c <= '9';
}

class DataFileReaderImpl : public DataFileReader {
public:
    explicit DataFileReaderImpl(bool resolve) : resolve_(resolve) {}

    void setStream(boost::shared_ptr<std::istream> stream) override {
        stream_ = std::move(stream);
        if (stream_)
            stream_->unsetf(std::ios_base::skipws);
        buffer_.clear();
        pos_ = 0;
        exhausted_ = false;
    }

    void setHandler(boost::shared_ptr<DataFileHandler> handler) override { handler_ = std::move(handler); }

    bool readSection() override {
        assertion_check(bool(handler_), "handler is present");
        assertion_check(bool(stream_), "stream is present");
        // What earlier units consumed is never looked at again.
        buffer_.erase(0, pos_);
        pos_ = 0;
        if (at(0) < 0)
            return false;
        start();
        assertion_check(pos_ != 0 || at(0) < 0, "data file parsing succeeded");
        return at(pos_) >= 0;
    }

private:
    // The character at index i of the unit being parsed, pulled from the stream on demand; -1 at the
    // end of the input.
    int at(std::size_t i) {
        while (buffer_.size() <= i && !exhausted_) {
            int const c = stream_->get();
            if (c == std::char_traits<char>::eof()) {
                exhausted_ = true;
                break;
            }
            buffer_.push_back(static_cast<char>(c));
        }
        return i < buffer_.size() ? static_cast<unsigned char>(buffer_[i]) : -1;
    }
    int peek() { return at(pos_); }

    void whiteSpace() {
        while (isBlank(peek()) || isLineEnd(peek()))
            ++pos_;
    }

    void blanks() {
        while (isBlank(peek()))
            ++pos_;
    }

    bool identifier(std::string& name) {
        int c = peek();
        if (!isLetter(c) && c != '_')
            return false;
        std::size_t const begin = pos_;
        do {
            ++pos_;
            c = peek();
        } while (isLetter(c) || isDigit(c) || c == '_');
        name.assign(buffer_, begin, pos_ - begin);
        return true;
    }

    // The rest of the line; its line end (CR LF, LF or CR) is consumed but not kept.
    void value(std::string& text) {
        std::size_t const begin = pos_;
        while (peek() >= 0 && !isLineEnd(peek()))
            ++pos_;
        text.assign(buffer_, begin, pos_ - begin);
        if (peek() == '\r') {
            ++pos_;
            if (peek() == '\n')
                ++pos_;
        } else if (peek() == '\n') {
            ++pos_;
        }
    }

    bool comment() {
        std::size_t const save = pos_;
        whiteSpace();
        if (peek() != '#') {
            pos_ = save;
            return false;
        }
        ++pos_;
        std::string ignored;
        value(ignored);
        return true;
    }

    bool nameValue() {
        std::size_t const save = pos_;
        whiteSpace();
        std::string name;
        if (!identifier(name)) {
            pos_ = save;
            return false;
        }
        heldName_ = name;
        blanks();
        if (peek() != '=') {
            pos_ = save;
            return false;
        }
        ++pos_;
        blanks();
        std::string text;
        value(text);
        entryValue(text);
        return true;
    }

    bool section(int depth) {
        std::size_t const save = pos_;
        whiteSpace();
        std::string name;
        bool matched = depth < MaxSectionDepth && peek() == '[';
        if (matched) {
            ++pos_;
            matched = identifier(name);
        }
        if (matched) {
            handler_->startSection(name);
            matched = peek() == ']';
        }
        if (matched) {
            ++pos_;
            whiteSpace();
            matched = peek() == '{';
        }
        if (matched) {
            ++pos_;
            while (expression(depth + 1)) {
            }
            whiteSpace();
            matched = peek() == '}';
        }
        if (!matched) {
            pos_ = save;
            return false;
        }
        ++pos_;
        handler_->endSection();
        return true;
    }

    bool expression(int depth) {
        std::size_t const save = pos_;
        while (comment()) {
        }
        whiteSpace();
        if (!section(depth) && !nameValue()) {
            pos_ = save;
            return false;
        }
        while (comment()) {
        }
        return true;
    }

    // Never fails: what fits no rule ends the unit before it.
    void start() {
        while (comment()) {
        }
        whiteSpace();
        if (section(0))
            return;
        while (nameValue() || comment()) {
        }
    }

    void entryValue(std::string const& text) {
        std::string const name = heldName_;
        heldName_.clear();
        handler_->entry(name, resolve_ ? resolveVariables(text) : text);
    }

    bool resolve_;
    boost::shared_ptr<std::istream> stream_;
    boost::shared_ptr<DataFileHandler> handler_;
    std::string buffer_;
    std::size_t pos_ = 0;
    bool exhausted_ = false;
    std::string heldName_;
};

} // namespace

std::string resolveVariables(std::string const& value) {
    std::string result;
    std::size_t const length = value.size();
    std::size_t i = 0;
    while (i < length) {
        if (value[i] == '$' && i + 3 < length && value[i + 1] == '{') {
            std::size_t const p = value.find_first_of(" ${}=", i + 2);
            if (p != std::string::npos && value[p] == '}') {
                std::string const name = value.substr(i + 2, p - i - 2);
                char const* variable = name.empty() ? nullptr : std::getenv(name.c_str());
                assertion_check(variable != nullptr, "environment variable is set: " + name);
                result += variable;
                i = p + 1;
                continue;
            }
        }
        result += value[i];
        ++i;
    }
    return result;
}

boost::shared_ptr<DataFileReader> createDataFileReader(bool resolveVariables) {
    return boost::shared_ptr<DataFileReader>(new DataFileReaderImpl(resolveVariables));
}

} // namespace util
