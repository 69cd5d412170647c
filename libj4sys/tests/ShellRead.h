// Independent readers for the tests of the system files: bash sources a written key=value file, and
// any command's standard output can be taken whole.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace shellread {

// Runs argv (no shell in between) and returns its standard output; exit status in *status.
inline std::string run(const std::vector<std::string>& argv, int* status = nullptr) {
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int r = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    std::string out;
    std::array<char, 4096> buf;
    ssize_t n;
    while (r == 0 && (n = read(fds[0], buf.data(), buf.size())) > 0)
        out.append(buf.data(), static_cast<size_t>(n));
    close(fds[0]);
    int st = -1;
    if (r == 0)
        waitpid(pid, &st, 0);
    if (status)
        *status = st;
    return out;
}

// The value bash gives VAR after sourcing file; "<unset>" when the file leaves it unset.
inline std::string bashVar(const std::filesystem::path& file, const std::string& var) {
    return run({"/bin/bash", "-c", ". \"$1\" && printf %s \"${!2-<unset>}\"", "bash", file.string(), var});
}

} // namespace shellread
