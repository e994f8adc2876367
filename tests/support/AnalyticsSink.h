// The analytics tests' server: a real ClickHouse on loopback, started through
// scripts/analytics-sink.sh (which installs Debian's clickhouse-server when it
// can) on a free port, stopped with the test. Available() is false only when
// the package cannot be had; the tests then skip, saying so. Also a small
// loopback HTTP client for queries, and a port nothing listens on.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>

extern char** environ;

namespace ec::test {

// A loopback port that was free a moment ago.
inline int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// POSTs `body` to 127.0.0.1:`port` `path` and returns the answer's body ("" on failure).
inline std::string HttpPostText(int port, const std::string& path, const std::string& body, int* status = nullptr) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval tv{30, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return {};
    }
    const std::string request = "POST " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(body.size()) +
                                "\r\n\r\n" + body;
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer;
    char buf[8192];
    for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) answer.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    const auto head = answer.find("\r\n\r\n");
    if (status) *status = answer.size() > 12 ? std::atoi(answer.substr(9, 3).c_str()) : 0;
    return head == std::string::npos ? std::string{} : answer.substr(head + 4);
}

class AnalyticsSink {
public:
    AnalyticsSink() { Start(); }
    ~AnalyticsSink() {
        Stop();
        RemoveFiles();
    }
    AnalyticsSink(const AnalyticsSink&) = delete;
    AnalyticsSink& operator=(const AnalyticsSink&) = delete;

    bool Available() const { return available_; }
    const std::string& Why() const { return why_; }
    int Port() const { return port_; }
    std::string Endpoint() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

    std::string Query(const std::string& sql) const { return HttpPostText(port_, "/", sql); }
    long long Count(const std::string& sql) const { return std::atoll(Query(sql).c_str()); }

    void Start() {
        if (pid_ > 0) return;
        if (port_ == 0) port_ = FreePort();
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);  // its own group: the server goes with it
        posix_spawnattr_setpgroup(&attr, 0);
        if (dir_.empty()) {
            char pattern[] = "/tmp/ec-sink-XXXXXX";
            dir_ = ::mkdtemp(pattern) ? pattern : "/tmp/ec-sink";
        }
        std::vector<std::string> args{std::string(EC_SOURCE_DIR) + "/scripts/analytics-sink.sh", "--port", std::to_string(port_),
                                      "--dir", dir_};
        std::vector<char*> argv;
        for (auto& s : args) argv.push_back(s.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid_, argv[0], &actions, &attr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
        ::close(out[1]);
        if (rc != 0) {
            pid_ = -1;
            ::close(out[0]);
            why_ = "scripts/analytics-sink.sh could not be started";
            return;
        }
        // Its first line is the endpoint, once the server answers (an install may come first).
        std::string text;
        char c;
        while (::read(out[0], &c, 1) == 1) {
            if (c == '\n') break;
            text.push_back(c);
        }
        ::close(out[0]);
        if (text.rfind("endpoint: ", 0) == 0) {
            available_ = true;
            return;
        }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        why_ = WIFEXITED(status) && WEXITSTATUS(status) == 3
                   ? "ClickHouse (Debian's clickhouse-server) could not be installed on this machine"
                   : "scripts/analytics-sink.sh did not start the server (exit " + std::to_string(WEXITSTATUS(status)) + ")";
    }
    // SIGTERM: the script stops the server; its files stay for a Start().
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        available_ = false;
    }
    // The server gone at once, as a crash would leave it.
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(-pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        available_ = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    void RemoveFiles() {
        if (!dir_.empty()) std::system(("rm -rf '" + dir_ + "'").c_str());
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
    bool available_ = false;
    std::string why_;
    std::string dir_;
};

}  // namespace ec::test
