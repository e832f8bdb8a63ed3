// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's credential sources: the environment, the no-echo prompt on a real
// pseudo-terminal, and the request options they become.
#include "cli/credentials.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <map>
#include <sstream>
#include <thread>

namespace quillet::cli {
namespace {

// Stands in for the outside world that ResolvePassword asks. The functions from Sources() hold a
// pointer to this object, so it must outlive them, and they see a field changed after they were
// made. prompts keeps what was asked, which lets a test tell "not asked" from "asked and got
// nothing".
struct FakeWorld {
    std::map<std::string, std::string> environment;
    bool terminal = false;
    // nullopt is a prompt that ended without a line. An empty string is a line the user entered
    // with nothing on it, and the two lead to different results.
    std::optional<std::string> typed;
    std::vector<std::string> prompts;

    PasswordSources Sources() {
        return {
            [this](const std::string& name) -> std::optional<std::string> {
                // A name that is not in the map gives nullopt, while one set to "" gives an empty
                // string. The second row of the table below depends on that difference.
                const auto found = environment.find(name);
                if (found == environment.end()) return std::nullopt;
                return found->second;
            },
            [this] { return terminal; },
            [this](const std::string& prompt) {
                prompts.push_back(prompt);
                return typed;
            },
        };
    }
};

TEST(ResolvePassword, TakesTheEnvironmentThenTheTerminal) {
    struct Case {
        const char* what;
        std::optional<std::string> variable;
        bool terminal;
        std::optional<std::string> typed;
        bool netrc;
        std::string password;  // expected
        bool error;
        bool asked;
    };
    const std::vector<Case> cases = {
        {"environment", "env-pw", true, "typed-pw", false, "env-pw", false, false},
        {"empty environment is a password", "", true, "typed-pw", false, "", false, false},
        {"typed", std::nullopt, true, "typed-pw", false, "typed-pw", false, true},
        {"typed empty", std::nullopt, true, "", false, "", false, true},
        {"terminal closed", std::nullopt, true, std::nullopt, false, "", true, true},
        {"no terminal", std::nullopt, false, "typed-pw", false, "", true, false},
        {"no terminal, netrc", std::nullopt, false, std::nullopt, true, "", false, false},
    };
    for (const auto& c : cases) {
        FakeWorld world;
        // The variable is put in the map just for rows that have one. Writing an empty string for
        // the others would turn "unset" into "an empty password".
        if (c.variable) world.environment[kPasswordVariable] = *c.variable;
        world.terminal = c.terminal;
        world.typed = c.typed;
        CommandLineLogin credentials{{"admin", ""}, c.netrc, ""};
        const std::string error = ResolvePassword(credentials, "10.0.0.5", world.Sources());
        EXPECT_EQ(!error.empty(), c.error) << c.what << ": " << error;
        EXPECT_EQ(credentials.password, c.password) << c.what;
        // The "no terminal" row has "typed-pw" ready to hand out, so a count of 0 there proves
        // that the terminal check comes before the prompt.
        EXPECT_EQ(world.prompts.size(), c.asked ? 1u : 0u) << c.what;
        if (c.asked) {
            EXPECT_EQ(world.prompts[0], "Password for admin at 10.0.0.5: ");
        }
        // Just the "no terminal" row has both an error and a typed text. Its message must not
        // repeat that text.
        if (c.error && c.typed) {
            EXPECT_EQ(error.find(*c.typed), std::string::npos);
        }
    }

    FakeWorld world;
    world.environment[kPasswordVariable] = "env-pw";
    // This login names no user. The variable is set, yet the password stays empty and that is not
    // an error.
    CommandLineLogin none;
    EXPECT_EQ(ResolvePassword(none, "10.0.0.5", world.Sources()), "");
    EXPECT_EQ(none.password, "") << "without --user no password is taken";
}

// A pseudo-terminal pair; the test types on the master side, the program reads the slave side.
class Terminal {
public:
    Terminal() {
        // When openpty fails there is no pair to close, and the throw from the constructor means
        // that the destructor does not run.
        if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) {
            throw std::runtime_error("no pseudo-terminal");
        }
    }
    ~Terminal() {
        ::close(master_);
        ::close(slave_);
    }
    int Slave() const { return slave_; }
    bool Echoes() const {
        termios t{};
        ::tcgetattr(slave_, &t);
        return (t.c_lflag & ECHO) != 0;
    }
    // Waits until the reader has switched the echo off, then types.
    void TypeWhenQuiet(const std::string& keys) {
        // Keys typed while the echo is still on would show up on the terminal and spoil the check
        // for an echoed password. After five seconds the keys are sent anyway, so a reader that
        // leaves the echo on gives a failed test and not a hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (Echoes() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::write(master_, keys.data(), keys.size());
    }
    // Everything the terminal has shown so far.
    std::string Shown() const {
        std::string shown;
        // A read from a master with nothing waiting would block. In non-blocking mode it returns
        // -1 and ends the loop, and the old flags are put back afterwards.
        const int flags = ::fcntl(master_, F_GETFL);
        ::fcntl(master_, F_SETFL, flags | O_NONBLOCK);
        char buffer[256];
        ssize_t got = 0;
        while ((got = ::read(master_, buffer, sizeof buffer)) > 0) shown.append(buffer, got);
        ::fcntl(master_, F_SETFL, flags);
        return shown;
    }

private:
    int master_ = -1;
    int slave_ = -1;
};

TEST(ReadHiddenLine, ReadsWithoutEchoAndRestoresTheTerminal) {
    struct Case {
        const char* keys;
        std::optional<std::string> line;
    };
    // The third text is written as two literals because a hex escape takes in the hex digits that
    // follow it: "\x7f2" would be read as one character that is too large.
    const std::vector<Case> cases = {
        {"Gehe1m pw\n", "Gehe1m pw"},
        {"\n", ""},
        {"pw1\x7f"
         "2\n",
         "pw2"},                 // the erase key still edits the hidden line
        {"\x04", std::nullopt},  // end of input (Ctrl-D) before a line
    };
    for (const auto& c : cases) {
        Terminal terminal;
        // The echo has to be on at the start, or the later check could not show that it was
        // restored. This stands before the thread is made, since leaving the test with an unjoined
        // thread would end the program.
        ASSERT_TRUE(terminal.Echoes());
        std::ostringstream err;
        // ReadHiddenLine blocks this thread, so the keys must come from another one. It uses
        // locals by reference and is joined before they go.
        std::thread typist([&] { terminal.TypeWhenQuiet(c.keys); });
        const auto line = ReadHiddenLine(terminal.Slave(), "Password: ", err);
        typist.join();
        EXPECT_EQ(line, c.line) << c.keys;
        EXPECT_TRUE(terminal.Echoes()) << "echo restored after " << c.keys;
        EXPECT_EQ(err.str(), "Password: \n");
        // An empty line is left out because find("") matches at position 0 in any text.
        if (c.line && !c.line->empty()) {
            EXPECT_EQ(terminal.Shown().find(*c.line), std::string::npos) << "echoed";
        }
    }
}

volatile std::sig_atomic_t interruptsSeen = 0;

TEST(ReadHiddenLine, InterruptKeyRestoresTheEchoBeforeTheSignal) {
    interruptsSeen = 0;
    // The default action of SIGINT would end the test program, so a counting handler takes its
    // place and the previous one is put back below.
    const auto previous = std::signal(SIGINT, [](int) { interruptsSeen = interruptsSeen + 1; });
    Terminal terminal;
    std::ostringstream err;
    // \x03 is the interrupt key (Ctrl-C). The "half" typed before it must not come back as a line.
    std::thread typist([&] { terminal.TypeWhenQuiet("half\x03"); });
    const auto line = ReadHiddenLine(terminal.Slave(), "Password: ", err);
    typist.join();
    std::signal(SIGINT, previous);
    EXPECT_EQ(line, std::nullopt);
    EXPECT_TRUE(terminal.Echoes());
    EXPECT_EQ(interruptsSeen, 1);
}

TEST(ReadHiddenLine, RefusesWhatIsNotATerminal) {
    // The pipe already holds a full line, so a refusal can only come from the kind of descriptor.
    // The empty err shows that the prompt was not written either.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ::write(pipeEnds[1], "pw\n", 3);
    std::ostringstream err;
    EXPECT_EQ(ReadHiddenLine(pipeEnds[0], "Password: ", err), std::nullopt);
    EXPECT_EQ(err.str(), "");
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

}  // namespace
}  // namespace quillet::cli
