// A writer that can check, instead of writing, that the file it writes into already holds every
// element it would write: the append tool re-drives a file's existing edit units through it, then
// switches verification off and appends new ones after them.
#pragma once

#include <wtqx/Export.h>
#include <wtqx/WTQXWriter.h>

#include <boost/shared_ptr.hpp>

#include <iostream>

class WTQX_API VerifyingWTQXWriter : public WTQXWriter {
public:
    ~VerifyingWTQXWriter() override;
    // On: every element is compared (key and length) with the next one of the stream, nothing is
    // written, and a difference throws VerifyingKLVHandler::exception. Off: writing continues where
    // verification stopped. Off after creation; any number of calls in any order.
    virtual void setVerifying(bool on) = 0;
};

// The kit's writer over the stream, with verification around it ("stream is present").
WTQX_API boost::shared_ptr<VerifyingWTQXWriter>
createVerifyingWTQXWriter(boost::shared_ptr<std::iostream> stream);
