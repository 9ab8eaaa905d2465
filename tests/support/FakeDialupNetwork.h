/*
 * Plays the dial-up network in memory, so that tests can drive the program through connection
 * states without a modem. The scripting methods change a list of connections, and the overridden
 * port methods answer from that list and count or record the calls. A test typically connects or
 * lets the program dial, moves the state on, and then checks what was asked. One mutex guards the
 * list and its counters; it is not recursive, so a method holding it must release it before
 * calling another that locks.
 */
#pragma once

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "metering/DialupNetwork.h"
#include "metering/RasRecords.h"

namespace km::test {

// A dial-up network that the test scripts: it lists exactly the connections the test put there, in
// their present state, and records what the program asked of it. Thread-safe.
class FakeDialupNetwork : public DialupNetwork {
public:
    struct Conn {
        RasHandle handle = 0;
        std::string entry;
        std::uint32_t state = RASCS_OpenPort;
        std::uint32_t error = 0;
        // Lets a test have a connection that is still enumerated while its status can no longer be
        // read.
        bool statusFails = false; // GetConnectStatus answers 6 although the connection is listed
        std::string deviceType = "modem";
        std::string deviceName = "Testmodem";
        std::vector<RasStateStep> steps; // not yet taken by GetConnectSteps
        RasLinkBytes bytes;
        unsigned bytesError = kRasOk; // GetLinkBytes answers this instead
    };

    // --- scripting
    void Connect(RasHandle h, const std::string& entry, std::uint32_t state = RASCS_OpenPort) {
        const std::lock_guard lock(m_);
        Conn c;
        c.handle = h;
        c.entry = entry;
        c.state = state;
        conns_.push_back(c);
    }
    void SetState(RasHandle h, std::uint32_t state, std::uint32_t error = 0) {
        const std::lock_guard lock(m_);
        // An unknown handle is ignored here and in the other setters, so a script may go on after
        // Vanish.
        if (Conn* c = Find(h)) {
            c->state = state;
            c->error = error;
        }
    }
    // The network saw these states one after the other since the tracer last asked; the last is the present.
    void AddSteps(RasHandle h, const std::vector<RasStateStep>& steps) {
        const std::lock_guard lock(m_);
        // An empty list has no last step to take the state from, so it changes nothing. Otherwise
        // new steps queue behind those not yet fetched, and the present state and error come from
        // the last one.
        if (Conn* c = Find(h); c != nullptr && !steps.empty()) {
            c->steps.insert(c->steps.end(), steps.begin(), steps.end());
            c->state = steps.back().state;
            c->error = steps.back().error;
        }
    }
    void SetStatusFails(RasHandle h, bool fails) {
        const std::lock_guard lock(m_);
        if (Conn* c = Find(h)) {
            c->statusFails = fails;
        }
    }
    void SetLinkBytes(RasHandle h, std::uint64_t received, std::uint64_t sent, unsigned error = kRasOk) {
        const std::lock_guard lock(m_);
        if (Conn* c = Find(h)) {
            c->bytes = {received, sent};
            c->bytesError = error;
        }
    }
    void Vanish(RasHandle h) {
        const std::lock_guard lock(m_);
        std::erase_if(conns_, [h](const Conn& c) { return c.handle == h; });
    }
    // Every enumeration from now on answers this error (0: normal again).
    void FailEnumeration(unsigned error) {
        const std::lock_guard lock(m_);
        enumError_ = error;
    }

    // --- what was asked
    int enumCalls() const {
        const std::lock_guard lock(m_);
        return enumCalls_;
    }
    int statusCalls() const {
        const std::lock_guard lock(m_);
        return statusCalls_;
    }
    std::vector<std::size_t> enumCapacities() const {
        const std::lock_guard lock(m_);
        return capacities_;
    }

    std::vector<std::string> entries;
    std::vector<RasDialParams> dials;
    std::vector<RasDialNotifier> notifiers; // one per dial, for the test to call as the network would
    std::vector<RasHandle> hangUps;
    unsigned dialResult = kRasOk;
    ChargeStart chargedFrom = ChargeStart::ReceiverLifted;
    RasHandle nextHandle = 1000;
    // CreateEntry / EditEntry: what the "dialog" answers.
    unsigned dialogResult = kRasOk;
    bool dialogChanges = true;
    std::string createName = "Ny forbindelse";
    std::vector<std::string> edited;
    std::vector<std::string> deleted;
    std::vector<std::pair<RasHandle, bool>> meteredBytes; // MeterLinkBytes, in order

    // --- the port
    unsigned EnumEntries(std::vector<std::string>& names) override {
        const std::lock_guard lock(m_);
        names = entries;
        return kRasOk;
    }

    unsigned EnumConnections(std::span<RasConnRecord> buffer, std::size_t& count) override {
        const std::lock_guard lock(m_);
        ++enumCalls_;
        // Recorded before any check, so refused calls show up too and a test can follow how the
        // caller enlarges its buffer.
        capacities_.push_back(buffer.size());
        if (const unsigned rc = CheckConnRecordSize(buffer); rc != kRasOk) {
            return rc;
        }
        if (enumError_ != 0) {
            return enumError_;
        }
        // Set before the size test so the caller learns how much room it needs: with 3 connections
        // and a buffer for 2, count is 3, the answer is kRasErrBufferTooSmall and no record is
        // written.
        count = conns_.size();
        if (conns_.size() > buffer.size()) {
            return kRasErrBufferTooSmall;
        }
        for (std::size_t i = 0; i < conns_.size(); ++i) {
            RasConnRecord& r = buffer[i];
            // Clears what an earlier enumeration left in the caller's record before the fields are
            // filled.
            r = RasConnRecord{};
            r.hrasconn = conns_[i].handle;
            Copy(r.szEntryName, sizeof r.szEntryName, conns_[i].entry);
            Copy(r.szDeviceType, sizeof r.szDeviceType, conns_[i].deviceType);
            Copy(r.szDeviceName, sizeof r.szDeviceName, conns_[i].deviceName);
        }
        return kRasOk;
    }

    unsigned GetConnectStatus(RasHandle conn, RasConnStatus& status) override {
        const std::lock_guard lock(m_);
        ++statusCalls_;
        if (const unsigned rc = CheckStatusSize(status); rc != kRasOk) {
            return rc;
        }
        const Conn* c = Find(conn);
        // A handle that is gone and one scripted to fail look the same to the caller.
        if (c == nullptr || c->statusFails) {
            return kRasErrInvalidHandle;
        }
        status.rasconnstate = c->state;
        status.dwError = c->error;
        Copy(status.szDeviceType, sizeof status.szDeviceType, c->deviceType);
        Copy(status.szDeviceName, sizeof status.szDeviceName, c->deviceName);
        return kRasOk;
    }

    // Hands out the queued steps once; with none queued, or for a failing or unknown handle, the
    // base class answers. The inner block ends the lock before that call, because any method of
    // this class reached from there would lock the same mutex again and hang.
    unsigned GetConnectSteps(RasHandle conn, std::vector<RasStateStep>& steps) override {
        {
            const std::lock_guard lock(m_);
            Conn* c = Find(conn);
            if (c != nullptr && !c->statusFails && !c->steps.empty()) {
                ++statusCalls_;
                // Takes the steps and leaves the queue empty, so the next call does not report
                // them a second time.
                steps = std::exchange(c->steps, {});
                return kRasOk;
            }
        }
        return DialupNetwork::GetConnectSteps(conn, steps);
    }

    unsigned GetLinkBytes(RasHandle conn, RasLinkBytes& bytes) override {
        const std::lock_guard lock(m_);
        // Zeroed first, so a failing call leaves no old counts with the caller.
        bytes = {};
        const Conn* c = Find(conn);
        if (c == nullptr) {
            return kRasErrInvalidHandle;
        }
        if (c->bytesError != kRasOk) {
            return c->bytesError;
        }
        bytes = c->bytes;
        return kRasOk;
    }
    void MeterLinkBytes(RasHandle conn, bool metered) override {
        const std::lock_guard lock(m_);
        meteredBytes.emplace_back(conn, metered);
    }

    unsigned Dial(const RasDialParams& params, RasDialNotifier notifier, RasHandle& handle) override {
        // A unique_lock, since it has to be released before Connect below, which takes the same
        // mutex itself.
        std::unique_lock lock(m_);
        // Params and notifier are kept even when the dial is then refused, so dials counts
        // attempts and not connections.
        dials.push_back(params);
        notifiers.push_back(std::move(notifier));
        handle = 0;
        if (dialResult != kRasOk) {
            return dialResult;
        }
        // Handles count up from 1000, so a second successful dial gets 1001 and is not confused
        // with the first.
        handle = nextHandle++;
        lock.unlock();
        // The new connection starts in RASCS_OpenPort, the default of Connect; the test moves it
        // on with SetState or AddSteps.
        Connect(handle, params.entryName);
        return kRasOk;
    }

    unsigned HangUp(RasHandle conn) override {
        const std::lock_guard lock(m_);
        hangUps.push_back(conn);
        Conn* c = Find(conn);
        if (c == nullptr) {
            return kRasErrInvalidHandle;
        }
        // The connection stays in the list as disconnected, so later enumerations still show it
        // until the test calls Vanish.
        c->state = RASCS_Disconnected;
        return kRasOk;
    }

    std::string ErrorText(unsigned error) override { return RasStandardErrorText(error); }
    ChargeStart ChargedFrom() const override { return chargedFrom; }

    unsigned CreateEntry(bool& changed, std::string& createdName) override {
        // Both are needed: an OK answer with dialogChanges off plays a dialog that was closed
        // without a change, and a failing dialogResult never reports one.
        changed = dialogResult == kRasOk && dialogChanges;
        if (changed) {
            entries.push_back(createName);
            createdName = createName;
        }
        return dialogResult;
    }
    unsigned EditEntry(const std::string& name, bool& changed) override {
        edited.push_back(name);
        changed = dialogResult == kRasOk && dialogChanges;
        return dialogResult;
    }
    unsigned DeleteEntry(const std::string& name) override {
        deleted.push_back(name);
        // Removes every entry of that name; zero removed means it did not exist. Open connections
        // are left alone.
        const auto n = std::erase(entries, name);
        return n > 0 ? kRasOk : kRasErrEntryNotFound;
    }

private:
    // The caller must hold m_ and use the pointer only while it does, since adding or erasing a
    // connection can move the elements.
    Conn* Find(RasHandle h) {
        const auto it =
            std::find_if(conns_.begin(), conns_.end(), [h](const Conn& c) { return c.handle == h; });
        return it == conns_.end() ? nullptr : &*it;
    }
    static void Copy(char* dst, std::size_t size, const std::string& src) {
        // Leaves room for the terminator and cuts longer text: with size 4, "modem" becomes "mod".
        // The size must be at least 1, or size - 1 wraps around.
        const std::size_t n = std::min(size - 1, src.size());
        std::memcpy(dst, src.data(), n);
        dst[n] = '\0';
    }

    // Mutable so that the const counters can lock it.
    mutable std::mutex m_;
    std::vector<Conn> conns_;
    unsigned enumError_ = 0;
    int enumCalls_ = 0;
    int statusCalls_ = 0;
    std::vector<std::size_t> capacities_;
};

} // namespace km::test
