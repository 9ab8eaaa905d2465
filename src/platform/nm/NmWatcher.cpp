/*
 * Keeps a cache of NetworkManager's profiles and dial-up connections in step with the daemon over
 * D-Bus. Start subscribes to the signals and then loads everything; from there OnSignal, the owner
 * watcher and the timers drive the updates, and most of them end in Publish, which turns changed
 * facts into steps, notifier calls and a scheduled purge. Sync compares the list of active
 * connections with the cache, and Bind writes a fetched state into an entry. Blocking fetches run
 * without the cache's mutex, so results are looked up again under it before they are written.
 * Marks posted to the thread's own queue tell whether signals older than a fetch are still
 * waiting.
 */
#include "platform/nm/NmWatcher.h"
#include "platform/qt/QtText.h"

#include <algorithm>
#include <set>
#include <tuple>

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QTimer>

namespace km::platform::nm {

namespace {

using NmSettings = QMap<QString, QVariantMap>;

// Activation may wait for an authorisation prompt; nothing waits on it, so it may take its time.
constexpr int kActivateTimeoutMs = 60000;
// How often and how long to ask again while a NetworkManager that took its name does not answer yet.
constexpr int kRetryMs = 100;
// 50 tries 100 ms apart make at least 5 seconds, plus the time the calls themselves take. Each new
// owner of the name starts the count afresh.
constexpr int kRetries = 50;

// One row of the match table. Start and Stop build their arguments from the same rows, because a
// disconnect takes effect only when it names exactly what was connected.
struct Subscription {
    const char* path; // nullptr: every object
    const char* iface;
    const char* name;
    // For PropertiesChanged the first argument is the interface whose properties changed, so this
    // keeps out changes of the many other interfaces on the same objects.
    const char* arg0; // nullptr: no match on the first argument
};
constexpr Subscription kSubscriptions[] = {
    {kNmPath, kPropsIface, "PropertiesChanged", kNmIface},
    {nullptr, kPropsIface, "PropertiesChanged", kActiveIface},
    {nullptr, kPropsIface, "PropertiesChanged", kDeviceIface},
    {nullptr, kActiveIface, "StateChanged", nullptr},
    {nullptr, kDeviceIface, "StateChanged", nullptr},
    {kSettingsPath, kSettingsIface, "NewConnection", nullptr},
    {kSettingsPath, kSettingsIface, "ConnectionRemoved", nullptr},
    {nullptr, kConnIface, "Updated", nullptr},
};

// Takes off one variant layer: property values may come wrapped in a QDBusVariant or already bare,
// depending on how they were delivered, and callers need not care which.
QVariant Unwrap(const QVariant& v) {
    return v.metaType() == QMetaType::fromType<QDBusVariant>() ? v.value<QDBusVariant>().variant() : v;
}

// QtDBus leaves containers it has not been told how to decode as a QDBusArgument, which must be
// demarshalled explicitly; a plain toMap on it would give an empty map.
QVariantMap MapOf(const QVariant& v) {
    const QVariant u = Unwrap(v);
    if (u.metaType() == QMetaType::fromType<QDBusArgument>()) {
        return qdbus_cast<QVariantMap>(u.value<QDBusArgument>());
    }
    return u.toMap();
}

QString PathOf(const QVariant& v) {
    const QVariant u = Unwrap(v);
    if (u.metaType() == QMetaType::fromType<QDBusObjectPath>()) {
        return u.value<QDBusObjectPath>().path();
    }
    return u.toString();
}

// Accepts a list still in marshalled form as well as one already decoded. Anything else, also a
// missing property, gives an empty list.
QStringList PathsOf(const QVariant& v) {
    const QVariant u = Unwrap(v);
    QList<QDBusObjectPath> list;
    if (u.metaType() == QMetaType::fromType<QDBusArgument>()) {
        list = qdbus_cast<QList<QDBusObjectPath>>(u.value<QDBusArgument>());
    } else {
        list = u.value<QList<QDBusObjectPath>>();
    }
    QStringList out;
    for (const QDBusObjectPath& p : list) {
        out << p.path();
    }
    return out;
}

// A device's StateReason property: (state, reason).
std::optional<std::uint32_t> ReasonOf(const QVariant& v) {
    const QVariant u = Unwrap(v);
    // A missing property arrives here as an invalid variant and gives nullopt, so the caller keeps
    // the reason it has instead of overwriting it with 0.
    if (u.metaType() != QMetaType::fromType<QDBusArgument>()) {
        return std::nullopt;
    }
    const QDBusArgument arg = u.value<QDBusArgument>();
    uint state = 0, reason = 0;
    arg.beginStructure();
    arg >> state >> reason;
    arg.endStructure();
    return reason;
}

} // namespace

// The Block mode runs no event loop while waiting, so signals that arrive meanwhile stay queued
// until the caller returns. PostMark depends on that. A failure comes back as a message whose type
// is not ReplyMessage.
QDBusMessage NmCall(const QDBusConnection& bus, const QString& path, const char* iface, const char* method,
                    const QVariantList& args, int timeoutMs) {
    QDBusMessage msg = QDBusMessage::createMethodCall(kNmService, path, iface, method);
    msg.setAutoStartService(false);
    msg.setArguments(args);
    return bus.call(msg, QDBus::Block, timeoutMs);
}

NmWatcher::NmWatcher(QDBusConnection bus, NmCache& cache, int timeoutMs)
    : bus_(std::move(bus)), cache_(cache), timeoutMs_(timeoutMs) {
    // The static makes the registration run once per process, however many watchers are made.
    static const QMetaType once = qDBusRegisterMetaType<NmSettings>();
    Q_UNUSED(once);
}

void NmWatcher::Start() {
    if (!bus_.isConnected()) {
        return;
    }
    // Subscribing comes before loading: a change that happens during the load then still arrives
    // as a signal, instead of falling between the two.
    for (const Subscription& s : kSubscriptions) {
        const QStringList match =
            s.arg0 != nullptr ? QStringList{QString::fromLatin1(s.arg0)} : QStringList{};
        bus_.connect(kNmService, s.path != nullptr ? QString::fromLatin1(s.path) : QString(), s.iface, s.name,
                     match, QString(), this, SLOT(OnSignal(QDBusMessage)));
    }
    // Both timers must exist before the first Reload, which starts them, and before Lost, which
    // stops resume_.
    retry_ = new QTimer(this);
    retry_->setSingleShot(true);
    retry_->setInterval(kRetryMs);
    connect(retry_, &QTimer::timeout, this, &NmWatcher::Reload);
    resume_ = new QTimer(this);
    resume_->setSingleShot(true);
    resume_->setInterval(cache_.resumeWaitMs);
    connect(resume_, &QTimer::timeout, this, &NmWatcher::EndHeld);
    service_ = new QDBusServiceWatcher(kNmService, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(service_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                // Runs even when one owner directly replaces another: the object paths known so
                // far belong to the old daemon and must be dropped before the new one is read.
                Lost();
                // A retry still pending for the previous owner would only repeat the load that
                // follows here.
                retry_->stop();
                if (!newOwner.isEmpty()) {
                    retriesLeft_ = kRetries;
                    Reload();
                }
            });
    retriesLeft_ = kRetries;
    Reload();
    // The port's user reads the phonebook once the adapter is made; every change after that is told,
    // also the first list of a NetworkManager that starts later.
    told_ = true;
}

void NmWatcher::Stop() {
    if (!bus_.isConnected()) {
        return;
    }
    for (const Subscription& s : kSubscriptions) {
        const QStringList match =
            s.arg0 != nullptr ? QStringList{QString::fromLatin1(s.arg0)} : QStringList{};
        bus_.disconnect(kNmService, s.path != nullptr ? QString::fromLatin1(s.path) : QString(), s.iface,
                        s.name, match, QString(), this, SLOT(OnSignal(QDBusMessage)));
    }
    delete service_;
    service_ = nullptr;
    delete retry_;
    retry_ = nullptr;
    delete resume_;
    resume_ = nullptr;
}

// Works by queue order. Suppose marksPassed_ is 6 and mark 7 is posted now: the signals already
// queued are handled first, with Passed(7) still false, and then the lambda sets marksPassed_ to
// 7. Must be called right after the answer it belongs to, before control goes back to the event
// loop.
std::uint64_t NmWatcher::PostMark() {
    const std::uint64_t mark = ++marksPosted_;
    QMetaObject::invokeMethod(
        this,
        [this, mark] {
            marksPassed_ = mark;
            bool told = false;
            {
                // The lock ends before Publish is called, since Publish takes the same mutex
                // itself.
                const std::lock_guard lock(cache_.mutex);
                for (NmConn& c : cache_.conns) {
                    if (c.fetchedEnd && Passed(c.fetchedMark)) {
                        // Its signals told no failure: it ended as fetched.
                        if (!c.facts.down) {
                            c.facts = *c.fetchedEnd;
                        }
                        // Cleared whether or not it was used, which lets Publish take steps for
                        // this connection again.
                        c.fetchedEnd.reset();
                        told = true;
                    }
                }
            }
            if (told) {
                Publish();
            }
        },
        Qt::QueuedConnection);
    return mark;
}

// Loads everything in a fixed order: owner, profiles, active connections. Runs at the start, on a
// new owner and from the retry timer, so it must cope with a cache that is already filled.
void NmWatcher::Reload() {
    // Asks the bus daemon, not NetworkManager, so an absent service is known at once and needs no
    // timeout. No retry is started in that case, as the owner watcher calls back when the name is
    // taken.
    QDBusMessage has = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                      "org.freedesktop.DBus", "NameHasOwner");
    has.setArguments({QString::fromLatin1(kNmService)});
    const QDBusMessage owner = bus_.call(has, QDBus::Block, timeoutMs_);
    if (owner.type() != QDBusMessage::ReplyMessage || owner.arguments().value(0).toBool() == false) {
        Lost(); // it comes back with a new owner of its name
        return;
    }
    {
        const std::lock_guard lock(cache_.mutex);
        cache_.reachable = true;
    }
    loading_ = true; // what is active now was there before we looked: not a call that starts now
    // The profiles come before Sync because they decide which active connections count as dial-up;
    // without them Sync has to judge by the connection type alone.
    bool answered = ReloadProfiles();
    const QDBusMessage ac = NmCall(bus_, kNmPath, kPropsIface, "Get",
                                   {QString(kNmIface), QString("ActiveConnections")}, timeoutMs_);
    if (ac.type() == QDBusMessage::ReplyMessage) {
        listMark_ = PostMark(); // the lists signalled before this answer are older than it
        Sync(PathsOf(ac.arguments().value(0)));
        // Back: what it does not show active again within the wait has gone.
        resume_->start();
    } else {
        answered = false;
    }
    loading_ = false;
    // Needed although ReloadProfiles has published already: Sync has changed the connections
    // since.
    Publish();
    // A NetworkManager that has just taken its name exports its objects a moment later.
    if (!answered && retriesLeft_ > 0) {
        --retriesLeft_;
        retry_->start();
    }
}

// Replaces the cached profiles as a whole. If the list cannot be had, or a single profile times
// out, the ones already read are thrown away too, so the cache never shows half a phonebook as
// complete.
bool NmWatcher::ReloadProfiles() {
    const QDBusMessage list = NmCall(bus_, kSettingsPath, kSettingsIface, "ListConnections", {}, timeoutMs_);
    bool timedOut = list.type() != QDBusMessage::ReplyMessage;
    std::vector<NmProfile> profiles;
    for (const QString& path : timedOut ? QStringList{} : PathsOf(list.arguments().value(0))) {
        if (auto p = FetchProfile(path, timedOut)) {
            profiles.push_back(std::move(*p));
        }
        // Stops at the first timeout: with 20 profiles and a daemon that hangs, going on would
        // block for 20 timeouts instead of one. A profile that fails in another way, say because
        // it was just removed, is merely left out.
        if (timedOut) {
            break;
        }
    }
    bool resync = false;
    {
        const std::lock_guard lock(cache_.mutex);
        // NetworkManager that cannot list its profiles in time is as good as absent.
        cache_.reachable = !timedOut;
        cache_.profiles = timedOut ? std::vector<NmProfile>{} : std::move(profiles);
        // An active connection filed under others may belong to a profile that now counts as
        // dial-up. Taking it out makes its path unknown, so that Sync sees it as fresh, fetches it
        // and lists it as a connection.
        resync = std::erase_if(cache_.others, [&](const auto& kv) {
                     const NmProfile* p = cache_.FindProfile(kv.second);
                     return p != nullptr && p->dialup;
                 }) > 0;
    }
    if (resync) {
        Sync(active_);
    }
    Publish();
    return !timedOut;
}

// May run twice in a row, from the owner watcher and again from Reload. The second pass changes no
// held connection, as its acPath is already empty, so heldSince keeps the first time.
void NmWatcher::Lost() {
    active_.clear();
    // A wait begun for the previous daemon must not run out early on the connections held from now
    // on; Reload starts a new one.
    resume_->stop();
    {
        const std::lock_guard lock(cache_.mutex);
        cache_.reachable = false;
        cache_.profiles.clear();
        cache_.others.clear();
        // A connection outlives the daemon that manages it: while it is away, it stays as last seen.
        const std::int64_t now = NmCache::NowMs();
        for (NmConn& c : cache_.conns) {
            if (c.goneAt < 0 && !c.acPath.isEmpty() && RasStateOf(c.facts) == RASCS_Connected) {
                c.heldSince = now;
                // The empty path is what spares the connection: Sync marks as gone only entries
                // that have one. The state in facts stays as it was, so the connection still reads
                // as connected.
                c.acPath.clear();
                c.devPath.clear();
            }
        }
    }
    // Ends what was not held, such as a dial half way through. A dial whose answer is still
    // awaited has no path yet and is left to OnActivated.
    Sync({});
    Publish();
}

// Writes timedOut only on failure, so the caller must initialise it. An error other than a timeout
// sets it to false: the profile is skipped, but the daemon counts as answering.
std::optional<NmProfile> NmWatcher::FetchProfile(const QString& path, bool& timedOut) {
    const QDBusMessage reply = NmCall(bus_, path, kConnIface, "GetSettings", {}, timeoutMs_);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        timedOut = ErrorOfDBusName(Std(reply.errorName())) == kNmErrTimeout;
        return std::nullopt;
    }
    const NmSettings s = qdbus_cast<NmSettings>(reply.arguments().at(0));
    const QVariantMap conn = s.value("connection");
    NmProfile p;
    p.path = path;
    p.uuid = conn.value("uuid").toString();
    p.id = Std(conn.value("id").toString());
    p.type = Std(conn.value("type").toString());
    const QString bluetooth = s.value("bluetooth").value("type").toString();
    // A profile without a metered setting gives 0 here, and one without a bluetooth section gives
    // an empty type.
    p.dialup = IsDialupProfile(p.type, conn.value("metered").toInt(), Std(bluetooth));
    return p;
}

std::optional<NmWatcher::AcInfo> NmWatcher::FetchActive(const QString& path) {
    const QDBusMessage reply = NmCall(bus_, path, kPropsIface, "GetAll", {QString(kActiveIface)}, timeoutMs_);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        return std::nullopt;
    }
    const QVariantMap props = MapOf(reply.arguments().value(0));
    AcInfo info;
    // Posted straight after the answer, so that the signals sent before it can be told from later
    // ones.
    info.mark = PostMark();
    info.path = path;
    info.profile = PathOf(props.value("Connection"));
    info.id = props.value("Id").toString();
    info.type = props.value("Type").toString();
    info.state = props.value("State").toUInt();
    const QStringList devices = PathsOf(props.value("Devices"));
    // The first device stands for the connection. With none the path is empty, and FetchDevice
    // then leaves the device fields at their defaults.
    info.devPath = devices.value(0);
    return info;
}

void NmWatcher::FetchDevice(AcInfo& info) {
    if (info.devPath.isEmpty() || info.devPath == "/") {
        return;
    }
    const QDBusMessage reply =
        NmCall(bus_, info.devPath, kPropsIface, "GetAll", {QString(kDeviceIface)}, timeoutMs_);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        return;
    }
    const QVariantMap props = MapOf(reply.arguments().value(0));
    // Replaces the mark of the connection's own answer. Marks pass in rising order, so the later
    // one covers the signals older than either answer.
    info.mark = PostMark();
    info.devName = props.value("Interface").toString();
    if (info.devName.isEmpty()) {
        info.devName = props.value("IpInterface").toString();
    }
    info.devState = props.value("State").toUInt();
    info.devReason = ReasonOf(props.value("StateReason")).value_or(0);
}

// Works in three stages: find unknown paths under the mutex, fetch them without it, then apply the
// result under it again. The fetches can block for a timeout each, and readers of the cache must
// not wait for that.
void NmWatcher::Sync(const QStringList& active) {
    active_ = active;
    QStringList fresh;
    {
        const std::lock_guard lock(cache_.mutex);
        for (const QString& p : active) {
            // Known dial-up connections are not fetched again, as their signals keep them current,
            // and neither are those already judged not to be dial-up.
            if (cache_.FindConnByPath(p) == nullptr && cache_.others.count(p) == 0) {
                fresh << p;
            }
        }
    }
    std::vector<AcInfo> fetched;
    for (const QString& p : fresh) {
        if (auto info = FetchActive(p)) {
            FetchDevice(*info);
            fetched.push_back(std::move(*info));
        }
    }
    const std::set<QString> now(active.begin(), active.end());
    const std::lock_guard lock(cache_.mutex);
    const std::int64_t t = NmCache::NowMs();
    for (NmConn& c : cache_.conns) {
        if (!c.acPath.isEmpty() && c.goneAt < 0 && now.count(c.acPath) == 0) {
            // Gone while up: no longer listed at all (the tracer reports it disconnected). Gone after a
            // hang-up or a failure: listed as disconnected for a moment, so that a poll sees it.
            const bool down = RasStateOf(c.facts) == RASCS_Disconnected || c.hangingUp;
            // Backdating makes the entry count as expired at once. With lingerMs 1000 and t 5000,
            // a connection lost while up gets 3999, an age of 1001, so the next Purge removes it;
            // one that was hung up gets 5000 and stays for its full second.
            c.goneAt = down ? t : t - cache_.lingerMs - 1;
        }
    }
    std::erase_if(cache_.others, [&](const auto& kv) { return now.count(kv.first) == 0; });
    for (const AcInfo& info : fetched) {
        // Checked again because the mutex was free during the fetches, and because a path listed
        // twice was fetched twice; the second copy is dropped here.
        if (now.count(info.path) == 0 || cache_.FindConnByPath(info.path) != nullptr) {
            continue;
        }
        const NmProfile* profile = cache_.FindProfile(info.profile);
        // Without a known profile there is no metered setting to go by, so the connection type
        // alone decides.
        const bool dialup = profile != nullptr ? profile->dialup : IsDialupProfile(Std(info.type), 0, "");
        if (!dialup) {
            cache_.others[info.path] = info.profile;
            continue;
        }
        NmConn* c = nullptr;
        // Looks for a dial still waiting for its ActivateConnection answer: the new list can
        // arrive before that answer does. Taking the entry over keeps the caller's handle and
        // avoids listing the same call twice. Held connections also have an empty path and are
        // excluded by heldSince.
        for (NmConn& pending : cache_.conns) {
            if (pending.acPath.isEmpty() && pending.goneAt < 0 && pending.heldSince < 0 &&
                pending.profilePath == info.profile) {
                c = &pending;
                break;
            }
        }
        if (c == nullptr && profile != nullptr) {
            c = Resume(profile->uuid, Std(info.devName));
        }
        if (c == nullptr) {
            NmConn added;
            added.arrived = !loading_;
            added.handle = cache_.NewHandle();
            added.profilePath = info.profile;
            added.name = Std(info.id);
            added.devType = DeviceTypeText(profile != nullptr ? profile->type : Std(info.type));
            cache_.conns.push_back(std::move(added));
            // Taken only after push_back, which may move the vector's elements and make older
            // pointers into it invalid.
            c = &cache_.conns.back();
        }
        Bind(*c, info);
    }
}

// The object paths cannot serve for the match, since Lost has cleared them. The caller must put
// the new paths in with Bind, or the entry stays without any.
NmConn* NmWatcher::Resume(const QString& uuid, const std::string& devName) {
    for (NmConn& c : cache_.conns) {
        if (c.heldSince >= 0 && c.uuid == uuid && c.devName == devName) {
            // The same profile on the same device: the call goes on while it is activated again.
            c.heldSince = -1;
            c.facts = NmConnFacts{};
            c.facts.resumed = true;
            // Also keeps Bind from treating the call as a dial that failed before it was looked
            // at, should it be found deactivating.
            c.facts.everConnected = true;
            return &c;
        }
    }
    return nullptr;
}

// Runs once, when the wait that Reload started is over. What Resume has taken back by then has
// heldSince at -1 and is passed over.
void NmWatcher::EndHeld() {
    {
        const std::lock_guard lock(cache_.mutex);
        if (!cache_.reachable) {
            return; // away again: still as last seen
        }
        const std::int64_t now = NmCache::NowMs();
        for (NmConn& c : cache_.conns) {
            if (c.heldSince < 0) {
                continue;
            }
            // Gone since NetworkManager went away: it ended when it was last seen up.
            c.facts.down = true;
            c.facts.downError = 0;
            // The step carries the time of the loss, while the lingering counts from now. If the
            // daemon vanished at 10000 and the wait ends at 18000, the call ended at 10000 but
            // stays in the list from 18000 on, long enough for a poll to see the end.
            cache_.Step(c, RASCS_Disconnected, 0, c.heldSince);
            c.heldSince = -1;
            c.goneAt = now;
        }
    }
    Publish();
}

// Needs the cache's mutex held. It overwrites the state with the fetched one and notes state and
// mark, by which Publish ignores older signals that would take the connection backwards.
void NmWatcher::Bind(NmConn& c, const AcInfo& info) {
    if (const NmProfile* p = cache_.FindProfile(info.profile)) {
        c.uuid = p->uuid;
    }
    c.acPath = info.path;
    c.devPath = info.devPath;
    c.devName = Std(info.devName);
    c.facts.acState = info.state;
    c.facts.devState = info.devState;
    c.facts.devReason = info.devReason;
    c.facts.everConnected = c.facts.everConnected || info.state == kAcActivated;
    c.fetchedState = RasStateOf(c.facts);
    c.fetchedMark = info.mark;
    if (!loading_ && !c.facts.everConnected && c.facts.acState >= kAcDeactivating) {
        // Over before it was looked at (a dial that fails at once): its signals, still queued, tell why.
        c.fetchedEnd = c.facts;
        // Starts over as activating so that the queued signals can play out the failure step by
        // step. If they bring none, the lambda in PostMark puts the saved end back.
        c.facts = NmConnFacts{};
        c.facts.acState = kAcActivating;
        // Worked out anew from the reset facts; with the old value Publish would skip the replayed
        // steps as being below the fetched state.
        c.fetchedState = RasStateOf(c.facts);
    }
}

// The connection must already be in the cache under this handle, with its profile path set; an
// unknown handle is ignored.
void NmWatcher::Activate(RasHandle handle) {
    QString profile;
    {
        const std::lock_guard lock(cache_.mutex);
        const NmConn* c = cache_.FindConn(handle);
        if (c == nullptr) {
            return;
        }
        profile = c->profilePath;
    }
    QDBusMessage msg = QDBusMessage::createMethodCall(kNmService, kNmPath, kNmIface, "ActivateConnection");
    msg.setAutoStartService(false);
    // The root path "/" given for the device and for the specific object leaves the choice of both
    // to NetworkManager.
    msg.setArguments({QVariant::fromValue(QDBusObjectPath(profile)),
                      QVariant::fromValue(QDBusObjectPath("/")), QVariant::fromValue(QDBusObjectPath("/"))});
    auto* call = new QDBusPendingCallWatcher(bus_.asyncCall(msg, kActivateTimeoutMs), this);
    // Carries the handle and not a pointer: the vector of connections may change while the call is
    // under way.
    connect(call, &QDBusPendingCallWatcher::finished, this, [this, handle](QDBusPendingCallWatcher* w) {
        OnActivated(handle, w->reply());
        w->deleteLater();
    });
}

// Deals with a refusal, a success, and a success that Sync has already seen in the list. In the
// last case the entry has its path and only needs to be marked as answered.
void NmWatcher::OnActivated(RasHandle handle, const QDBusMessage& reply) {
    const bool ok = reply.type() == QDBusMessage::ReplyMessage;
    const QString path = ok ? PathOf(reply.arguments().value(0)) : QString();
    bool deactivate = false, fetch = false;
    {
        const std::lock_guard lock(cache_.mutex);
        NmConn* c = cache_.FindConn(handle);
        if (c != nullptr && !ok && c->acPath.isEmpty()) {
            c->facts.dialError = ErrorOfDBusName(Std(reply.errorName()));
            c->goneAt = NmCache::NowMs();
        } else if (c != nullptr && ok && c->acPath.isEmpty()) {
            // Set before the fetch, so that signals and lists handled later find this entry and do
            // not create a second one.
            c->acPath = path;
            // A list that came earlier may have filed the same path as not dial-up; a path must
            // not stand in both places.
            cache_.others.erase(path);
            fetch = true;
        }
        if (c != nullptr) {
            // Allows Purge to remove the entry. Until then it has to stay, as hungUp is read from
            // it on the next line.
            c->answered = true;
            // Hung up while the answer was still awaited: there was no path to deactivate then, so
            // it is made up for now.
            deactivate = ok && c->facts.hungUp;
        }
    }
    if (deactivate) {
        Deactivate(path);
    }
    if (fetch) {
        if (auto info = FetchActive(path)) {
            FetchDevice(*info);
            const std::lock_guard lock(cache_.mutex);
            // Looked up anew, as the entry may have gone or changed while the mutex was free.
            if (NmConn* c = cache_.FindConn(handle); c != nullptr && c->acPath == path) {
                Bind(*c, *info);
            }
        }
    }
    Publish();
}

// Does not wait, and drops the answer: the outcome shows in the signals that follow. It allows
// five times the usual timeout, so 2000 ms would become 10 seconds.
void NmWatcher::Deactivate(const QString& acPath) {
    QDBusMessage msg = QDBusMessage::createMethodCall(kNmService, kNmPath, kNmIface, "DeactivateConnection");
    msg.setAutoStartService(false);
    msg.setArguments({QVariant::fromValue(QDBusObjectPath(acPath))});
    auto* call = new QDBusPendingCallWatcher(bus_.asyncCall(msg, timeoutMs_ * 5), this);
    connect(call, &QDBusPendingCallWatcher::finished, call, &QObject::deleteLater);
}

// The one slot for every subscription. It tells the signals apart by interface and member, and the
// PropertiesChanged ones further by their first argument.
void NmWatcher::OnSignal(const QDBusMessage& msg) {
    const QString iface = msg.interface();
    const QString member = msg.member();
    const QVariantList args = msg.arguments();
    if (iface == kPropsIface && member == "PropertiesChanged") {
        const QString of = args.value(0).toString();
        const QVariantMap props = MapOf(args.value(1));
        if (of == kNmIface && msg.path() == kNmPath && props.contains("ActiveConnections")) {
            // A list signalled before Reload got its answer is older than what Sync has applied;
            // using it could end connections that are up or bring back ended ones.
            if (Passed(listMark_)) {
                Sync(PathsOf(props.value("ActiveConnections")));
            }
        } else if (of == kActiveIface) {
            UpdateActive(msg.path(), props, std::nullopt);
        } else if (of == kDeviceIface) {
            UpdateDevice(msg.path(), props, ReasonOf(props.value("StateReason")));
        }
    } else if (iface == kActiveIface && member == "StateChanged") {
        UpdateActive(msg.path(), {{"State", args.value(0)}}, args.value(1).toUInt());
    } else if (iface == kDeviceIface && member == "StateChanged") {
        // The device signal carries new state, old state and reason, so the reason is the third
        // argument; the signal of an active connection has it second.
        UpdateDevice(msg.path(), {{"State", args.value(0)}}, args.value(2).toUInt());
    } else if (iface == kSettingsIface && member == "ConnectionRemoved") {
        const QString path = PathOf(args.value(0));
        const std::lock_guard lock(cache_.mutex);
        // Only the profile goes. A connection still active on it stays until the list of active
        // connections drops it.
        std::erase_if(cache_.profiles, [&](const NmProfile& p) { return p.path == path; });
    } else if ((iface == kSettingsIface && member == "NewConnection") ||
               (iface == kConnIface && member == "Updated")) {
        ProfileChanged(iface == kConnIface ? msg.path() : PathOf(args.value(0)));
    }
    Publish();
}

// Handles partial news: props holds just what changed, and a field that is not in it keeps its
// value. Paths not in the list, such as those under others, are ignored.
void NmWatcher::UpdateActive(const QString& path, const QVariantMap& props,
                             std::optional<std::uint32_t> reason) {
    QString devPath;
    bool newDevice = false;
    {
        const std::lock_guard lock(cache_.mutex);
        NmConn* c = cache_.FindConnByPath(path);
        if (c == nullptr) {
            return;
        }
        if (props.contains("State")) {
            c->facts.acState = Unwrap(props.value("State")).toUInt();
            c->facts.everConnected = c->facts.everConnected || c->facts.acState == kAcActivated;
        }
        if (reason) {
            c->facts.acReason = *reason;
        }
        if (props.contains("Devices")) {
            devPath = PathsOf(props.value("Devices")).value(0);
            newDevice = devPath != c->devPath;
        }
    }
    // Fetched outside the mutex because it blocks. An empty path or "/" is not fetched, which
    // leaves an empty name, state 0 and mark 0; mark 0 always counts as passed, so no older
    // signals are waited for.
    if (newDevice) {
        AcInfo info;
        info.devPath = devPath;
        FetchDevice(info);
        const std::lock_guard lock(cache_.mutex);
        if (NmConn* c = cache_.FindConnByPath(path)) {
            c->devPath = devPath;
            c->devName = Std(info.devName);
            c->facts.devState = info.devState;
            c->facts.devReason = info.devReason;
            // The device's older signals wait behind this answer too.
            c->fetchedState = std::max(c->fetchedState, RasStateOf(c->facts));
            c->fetchedMark = info.mark;
        }
    }
}

void NmWatcher::UpdateDevice(const QString& path, const QVariantMap& props,
                             std::optional<std::uint32_t> reason) {
    // Held throughout, as nothing here calls out over D-Bus.
    const std::lock_guard lock(cache_.mutex);
    if (props.contains("ActiveConnection")) {
        // The device of an activation fetched without one (a dial that failed before it was looked at):
        // its failure follows.
        const QString ac = PathOf(props.value("ActiveConnection"));
        for (NmConn& c : cache_.conns) {
            if (c.acPath == ac && c.goneAt < 0 && (c.devPath.isEmpty() || c.devPath == "/")) {
                c.devPath = path;
            }
        }
    }
    for (NmConn& c : cache_.conns) {
        // An ended connection keeps its last facts, even when its device goes on to serve another
        // one.
        if (c.devPath != path || c.goneAt >= 0) {
            continue;
        }
        if (props.contains("State")) {
            const std::uint32_t state = Unwrap(props.value("State")).toUInt();
            // A failure announced without its reason: the StateChanged signal that follows brings both,
            // and the reason decides the error the dial ends with.
            if (state != kDevFailed || reason) {
                c.facts.devState = state;
            }
        }
        if (reason) {
            c.facts.devReason = *reason;
        }
        // A device may report an empty name for a while; the last real one is kept, because Resume
        // compares by it.
        if (props.contains("Interface") && !props.value("Interface").toString().isEmpty()) {
            c.devName = Std(props.value("Interface").toString());
        }
    }
}

void NmWatcher::ProfileChanged(const QString& path) {
    bool timedOut = false;
    const std::optional<NmProfile> p = FetchProfile(path, timedOut);
    bool resync = false;
    {
        const std::lock_guard lock(cache_.mutex);
        auto it = std::find_if(cache_.profiles.begin(), cache_.profiles.end(),
                               [&](const NmProfile& q) { return q.path == path; });
        if (!p) {
            // Not readable just now, perhaps already removed again: the cached copy, if there is
            // one, stays as it is.
            return;
        }
        if (it != cache_.profiles.end()) {
            *it = *p;
        } else {
            cache_.profiles.push_back(*p);
        }
        // An active connection of a profile that just became metered is a dial-up connection from now on.
        const auto before = cache_.others.size();
        std::erase_if(cache_.others, [&](const auto& kv) { return p->dialup && kv.second == path; });
        resync = cache_.others.size() != before;
    }
    // Outside the block above, since Sync takes the mutex itself and may block on fetches.
    if (resync) {
        Sync(active_);
    }
}

// Gathers the notifier calls under the mutex and makes them after releasing it, so that a notifier
// can read the cache without locking itself out. It runs after each signal and must do no harm
// when nothing has changed.
void NmWatcher::Publish() {
    std::vector<std::tuple<RasDialNotifier, std::uint32_t, std::uint32_t>> calls;
    bool gone = false;
    {
        const std::lock_guard lock(cache_.mutex);
        const std::int64_t now = NmCache::NowMs();
        for (NmConn& c : cache_.conns) {
            Settle(c.facts);
            gone = gone || c.goneAt >= 0;
            // The connection states run in the order of an activation: one below the state fetched is one of
            // the older signals replayed (the first status line of a connection showed its latest state,
            // then the earlier ones).
            if (!Passed(c.fetchedMark) && RasStateOf(c.facts) < c.fetchedState) {
                continue;
            }
            if (c.fetchedEnd && !c.facts.down) {
                continue; // not a step until it is known why it ended
            }
            cache_.Step(c, RasStateOf(c.facts), RasErrorOf(c.facts));
            if (!c.notifier || !c.listed) {
                continue;
            }
            if (!cache_.Visible(c, now)) {
                c.notifier = nullptr; // vanished: the notifications just end
                continue;
            }
            const std::uint32_t state = RasStateOf(c.facts);
            const std::uint32_t error = RasErrorOf(c.facts);
            // Only a changed pair is told: a signal that alters neither state nor error makes no
            // call.
            if (state != c.notifiedState || error != c.notifiedError) {
                calls.emplace_back(c.notifier, state, error);
                c.notifiedState = state;
                c.notifiedError = error;
            }
            if (state == RASCS_Connected || state == RASCS_Disconnected || error != 0) {
                // Connected, disconnected and an error are final for a dial, so nothing is told
                // after them. The call gathered above has its own copy of the notifier and is
                // still made.
                c.notifier = nullptr;
            }
        }
    }
    cache_.changed.notify_all();
    NoticePhonebook();
    // One purge timer at a time. The 20 ms on top make sure the linger time is over when it fires:
    // with lingerMs 1000 it runs after 1020.
    if (gone && !purgeScheduled_) {
        purgeScheduled_ = true;
        QTimer::singleShot(cache_.lingerMs + 20, this, &NmWatcher::Purge);
    }
    for (const auto& [notifier, state, error] : calls) {
        notifier(state, error);
    }
    NoticeChange();
}

void NmWatcher::NoticeChange() {
    // Held during the call, so the notice cannot be swapped under this mutex while it runs; the
    // callback must not take the mutex itself.
    const std::lock_guard lock(cache_.noticeMutex);
    if (cache_.changeNotice) {
        cache_.changeNotice();
    }
}

void NmWatcher::NoticePhonebook() {
    std::function<void()> notice;
    {
        const std::lock_guard lock(cache_.mutex);
        if (!cache_.reachable) {
            return; // gone or not answering yet: its phonebook has not changed
        }
        std::vector<std::string> names;
        for (const NmProfile& p : cache_.profiles) {
            if (p.dialup) {
                names.push_back(p.id);
            }
        }
        // Compares names and order. If the daemon goes away with A and B and comes back with A and
        // B, nothing is told, because names_ was left alone in between.
        if (names == names_) {
            return;
        }
        // Stored even before told_ is set: the first load becomes the baseline that later lists
        // are compared with.
        names_ = std::move(names);
        if (!told_) {
            return;
        }
        notice = cache_.phonebookNotice;
    }
    // Works on a copy after the mutex is released, so the callback may read the phonebook straight
    // away.
    if (notice) {
        notice();
    }
}

void NmWatcher::Purge() {
    purgeScheduled_ = false;
    bool more = false;
    {
        const std::lock_guard lock(cache_.mutex);
        const std::int64_t now = NmCache::NowMs();
        // A hung-up dial still waiting for its answer stays until the answer has been dealt with.
        std::erase_if(cache_.conns, [&](const NmConn& c) {
            // With lingerMs 1000, an entry gone at 5000 is removed by a purge at 6020, its age
            // being 1020. One gone at 5500 is only 520 old and waits for the next round.
            return c.goneAt >= 0 && c.answered && now - c.goneAt >= cache_.lingerMs;
        });
        more = std::any_of(cache_.conns.begin(), cache_.conns.end(),
                           [](const NmConn& c) { return c.goneAt >= 0; });
    }
    // Goes on until no ended entry is left, also for one whose answer is still outstanding.
    if (more) {
        purgeScheduled_ = true;
        QTimer::singleShot(cache_.lingerMs + 20, this, &NmWatcher::Purge);
    }
    NoticeChange();
}

} // namespace km::platform::nm
