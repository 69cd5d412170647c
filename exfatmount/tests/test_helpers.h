// Helpers of the exFAT tests that need none of the module's headers: a temporary folder under the
// run's TMPDIR, programs run without a shell, images made by mkfs.exfat and the independent reader
// exfat_read.py.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace exfattest {

class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "exfat.XXXXXX").string();
        if (!mkdtemp(tmpl.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempDir() {
        // With an error_code a failed removal does not throw; an exception leaving a destructor
        // would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Runs a program (argv, no shell) and returns its standard output and error.
inline std::string run(const std::vector<std::string>& argv, int* status = nullptr) {
    int pipefd[2];
    if (pipe(pipefd) != 0)
        return {};
    pid_t pid = fork();
    if (pid == 0) {
        // Both streams share one pipe, so errors stand among the output in the order they reach
        // it.
        dup2(pipefd[1], 1);
        dup2(pipefd[1], 2);
        close(pipefd[0]);
        close(pipefd[1]);
        std::vector<char*> args;
        for (auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process; 127 is the shell's status for a command not found.
        _exit(127);
    }
    // The parent's copy of the write end must go, or the read below would never see end of file.
    close(pipefd[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    // Drained before waitpid: a child with more output than the pipe holds would block on writing
    // and never exit.
    while ((n = read(pipefd[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(n));
    close(pipefd[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    // 128 stands for a child ended by a signal.
    if (status)
        *status = WIFEXITED(st) ? WEXITSTATUS(st) : 128;
    return out;
}

inline std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

inline std::string reader(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {EXFAT_PYTHON3, EXFAT_READ_PY};
    argv.insert(argv.end(), args.begin(), args.end());
    int st;
    std::string out = run(argv, &st);
    // EXPECT_ and not ASSERT_, which works in void functions only; the output is still returned
    // after a failure.
    EXPECT_EQ(st, 0) << out;
    return out;
}

// The integer or boolean value of "key" in a JSON text (the first one after `from`).
inline long long jsonNum(const std::string& json, const std::string& key, size_t from = 0) {
    size_t k = json.find("\"" + key + "\": ", from);
    if (k == std::string::npos)
        return -1;
    // The 4 added are two quotes, a colon and a space: for the key "size" the value starts 8
    // characters in. 24 characters hold any 64-bit number, and stoll stops at the first character
    // after the digits.
    std::string v = json.substr(k + key.size() + 4, 24);
    if (v.rfind("true", 0) == 0)
        return 1;
    if (v.rfind("false", 0) == 0)
        return 0;
    return std::stoll(v);
}
// The value of field in the entry set named name (exfat_read.py ls output).
inline long long setField(const std::string& json, const std::string& name, const std::string& field) {
    size_t at = json.find("\"name\": \"" + name + "\"");
    if (at == std::string::npos)
        return -1;
    // Goes back to the brace before the name, so that fields written ahead of the name are found
    // too.
    size_t start = json.rfind('{', at);
    return jsonNum(json, field, start);
}

inline std::string makeImage(const TempDir& dir, const std::string& name, int megabytes,
                             const std::string& cluster = "4K", const std::vector<std::string>& extra = {}) {
    std::string path = dir.file(name);
    { std::ofstream create(path, std::ios::binary); }
    // Widened before the shift, as an int would overflow from 2048 MiB on; 64 gives 67108864
    // bytes.
    std::filesystem::resize_file(path, static_cast<uintmax_t>(megabytes) << 20);
    std::vector<std::string> argv = {"mkfs.exfat", "-c", cluster};
    argv.insert(argv.end(), extra.begin(), extra.end());
    argv.push_back(path);
    int st;
    std::string out = run(argv, &st);
    EXPECT_EQ(st, 0) << out;
    return path;
}

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
inline std::string readAt(const std::string& path, uint64_t off, size_t n) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(off));
    // Zeros stay where the file ends early, so the result has n bytes even past its end.
    std::string s(n, '\0');
    in.read(s.data(), static_cast<std::streamsize>(n));
    return s;
}
inline void writeAt(const std::string& path, uint64_t off, const std::string& bytes) {
    // Neither creates nor truncates: the file must exist, and bytes outside the written range are
    // kept.
    int fd = open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(off)),
              static_cast<ssize_t>(bytes.size()));
    close(fd);
}
inline std::string le32s(uint32_t v) {
    std::string s(4, '\0');
    // Lowest byte first: 0x12345678 gives 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>((v >> (8 * i)) & 0xff);
    return s;
}
} // namespace exfattest
