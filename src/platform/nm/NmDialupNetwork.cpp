/*
 * Answers dial-up calls from an NmCache that an NmWatcher keeps current on a thread of its own,
 * both held in Impl. Calls that read take the cache's mutex, copy what they need and leave; those
 * that ask NetworkManager do so on the calling thread after releasing it. Dial puts a record in
 * the cache, queues the activation on the watcher and waits for the answer to appear in that
 * record. A successful Dial or HangUp ends by queuing Publish. Creating and editing run an outside
 * program and then have the watcher reload the profiles before they return.
 */
#include "platform/nm/NmDialupNetwork.h"

#include <atomic>
#include <cerrno>
#include <map>
#include <optional>
#include <set>

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QEventLoop>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include "common/Text.h"
#include "metering/RasRecords.h"
#include "platform/nm/NmWatcher.h"
#include "platform/posix/Barn.h"
#include "platform/posix/LinkTaellere.h"

namespace km::platform::nm {

namespace {

// Deleting may wait for the user to authorise it.
constexpr int kDeleteTimeoutMs = 25000;

// An address gets a connection of its own under name, which must be unique in the process: QtDBus
// hands back the existing connection for a name it already knows. With no address the shared
// system bus is used and name is ignored.
QDBusConnection OpenBus(const std::string& address, const QString& name) {
    if (address.empty()) {
        return QDBusConnection::systemBus();
    }
    return QDBusConnection::connectToBus(QString::fromStdString(address), name);
}

// Runs program with args to its end, this thread's events going on meanwhile; its standard channels are
// ours. False when it cannot be started, else whether it ended with status 0 (or was reaped elsewhere).
bool RunWhileEventsGoOn(const std::string& program, const std::vector<std::string>& args, bool& started) {
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::optional<Barn> child = StartBarn(words, Programsti::SomGivet, Inddata::Arvet);
    started = child.has_value();
    if (!started) {
        return false;
    }
    // Without a pidfd there is nothing to watch, so the loop is skipped and VentTilEndt does all
    // the waiting, with no events handled meanwhile.
    if (child->pidfd >= 0) {
        QSocketNotifier ended(child->pidfd, QSocketNotifier::Read); // readable once the child has ended
        QEventLoop loop;
        QObject::connect(&ended, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
        // A pidfd stays readable after the end, so a child that finished before the loop began
        // still stops it.
        loop.exec();
    }
    const BarnEndt endt = VentTilEndt(*child);
    switch (endt.hvordan) {
    case BarnEndt::Hvordan::Afsluttet:
        return endt.status == 0;
    case BarnEndt::Hvordan::Signal:
        return false;
    case BarnEndt::Hvordan::Ukendt:
        break;
    }
    return true;
}

// The counter is atomic and shared by the process, so networks made at the same time on different
// threads still get different names: kaldometer-nm-1, then kaldometer-nm-2.
QString UniqueBusName() {
    static std::atomic<int> counter = 0;
    return QStringLiteral("kaldometer-nm-%1").arg(++counter);
}

// When several dial-up profiles match under SameText, the first one wins. The pointer leads into
// cache.profiles, so it holds only while the caller keeps the cache's lock.
const NmProfile* FindEntry(const NmCache& cache, const std::string& name) {
    for (const NmProfile& p : cache.profiles) {
        if (p.dialup && SameText(p.id, name)) {
            return &p;
        }
    }
    return nullptr;
}

// A copy of the entry's profile, taken under the cache's lock; the error when the network is out of reach
// or has no such entry.
unsigned KopiAfEntry(NmCache& cache, const std::string& name, NmProfile& profile) {
    const std::lock_guard lock(cache.mutex);
    if (!cache.reachable) {
        return kNmErrNotReachable;
    }
    const NmProfile* p = FindEntry(cache, name);
    if (p == nullptr) {
        return kRasErrEntryNotFound;
    }
    profile = *p;
    return kRasOk;
}

} // namespace

// Initialisers run in the order of declaration: busName reads options and bus reads both, so these
// three must stay in this order. An empty busName marks the shared system bus, which the
// destructor leaves connected.
struct NmDialupNetwork::Impl {
    // The statistics refresh rate of a device before this program metered a call on it.
    std::map<QString, std::uint32_t> refresh;
    NmOptions options;
    NmCache cache;
    QString busName;
    QDBusConnection bus;
    QThread thread;
    std::unique_ptr<NmWatcher> watcher;

    explicit Impl(NmOptions o)
        : options(std::move(o)), busName(options.busAddress.empty() ? QString() : UniqueBusName()),
          bus(OpenBus(options.busAddress, busName)) {}

    // Queues fn for the watcher's thread and returns without waiting for it.
    void Post(void (NmWatcher::*fn)()) { QMetaObject::invokeMethod(watcher.get(), fn, Qt::QueuedConnection); }
    // Returns once fn has run on the watcher's thread. It needs that thread's event loop and must
    // not be called from that thread, which would then wait for itself.
    void Wait(void (NmWatcher::*fn)()) {
        QMetaObject::invokeMethod(watcher.get(), fn, Qt::BlockingQueuedConnection);
    }
};

NmDialupNetwork::NmDialupNetwork(NmOptions options) : d_(std::make_unique<Impl>(std::move(options))) {
    // No lock is needed yet, since the thread that shares the cache is started further down.
    d_->cache.lingerMs = d_->options.lingerMs;
    d_->cache.resumeWaitMs = d_->options.resumeWaitMs;
    d_->watcher = std::make_unique<NmWatcher>(d_->bus, d_->cache, d_->options.callTimeoutMs);
    d_->thread.setObjectName(QStringLiteral("NetworkManager"));
    d_->watcher->moveToThread(&d_->thread);
    // The thread's last act takes the cache's lock, and so does the destructor after the wait: what the
    // thread wrote is then ordered before the destruction also for ThreadSanitizer, which does not see the
    // wait for a QThread (Qt waits on futexes of its own).
    QObject::connect(
        &d_->thread, &QThread::finished, &d_->thread,
        [c = &d_->cache] { const std::lock_guard last(c->mutex); }, Qt::DirectConnection);
    // The thread must be started before Wait, because its event loop is what carries out the
    // blocking call.
    d_->thread.start();
    d_->Wait(&NmWatcher::Start);
}

NmDialupNetwork::~NmDialupNetwork() {
    // Stop needs the watcher's event loop, so it comes before quit. The watcher is destroyed only
    // after its thread has finished, when no event can be running in it, and before its named bus
    // connection is dropped.
    d_->Wait(&NmWatcher::Stop);
    d_->thread.quit();
    d_->thread.wait();
    { const std::lock_guard after(d_->cache.mutex); }
    d_->watcher.reset();
    if (!d_->busName.isEmpty()) {
        QDBusConnection::disconnectFromBus(d_->busName);
    }
}

bool NmDialupNetwork::Reachable() {
    const std::lock_guard lock(d_->cache.mutex);
    return d_->cache.reachable;
}

// Counts what the cache holds without asking whether NetworkManager is reachable, unlike
// EnumEntries.
std::size_t NmDialupNetwork::EntryCount() {
    const std::lock_guard lock(d_->cache.mutex);
    return static_cast<std::size_t>(std::count_if(d_->cache.profiles.begin(), d_->cache.profiles.end(),
                                                  [](const NmProfile& p) { return p.dialup; }));
}

unsigned NmDialupNetwork::EnumEntries(std::vector<std::string>& names) {
    const std::lock_guard lock(d_->cache.mutex);
    // When the network is out of reach, names keeps its old content; it is cleared only when a new
    // list follows.
    if (!d_->cache.reachable) {
        return kNmErrNotReachable;
    }
    names.clear();
    for (const NmProfile& p : d_->cache.profiles) {
        if (p.dialup) {
            names.push_back(p.id);
        }
    }
    return kRasOk;
}

unsigned NmDialupNetwork::EnumConnections(std::span<RasConnRecord> buffer, std::size_t& count) {
    if (const unsigned rc = CheckConnRecordSize(buffer); rc != kRasOk) {
        return rc;
    }
    const std::lock_guard lock(d_->cache.mutex);
    // One reading of the clock serves the whole pass, so the connections are all judged at the
    // same moment.
    const std::int64_t now = NmCache::NowMs();
    return FillConnRecords(buffer, count, d_->cache.conns,
                           [&](const NmConn& c) -> std::optional<RasConnFields> {
                               if (!d_->cache.Visible(c, now)) {
                                   return std::nullopt;
                               }
                               return RasConnFields{c.handle, c.name, c.devType, c.devName};
                           });
}

unsigned NmDialupNetwork::GetConnectStatus(RasHandle conn, RasConnStatus& status) {
    if (const unsigned rc = CheckStatusSize(status); rc != kRasOk) {
        return rc;
    }
    const std::lock_guard lock(d_->cache.mutex);
    const NmConn* c = d_->cache.FindConn(conn);
    if (c == nullptr || !d_->cache.Visible(*c, NmCache::NowMs())) {
        return kRasErrInvalidHandle;
    }
    // State and error are read from the same facts under one lock, so they belong together.
    status.rasconnstate = RasStateOf(c->facts);
    status.dwError = RasErrorOf(c->facts);
    FillStatusDevice(status, c->devType, c->devName);
    return kRasOk;
}

namespace {

constexpr const char* kStatsIface = "org.freedesktop.NetworkManager.Device.Statistics";
// The slowest refresh accepted while a call is metered; a device that already refreshes faster
// keeps its rate.
constexpr std::uint32_t kMaaleRefreshMs = 1000;

} // namespace

// The device path and interface name are copied under the lock and D-Bus is called without it, so
// a slow answer does not hold up the watcher or the calls served from the cache. On an error
// return bytes is zero.
unsigned NmDialupNetwork::GetLinkBytes(RasHandle conn, RasLinkBytes& bytes) {
    bytes = {};
    QString dev;
    std::string ifname;
    {
        const std::lock_guard lock(d_->cache.mutex);
        const NmConn* c = d_->cache.FindConn(conn);
        if (c == nullptr || !d_->cache.Visible(*c, NmCache::NowMs())) {
            return kRasErrInvalidHandle;
        }
        dev = c->devPath;
        ifname = c->devName;
    }
    // NetworkManager gives the path "/" where there is no object, so it counts the same as an
    // empty path: no device to read from.
    if (dev.isEmpty() || dev == QStringLiteral("/")) {
        return kRasErrNotSupported;
    }
    const QDBusMessage reply =
        NmCall(d_->bus, dev, kPropsIface, "GetAll", {QString(kStatsIface)}, d_->options.callTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        const QVariantMap props = qdbus_cast<QVariantMap>(reply.arguments().value(0));
        // A refresh rate of 0 leaves the numbers where they were when it was set.
        if (props.value(QStringLiteral("RefreshRateMs")).toUInt() != 0 &&
            props.contains(QStringLiteral("RxBytes"))) {
            bytes = {props.value(QStringLiteral("RxBytes")).toULongLong(),
                     props.value(QStringLiteral("TxBytes")).toULongLong()};
            return kRasOk;
        }
    }
    // Reached when the call failed, the refresh rate is 0 or RxBytes is absent.
    if (const std::optional<RasLinkBytes> b = LaesLinkTaellere(ifname)) {
        bytes = *b;
        return kRasOk;
    }
    return kRasErrNotSupported;
}

// Switching on remembers the device's refresh rate and changes it if it is too slow; switching off
// puts it back. A rate of 0 or 5000 becomes 1000 and later returns to 0 or 5000, while a rate of
// 500 is left alone both times.
void NmDialupNetwork::MeterLinkBytes(RasHandle conn, bool metered) {
    QString dev;
    {
        const std::lock_guard lock(d_->cache.mutex);
        const NmConn* c = d_->cache.FindConn(conn);
        if (c == nullptr) {
            return;
        }
        dev = c->devPath;
    }
    if (dev.isEmpty() || dev == QStringLiteral("/")) {
        return;
    }
    // The Set method takes its value as a variant, hence the QDBusVariant; a bare number would
    // give the message another signature. If the call fails and the rate stays 0, GetLinkBytes
    // turns to the kernel's counters.
    const auto saet = [&](std::uint32_t ms) {
        NmCall(d_->bus, dev, kPropsIface, "Set",
               {QString(kStatsIface), QStringLiteral("RefreshRateMs"), QVariant::fromValue(QDBusVariant(ms))},
               d_->options.callTimeoutMs);
    };
    if (metered) {
        const QDBusMessage reply =
            NmCall(d_->bus, dev, kPropsIface, "Get", {QString(kStatsIface), QStringLiteral("RefreshRateMs")},
                   d_->options.callTimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            return;
        }
        const std::uint32_t foer = reply.arguments().value(0).value<QDBusVariant>().variant().toUInt();
        // emplace keeps the first value. If metering is switched on twice, the second Get reads
        // the 1000 set here, but the rate to restore is still the original one.
        d_->refresh.emplace(dev, foer);
        if (foer == 0 || foer > kMaaleRefreshMs) {
            saet(kMaaleRefreshMs);
        }
        return;
    }
    const auto it = d_->refresh.find(dev);
    if (it == d_->refresh.end()) {
        return;
    }
    // The same test as when metering began, so a rate that was left alone is not written again.
    if (it->second == 0 || it->second > kMaaleRefreshMs) {
        saet(it->second);
    }
    d_->refresh.erase(it);
}

unsigned NmDialupNetwork::GetConnectSteps(RasHandle conn, std::vector<RasStateStep>& steps) {
    const std::lock_guard lock(d_->cache.mutex);
    NmConn* c = d_->cache.FindConn(conn);
    if (c == nullptr || !d_->cache.Visible(*c, NmCache::NowMs())) {
        return kRasErrInvalidHandle;
    }
    if (!c->stepped) {
        // Not yet published: its history begins now, as it will when it is.
        d_->cache.Step(*c, RasStateOf(c->facts), RasErrorOf(c->facts));
    }
    steps.clear();
    // The swap empties the cache's list, so a recorded step is handed out once. A later call with
    // nothing new gives just the present state.
    steps.swap(c->steps);
    const std::int64_t t = NmCache::NowMs();
    for (RasStateStep& s : steps) {
        // In the cache ageMs holds the time of the step; here it becomes its age. With t at 5000,
        // a step stamped 3800 gets 1200.
        s.ageMs = std::max<std::int64_t>(0, t - s.ageMs);
    }
    // The present is the last state published: older signals being replayed are not part of it.
    const RasStateStep now{c->lastStep.state, c->lastStep.error, 0};
    if (steps.empty() || steps.back().state != now.state || steps.back().error != now.error) {
        steps.push_back(now);
    }
    return kRasOk;
}

ChargeStart NmDialupNetwork::ChargedFrom() const {
    return ChargeStart::Connected;
}

void NmDialupNetwork::SetPhonebookNotice(std::function<void()> notice) {
    const std::lock_guard lock(d_->cache.mutex);
    d_->cache.phonebookNotice = std::move(notice);
}

bool NmDialupNetwork::SetChangeNotice(std::function<void()> notice) {
    // The change notice has a mutex of its own, so replacing it does not wait for those who hold
    // the cache's mutex.
    const std::lock_guard lock(d_->cache.noticeMutex);
    d_->cache.changeNotice = std::move(notice);
    return true;
}

// handle stays 0 unless the dial was accepted or is still undecided after dialWaitMs.
unsigned NmDialupNetwork::Dial(const RasDialParams& params, RasDialNotifier notifier, RasHandle& handle) {
    handle = 0;
    if (Trim(params.entryName).empty()) {
        return kRasErrInvalidParameter;
    }
    RasHandle h = 0;
    {
        const std::lock_guard lock(d_->cache.mutex);
        if (!d_->cache.reachable) {
            return kNmErrNotReachable;
        }
        const NmProfile* p = FindEntry(d_->cache, Trim(params.entryName));
        if (p == nullptr) {
            return kRasErrEntryNotFound;
        }
        const std::int64_t now = NmCache::NowMs();
        // A profile is not dialled again while a connection of it is up or coming up. One that is
        // gone or reads as disconnected is passed over, so a redial need not wait for it to leave
        // the list.
        for (const NmConn& c : d_->cache.conns) {
            if (c.profilePath == p->path && c.goneAt < 0 && d_->cache.Visible(c, now) &&
                RasStateOf(c.facts) != RASCS_Disconnected) {
                return kRasErrPortAlreadyOpen;
            }
        }
        NmConn c;
        c.handle = h = d_->cache.NewHandle();
        c.profilePath = p->path;
        c.name = p->id;
        c.devType = DeviceTypeText(p->type);
        // Not listed until the wait below is over: a prompt refusal takes the record out again,
        // and the caller gets an error instead of a connection.
        c.listed = false;
        c.answered = false;
        c.arrived = true;
        c.notifier = std::move(notifier);
        d_->cache.conns.push_back(std::move(c));
    }
    // The record is in the cache before this is queued, so h can already be looked up when
    // Activate runs.
    QMetaObject::invokeMethod(
        d_->watcher.get(), [w = d_->watcher.get(), h] { w->Activate(h); }, Qt::QueuedConnection);
    unsigned rc = kRasOk;
    {
        std::unique_lock lock(d_->cache.mutex);
        // NetworkManager usually accepts or refuses at once; a refusal is the dial's own error then. When it
        // waits (an authorisation prompt), the dial goes on and a later refusal arrives as its status.
        d_->cache.changed.wait_for(lock, std::chrono::milliseconds(d_->options.dialWaitMs), [&] {
            const NmConn* c = d_->cache.FindConn(h);
            return c == nullptr || c->answered;
        });
        // Looked up afresh, because the wait released the lock and the vector may have moved or
        // lost the record meanwhile.
        NmConn* c = d_->cache.FindConn(h);
        if (c == nullptr) {
            return kNmErrDeviceError;
        }
        if (c->answered && c->facts.dialError != 0) {
            rc = c->facts.dialError;
            std::erase_if(d_->cache.conns, [h](const NmConn& x) { return x.handle == h; });
            return rc;
        }
        c->listed = true;
    }
    handle = h;
    d_->Post(&NmWatcher::Publish);
    return rc;
}

unsigned NmDialupNetwork::HangUp(RasHandle conn) {
    QString path;
    {
        const std::lock_guard lock(d_->cache.mutex);
        NmConn* c = d_->cache.FindConn(conn);
        if (c == nullptr || !d_->cache.Visible(*c, NmCache::NowMs())) {
            return kRasErrInvalidHandle;
        }
        if (RasStateOf(c->facts) == RASCS_Disconnected) {
            return kRasOk;
        }
        if (c->heldSince >= 0) {
            return kNmErrNotReachable; // nobody to ask while NetworkManager is away
        }
        // Until the active connection has a path there is nothing to deactivate. The flag alone
        // already makes RasStateOf give disconnected and RasErrorOf give 0.
        if (c->acPath.isEmpty()) {
            c->facts.hungUp = true; // deactivated as soon as NetworkManager answers the dial
        } else {
            path = c->acPath;
            c->hangingUp = true; // NetworkManager may drop it before it answers
        }
    }
    if (!path.isEmpty()) {
        // Waits up to five times the usual timeout, 5000 ms by default, with the cache's lock
        // released.
        const QDBusMessage reply =
            NmCall(d_->bus, kNmPath, kNmIface, "DeactivateConnection",
                   {QVariant::fromValue(QDBusObjectPath(path))}, d_->options.callTimeoutMs * 5);
        unsigned rc = kRasOk;
        if (reply.type() != QDBusMessage::ReplyMessage) {
            rc = ErrorOfDBusName(reply.errorName().toStdString());
            rc = rc == kRasErrInvalidHandle ? kRasOk : rc; // not active any more: down already
        }
        const std::lock_guard lock(d_->cache.mutex);
        // The record may have moved or gone during the call, so the earlier pointer cannot be
        // used. A hungUp set before stays set even if this call failed.
        if (NmConn* c = d_->cache.FindConn(conn)) {
            c->hangingUp = false;
            c->facts.hungUp = c->facts.hungUp || rc == kRasOk;
        }
        if (rc != kRasOk) {
            return rc;
        }
    }
    d_->Post(&NmWatcher::Publish);
    return kRasOk;
}

std::string NmDialupNetwork::ErrorText(unsigned error) {
    return NmErrorText(error);
}

// kRasOk means that the program was started; ran tells whether it also ended well. An editor that
// exits with status 1 gives kRasOk with ran false, and the profiles are reloaded all the same.
unsigned NmDialupNetwork::RunEditor(const std::vector<std::string>& args, bool& ran) {
    ran = false;
    const QString wanted = QString::fromStdString(d_->options.editor);
    // A name that is not an absolute path is searched for in PATH; an empty result means no
    // editor.
    const QString program = QFileInfo(wanted).isAbsolute() ? wanted : QStandardPaths::findExecutable(wanted);
    if (program.isEmpty() || !QFileInfo(program).isExecutable()) {
        return kNmErrNoEditor;
    }
    // Modal like the system's own dialog, but the calls are still metered while it is open.
    bool started = false;
    ran = RunWhileEventsGoOn(program.toStdString(), args, started);
    if (!started) {
        return kNmErrNoEditor;
    }
    // Blocks until the reload has returned, so that CreateEntry can compare profiles straight
    // afterwards. Neither caller holds the cache's lock here.
    QMetaObject::invokeMethod(
        d_->watcher.get(), [w = d_->watcher.get()] { w->ReloadProfiles(); }, Qt::BlockingQueuedConnection);
    return kRasOk;
}

unsigned NmDialupNetwork::CreateEntry(bool& changed, std::string& createdName) {
    changed = false;
    // A dial-up profile whose path is not in this set after the editor has run is new. Paths are
    // compared because a new profile may bear the name of an old one.
    std::set<QString> before;
    {
        const std::lock_guard lock(d_->cache.mutex);
        if (!d_->cache.reachable) {
            return kNmErrNotReachable;
        }
        for (const NmProfile& p : d_->cache.profiles) {
            before.insert(p.path);
        }
    }
    bool ran = false;
    if (const unsigned rc = RunEditor({"--create"}, ran); rc != kRasOk) {
        return rc;
    }
    changed = ran;
    const std::lock_guard lock(d_->cache.mutex);
    for (const NmProfile& p : d_->cache.profiles) {
        // A new profile counts as a change even if the editor ended with an error. The first one
        // found gives the name; if there is none, createdName is not touched.
        if (p.dialup && before.count(p.path) == 0) {
            changed = true;
            createdName = p.id;
            break;
        }
    }
    return kRasOk;
}

unsigned NmDialupNetwork::EditEntry(const std::string& name, bool& changed) {
    changed = false;
    NmProfile profile;
    if (const unsigned rc = KopiAfEntry(d_->cache, name, profile); rc != kRasOk) {
        return rc;
    }
    bool ran = false;
    // The editor gets the uuid, since several profiles in NetworkManager may have the same name.
    const unsigned rc = RunEditor({"--edit=" + profile.uuid.toStdString()}, ran);
    changed = ran;
    return rc;
}

unsigned NmDialupNetwork::DeleteEntry(const std::string& name) {
    NmProfile profile;
    if (const unsigned rc = KopiAfEntry(d_->cache, name, profile); rc != kRasOk) {
        return rc;
    }
    const QDBusMessage reply = NmCall(d_->bus, profile.path, kConnIface, "Delete", {}, kDeleteTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        return ErrorOfDBusName(reply.errorName().toStdString());
    }
    const std::lock_guard lock(d_->cache.mutex);
    // Removed at once, so the next EnumEntries leaves it out without waiting for a signal.
    // Matching by path spares other profiles of the same name.
    std::erase_if(d_->cache.profiles, [&](const NmProfile& p) { return p.path == profile.path; });
    return kRasOk;
}

} // namespace km::platform::nm
