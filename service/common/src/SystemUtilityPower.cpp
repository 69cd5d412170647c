// Power button and shutdown.
#include <svccommon/SystemUtility.h>

#include <cmnfw/SystemPath.h>
#include <j4sys.h>
#include <j4sys_power.h>

#include <fcntl.h>
#include <unistd.h>

bool SystemUtility::powerButtonWait(int (*callback)(void)) {
    return j4sys_powerbutton_wait(callback) == 0;
}

int SystemUtility::powerButtonWaitCallBack() {
    const std::string path = sysPath("/root/hello_poweroff.conf");
    if (path.empty())
        return 0;
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return 0;
    static const char line[] = "hello, power off ! \n";
    ssize_t ignored = write(fd, line, sizeof line - 1);
    (void)ignored;
    close(fd);
    return 0;
}

bool SystemUtility::shutdownSystem() {
    return j4sys_shutdown() == 0;
}
