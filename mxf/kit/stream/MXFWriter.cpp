#include "MXFWriter.h"

MXFMuxer::MXFMuxer()
    : monitor_(new KLVMonitor()), essenceFilter_(new KLVStreamFilter(monitor_.get())),
      headerPadder_(new KLVStreamPadder(essenceFilter_.get())),
      indexPadder_(new KLVStreamPadder(essenceFilter_.get())),
      structureCoder_(new MXFStructureCoder(*monitor_, *headerPadder_, *indexPadder_)) {}

MXFMuxer::MXFMuxer(KLVHandler* target) : MXFMuxer() {
    setTarget(target);
}

MXFMuxer::~MXFMuxer() {
    structureCoder_.reset();
    indexPadder_.reset();
    headerPadder_.reset();
    essenceFilter_.reset();
    monitor_.reset();
}

void MXFMuxer::setTarget(KLVHandler* target) {
    monitor_->setHandler(target);
}

KLVHandler* MXFMuxer::getTarget() {
    return &monitor_->getHandler();
}

MXFStructureHandler* MXFMuxer::getStructureHandler() {
    return structureCoder_.get();
}

KLVHandler* MXFMuxer::getMetadataHandler() {
    return headerPadder_.get();
}

KLVHandler* MXFMuxer::getIndexHandler() {
    return indexPadder_.get();
}

KLVHandler* MXFMuxer::getEssenceHandler() {
    return essenceFilter_.get();
}

MXFWriter::MXFWriter(std::ostream& out) : muxer_(new MXFMuxer()), writer_(new GenericKLVWriter(out)) {
    muxer_->setTarget(writer_.get());
}

MXFWriter::~MXFWriter() {
    writer_.reset();
    muxer_.reset();
}

MXFStructureHandler* MXFWriter::getStructureHandler() {
    return muxer_->getStructureHandler();
}

KLVHandler* MXFWriter::getMetadataHandler() {
    return muxer_->getMetadataHandler();
}

KLVHandler* MXFWriter::getIndexHandler() {
    return muxer_->getIndexHandler();
}

KLVHandler* MXFWriter::getEssenceHandler() {
    return muxer_->getEssenceHandler();
}

void MXFWriter::setTarget(KLVHandler* target) {
    muxer_->setTarget(target);
}

void MXFWriter::resetTarget() {
    muxer_->setTarget(writer_.get());
}

KLVHandler* MXFWriter::getTarget() {
    return muxer_->getTarget();
}
