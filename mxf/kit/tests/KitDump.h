// The kit's own reading of a file, printed in the line format of the independent reader st377.py,
// so the two can be compared as text.
#pragma once

#include <wtqx/KLVCoding.h>
#include "KLVReader.h"
#include <fixtures/mxf/KitTestSupport.h>
#include <wtqx/MXFMetadataCoder.h>
#include "StreamLabels.h"

#include <fstream>

namespace kittest {

class DumpHandler : public DullKLVHandler {
public:
    std::vector<std::string> out;

    void setLocator(Locator const& l) override { locator_ = &l; }
    void changeBERLengthForm(unsigned char form) override { form_ = form; }
    bool startIndividualItem(KLVKey const& k, uint64_t l, char*&) override { return top(k, l, false); }
    void endIndividualItem(KLVKey const&) override { --depth_; }
    bool startLabel(KLVKey const& k) override {
        // A label has no length field, so the 16 key bytes alone are taken off the position, and
        // the line carries "-- 0" where other elements show the length form and length.
        if (depth_++ == 0)
            out.push_back("E " + std::to_string(offset() - 16) + " " + k.toString() + " -- 0");
        return false;
    }
    void endLabel(KLVKey const&) override { --depth_; }
    bool startUniversalSet(KLVKey const& k, uint64_t l) override { return top(k, l, false); }
    void endUniversalSet(KLVKey const&) override { --depth_; }
    bool startFixedLengthPack(KLVKey const& k, uint64_t l, char*&) override {
        top(k, l, false);
        // The primer pack is the one fixed-length pack whose value is wanted; for the others the
        // false result declines it.
        primer_ = k == labels::PrimerPackKey;
        bytes_.clear();
        return primer_;
    }
    void endFixedLengthPack(KLVKey const&) override {
        --depth_;
        if (!primer_)
            return;
        primer_ = false;
        // The value starts with two big-endian 32-bit numbers, the entry count and the entry size.
        // Each entry is a two-byte tag followed by a 16-byte key.
        uint32_t const count = be(0, 4), size = be(4, 4);
        for (uint32_t i = 0; i < count && 8 + (i + 1) * uint64_t(size) <= bytes_.size(); ++i) {
            std::size_t const at = 8 + i * size;
            char tag[8];
            std::snprintf(tag, sizeof tag, "%04X", be(at, 2));
            KLVKey k;
            std::memcpy(k.data(), bytes_.data() + at + 2, 16);
            out.push_back(std::string("P ") + tag + " " + k.toString());
        }
    }
    bool startVariableLengthPack(KLVKey const& k, uint64_t l, LocalLengthType) override {
        return top(k, l, false);
    }
    void endVariableLengthPack(KLVKey const&) override { --depth_; }
    bool startWrapper(KLVKey const& k, uint64_t l, unsigned char, char*&) override {
        return top(k, l, false);
    }
    void endWrapper(KLVKey const&) override { --depth_; }
    bool startLocalSet(KLVKey const& k, uint64_t l, LocalTagType, LocalLengthType) override {
        // The sixth key byte tells how a set codes its tags and lengths. Sets other than these two
        // kinds keep their E line but get no S line, and their items are declined.
        bool const twoByteTags = k[5] == 0x53 || k[5] == 0x13;
        // The callback comes after key and length are read. With a four-byte length field and the
        // position at 1020, the set starts at 1020 - 16 - 4 = 1000.
        std::streamoff const start = offset() - 16 - getBERLengthSize(form_);
        top(k, l, false);
        if (twoByteTags)
            out.push_back("S " + std::to_string(start) + " " + k.toString() + " " + std::to_string(l));
        return twoByteTags;
    }
    void endLocalSet(KLVKey const&) override { --depth_; }
    bool startLocalItem(uint32_t tag, uint64_t l, char*&) override {
        // Tag and length wait here until endLocalItem, because the line also needs the checksum of
        // the whole value.
        tag_ = tag;
        length_ = l;
        bytes_.clear();
        return true;
    }
    void endLocalItem(uint32_t) override {
        char line[64];
        std::snprintf(line, sizeof line, "I %04X %llu %08X", tag_, static_cast<unsigned long long>(length_),
                      crc32(bytes_.data(), bytes_.size()));
        out.push_back(line);
    }
    // Appends, so a value handed over in several pieces ends up whole.
    void value(char const* d, uint64_t n) override { bytes_.insert(bytes_.end(), d, d + n); }

private:
    std::streamoff offset() const { return std::streamoff(locator_->getPosition()); }
    bool top(KLVKey const& k, uint64_t l, bool accept) {
        if (depth_++ == 0)
            out.push_back("E " + std::to_string(offset() - 16 - getBERLengthSize(form_)) + " " +
                          k.toString() + " " + hexByte(form_) + " " + std::to_string(l));
        return accept;
    }
    // Reads up to n bytes as a big-endian number: 00 00 00 12 gives 18. Bytes past the end of
    // bytes_ are left out.
    uint32_t be(std::size_t at, unsigned n) const {
        uint32_t v = 0;
        for (unsigned i = 0; i < n && at + i < bytes_.size(); ++i)
            v = (v << 8) | bytes_[at + i];
        return v;
    }

    Locator const* locator_ = nullptr;
    unsigned char form_ = 0x80;
    int depth_ = 0;
    bool primer_ = false;
    uint32_t tag_ = 0;
    uint64_t length_ = 0;
    std::vector<unsigned char> bytes_;
};

inline std::string readFile(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::vector<std::string> kitDump(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    DumpHandler dump;
    GenericKLVReader(&dump).read(in);
    return dump.out;
}

// Puts the interpreter and the script in front of the arguments. A non-zero exit status fails the
// calling test, but the lines are still returned.
inline std::vector<std::string> st377(std::vector<std::string> args) {
    args.insert(args.begin(), {MXFKIT_PYTHON, MXFKIT_ST377});
    int status = -1;
    std::vector<std::string> out = lines(runProgram(args, &status));
    EXPECT_EQ(status, 0) << "st377.py failed";
    return out;
}

// Keeps the lines whose first letter occurs in kinds, in their order: "ES" keeps the E and S
// lines.
inline std::vector<std::string> only(std::vector<std::string> const& all, std::string const& kinds) {
    std::vector<std::string> out;
    for (auto const& l : all)
        if (!l.empty() && kinds.find(l[0]) != std::string::npos)
            out.push_back(l);
    return out;
}

} // namespace kittest
