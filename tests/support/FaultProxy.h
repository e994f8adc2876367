// A loopback HTTP proxy of the tests' own in front of the analytics server,
// that fails on demand: answers 500, stalls, resets the connection in the
// middle of a batch (before or after the server got it), or passes the
// answer on slowly. Each request is read whole, sent upstream on a fresh
// connection and answered with "Connection: close".
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>
#include "tests/support/AnalyticsSink.h"

namespace ec::test {

// One thread accepts connections and each connection gets a worker thread, so a stalled request
// does not hold up the next one. The test thread steers them through the atomic mode and stop
// flag. It must outlive the requests sent through it, as the destructor joins all these threads.
class FaultProxy {
public:
    enum class Mode { Pass, Fail500, Stall, ResetMidBatch, ResetAfterServer, Slow };

    // Binding with port 0 lets the system pick a free port, which getsockname then reads back. The
    // accept thread starts last, when the socket is already listening.
    explicit FaultProxy(int upstreamPort) : upstream_(upstreamPort) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        ::listen(listen_, 16);
        thread_ = std::thread([this] { Serve(); });
    }
    // The accept thread is joined first because it alone adds to workers_; after that the list can
    // be walked without a lock. The socket is closed once no thread uses it.
    ~FaultProxy() {
        stop_ = true;
        thread_.join();
        for (auto& t : workers_) t.join();
        ::close(listen_);
    }

    void Set(Mode m) { mode_ = m; }
    int Port() const { return port_; }
    std::string Endpoint() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // In ResetMidBatch a request counts after a single read; in the other modes only once it has
    // been read whole. A client that leaves earlier is not counted.
    int Requests() const { return requests_; }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            // The 50 ms limit brings the loop back to check stop_ even when no client connects.
            if (::poll(&p, 1, 50) <= 0) continue;
            const int client = ::accept(listen_, nullptr, nullptr);
            if (client < 0) continue;
            workers_.emplace_back([this, client] { Handle(client); });
        }
    }

    // The request's head and body, or empty when the client went away.
    std::string ReadRequest(int fd, std::size_t* bodyAt) {
        std::string in;
        char buf[16384];
        // npos means the head is not complete yet, so the total length is still unknown.
        std::size_t need = std::string::npos;
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            // Zero means the client closed and a negative value an error; either way the partial
            // request is dropped.
            if (n <= 0) return {};
            in.append(buf, static_cast<std::size_t>(n));
            const auto head = in.find("\r\n\r\n");
            if (head == std::string::npos) continue;
            if (need == std::string::npos) {
                std::size_t length = 0;
                for (const char* key : {"Content-Length: ", "content-length: "})
                    if (auto at = in.find(key); at != std::string::npos && at < head) length = std::stoul(in.substr(at + 16));
                // With the blank line found at 100 and a length of 40, the body starts at 104 and
                // the request is whole at 144 bytes. Without a length header it ends with the
                // head.
                need = head + 4 + length;
                *bodyAt = head + 4;
            }
            if (in.size() >= need) return in;
        }
        return {};
    }

    static void Reset(int fd) {
        linger l{1, 0};  // close with RST, as a dropped connection does
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        ::close(fd);
    }

    std::string Forward(std::string request) {
        // One request per upstream connection.
        const auto eol = request.find("\r\n");
        // Goes in right after the request line. The read loop below ends only when the server
        // closes, and an HTTP/1.1 server may otherwise keep the connection open.
        request.insert(eol + 2, "Connection: close\r\n");
        const int up = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(upstream_));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::string answer;
        if (::connect(up, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
            ::send(up, request.data(), request.size(), MSG_NOSIGNAL);
            char buf[16384];
            for (ssize_t n; (n = ::recv(up, buf, sizeof buf, 0)) > 0;) answer.append(buf, static_cast<std::size_t>(n));
        }
        ::close(up);
        // Stays empty when the connection failed; Handle then closes on the client without sending
        // anything.
        return answer;
    }

    void Handle(int fd) {
        std::size_t bodyAt = 0;
        // Read once, so a later Set does not change how this request is treated, except that Stall
        // keeps watching mode_ to know when to let go.
        const Mode mode = mode_;
        if (mode == Mode::ResetMidBatch) {
            // Take part of the request, then drop the connection.
            char buf[512];
            ::recv(fd, buf, sizeof buf, 0);
            ++requests_;
            Reset(fd);
            return;
        }
        const std::string request = ReadRequest(fd, &bodyAt);
        if (request.empty()) {
            ::close(fd);
            return;
        }
        ++requests_;
        if (mode == Mode::Fail500) {
            // The length of 12 counts the closing newline of the body and must follow any change
            // to that text.
            const std::string a = "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 12\r\nConnection: close\r\n\r\nproxy fault\n";
            ::send(fd, a.data(), a.size(), MSG_NOSIGNAL);
            ::close(fd);
            return;
        }
        // Holds the connection silent until the mode changes or the proxy stops, then closes it.
        // The request is never forwarded, even if the new mode is Pass.
        if (mode == Mode::Stall) {
            while (!stop_ && mode_ == Mode::Stall) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ::close(fd);
            return;
        }
        const std::string answer = Forward(request);
        if (mode == Mode::ResetAfterServer) {
            Reset(fd);  // the server has the batch; the game never hears so
            return;
        }
        if (mode == Mode::Slow) {
            // Sends 16 bytes every 30 ms, so a 160-byte answer takes ten sends and about 300 ms.
            // Checking stop_ lets the destructor cut a long answer short.
            for (std::size_t i = 0; i < answer.size() && !stop_; i += 16) {
                ::send(fd, answer.data() + i, std::min<std::size_t>(16, answer.size() - i), MSG_NOSIGNAL);
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            }
        } else {
            ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
        }
        ::close(fd);
    }

    int upstream_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<Mode> mode_{Mode::Pass};
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
    // Finished workers stay here until the destructor joins them.
    std::vector<std::thread> workers_;
};

}  // namespace ec::test
