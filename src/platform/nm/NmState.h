#pragma once

// How NetworkManager's profiles, states and failures read as dial-up networking: which profiles are
// dial-up entries, the connection state of an active connection, and the error that ended a dial.

#include <cstdint>
#include <string>
#include <string_view>

namespace km::platform::nm {

// Errors of this network beyond the shared ones, with the system's numbers for the same meaning.
enum : unsigned {
    kNmErrAccessDenied = 5,       // NetworkManager refused (not authorised)
    kNmErrNoEditor = 2,           // the connection editor is not installed
    kNmErrPortNotAvailable = 633, // no device can carry the connection now
    kNmErrTimeout = 638,          // NetworkManager did not answer in time
    kNmErrDeviceError = 651,      // the device or NetworkManager reported another failure
    kNmErrNoCarrier = 679,
    kNmErrNoDialTone = 680,
    kNmErrNotReachable = 711,  // NetworkManager does not run on the bus
    kNmErrSim = 649,           // the SIM card is missing, locked or refused
    kNmErrMobileNetwork = 650, // the mobile network refused the registration
    kNmErrHardware = 692,      // the modem failed
    kNmErrPppStart = 720,      // PPP could not be started
    kNmErrPppFailed = 734,     // PPP broke off while connecting
    kNmErrNoAddress = 735,     // no IP address could be configured
};

// NetworkManager's own numbers.
enum : std::uint32_t {
    kAcUnknown = 0,
    kAcActivating = 1,
    kAcActivated = 2,
    kAcDeactivating = 3,
    kAcDeactivated = 4,
};
enum : std::uint32_t {
    kDevPrepare = 40,
    kDevConfig = 50,
    kDevNeedAuth = 60,
    kDevIpConfig = 70,
    kDevIpCheck = 80,
    kDevSecondaries = 90,
    kDevActivated = 100,
    kDevDeactivating = 110,
    kDevFailed = 120,
};
constexpr std::int32_t kMeteredYes = 1;

// A profile is a dial-up entry when it goes over a modem or PPP link (gsm, cdma, pppoe, adsl,
// Bluetooth DUN) or when the user marked it metered, whatever it runs on.
bool IsDialupProfile(std::string_view type, std::int32_t metered, std::string_view bluetoothType);

// The device type text of a connection of that profile type: "modem", "pppoe", "bluetooth", ...
std::string DeviceTypeText(std::string_view profileType);

// What one active connection looks like, as far as its state is concerned.
struct NmConnFacts {
    std::uint32_t acState = kAcUnknown;
    std::uint32_t acReason = 0;  // NMActiveConnectionStateReason of the last change
    std::uint32_t devState = 0;  // 0 when there is no device (yet)
    std::uint32_t devReason = 0; // NMDeviceStateReason of the last change
    bool hungUp = false;         // hung up through this program
    // Up when NetworkManager restarted and taken back by it: up while it is activated again, unless that
    // fails.
    bool resumed = false;
    bool everConnected = false;
    unsigned dialError = 0;      // NetworkManager refused the activation itself
    bool down = false;           // reported disconnected once: it stays so (a failed device moves on to
    std::uint32_t downError = 0; // "disconnected", which must not read as a new dial)
};

// RASCS_* of the connection. While NetworkManager activates it, the device's progress gives the finer
// states; deactivating already counts as disconnected (the call is over for the user).
std::uint32_t RasStateOf(const NmConnFacts& f);

// The error a disconnected connection reports: 0 after a hang-up or once it was connected; else the
// failure NetworkManager gave for the dial (busy, no answer, refused, ...).
std::uint32_t RasErrorOf(const NmConnFacts& f);

// Latches the disconnected state and its error once they are reached; call after every change.
void Settle(NmConnFacts& f);

// The error code of a D-Bus error name from NetworkManager or the bus.
unsigned ErrorOfDBusName(std::string_view name);

// The Danish text of this network's own errors; RasStandardErrorText for the rest.
std::string NmErrorText(unsigned error);

} // namespace km::platform::nm
