/*
 * Turns repeated snapshots of the dial-up network's connections into ordered events on the UI
 * thread. A timer thread calls Timer, which polls; the poll compares the system's connections with
 * a remembered list and hands each difference to the UI thread through Raise, waiting for the
 * handler before it moves on. The polling mutex admits one poller at a time, the thread or the
 * owner at its tick, while the list mutex covers list changes and copies and is never held during
 * an event. Shutdown has a fixed order: refuse new events, interrupt a waiting hand-over, then
 * join the thread.
 */
#include "app/ConnTrace.h"

#include <algorithm>
#include <span>

#include "common/Tekst.h"

namespace km {

namespace {

// Holds the one live tracer. The constructor claims it with a compare-and-exchange against null
// and the destructor gives it back, so two constructors racing each other cannot both succeed.
std::atomic<TRasConnTrace*> theTracer = nullptr;

bool Listed(std::span<const RasConnRecord> conns, RasHandle h) {
    return std::any_of(conns.begin(), conns.end(), [h](const RasConnRecord& c) { return c.hrasconn == h; });
}

} // namespace

// Two different states, RASCS_DeviceConnected and RASCS_Connected, share the text "Tilsluttet", so
// the text cannot be mapped back to a code. The default branch also serves the list's marker for
// an unread state: 0xFFFF is shown with the number 65535.
std::string TilstandTekst(std::uint32_t code) {
    switch (code) {
    case RASCS_OpenPort:
        return Tr("Tilstand", "Åbner port...");
    case RASCS_PortOpened:
        return Tr("Tilstand", "Port åbnet");
    case RASCS_ConnectDevice:
        return Tr("Tilstand", "Ringer op...");
    case RASCS_DeviceConnected:
        return Tr("Tilstand", "Tilsluttet");
    case RASCS_AllDevicesConnected:
        return Tr("Tilstand", "Alle enheder er tilsluttet");
    case RASCS_Authenticate:
        return Tr("Tilstand", "Kontrollerer brugernavn og adgangskode...");
    case RASCS_AuthNotify:
        return Tr("Tilstand", "Authentication Notify");
    case RASCS_AuthRetry:
        return Tr("Tilstand", "Brugergodkendelse forsøges igen...");
    case RASCS_AuthCallback:
        return Tr("Tilstand", "Anmodning om Callback");
    case RASCS_AuthChangePassword:
        return Tr("Tilstand", "Adgangskode skal ændres");
    case RASCS_AuthProject:
        return Tr("Tilstand", "Projection Phase Started");
    case RASCS_AuthLinkSpeed:
        return Tr("Tilstand", "Beregner forbindelseshastigheden...");
    case RASCS_AuthAck:
        return Tr("Tilstand", "Brugernavn og adgangskode godkendt");
    case RASCS_ReAuthenticate:
        return Tr("Tilstand", "Reauthentication Started");
    case RASCS_Authenticated:
        return Tr("Tilstand", "Logger på netværket...");
    case RASCS_PrepareForCallback:
        return Tr("Tilstand", "Forbereder Callback");
    case RASCS_WaitForModemReset:
        return Tr("Tilstand", "Afventer nulstilling af modem...");
    case RASCS_WaitForCallback:
        return Tr("Tilstand", "Venter på Callback");
    case RASCS_Projected:
        return Tr("Tilstand", "Projected");
    case RASCS_Interactive:
        return Tr("Tilstand", "Interactive");
    case RASCS_RetryAuthentication:
        return Tr("Tilstand", "Forsøg godkendelse igen");
    case RASCS_CallbackSetByCaller:
        return Tr("Tilstand", "Callback Set By Caller");
    case RASCS_PasswordExpired:
        return Tr("Tilstand", "Adgangskode kræves");
    case RASCS_Connected:
        return Tr("Tilstand", "Tilsluttet");
    case RASCS_Disconnected:
        return Tr("Tilstand", "Afbrudt");
    default:
        return Udfyld(Tr("Tilstand", "Connection state #%1"), {std::to_string(code)});
    }
}

// ---- TRasConnList

void TRasConnList::Add(DialupNetwork& network, const RasConnRecord& rec) {
    RasConnStatus status;
    if (network.GetConnectStatus(rec.hrasconn, status) == kRasOk) {
        Add(rec, status.rasconnstate, status.dwError);
    } else {
        Add(rec, kUnknownState, 0);
    }
}

// State and error are each cut to 16 bits and packed into the copy's dwSize: state 0x2000 with
// error 0x2B3 is stored as 0x02B32000, and GetState and GetError take it apart again. The record's
// real size is lost in the copy, so an entry cannot serve as a size-stamped input record.
void TRasConnList::Add(const RasConnRecord& rec, std::uint32_t state, std::uint32_t error) {
    RasConnRecord entry = rec;
    entry.dwSize = (state & 0xFFFFu) | ((error & 0xFFFFu) << 16);
    items_.push_back(entry);
}

// Entries behind the deleted one move down by one index, which is why Poll walks the list
// backwards while it deletes.
void TRasConnList::Delete(int index) {
    if (index >= 0 && index < Count()) {
        items_.erase(items_.begin() + index);
    }
}

// The -1 for an unknown handle may be passed straight on to the getters, setters and Get, which
// all check the range; FindConnection relies on that.
int TRasConnList::IndexOfHandle(RasHandle conn) const {
    for (int i = 0; i < Count(); ++i) {
        if (items_[static_cast<std::size_t>(i)].hrasconn == conn) {
            return i;
        }
    }
    return -1;
}

// A result of 0 is ambiguous: it can be a stored state or an index outside the list.
std::uint32_t TRasConnList::GetState(int index) const {
    return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)].dwSize & 0xFFFFu : 0;
}

std::uint32_t TRasConnList::GetError(int index) const {
    return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)].dwSize >> 16 : 0;
}

RasHandle TRasConnList::GetHandle(int index) const {
    return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)].hrasconn : 0;
}

// Replaces the low half only, so the error that Report stored before raising the change survives
// the new state.
void TRasConnList::SetState(int index, std::uint32_t state) {
    if (index >= 0 && index < Count()) {
        auto& e = items_[static_cast<std::size_t>(index)];
        e.dwSize = (e.dwSize & 0xFFFF0000u) | (state & 0xFFFFu);
    }
}

void TRasConnList::SetError(int index, std::uint32_t error) {
    if (index >= 0 && index < Count()) {
        auto& e = items_[static_cast<std::size_t>(index)];
        e.dwSize = (e.dwSize & 0xFFFFu) | ((error & 0xFFFFu) << 16);
    }
}

bool TRasConnList::Get(int index, RasConnRecord& out) const {
    if (index < 0 || index >= Count()) {
        return false;
    }
    out = items_[static_cast<std::size_t>(index)];
    return true;
}

// ---- TTimerthread

TTimerthread::TTimerthread(int intervalMs, std::function<void()> onTimer, std::function<void()> onStart)
    : interval_(intervalMs), onTimer_(std::move(onTimer)), onStart_(std::move(onStart)) {}

// The join has to come first: destroying a std::thread that is still joinable ends the program.
TTimerthread::~TTimerthread() {
    Terminate();
}

// A second call while the thread exists does nothing, and since terminated_ is never reset, a
// terminated timer cannot be started again.
void TTimerthread::Start() {
    if (!thread_.joinable() && !terminated_) {
        thread_ = std::thread([this] { Run(); });
    }
}

// The flag, not the notification, carries the request: a call made while onTimer_ runs finds
// nobody waiting, but the next wait sees woken_ and returns at once. Several calls before that
// wait merge into one.
void TTimerthread::Wake() {
    {
        const std::lock_guard lock(mutex_);
        woken_ = true;
    }
    wake_.notify_all();
}

// Nobody is notified, because a sleep in progress has already taken its duration.
void TTimerthread::SetInterval(int intervalMs) {
    const std::lock_guard lock(mutex_);
    interval_ = intervalMs;
}

// terminated_ is atomic but still set under the mutex. Otherwise it could change between the
// waiter's test of the condition and its falling asleep, and the notification would be missed for
// a whole interval.
void TTimerthread::RequestTerminate() {
    {
        const std::lock_guard lock(mutex_);
        terminated_ = true;
    }
    wake_.notify_all();
}

void TTimerthread::Terminate() {
    RequestTerminate();
    // A thread cannot join itself, so a call from within onTimer_ only leaves the request to end.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) {
        thread_.join();
    }
}

// The first onTimer_ comes after one interval or a Wake, not right after onStart_. The mutex is
// released before onTimer_ runs, because the callback itself calls SetInterval, which takes the
// same non-recursive mutex.
void TTimerthread::Run() {
    if (onStart_) {
        onStart_();
    }
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, std::chrono::milliseconds(interval_),
                           [this] { return terminated_.load() || woken_; });
            if (terminated_) {
                return;
            }
            // Cleared before the callback, so that a Wake arriving during it counts for the next
            // round.
            woken_ = false;
        }
        if (onTimer_) {
            onTimer_();
        }
    }
}

// ---- TRasConnTrace

TRasConnTrace::TRasConnTrace(DialupNetwork& network, UiInvoker& ui, TRasConnTraceOptions options)
    : network_(network), ui_(ui), tick_(std::move(options.tick)), intervalMs_(options.intervalMs),
      idleIntervalMs_(options.idleIntervalMs),
      thread_(
          options.intervalMs, [this] { Timer(); }, std::move(options.onThreadStart)) {
    // When the slot is taken, the throw leaves the constructor before the thread starts. The
    // destructor does not run for a half-built object, so the existing tracer keeps its claim.
    TRasConnTrace* expected = nullptr;
    if (!theTracer.compare_exchange_strong(expected, this)) {
        throw std::runtime_error("Internal Error: OOPS1543");
    }
    buffer_.resize(kBufferRecords);
    // pollNow_ is set before the wake, so the Timer call it causes finds the flag and cannot skip
    // the poll. noticed_ is a plain bool and must have its value before the thread starts below.
    noticed_ = network_.SetChangeNotice([this] {
        pollNow_ = true;
        thread_.Wake();
    });
    if (options.startThread) {
        thread_.Start();
    }
}

// Polling must have ended before the slot is released, or a new tracer could start while this one
// still raises events.
TRasConnTrace::~TRasConnTrace() {
    Stop();
    TRasConnTrace* self = this;
    theTracer.compare_exchange_strong(self, nullptr);
}

// The order matters. stopped_ makes Raise refuse further events, and the end request is in place
// before Interrupt frees a thread waiting in a hand-over. Joining without the interrupt could wait
// forever, since the UI thread that should run the handler may be the one standing here.
void TRasConnTrace::Stop() {
    stopped_ = true;
    if (noticed_) {
        network_.SetChangeNotice({});
    }
    thread_.RequestTerminate();
    ui_.Interrupt();
    thread_.Terminate();
}

// True means the poll may go on, even when the handler threw: the failure is then told through
// DoError in a second hand-over and the caller still completes its bookkeeping.
bool TRasConnTrace::Raise(std::function<void()> fn, std::int64_t ageMs) {
    if (stopped_) {
        return false;
    }
    std::string problem;
    // With a poll tick of 10000 and an age of 300 the event is dated 9700. A negative age counts
    // as 0, so no event is dated later than its poll.
    try {
        // The handler learns when the network saw the change, not when the UI thread got to it.
        const std::optional<std::int64_t> seen =
            pollTick_ ? std::optional<std::int64_t>(*pollTick_ - std::max<std::int64_t>(0, ageMs))
                      : std::nullopt;
        // Owned by the hand-over: a UI thread that runs it after the wait gave up must not reach into this
        // frame.
        return ui_.InvokeAndWait([this, fn = std::move(fn), seen] {
            eventTick_ = seen;
            // A destructor does the clearing so that EventTick is empty again even when fn throws.
            struct Clear {
                std::optional<std::int64_t>& t;
                ~Clear() { t.reset(); }
            } clear{eventTick_};
            fn();
        });
    } catch (const std::exception& e) {
        // A failed handler must not stop the bookkeeping, or its event would come again at every poll.
        problem = e.what();
    }
    return !stopped_ && ui_.InvokeAndWait([this, problem] {
        try {
            DoError(problem);
        } catch (const std::exception&) {
            // The error's own handler failed; nothing more to tell.
        }
    });
}

// The list is changed around the events so that handlers can look up the connection: a new entry
// is added before its event, a lost one deleted after it. No event is raised under listMutex_,
// because a handler calling FindConnection on the UI thread would block on it while this thread
// waits for that handler.
void TRasConnTrace::Poll() {
    // 1. The system's connections; a larger buffer only when there are more than 64.
    buffer_[0].dwSize = sizeof(RasConnRecord);
    std::size_t count = 0;
    std::vector<RasConnRecord> larger;
    unsigned rc = network_.EnumConnections(buffer_, count);
    std::span<const RasConnRecord> conns(buffer_.data(), std::min(count, buffer_.size()));
    // With 70 connections the first call reports a count of 70 and the second gets a buffer of
    // that size. conns then points into larger, which must therefore live until the poll ends. If
    // the second call fails too, the poll fails.
    if (rc == kRasErrBufferTooSmall) {
        larger.resize(count);
        larger[0].dwSize = sizeof(RasConnRecord);
        rc = network_.EnumConnections(larger, count);
        conns = std::span<const RasConnRecord>(larger.data(), std::min(count, larger.size()));
    }
    // Thrown before the list is touched, so the next successful poll compares with the same
    // entries and no change is lost.
    if (rc != kRasOk) {
        throw EConnTraceError(Tr("ConnTrace", "Error enumerating connections"));
    }
    pollTick_ = tick_ ? std::optional<std::int64_t>(tick_()) : std::nullopt;

    // Each step below ends the poll when Stop() interrupted a hand-over: no further event.
    // 2. Connections that have gone, last to first.
    for (int i = list_.Count() - 1; i >= 0; --i) {
        const RasHandle h = list_.GetHandle(i);
        if (Listed(conns, h)) {
            continue;
        }
        // An entry already stored as disconnected gets only the loss event, so a disconnection
        // raised by Report is not raised twice.
        if (list_.GetState(i) != RASCS_Disconnected && !Raise([this, h] { DoDisconnected(h); })) {
            return;
        }
        if (!Raise([this, h] { DoConnectionLost(h); })) {
            return;
        }
        const std::lock_guard lock(listMutex_);
        list_.Delete(i);
        std::erase_if(firstSeen_, [h](const auto& e) { return e.first == h; });
    }

    // 3. New connections, stored with the first state the network reports and no state change; the
    // states it went through after that are reported as changes in step 4.
    carried_.clear();
    for (const RasConnRecord& c : conns) {
        if (list_.IndexOfHandle(c.hrasconn) >= 0) {
            continue;
        }
        const bool read = network_.GetConnectSteps(c.hrasconn, steps_) == kRasOk && !steps_.empty();
        {
            const std::lock_guard lock(listMutex_);
            list_.Add(c, read ? steps_.front().state : TRasConnList::kUnknownState,
                      read ? steps_.front().error : 0);
            // Dated back by the age of the first step: if the network saw it 800 ms ago, AgeMs
            // starts at about 800 rather than 0.
            firstSeen_.emplace_back(c.hrasconn,
                                    std::chrono::steady_clock::now() -
                                        std::chrono::milliseconds(read ? steps_.front().ageMs : 0));
        }
        // The next read overwrites steps_, so the steps after the first are set aside here, tagged
        // with their handle because carried_ mixes all new connections.
        for (std::size_t k = 1; read && k < steps_.size(); ++k) {
            carried_.push_back({c.hrasconn, steps_[k]});
        }
        const RasHandle h = c.hrasconn;
        if (!Raise([this, h] { DoConnectionAvail(h); })) {
            return;
        }
    }

    // 4. State changes, each step in the order the network saw it.
    for (const RasConnRecord& c : conns) {
        const RasHandle h = c.hrasconn;
        const bool read = network_.GetConnectSteps(h, steps_) == kRasOk;
        const int i = list_.IndexOfHandle(h);
        if (i < 0) {
            continue;
        }
        // Set-aside steps go before the freshly read ones to keep the order of time. A state that
        // turns up in both lists in succession is dropped by Report as no change.
        for (const auto& [of, step] : carried_) {
            if (of == h && !Report(i, h, step)) {
                return;
            }
        }
        for (std::size_t k = 0; read && k < steps_.size(); ++k) {
            if (!Report(i, h, steps_[k])) {
                return;
            }
        }
    }
}

// With state 5 stored, steps 5, 6 and 14 give two events, 5 to 6 and 6 to 14. The comparison uses
// 16 bits because the list keeps no more. A step with an unchanged state is ignored entirely, its
// error included.
bool TRasConnTrace::Report(int i, RasHandle h, const RasStateStep& step) {
    const std::uint32_t newState = step.state;
    if (list_.GetState(i) == (newState & 0xFFFFu)) {
        return true;
    }
    const int oldState = static_cast<int>(list_.GetState(i));
    {
        // Stored first, so that the handlers of this change see the error that came with it.
        const std::lock_guard lock(listMutex_);
        list_.SetError(i, step.error);
    }
    if (!Raise([this, h, oldState, newState] { DoStateChange(h, oldState, static_cast<int>(newState)); },
               step.ageMs)) {
        return false;
    }
    if (newState == RASCS_Disconnected && !Raise([this, h] { DoDisconnected(h); }, step.ageMs)) {
        return false;
    }
    // Stored last: during the handlers the list still shows the old state beside the new error,
    // and a poll ended by Stop leaves the old state in place.
    const std::lock_guard lock(listMutex_);
    list_.SetState(i, newState);
    return true;
}

void TRasConnTrace::Timer() {
    // Held through the whole poll, handlers included, and also for the reading of failing_ in
    // NextPollMs.
    const std::lock_guard lock(pollMutex_);
    // A wait that ran out while the owner takes the safety polls needs no poll when its last one is recent.
    const bool owners = !pollNow_.exchange(false) && NextPollMs() == kOwnerBackstopMs &&
                        NowMs() - lastPollMs_ < idleIntervalMs_;
    // With an idle interval of 5000, a last poll 3000 ms ago is recent enough to skip this one;
    // 6000 ms ago is not. A pending notice forces the poll either way.
    if (!owners) {
        PollReporting();
    }
    // Computed after the poll, so a connection that just began to move shortens the very next
    // sleep.
    thread_.SetInterval(NextPollMs());
}

// Only the change from true to false wakes the thread, which may be in the middle of the long
// backstop wait. Repeating the same value has no effect.
void TRasConnTrace::SetOwnerPolls(bool owner) {
    if (ownerPolls_.exchange(owner) && !owner) {
        pollNow_ = true;
        thread_.Wake();
    }
}

void TRasConnTrace::PollIfDue(int nextTickMs) {
    if (!noticed_ || !ownerPolls_ || ownerPolling_ || stopped_) {
        return;
    }
    // Must not block: the polling thread may hold the mutex while it waits for this very thread to
    // run a handler. ownerPolling_ is tested earlier because trying a std::mutex the same thread
    // already holds is undefined.
    const std::unique_lock lock(pollMutex_, std::try_to_lock);
    // With an idle interval of 5000 and the next tick 1000 away, a last poll 4000 ms ago can wait
    // (5000 is not more than 5000), while 4200 ms ago is polled now.
    if (!lock.owns_lock() || NowMs() - lastPollMs_ + nextTickMs <= idleIntervalMs_) {
        return;
    }
    ownerPolling_ = true;
    struct Done {
        bool& b;
        ~Done() { b = false; }
    } done{ownerPolling_};
    PollReporting();
    // Also true after a failed enumeration, which is to be retried at the fast interval.
    if (NextPollMs() != kOwnerBackstopMs) {
        pollNow_ = true;
        thread_.Wake();
    }
}

std::int64_t TRasConnTrace::NowMs() const {
    if (tick_) {
        return tick_();
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void TRasConnTrace::PollReporting() {
    // Noted before polling, so a failed poll counts as well and time spent in handlers is part of
    // the wait.
    lastPollMs_ = NowMs();
    std::string problem;
    try {
        Poll();
        failing_ = false;
        return;
    } catch (const EConnTraceError& e) {
        // Only enumeration failures are silenced after the first, until a poll succeeds. Other
        // exceptions are reported each time and leave failing_ as it was.
        if (failing_) {
            return;
        }
        failing_ = true;
        problem = e.what();
    } catch (const std::exception& e) {
        problem = e.what();
    }
    try {
        // A stopped tracer tells nothing more.
        (void)Raise([this, problem] { DoError(problem); });
    } catch (const std::exception&) {
        // A handler of the error itself failed; nothing more to tell.
    }
}

// An entry with the unknown state counts as on its way too, so it keeps the fast interval until a
// real state is read.
int TRasConnTrace::NextPollMs() const {
    if (!noticed_ || failing_) {
        return intervalMs_;
    }
    const std::lock_guard lock(listMutex_);
    for (int i = 0; i < list_.Count(); ++i) {
        const std::uint32_t state = list_.GetState(i);
        if (state != RASCS_Connected && state != RASCS_Disconnected) {
            return intervalMs_; // on its way: its next state follows by itself
        }
    }
    return ownerPolls_ ? kOwnerBackstopMs : idleIntervalMs_;
}

bool TRasConnTrace::FindConnection(RasHandle conn, RasConnRecord& out) const {
    const std::lock_guard lock(listMutex_);
    return list_.Get(list_.IndexOfHandle(conn), out);
}

std::vector<RasConnRecord> TRasConnTrace::Connections() const {
    const std::lock_guard lock(listMutex_);
    std::vector<RasConnRecord> all(static_cast<std::size_t>(list_.Count()));
    for (int i = 0; i < list_.Count(); ++i) {
        list_.Get(i, all[static_cast<std::size_t>(i)]);
    }
    return all;
}

// Measured on the steady clock that stamped firstSeen_, not with the tick option, so the result
// cannot be mixed with EventTick values.
std::int64_t TRasConnTrace::AgeMs(RasHandle conn) const {
    const std::lock_guard lock(listMutex_);
    for (const auto& [h, at] : firstSeen_) {
        if (h == conn) {
            return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                         at)
                .count();
        }
    }
    return 0;
}

// The test is needed here and in the methods below because calling an empty std::function throws.
// An override that does not call the base version suppresses the event.
void TRasConnTrace::DoConnectionAvail(RasHandle hConn) {
    if (OnConnectionAvail) {
        OnConnectionAvail(*this, hConn);
    }
}

void TRasConnTrace::DoConnectionLost(RasHandle hConn) {
    if (OnConnectionLost) {
        OnConnectionLost(*this, hConn);
    }
}

void TRasConnTrace::DoStateChange(RasHandle hConn, int OldState, int NewState) {
    if (OnStateChange) {
        OnStateChange(*this, hConn, OldState, NewState);
    }
}

void TRasConnTrace::DoDisconnected(RasHandle hConn) {
    if (OnDisconnected) {
        OnDisconnected(*this, hConn);
    }
}

// Reached through Raise like the other events. With no handler assigned the message is dropped.
void TRasConnTrace::DoError(const std::string& message) {
    if (OnError) {
        OnError(*this, message);
    }
}

} // namespace km
