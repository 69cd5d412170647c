// What the append run needs of the material a dat file describes: a WTQXSource that loads and checks
// its description when initialized. The run only ever sees this face, so the dat file's source is
// plugged in by a factory (and replaced by a scripted double in the tests).
#pragma once

#include <wtqx/WTQXDriver.h>
#include <wtqx/WTQXMasterMetadata.h>

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>

class AppendMaterial {
public:
    virtual ~AppendMaterial() = default;
    // Reads the description; its master metadata is valid afterwards. Throws on a bad description.
    virtual void initialize() = 0;
    // The source the driver reads once verifying has ended.
    virtual boost::shared_ptr<WTQXSource> source() = 0;
};

// A dat-file source class with initialize() seen through the face above.
template <class Source> class AppendMaterialOf : public AppendMaterial {
public:
    explicit AppendMaterialOf(boost::shared_ptr<Source> source) : source_(std::move(source)) {}
    void initialize() override { source_->initialize(); }
    boost::shared_ptr<WTQXSource> source() override { return source_; }

private:
    boost::shared_ptr<Source> source_;
};

// Makes the material of a dat file: (identification, identification from the dat file, absolute dat
// path, verbose, extended UMID).
typedef std::function<boost::shared_ptr<AppendMaterial>(WTQXProductIdentification const&, bool,
                                                        std::string const&, bool, bool)>
    AppendMaterialFactory;
