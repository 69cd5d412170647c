// The kit's sequential reader: one MXF stream from where it stands to its end, handed to the handlers
// the caller registered. With an error handler, findings about the file go to it and every exception
// that leaves read is first reported there as a fatal error, then passed on unchanged.
#pragma once

#include <wtqx/Export.h>
#include <wtqx/KLVKey.h>
#include <wtqx/WTQXWriter.h>

#include <boost/shared_ptr.hpp>

#include <istream>

class ErrorHandler;
class MXFMetadataFactory;
class MXFStructureHandler;
class MXFIndexHandler;
class MXFGCStructureHandler;
class MXFSDTICPSystemHandler;
class MXFZKProxySystemHandler;
class MXFGCEssenceHandler;

// Classifies essence element keys the kit does not know itself; the kit has no implementation.
class WTQX_API EssenceKeyClassifier {
public:
    virtual ~EssenceKeyClassifier();
    virtual bool isEssenceElement(KLVKey const& key) = 0;
    virtual bool isPictureElement(KLVKey const& key) = 0;
    virtual bool isSoundElement(KLVKey const& key) = 0;
    virtual bool isDataElement(KLVKey const& key) = 0;
    virtual bool isCompoundElement(KLVKey const& key) = 0;
};

// An empty slot skips that kind of content. read builds a fresh parsing chain from the handlers held
// at that moment and starts wherever the stream stands.
class WTQX_API WTQXReader {
public:
    virtual ~WTQXReader();
    virtual void setMetadataFactory(boost::shared_ptr<MXFMetadataFactory> factory) = 0;
    virtual void setEssenceKeyClassifier(boost::shared_ptr<EssenceKeyClassifier> classifier) = 0;
    virtual void setStructureHandler(boost::shared_ptr<MXFStructureHandler> handler) = 0;
    virtual void setMetadataHandler(boost::shared_ptr<WTQXMetadataHandler> handler) = 0;
    virtual void setIndexHandler(boost::shared_ptr<MXFIndexHandler> handler) = 0;
    virtual void setGCStructureHandler(boost::shared_ptr<MXFGCStructureHandler> handler) = 0;
    virtual void setSDTICPSystemHandler(boost::shared_ptr<MXFSDTICPSystemHandler> handler) = 0;
    virtual void setZKProxySystemHandler(boost::shared_ptr<MXFZKProxySystemHandler> handler) = 0;
    virtual void setGCEssenceHandler(boost::shared_ptr<MXFGCEssenceHandler> handler) = 0;
    virtual void setErrorHandler(boost::shared_ptr<ErrorHandler> handler) = 0;
    virtual void read() = 0;
};

WTQX_API boost::shared_ptr<WTQXReader> createWTQXReader(boost::shared_ptr<std::istream> in);
