// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/unique_fd.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>

namespace quillet {
namespace {

// Checks with real pipe descriptors that UniqueFd closes what it owns and passes ownership on by
// move. IsOpen asks the kernel about the bare number, so its answer fits the pipe only until
// another open reuses that number; the tests therefore open nothing between a close and its check.
bool IsOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

struct Pipe {
    int read = -1;
    int write = -1;
};

Pipe MakePipe() {
    int fds[2];
    EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    return {fds[0], fds[1]};
}

TEST(UniqueFd, ClosesOnDestruction) {
    const Pipe p = MakePipe();
    { const UniqueFd owner(p.read); }
    EXPECT_FALSE(IsOpen(p.read));
    ::close(p.write);
}

TEST(UniqueFd, MoveHandsOverWithoutClosing) {
    const Pipe p = MakePipe();
    UniqueFd first(p.read);
    UniqueFd second(std::move(first));
    // If the moved-from owner kept the number, its destructor would close a descriptor that now
    // belongs to another.
    EXPECT_FALSE(first.valid());
    EXPECT_EQ(second.get(), p.read);
    EXPECT_TRUE(IsOpen(p.read));

    // Assigning over an owner closes what it held before.
    UniqueFd third(p.write);
    third = std::move(second);
    EXPECT_FALSE(IsOpen(p.write));
    EXPECT_EQ(third.get(), p.read);
    EXPECT_TRUE(IsOpen(p.read));
}

TEST(UniqueFd, CloseReportsOutcomeAndEmptiesOwner) {
    const Pipe p = MakePipe();
    UniqueFd owner(p.read);
    EXPECT_TRUE(owner.Close());
    EXPECT_FALSE(owner.valid());
    EXPECT_FALSE(IsOpen(p.read));
    EXPECT_FALSE(owner.Close());  // nothing left to close
    ::close(p.write);
}

}  // namespace
}  // namespace quillet
