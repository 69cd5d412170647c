/*
 * Runs ping as a child process and resolves names through the system resolver, giving its caller
 * plain values instead of process output or address structures. A ping verdict comes from the text
 * of the program's report, so it depends on the wording of the summary line. Neither path keeps
 * any state between calls.
 */
#include <netanalyzer/ConnectionChecker.h>

#include <j4sys_cmd.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

// Takes the text between the two markers: "1 packets transmitted, 0 received, 100% packet loss"
// leaves "0" and returns 0. Anything but digits there gives -1, so an unexpected report can't pass
// as a count.
int ConnectionChecker::receivedCount(const std::string& report) {
    static const std::string kTransmitted = "packets transmitted, ";
    static const std::string kReceived = " received,";
    const size_t from = report.find(kTransmitted);
    const size_t to = report.rfind(kReceived);
    if (from == std::string::npos || to == std::string::npos || to < from + kTransmitted.size())
        return -1;
    const std::string number = report.substr(from + kTransmitted.size(), to - from - kTransmitted.size());
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::atoi(number.c_str());
}

bool ConnectionChecker::isPingOK(const std::string& address, bool ipv6) {
    // The address goes to the program as one argument of its own: no shell sees it.
    if (address.empty() || address[0] == '-')
        return false;
    const char* program = ipv6 ? "ping6" : "ping";
    std::vector<std::string> words = {program, "-c", "1", "-w", "1", address};
    // These pointers lead into the strings of words, so words must stay unchanged until the spawn
    // call has used them; the null entry ends the list.
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    pid_t pid = -1;
    FILE* out = j4sys_spawn_read(program, argv.data(), &pid);
    if (!out)
        return false;
    std::string report;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, out)) > 0)
        report.append(buf, n);
    j4sys_spawn_close(out, pid);
    return receivedCount(report) > 0;
}

int ConnectionChecker::lookUpNS(const std::string& hostName, std::string& address) {
    addrinfo hints{};
    // Either family may come back, so a caller that needs to know must look at the address text.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    if (hostName.empty() || getaddrinfo(hostName.c_str(), nullptr, &hints, &res) != 0 || !res)
        return -1;
    char text[INET6_ADDRSTRLEN] = "";
    const addrinfo* first = res;
    if (first->ai_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(first->ai_addr)->sin_addr, text,
                  sizeof text);
    else if (first->ai_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(first->ai_addr)->sin6_addr, text,
                  sizeof text);
    address = text;
    freeaddrinfo(res);
    return 0;
}
