/*
 * Launches a child process without a shell and, as a separate step, collects its exit status.
 * StartProgram returns once the child is spawned; its id then goes to ReapInBackground unless the
 * caller waits for the child itself.
 */
#include "platform/net/program.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/core/log.h"

extern char** environ;

namespace engine {

int StartProgram(const std::string& program, const std::vector<std::string>& arguments, std::string& error) {
    // posix_spawnp rather than fork + exec: it is safe in a process with other threads running.
    std::vector<std::string> owned;
    owned.reserve(arguments.size() + 1);
    owned.push_back(program);
    owned.insert(owned.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of owned, which must not change until the spawn. A
    // program with one argument gives three entries: name, argument and the closing null.
    for (std::string& argument : owned) argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    int failure = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns its error number and does not report through errno.
    if (failure != 0) {
        error = std::strerror(failure);
        return -1;
    }
    return pid;
}

void ReapInBackground(int pid) {
    try {
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error& e) {
        Log::Warning("could not wait for child process ", pid, ": ", e.what());
    }
}

}  // namespace engine
