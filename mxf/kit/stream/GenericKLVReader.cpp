#include "KLVReader.h"

#include "StreamLabels.h"
#include <wtqx/GenericKLVWriter.h>
#include <wtqx/KLVCoding.h>
#include <wtqx/KLVFiller.h>
#include <wtqx/KLVMonitor.h>

#include <wtqx/util/assertion.h>

KLVReader::~KLVReader() = default;

GenericKLVReader::GenericKLVReader() : handler_(nullptr), errorHandler_(nullptr) {}

GenericKLVReader::GenericKLVReader(KLVHandler* handler) : handler_(handler), errorHandler_(nullptr) {}

GenericKLVReader::~GenericKLVReader() = default;

KLVHandler& GenericKLVReader::getHandler() const {
    util::assertion_check(handler_ != nullptr, "handler is present");
    return *handler_;
}

ErrorHandler& GenericKLVReader::getErrorHandler() const {
    util::assertion_check(errorHandler_ != nullptr, "error handler is present");
    return *errorHandler_;
}

void GenericKLVReader::read(std::istream& in) {
    read(in, std::streampos(std::streamoff(-1)));
}

bool isSeekableInput(std::istream& in) {
    std::streambuf* buf = in.rdbuf();
    if (!buf)
        return false;
    try {
        return buf->pubseekoff(0, std::ios_base::cur, std::ios_base::in) !=
               std::streampos(std::streamoff(-1));
    } catch (...) {
        return false;
    }
}

void GenericKLVReader::read(std::istream& in, std::streampos end) {
    KLVHandler& target = getHandler();
    if (!in.good()) {
        KLVElement::parse_error const error(labels::InputReadFailed, "input stream is not good()");
        if (errorHandler_)
            errorHandler_->fatalError(error.getCode(), error.what());
        throw error;
    }
    unsigned char form = BERUnknownForm;

    KLVFillItemKeyFilter fillFilter(&target, getFillItemKeyMode(in));
    fillFilter.setErrorHandler(errorHandler_);
    bool const accurate = isSeekableInput(in);
    KLVTeller teller(in, &fillFilter);
    KLVMonitor monitor(&fillFilter);
    KLVHandler& head = accurate ? static_cast<KLVHandler&>(teller) : static_cast<KLVHandler&>(monitor);
    Locator const& locator = accurate ? static_cast<Locator const&>(teller.getLocator())
                                      : static_cast<Locator const&>(monitor.getLocator());

    if (errorHandler_) {
        errorHandler_->setLocator(locator);
        errorHandler_->startStream();
    }
    bool streamStarted = false;
    try {
        head.startStream(true);
        streamStarted = true;
        std::streamoff const last = std::streamoff(end);
        for (;;) {
            KLVKey const key = readKLVKey(in);
            createElement(key, in, head, &form, locator, accurate)->parse();
            if (!in.good())
                util::assertion_check(false, "successful parse() implies input stream is good");
            if (last != -1 && std::streamoff(locator.getPosition()) >= last)
                break;
            if (in.peek() == std::char_traits<char>::eof())
                break;
        }
    } catch (KLVElement::parse_error const& error) {
        if (errorHandler_)
            errorHandler_->fatalError(error.getCode(), error.what());
        if (streamStarted)
            head.endStream(true);
        if (errorHandler_)
            errorHandler_->endStream();
        throw;
    } catch (...) {
        if (streamStarted)
            head.endStream(true);
        if (errorHandler_)
            errorHandler_->endStream();
        throw;
    }
    head.endStream(false);
    if (errorHandler_)
        errorHandler_->endStream();
}

KLVKey readKLVKey(std::istream& in) {
    KLVKey key;
    in.read(reinterpret_cast<char*>(key.data()), 16);
    KLVElement::parse_error::check(in.gcount() == 16, labels::InputReadFailed, "unsuccessful read()");
    return key;
}

bool findKLVKeyPrefix(std::istream& in, int64_t maxSkip) {
    return findKLVKeyPrefix(in, maxSkip, isSeekableInput(in));
}

bool findKLVKeyPrefix(std::istream& in, int64_t maxSkip, bool seekable) {
    static unsigned char const prefix[4] = {0x06, 0x0E, 0x2B, 0x34};
    util::assertion_check(in.good(), "input stream is good()");
    std::istream::sentry sentry(in, true);
    if (!sentry) {
        in.setstate(std::ios_base::failbit);
        return false;
    }
    std::streambuf* buf = in.rdbuf();
    int matched = 0;
    int64_t read = 0;
    for (;;) {
        int const c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios_base::eofbit | std::ios_base::failbit);
            return false;
        }
        ++read;
        if (static_cast<unsigned char>(c) == prefix[matched]) {
            if (++matched == 4)
                break;
        } else {
            matched = c == 0x06 ? 1 : 0;
        }
        if (maxSkip != -1 && read - matched > maxSkip)
            return false;
    }
    util::assertion_check(in.good(), "input stream is good()");
    if (seekable) {
        if (in.eof())
            in.clear(in.rdstate() & ~std::ios_base::eofbit);
        in.seekg(-4, std::ios_base::cur);
        util::assertion_check(!in.fail(), "successful seekg()");
    } else {
        for (int i = 3; i >= 0; --i) {
            in.putback(static_cast<char>(prefix[i]));
            util::assertion_check(in.good(), "successful putback()");
        }
    }
    return true;
}
