// An SMPTE 330 unique material identifier: basic (32 bytes) or extended (64 bytes).
#pragma once

#include <wtqx/Export.h>

#include <vector>

class WTQX_API UMID {
public:
    enum Kind { basic = 0, extended = 1 };

    // A basic UMID with a fresh material number and material type 0x0F.
    UMID();
    // Takes the kind from the length, which must be 32 or 64 ("valid size").
    explicit UMID(std::vector<unsigned char> const& bytes);

    // Fills bytes 0 to 31: label, material type, creation method 0x23, length, instance 0 and a new
    // random material number; bytes 32 to 63 of an extended UMID stay as they are.
    void generate(unsigned char materialType);

    int getKind() const { return kind_; }
    std::vector<unsigned char> const& getBytes() const { return bytes_; }

    bool operator==(UMID const& o) const { return kind_ == o.kind_ && bytes_ == o.bytes_; }
    bool operator!=(UMID const& o) const { return !(*this == o); }

private:
    int kind_;
    std::vector<unsigned char> bytes_;
};
