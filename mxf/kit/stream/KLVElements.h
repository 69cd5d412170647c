// The element classes of the reader, one per kind of key.
#pragma once

#include <wtqx/KLVElement.h>

class KLVIndividualItem : public KLVElement {
public:
    using KLVElement::KLVElement;
    void parse() override;
};

class KLVFixedLengthPack : public KLVElement {
public:
    using KLVElement::KLVElement;
    void parse() override;
};

class KLVLabel : public KLVElement {
public:
    using KLVElement::KLVElement;
    void parse() override;
};

class KLVWrapper : public KLVElement {
public:
    using KLVElement::KLVElement;
    void parse() override;
    unsigned char getWrapperType() const;
};

class KLVUniversalSet : public KLVElement {
public:
    using KLVElement::KLVElement;
    void parse() override;
};

class KLVLocalSet : public KLVElement {
public:
    using KLVElement::KLVElement;
    void parse() override;
    LocalTagType getTagType() const;
    LocalLengthType getLengthType() const;
};

class KLVVariableLengthPack : public KLVElement {
public:
    using KLVElement::KLVElement;
    void parse() override;
    LocalLengthType getLengthType() const;
};
