/* A virus scanner's cost, for benchmarks and tests: loaded with LD_PRELOAD,
 * every close of a regular file open for writing first sleeps
 * SENDARA_CLOSE_DELAY_MS milliseconds (a fraction is allowed), as Windows
 * Defender holds CloseHandle while it reads a file just written. Any such
 * descriptor is delayed, not only those seen opened: under Wine a file's
 * descriptor comes from wineserver, and CloseHandle closes it in the
 * program's own process. With SENDARA_CLOSE_LOG naming a file, the path of
 * each such file is added to it, a line each, as its close begins: the
 * files that a process leaves for its exit to close are not there. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static int (*real_close)(int);
static struct timespec delay;
static int log_fd = -1;

__attribute__((constructor)) static void take_delay(void) {
    real_close = (int (*)(int))dlsym(RTLD_NEXT, "close");
    const char* text = getenv("SENDARA_CLOSE_DELAY_MS");
    const double ms = text ? atof(text) : 0.0;
    const long ns = ms > 0 ? (long)(ms * 1e6) : 0;
    delay.tv_sec = ns / 1000000000L;
    delay.tv_nsec = ns % 1000000000L;
    const char* log = getenv("SENDARA_CLOSE_LOG");
    if (log != NULL && *log != '\0') {
        log_fd = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
}

static void note(int fd) {
    char link[64];
    char line[4097];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, line, sizeof line - 1);
    if (length > 0) {
        line[length] = '\n';
        /* One write with O_APPEND: lines of two threads never mix. */
        (void)!write(log_fd, line, (size_t)length + 1);
    }
}

static int written_file(int fd) {
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return 0;
    }
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

int close(int fd) {
    const int delayed = delay.tv_sec > 0 || delay.tv_nsec > 0;
    if ((delayed || log_fd >= 0) && fd != log_fd && written_file(fd)) {
        const int saved = errno;
        if (log_fd >= 0) {
            note(fd);
        }
        struct timespec left = delay;
        while (nanosleep(&left, &left) != 0 && errno == EINTR) {
        }
        errno = saved;
    }
    return real_close(fd);
}
