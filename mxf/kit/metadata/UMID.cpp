#include <wtqx/UMID.h>
#include <wtqx/util/assertion.h>

#include <uuid/uuid.h>

#include <cstring>

UMID::UMID() : kind_(basic), bytes_(32, 0) {
    generate(0x0F);
}

UMID::UMID(std::vector<unsigned char> const& bytes) : kind_(basic) {
    util::assertion_check(!bytes.empty(), "valid size");
    util::assertion_check(bytes.size() == 32 || bytes.size() == 64, "valid size");
    kind_ = bytes.size() == 64 ? extended : basic;
    bytes_ = bytes;
}

void UMID::generate(unsigned char materialType) {
    util::assertion_check(bytes_.size() >= 32, "valid size");
    static unsigned char const label[10] = {0x06, 0x0A, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x05, 0x01, 0x01};
    std::memcpy(bytes_.data(), label, sizeof label);
    bytes_[12] = kind_ == extended ? 0x33 : 0x13;
    bytes_[10] = materialType;
    bytes_[11] = 0x23;
    bytes_[13] = bytes_[14] = bytes_[15] = 0;
    uuid_t material;
    uuid_generate(material);
    std::memcpy(bytes_.data() + 16, material, 16);
}
