// Reading a whole MXF file front to back: the run-in before the header partition pack, then the
// structure (always validated), header metadata, index table segments and essence of each partition.
#pragma once

#include <wtqx/KLVHandler.h>
#include <wtqx/MXFStructureHandler.h>

#include <istream>

class MXFRunInSkipper {
public:
    explicit MXFRunInSkipper(ErrorHandler* handler = nullptr) : errorHandler_(handler) {}
    virtual ~MXFRunInSkipper();
    virtual void setErrorHandler(ErrorHandler* handler);
    // The run-in length; `in` then stands at the first byte of the first partition pack key. At most
    // `bound` bytes that are not part of a partial match of the key's first 11 bytes are skipped.
    virtual unsigned skip(std::istream& in, unsigned bound);

private:
    ErrorHandler* errorHandler_;
};

class MXFReader {
public:
    MXFReader();
    virtual ~MXFReader();
    virtual void setSkipRunIn(bool skip);
    virtual void setStructureHandler(MXFStructureHandler* handler);
    virtual void setMetadataHandler(KLVHandler* handler);
    virtual void setIndexHandler(KLVHandler* handler);
    virtual void setEssenceHandler(KLVHandler* handler);
    virtual void setErrorHandler(ErrorHandler* handler);
    virtual void read(std::istream& in);

private:
    bool skipRunIn_ = true;
    MXFStructureHandler* structureHandler_ = nullptr;
    KLVHandler* metadataHandler_ = nullptr;
    KLVHandler* indexHandler_ = nullptr;
    KLVHandler* essenceHandler_ = nullptr;
    ErrorHandler* errorHandler_ = nullptr;
};
