// The description-file grammar: entries, comments, sections, backtracking, the progress rule and
// variable substitution; a pipe as input.
#include "SpliceTestSupport.h"

#include <mxfsplice/DataFileReader.h>

#include <gtest/gtest.h>

#include <ext/stdio_filebuf.h>

#include <sstream>
#include <unistd.h>

namespace {

using namespace splicetest;

// Turns each callback into a line of text, so that a test can compare the whole sequence, order
// included, with one vector. The end of a section carries no name; which section it closes follows
// from its position.
class Recorder : public util::DataFileHandler {
public:
    std::vector<std::string> calls;
    void startSection(std::string const& name) override { calls.push_back("start(" + name + ")"); }
    void endSection() override { calls.push_back("end"); }
    void entry(std::string const& name, std::string const& value) override {
        calls.push_back("entry(" + name + "," + value + ")");
    }
};

// What a run of the reader left behind. The three parts are independent: a run that fails keeps
// the callbacks and results that came before the failure.
struct Read {
    std::vector<std::string> calls;
    std::vector<bool> results; // of each readSection call until it returned false or failed
    std::string failure;
};

// Calls readSection() until it returns false or fails. maxCalls bounds the loop, so a reader that
// kept returning true without moving on would show up as ten results instead of hanging the test.
Read readAll(std::string const& text, bool resolve = true, int maxCalls = 10) {
    auto reader = util::createDataFileReader(resolve);
    auto handler = boost::make_shared<Recorder>();
    reader->setHandler(handler);
    reader->setStream(boost::make_shared<std::istringstream>(text));
    Read r;
    // The lambda writes into r by reference, so the results gathered before a failure survive it.
    // The failing call adds none: {true} together with a failure text means that the second call
    // failed.
    r.failure = failureOf([&] {
        for (int i = 0; i < maxCalls; ++i) {
            bool const more = reader->readSection();
            r.results.push_back(more);
            if (!more)
                break;
        }
    });
    // Copied after the loop, also when it failed, because callbacks made before a failure are not
    // taken back.
    r.calls = handler->calls;
    return r;
}

// One input with everything it should cause. failure is "" when the input is valid, otherwise the
// bare condition, which the test wraps with assertion(). name becomes part of the GoogleTest name,
// so it must be unique and made of letters, digits or underscores.
struct GrammarCase {
    char const* name;
    char const* text;
    std::vector<std::string> calls;
    std::vector<bool> results;
    char const* failure;
};

class Grammar : public ::testing::TestWithParam<GrammarCase> {};

// Compares callbacks, results and failure separately, because an input can produce valid callbacks
// and still fail further on.
TEST_P(Grammar, CallsResultsAndFailure) {
    testing_support::TempRootGuard root;
    GrammarCase const& c = GetParam();
    Read const r = readAll(c.text);
    EXPECT_EQ(r.calls, c.calls);
    EXPECT_EQ(r.results, c.results);
    EXPECT_EQ(r.failure, c.failure[0] ? assertion(c.failure) : "");
}

// The results show when a call stops. Entries are taken together, so "a=1\n" needs one call and
// gives {false}. A section ends its call, and true means that input is left. In EntriesThenSection
// the first call reads x=1 and the comment, the second reads section A, and the line end after "}"
// is still there, so a third call returns false without a callback. Where a line fits no rule, the
// same failure text appears wherever it stands, but the callbacks already made differ.
INSTANTIATE_TEST_SUITE_P(
    Lines, Grammar,
    ::testing::Values(
        GrammarCase{"BlanksAroundEqualsDropped", "a = 1", {"entry(a,1)"}, {false}, ""},
        GrammarCase{"TrailingBlanksKept", "a=1   ", {"entry(a,1   )"}, {false}, ""},
        GrammarCase{"LeadingBlanksAndTab", "  a=1\nb=\t2\n", {"entry(a,1)", "entry(b,2)"}, {false}, ""},
        GrammarCase{"HashInValue", "a=x # y\n", {"entry(a,x # y)"}, {false}, ""},
        GrammarCase{"CommentLine", "  # note\na=1\n", {"entry(a,1)"}, {false}, ""},
        GrammarCase{"EmptyValue", "a=\n", {"entry(a,)"}, {false}, ""},
        GrammarCase{
            "LineEndsCrLfAndCr", "a=1\r\nb=2\rc=3", {"entry(a,1)", "entry(b,2)", "entry(c,3)"}, {false}, ""},
        GrammarCase{"DigitFirstAsFirstLine", "9a=1\n", {}, {}, "data file parsing succeeded"},
        GrammarCase{"DigitFirstAfterValidLines",
                    "a=1\n9a=1\n",
                    {"entry(a,1)"},
                    {true},
                    "data file parsing succeeded"},
        GrammarCase{"ExtraEmptyLineLeftForTheNextCall", "a=1\n\n", {"entry(a,1)"}, {true, false}, ""},
        GrammarCase{"NameWithoutEquals", "a 1\n", {}, {}, "data file parsing succeeded"},
        GrammarCase{"BracketWithoutName", "[ ]\n{\n}\n", {}, {}, "data file parsing succeeded"},
        GrammarCase{"BlanksInsideBrackets", "[ S ]\n{\n}\n", {}, {}, "data file parsing succeeded"},
        // The header's action fired before "{" was missed; it stands.
        GrammarCase{"HeaderWithoutBrace", "[S]\nx=1\n", {"start(S)"}, {}, "data file parsing succeeded"},
        GrammarCase{"SectionWithoutClosingBrace",
                    "[S]\n{\nx=1\n",
                    {"start(S)", "entry(x,1)"},
                    {},
                    "data file parsing succeeded"},
        GrammarCase{"NestedSectionsInOneCall",
                    "[S]\n{\n  x=1\n  [T] { y=2\n }\n}",
                    {"start(S)", "entry(x,1)", "start(T)", "entry(y,2)", "end", "end"},
                    {false},
                    ""},
        GrammarCase{"OneSectionPerCall",
                    "[A]\n{\na=1\n}\n[B] {\nb=2\n}",
                    {"start(A)", "entry(a,1)", "end", "start(B)", "entry(b,2)", "end"},
                    {true, false},
                    ""},
        GrammarCase{"EntriesThenSection",
                    "x=1\n# c\n[A]\n{\n}\n",
                    {"entry(x,1)", "start(A)", "end"},
                    {true, true, false},
                    ""}),
    [](auto const& info) { return std::string(info.param.name); });

// The end of the input closes a value just as a line end does, so "last" arrives whole and the
// same call already returns false.
TEST(DataFileReader, ValuesAreTheLineUpToItsEndAtTheEndOfInput) {
    testing_support::TempRootGuard root;
    Read const r = readAll("a=1\nb=last");
    EXPECT_EQ(r.calls, (std::vector<std::string>{"entry(a,1)", "entry(b,last)"}));
    EXPECT_EQ(r.results, std::vector<bool>{false});
}

// The handler is checked before the stream. With both absent the failure names the handler, and
// the stream's turn comes once a handler is set.
TEST(DataFileReader, RefusesToReadWithoutHandlerOrStream) {
    testing_support::TempRootGuard root;
    auto reader = util::createDataFileReader(false);
    EXPECT_EQ(failureOf([&] { reader->readSection(); }), assertion("handler is present"));
    reader->setHandler(boost::make_shared<Recorder>());
    EXPECT_EQ(failureOf([&] { reader->readSection(); }), assertion("stream is present"));
}

// Empty input counts as a normal end and not as a failed parse: a failing call would have left
// results empty instead of holding one false.
TEST(DataFileReader, EmptyInputCallsNothing) {
    testing_support::TempRootGuard root;
    Read const r = readAll("");
    EXPECT_TRUE(r.calls.empty());
    EXPECT_EQ(r.results, std::vector<bool>{false});
}

// 100000 open sections are invalid in any case, as none is closed. What counts is that the reader
// gives up with its usual failure: running out of stack would end the whole test process.
TEST(DataFileReader, DeeplyNestedSectionsFailInsteadOfExhaustingTheStack) {
    testing_support::TempRootGuard root;
    std::string text;
    for (int i = 0; i < 100000; ++i)
        text += "[S]{";
    Read const r = readAll(text);
    EXPECT_EQ(r.failure, assertion("data file parsing succeeded"));
}

TEST(DataFileReader, ReadsFromAPipeAsItArrives) {
    testing_support::TempRootGuard root;
    // A pipe cannot be repositioned, so the reader has to do its backtracking without seeking in
    // the stream.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string const text = "a=1\n[S]\n{\nb=2\n}\n";
    // Nothing reads from the pipe yet, so the text must fit into its buffer or write() would block
    // for good; 16 bytes do. Closing the write end afterwards is what lets the reader see an end
    // of input.
    ASSERT_EQ(::write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fds[1]);
    // This GNU buffer takes over the descriptor and closes it when destroyed, so fds[0] is not
    // closed by hand. It is declared before the stream and the reader, which use it, and therefore
    // outlives them.
    __gnu_cxx::stdio_filebuf<char> pipeBuffer(fds[0], std::ios_base::in);
    auto stream = boost::make_shared<std::istream>(&pipeBuffer);
    auto reader = util::createDataFileReader(false);
    auto handler = boost::make_shared<Recorder>();
    reader->setHandler(handler);
    reader->setStream(stream);
    // The three calls take the entry, then the section, then the line end left after "}". The last
    // one returns false and adds no callback, so "end" stays the final record.
    EXPECT_TRUE(reader->readSection());
    EXPECT_EQ(handler->calls, std::vector<std::string>{"entry(a,1)"});
    EXPECT_TRUE(reader->readSection());
    EXPECT_FALSE(reader->readSection());
    EXPECT_EQ(handler->calls.back(), "end");
}

// value is put after "v=" as it stands; result is the expected value of the entry.
struct SubstitutionCase {
    char const* name;
    char const* value;
    char const* result; // nullptr: fails
};

class Substitution : public ::testing::TestWithParam<SubstitutionCase> {};

TEST_P(Substitution, ValueAfterSubstitution) {
    testing_support::TempRootGuard root;
    // The variables are set in the process itself, so the cases do not depend on the caller's
    // environment. S56_B holds text that looks like a reference, to show that a substituted value
    // is not searched again. S56_UNSET is removed in case it was inherited.
    setenv("S56_HOME", "/h", 1);
    setenv("S56_A", "x", 1);
    setenv("S56_B", "${S56_A}", 1);
    unsetenv("S56_UNSET");
    SubstitutionCase const& c = GetParam();
    Read const r = readAll(std::string("v=") + c.value + "\n");
    if (c.result) {
        EXPECT_EQ(r.failure, "");
        EXPECT_EQ(r.calls, std::vector<std::string>{"entry(v," + std::string(c.result) + ")"});
    } else {
        // Any failure text will do here; the stricter check is that the handler was not called.
        EXPECT_NE(r.failure, "");
        EXPECT_TRUE(r.calls.empty()) << "no entry for a line that failed";
    }
}

// A reference needs more than three characters from "$" to the end of the value. In "x${A" and
// "a${}" the "${" starts exactly three before the end, so both stay plain text. "${}x" has four
// and is taken as a reference with an empty name, which fails. A blank between the braces also
// leaves the text as it is.
INSTANTIATE_TEST_SUITE_P(Values, Substitution,
                         ::testing::Values(SubstitutionCase{"Variable", "${S56_HOME}/x", "/h/x"},
                                           SubstitutionCase{"TwoJoined", "${S56_A}${S56_A}", "xx"},
                                           SubstitutionCase{"NotRescanned", "${S56_B}", "${S56_A}"},
                                           SubstitutionCase{"NoBraces", "$S56_HOME", "$S56_HOME"},
                                           SubstitutionCase{"BlankInName", "${A B}", "${A B}"},
                                           SubstitutionCase{"InLastThreeCharacters", "x${A", "x${A"},
                                           SubstitutionCase{"ShortAtEnd", "a${}", "a${}"},
                                           SubstitutionCase{"Unset", "${S56_UNSET}", nullptr},
                                           SubstitutionCase{"EmptyName", "${}x", nullptr}),
                         [](auto const& info) { return std::string(info.param.name); });

// S56_HOME is set, so the text would become /h if substitution ran; that it stays shows the effect
// of the switch and not of a missing variable.
TEST(DataFileReader, SubstitutionOffKeepsReferences) {
    testing_support::TempRootGuard root;
    setenv("S56_HOME", "/h", 1);
    Read const r = readAll("v=${S56_HOME}\n", false);
    EXPECT_EQ(r.calls, std::vector<std::string>{"entry(v,${S56_HOME})"});
}

} // namespace
