#include "CaptureGammaLabels.h"

#include "ClassicStreams.h"

#include <wtqx/util/assertion.h>

#include <boost/multi_index/member.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index/tag.hpp>
#include <boost/multi_index_container.hpp>

#include <cctype>
#include <iomanip>
#include <vector>

namespace nrt {

namespace {

struct Row {
    Label label;
    std::string text;
};

// Bytes 0-6, then 8-15, as unsigned bytes.
struct LabelLess {
    bool operator()(Label const& a, Label const& b) const {
        for (std::size_t i = 0; i < 16; ++i) {
            if (i == 7)
                continue;
            if (a[i] != b[i])
                return a[i] < b[i];
        }
        return false;
    }
};

struct ByLabel {};
struct ByText {};

typedef boost::multi_index_container<
    Row,
    boost::multi_index::indexed_by<
        boost::multi_index::ordered_unique<boost::multi_index::tag<ByLabel>,
                                           boost::multi_index::member<Row, Label, &Row::label>, LabelLess>,
        boost::multi_index::ordered_unique<boost::multi_index::tag<ByText>,
                                           boost::multi_index::member<Row, std::string, &Row::text>>>>
    Table;

Table buildTable() {
    std::vector<Row> rows = {
        {{0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01, 0x04, 0x01, 0x01, 0x01, 0x01, 0x02, 0x00, 0x00},
         "ITU-R BT.709-5"},
        {{0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01, 0x04, 0x01, 0x01, 0x01, 0x01, 0x03, 0x00, 0x00},
         "SMPTE240M"},
        {{0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x06, 0x04, 0x01, 0x01, 0x01, 0x01, 0x06, 0x00, 0x00},
         "SceneLinear"},
    };
    // Our own curves, in the organisationally registered private range.
    for (std::uint8_t i = 1; i <= 20; ++i) {
        rows.push_back(
            {{0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x0C, 0x0E, 0x7E, 0x01, 0x01, 0x01, i, 0x00, 0x00},
             "CameraGamma" + std::to_string(i)});
        rows.push_back(
            {{0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x0C, 0x0E, 0x7E, 0x01, 0x01, 0x02, i, 0x00, 0x00},
             "MonitoringCurve" + std::to_string(i)});
    }
    Table table;
    for (auto const& row : rows)
        table.insert(row); // a repeated label or text is not added
    return table;
}

// Built on first use, so no other static's construction order matters.
Table const& table() {
    static Table const built = buildTable();
    return built;
}

// Built when the library is loaded, before any coder or parser can run.
struct LoadTable {
    LoadTable() { table(); }
} const loadTable;

} // namespace

std::string formatLabel(Label const& label) {
    auto const& byLabel = table().get<ByLabel>();
    auto const found = byLabel.find(label);
    if (found != byLabel.end())
        return found->text;
    zentalib::ostringstream_classic out;
    out << std::hex << std::uppercase << std::setfill('0');
    for (std::uint8_t b : label)
        out << std::setw(2) << unsigned(b);
    return out.str();
}

Label readLabel(std::string const& text) {
    auto const& byText = table().get<ByText>();
    auto const found = byText.find(text);
    if (found != byText.end())
        return found->label;
    Label label{};
    bool valid = text.size() >= 32;
    for (std::size_t i = 0; valid && i < 16; ++i) {
        char const hi = text[2 * i], lo = text[2 * i + 1];
        valid =
            std::isxdigit(static_cast<unsigned char>(hi)) && std::isxdigit(static_cast<unsigned char>(lo));
        if (valid)
            label[i] = static_cast<std::uint8_t>(std::stoul(text.substr(2 * i, 2), nullptr, 16));
    }
    util::assertion_check(valid, "valid label");
    return label;
}

std::size_t captureGammaLabelCount() {
    return table().size();
}

} // namespace nrt
