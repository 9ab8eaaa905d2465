#pragma once

// The dial-up network port: what the program asks of the system's dial-up networking.
//
// Results are the system's error codes: 0 is success, anything else an error whose Danish text
// ErrorText() gives. The codes that callers act on have names below (kRasErrInvalidHandle,
// kRasErrBufferTooSmall, ...). Connection handles are non-zero; 0 means "no connection".
//
// Thread safety: every function may be called from any thread (the tracer polls from its own
// thread while the windows dial and hang up from the UI thread). Adapters guard their own state.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace km {

using RasHandle = std::uint32_t;

// Connection states.
enum : std::uint32_t {
    RASCS_OpenPort = 0,
    RASCS_PortOpened = 1,
    RASCS_ConnectDevice = 2,
    RASCS_DeviceConnected = 3,
    RASCS_AllDevicesConnected = 4,
    RASCS_Authenticate = 5,
    RASCS_AuthNotify = 6,
    RASCS_AuthRetry = 7,
    RASCS_AuthCallback = 8,
    RASCS_AuthChangePassword = 9,
    RASCS_AuthProject = 10,
    RASCS_AuthLinkSpeed = 11,
    RASCS_AuthAck = 12,
    RASCS_ReAuthenticate = 13,
    RASCS_Authenticated = 14,
    RASCS_PrepareForCallback = 15,
    RASCS_WaitForModemReset = 16,
    RASCS_WaitForCallback = 17,
    RASCS_Projected = 18,
    RASCS_Interactive = 0x1000,
    RASCS_RetryAuthentication = 0x1001,
    RASCS_CallbackSetByCaller = 0x1002,
    RASCS_PasswordExpired = 0x1003,
    RASCS_Connected = 0x2000,
    RASCS_Disconnected = 0x2001,
};

// Error codes with a meaning for callers.
enum : unsigned {
    kRasOk = 0,
    kRasErrInvalidHandle = 6,         // the connection is gone (status, hang-up)
    kRasErrNotSupported = 50,         // the network cannot do this (e.g. count a connection's bytes)
    kRasErrInvalidParameter = 87,     // an empty or malformed entry name
    kRasErrAlreadyExists = 183,       // create: an entry of that name exists
    kRasErrPortAlreadyOpen = 602,     // dial: the entry is already dialing or connected
    kRasErrBufferTooSmall = 603,      // enumerate: count holds the number of records needed
    kRasErrCannotOpenPhonebook = 621, // the network's storage cannot be read or written
    kRasErrEntryNotFound = 623,       // no phonebook entry of that name
    kRasErrInvalidSize = 632,         // the first record's dwSize is not the record's size
    kRasErrDisconnection = 668,       // the line went down
    kRasErrLineBusy = 676,
    kRasErrNoAnswer = 678,
    kRasErrAuthFailure = 691,
};

constexpr std::size_t kRasMaxEntryName = 256;
constexpr std::size_t kRasMaxDeviceType = 16;
constexpr std::size_t kRasMaxDeviceName = 128;

// One active connection, 412 bytes as the system lays it out. Text fields are zero-terminated
// UTF-8 and cut at a character boundary when too long.
struct RasConnRecord {
    std::uint32_t dwSize = sizeof(RasConnRecord);
    RasHandle hrasconn = 0;
    char szEntryName[kRasMaxEntryName + 1] = {};
    char szDeviceType[kRasMaxDeviceType + 1] = {}; // "modem" or "isdn"
    char szDeviceName[kRasMaxDeviceName + 1] = {};
};
static_assert(sizeof(RasConnRecord) == 412);

// The status of one connection, 160 bytes.
struct RasConnStatus {
    std::uint32_t dwSize = sizeof(RasConnStatus);
    std::uint32_t rasconnstate = 0; // RASCS_*
    std::uint32_t dwError = 0;      // 0, or the error that stopped the dial (676, 678, 691, ...)
    char szDeviceType[kRasMaxDeviceType + 1] = {};
    char szDeviceName[kRasMaxDeviceName + 1] = {};
};
static_assert(sizeof(RasConnStatus) == 160);

// What to dial. An empty phone number dials the entry's own number; an empty user name and password
// are sent as they are (an entry that checks its password then refuses with 691).
struct RasDialParams {
    std::string entryName;
    std::string phoneNumber;
    std::string callbackNumber = "*";
    std::string userName;
    std::string password;
    std::string domain = "*";
};

// Called for every state the dial reaches, with the error that ended it (0 while all is well).
// It is called from a thread of the adapter, never from the caller's own thread, and may still be
// called after Dial() returned; it must only post the news on (e.g. queue it to the UI thread).
// The notifications end with RASCS_Connected, with a non-zero error, or when the connection is gone.
using RasDialNotifier = std::function<void(std::uint32_t state, std::uint32_t error)>;

// The bytes a connection has carried, as the system counts them on its link. The counts may go back
// (the interface re-created, a counter that wrapped); a reader keeps its own monotone total.
struct RasLinkBytes {
    std::uint64_t received = 0;
    std::uint64_t sent = 0;
};

// When charged time of a call begins.
enum class ChargeStart {
    // A modem line: when the receiver is lifted at the far end, "RoeretLoeftes" seconds after the call's
    // first state (at once on ISDN), whether or not the connection is up by then.
    ReceiverLifted,
    // A network whose connections appear only once the line has been answered (pppd makes its interface
    // after the modem connected): from the moment the network first saw the connection.
    FirstState,
    // A network that reports when the link is up: from the moment it reported RASCS_Connected. A dial that
    // ends before that is not charged and leaves no record.
    Connected,
};

// One state a connection reached, with the error it reported then.
struct RasStateStep {
    std::uint32_t state = 0;
    std::uint32_t error = 0;
    std::int64_t ageMs = 0; // how long before the call that returned it the network first saw this state
};

class DialupNetwork {
public:
    virtual ~DialupNetwork() = default;

    // The phonebook's entry names in the network's order.
    virtual unsigned EnumEntries(std::vector<std::string>& names) = 0;

    // The active connections. buffer[0].dwSize must be sizeof(RasConnRecord) (else 632). On success
    // count := the number of records filled. When there are more connections than buffer.size(),
    // returns kRasErrBufferTooSmall with count := the number of records needed, and fills nothing.
    // Allocates nothing when there is no connection.
    virtual unsigned EnumConnections(std::span<RasConnRecord> buffer, std::size_t& count) = 0;

    // The state of one connection. status.dwSize must be sizeof(RasConnStatus) (else 632).
    // kRasErrInvalidHandle once the connection is no longer listed.
    virtual unsigned GetConnectStatus(RasHandle conn, RasConnStatus& status) = 0;

    // The states the connection went through since the last call of this for it, oldest first, its present
    // state last (at least one step). A network that keeps no such history gives the present state alone
    // (GetConnectStatus). Meant for the tracer: the steps it returns are not returned again.
    virtual unsigned GetConnectSteps(RasHandle conn, std::vector<RasStateStep>& steps);

    // The byte counters of a connection's link. kRasErrInvalidHandle once the connection is gone;
    // kRasErrNotSupported (the default) or another error when its counters cannot be read.
    virtual unsigned GetLinkBytes(RasHandle conn, RasLinkBytes& bytes) {
        (void)conn;
        bytes = {};
        return kRasErrNotSupported;
    }

    // metered: a call on conn is being metered, its counters are read every second from now on (a
    // network that refreshes them on a timer of its own refreshes them at least that often); false
    // puts the network's refresh back as it was. Called on the UI thread; a gone connection is ignored.
    virtual void MeterLinkBytes(RasHandle conn, bool metered) {
        (void)conn;
        (void)metered;
    }

    // When a call on this network begins to be charged.
    virtual ChargeStart ChargedFrom() const { return ChargeStart::ReceiverLifted; }

    // notice is called, from a thread of the network, whenever the phonebook may have changed (an entry
    // added, renamed or removed by another program). An empty function ends the notices.
    virtual void SetPhonebookNotice(std::function<void()> notice) { (void)notice; }

    // notice is called, from a thread of the network, whenever its connections may have changed (one came
    // or went, or moved to another state), so that a watcher need not keep asking. Returns false when the
    // network gives no such notices (the watcher must then keep polling). An empty function ends the
    // notices; once it returns, no earlier notice runs any more.
    virtual bool SetChangeNotice(std::function<void()> notice) {
        (void)notice;
        return false;
    }

    // Starts dialing and returns at once with handle := the new connection (non-zero on success, 0 on
    // failure). The connection then appears in EnumConnections and moves through its states by itself;
    // a dial that fails later reports its error through the notifier and GetConnectStatus.
    virtual unsigned Dial(const RasDialParams& params, RasDialNotifier notifier, RasHandle& handle) = 0;

    // Hangs up: the connection reports RASCS_Disconnected for a moment and then leaves the list.
    virtual unsigned HangUp(RasHandle conn) = 0;

    // The Danish text of an error code (empty for 0).
    virtual std::string ErrorText(unsigned error) = 0;

    // The network's own dialog for a new entry / for the properties of an entry. Must be called on the
    // UI thread; it is modal. changed := whether an entry was created or altered; createdName := the
    // new entry's name when one was created.
    virtual unsigned CreateEntry(bool& changed, std::string& createdName) = 0;
    virtual unsigned EditEntry(const std::string& name, bool& changed) = 0;

    // Removes an entry from the phonebook (a live connection of it stays up until hung up).
    virtual unsigned DeleteEntry(const std::string& name) = 0;
};

// The Danish texts of the error codes above, for adapters to share; "Ukendt fejl nr. N." otherwise.
std::string RasStandardErrorText(unsigned error);

} // namespace km
