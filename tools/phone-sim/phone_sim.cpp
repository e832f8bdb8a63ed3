#include "phone_sim.hpp"

#include <httplib.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "core/phonebook_file.hpp"
#include "core/phonebook_grid.hpp"

namespace quillet::sim {

namespace {

constexpr size_t kMaxFormBody = 1 << 20;  // a directory form is a few kilobytes
constexpr size_t kHugeBody = 50u * 1024 * 1024;
constexpr size_t kMaxRequestHead = 64 * 1024;
constexpr int kPollMs = 100;
constexpr auto kWriteTimeout = std::chrono::seconds(2);
constexpr auto kHeadReadLimit = std::chrono::seconds(5);

const char kNotFoundPage[] =
    "<html><head><title>404 Not Found</title></head><body><h1>404 Not Found</h1></body></html>\n";
const char kServerErrorPage[] =
    "<html><head><title>500 Internal Server Error</title></head><body>"
    "<h1>500 Internal Server Error</h1></body></html>\n";
// Bytes no HTTP client can read as an answer: a TLS record head, NULs, no status line.
const char kGarbage[] = "\x16\x03\x01\x00\xa5garbage\x00\xff\xfe no status line\n";
const char kUnauthorizedPage[] =
    "<html><head><title>401 Unauthorized</title></head><body><h1>401 Unauthorized</h1>"
    "</body></html>\n";

void Note(const std::string& text) {
    std::fprintf(stderr, "phone-sim: %s\n", text.c_str());
    std::fflush(stderr);
}

// Compares without an early exit, so the time taken does not tell how much of a secret matched.
bool SameSecret(const std::string& a, const std::string& b) {
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    for (size_t i = 0; i < a.size(); ++i) {
        diff |= static_cast<unsigned char>(a[i] ^ (i < b.size() ? b[i] : 0));
    }
    return diff == 0;
}

// Owns a socket.
class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            Reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const { return fd_; }
    void Reset() {
        if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    }

private:
    int fd_;
};

// The telephone's directory, shared by the serving threads.
class Directory {
public:
    Directory(Model model, std::string file) : model_(model), file_(std::move(file)) {
        grid_.InitLayout();
    }

    void Load() {
        if (file_.empty()) return;
        std::lock_guard lock(mutex_);
        LoadPhonebookFile(grid_, file_, [](const std::string& line) { Note(line); });
    }

    std::string Page() {
        std::lock_guard lock(mutex_);
        return RenderDirectoryPage(model_, grid_);
    }

    // Applies a posted form and stores the directory; false when the file cannot be written.
    bool Post(const std::string& body, int& changed) {
        std::lock_guard lock(mutex_);
        changed = ApplyFormPost(model_, body, grid_);
        if (file_.empty()) return true;
        try {
            SavePhonebookFile(grid_, file_, [](const std::string& line) { Note(line); });
        } catch (const FileError& e) {
            Note(e.what());
            return false;
        }
        return true;
    }

private:
    std::mutex mutex_;
    Model model_;
    std::string file_;
    PhonebookGrid grid_;
};

// Faults below HTTP (stalls, resets, garbage) need the socket itself: a bare TCP server that
// reads the request head and then misbehaves as told.
class RawFaultServer {
public:
    RawFaultServer(Fault fault, Directory& directory) : fault_(fault), directory_(directory) {}
    ~RawFaultServer() { Stop(); }

    int Bind(const std::string& host, int port) {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
        addrinfo* found = nullptr;
        if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 ||
            found == nullptr) {
            throw std::runtime_error("cannot resolve " + host);
        }
        const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> list(found, ::freeaddrinfo);
        UniqueFd fd(
            ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol));
        const int yes = 1;
        if (fd.get() < 0 ||
            ::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0 ||
            ::bind(fd.get(), found->ai_addr, found->ai_addrlen) != 0 ||
            ::listen(fd.get(), 16) != 0) {
            throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
        }
        sockaddr_storage bound{};
        socklen_t length = sizeof bound;
        ::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&bound), &length);
        listener_ = std::move(fd);
        return ntohs(bound.ss_family == AF_INET6
                         ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                         : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    }

    void Run() {
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }

    void Stop() {
        stopping_ = true;
        if (acceptor_.joinable()) acceptor_.join();
        std::vector<std::thread> open;
        {
            std::lock_guard lock(mutex_);
            open.swap(connections_);
        }
        for (auto& t : open) t.join();
        listener_.Reset();
    }

private:
    void AcceptLoop() {
        while (!stopping_) {
            pollfd p{listener_.get(), POLLIN, 0};
            if (::poll(&p, 1, kPollMs) <= 0) continue;
            const int fd = ::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            std::lock_guard lock(mutex_);
            connections_.emplace_back([this, fd] { Serve(UniqueFd(fd)); });
        }
    }

    // Reads until the end of the request head, the peer closing, or a limit.
    void ReadRequestHead(int fd) {
        std::string head;
        const auto deadline = std::chrono::steady_clock::now() + kHeadReadLimit;
        char buffer[4096];
        while (!stopping_ && head.find("\r\n\r\n") == std::string::npos &&
               head.size() < kMaxRequestHead && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, kPollMs) <= 0) continue;
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) return;
            head.append(buffer, static_cast<size_t>(got));
        }
    }

    // Keeps the connection open, reading and dropping whatever comes, until the peer closes
    // or the server stops.
    void HoldOpen(int fd) {
        char buffer[4096];
        while (!stopping_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, kPollMs) <= 0) continue;
            if (::recv(fd, buffer, sizeof buffer, 0) <= 0) return;
        }
    }

    static void SendAll(int fd, const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }

    // The head of a full page and the first half of its body.
    std::string HalfPage() {
        const std::string page = directory_.Page();
        return "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
               std::to_string(page.size()) + "\r\n\r\n" + page.substr(0, page.size() / 2);
    }

    void Serve(UniqueFd connection) {
        const int fd = connection.get();
        ReadRequestHead(fd);
        switch (fault_) {
            case Fault::StallMidBody:
                SendAll(fd, HalfPage());
                [[fallthrough]];
            case Fault::Stall:
                HoldOpen(fd);
                break;
            case Fault::ResetMidBody: {
                SendAll(fd, HalfPage());
                // Let the half page reach the peer before the reset discards what is in flight.
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                const linger abort{1, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
                break;
            }
            case Fault::Garbage:
                SendAll(fd, std::string(kGarbage, sizeof kGarbage - 1));
                ::shutdown(fd, SHUT_WR);
                HoldOpen(fd);
                break;
            default:
                break;
        }
    }

    Fault fault_;
    Directory& directory_;
    UniqueFd listener_;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
};

bool IsRawFault(Fault fault) {
    return fault == Fault::Stall || fault == Fault::StallMidBody || fault == Fault::ResetMidBody ||
           fault == Fault::Garbage;
}

}  // namespace

class PhoneSim::Impl {
public:
    explicit Impl(SimOptions options)
        : options_(std::move(options)), directory_(options_.model, options_.directoryFile) {}

    ~Impl() { Stop(); }

    void Start() {
        directory_.Load();
        if (IsRawFault(options_.fault)) {
            raw_ = std::make_unique<RawFaultServer>(options_.fault, directory_);
            port_ = raw_->Bind(options_.bind, options_.port);
            raw_->Run();
            return;
        }
        http_ = std::make_unique<httplib::Server>();
        Configure(*http_);
        if (options_.port == 0) {
            port_ = http_->bind_to_any_port(options_.bind);
        } else {
            port_ = http_->bind_to_port(options_.bind, options_.port) ? options_.port : -1;
        }
        if (port_ < 0) {
            throw std::runtime_error("cannot listen on " + options_.bind + ":" +
                                     std::to_string(options_.port));
        }
        runner_ = std::thread([this] {
            http_->listen_after_bind();
            runnerDone_ = true;
        });
    }

    void Stop() {
        stopping_ = true;
        if (raw_) raw_->Stop();
        if (http_ && runner_.joinable()) {
            // stop() only reaches a server that is already listening.
            while (!http_->is_running() && !runnerDone_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            http_->stop();
            runner_.join();
        }
    }

    int Port() const { return port_; }

    std::string Url() const {
        const bool v6 = options_.bind.find(':') != std::string::npos;
        return "http://" + (v6 ? "[" + options_.bind + "]" : options_.bind) + ":" +
               std::to_string(port_);
    }

private:
    bool Authorized(const httplib::Request& req) const {
        if (options_.user.empty()) return true;
        const std::string expected =
            httplib::make_basic_authentication_header(options_.user, options_.password).second;
        return SameSecret(req.get_header_value("Authorization"), expected);
    }

    void Configure(httplib::Server& server) {
        using Handled = httplib::Server::HandlerResponse;
        server.set_payload_max_length(kMaxFormBody);
        // A client that stops reading holds a worker until this time-out; keep it short so
        // that the telephone also stops promptly.
        server.set_write_timeout(kWriteTimeout);
        server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            Note(req.method + " " + req.path + " " + std::to_string(res.status));
        });
        server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            if (!Authorized(req)) {
                res.status = 401;
                res.set_header("WWW-Authenticate",
                               "Basic realm=\"" + std::string(ModelName(options_.model)) + "\"");
                res.set_content(kUnauthorizedPage, "text/html");
                return Handled::Handled;
            }
            if (options_.fault == Fault::NotFound) {
                res.status = 404;
                res.set_content(kNotFoundPage, "text/html");
                return Handled::Handled;
            }
            if (options_.fault == Fault::EmptyBody) {
                res.status = 200;
                res.set_content("", "text/html");
                return Handled::Handled;
            }
            return Handled::Unhandled;
        });
        server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
            if (res.status == 404 && res.body.empty()) res.set_content(kNotFoundPage, "text/html");
        });
        server.Get("/pdir.htm", [this](const httplib::Request&, httplib::Response& res) {
            if (options_.fault == Fault::Huge) {
                res.set_content_provider(kHugeBody, "text/html",
                                         [this](size_t, size_t length, httplib::DataSink& sink) {
                                             return !stopping_ && WriteFiller(length, sink);
                                         });
                return;
            }
            res.set_content(directory_.Page(), "text/html");
        });
        server.Post(
            FormPath(options_.model), [this](const httplib::Request& req, httplib::Response& res) {
                if (options_.fault == Fault::PostError) {
                    res.status = 500;
                    res.set_content(kServerErrorPage, "text/html");
                    return;
                }
                int changed = 0;
                if (!directory_.Post(req.body, changed)) {
                    res.status = 500;
                    res.set_content(kServerErrorPage, "text/html");
                    return;
                }
                res.set_content(RenderConfirmationPage(options_.model, changed), "text/html");
            });
    }

    static bool WriteFiller(size_t length, httplib::DataSink& sink) {
        static constexpr char kLine[] =
            "<!-- ................................................................ -->\n";
        std::string chunk;
        const size_t want = std::min<size_t>(length, 64 * 1024);
        while (chunk.size() < want) chunk += kLine;
        chunk.resize(want);
        return sink.write(chunk.data(), chunk.size());
    }

    SimOptions options_;
    Directory directory_;
    std::atomic<bool> stopping_{false};
    std::unique_ptr<httplib::Server> http_;
    std::unique_ptr<RawFaultServer> raw_;
    std::thread runner_;
    std::atomic<bool> runnerDone_{false};
    int port_ = -1;
};

PhoneSim::PhoneSim(SimOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}
PhoneSim::~PhoneSim() = default;
void PhoneSim::Start() { impl_->Start(); }
void PhoneSim::Stop() { impl_->Stop(); }
int PhoneSim::Port() const { return impl_->Port(); }
std::string PhoneSim::Url() const { return impl_->Url(); }

}  // namespace quillet::sim
