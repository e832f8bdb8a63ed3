// SPDX-License-Identifier: GPL-3.0-or-later
#include "phone_sim.hpp"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include "directory_store.hpp"
#include "raw_fault_server.hpp"
#include "sim_auth.hpp"
#include "sim_note.hpp"

namespace quillet::sim {

namespace {

// Serves the simulated telephone's directory page and form over HTTP, or hands the port to
// RawFaultServer for faults below the HTTP level. Start loads the directory and binds on the
// caller's thread, then a runner thread listens. Each request passes the delay, the password check
// and the simulated faults before it reaches the page or form handler, which work on the shared
// DirectoryStore. A posted form may make the runner close the socket, wait and bind a fresh server
// to the same port. Stop sets a flag that the runner checks between these steps, and joins it.
constexpr size_t kMaxFormBody = 1 << 20;  // a directory form is a few kilobytes
constexpr size_t kHugeBody = 50u * 1024 * 1024;
constexpr auto kWriteTimeout = std::chrono::seconds(2);

const char kNotFoundPage[] =
    "<html><head><title>404 Not Found</title></head><body><h1>404 Not Found</h1></body></html>\n";
const char kServerErrorPage[] =
    "<html><head><title>500 Internal Server Error</title></head><body>"
    "<h1>500 Internal Server Error</h1></body></html>\n";
const char kUnauthorizedPage[] =
    "<html><head><title>401 Unauthorized</title></head><body><h1>401 Unauthorized</h1>"
    "</body></html>\n";

}  // namespace

// The handlers and the runner thread keep this object's address, so it must stay in place until
// Stop has joined the runner.
class PhoneSim::Impl {
public:
    // The members are initialized in the order of their declaration: options_ comes first because
    // directory_ and auth_ are built from it. The index serves as the field names' variant, so
    // telephones of one group can have different forms.
    explicit Impl(SimOptions options)
        : options_(std::move(options)),
          directory_(options_.model, options_.directoryFile, options_.index),
          auth_(options_.auth, std::string(ModelName(options_.model)), options_.user,
                options_.password) {}

    ~Impl() { Stop(); }

    // Loading and limits come before the port opens, so no request sees a half-prepared directory.
    // A failure to read the file or to bind leaves as an exception in the caller, before the
    // runner starts.
    void Start() {
        directory_.Load();
        directory_.LimitFields(options_.maxLength, options_.truncate);
        // On this path http_ and runner_ stay unset, and Stop is done once raw_ has stopped.
        if (IsRawFault(options_.fault)) {
            raw_ = std::make_unique<RawFaultServer>(options_.fault, directory_);
            port_ = raw_->Bind(options_.bind, options_.port);
            raw_->Run();
            return;
        }
        http_ = NewServer();
        if (options_.port == 0) {
            // Gives the port chosen by the system, or a negative value on failure; the fixed-port
            // branch maps its result to the same form.
            port_ = http_->bind_to_any_port(options_.bind);
        } else {
            port_ = http_->bind_to_port(options_.bind, options_.port) ? options_.port : -1;
        }
        if (port_ < 0) {
            throw std::runtime_error("cannot listen on " + options_.bind + ":" +
                                     std::to_string(options_.port));
        }
        runner_ = std::thread([this] { Serve(); });
    }

    // May be called repeatedly, and before Start: without a runner to join it returns early. The
    // destructor relies on this after an explicit Stop.
    void Stop() {
        stopping_ = true;
        if (raw_) raw_->Stop();
        restartWait_.notify_all();
        if (!runner_.joinable()) return;
        // stop() only reaches a server that is already listening.
        while (!runnerDone_) {
            {
                // Keeps Serve from replacing http_ between the check and the call to stop().
                const std::lock_guard lock(serverMutex_);
                if (http_ && http_->is_running()) http_->stop();
            }
            // Repeated each round because a notification sent just before the runner begins to
            // wait is lost; the next one follows about a millisecond later.
            restartWait_.notify_all();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        runner_.join();
    }

    int Port() const { return port_; }

    std::string Url() const {
        const bool v6 = options_.bind.find(':') != std::string::npos;
        return "http://" + (v6 ? "[" + options_.bind + "]" : options_.bind) + ":" +
               std::to_string(port_);
    }

private:
    std::unique_ptr<httplib::Server> NewServer() {
        auto server = std::make_unique<httplib::Server>();
        // The library's own options mark the socket SO_REUSEPORT, which lets a second simulator
        // listen on the same port with requests alternating between the two. SO_REUSEADDR only
        // binds beside connections in TIME_WAIT (a restart on the same port) and refuses a port
        // that another program listens on.
        server->set_socket_options([](socket_t socket) {
            const int yes = 1;
            ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
        Configure(*server);
        return server;
    }

    // Listens until stopped. A form post with --restart-seconds stops the listening socket, as
    // a telephone restarting its web pages; connections are refused until a fresh server binds
    // the same port once the time has passed.
    void Serve() {
        while (!stopping_) {
            // Blocks until stop() is called and the workers have finished their requests, so the
            // old server can be destroyed below.
            http_->listen_after_bind();
            if (stopping_ || !restarting_) break;
            std::unique_lock lock(serverMutex_);
            // Waiting releases serverMutex_, so Stop can take it meanwhile; the mutex is held
            // again when http_ is replaced.
            restartWait_.wait_for(lock, std::chrono::seconds(options_.restartSeconds),
                                  [this] { return stopping_.load(); });
            if (stopping_) break;
            http_ = NewServer();
            // Cleared before the new server listens, so that a form posted to it can start another
            // restart.
            restarting_ = false;
            // Uses port_, not the option, which may be 0: the telephone has to come back at the
            // address its clients know.
            if (!http_->bind_to_port(options_.bind, port_)) {
                Note("cannot listen again on port " + std::to_string(port_));
                break;
            }
            Note("web pages restarted");
        }
        // Every way out of the loop leads here; Stop keeps looping until this is set.
        runnerDone_ = true;
    }

    // Runs for every server NewServer makes, so a restarted one has the same handlers and limits.
    void Configure(httplib::Server& server) {
        using Handled = httplib::Server::HandlerResponse;
        server.set_payload_max_length(kMaxFormBody);
        // A client that stops reading holds a worker until this time-out; keep it short so
        // that the telephone also stops promptly.
        server.set_write_timeout(kWriteTimeout);
        server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            Note(req.method + " " + req.path + " " + std::to_string(res.status));
        });
        // The order matters: the delay also holds back refusals and fault answers, and a simulated
        // fault shows only to a client that has passed the password check.
        server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            if (options_.delayMs > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(options_.delayMs));
            }
            // A value means refusal and holds the challenge to send. The target keeps the query
            // string, which path lacks; Digest authentication covers the method and the request
            // target.
            if (const auto challenge =
                    auth_.Refuse(req.method, req.target, req.get_header_value("Authorization"))) {
                res.status = 401;
                res.set_header("WWW-Authenticate", *challenge);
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
        // A path without a handler arrives here with status 404 and no body; answers that already
        // carry a page stay as they are.
        server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
            if (res.status == 404 && res.body.empty()) res.set_content(kNotFoundPage, "text/html");
        });
        server.Get("/pdir.htm", [this](const httplib::Request&, httplib::Response& res) {
            if (options_.fault == Fault::Huge) {
                // The body is made piece by piece while it is sent, so 50 MiB never sit in memory.
                // Returning false breaks off the transfer, which lets Stop end it early.
                res.set_content_provider(kHugeBody, "text/html",
                                         [this](size_t, size_t length, httplib::DataSink& sink) {
                                             return !stopping_ && WriteFiller(length, sink);
                                         });
                return;
            }
            res.set_content(directory_.Page(), "text/html");
        });
        // Captures the server it is registered on, so the handler can stop it without reading
        // http_ under serverMutex_.
        server.Post(FormPath(options_.model), [this, &server](const httplib::Request& req,
                                                              httplib::Response& res) {
            // Answered before the store is touched, so this fault leaves the directory unchanged.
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
            // exchange returns the former value, so of several forms posted at once only the first
            // stops the server. The flag must be set before stop(), because Serve reads it as soon
            // as listening ends.
            if (options_.restartSeconds > 0 && !restarting_.exchange(true)) {
                // Only the listening socket closes: this answer still goes out.
                server.stop();
                Note("restarting web pages for " + std::to_string(options_.restartSeconds) + " s");
            }
        });
    }

    // Sends at most 64 KiB per call and cuts the last line to fit, so the body never exceeds its
    // announced length. The 50 MiB page takes 800 full pieces.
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
    DirectoryStore directory_;
    AuthGate auth_;
    // Never reset: once stopped, a telephone cannot serve again.
    std::atomic<bool> stopping_{false};
    std::unique_ptr<httplib::Server> http_;
    std::unique_ptr<RawFaultServer> raw_;
    std::thread runner_;
    std::atomic<bool> runnerDone_{false};
    std::atomic<bool> restarting_{false};
    std::mutex serverMutex_;  // guards http_ while a restart replaces it
    std::condition_variable restartWait_;
    // Written by Start before the runner thread exists and only read afterwards, so it needs no
    // lock.
    int port_ = -1;
};

PhoneSim::PhoneSim(SimOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}
// Defined here, where Impl is complete, as unique_ptr needs the full type to delete it.
PhoneSim::~PhoneSim() = default;
void PhoneSim::Start() { impl_->Start(); }
void PhoneSim::Stop() { impl_->Stop(); }
int PhoneSim::Port() const { return impl_->Port(); }
std::string PhoneSim::Url() const { return impl_->Url(); }

}  // namespace quillet::sim
