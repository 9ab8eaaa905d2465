#pragma once

// A private D-Bus daemon with python3-dbusmock's NetworkManager template on it, and the calls a test
// uses to play NetworkManager: profiles, devices, active connections and their states. Every wait is
// bounded; both processes belong to this object and end with it. They start through posix_spawn (see
// Child), so that the tests also run under ThreadSanitizer.

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFile>
#include <QStandardPaths>
#include <QUuid>

#include "support/FileText.h"
#include "support/Process.h"

namespace km::test {

using NmSettingsMap = QMap<QString, QVariantMap>;

// Polls pred (letting Qt events run) until it holds or ms have passed.
inline bool WaitFor(const std::function<bool()>& pred, int ms = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class NmMockBus {
public:
    static constexpr const char* kNm = "org.freedesktop.NetworkManager";
    static constexpr const char* kMock = "org.freedesktop.DBus.Mock";

    explicit NmMockBus(QString logFile) : log_(std::move(logFile)) { qDBusRegisterMetaType<NmSettingsMap>(); }
    ~NmMockBus() {
        StopMock();
        if (!busName_.isEmpty()) {
            QDBusConnection::disconnectFromBus(busName_);
        }
        daemon_.End();
    }
    NmMockBus(const NmMockBus&) = delete;
    NmMockBus& operator=(const NmMockBus&) = delete;

    // The bus alone; empty when it runs, else why it cannot (a reason to skip).
    std::string StartBus() {
        const QString dbus = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (dbus.isEmpty()) {
            return "dbus-daemon is not installed";
        }
        for (const QString& py :
             {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable("python3")}) {
            if (!py.isEmpty() && Runs(py.toStdString(), {"-c", "import dbusmock"})) {
                python_ = py;
                break;
            }
        }
        if (python_.isEmpty()) {
            return "python3-dbusmock is not installed";
        }
        // Its address comes as one line on its standard output.
        const std::string printed = log_.toStdString() + ".address";
        if (daemon_.Start({dbus.toStdString(),
                           {"--session", "--nofork", "--print-address=1"},
                           EnvironmentWith({}),
                           printed,
                           {}}) != 0) {
            return "dbus-daemon does not start";
        }
        WaitFor([&] { return FileContents(printed).find('\n') != std::string::npos; });
        address_ = QString::fromStdString(FileContents(printed)).trimmed();
        if (address_.isEmpty()) {
            return "dbus-daemon gave no address";
        }
        static int n = 0;
        busName_ = QStringLiteral("km-test-bus-%1").arg(++n);
        bus_ = QDBusConnection::connectToBus(address_, busName_);
        return bus_.isConnected() ? std::string() : "cannot connect to the private bus";
    }

    // NetworkManager's mock on the bus; empty when it answers.
    std::string StartMock() {
        if (StartPython({"-m", "dbusmock", "--session", "--template", "networkmanager", "-l",
                         log_.toStdString()}) != 0) {
            return "the NetworkManager mock does not start";
        }
        const bool up = WaitFor([&] { return HasOwner(); }, 15000);
        return up ? std::string() : "the NetworkManager mock does not appear on the bus";
    }

    void StopMock() { mock_.End(); }

    // The name taken, but none of NetworkManager's objects exported yet, as right after its start;
    // ExportObjects brings them.
    std::string StartBareMock() {
        if (StartPython({"-m", "dbusmock", "--session", "-l", log_.toStdString(), kNm, "/org/freedesktop",
                         kNm}) != 0 ||
            !WaitFor([&] { return HasOwner(); }, 15000)) {
            return "the bare NetworkManager mock does not appear on the bus";
        }
        return {};
    }
    void ExportObjects() {
        Call("/org/freedesktop", kMock, "AddTemplate", {"networkmanager", QVariantMap{}});
    }

    std::string Start() {
        std::string why = StartBus();
        return why.empty() ? StartMock() : why;
    }

    std::string Address() const { return address_.toStdString(); }
    const QString& Python() const { return python_; }
    QDBusConnection& Bus() { return bus_; }

    bool HasOwner() {
        QDBusMessage m = QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                        "org.freedesktop.DBus", "NameHasOwner");
        m.setArguments({QString(kNm)});
        const QDBusMessage r = bus_.call(m, QDBus::Block, 2000);
        return r.type() == QDBusMessage::ReplyMessage && r.arguments().value(0).toBool();
    }

    QDBusMessage Call(const QString& path, const QString& iface, const QString& method,
                      const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall(kNm, path, iface, method);
        m.setArguments(args);
        return bus_.call(m, QDBus::Block, 5000);
    }
    QString CallPath(const QString& path, const QString& iface, const QString& method,
                     const QVariantList& args) {
        const QDBusMessage r = Call(path, iface, method, args);
        const QVariant v = r.arguments().value(0);
        return v.canConvert<QDBusObjectPath>() ? v.value<QDBusObjectPath>().path() : v.toString();
    }

    // A profile; metered < 0 leaves connection.metered out.
    QString AddProfile(const QString& id, const QString& type, int metered = -1, const QString& btType = {},
                       const QString& uuid = QUuid::createUuid().toString(QUuid::WithoutBraces)) {
        NmSettingsMap s;
        s["connection"] = QVariantMap{{"id", id}, {"type", type}, {"uuid", uuid}};
        if (metered >= 0) {
            s["connection"]["metered"] = metered;
        }
        if (!btType.isEmpty()) {
            s["bluetooth"] = QVariantMap{{"type", btType}};
        }
        return CallPath("/org/freedesktop/NetworkManager/Settings", "org.freedesktop.NetworkManager.Settings",
                        "AddConnection", {QVariant::fromValue(s)});
    }
    void MarkMetered(const QString& profile) {
        NmSettingsMap s;
        s["connection"] = QVariantMap{{"metered", 1}};
        Call(profile, "org.freedesktop.NetworkManager.Settings.Connection", "Update",
             {QVariant::fromValue(s)});
    }

    // A modem device (NetworkManager device type 8) with its control interface.
    QString AddModem(const QString& name, const QString& iface, uint state = 30) {
        const QString path =
            CallPath("/org/freedesktop", kMock, "AddEthernetDevice", {name, iface, int(state)});
        SetProperty(path, "org.freedesktop.NetworkManager.Device", "DeviceType", 8u);
        return path;
    }

    // A wired device, already up.
    QString AddEthernet(const QString& iface) {
        return CallPath("/org/freedesktop", kMock, "AddEthernetDevice", {iface + "dev", iface, 100});
    }

    // An active connection as another program would start it.
    QString AddActive(const QString& device, const QString& profile, const QString& name, uint state) {
        return CallPath("/org/freedesktop", kMock, "AddActiveConnection",
                        {QStringList{device}, profile, QString("/"), name, state});
    }
    void RemoveActive(const QString& device, const QString& active) {
        Call("/org/freedesktop", kMock, "RemoveActiveConnection", {device, active});
    }
    void SetProperty(const QString& path, const QString& iface, const QString& name, const QVariant& value) {
        Call(path, "org.freedesktop.DBus.Properties", "Set",
             {iface, name, QVariant::fromValue(QDBusVariant(value))});
    }
    void SetActiveState(const QString& active, uint state) {
        SetProperty(active, "org.freedesktop.NetworkManager.Connection.Active", "State", state);
    }
    void SetDeviceState(const QString& device, uint state) {
        SetProperty(device, "org.freedesktop.NetworkManager.Device", "State", state);
    }
    void EmitSignal(const QString& path, const QString& iface, const QString& name, const QString& signature,
                    const QVariantList& args) {
        Call(path, kMock, "EmitSignal", {iface, name, signature, args});
    }
    // Replaces a method of the mock, e.g. to make NetworkManager refuse.
    void ReplaceMethod(const QString& path, const QString& iface, const QString& name, const QString& in,
                       const QString& out, const QString& code) {
        Call(path, kMock, "AddMethod", {iface, name, in, out, code});
    }

    // What the mock logged: every call it received and every signal it sent.
    QString Log() const {
        QFile f(log_);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    static bool Runs(const std::string& program, const std::vector<std::string>& args) {
        pid_t pid = -1;
        Spawn({program, args, EnvironmentWith({}), "/dev/null", "/dev/null"}, pid);
        return WaitExit(pid, std::chrono::seconds(10)) == 0;
    }
    // The mock on the private bus; its standard output is dropped.
    int StartPython(const std::vector<std::string>& args) {
        return mock_.Start({python_.toStdString(),
                            args,
                            EnvironmentWith({"DBUS_SESSION_BUS_ADDRESS=" + address_.toStdString()}),
                            "/dev/null",
                            {}});
    }

    QString log_;
    QString python_;
    QString address_;
    QString busName_;
    QDBusConnection bus_{QString()};
    Child daemon_;
    Child mock_;
};

} // namespace km::test
