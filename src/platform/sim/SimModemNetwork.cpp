/*
 * Runs a make-believe dial-up network whose phonebook and connections live in one text file shared
 * between processes. Changes go through Update, which takes a file lock, reads the file afresh,
 * lets a callback alter a copy and writes that back. Queries go through Refresh, which serves an
 * in-memory cache and reloads it when the file's stamps differ. A dial is stored as a record with
 * its start time and planned outcome, and ViewAt derives the current state from the clock.
 * Notifier threads follow single dials, while one watcher thread reports file changes and timed
 * steps. Refresh and Update both need mutex_ held.
 */
#include "platform/sim/SimModemNetwork.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/Text.h"
#include "metering/RasRecords.h"
#include "platform/posix/PosixDurableFiles.h"

namespace km::platform::sim {

namespace {

// An exclusive lock on the lock file for one read-modify-write; released when it goes.
class FileLock {
public:
    // Waits until another holder lets go of the lock. The file is created when missing, and
    // O_NOFOLLOW makes the open fail if the path itself is a symbolic link.
    explicit FileLock(const std::string& path)
        : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600)) {
        // A descriptor without its lock is closed and set to -1, so that ok() covers both ways of
        // failing with one test.
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FileLock() {
        if (fd_ >= 0) {
            ::flock(fd_, LOCK_UN);
            ::close(fd_);
        }
    }
    // A copy would unlock and close the same descriptor a second time, ending the lock while the
    // other object still counts on it.
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool ok() const { return fd_ >= 0; }

private:
    int fd_;
};

// When the open fails, errno is left as open set it: Update looks at it to tell a missing file
// from an unreadable one.
bool ReadAll(const std::string& path, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    out.clear();
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal may interrupt the read before it delivers anything; that is no error, so it is
        // tried again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the end of the file and gives true; a negative count is a real error and
        // gives false, with out holding only what came before.
        if (n <= 0) {
            ::close(fd);
            return n == 0;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
}

// Replaced whole, so that readers never see half a file.
bool WriteAll(const std::string& path, const std::string& text) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    // ReplaceAtomically gives something that tests true on failure, hence the negation.
    return !PosixDurableFiles().ReplaceAtomically(path, std::span<const std::uint8_t>(data, text.size()));
}

std::int64_t MtimeNs(const struct stat& st) {
    return std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
}

// Uses the real clock and not Now(): the result is compared with time stamps set by the file
// system, which know nothing of an injected time source.
std::int64_t WallNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Tabs and line breaks are refused because they separate fields and records in the file. The
// length limit counts the bytes of the name as given, so callers trim it first. Number and user
// may be empty.
bool ValidEntry(const SimEntry& e) {
    return !Trim(e.name).empty() && e.name.size() <= kRasMaxEntryName && ValidField(e.name) &&
           ValidField(e.number) && ValidField(e.user) && e.dropAfterSeconds >= 0;
}

} // namespace

// One thread following one dial. The thread sets done as its last act, which lets StartNotifier
// join it with hardly any wait. Each is held by pointer, so its address stays the same while the
// vector grows.
struct SimModemNetwork::Notifier {
    std::thread thread;
    std::atomic<bool> done = false;
};

// The paths are plain concatenations, so folder must end with a slash. They build on folder_,
// which therefore has to stay declared before file_ and lockFile_.
SimModemNetwork::SimModemNetwork(std::string folder, SimTimeSource now, SimEntryEditor editor)
    : folder_(std::move(folder)), file_(folder_ + kFileName), lockFile_(folder_ + "modemnet.lock"),
      now_(std::move(now)), editor_(std::move(editor)) {
    (void)PosixDurableFiles().CreateFolders(folder_);
    // Refresh creates the file on a first run. Its result is not needed here, since each later
    // operation goes to the file again by itself.
    const std::lock_guard lock(mutex_);
    Refresh();
}

SimModemNetwork::~SimModemNetwork() {
    {
        // The flag is set under the mutex the notifiers wait with; otherwise one could test it,
        // miss the notification and sleep out its full pause.
        const std::lock_guard lock(stopMutex_);
        stopping_ = true;
    }
    stopCv_.notify_all();
    if (watcher_.joinable()) {
        // An eventfd takes exactly eight bytes. The write makes the poll in Watch return, and the
        // join comes before the descriptors are closed so that the thread cannot poll a closed or
        // reused number.
        const std::uint64_t one = 1;
        (void)!::write(wakeFd_, &one, sizeof one);
        watcher_.join();
    }
    for (const int fd : {inotifyFd_, wakeFd_}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    // These threads use this object through GetConnectStatus, so all must end before the members
    // go. A callback already running is waited for.
    for (auto& n : notifiers_) {
        if (n->thread.joinable()) {
            n->thread.join();
        }
    }
}

// Milliseconds since the epoch are what the shared file stores for dials and hang-ups, so
// processes can compare each other's times.
std::int64_t SimModemNetwork::Now() const {
    if (now_) {
        return now_();
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// True means the cache can be used, though it may be an older one: when the file cannot be read or
// parsed, the last good contents go on serving. Before the first successful load such a failure
// gives false.
bool SimModemNetwork::Refresh() {
    struct stat st {};
    if (::stat(file_.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            // First run: Update creates the network with its demo entry.
            return Update([](SimNetworkState&) { return 0u; }) == kRasOk;
        }
        return loaded_;
    }
    const std::int64_t mtime = MtimeNs(st);
    // A file written within the last two seconds is read again: the file system's time stamps are too
    // coarse to tell two quick writes of the same size apart.
    const bool recent = WallNs() - mtime < 2000000000;
    // Inode, size and time must all match. A file written 3 seconds ago with the same stamps is
    // served from memory, one written 1.5 seconds ago is read again. A time stamp in the future
    // also counts as recent.
    if (loaded_ && !recent && std::int64_t(st.st_ino) == fileIno_ && std::int64_t(st.st_size) == fileSize_ &&
        mtime == fileMtimeNs_) {
        return true;
    }
    std::string text;
    if (!ReadAll(file_, text)) {
        return loaded_;
    }
    auto parsed = Parse(text);
    if (!parsed) {
        return loaded_;
    }
    cache_ = std::move(*parsed);
    loaded_ = true;
    // The stamps were taken before the read. If the file was replaced in between, they describe
    // the older file, so the next call sees a difference and reads again.
    fileIno_ = std::int64_t(st.st_ino);
    fileSize_ = std::int64_t(st.st_size);
    fileMtimeNs_ = mtime;
    return true;
}

// The caller holds mutex_, which covers this process's threads; the lock file covers other
// processes. fn works on a local copy, so an error code from it discards every change, and neither
// file nor cache is touched.
unsigned SimModemNetwork::Update(const std::function<unsigned(SimNetworkState&)>& fn) {
    (void)PosixDurableFiles().CreateFolders(folder_);
    // The lock sits on a file of its own because the data file is replaced by a rename: a lock on
    // the old one would not stop a writer that opens the new one.
    const FileLock lock(lockFile_);
    if (!lock.ok()) {
        return kRasErrCannotOpenPhonebook;
    }
    SimNetworkState state;
    std::string text;
    if (ReadAll(file_, text)) {
        auto parsed = Parse(text);
        if (!parsed) {
            return kRasErrCannotOpenPhonebook; // not ours: leave it alone
        }
        state = std::move(*parsed);
    } else if (errno == ENOENT) {
        // No file yet, so the network starts with the demo entry. It is stored only if fn agrees.
        SimEntry demo;
        demo.name = kDemoEntry;
        demo.number = "09012345";
        state.entries.push_back(demo);
    } else {
        // The file exists but could not be read. Going on would replace the phonebook with an
        // empty one.
        return kRasErrCannotOpenPhonebook;
    }
    // Pruning comes before fn, so that a connection whose time has run out is already an unknown
    // handle to it.
    state.Prune(Now());
    if (const unsigned rc = fn(state); rc != kRasOk) {
        return rc;
    }
    if (!WriteAll(file_, Serialize(state))) {
        return kRasErrCannotOpenPhonebook;
    }
    struct stat st {};
    // Still under the lock, so the stamps belong to the text just written and not to another
    // process's later version.
    if (::stat(file_.c_str(), &st) == 0) {
        fileIno_ = std::int64_t(st.st_ino);
        fileSize_ = std::int64_t(st.st_size);
        fileMtimeNs_ = MtimeNs(st);
    }
    cache_ = std::move(state);
    loaded_ = true;
    return kRasOk;
}

unsigned SimModemNetwork::EnumEntries(std::vector<std::string>& names) {
    const std::lock_guard lock(mutex_);
    if (!Refresh()) {
        return kRasErrCannotOpenPhonebook;
    }
    names.clear();
    for (const SimEntry& e : cache_.entries) {
        names.push_back(e.name);
    }
    return kRasOk;
}

unsigned SimModemNetwork::EnumConnections(std::span<RasConnRecord> buffer, std::size_t& count) {
    // Checked before anything else, so a buffer with the wrong record size costs no file access.
    if (const unsigned rc = CheckConnRecordSize(buffer); rc != kRasOk) {
        return rc;
    }
    const std::lock_guard lock(mutex_);
    if (!Refresh()) {
        return kRasErrCannotOpenPhonebook;
    }
    // One moment serves for the whole list, so that its records agree with each other.
    const std::int64_t now = Now();
    return FillConnRecords(
        buffer, count, cache_.conns, [&](const SimConn& c) -> std::optional<RasConnFields> {
            // The cache may still hold connections that have run out, since they are removed only
            // in Update; they are left out here.
            if (!ViewAt(c, now).listed) {
                return std::nullopt;
            }
            // The name as a C text: it ends at its first zero byte.
            return RasConnFields{c.handle, c.entry.c_str(), DeviceType(c.isdn), DeviceName(c.isdn)};
        });
}

// An unknown handle and one whose connection has left the list give the same error. The notifier
// threads rely on it to notice that their connection is gone.
unsigned SimModemNetwork::GetConnectStatus(RasHandle conn, RasConnStatus& status) {
    if (const unsigned rc = CheckStatusSize(status); rc != kRasOk) {
        return rc;
    }
    const std::lock_guard lock(mutex_);
    Refresh();
    const SimConn* c = cache_.FindConn(conn);
    if (c == nullptr) {
        return kRasErrInvalidHandle;
    }
    const SimConnView v = ViewAt(*c, Now());
    if (!v.listed) {
        return kRasErrInvalidHandle;
    }
    status.rasconnstate = v.state;
    status.dwError = v.error;
    FillStatusDevice(status, DeviceType(c->isdn), DeviceName(c->isdn));
    return kRasOk;
}

unsigned SimModemNetwork::Dial(const RasDialParams& params, RasDialNotifier notifier, RasHandle& handle) {
    return DialWith(params, false, std::move(notifier), handle);
}

// No credentials are given and none are checked; apart from that it is an ordinary dial without a
// notifier.
unsigned SimModemNetwork::DialStored(const std::string& entry, RasHandle& handle) {
    RasDialParams p;
    p.entryName = entry;
    return DialWith(p, true, {}, handle);
}

// Returns as soon as the connection is recorded; the dial then moves on with the clock alone.
// handle stays 0 when the dial is refused.
unsigned SimModemNetwork::DialWith(const RasDialParams& params, bool stored, RasDialNotifier notifier,
                                   RasHandle& handle) {
    handle = 0;
    if (Trim(params.entryName).empty()) {
        return kRasErrInvalidParameter;
    }
    unsigned rc = kRasOk;
    {
        const std::lock_guard lock(mutex_);
        rc = Update([&](SimNetworkState& s) {
            const SimEntry* e = s.FindEntry(params.entryName);
            if (e == nullptr) {
                return kRasErrEntryNotFound;
            }
            const std::int64_t now = Now();
            // Only a connection still in use blocks a new dial. After a busy modem dial the error
            // shows from 3200 ms and still blocks; from 4200 ms the state is RASCS_Disconnected
            // and dialing again works.
            for (const SimConn& c : s.conns) {
                const SimConnView v = ViewAt(c, now);
                if (SameText(c.entry, e->name) && v.listed && c.hangUpMs == 0 &&
                    v.state != RASCS_Disconnected) {
                    return kRasErrPortAlreadyOpen;
                }
            }
            SimConn c;
            c.handle = s.nextHandle;
            // The counter is kept in the file, so processes do not hand out the same handle. It
            // wraps from 0xFFFFFFFF to 1, because 0 stands for no connection.
            s.nextHandle = s.nextHandle == 0xFFFFFFFFu ? 1 : s.nextHandle + 1;
            // The entry's settings are copied, so editing or deleting the entry later does not
            // alter a dial under way.
            c.entry = e->name;
            c.isdn = e->isdn;
            c.outcome = e->fail;
            c.dropAfterSeconds = e->dropAfterSeconds;
            c.dialMs = now;
            // Wrong credentials do not make the call fail. They are recorded as the outcome and
            // show up when authentication would have finished, 7600 ms into a modem dial. A fault
            // set on the entry goes first, and an entry without a password hash accepts anything.
            if (c.outcome == SimFault::None && !stored && !e->passwordHash.empty()) {
                // An entry without a user name accepts any name.
                const bool userOk = e->user.empty() || SameText(Trim(e->user), Trim(params.userName));
                if (!userOk || !CheckPassword(e->passwordHash, params.password)) {
                    c.outcome = SimFault::Auth;
                }
            }
            s.conns.push_back(c);
            handle = c.handle;
            return kRasOk;
        });
    }
    // Done after mutex_ is released, since the new thread takes it through GetConnectStatus and
    // StartNotifier takes stopMutex_; the two are thus not nested.
    if (rc == kRasOk && notifier) {
        StartNotifier(handle, std::move(notifier));
    }
    return rc;
}

void SimModemNetwork::StartNotifier(RasHandle h, RasDialNotifier notifier) {
    const std::lock_guard lock(stopMutex_);
    // Finished threads are collected whenever a new one starts. Joining with stopMutex_ held
    // cannot block for long: a thread that has set done no longer takes it.
    std::erase_if(notifiers_, [](const std::unique_ptr<Notifier>& n) {
        if (n->done && n->thread.joinable()) {
            n->thread.join();
        }
        return n->done.load();
    });
    auto n = std::make_unique<Notifier>();
    Notifier* self = n.get();
    n->thread = std::thread([this, h, self, notifier = std::move(notifier)] {
        bool first = true;
        std::uint32_t lastState = 0, lastError = 0;
        for (;;) {
            RasConnStatus st;
            if (GetConnectStatus(h, st) != kRasOk) {
                break; // gone (dropped or hung up)
            }
            // The first state is reported in any case, later ones only when state or error
            // differs. Steps lie at least 100 ms apart and the pause is 50 ms, so normally none is
            // missed.
            if (first || st.rasconnstate != lastState || st.dwError != lastError) {
                // Called with neither mutex_ nor stopMutex_ held, so the callback may call the
                // network itself.
                notifier(st.rasconnstate, st.dwError);
                first = false;
                lastState = st.rasconnstate;
                lastError = st.dwError;
            }
            // The dial is decided here. A later hang-up or drop is not reported through this
            // notifier.
            if (st.rasconnstate == RASCS_Connected || st.rasconnstate == RASCS_Disconnected ||
                st.dwError != 0) {
                break;
            }
            std::unique_lock wait(stopMutex_);
            if (stopCv_.wait_for(wait, std::chrono::milliseconds(50), [this] { return stopping_.load(); })) {
                break;
            }
        }
        self->done = true;
    });
    notifiers_.push_back(std::move(n));
}

// Only stores the time; ViewAt then shows RASCS_Disconnected for a second before the connection
// leaves the list. A second hang-up succeeds but keeps the first time, so it does not prolong that
// second.
unsigned SimModemNetwork::HangUp(RasHandle conn) {
    const std::lock_guard lock(mutex_);
    return Update([&](SimNetworkState& s) {
        SimConn* c = s.FindConn(conn);
        if (c == nullptr) {
            return kRasErrInvalidHandle;
        }
        const SimConnView v = ViewAt(*c, Now());
        if (c->hangUpMs == 0 && v.state != RASCS_Disconnected) {
            c->hangUpMs = Now();
        }
        return kRasOk;
    });
}

unsigned SimModemNetwork::Drop(RasHandle conn) {
    const std::lock_guard lock(mutex_);
    return Update([&](SimNetworkState& s) {
        SimConn* c = s.FindConn(conn);
        if (c == nullptr) {
            return kRasErrInvalidHandle;
        }
        // From this moment ViewAt no longer lists the connection, and the next Update removes its
        // record.
        c->dropMs = Now();
        return kRasOk;
    });
}

unsigned SimModemNetwork::Traffic(RasHandle conn, std::uint64_t rx, std::uint64_t tx,
                                  std::optional<std::uint64_t> rxRate, std::optional<std::uint64_t> txRate) {
    const std::lock_guard lock(mutex_);
    return Update([&](SimNetworkState& s) {
        SimConn* c = s.FindConn(conn);
        if (c == nullptr) {
            return kRasErrInvalidHandle;
        }
        AddTraffic(*c, Now(), rx, tx, rxRate, txRate);
        return kRasOk;
    });
}

// The counters are worked out from the stored rates and the time, so traffic keeps growing between
// calls without the file being written.
unsigned SimModemNetwork::GetLinkBytes(RasHandle conn, RasLinkBytes& bytes) {
    bytes = {};
    const std::lock_guard lock(mutex_);
    Refresh();
    const SimConn* c = cache_.FindConn(conn);
    const std::int64_t now = Now();
    if (c == nullptr || !ViewAt(*c, now).listed) {
        return kRasErrInvalidHandle;
    }
    bytes = BytesAt(*c, now);
    return kRasOk;
}

// Uses the same test as DialWith: the connection found here is the one that would make a new dial
// fail with kRasErrPortAlreadyOpen.
RasHandle SimModemNetwork::ActiveHandleOf(const std::string& entry) {
    const std::lock_guard lock(mutex_);
    Refresh();
    const std::int64_t now = Now();
    for (const SimConn& c : cache_.conns) {
        const SimConnView v = ViewAt(c, now);
        if (SameText(c.entry, entry) && v.listed && c.hangUpMs == 0 && v.state != RASCS_Disconnected) {
            return c.handle;
        }
    }
    return 0;
}

std::string SimModemNetwork::ErrorText(unsigned error) {
    return RasStandardErrorText(error);
}

unsigned SimModemNetwork::AddEntry(SimEntry entry, const std::string& password) {
    entry.name = Trim(entry.name);
    if (!ValidEntry(entry)) {
        return kRasErrInvalidParameter;
    }
    if (!password.empty()) {
        // An entry whose password cannot be hashed is not stored: it would dial without one.
        entry.passwordHash = HashPassword(password);
        if (entry.passwordHash.empty()) {
            return kRasErrCannotOpenPhonebook;
        }
    }
    const std::lock_guard lock(mutex_);
    return Update([&](SimNetworkState& s) {
        // Looked up under the lock and in the fresh state, so two processes cannot both add the
        // same name.
        if (s.FindEntry(entry.name) != nullptr) {
            return kRasErrAlreadyExists;
        }
        s.entries.push_back(entry);
        return kRasOk;
    });
}

bool SimModemNetwork::GetEntry(const std::string& name, SimEntry& out) {
    const std::lock_guard lock(mutex_);
    Refresh();
    const SimEntry* e = cache_.FindEntry(name);
    if (e != nullptr) {
        out = *e;
    }
    return e != nullptr;
}

// Live connections of the entry stay up, as they carry their own copy of its settings.
unsigned SimModemNetwork::DeleteEntry(const std::string& name) {
    const std::lock_guard lock(mutex_);
    return Update([&](SimNetworkState& s) {
        const auto n = std::erase_if(s.entries, [&](const SimEntry& e) { return SameText(e.name, name); });
        return n > 0 ? kRasOk : kRasErrEntryNotFound;
    });
}

unsigned SimModemNetwork::CreateEntry(bool& changed, std::string& createdName) {
    changed = false;
    if (!editor_) {
        return kRasErrCannotOpenPhonebook;
    }
    SimEntryFields f;
    // No lock is held while the user is editing. Cancelling is no error: the result is kRasOk with
    // changed left false.
    if (!editor_(f, true)) {
        return kRasOk;
    }
    SimEntry e;
    e.name = f.name;
    e.number = f.number;
    e.isdn = f.isdn;
    e.user = f.user;
    const unsigned rc = AddEntry(e, f.password);
    if (rc == kRasOk) {
        changed = true;
        // AddEntry stores the trimmed name, so the caller must get that one to find the entry
        // again.
        createdName = Trim(f.name);
    }
    return rc;
}

// Works on a copy while the dialog is open, then looks the entry up again by its old name under
// the lock, because another process may have deleted it meanwhile.
unsigned SimModemNetwork::EditEntry(const std::string& name, bool& changed) {
    changed = false;
    if (!editor_) {
        return kRasErrCannotOpenPhonebook;
    }
    SimEntry old;
    if (!GetEntry(name, old)) {
        return kRasErrEntryNotFound;
    }
    SimEntryFields f{old.name, old.number, old.isdn, old.user, {}};
    if (!editor_(f, false)) {
        return kRasOk;
    }
    // Starting from the old entry keeps what the dialog does not offer: the fault, the drop time
    // and, without a new password, the hash.
    SimEntry edited = old;
    edited.name = Trim(f.name);
    edited.number = f.number;
    edited.isdn = f.isdn;
    edited.user = f.user;
    if (!ValidEntry(edited)) {
        return kRasErrInvalidParameter;
    }
    if (!f.password.empty()) {
        edited.passwordHash = HashPassword(f.password);
        if (edited.passwordHash.empty()) {
            return kRasErrCannotOpenPhonebook;
        }
    }
    const std::lock_guard lock(mutex_);
    return Update([&](SimNetworkState& s) {
        SimEntry* e = s.FindEntry(old.name);
        if (e == nullptr) {
            return kRasErrEntryNotFound;
        }
        // Finding the entry itself is no clash; that happens when the name is kept or changed only
        // in ways SameText ignores.
        const SimEntry* clash = s.FindEntry(edited.name);
        if (clash != nullptr && clash != e) {
            return kRasErrAlreadyExists;
        }
        changed = e->name != edited.name || e->number != edited.number || e->isdn != edited.isdn ||
                  e->user != edited.user || e->passwordHash != edited.passwordHash;
        *e = edited;
        return kRasOk;
    });
}

// A notice must not call this itself: Watch holds noticeMutex_ while the notice runs, and the
// mutex is not recursive. An empty function clears the notice but leaves the watcher running.
bool SimModemNetwork::SetChangeNotice(std::function<void()> notice) {
    const std::lock_guard lock(noticeMutex_);
    const bool wanted = static_cast<bool>(notice);
    notice_ = std::move(notice);
    return !wanted || StartWatcher();
}

bool SimModemNetwork::StartWatcher() {
    if (watcher_.joinable()) {
        return true;
    }
    // Descriptors left from an attempt that failed halfway are used again; the destructor closes
    // them.
    if (inotifyFd_ < 0) {
        inotifyFd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    }
    if (wakeFd_ < 0) {
        wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    }
    // The file is replaced by a rename; a writer that wrote it in place closes it.
    if (inotifyFd_ < 0 || wakeFd_ < 0 ||
        ::inotify_add_watch(inotifyFd_, folder_.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE) < 0) {
        // The notice is dropped, so that false also means none is set.
        notice_ = {};
        return false;
    }
    watcher_ = std::thread([this] { Watch(); });
    return true;
}

// The result is the timeout for poll, where -1 waits without limit. A change due in 300 ms gives
// 301. The cap of one day, 86400000 ms, keeps the value within an int; waking early merely brings
// an extra notice.
int SimModemNetwork::MsToNextChange() {
    const std::lock_guard lock(mutex_);
    Refresh();
    const std::int64_t now = Now();
    std::int64_t next = -1;
    for (const SimConn& c : cache_.conns) {
        const std::int64_t at = NextChangeAfter(c, now);
        if (at >= 0 && (next < 0 || at < next)) {
            next = at;
        }
    }
    // One millisecond late, so that the poll it brings sees the new state.
    return next < 0 ? -1 : static_cast<int>(std::min<std::int64_t>(next - now + 1, 24 * 3600 * 1000));
}

void SimModemNetwork::Watch() {
    // The bytes are read as inotify_event records, so the buffer needs their alignment.
    alignas(inotify_event) char buf[4096];
    for (;;) {
        // The timeout is worked out anew each round, because a changed file may bring the next
        // step forward.
        pollfd fds[2] = {{inotifyFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        const int r = ::poll(fds, 2, MsToNextChange());
        if (stopping_ || (r > 0 && (fds[1].revents & POLLIN) != 0)) {
            return;
        }
        bool changed = r == 0; // a change that follows from the time is due
        if (r > 0 && (fds[0].revents & POLLIN) != 0) {
            // Reads until the non-blocking descriptor has nothing left, so a burst of events leads
            // to one notice.
            for (;;) {
                const ssize_t n = ::read(inotifyFd_, buf, sizeof buf);
                if (n <= 0) {
                    break;
                }
                for (ssize_t at = 0; at < n;) {
                    const auto* ev = reinterpret_cast<const inotify_event*>(buf + at);
                    // The whole folder is watched, so the lock file and others raise events too;
                    // only the network file's name counts.
                    changed = changed || (ev->len > 0 && std::strcmp(ev->name, kFileName) == 0);
                    // Records vary in length: the fixed part is followed by len bytes of name.
                    at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
                }
            }
        } else if (r < 0 && errno != EINTR) {
            return;
        }
        if (changed) {
            // mutex_ is free at this point, so the notice may query the network.
            const std::lock_guard lock(noticeMutex_);
            if (notice_) {
                notice_();
            }
        }
    }
}

} // namespace km::platform::sim
