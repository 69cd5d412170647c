// Power button and shutdown.
#include <svccommon/SystemUtility.h>

#include <j4sys.h>
#include <j4sys_power.h>

#include <fcntl.h>
#include <unistd.h>

bool SystemUtility::powerButtonWait(int (*callback)(void)) {
    return j4sys_powerbutton_wait(callback) == 0;
}

int SystemUtility::powerButtonWaitCallBack() {
    char path[4096];
    if (j4sys_syspath(path, sizeof path, "/root/hello_poweroff.conf") < 0)
        return 0;
    const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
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
