// The velmora program run in a child process for the reliability tests: its output, exit status
// and peak memory, stopped as a hang if it outlives its time, optionally sent a signal once it
// has printed a given text.
#pragma once

#include "desktop/tour.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace velmora::test {

struct ProgramRun {
    bool hung = false;
    int status = -1;                    // the exit status, or 128 + the signal that ended it
    std::string output;                 // standard output and error together
    std::string out;                    // standard output alone
    long peak_kilobytes = 0;            // the child's peak resident memory
    double seconds_after_signal = -1.0; // from the signal to the exit
    std::vector<std::string> lines(const std::string& text) const {
        std::vector<std::string> found;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            found.push_back(line);
        return found;
    }
    std::vector<std::string> lines() const { return lines(output); }
};

// The tour's walk without its screenshots (so it runs without pixels too), up to and with the
// line `last` (all of it when empty).
inline std::string tour_walk(const std::string& last = "") {
    std::istringstream tour(tour_script());
    std::string script;
    for (std::string line; std::getline(tour, line);) {
        if (line.rfind("screenshot", 0) == 0)
            continue;
        script += line + "\n";
        if (line == last)
            break;
    }
    return script;
}

struct ProgramOptions {
    std::vector<std::string> args;
    int file_blocks = 0;          // > 0: this file-size limit (512-byte blocks, as ulimit -f)
    std::vector<std::string> env; // "NAME=VALUE" set, "NAME" removed
    int signal = 0;               // sent once the output holds `signal_after`, then after
    std::string signal_after;     // `signal_delay` more
    std::chrono::milliseconds signal_delay{0};
    int hang_seconds = 60;
};

inline std::vector<std::string> child_environment(const std::vector<std::string>& changes) {
    std::vector<std::string> env;
    auto name_of = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool changed = false;
        for (const std::string& c : changes)
            changed = changed || name_of(c) == name_of(entry);
        if (!changed)
            env.push_back(entry);
    }
    for (const std::string& c : changes)
        if (c.find('=') != std::string::npos)
            env.push_back(c);
    return env;
}

inline ProgramRun run_program(const std::string& program, const ProgramOptions& options) {
    std::vector<std::string> all{"/bin/sh", "-c",
                                 (options.file_blocks > 0
                                      ? "ulimit -f " + std::to_string(options.file_blocks) + " && "
                                      : std::string()) +
                                     "exec \"$0\" \"$@\"",
                                 program};
    all.insert(all.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = child_environment(options.env);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    ProgramRun run;
    int out_pipe[2], err_pipe[2];
    if (::pipe(out_pipe) != 0)
        return run;
    if (::pipe(err_pipe) != 0) {
        ::close(out_pipe[0]);
        ::close(out_pipe[1]);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], STDERR_FILENO);
    for (int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    // Signals start at their defaults and unblocked: an ignored or blocked signal of this
    // process would otherwise pass to the program and hide what it does itself.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all_signals, none;
    sigfillset(&all_signals);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all_signals);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    const bool spawned =
        posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data()) == 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    if (!spawned) {
        ::close(out_pipe[0]);
        ::close(err_pipe[0]);
        return run;
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(options.hang_seconds);
    Clock::time_point signal_at{}, signalled{};
    bool open_out = true, open_err = true;
    while (open_out || open_err) {
        const auto now = Clock::now();
        if (now >= deadline) {
            run.hung = true;
            ::kill(pid, SIGKILL);
            break;
        }
        if (options.signal != 0 && signal_at == Clock::time_point{} &&
            run.output.find(options.signal_after) != std::string::npos)
            signal_at = now + options.signal_delay;
        if (signal_at != Clock::time_point{} && signalled == Clock::time_point{} &&
            now >= signal_at) {
            ::kill(pid, options.signal);
            signalled = now;
        }
        pollfd p[2] = {{open_out ? out_pipe[0] : -1, POLLIN, 0},
                       {open_err ? err_pipe[0] : -1, POLLIN, 0}};
        if (::poll(p, 2, 20) <= 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (!(p[i].revents & (POLLIN | POLLHUP)))
                continue;
            char buf[4096];
            const ssize_t n = ::read(p[i].fd, buf, sizeof buf);
            if (n <= 0) {
                (i == 0 ? open_out : open_err) = false;
                continue;
            }
            run.output.append(buf, std::size_t(n));
            if (i == 0)
                run.out.append(buf, std::size_t(n));
        }
    }
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (signalled != Clock::time_point{})
        run.seconds_after_signal = std::chrono::duration<double>(Clock::now() - signalled).count();
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.peak_kilobytes = usage.ru_maxrss;
    return run;
}

} // namespace velmora::test
