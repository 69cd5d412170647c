// Header metadata in coded form: a primer and local sets keyed by property key.
//
// A sender calls startMetadata, primer (once), then for each set wantsPrimedSet and, when that
// returns true, primedSet, and finally endMetadata.
#pragma once

#include <wtqx/Export.h>
#include <wtqx/KLVKey.h>

#include <map>
#include <utility>
#include <vector>

typedef std::pair<unsigned short, KLVKey> MXFPrimerEntry;
typedef std::vector<MXFPrimerEntry> MXFPrimer;

// One local set with every local tag already replaced by its property key; values as raw bytes.
struct WTQX_API MXFPrimedSet {
    KLVKey key;
    std::map<KLVKey, std::vector<unsigned char>> properties;
};

class WTQX_API MXFMetadataHandler {
public:
    virtual ~MXFMetadataHandler();
    virtual void startMetadata() = 0;
    virtual void endMetadata() = 0;
    virtual void primer(MXFPrimer const& entries) = 0;
    virtual bool wantsPrimedSet(KLVKey const& setKey, unsigned long length) = 0;
    virtual void primedSet(MXFPrimedSet const& set) = 0;
};
