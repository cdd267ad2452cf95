// The program in a real terminal: run under tmux on an 80 x 25 screen, answer
// both prompts with Enter, and read the screen back with its attributes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "process_run.h"

namespace {

// The full path of `name` along PATH, or "" when there is none.
std::string on_path(const char *name) {
    const char *path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return "";
}

// A tmux server of our own, on its own socket, killed (and its socket file
// removed, which tmux leaves behind) when we are done.
class Tmux {
public:
    explicit Tmux(std::string path)
        : path_(std::move(path)), socket_(temp_dir() + "/vantrel-tmux-" + std::to_string(getpid())) {}
    ~Tmux() {
        run({"kill-server"});
        unlink(socket_.c_str());
    }
    Tmux(const Tmux &) = delete;
    Tmux &operator=(const Tmux &) = delete;

    testio::Outcome run(std::vector<std::string> args) const {
        testio::Run how;
        how.args = {"-S", socket_, "-f", "/dev/null"};
        how.args.insert(how.args.end(), args.begin(), args.end());
        return testio::run_program(path_.c_str(), "", how);
    }
    std::string screen() const { return run({"capture-pane", "-p", "-e", "-S", "-"}).out; }
    const std::string &socket() const { return socket_; }

    // Waits until pred(this) holds; false after thirty seconds (a loaded
    // machine running a sanitizer build can be slow to answer).
    template <class Pred>
    bool wait_for(Pred pred) const {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!pred(*this)) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

private:
    static std::string temp_dir() {
        const char *dir = std::getenv("TMPDIR");
        return dir != nullptr && *dir != '\0' ? dir : "/tmp";
    }

    std::string path_;
    std::string socket_;
};

bool shows(const Tmux &t, const char *text) { return t.screen().find(text) != std::string::npos; }

// What the file at `path` holds, or "" when it can't be read.
std::string file_text(const std::string &path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The whole screen once the program has answered both prompts with `key`
// and ended, and its exit status; "" when tmux is not installed.
struct Ended {
    std::string screen, status;
};

Ended run_answering_with(const char *key) {
    std::string tmux = on_path("tmux");
    if (tmux.empty()) return {};
    Tmux t(tmux);
    // A shell in the pane runs the program, writes its exit status to a file
    // and then sleeps, so the pane outlives the program with its screen as the
    // program left it.  Neither tmux's reaping of the pane nor its notice of a
    // dead pane comes into it: both vary with the machine tmux runs on.
    std::string status_file = t.socket() + ".status";
    const char *pane = "\"$0\"; echo $? >\"$1.part\"; mv \"$1.part\" \"$1\"; exec sleep 600";
    EXPECT_EQ(t.run({"new-session", "-d", "-x", "80", "-y", "25", "-e", "TERM=xterm-256color", "-e",
                     "NO_COLOR=", "/bin/sh", "-c", pane, VANTREL_PATH, status_file})
                  .status,
              0);
    struct RemoveFile {
        std::string path;
        ~RemoveFile() { unlink(path.c_str()); }
    } remove_status{status_file};
    // Each key goes once its prompt shows.  After an end of input the second
    // read may not wait at all: the second key then reaches the sleeping
    // shell, which ignores it.
    for (const char *prompt : {"Workpiece diameter [2] ?", "Initial offset [0.1] ?"}) {
        if (!t.wait_for([&](const Tmux &x) { return shows(x, prompt); })) {
            ADD_FAILURE() << "no prompt \"" << prompt << "\":\n" << t.screen();
            return {};
        }
        t.run({"send-keys", key});
    }
    // The status file appears once the program has ended; its last line may
    // still be on its way through tmux, so wait for that too.
    if (!t.wait_for([&](const Tmux &x) {
            return !file_text(status_file).empty() &&
                   shows(x, "error= 6: 0.00000000, 0.00000000, 0.00000000");
        })) {
        ADD_FAILURE() << "no end of the report:\n" << t.screen();
        return {};
    }
    std::string screen = t.screen();
    screen.erase(screen.find_last_not_of('\n') + 1);
    return {screen, file_text(status_file)};
}

// Whichever way the operator leaves a prompt, each prompt keeps a line of its
// own; the one colour change, at the top left, shows that every written cell
// is bright yellow on green.
const char *const answered_screen =
    "\x1b[93m\x1b[42mVANTREL MANEUVER\n"
    "\n"
    "Workpiece diameter [2] ?\n"
    "Initial offset [0.1] ?\n"
    "\n"
    "iteration: del1,del2,error= 1: 0.10000000, 0.00501256, 0.10012555\n"
    "iteration: del1,del2,error= 2: 0.00501256, 0.00001256, 0.00501258\n"
    "iteration: del1,del2,error= 3: 0.00001256, 0.00000000, 0.00001256\n"
    "iteration: del1,del2,error= 4: 0.00000000, 0.00000000, 0.00000000\n"
    "iteration: del1,del2,error= 5: 0.00000000, 0.00000000, 0.00000000\n"
    "iteration: del1,del2,error= 6: 0.00000000, 0.00000000, 0.00000000";

// The terminal's echo of Enter ends each prompt line.
TEST(Terminal, DialogueShowsYellowOnGreen) {
    if (on_path("tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    Ended e = run_answering_with("Enter");
    EXPECT_EQ(e.status, "0\n");
    EXPECT_EQ(e.screen, answered_screen);
}

// Ctrl-D echoes nothing: the program ends the prompt line itself, so the
// screen is the same as after Enter.
TEST(Terminal, EndOfInputKeepsOnePromptALine) {
    if (on_path("tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    Ended e = run_answering_with("C-d");
    EXPECT_EQ(e.status, "0\n");
    EXPECT_EQ(e.screen, answered_screen);
}

}  // namespace
