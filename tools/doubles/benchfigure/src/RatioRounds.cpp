#include <benchfigure/RatioRounds.h>

#include <algorithm>
#include <cstdio>

namespace benchfigure {

namespace {
std::string format(const char* pattern, double a, double b = 0, double c = 0) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

// What the table shows is what is judged: a ratio printed as 1.20 meets ">= 1.20".
double shown(double ratio) {
    return std::stod(format("%.2f", ratio));
}
} // namespace

bool Goal::metBy(double ratio) const {
    return kind == Kind::AtLeast ? shown(ratio) >= value : shown(ratio) <= value;
}

std::string Goal::text() const {
    return (kind == Kind::AtLeast ? ">= " : "<= ") + format("%.2f", value);
}

Spread Spread::of(std::vector<double> values) {
    Spread s;
    s.count = values.size();
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    auto at = [&](double p) {
        const double x = p * static_cast<double>(values.size() - 1);
        const size_t i = static_cast<size_t>(x);
        const double f = x - static_cast<double>(i);
        return i + 1 < values.size() ? values[i] + f * (values[i + 1] - values[i]) : values[i];
    };
    s.lower = at(0.25);
    s.median = at(0.5);
    s.upper = at(0.75);
    return s;
}

void RatioRounds::add(double ours, double peer) {
    mOurs.push_back(ours);
    mPeer.push_back(peer);
    mRatios.push_back(peer != 0 ? ours / peer : 0);
}

bool RatioRounds::met() const {
    if (mRatios.empty())
        return false;
    const Spread r = mJudged == Judged::Ratio ? ratio() : Spread::of(mOurs);
    return mGoal.metBy(r.median) && mGoal.metBy(mGoal.kind == Goal::Kind::AtLeast ? r.lower : r.upper);
}

std::string RatioRounds::oursText(int decimals) const {
    const Spread o = Spread::of(mOurs);
    char text[96];
    std::snprintf(text, sizeof text, "%.*f [%.*f-%.*f]", decimals, o.median, decimals, o.lower, decimals, o.upper);
    return text;
}

std::string RatioRounds::ratioText() const {
    const Spread r = ratio();
    return format("%.2f [%.2f-%.2f]", r.median, r.lower, r.upper);
}

std::string RatioRounds::line(const std::string& what, int decimals) const {
    char number[2][64];
    std::snprintf(number[0], sizeof number[0], "%.*f", decimals, ours());
    std::snprintf(number[1], sizeof number[1], "%.*f", decimals, peer());
    const std::string oursField = mJudged == Judged::Ours ? oursText(decimals) : number[0];
    return "figure\t" + what + "\t" + oursField + "\t" + number[1] + "\t" + ratioText() + "\t" + mGoal.text() +
           "\t" + (met() ? "met" : "MISSED");
}

void RatioRounds::print(const std::string& what, int decimals) const {
    std::printf("%s\n", line(what, decimals).c_str());
    std::fflush(stdout);
}

} // namespace benchfigure
