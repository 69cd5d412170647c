// Reading the generic container: the KLV elements of one essence container become edit units,
// system item elements and essence elements. Edit units are found by the recurrence of the
// stream's first element.
#pragma once

#include "KLVMemoryReader.h"
#include <wtqx/KLVHandler.h>
#include <wtqx/MXFGCHandlers.h>

#include <cstdint>
#include <memory>
#include <vector>

// Ignores every event; base of handlers that care about a few.
class DullMXFGCStructureHandler : public MXFGCStructureHandler {
public:
    ~DullMXFGCStructureHandler() override;
    void startEssence(unsigned long) override {}
    void endEssence() override {}
    void startEditUnit() override {}
    void endEditUnit() override {}
    void startSlice() override {}
    void endSlice() override {}
    void startCBEDelta(unsigned long) override {}
    void endCBEDelta() override {}
    void startVBEDelta(unsigned long) override {}
    void endVBEDelta() override {}
};

// On a memory reader's direct path (KLVMemoryReader::setDirectHandler) it takes every top-level
// element's events from the reader itself, and each item whose value lies in memory in one call.
class MXFGCSplitter : public KLVDirectHandler {
public:
    MXFGCSplitter();
    MXFGCSplitter(MXFGCStructureHandler* structure, MXFGCSystemHandler* system, MXFGCEssenceHandler* essence);
    ~MXFGCSplitter() override;

    void startStream(bool accurate) override;
    void endStream(bool aborted) override;
    void changeBERLengthForm(unsigned char form) override;
    bool startIndividualItem(KLVKey const& key, uint64_t length, char*& buffer) override;
    void endIndividualItem(KLVKey const& key) override;
    bool startLabel(KLVKey const& key) override;
    bool startUniversalSet(KLVKey const& key, uint64_t length) override;
    bool startLocalSet(KLVKey const& key, uint64_t length, LocalTagType tagType,
                       LocalLengthType lengthType) override;
    void endLocalSet(KLVKey const& key) override;
    bool startLocalItem(uint32_t tag, uint64_t length, char*& buffer) override;
    void endLocalItem(uint32_t tag) override;
    bool startFixedLengthPack(KLVKey const& key, uint64_t length, char*& buffer) override;
    void endFixedLengthPack(KLVKey const& key) override;
    bool startVariableLengthPack(KLVKey const& key, uint64_t length, LocalLengthType lengthType) override;
    void endVariableLengthPack(KLVKey const& key) override;
    bool startVariableLengthItem(uint64_t length, char*& buffer) override;
    void endVariableLengthItem() override;
    bool startWrapper(KLVKey const& key, uint64_t length, unsigned char wrapperType, char*& buffer) override;
    void value(char const* data, uint64_t size) override;
    // This class's own start, value and end events, in one.
    void individualItem(KLVKey const& key, uint64_t length, char const* value, End const& end) override;
    // A plain read: the bytes of a read of one or a few edit units, all in memory, checked in one
    // pass before any event (keys, lengths, bounds). Where they are system items (for a splitter
    // with no system handler, which wants none), fill and essence elements of the kinds the
    // is...Element questions know, at most MaxPlainElements of them, none an ending pack
    // (`endingPack`: the reader's test; null for none), for a splitter without an error handler, so
    // that no report could come of them, readPlain gives the structure and essence handlers what
    // the reader's events of those bytes on the direct path would have given them, from the
    // stream's start to its end (this class's startStream and endStream), without those events,
    // and returns true. Any other read it leaves to the events, having given nothing (false).
    bool readPlain(char const* bytes, std::size_t size, bool (*endingPack)(KLVKey const& key));
    static constexpr std::size_t MaxPlainElements = 32;

    virtual void setStructureHandler(MXFGCStructureHandler* handler);
    virtual MXFGCStructureHandler& getStructureHandler() const;
    virtual void setSystemHandler(MXFGCSystemHandler* handler);
    virtual MXFGCSystemHandler& getSystemHandler() const;
    virtual void setEssenceHandler(MXFGCEssenceHandler* handler);
    virtual MXFGCEssenceHandler& getEssenceHandler() const;
    virtual void setErrorHandler(ErrorHandler* handler);
    virtual bool isSystemElement(KLVKey const& key) const;
    virtual bool isEssenceElement(KLVKey const& key) const;
    virtual bool isPictureElement(KLVKey const& key) const;
    virtual bool isSoundElement(KLVKey const& key) const;
    virtual bool isDataElement(KLVKey const& key) const;
    virtual bool isCompoundElement(KLVKey const& key) const;

    // Longest element read into the splitter's own buffer; a longer one needs the handler's.
    static constexpr uint64_t MaxBufferedElement = 0xFFFFFF;

    // Memory for elements the handler offers none for, grown as needed, never cleared (every byte
    // handed on was read into it first). A reader that builds a splitter per request lends it one
    // that outlives the splitter, so a request allocates nothing.
    struct Buffer {
        std::unique_ptr<unsigned char[]> data;
        std::size_t size = 0;
    };
    void lendBuffer(Buffer* buffer) { internal_ = buffer ? buffer : &own_; }
    // For a reader that hands each value whole, from memory that lasts until the element's end: an
    // element the handler offers no memory for is passed on from there, not copied into the buffer
    // (values that come in chunks all the same are still gathered in it).
    void setInPlaceValues(bool inPlace) { inPlace_ = inPlace; }

protected:
    enum Kind { NoKind = -1, Picture = 0, Sound = 1, Data = 2, Compound = 3 };
    // An essence element's kind, as the is...Element questions answer it, asked in that order: a
    // splitter that answers those otherwise may answer this at once, the same way. Asked once an
    // element.
    virtual int essenceKind(KLVKey const& key) const;
    // The kind the standard's keys give (isEssenceElement of this class, then byte 12).
    static int standardKind(KLVKey const& key);

private:
    enum State { Idle, Started, InSystem, EssenceOnly, EssenceAfterSystem };

    // startStream's and endStream's work, made inline in a plain read's own frame.
    [[gnu::always_inline]] inline void openStream(bool accurate);
    [[gnu::always_inline]] inline void closeStream();
    // readPlain in two: the check of the bytes (which gives nothing), then what they give.
    [[gnu::always_inline]] inline bool planPlain(char const* bytes, std::size_t size,
                                                 bool (*endingPack)(KLVKey const& key));
    [[gnu::always_inline]] inline void takePlain();

    void boundary(KLVKey const& key);
    void boundaryAt(unsigned char const* key);
    void essenceElement(KLVKey const& key, unsigned char const* data, unsigned long length);
    template <bool MayBeFill> bool beginItem(KLVKey const& key, uint64_t length, char*& buffer);
    bool beginKind(KLVKey const& key, int kind, uint64_t length, char*& buffer);
    // What a plain read makes of an element: an essence kind, or one of these (the two system item
    // kinds just below the essence kinds and fill below them, so that one bound tells which a plan
    // keeps).
    enum PlainKind { PlainPack = -2, PlainSet = -3, PlainFill = -4, PlainRefused = -5 };
    int askPlainKind(KLVKey const& key, KLVElementKind kind, bool (*endingPack)(KLVKey const&));
    struct PlainKey;
    struct PlainStep {
        uint64_t length;
        unsigned head;
        int kind;
        unsigned char form;
    };
    static void noteLength(PlainKey& known, unsigned char first, std::size_t head);
    [[gnu::always_inline]] static inline bool knownKeyLength(PlainKey& known, unsigned char const* u,
                                                             unsigned char const* end, uint64_t& length,
                                                             std::size_t& head, unsigned char& form);
    [[gnu::noinline]] bool learnPlain(std::size_t place, unsigned char const* u, std::size_t rest,
                                      bool (*endingPack)(KLVKey const&), PlainStep& step);
    struct PlainElement;
    [[gnu::noinline]] void takePlainFrom(PlainElement const* at);
    [[gnu::noinline]] void takePlainRest(PlainElement const* at);
    [[gnu::noinline, gnu::cold]] void takenOther(KLVKey const& key, PlainElement const& e,
                                                 unsigned char* offered);
    [[gnu::noinline]] bool planOn(std::size_t place, unsigned char const* u, unsigned char const* end,
                                  PlainElement* e, unsigned char form, bool afterSystem,
                                  bool (*endingPack)(KLVKey const&));
    void itemWhole(bool taken, char* buffer, char const* value, uint64_t length);
    void itemValue(char const* data, uint64_t size);
    template <bool MayBeFill> void endItem(KLVKey const& key);
    [[gnu::cold, gnu::noinline]] void reportKey(util::uuid const& code, char const* text, KLVKey const& key);
    [[gnu::cold, gnu::noinline]] void reportLength(uint64_t length);
    bool startSystemElement(KLVKey const& key, char const* expected);
    void endSystemElement(int kind, KLVKey const& key, char const* expected);
    void report(bool warning, util::uuid const& code, std::string const& text);

    MXFGCStructureHandler* structure_ = nullptr;
    MXFGCSystemHandler* system_ = nullptr;
    MXFGCEssenceHandler* essence_ = nullptr;
    ErrorHandler* errorHandler_ = nullptr;
    State state_ = Idle;
    unsigned char form_ = 0x80;
    unsigned char lastForm_ = 0x80;
    bool hasFirstKey_ = false;
    KLVKey firstKey_;
    bool kinds_[4] = {};
    bool wanted_ = false;
    // The kind of the individual item started last (the one its end event is for).
    int kind_ = NoKind;
    unsigned char* handlerBuffer_ = nullptr;
    uint64_t capacity_ = 0;
    uint64_t received_ = 0;
    Buffer own_;
    Buffer* internal_ = &own_;
    bool inPlace_ = false;
    unsigned char const* inPlaceData_ = nullptr;
    // The plan of an edit unit: the keys of the elements of the plain reads before, by their place
    // in the read, with their plain kinds. The next edit unit's elements are nearly always the same
    // keys in the same order, and the questions that sort a key are calls; they answer the same
    // each time a key is asked (essenceKind's contract), and the whole key is matched, byte 7 too.
    // plainKnown_ of them are known, sorted with plainEnding_'s ending test. With each, the first
    // byte of the length its element had there last and how that byte reads the length: the length
    // is the 8-byte word from `from` (16 for the short form, 17 for a long one) shifted right by
    // `shift`, the key and length take `head` bytes, and the reader announces `form`. The next edit
    // unit's lengths nearly always have the same form; one that has another is read in full (and
    // noted for the place).
    struct PlainKey {
        uint64_t words[2];
        signed char kind;
        unsigned char lengthByte;
        unsigned char from;
        unsigned char shift;
        unsigned char head;
        unsigned char form;
    };
    PlainKey plainKeys_[MaxPlainElements];
    std::size_t plainKnown_ = 0;
    bool (*plainEnding_)(KLVKey const&) = nullptr;
    // The read planned last, for takePlain: its elements that a handler hears of, each with its key
    // where it lies, its length, the size of its key and length, its plain kind, the length form the
    // reader had announced last, and whether a system item came since the element before it that is
    // kept; and the form announced last in the whole read. Fill makes nothing of its events on the
    // direct path, and a system item nobody wants only the state it leaves, so without a structure
    // handler (which hears of their keys) only the essence elements are kept.
    struct PlainElement {
        char const* at;
        uint64_t length;
        unsigned char head;
        signed char kind;
        unsigned char form;
        bool afterSystem;
    };
    // Beside the plan's keys, ahead of the elements, so that a read of a few elements touches
    // their lines and no other.
    std::size_t plainCount_ = 0;
    unsigned char plainForm_ = 0;
    PlainElement plain_[MaxPlainElements];
    MXFGCLocalItems localItems_;
    std::vector<unsigned char> packBytes_;
    std::vector<std::vector<unsigned char>> packItems_;
    std::vector<unsigned char>* target_ = nullptr;
};
