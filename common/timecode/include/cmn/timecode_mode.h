// Timecode modes: frame count <-> BCD timecode arithmetic, validity and the text and 9-pin forms, one
// immutable shared object per rate.
#pragma once

#include <string>

#include <cmn/bcd_tc.h>

namespace cmn {

// The one shared object of mode class T (one of the seven below). Created on first use, safe against
// concurrent first calls, destroyed at exit. Instantiated only inside the library, so every user shares
// the same seven objects and nobody else can make one.
template <class T> T const* instance();

class timecode_mode {
public:
    int const fps; // nominal frames per second

    virtual ~timecode_mode();

    timecode_mode(timecode_mode const&) = delete;
    timecode_mode& operator=(timecode_mode const&) = delete;

    virtual int get_day() const;      // frames in 24 hours
    virtual int get_half_day() const; // frames in 12 hours
    virtual bool get_drop() const;
    virtual bool is_valid_tc(bcd_tc const& tc) const;
    // Counts outside the day wrap into it.
    virtual bcd_tc frame_to_tc(int const& frame) const;
    // Does not validate tc.
    virtual int tc_to_frame(bcd_tc const& tc) const;

    virtual bcd_tc frame_to_tc9pin(int const& frame) const;
    virtual int tc9pin_to_frame(bcd_tc const& tc) const;
    virtual std::string frame_to_string(int const& frame) const;
    virtual int string_to_frame(std::string const& text) const;
    virtual std::string frame_to_smpte(int const& frame) const;
    virtual int smpte_to_frame(std::string const& text) const;
    virtual bcd_tc tc_to_tc9pin(bcd_tc const& tc) const;
    virtual bcd_tc tc9pin_to_tc(bcd_tc const& tc) const;
    virtual std::string tc_to_string(bcd_tc const& tc) const;
    virtual bcd_tc string_to_tc(std::string const& text) const;
    virtual std::string tc_to_smpte(bcd_tc const& tc) const;
    virtual bcd_tc smpte_to_tc(std::string const& text) const;
    virtual std::string tc9pin_to_string(bcd_tc const& tc) const;
    virtual bcd_tc string_to_tc9pin(std::string const& text) const;

    // Into [0, day).
    int normalize(int n) const;
    // Into [-half day, half day): the nearest offset from midnight.
    int normalize_sign(int n) const;

protected:
    explicit timecode_mode(int const& fps);
};

class timecode_mode_24 : public timecode_mode {
    template <class T> friend T const* instance();
    timecode_mode_24();
};

class timecode_mode_25 : public timecode_mode {
    template <class T> friend T const* instance();
    timecode_mode_25();
};

class timecode_mode_30 : public timecode_mode {
    template <class T> friend T const* instance();
    timecode_mode_30();
};

// 50 and 60 carry the frame number in half steps in the 9-pin form, with a flag for the odd frame.
class timecode_mode_50 : public timecode_mode {
public:
    bcd_tc tc_to_tc9pin(bcd_tc const& tc) const override;
    bcd_tc tc9pin_to_tc(bcd_tc const& tc) const override;
    std::string tc9pin_to_string(bcd_tc const& tc) const override;
    bcd_tc string_to_tc9pin(std::string const& text) const override;

private:
    template <class T> friend T const* instance();
    timecode_mode_50();
};

class timecode_mode_60 : public timecode_mode {
public:
    bcd_tc tc_to_tc9pin(bcd_tc const& tc) const override;
    bcd_tc tc9pin_to_tc(bcd_tc const& tc) const override;
    std::string tc9pin_to_string(bcd_tc const& tc) const override;
    bcd_tc string_to_tc9pin(std::string const& text) const override;

private:
    template <class T> friend T const* instance();
    timecode_mode_60();
};

class timecode_mode_30_drop : public timecode_mode {
public:
    int get_day() const override;
    int get_half_day() const override;
    bool get_drop() const override;
    bool is_valid_tc(bcd_tc const& tc) const override;
    bcd_tc frame_to_tc(int const& frame) const override;
    int tc_to_frame(bcd_tc const& tc) const override;
    bcd_tc tc_to_tc9pin(bcd_tc const& tc) const override;
    bcd_tc tc9pin_to_tc(bcd_tc const& tc) const override;
    std::string tc_to_string(bcd_tc const& tc) const override;
    bcd_tc string_to_tc(std::string const& text) const override;
    std::string tc_to_smpte(bcd_tc const& tc) const override;
    bcd_tc smpte_to_tc(std::string const& text) const override;

private:
    template <class T> friend T const* instance();
    timecode_mode_30_drop();
};

class timecode_mode_60_drop : public timecode_mode {
public:
    int get_day() const override;
    int get_half_day() const override;
    bool get_drop() const override;
    bool is_valid_tc(bcd_tc const& tc) const override;
    bcd_tc frame_to_tc(int const& frame) const override;
    int tc_to_frame(bcd_tc const& tc) const override;
    bcd_tc tc_to_tc9pin(bcd_tc const& tc) const override;
    bcd_tc tc9pin_to_tc(bcd_tc const& tc) const override;
    std::string tc_to_string(bcd_tc const& tc) const override;
    bcd_tc string_to_tc(std::string const& text) const override;
    std::string tc_to_smpte(bcd_tc const& tc) const override;
    bcd_tc smpte_to_tc(std::string const& text) const override;
    std::string tc9pin_to_string(bcd_tc const& tc) const override;
    bcd_tc string_to_tc9pin(std::string const& text) const override;

private:
    template <class T> friend T const* instance();
    timecode_mode_60_drop();
};

} // namespace cmn
