// The sequence's steps before the network, with services that fail or answer what the card cannot:
// each failure prints its one line and ends with 255, and no later step runs.
#include <factory_prep/sequence.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Fake {
    static inline std::string dest;
    static inline ssize_t destResult;
    static inline int initResult;
    static inline int tzResult;
    static inline std::vector<std::string> calls;
};

factory_prep::Services fakes() {
    factory_prep::Services s;
    s.init = [] { return Fake::calls.push_back("init"), Fake::initResult; };
    // Text and result are set apart from each other, so a row can report a failure such as -5
    // whatever the buffer holds.
    s.get_dest = [](char* buf, size_t len) -> ssize_t {
        Fake::calls.push_back("get_dest");
        snprintf(buf, len, "%s", Fake::dest.c_str());
        return Fake::destResult;
    };
    s.set_timezone = [](const char* zone) {
        return Fake::calls.push_back(std::string("tz ") + zone), Fake::tzResult;
    };
    s.get_serial = [](char*, size_t) -> ssize_t { return Fake::calls.push_back("get_serial"), 0; };
    s.set_hostname = [](const char*) { return Fake::calls.push_back("set_hostname"), 0; };
    s.font_cache_update = [] { return Fake::calls.push_back("fc"), 0; };
    s.exit = [] { Fake::calls.push_back("exit"); };
    return s;
}

std::string runCaptured(int* status) {
    char* buf = nullptr;
    size_t len = 0;
    FILE* out = open_memstream(&buf, &len);
    *status = factory_prep::run(fakes(), out);
    // Closing the stream flushes it and makes buf and len final; the buffer then belongs to this
    // function, which frees it after the copy.
    fclose(out);
    std::string text(buf, len);
    free(buf);
    return text;
}

struct Row {
    const char* name;
    int init;
    const char* dest;
    ssize_t destResult;
    int tz;
    const char* out;
    std::vector<std::string> calls;
};

TEST(Sequence, FailuresBeforeTheNetwork) {
    // A negative read stops before the "dest:" line is printed. CNX, the empty text and lower-case
    // cn are read without error, so they are printed and then refused by value. ZJ gets as far as
    // Etc/GMT, and the zone is printed before the setter refuses it.
    const Row rows[] = {
        {"library init fails", -12, "CN", 2, 0, "ERROR: factory_prep main 112\n", {"init"}},
        {"destination unreadable",
         0,
         "",
         -5,
         0,
         "ERROR: factory_prep factory_init_timezone 22\n",
         {"init", "get_dest"}},
        {"destination CNX",
         0,
         "CNX",
         3,
         0,
         "dest: CNX\nERROR: factory_prep factory_init_timezone 35\n",
         {"init", "get_dest"}},
        {"empty destination",
         0,
         "",
         0,
         0,
         "dest: \nERROR: factory_prep factory_init_timezone 35\n",
         {"init", "get_dest"}},
        {"lower-case cn",
         0,
         "cn",
         2,
         0,
         "dest: cn\nERROR: factory_prep factory_init_timezone 35\n",
         {"init", "get_dest"}},
        {"time zone refused",
         0,
         "ZJ",
         2,
         -2,
         "dest: ZJ\ntimezone: Etc/GMT\nERROR: factory_prep factory_init_timezone 42\n",
         {"init", "get_dest", "tz Etc/GMT"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Fake::initResult = r.init;
        Fake::dest = r.dest;
        Fake::destResult = r.destResult;
        Fake::tzResult = r.tz;
        Fake::calls.clear();
        // Starts at 0 so that 255 must come from the run.
        int status = 0;
        EXPECT_EQ(r.out, runCaptured(&status));
        EXPECT_EQ(255, status);
        // Comparing the whole list proves the order and also that no later service, such as
        // get_serial or exit, was called.
        EXPECT_EQ(r.calls, Fake::calls);
    }
}

} // namespace
