// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated telephone's web server: serves the personal directory page, accepts the
// directory form, asks for HTTP authentication when configured, and misbehaves on request.
#pragma once

#include <memory>
#include <string>

#include "sim_options.hpp"

namespace quillet::sim {

class PhoneSim {
public:
    explicit PhoneSim(SimOptions options);
    ~PhoneSim();  // stops serving
    PhoneSim(const PhoneSim&) = delete;
    PhoneSim& operator=(const PhoneSim&) = delete;

    // Loads the directory file (when one is given), binds the address and serves on a thread
    // of its own. Throws std::runtime_error when the file cannot be read or the address not
    // be bound.
    void Start();
    // Stops accepting, ends open connections and waits for the serving threads.
    void Stop();

    // The bound port (the chosen one when 0 was asked for) and "http://HOST:PORT".
    int Port() const;
    std::string Url() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace quillet::sim
