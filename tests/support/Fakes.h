#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/Dialogs.h"
#include "common/Shell.h"

namespace km::test {

// A clock that only moves when the test moves it.
class FakeClock : public Clock {
public:
    explicit FakeClock(TDateTime now = EncodeDateTime(2000, 3, 15, 12, 0, 0)) : now_(now) {}
    std::int64_t TickCount() const override { return tick_; }
    TDateTime Now() const override { return now_; }
    void Set(TDateTime now) { now_ = now; }
    // Moves both the tick count and the wall clock.
    void Advance(std::int64_t ms) {
        tick_ += ms;
        now_ += static_cast<double>(ms) / 86400000.0;
    }

private:
    std::int64_t tick_ = 1000000;
    TDateTime now_;
};

// Records every message and answers from a queue (or with the default answer when it is empty).
class RecordingDialogs : public Dialogs {
public:
    struct Shown {
        std::string text;
        std::string title;
        DlgButtons buttons;
        DlgIcon icon;
    };
    DlgAnswer Message(const std::string& text, const std::string& title, DlgButtons buttons, DlgIcon icon,
                      DlgAnswer defaultAnswer) override {
        shown.push_back({text, title, buttons, icon});
        if (whileShown) {
            // The box is open: what happens meanwhile (a nested event loop runs).
            std::function<void()> f = std::move(whileShown);
            whileShown = nullptr;
            f();
        }
        if (answers.empty()) {
            return defaultAnswer;
        }
        const DlgAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::vector<Shown> shown;
    std::deque<DlgAnswer> answers;
    // Runs once, while the next box is open.
    std::function<void()> whileShown;
};

class RecordingShell : public Shell {
public:
    bool OpenDocument(const std::string& target) override {
        opened.push_back(target);
        return openResult;
    }
    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& startFolder) override {
        started.push_back({program, arguments, startFolder});
        return startResult;
    }
    bool ShowHelp(const std::string& page) override {
        help.push_back(page);
        return helpResult;
    }
    struct Start {
        std::string program;
        std::vector<std::string> arguments;
        std::string folder;
    };
    std::vector<std::string> opened;
    std::vector<Start> started;
    std::vector<std::string> help;
    bool openResult = true;
    bool helpResult = true;
    bool startResult = true;
};

} // namespace km::test
