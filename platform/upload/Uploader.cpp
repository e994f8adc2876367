/*
 * Connects the game's analytics calls to the upload queue and the network. Uploader's static
 * functions run on the per-run UploadState, and Report turns a line into a row that it hands to an
 * Engine. There are two Engines with the same public methods: the desktop's drives the pump on a
 * worker thread, the page's from calls, timers and answers on the main thread. Either way a batch
 * comes from Due() and its outcome goes back through Answered(). Messages collect inside the
 * Engine until Notes() logs them, and Start must succeed before the other calls do anything.
 */
#include "platform/upload/Uploader.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/scene/GameObject.h"
#include "platform/save/WebFiles.h"
#include "platform/upload/HttpPost.h"
#include "platform/upload/UploadPump.h"
#include "platform/upload/UploadRow.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace ec::platform {
namespace {
using Clock = UploadPump::Clock;


void WriteNotes(std::vector<std::string>& notes) {
    for (const auto& n : notes) log::Warn("{}", n);
    notes.clear();
}

#ifndef __EMSCRIPTEN__
Clock::duration Seconds(double s) { return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s)); }

// The desktop: a worker thread owns the pump and the connection; the main
// thread only hands rows and requests over under the lock.
class Engine {
public:
    Engine(UploadSettings settings, std::unique_ptr<UploadQueue> queue)
        : settings_(settings), pump_(settings, std::move(queue)), post_(settings) {
        // Read before the thread starts; from then on only the worker may touch pump_. Starting it
        // in the body also means that the mutex, flags and condition variable it uses are already
        // built.
        queued_ = pump_.Queued();
        thread_ = std::thread([this] { Run(); });
    }
    // The worker uses the members until it returns, so it must be joined before they are
    // destroyed. Destroying a std::thread that is still joinable would end the program.
    ~Engine() { Stop(); }

    void Add(std::string row) {
        std::lock_guard lock(m_);
        pending_.push_back(std::move(row));
        cv_.notify_one();
    }
    void SendNow() {
        std::lock_guard lock(m_);
        sendNow_ = true;
        cv_.notify_one();
    }
    // Empties the rows not yet handed over at once, and leaves the queue file to the worker's next
    // turn.
    void Clear() {
        std::lock_guard lock(m_);
        pending_.clear();
        clear_ = true;
        clearing_ = true;  // a batch on its way is dropped at once
        cv_.notify_one();
    }
    // Blocks until the worker has finished. A second call finds the thread joined and returns, so
    // the destructor may follow an explicit Stop.
    void Stop() {
        {
            // The lock ends with this block: joining while holding it would deadlock, as the
            // worker needs it to see stopAt_ and leave.
            std::lock_guard lock(m_);
            if (!thread_.joinable()) return;
            stopAt_ = Clock::now() + Seconds(settings_.exitFlushSeconds);
            stopAtTicks_ = stopAt_->time_since_epoch().count();  // a batch on its way sees it too
            cv_.notify_one();
        }
        thread_.join();
    }
    // The worker goes on while the app is in the background: no wait here.
    void Flush() { SendNow(); }
    void TakeNotes(std::vector<std::string>& into) {
        std::lock_guard lock(m_);
        for (auto& n : notes_) into.push_back(std::move(n));
        notes_.clear();
    }
    // Reads atomic copies, because the pump belongs to the worker. The three values are loaded one
    // by one and may come from different moments.
    Uploader::Counts Stats() const { return {delivered_.load(), failures_.load(), queued_.load()}; }

private:
    // Each turn takes the waiting rows and flags under the lock, works on the file and the network
    // without it, then takes it again to hand over notes and decide whether to wait. The main
    // thread is therefore not held up by a slow request.
    void Run() {
        std::vector<std::string> notes;
        std::unique_lock lock(m_);
        for (;;) {
            std::vector<std::string> rows = std::move(pending_);
            // A moved-from vector has no promised content; this makes it empty for certain.
            pending_.clear();
            const bool clear = std::exchange(clear_, false);
            const bool now = std::exchange(sendNow_, false);
            // Kept for the whole turn, so that the wait below can tell whether Stop() came in the
            // meantime.
            const std::optional<Clock::time_point> until = stopAt_;
            lock.unlock();

            // Clearing comes before Accept, so rows added after a Clear() survive it.
            if (clear) {
                pump_.Clear(notes);
                clearing_ = false;
            }
            // Runs even when the exit bound has passed, so the last rows still reach the file for
            // the next run.
            pump_.Accept(rows, notes);
            if (now) pump_.RequestSendNow();
            // One batch per turn, so that new rows and requests are taken between batches.
            bool sent = false;
            if (!until || Clock::now() < *until) {
                if (auto batch = pump_.Due(Clock::now(), until.has_value(), notes)) {
                    // While ending, a request gets only what remains of the exit time. With 2
                    // seconds allowed and 0.5 used, left is 1.5, which beats a request limit of
                    // 20.
                    const double left = until ? std::chrono::duration<double>(*until - Clock::now()).count() : settings_.requestTimeoutSeconds;
                    const auto result = post_.Send(batch->body, std::min(left, settings_.requestTimeoutSeconds), [this] {
                        // Reads only atomics, because m_ is not held during a send. Zero ticks
                        // means that no stop was asked for.
                        const auto stop = stopAtTicks_.load();
                        return clearing_.load() || (stop != 0 && Clock::now().time_since_epoch().count() >= stop);
                    });
                    pump_.Answered(*batch, result.accepted, result.error, Clock::now(), notes);
                    sent = true;
                }
            }
            // Published after each turn for Stats() on the main thread.
            delivered_ = pump_.Delivered();
            failures_ = pump_.Failures();
            queued_ = pump_.Queued();

            lock.lock();
            for (auto& n : notes) notes_.push_back(std::move(n));
            notes.clear();
            const bool work = !pending_.empty() || clear_ || sendNow_;
            // After a batch the loop turns at once, as more may be due. Work that arrived while
            // the lock was off must not wait for a timer either.
            if (sent || work) continue;
            // The end of a run: done once nothing more can go before its bound
            // (an empty queue, a back-off, the bound itself).
            if (until && (pump_.Queued() == 0 || pump_.InBackOff(Clock::now()) || Clock::now() >= *until)) return;
            const auto next = pump_.NextTry();
            // Checked under the lock before and after sleeping, so a notify sent before the wait
            // began is not lost and a spurious wake-up goes back to sleep.
            const auto pred = [this, until] { return !pending_.empty() || clear_ || sendNow_ || stopAt_ != until; };
            if (next)
                cv_.wait_until(lock, *next, pred);
            else
                cv_.wait(lock, pred);
        }
    }

    UploadSettings settings_;
    UploadPump pump_;
    HttpPost post_;
    std::thread thread_;
    std::mutex m_;
    std::condition_variable cv_;
    // m_ guards the pending rows, the notes, the two plain flags and stopAt_. The atomics are for
    // the threads that read without it.
    std::vector<std::string> pending_;
    std::vector<std::string> notes_;
    bool clear_ = false;
    bool sendNow_ = false;
    std::atomic<bool> clearing_{false};
    std::atomic<Clock::rep> stopAtTicks_{0};
    std::optional<Clock::time_point> stopAt_;
    std::atomic<std::uint64_t> delivered_{0};
    std::atomic<std::uint64_t> failures_{0};
    std::atomic<std::size_t> queued_{0};
};
#endif

// Sends what is queued when the app goes to the background (a page hidden).
class UploadPauseWatcher : public Component {
    EC_COMPONENT(UploadPauseWatcher)
public:
    void OnApplicationPause(bool paused) override {
        if (paused) Uploader::Flush();
    }
};

#ifdef __EMSCRIPTEN__
// The page: no threads, so the pump runs on the main thread between frames
// (the queue file lives in memory and is mirrored to IndexedDB), and the
// page's fetch sends (web/analytics.js). Answers come back through
// ec_upload_answered; timers through emscripten_async_call.
EM_JS(void, ec_upload_send, (int id, const char* url, const char* body, int keepalive, double timeoutSeconds), {
    if (Module.ecAnalyticsSend) Module.ecAnalyticsSend(id, UTF8ToString(url), UTF8ToString(body), !!keepalive, timeoutSeconds);
});

// A keepalive request outlives a closed tab, within the browser's 64 KiB for them all.
constexpr int kKeepaliveBytes = 60 * 1024;

// Allows one request at a time: inFlight_ is set from Send() until its answer or a Clear(), and
// Pump() and Flush() do nothing meanwhile.
class Engine {
public:
    Engine(UploadSettings settings, std::unique_ptr<UploadQueue> queue)
        : settings_(settings), pump_(settings, std::move(queue)), url_(InsertUrl(settings) + "&add_http_cors_header=1") {
        // Set before Pump(), which may start a timer whose callback finds the engine through
        // Live().
        Live() = this;
        Pump();
    }
    void Add(std::string row) {
        pump_.Accept({std::move(row)}, notes_);
        // The file is mirrored before anything is sent, so the row is not left to the request
        // alone.
        PersistWebFiles();
        Pump();
    }
    void SendNow() {
        pump_.RequestSendNow();
        Pump();
    }
    void Clear() {
        pump_.Clear(notes_);
        inFlight_.reset();  // its answer is ignored
        PersistWebFiles();
    }
    void Stop() { Flush(); }
    // Hidden or ending: what is queued goes with a keepalive request, which
    // the browser completes even if the tab closes; rows leave the queue only
    // on an answer, so a lost one is sent again by the next visit.
    void Flush() {
        if (inFlight_ || pump_.Queued() == 0 || pump_.InBackOff(Clock::now())) return;
        // Passing true sends without waiting for a full batch. The cap is 61,440 bytes, 4,096
        // below the browser's 65,536.
        Send(pump_.Due(Clock::now(), true, notes_, kKeepaliveBytes), true);
    }
    void TakeNotes(std::vector<std::string>& into) {
        for (auto& n : notes_) into.push_back(std::move(n));
        notes_.clear();
    }
    Uploader::Counts Stats() const { return {pump_.Delivered(), pump_.Failures(), pump_.Queued()}; }

    void Answered(int id, int status) {
        // Drops answers that no longer count. If request 4 was cleared and request 5 is out, an
        // answer for 4 fails the id test.
        if (!inFlight_ || id != inFlightId_) return;
        const auto batch = std::move(*inFlight_);
        // Must be empty before Pump() below, which otherwise returns at once.
        inFlight_.reset();
        const bool ok = status >= 200 && status < 300;
        pump_.Answered(batch, ok, ok ? "" : status == 0 ? ShownEndpoint(settings_.endpoint) + ": no answer" :
                                           ShownEndpoint(settings_.endpoint) + ": HTTP " + std::to_string(status),
                       Clock::now(), notes_);
        PersistWebFiles();
        Pump();
    }
    // Sends a batch if one is due, or else sets a timer for the moment one may be. Each answer and
    // each timer leads back here, which keeps the queue moving without a thread.
    void Pump() {
        if (inFlight_) return;
        if (auto batch = pump_.Due(Clock::now(), false, notes_)) {
            Send(std::move(batch), false);
            return;
        }
        const auto next = pump_.NextTry();
        // A timer due no later than this will call Pump() again, which then sets the next one. If
        // an earlier time is needed a second timer starts, and the old one later causes just one
        // more check.
        if (!next || (timerAt_ && *timerAt_ <= *next)) return;
        timerAt_ = *next;
        // The extra millisecond makes up for the cut to a whole number: 12.7 becomes 13.7 and then
        // 13, not 12, which would wake too early. Waits are capped at an hour, after which Pump()
        // sets a new timer.
        const double ms = std::max(0.0, std::chrono::duration<double, std::milli>(*next - Clock::now()).count()) + 1;
        // The timer is not cancelled when the engine goes, so its callback asks Live() and holds
        // no pointer of its own.
        emscripten_async_call([](void*) {
            if (Engine* e = Live()) {
                e->timerAt_.reset();
                e->Pump();
            }
        }, nullptr, static_cast<int>(std::min(ms, 3.6e6)));
    }
    // The engine of the run, for the page's callbacks; null once it is gone.
    static Engine*& Live() {
        static Engine* live = nullptr;
        return live;
    }
    ~Engine() { Live() = nullptr; }

private:
    // Takes an empty batch as nothing to do, so Due()'s result can be passed straight in. The
    // batch is stored first, and the body handed to the page is read from that copy.
    void Send(std::optional<UploadPump::Batch> batch, bool keepalive) {
        if (!batch) return;
        inFlight_ = std::move(batch);
        inFlightId_ = ++nextId_;
        ec_upload_send(inFlightId_, url_.c_str(), inFlight_->body.c_str(), keepalive ? 1 : 0, settings_.requestTimeoutSeconds);
    }

    UploadSettings settings_;
    UploadPump pump_;
    std::string url_;
    std::vector<std::string> notes_;
    std::optional<UploadPump::Batch> inFlight_;
    int inFlightId_ = 0;
    int nextId_ = 0;
    std::optional<Clock::time_point> timerAt_;
};
#endif

struct UploadState {
    bool active = false;
    bool allowed = true;
    UploadSettings settings;
    RowContext context;
    std::filesystem::path file;
    std::unique_ptr<Engine> engine;
    // Covers a run that ends without Uploader::Stop(); after that call engine is null. On the
    // desktop this can wait for the exit time.
    ~UploadState() {
        if (engine) engine->Stop();  // never through S(): the run's state is going
    }
};
UploadState& S() { return RunState::Get<UploadState>(); }

void Notes() {
    if (!S().engine) return;
    std::vector<std::string> notes;
    S().engine->TakeNotes(notes);
    WriteNotes(notes);
}

}  // namespace

// Each early return leaves active false, which turns the other calls into no-ops, so a bad setting
// or an unusable file does not stop the game.
void Uploader::Start(const std::filesystem::path& dataDir, const std::string& endpointOverride, bool allowed) {
    auto& s = S();
    if (s.active) return;
    UploadSettings settings = LoadUploadSettings(endpointOverride);
    if (settings.endpoint.empty()) return;
    if (const std::string why = CheckUploadSettings(settings); !why.empty()) {
        log::Error("{}; reports stay in the local files only", why);
        return;
    }
    if (dataDir.empty()) {
        log::Warn("analytics upload: no data folder for its queue; reports stay in the local files only");
        return;
    }
    s.file = dataDir / "analytics" / UploadQueue::kFileName;
    auto opened = UploadQueue::Open(s.file, static_cast<std::size_t>(settings.queueLimit));
    // An error does not always mean failure: after a damaged file was moved aside there is a
    // message and a working queue.
    if (!opened.error.empty()) log::Warn("{}", opened.error);
    if (!opened.queue) return;
    s.settings = settings;
    s.allowed = allowed;
    // Copied before the queue moves into the engine, where the main thread no longer reaches it.
    // Row numbers start from 0 in each run.
    s.context = {opened.queue->InstallId(), opened.queue->Session(), 0};
    // Must come before the engine exists, as that may send rows left by an earlier run at once.
    if (!allowed) opened.queue->Clear();
    log::Info("analytics upload to {} (session {})", ShownEndpoint(settings.endpoint), s.context.session);
    s.engine = std::make_unique<Engine>(settings, std::move(opened.queue));
    s.active = true;
    GameObject& watcher = GameObject::Create("Analytics Uploader");
    GameObject::DontDestroyOnLoad(watcher);
    watcher.AddComponent<UploadPauseWatcher>();
}

bool Uploader::Active() { return S().active; }

void Uploader::Report(std::string_view service, const nlohmann::ordered_json& line) {
    auto& s = S();
    if (!s.active) return;
    // Comes before the allowed test, so waiting messages are logged even while uploading is off.
    Notes();
    if (!s.allowed) return;
    std::string row = ReportRow(s.context, service, line);
    if (row.empty()) return;
    s.engine->Add(std::move(row));
}

void Uploader::SendNow() {
    auto& s = S();
    if (!s.active) return;
    Notes();
    if (s.allowed) s.engine->SendNow();
}

void Uploader::Flush() {
    auto& s = S();
    if (!s.active || !s.allowed) return;
    s.engine->Flush();
    Notes();
}

// Turning uploads off empties the queue, including a batch on its way. Turning them on only sets
// the flag: lines reported in between were not kept.
void Uploader::SetAllowed(bool allowed) {
    auto& s = S();
    if (!s.active || s.allowed == allowed) return;
    s.allowed = allowed;
    log::Info("analytics upload {} by the player", allowed ? "turned on" : "turned off; the queue is emptied");
    if (!allowed) s.engine->Clear();
}

void Uploader::Stop() {
    auto& s = S();
    if (!s.active) return;
    s.engine->Stop();
    // Called after the engine has stopped, when its last messages are in, and before reset() would
    // destroy them. The count for the log line is read in the same gap.
    Notes();
    const auto left = s.engine->Stats().queued;
    s.engine.reset();
    if (left > 0) log::Info("analytics upload: {} events stay queued for the next run", left);
    s.active = false;
}

Uploader::Counts Uploader::Stats() { return S().engine ? S().engine->Stats() : Counts{}; }

#ifdef __EMSCRIPTEN__
// Called by name from the page's script, hence the C linkage and the keep-alive mark. An answer
// that arrives after the run finds Live() null and is dropped.
extern "C" EMSCRIPTEN_KEEPALIVE void ec_upload_answered(int id, int status) {
    if (Engine* e = Engine::Live()) e->Answered(id, status);
}
#endif

}  // namespace ec::platform
