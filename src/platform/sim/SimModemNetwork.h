#pragma once

// The simulated modem network: a dial-up network whose phonebook and live connections are shared by
// every process through one file (folder + "modemnet.txt"). Writers hold an exclusive lock on
// "modemnet.lock" and replace the file by an atomic rename, so readers never see half a file. A
// reader reloads it only when it changed; polls are served from memory.
//
// A dial goes OpenPort, PortOpened, ConnectDevice (the modem dials for about five seconds, ISDN one),
// DeviceConnected, AllDevicesConnected, Authenticate, Authenticated, Connected. An entry may fail
// (busy 676, no answer 678, refused 691), check a password (691 when wrong) and drop the line some
// seconds after connecting (it leaves the list without RASCS_Disconnected). A hang-up shows
// RASCS_Disconnected for a second before the connection leaves the list; so does a failed dial.
//
// Change notices come from a thread that watches the folder (inotify) for the file being replaced, and
// wakes at the next moment a listed connection moves on by itself.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "metering/DialupNetwork.h"
#include "platform/sim/SimNetworkFile.h"

namespace km::platform::sim {

// What the entry dialog edits. password: the new password; empty keeps the old one.
struct SimEntryFields {
    std::string name;
    std::string number;
    bool isdn = false;
    std::string user;
    std::string password;
};
// Shows the entry dialog; false when cancelled. isNew: creating rather than editing.
using SimEntryEditor = std::function<bool(SimEntryFields& fields, bool isNew)>;
// Milliseconds since the epoch; injectable so tests can move time.
using SimTimeSource = std::function<std::int64_t()>;

class SimModemNetwork : public DialupNetwork {
public:
    static constexpr const char* kFileName = "modemnet.txt";
    static constexpr const char* kDemoEntry = "Demo Internet";

    // folder ends with "/" and is created when missing. A network without its file gets the demo entry.
    explicit SimModemNetwork(std::string folder, SimTimeSource now = {}, SimEntryEditor editor = {});
    ~SimModemNetwork() override;

    unsigned EnumEntries(std::vector<std::string>& names) override;
    unsigned EnumConnections(std::span<RasConnRecord> buffer, std::size_t& count) override;
    unsigned GetConnectStatus(RasHandle conn, RasConnStatus& status) override;
    unsigned GetLinkBytes(RasHandle conn, RasLinkBytes& bytes) override;
    unsigned Dial(const RasDialParams& params, RasDialNotifier notifier, RasHandle& handle) override;
    unsigned HangUp(RasHandle conn) override;
    std::string ErrorText(unsigned error) override;
    unsigned CreateEntry(bool& changed, std::string& createdName) override;
    unsigned EditEntry(const std::string& name, bool& changed) override;
    unsigned DeleteEntry(const std::string& name) override;
    bool SetChangeNotice(std::function<void()> notice) override;

    // --- beyond the port, for kaldometer-modem and tests
    // Adds an entry; password (plain) is hashed. 183 when the name exists, 87 for a bad field.
    unsigned AddEntry(SimEntry entry, const std::string& password);
    bool GetEntry(const std::string& name, SimEntry& out);
    // Dials with the entry's stored credentials, as another dialer would.
    unsigned DialStored(const std::string& entry, RasHandle& handle);
    // The live connection of an entry that has not been hung up yet (0: none).
    RasHandle ActiveHandleOf(const std::string& entry);
    // The line goes dead at once.
    unsigned Drop(RasHandle conn);
    // The connection carries rx/tx bytes more, and from now on rates given in bytes a second.
    unsigned Traffic(RasHandle conn, std::uint64_t rx, std::uint64_t tx, std::optional<std::uint64_t> rxRate,
                     std::optional<std::uint64_t> txRate);
    void SetEntryEditor(SimEntryEditor editor) { editor_ = std::move(editor); }
    std::string FilePath() const { return file_; }

private:
    struct Notifier;

    std::int64_t Now() const;
    // Brings the cache up to date with the file when it changed; caller holds mutex_.
    bool Refresh();
    // Locked read-modify-write of the file; fn returns an error code, 0 commits.
    unsigned Update(const std::function<unsigned(SimNetworkState&)>& fn);
    unsigned DialWith(const RasDialParams& params, bool stored, RasDialNotifier notifier, RasHandle& handle);
    void StartNotifier(RasHandle h, RasDialNotifier notifier);
    // The change watcher's thread; caller of StartWatcher holds noticeMutex_.
    bool StartWatcher();
    void Watch();
    // Milliseconds until the next change that follows from the time alone; -1: none.
    int MsToNextChange();

    const std::string folder_;
    const std::string file_;
    const std::string lockFile_;
    SimTimeSource now_;
    SimEntryEditor editor_;

    std::mutex mutex_;
    SimNetworkState cache_;
    bool loaded_ = false;
    std::int64_t fileIno_ = -1, fileSize_ = -1, fileMtimeNs_ = -1;

    std::vector<std::unique_ptr<Notifier>> notifiers_;
    std::mutex stopMutex_;
    std::condition_variable stopCv_;
    std::atomic<bool> stopping_ = false;

    std::mutex noticeMutex_; // held while a notice runs, so that clearing it waits for that one
    std::function<void()> notice_;
    int inotifyFd_ = -1;
    int wakeFd_ = -1; // an eventfd that ends the watcher
    std::thread watcher_;
};

} // namespace km::platform::sim
