#pragma once

// The connection state tracer: watches the dial-up network's active connections from a thread of its
// own and raises an event on the UI thread for every connection that comes up, changes state, reaches
// RASCS_Disconnected or disappears.
//
// Usage (UI thread):
//     QtUiInvoker ui;                          // or any UiInvoker
//     TRasConnTrace trace(network, ui);        // starts polling
//
// On a network that tells of its changes (DialupNetwork::SetChangeNotice) a notice starts a poll at once;
// the 50 ms poll then runs only while a connection is on its way up or down, otherwise a safety poll every
// 5 s. On any other network it polls every 50 ms.
//     trace.OnStateChange = [](TRasConnTrace& t, RasHandle h, int oldState, int newState) { ... };
//
// Events run on the UI thread, one at a time, in the order raised; the polling thread waits until each
// handler has returned, so the list cannot change while a handler reads it. A handler may run a modal
// dialog (polling pauses meanwhile). Assign the handlers on the UI thread; they are only read there.
// Order within one poll: the disconnections and losses of vanished connections, then the new
// connections, then the state changes of the known ones. A network that keeps the states a connection
// went through between two polls (DialupNetwork::GetConnectSteps) has each of them reported in order; a new
// connection is stored with the first of them, so one that came up before the poll still reports its change.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/UiInvoker.h"
#include "metering/DialupNetwork.h"

namespace km {

class EConnTraceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The Danish text of a connection state; "Connection state #" + code for codes without one.
std::string TilstandTekst(std::uint32_t code);

// The tracer's list of known connections. Each entry is a copy of the connection's record whose dwSize
// holds the bookkeeping: low 16 bits the last known state, high 16 bits the last error code.
// Indexes outside the list read as 0 and are ignored by the setters.
class TRasConnList {
public:
    // The state stored for a connection whose status could not be read when added; no real state has
    // it, so the next status read is reported as a change from it.
    static constexpr std::uint32_t kUnknownState = 0xFFFF;

    // Reads the connection's status and appends a copy of rec with that state and error.
    void Add(DialupNetwork& network, const RasConnRecord& rec);
    // Appends a copy of rec with the given state and error.
    void Add(const RasConnRecord& rec, std::uint32_t state, std::uint32_t error);
    void Delete(int index);
    int IndexOfHandle(RasHandle conn) const;
    int Count() const { return static_cast<int>(items_.size()); }

    std::uint32_t GetState(int index) const;
    std::uint32_t GetError(int index) const;
    RasHandle GetHandle(int index) const;
    void SetState(int index, std::uint32_t state);
    void SetError(int index, std::uint32_t error);
    // The whole entry, bookkeeping included; false for an index outside the list.
    bool Get(int index, RasConnRecord& out) const;

private:
    std::vector<RasConnRecord> items_;
};

// Sleeps Interval ms (or until woken), calls OnTimer, until terminated. OnStart runs first on the new
// thread (where the platform can raise its priority).
class TTimerthread {
public:
    TTimerthread(int intervalMs, std::function<void()> onTimer, std::function<void()> onStart = {});
    ~TTimerthread();
    TTimerthread(const TTimerthread&) = delete;
    TTimerthread& operator=(const TTimerthread&) = delete;

    void Start();
    // Ends the present sleep at once (or the next one, when OnTimer is running now).
    void Wake();
    // The sleep before the next OnTimer, from the next sleep on.
    void SetInterval(int intervalMs);
    // Wakes the sleeping thread and makes it end after its present OnTimer; does not wait.
    void RequestTerminate();
    // RequestTerminate, then waits for the thread to end.
    void Terminate();

private:
    void Run();

    int interval_;       // under mutex_
    bool woken_ = false; // under mutex_
    const std::function<void()> onTimer_;
    const std::function<void()> onStart_;
    std::atomic<bool> terminated_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
};

struct TRasConnTraceOptions {
    // The poll while a connection is on its way up or down, or on a network that gives no change notices.
    int intervalMs = 50;
    // false: no polling thread; the owner calls Timer() or Poll() itself (tests).
    bool startThread = true;
    // Runs on the polling thread before its first poll (raise its priority here).
    std::function<void()> onThreadStart{};
    // The tick count (Clock::TickCount), read on the polling thread when a poll sees the network; empty:
    // events carry no time.
    std::function<std::int64_t()> tick{};
    // On a network that gives change notices, with every connection connected or disconnected (or none):
    // the longest wait for a notice before polling anyway.
    int idleIntervalMs = 5000;
};

class TRasConnTrace {
public:
    using TRasStateChangeEvent =
        std::function<void(TRasConnTrace& Sender, RasHandle hConn, int OldState, int NewState)>;
    using TRasNotifyEvent = std::function<void(TRasConnTrace& Sender, RasHandle hConn)>;
    using TRasErrorEvent = std::function<void(TRasConnTrace& Sender, const std::string& message)>;

    // Throws std::runtime_error "Internal Error: OOPS1543" when a tracer exists already.
    // network and ui must outlive the tracer; ui is interrupted for good by Stop().
    TRasConnTrace(DialupNetwork& network, UiInvoker& ui, TRasConnTraceOptions options = {});
    virtual ~TRasConnTrace();
    TRasConnTrace(const TRasConnTrace&) = delete;
    TRasConnTrace& operator=(const TRasConnTrace&) = delete;

    TRasStateChangeEvent OnStateChange;
    TRasNotifyEvent OnConnectionAvail;
    TRasNotifyEvent OnConnectionLost;
    TRasNotifyEvent OnDisconnected;
    // A failed enumeration ("Error enumerating connections"), once per run of failures; or an exception
    // that escaped an event handler. Polling goes on.
    TRasErrorEvent OnError;

    // One comparison of the system's list with ours; raises the events. Throws EConnTraceError when the
    // connections cannot be enumerated (before any event). Only one thread may poll.
    void Poll();
    // What the polling thread does each interval: Poll, with failures reported through OnError.
    void Timer();
    // Ends polling: interrupts a hand-over to a UI thread that no longer answers and waits for the
    // polling thread. No event is raised afterwards. Called by the destructor; a derived class calls it
    // in its own destructor. Must not be called from inside an event handler.
    void Stop();
    // How long the polling thread waits after the poll just made (a notice ends the wait sooner). Polling
    // thread only (or the owner without one).
    int NextPollMs() const;

    // While the owner ticks anyway (a metered call, every second) it takes the safety polls: PollIfDue at
    // each tick, and the polling thread waits for notices (or kOwnerBackstopMs) instead of waking every
    // idle interval. false hands them back to the polling thread, which polls at once. Owner's thread.
    void SetOwnerPolls(bool owner);
    // At the owner's tick, on its own thread (the UI thread, where the events are raised at once): the
    // safety poll when waiting for the next tick, nextTickMs away, would leave more than the idle interval
    // since the last poll. Nothing while the polling thread polls, inside a handler, or on a network
    // without notices. A poll that sees a connection on its way wakes the polling thread for the fast poll.
    void PollIfDue(int nextTickMs);
    // The polling thread's longest wait while the owner takes the safety polls.
    static constexpr int kOwnerBackstopMs = 60000;

    // Thread-safe copies of the list (e.g. the entry name of a handle); dwSize holds the bookkeeping.
    bool FindConnection(RasHandle conn, RasConnRecord& out) const;
    std::vector<RasConnRecord> Connections() const;
    // Inside an event handler: the tick at which the network saw what the event tells (the tick of the poll
    // that raised it, less the age of a state the network kept for it), however late the UI thread got to
    // the event. Nothing outside a handler or without a tick option.
    std::optional<std::int64_t> EventTick() const { return eventTick_; }
    // Milliseconds since the network first saw the connection in the tracer's list (0 when not listed):
    // a call the tracer reports late is still charged from when it began.
    std::int64_t AgeMs(RasHandle conn) const;

protected:
    // Run on the UI thread; each calls its event when one is assigned.
    virtual void DoConnectionAvail(RasHandle hConn);
    virtual void DoConnectionLost(RasHandle hConn);
    virtual void DoStateChange(RasHandle hConn, int OldState, int NewState);
    virtual void DoDisconnected(RasHandle hConn);
    virtual void DoError(const std::string& message);

private:
    static constexpr std::size_t kBufferRecords = 64;

    // Hands fn to the UI thread and waits; false when Stop() interrupted the hand-over, which ends the poll.
    // ageMs: how long before the poll the network saw what the event tells.
    [[nodiscard]] bool Raise(std::function<void()> fn, std::int64_t ageMs = 0);
    // Poll, with failures reported through OnError. Under pollMutex_.
    void PollReporting();
    // The tick (or the steady clock without a tick option), in ms.
    std::int64_t NowMs() const;
    // One state step of the connection at list index i: a change is raised (and the disconnection).
    // False when the poll must end.
    [[nodiscard]] bool Report(int i, RasHandle h, const RasStateStep& step);

    DialupNetwork& network_;
    UiInvoker& ui_;
    std::vector<RasConnRecord> buffer_; // the fixed poll buffer, allocated once
    TRasConnList list_;
    std::vector<RasStateStep> steps_;                         // reused by every poll
    std::vector<std::pair<RasHandle, RasStateStep>> carried_; // steps of new connections, for step 4
    // When the network first saw each listed connection; under listMutex_.
    std::vector<std::pair<RasHandle, std::chrono::steady_clock::time_point>> firstSeen_;
    mutable std::mutex listMutex_; // held while the list changes and while others copy from it
    // Held by whichever thread polls: the polling thread, or the owner at its tick.
    std::mutex pollMutex_;
    bool failing_ = false; // under pollMutex_
    std::function<std::int64_t()> tick_;
    std::optional<std::int64_t> pollTick_; // under pollMutex_
    std::atomic<std::int64_t> lastPollMs_ = 0;
    std::atomic<bool> ownerPolls_ = false;
    std::atomic<bool> pollNow_ = false;     // the polling thread's next wake must poll (a notice came)
    bool ownerPolling_ = false;             // owner's thread only: its poll runs (a handler's nested tick)
    std::optional<std::int64_t> eventTick_; // UI thread only, while a handler runs
    std::atomic<bool> stopped_ = false;
    const int intervalMs_;
    const int idleIntervalMs_;
    bool noticed_ = false; // the network tells of its changes; set before the thread starts
    TTimerthread thread_;
};

} // namespace km
