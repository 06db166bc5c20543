/*
 * Runs a program in a child process and measures it. Wall time runs from just before the fork
 * until wait4 returns, and the child's peak resident size comes from the rusage that wait4 fills.
 * The child changes into the folder, sends stdout and stderr to /dev/null, then replaces itself
 * with the program. A failure at any of those steps exits with 127, which reports as not
 * succeeded.
 */
#include "bench/support/child_process.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace benchsupport {

ChildRun RunChild(const std::filesystem::path& folder, const std::string& program,
                  const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    // execv needs the list to end with a null pointer. The pointers stay valid because program and
    // args outlive the call.
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0) _exit(127);
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return ChildRun{WIFEXITED(status) && WEXITSTATUS(status) == 0, elapsed.count(), usage.ru_maxrss};
}

}  // namespace benchsupport
