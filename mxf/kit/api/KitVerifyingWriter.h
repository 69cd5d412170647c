// The verifying writer: the kit's writer whose generic MXF writer sends its elements either to its
// own KLV writer or to a verifying handler reading the same stream.
#pragma once

#include "KitWriter.h"
#include <wtqx/KLVFilter.h>

#include <wtqx/VerifyingKLVHandler.h>
#include <wtqx/VerifyingWTQXWriter.h>

#include <boost/shared_ptr.hpp>

#include <iostream>

// In front of the verifying handler: the BER length form the elements announce also reaches the
// writer's own KLV writer, so that it writes in that form once verification is off.
class VerifyingFormForwarder : public DullKLVFilter {
public:
    VerifyingFormForwarder(KLVHandler* verifier, KLVHandler* writer)
        : DullKLVFilter(verifier), writer_(writer) {}
    ~VerifyingFormForwarder() override;
    void changeBERLengthForm(unsigned char form) override;

private:
    KLVHandler* writer_;
};

class VerifyingWTQXWriterImpl : public VerifyingWTQXWriter {
public:
    // The stream is the one the inner writer writes to; the inner writer keeps it alive.
    VerifyingWTQXWriterImpl(boost::shared_ptr<WTQXWriterImpl> inner, std::iostream& stream);
    ~VerifyingWTQXWriterImpl() override;
    void setMetadataFactory(boost::shared_ptr<MXFMetadataFactory> factory) override;
    void setIndexSegmentAlignment(unsigned int alignment) override;
    MXFStructureHandler& getStructureHandler() override;
    WTQXMetadataHandler& getMetadataHandler() override;
    MXFIndexHandler& getIndexHandler() override;
    Locator const& getEssenceLocator(unsigned int bodySID) override;
    MXFGCStructureHandler& getGCStructureHandler() override;
    MXFSDTICPSystemHandler& getSDTICPSystemHandler() override;
    MXFZKProxySystemHandler& getZKProxySystemHandler() override;
    MXFGCEssenceHandler& getGCEssenceHandler() override;
    void setVerifying(bool on) override;

private:
    boost::shared_ptr<WTQXWriterImpl> inner_;
    std::iostream& stream_;
    VerifyingKLVHandler verifier_;
    VerifyingFormForwarder forwarder_;
    bool verifying_ = false;
};
