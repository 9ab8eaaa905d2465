/*
 * Chooses the dial-up network for the run and returns it with its adapter name and sometimes a
 * note. KALDOMETER_NET decides: a named adapter is taken as asked, while unset, empty or "auto"
 * probes NetworkManager and, if that is out of reach, the link adapter. What is left over, an
 * unknown name included, ends at the simulated network.
 */
#include "platform/NetworkFactory.h"

#include "common/Tekst.h"

#include <QtGlobal>

#include <sys/stat.h>

#include "platform/Paths.h"
#include "platform/link/LinkDialupNetwork.h"
#include "platform/link/PppFejl.h"
#include "platform/nm/NmDialupNetwork.h"
#include "platform/posix/SystemClock.h"
#include "platform/sim/SimEntryDialog.h"
#include "platform/sim/SimModemNetwork.h"
#include "settings/MemoryRegistry.h"
#include "settings/SettingsStore.h"
#include "settings/StartDefaults.h"

namespace km::platform {

namespace {

std::unique_ptr<DialupNetwork> Simulated() {
    return std::make_unique<sim::SimModemNetwork>(DataFolder(), sim::SimTimeSource{}, &sim::EditSimEntry);
}

std::unique_ptr<nm::NmDialupNetwork> NetworkManager() {
    nm::NmOptions options;
    options.busAddress = qEnvironmentVariable("KALDOMETER_NM_BUS").toStdString();
    return std::make_unique<nm::NmDialupNetwork>(options);
}

link::LinkOptions LinkOptionsOf(const SettingsStore& store) {
    link::LinkOptions o;
    o.moenstre = link::Moenstre(StartText(store, "LinkMoenstre"));
    o.opkald = StartText(store, "LinkOpkald");
    o.afbryd = StartText(store, "LinkAfbryd");
    // An unset or empty variable leaves the folder that LinkOptions starts with.
    if (const QString peers = qEnvironmentVariable("KALDOMETER_PPP_PEERS"); !peers.isEmpty()) {
        o.mapper.peers = peers.toStdString();
    }
    if (const QString run = qEnvironmentVariable("KALDOMETER_PPP_RUN"); !run.isEmpty()) {
        o.mapper.run = run.toStdString();
    }
    return o;
}

// stat follows symbolic links, so a link to a folder counts; an error of any kind counts as no
// folder.
bool FolderExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

// The registry, clock and store end with this call, so the chosen network must not keep a
// reference to them.
NetworkChoice CreateDialupNetwork() {
    MemoryRegistry registry;
    const SystemClock clock;
    const SettingsStore defaults(registry, clock);
    return CreateDialupNetwork(defaults);
}

NetworkChoice CreateDialupNetwork(const SettingsStore& store) {
    const std::string wanted = qEnvironmentVariable("KALDOMETER_NET", QStringLiteral("auto")).toStdString();
    NetworkChoice choice;
    // Asked for by name, this adapter is returned even when it is not watching; the note then
    // tells why, and no other is tried.
    if (wanted == "link") {
        auto links = std::make_unique<link::LinkDialupNetwork>(LinkOptionsOf(store));
        if (!links->Watching()) {
            // Shown in the status line.
            choice.note = link::LinkErrorText(link::kLinkErrNoNetlink);
        }
        choice.network = std::move(links);
        choice.adapter = "link";
        return choice;
    }
    if (wanted == "nm" || wanted == "auto" || wanted.empty()) {
        auto nm = NetworkManager();
        const bool reachable = nm->Reachable();
        // Either sign is enough to try the link adapter: a peers folder or a link that matches the
        // patterns. An explicit "nm" never comes here.
        if (wanted != "nm" && !reachable) {
            link::LinkOptions o = LinkOptionsOf(store);
            if (FolderExists(o.mapper.peers) || link::MatchendeLinkFindes(o.moenstre)) {
                auto links = std::make_unique<link::LinkDialupNetwork>(std::move(o));
                if (links->Watching()) { // else the kernel's socket is closed to this program: simulated
                    choice.network = std::move(links);
                    choice.adapter = "link";
                    return choice;
                }
            }
        }
        // "nm" is kept even when unreachable or without entries; the automatic choice needs at
        // least one entry. With NetworkManager reachable and zero entries, the run goes on to the
        // simulated network, the link adapter untried.
        if (wanted == "nm" || (reachable && nm->EntryCount() > 0)) {
            if (!reachable) {
                // Shown in the status line.
                choice.note =
                    Tr("NetworkFactory",
                       "NetworkManager kan ikke nås; forbindelserne vises, når NetworkManager kører.");
            }
            choice.network = std::move(nm);
            choice.adapter = "nm";
            return choice;
        }
    } else if (wanted != "sim") {
        choice.note = "unknown KALDOMETER_NET '" + wanted + "'; using the simulated modem network";
    }
    // Reached with a note only for an unknown name; "sim" and an automatic choice that found
    // nothing arrive without one.
    choice.network = Simulated();
    choice.adapter = "sim";
    return choice;
}

} // namespace km::platform
