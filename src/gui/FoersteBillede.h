#pragma once

// The moment a window has drawn its first frame, for bench/startup.sh: it appends the monotonic time and
// the process's memory to a file and then runs `efter` (which closes the program). Header only, so that the
// bench's minimal Qt program marks the same moment without linking anything of ours.

#include <time.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace km::gui {

// Names the file; unset: no mark, the program runs as always.
inline constexpr const char* kFoersteBilledeVariabel = "KALDOMETER_EXIT_WHEN_SHOWN";

class FoersteBillede : public QObject {
public:
    FoersteBillede(QWidget& vindue, std::string fil, std::function<void()> efter)
        : fil_(std::move(fil)), efter_(std::move(efter)) {
        vindue.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint && !set_) {
            set_ = true;
            // Queued: it runs once this paint and the flush to the screen are done.
            QMetaObject::invokeMethod(this, &FoersteBillede::Marker, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, e);
    }

private:
    void Marker() {
        timespec ts{};
        ::clock_gettime(CLOCK_MONOTONIC, &ts);
        const std::int64_t ns = std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
        std::ofstream(fil_, std::ios::app) << ns << ' ' << Kb("VmRSS:") << ' ' << Kb("VmHWM:") << '\n';
        efter_();
    }

    // A field of /proc/self/status in kB; 0 when it is missing.
    static long Kb(const std::string& felt) {
        std::ifstream status("/proc/self/status");
        std::string navn;
        while (status >> navn) {
            if (navn == felt) {
                long kb = 0;
                status >> kb;
                return kb;
            }
        }
        return 0;
    }

    std::string fil_;
    std::function<void()> efter_;
    bool set_ = false;
};

} // namespace km::gui
