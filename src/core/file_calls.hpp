// SPDX-License-Identifier: GPL-3.0-or-later
// The system calls a save goes through, behind one small interface, so that a test can make one
// of them fail as a full disk or a failing device would and see what the save leaves behind.
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>

namespace quillet {

class FileCalls {
public:
    virtual ~FileCalls() = default;
    virtual int Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
    virtual ssize_t Write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
    virtual int Fsync(int fd) { return ::fsync(fd); }
    virtual int Ftruncate(int fd, off_t length) { return ::ftruncate(fd, length); }
    virtual int Rename(const char* from, const char* to) { return std::rename(from, to); }
};

}  // namespace quillet
