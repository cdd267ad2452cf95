// The program in a real terminal: run under tmux on an 80 x 25 screen, answer
// both prompts with Enter, and read the screen back with its attributes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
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
    std::string query(const char *format) const { return run({"display-message", "-p", format}).out; }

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

TEST(Terminal, DialogueShowsYellowOnGreen) {
    std::string tmux = on_path("tmux");
    if (tmux.empty()) GTEST_SKIP() << "tmux is not installed";
    Tmux t(tmux);
    // remain-on-exit keeps the pane, so the screen can be read after the end.
    ASSERT_EQ(t.run({"new-session", "-d", "-x", "80", "-y", "25", "-e", "TERM=xterm-256color",
                     "-e", "NO_COLOR=", VANTREL_PATH, ";", "set-option", "-w", "remain-on-exit",
                     "on"})
                  .status,
              0);
    ASSERT_TRUE(t.wait_for([](const Tmux &x) { return shows(x, "Workpiece diameter [2] ?"); }));
    t.run({"send-keys", "Enter"});
    ASSERT_TRUE(t.wait_for([](const Tmux &x) { return shows(x, "Initial offset [0.1] ?"); }));
    t.run({"send-keys", "Enter"});
    // The pane is marked dead before tmux writes its notice: wait for both.
    ASSERT_TRUE(t.wait_for([](const Tmux &x) {
        return x.query("#{pane_dead}") == "1\n" && shows(x, "Pane is dead");
    }));
    EXPECT_EQ(t.query("#{pane_dead_status}"), "0\n");

    // The history holds what scrolled off when tmux wrote its notice of the
    // program's end on the bottom line; the notice and the blank rows above
    // it are not the program's.
    std::string screen = t.screen();
    std::size_t notice = screen.find("Pane is dead");
    ASSERT_NE(notice, std::string::npos) << screen;
    screen.erase(screen.rfind('\n', notice) + 1);
    screen.erase(screen.find_last_not_of('\n') + 1);

    // The answers' Enter ends each prompt line; the one colour change, at the
    // top left, shows that every written cell is bright yellow on green.
    EXPECT_EQ(screen,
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
              "iteration: del1,del2,error= 6: 0.00000000, 0.00000000, 0.00000000");
}

}  // namespace
