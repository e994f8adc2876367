// Helpers of the analytics upload tests: headless runs of the game binary,
// the reports its local files hold, and the rows the server holds, as
// comparable lines "service name params".
#pragma once
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "tests/support/AnalyticsSink.h"

namespace ec::test {

// Starts the game with `args` (after the binary) and the environment plus `env`.
inline pid_t SpawnGame(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    std::vector<std::string> all{EC_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) envText.emplace_back(*e);
    for (const auto& e : env) envText.push_back(e);
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

inline int WaitGame(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline int RunGame(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    return WaitGame(SpawnGame(args, env));
}

// A bot run of `levels` levels in `data`, reporting to `endpoint`.
inline std::vector<std::string> BotArgs(const std::filesystem::path& data, const std::string& endpoint, int levels) {
    return {"--headless", "--bot", "win", "--levels", std::to_string(levels), "--data-dir", data.string(), "--analytics", endpoint};
}

// "service name params" of every line of the local report files that is
// uploaded (all but "flush"), in the form the rows take.
inline std::vector<std::string> ReportedLines(const std::filesystem::path& data) {
    std::vector<std::string> out;
    for (const auto& [service, file] : {std::pair{"AppMetrica", "appmetrica.jsonl"}, std::pair{"Facebook", "facebook.jsonl"}}) {
        std::ifstream in(data / "analytics" / file);
        for (std::string line; std::getline(in, line);) {
            const auto j = nlohmann::ordered_json::parse(line);
            if (j.contains("name")) {
                out.push_back(std::string(service) + " " + j["name"].get<std::string>() + " " + j["params"].dump());
            } else if (j["op"] != "flush") {
                nlohmann::ordered_json params = nlohmann::ordered_json::object();
                for (auto it = j.begin(); it != j.end(); ++it)
                    if (it.key() != "op") params[it.key()] = it.value();
                out.push_back(std::string(service) + " " + j["op"].get<std::string>() + " " + params.dump());
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The same for the rows the server holds, duplicates folded (FINAL).
inline std::vector<std::string> ServerLines(const AnalyticsSink& sink, const std::string& where = "service != 'Uploader'") {
    std::vector<std::string> out;
    const std::string text = sink.Query("SELECT service, name, params FROM analytics.events FINAL WHERE " + where + " FORMAT JSONEachRow");
    std::size_t at = 0;
    while (at < text.size()) {
        const auto end = text.find('\n', at);
        const auto row = nlohmann::json::parse(text.substr(at, end - at));
        out.push_back(row["service"].get<std::string>() + " " + row["name"].get<std::string>() + " " + row["params"].get<std::string>());
        if (end == std::string::npos) break;
        at = end + 1;
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace ec::test
