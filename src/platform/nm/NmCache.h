#pragma once

// What the NetworkManager adapter knows, kept up to date from D-Bus signals by its watcher thread and
// read by the port's calls (the tracer's 50 ms poll among them) without any D-Bus traffic.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "metering/DialupNetwork.h"
#include "platform/nm/NmState.h"

namespace km::platform::nm {

struct NmProfile {
    QString path;
    QString uuid;
    std::string id;
    std::string type;
    bool dialup = false;
};

struct NmConn {
    RasHandle handle = 0;
    QString acPath;      // empty while the dial's answer is awaited
    QString profilePath; // the settings connection it activates
    QString uuid;        // ... and that profile's uuid, which stays the same when NetworkManager restarts
    QString devPath;
    std::string name; // the profile's id
    std::string devType;
    std::string devName;
    NmConnFacts facts;
    bool listed = true;       // false only while Dial waits for NetworkManager's first answer
    bool answered = true;     // false until the activation request was answered
    bool hangingUp = false;   // this program asked NetworkManager to deactivate it
    std::int64_t goneAt = -1; // steady ms when NetworkManager stopped listing it; -1 while listed
    // Steady ms when NetworkManager went away while it was up (-1: it did not): it stays listed in its last
    // state until NetworkManager, back, shows it active again (the same call) or not (gone since then).
    std::int64_t heldSince = -1;
    // The state fetched when it was bound to its active connection, and the watcher's mark behind the
    // signals NetworkManager had sent before that answer: until the mark has passed, those signals replay
    // the activation's earlier states, which are not recorded again (a failure among them still ends it).
    std::uint32_t fetchedState = 0;
    std::uint64_t fetchedMark = 0;
    std::optional<NmConnFacts> fetchedEnd; // fetched over already: replayed from its signals until the mark
    bool arrived = false; // came up while watched (not found already there): its history starts at OpenPort
    std::vector<RasStateStep>
        steps;            // states not yet taken by the tracer, oldest first; ageMs holds NowMs then
    bool stepped = false; // a state has been recorded
    RasStateStep lastStep;
    RasDialNotifier notifier;
    std::uint32_t notifiedState = 0xFFFFFFFFu;
    std::uint32_t notifiedError = 0xFFFFFFFFu;
};

struct NmCache {
    std::mutex mutex;
    std::condition_variable changed; // notified after every update
    bool reachable = false;
    std::vector<NmProfile> profiles;
    std::vector<NmConn> conns;
    std::map<QString, QString> others; // active connections of other profiles: path -> profile path
    RasHandle nextHandle = 1;
    std::function<void()> phonebookNotice;
    // Told after every update of the connections; under noticeMutex (not mutex), held while it runs.
    std::mutex noticeMutex;
    std::function<void()> changeNotice;
    int lingerMs = 1000;      // how long a connection that went down stays listed as disconnected
    int resumeWaitMs = 10000; // see NmOptions

    static std::int64_t NowMs() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    // Listed for the port: not awaiting the dial's answer, and not past its last moment.
    bool Visible(const NmConn& c, std::int64_t now) const {
        return c.listed && (c.goneAt < 0 || now - c.goneAt < lingerMs);
    }
    // Records the connection's present state in its history when it differs from the last one recorded.
    // at: when the state was reached, if not now.
    void Step(NmConn& c, std::uint32_t state, std::uint32_t error, std::int64_t at = -1) {
        constexpr std::size_t kMaxSteps = 64; // nobody takes them: keep the latest
        const std::int64_t now = at >= 0 ? at : NowMs();
        if (!c.stepped && c.arrived && state != RASCS_OpenPort) {
            c.steps.push_back({RASCS_OpenPort, 0, now});
        }
        if (c.stepped && c.lastStep.state == state && c.lastStep.error == error) {
            return;
        }
        c.stepped = true;
        c.lastStep = {state, error, now};
        c.steps.push_back(c.lastStep);
        if (c.steps.size() > kMaxSteps) {
            c.steps.erase(c.steps.begin());
        }
    }
    RasHandle NewHandle() {
        const RasHandle h = nextHandle;
        nextHandle = nextHandle == 0xFFFFFFFFu ? 1 : nextHandle + 1;
        return h;
    }
    NmConn* FindConn(RasHandle h) {
        for (NmConn& c : conns) {
            if (c.handle == h) {
                return &c;
            }
        }
        return nullptr;
    }
    NmConn* FindConnByPath(const QString& acPath) {
        for (NmConn& c : conns) {
            if (!acPath.isEmpty() && c.acPath == acPath && c.goneAt < 0) {
                return &c;
            }
        }
        return nullptr;
    }
    const NmProfile* FindProfile(const QString& path) const {
        for (const NmProfile& p : profiles) {
            if (p.path == path) {
                return &p;
            }
        }
        return nullptr;
    }
};

} // namespace km::platform::nm
