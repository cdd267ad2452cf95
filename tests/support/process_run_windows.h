// run_forked() where there is no fork: the test program starts itself again
// with a filter for the current test only, and the copy runs the test up to
// the same call of run_forked(), where it runs fn with its standard output
// and error in files of the parent's and exits.  The calls before that one
// return an empty Outcome in the copy, so a test must not act on what its
// earlier runs left; the tests that use run_forked() only compare it.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "process_outcome.h"

namespace testio {

// The copy's variables: which call it runs, and where its output goes.
inline constexpr char forked_call_variable[] = "TESTIO_FORKED_CALL";
inline constexpr char forked_out_variable[] = "TESTIO_FORKED_OUT";
inline constexpr char forked_err_variable[] = "TESTIO_FORKED_ERR";

inline std::string current_test_name() {
    const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
    return info == nullptr ? "" : std::string(info->test_suite_name()) + "." + info->name();
}

// The number of this call of run_forked() within the current test, from 0.
inline int next_forked_call() {
    static std::string test;
    static int calls = 0;
    const std::string now = current_test_name();
    if (now != test) {
        test = now;
        calls = 0;
    }
    return calls++;
}

inline std::string temporary_path() {
    char dir[MAX_PATH + 1], path[MAX_PATH + 1];
    if (GetTempPathA(sizeof dir, dir) == 0 || GetTempFileNameA(dir, "tio", 0, path) == 0) std::abort();
    return path;
}

inline std::string file_text(const std::string &path) {
    std::string text;
    if (std::FILE *f = std::fopen(path.c_str(), "rb")) {
        char chunk[4096];
        std::size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
        std::fclose(f);
    }
    return text;
}

// In the copy: standard output and error into the files named for them, in
// binary mode, and standard input empty.
inline void redirect_for_forked_call() {
    struct Target {
        const char *variable;
        int fd, flags;
    } targets[] = {{forked_out_variable, 1, _O_WRONLY | _O_TRUNC}, {forked_err_variable, 2, _O_WRONLY | _O_TRUNC}};
    for (const Target &t : targets) {
        const char *path = std::getenv(t.variable);
        int fd = path == nullptr ? -1 : _open(path, t.flags | _O_BINARY);
        if (fd < 0) std::abort();
        _dup2(fd, t.fd);
        _close(fd);
    }
    int in = _open("NUL", _O_RDONLY | _O_BINARY);
    if (in >= 0) {
        _dup2(in, 0);
        _close(in);
    }
}

// Starts this program again for the current test, running call number
// `call`; returns its exit status, or -1 when it could not be started.
inline int run_copy(int call, const std::string &out_path, const std::string &err_path) {
    char self[MAX_PATH + 1];
    if (GetModuleFileNameA(nullptr, self, sizeof self) == 0) return -1;
    std::string command = std::string("\"") + self + "\" --gtest_filter=" + current_test_name() +
                          " --gtest_also_run_disabled_tests";
    SetEnvironmentVariableA(forked_call_variable, std::to_string(call).c_str());
    SetEnvironmentVariableA(forked_out_variable, out_path.c_str());
    SetEnvironmentVariableA(forked_err_variable, err_path.c_str());
    // The copy's own test report goes nowhere.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE null = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                              OPEN_EXISTING, 0, nullptr);
    STARTUPINFOA start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = start.hStdOutput = start.hStdError = null;
    PROCESS_INFORMATION process{};
    BOOL started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                                  &process);
    for (const char *v : {forked_call_variable, forked_out_variable, forked_err_variable})
        SetEnvironmentVariableA(v, nullptr);
    CloseHandle(null);
    if (!started) return -1;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

// Runs fn in another process with its standard output and error captured;
// that process exits with 0 if fn returns.
template <class Fn>
Outcome run_forked(Fn &&fn) {
    std::fflush(nullptr);
    const int call = next_forked_call();
    if (const char *chosen = std::getenv(forked_call_variable)) {
        if (std::atoi(chosen) != call) return {};
        redirect_for_forked_call();
        std::forward<Fn>(fn)();
        std::fflush(nullptr);
        std::exit(0);
    }
    const std::string out_path = temporary_path(), err_path = temporary_path();
    Outcome o;
    o.status = run_copy(call, out_path, err_path);
    o.out = file_text(out_path);
    o.err = file_text(err_path);
    DeleteFileA(out_path.c_str());
    DeleteFileA(err_path.c_str());
    return o;
}

}  // namespace testio
