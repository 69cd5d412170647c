// The test programs' CreateJ4AvioLib: the card emulation behind the current script.
#include "ScriptedCard.h"

scripted_card::Script*& scripted_card::current() {
    static Script* script = nullptr;
    return script;
}

__attribute__((visibility("default"))) boost::shared_ptr<J4Avio::IJ4AvioLib>
CreateJ4AvioLib(int videoFormat) {
    // Static because ScriptedLib keeps a plain pointer to its script, which must outlive it.
    // Libraries created with no current script share this one, so its records add up.
    static scripted_card::Script fallback;
    scripted_card::Script* s = scripted_card::current() ? scripted_card::current() : &fallback;
    ++s->creates;
    s->createdFormat = videoFormat;
    return boost::shared_ptr<J4Avio::IJ4AvioLib>(new scripted_card::ScriptedLib(videoFormat, s));
}
