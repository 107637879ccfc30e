// Runs a command and prints the peak resident memory of that child in kilobytes (ru_maxrss
// from wait4) on standard error as "peak_rss_kb N"; its exit status is passed on.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: hj_peak_rss COMMAND [ARGS...]\n", stderr);
        return 64;
    }
    const pid_t pid = fork();
    if (pid < 0) return 70;
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) < 0) return 70;
    std::fprintf(stderr, "peak_rss_kb %ld\n", usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
