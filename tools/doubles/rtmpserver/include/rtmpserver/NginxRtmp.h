// nginx with the RTMP module as a test's RTMP server: one process (no master, no daemon) listening on
// a free port of 127.0.0.1, application "live" with "live on" and "record all" into the given folder,
// which also holds its configuration and logs (nothing is written outside it). The test starts it,
// may kill it to cut the line, and stops it at the end.
#pragma once

#include <fixtures/FreePort.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace rtmp_fixture {

class NginxRtmp {
public:
    ~NginxRtmp() { stop(); }

    // The module's path, or "" when nginx or the module is not installed.
    static std::string module() {
        if (access("/usr/sbin/nginx", X_OK) != 0)
            return "";
        for (const char* m :
             {"/usr/lib/nginx/modules/ngx_rtmp_module.so", "/usr/share/nginx/modules/ngx_rtmp_module.so"})
            if (access(m, R_OK) == 0)
                return m;
        return "";
    }

    // Starts nginx with its files under dir and waits (bounded) until it accepts connections.
    bool start(const std::filesystem::path& dir) {
        const std::string mod = module();
        if (mod.empty())
            return false;
        mDir = dir;
        std::filesystem::create_directories(dir / "logs");
        std::filesystem::create_directories(recordDir());
        if (mPort <= 0)
            mPort = fixtures::freeLoopbackPort();
        std::ofstream(dir / "nginx.conf")
            << "load_module " << mod << ";\n"
            << "daemon off;\nmaster_process off;\nerror_log " << (dir / "logs/error.log").string()
            << ";\npid " << (dir / "nginx.pid").string() << ";\n"
            << "events { worker_connections 64; }\n"
            << "rtmp { access_log " << (dir / "logs/access.log").string()
            << "; server { listen 127.0.0.1:" << mPort
            << "; chunk_size 4096; application live { live on; record all; record_unique off; record_path "
            << recordDir().string() << "; } } }\n";
        std::vector<std::string> words = {"/usr/sbin/nginx", "-e", (dir / "logs/error.log").string(), "-p",
                                          dir.string(),      "-c", (dir / "nginx.conf").string()};
        std::vector<char*> argv;
        for (auto& w : words)
            argv.push_back(&w[0]);
        argv.push_back(nullptr);
        // Its standard streams go nowhere: a pipe the test's output runs into must not stay open in it.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        for (int fd = 0; fd <= 2; ++fd)
            posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
        const int spawned = posix_spawn(&mPid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            mPid = -1;
            return false;
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < end) {
            if (accepting())
                return true;
            int status = 0;
            if (waitpid(mPid, &status, WNOHANG) == mPid) {
                mPid = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    long port() const { return mPort; }
    std::string url() const { return "rtmp://127.0.0.1:" + std::to_string(mPort) + "/live"; }
    std::filesystem::path recordDir() const { return mDir / "records"; }

    // Ends nginx at once, as a crash would (the connection is cut).
    void kill() { end(SIGKILL); }
    void stop() { end(SIGTERM); }

private:
    bool accepting() const {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(mPort));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        close(fd);
        return ok;
    }
    void end(int signal) {
        if (mPid <= 0)
            return;
        ::kill(mPid, signal);
        int status = 0;
        waitpid(mPid, &status, 0);
        mPid = -1;
    }

    std::filesystem::path mDir;
    long mPort = -1;
    pid_t mPid = -1;
};

} // namespace rtmp_fixture
