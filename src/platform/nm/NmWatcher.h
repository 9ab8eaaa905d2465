#pragma once

// The NetworkManager adapter's D-Bus side. It lives on the adapter's own thread: it listens to
// NetworkManager's signals, fetches what they announce (every call with a timeout) and writes the
// outcome into the cache; the port's calls only read the cache. Dial notifiers are called from here.

#include <optional>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantList>

#include "platform/nm/NmCache.h"

class QDBusServiceWatcher;
class QTimer;

namespace km::platform::nm {

inline constexpr const char* kNmService = "org.freedesktop.NetworkManager";
inline constexpr const char* kNmPath = "/org/freedesktop/NetworkManager";
inline constexpr const char* kNmIface = "org.freedesktop.NetworkManager";
inline constexpr const char* kSettingsPath = "/org/freedesktop/NetworkManager/Settings";
inline constexpr const char* kSettingsIface = "org.freedesktop.NetworkManager.Settings";
inline constexpr const char* kConnIface = "org.freedesktop.NetworkManager.Settings.Connection";
inline constexpr const char* kActiveIface = "org.freedesktop.NetworkManager.Connection.Active";
inline constexpr const char* kDeviceIface = "org.freedesktop.NetworkManager.Device";
inline constexpr const char* kPropsIface = "org.freedesktop.DBus.Properties";

// A blocking method call on NetworkManager that never starts it and gives up after timeoutMs.
QDBusMessage NmCall(const QDBusConnection& bus, const QString& path, const char* iface, const char* method,
                    const QVariantList& args, int timeoutMs);

class NmWatcher : public QObject {
    Q_OBJECT
public:
    NmWatcher(QDBusConnection bus, NmCache& cache, int timeoutMs);

    // All of these run on the watcher's thread.
    void Start();          // subscribes to the signals and loads everything
    void Stop();           // unsubscribes
    bool ReloadProfiles(); // the profiles again, e.g. after the connection editor ran; false: no answer
    void Activate(RasHandle handle);
    void Publish(); // calls the dial notifiers that have news, wakes waiters, schedules the purge

public slots:
    void OnSignal(const QDBusMessage& msg);

private:
    struct AcInfo {
        QString path, profile, id, type, devPath, devName;
        std::uint32_t state = 0, devState = 0, devReason = 0;
        std::uint64_t mark = 0; // see NmConn::fetchedMark
    };

    // A fetch's answer came after every signal sent before it, and those wait in this thread's queue
    // still: the mark posted now passes once they have been handled.
    std::uint64_t PostMark();
    bool Passed(std::uint64_t mark) const { return mark <= marksPassed_; }
    void Reload();
    void Lost();
    std::optional<NmProfile> FetchProfile(const QString& path, bool& timedOut);
    std::optional<AcInfo> FetchActive(const QString& path);
    void FetchDevice(AcInfo& info);
    void Sync(const QStringList& active);
    void Bind(NmConn& c, const AcInfo& info);
    // The connection held since NetworkManager went away with that profile on that device, taken back; under
    // the cache's mutex.
    NmConn* Resume(const QString& uuid, const std::string& devName);
    // The held connections NetworkManager, back, has not shown again: they ended when it went away.
    void EndHeld();
    void OnActivated(RasHandle handle, const QDBusMessage& reply);
    void UpdateActive(const QString& path, const QVariantMap& props, std::optional<std::uint32_t> reason);
    void UpdateDevice(const QString& path, const QVariantMap& props, std::optional<std::uint32_t> reason);
    void ProfileChanged(const QString& path);
    void Deactivate(const QString& acPath);
    void Purge();
    // Tells the port's user when the dial-up entries' names changed while NetworkManager answers.
    void NoticePhonebook();
    void NoticeChange();

    QDBusConnection bus_;
    NmCache& cache_;
    const int timeoutMs_;
    QStringList active_; // NetworkManager's last list of active connections
    QDBusServiceWatcher* service_ = nullptr;
    QTimer* retry_ = nullptr;
    QTimer* resume_ = nullptr;
    int retriesLeft_ = 0;
    bool loading_ = false;
    std::vector<std::string> names_; // the dial-up entries last told (or found at the start)
    bool told_ = false;              // the start is over: every change is told
    bool purgeScheduled_ = false;
    std::uint64_t marksPosted_ = 0;
    std::uint64_t marksPassed_ = 0;
    std::uint64_t listMark_ = 0; // see Reload
};

} // namespace km::platform::nm
