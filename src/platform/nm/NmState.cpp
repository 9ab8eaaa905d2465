/*
 * Translates what NetworkManager reports into dial-up states, error codes and texts, holding no
 * state of its own. The facts of a connection pass through RawStateOf and RawErrorOf, which judge
 * only the present values. Settle stores the outcome in the facts the first time they read as
 * disconnected, and from then on RasStateOf and RasErrorOf answer from what was stored. Settle
 * must therefore run after each change of the facts, or a brief failure is lost when the device
 * moves on.
 */
#include "platform/nm/NmState.h"

#include "common/Tekst.h"
#include "metering/DialupNetwork.h"

namespace km::platform::nm {

namespace {

// NMDeviceStateReason values that say why a dial failed.
enum : std::uint32_t {
    // The reasons arrive as bare numbers, so these values must agree with NetworkManager's own
    // numbering.
    kDevReasonConfigFailed = 4,
    kDevReasonIpConfigUnavailable = 5,
    kDevReasonIpConfigExpired = 6,
    kDevReasonNoSecrets = 7,
    kDevReasonPppStartFailed = 12,
    kDevReasonPppDisconnect = 13,
    kDevReasonPppFailed = 14,
    kDevReasonDhcpStartFailed = 15,
    kDevReasonDhcpError = 16,
    kDevReasonDhcpFailed = 17,
    kDevReasonAutoIpStartFailed = 20,
    kDevReasonAutoIpError = 21,
    kDevReasonAutoIpFailed = 22,
    kDevReasonModemBusy = 23,
    kDevReasonNoDialTone = 24,
    kDevReasonNoCarrier = 25,
    kDevReasonDialTimeout = 26,
    kDevReasonDialFailed = 27,
    kDevReasonModemInitFailed = 28,
    kDevReasonGsmApnFailed = 29,
    kDevReasonGsmRegistrationNotSearching = 30,
    kDevReasonGsmRegistrationDenied = 31,
    kDevReasonGsmRegistrationTimeout = 32,
    kDevReasonGsmRegistrationFailed = 33,
    kDevReasonGsmPinCheckFailed = 34,
    kDevReasonFirmwareMissing = 35,
    kDevReasonRemoved = 36,
    kDevReasonCarrier = 40,
    kDevReasonModemNotFound = 43,
    kDevReasonBluetoothFailed = 44,
    kDevReasonSimNotInserted = 45,
    kDevReasonSimPinRequired = 46,
    kDevReasonSimPukRequired = 47,
    kDevReasonSimWrong = 48,
    kDevReasonDependencyFailed = 50,
    kDevReasonModemManagerUnavailable = 52,
    kDevReasonModemFailed = 57,
    kDevReasonSimPinIncorrect = 59,
    kDevReasonIpAddressDuplicate = 64,
    kDevReasonIpMethodUnsupported = 65,
};

// 0 means that the reason explains no failure, and RawErrorOf then looks at the active
// connection's reason instead.
unsigned ErrorOfDeviceReason(std::uint32_t reason) {
    switch (reason) {
    case kDevReasonNoSecrets:
        return kRasErrAuthFailure;
    case kDevReasonModemBusy:
        return kRasErrLineBusy;
    case kDevReasonNoDialTone:
        return kNmErrNoDialTone;
    case kDevReasonNoCarrier:
    // This reason reports a change of the link; for a dial that failed it reads as a lost carrier.
    case kDevReasonCarrier:
        return kNmErrNoCarrier;
    case kDevReasonDialTimeout:
        return kRasErrNoAnswer;
    case kDevReasonPppStartFailed:
        return kNmErrPppStart;
    case kDevReasonPppDisconnect:
    case kDevReasonPppFailed:
        return kNmErrPppFailed;
    case kDevReasonIpConfigUnavailable:
    case kDevReasonIpConfigExpired:
    case kDevReasonDhcpStartFailed:
    case kDevReasonDhcpError:
    case kDevReasonDhcpFailed:
    case kDevReasonAutoIpStartFailed:
    case kDevReasonAutoIpError:
    case kDevReasonAutoIpFailed:
    case kDevReasonIpAddressDuplicate:
    case kDevReasonIpMethodUnsupported:
        return kNmErrNoAddress;
    case kDevReasonDialFailed:
    case kDevReasonModemInitFailed:
    case kDevReasonModemFailed:
        return kNmErrHardware;
    case kDevReasonGsmApnFailed:
    case kDevReasonGsmRegistrationNotSearching:
    case kDevReasonGsmRegistrationDenied:
    case kDevReasonGsmRegistrationTimeout:
    case kDevReasonGsmRegistrationFailed:
        return kNmErrMobileNetwork;
    case kDevReasonGsmPinCheckFailed:
    case kDevReasonSimNotInserted:
    case kDevReasonSimPinRequired:
    case kDevReasonSimPukRequired:
    case kDevReasonSimWrong:
    case kDevReasonSimPinIncorrect:
        return kNmErrSim;
    case kDevReasonModemNotFound:
    case kDevReasonBluetoothFailed:
    case kDevReasonFirmwareMissing:
    case kDevReasonRemoved:
    case kDevReasonModemManagerUnavailable:
        return kNmErrPortNotAvailable;
    case kDevReasonConfigFailed:
    case kDevReasonDependencyFailed:
        return kNmErrDeviceError;
    default:
        return 0;
    }
}

// NMActiveConnectionStateReason values.
enum : std::uint32_t {
    kAcReasonUserDisconnected = 2,
    kAcReasonDeviceDisconnected = 3,
    kAcReasonConnectTimeout = 6,
    kAcReasonNoSecrets = 9,
    kAcReasonLoginFailed = 10,
    kAcReasonConnectionRemoved = 11,
};

// 0 stands for an end that is no error, such as the user disconnecting or the profile being
// removed. A reason not listed here still counts as a device error, unlike in ErrorOfDeviceReason.
unsigned ErrorOfActiveReason(std::uint32_t reason) {
    switch (reason) {
    case 0:
    case 1:
    case kAcReasonUserDisconnected:
    case kAcReasonConnectionRemoved:
        return 0;
    case kAcReasonNoSecrets:
    case kAcReasonLoginFailed:
        return kRasErrAuthFailure;
    case kAcReasonConnectTimeout:
        return kRasErrNoAnswer;
    case kAcReasonDeviceDisconnected:
    default:
        return kNmErrDeviceError;
    }
}

} // namespace

bool IsDialupProfile(std::string_view type, std::int32_t metered, std::string_view bluetoothType) {
    // Tested first, so that a metered profile of whatever type is an entry. Only the exact value
    // counts, not NetworkManager's guess that a connection is metered.
    if (metered == kMeteredYes) {
        return true;
    }
    if (type == "bluetooth") {
        // A Bluetooth profile can also be a network one (panu), which is not dial-up.
        return bluetoothType == "dun";
    }
    return type == "gsm" || type == "cdma" || type == "pppoe" || type == "adsl";
}

std::string DeviceTypeText(std::string_view profileType) {
    if (profileType == "gsm" || profileType == "cdma") {
        return "modem";
    }
    if (profileType == "802-11-wireless") {
        return "wifi";
    }
    if (profileType == "802-3-ethernet") {
        return "ethernet";
    }
    // Other types keep NetworkManager's own name, cut to kRasMaxDeviceType characters; an empty
    // type gives an empty text.
    return std::string(profileType.substr(0, kRasMaxDeviceType));
}

// The order of the tests decides where facts disagree. A hang-up or refusal outranks the rest, and
// an activated connection counts as connected even if devState says otherwise.
static std::uint32_t RawStateOf(const NmConnFacts& f) {
    if (f.hungUp || f.dialError != 0 || f.acState == kAcDeactivating || f.acState == kAcDeactivated) {
        return RASCS_Disconnected;
    }
    if (f.acState == kAcActivated) {
        return RASCS_Connected;
    }
    if (f.devState == kDevDeactivating || f.devState == kDevFailed) {
        return RASCS_Disconnected;
    }
    // Comes after the failure test, so a resumed connection whose device fails reads as
    // disconnected, while one still being configured reads as connected.
    if (f.resumed) {
        return RASCS_Connected;
    }
    // Covers 70 to 100 only because 110 and 120 have returned above. A device at 100 whose
    // connection is still activating is thus authenticated, not yet connected.
    if (f.devState >= kDevIpConfig) {
        return RASCS_Authenticated;
    }
    if (f.devState == kDevNeedAuth) {
        return RASCS_Authenticate;
    }
    if (f.devState == kDevConfig) {
        return RASCS_ConnectDevice;
    }
    // Left for a device that is absent (0) or still preparing (40).
    return RASCS_OpenPort;
}

static std::uint32_t RawErrorOf(const NmConnFacts& f) {
    if (f.hungUp || f.everConnected || RawStateOf(f) != RASCS_Disconnected) {
        return 0;
    }
    if (f.dialError != 0) {
        return f.dialError;
    }
    // The device's reason is asked first, being the more precise. A busy modem (23) with active
    // reason 3 gives kRasErrLineBusy, not the general device error.
    if (const unsigned e = ErrorOfDeviceReason(f.devReason); e != 0) {
        return e;
    }
    if (f.acState == kAcDeactivating || f.acState == kAcDeactivated) {
        // A known reason settles the matter even when it maps to 0: with acReason 2 and a failed
        // device the result is 0. With acReason 0 the device's state decides below, giving 651 for
        // a failed device.
        if (const unsigned e = ErrorOfActiveReason(f.acReason); e != 0 || f.acReason != 0) {
            return e;
        }
    }
    return f.devState == kDevFailed ? unsigned{kNmErrDeviceError} : 0u;
}

std::uint32_t RasStateOf(const NmConnFacts& f) {
    return f.down ? std::uint32_t{RASCS_Disconnected} : RawStateOf(f);
}

std::uint32_t RasErrorOf(const NmConnFacts& f) {
    return f.down ? f.downError : RawErrorOf(f);
}

void Settle(NmConnFacts& f) {
    // The raw functions ignore down, and the test on it keeps the first outcome. A device failing
    // with reason 23 stores line busy; when it later falls back to a state below 40, which alone
    // would read as RASCS_OpenPort, the connection still reads as disconnected and busy.
    if (!f.down && RawStateOf(f) == RASCS_Disconnected) {
        f.downError = RawErrorOf(f);
        f.down = true;
    }
}

unsigned ErrorOfDBusName(std::string_view name) {
    constexpr std::string_view nm = "org.freedesktop.NetworkManager.";
    // The tail stays empty for names outside NetworkManager's prefix, so they cannot match the
    // tests on it.
    const std::string_view tail = name.starts_with(nm) ? name.substr(nm.size()) : std::string_view{};
    if (name == "org.freedesktop.DBus.Error.NoReply" || name == "org.freedesktop.DBus.Error.Timeout" ||
        name == "org.freedesktop.DBus.Error.TimedOut") {
        return kNmErrTimeout;
    }
    if (name == "org.freedesktop.DBus.Error.ServiceUnknown" ||
        name == "org.freedesktop.DBus.Error.NameHasNoOwner" ||
        name == "org.freedesktop.DBus.Error.Disconnected" || name == "org.freedesktop.DBus.Error.NoServer") {
        return kNmErrNotReachable;
    }
    // The endings also catch names with an interface in between, such as
    // Settings.PermissionDenied.
    if (name == "org.freedesktop.DBus.Error.AccessDenied" || tail == "PermissionDenied" ||
        tail.ends_with("PermissionDenied") || tail.ends_with("NotAuthorized")) {
        return kNmErrAccessDenied;
    }
    if (tail == "UnknownConnection" || tail == "Settings.InvalidConnection") {
        return kRasErrEntryNotFound;
    }
    // HangUp relies on this code to treat a connection that is no longer active as successfully
    // hung up.
    if (tail == "ConnectionNotActive") {
        return kRasErrInvalidHandle;
    }
    if (tail == "ConnectionAlreadyActive") {
        return kRasErrPortAlreadyOpen;
    }
    if (tail == "ConnectionNotAvailable" || tail == "UnknownDevice" || tail == "Device.NotAllowed" ||
        tail == "Device.NotActive") {
        return kNmErrPortNotAvailable;
    }
    // An unknown or empty name still gives an error, so this is to be called only for a reply that
    // failed.
    return kNmErrDeviceError;
}

std::string NmErrorText(unsigned error) {
    switch (error) {
    case kNmErrAccessDenied:
        return Tr("NmState", "NetworkManager nægtede adgang.");
    case kNmErrNoEditor:
        return Tr(
            "NmState",
            "Redigeringsprogrammet til netværksforbindelser (nm-connection-editor) er ikke installeret.");
    case kNmErrPortNotAvailable:
        return Tr("NmState", "Der er ingen enhed klar til forbindelsen.");
    case kNmErrTimeout:
        return Tr("NmState", "NetworkManager svarede ikke i tide.");
    case kNmErrDeviceError:
        return Tr("NmState", "Enheden eller NetworkManager rapporterede en fejl.");
    case kNmErrNoCarrier:
        return Tr("NmState", "Der er ingen bærebølge.");
    case kNmErrNoDialTone:
        return Tr("NmState", "Der er ingen klartone.");
    case kNmErrNotReachable:
        return Tr("NmState", "NetworkManager kører ikke eller kan ikke nås.");
    case kNmErrPppStart:
        return Tr("NmState", "PPP-forbindelsen kunne ikke startes.");
    case kNmErrPppFailed:
        return Tr("NmState", "PPP-forbindelsen blev afbrudt under opkoblingen.");
    case kNmErrNoAddress:
        return Tr("NmState", "Forbindelsen fik ingen IP-adresse.");
    case kNmErrHardware:
        return Tr("NmState", "Der er fejl i modemmet eller den tilsluttede enhed.");
    case kNmErrMobileNetwork:
        return Tr("NmState", "Mobilnetværket afviste tilmeldingen.");
    case kNmErrSim:
        return Tr("NmState", "SIM-kortet mangler, er låst eller blev afvist.");
    // Takes the shared codes too, such as kRasErrLineBusy, which the functions above also return.
    default:
        return RasStandardErrorText(error);
    }
}

} // namespace km::platform::nm
