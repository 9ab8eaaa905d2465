#pragma once

// The moment a window has drawn its first frame: work that may wait until the window is on the screen, and
// the mark of bench/startup.sh, which appends the monotonic time and the process's memory to a file and then
// runs `efter` (which closes the program), at once or after a stay that ends with the memory appended again.
// Header only, so that the bench's minimal Qt program marks the same moment without linking anything of ours.

#include <time.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace km::gui {

// Names the file; unset: no mark, the program runs as always.
inline constexpr const char* kFoersteBilledeVariabel = "KALDOMETER_EXIT_WHEN_SHOWN";
// Milliseconds to stay after the mark; then the memory is appended once more before `efter` runs.
inline constexpr const char* kFoersteBilledeBlivVariabel = "KALDOMETER_STAY_AFTER_SHOWN_MS";

// Runs efter once, queued after the first paint of vindue, so after that paint and its flush to the screen.
// Of two made for one window, the one made last runs first.
class EfterFoersteBillede : public QObject {
public:
    EfterFoersteBillede(QWidget& vindue, std::function<void()> efter, QObject* parent = nullptr)
        : QObject(parent), efter_(std::move(efter)) {
        vindue.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint && !set_) {
            set_ = true;
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this, [this] { efter_(); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> efter_;
    bool set_ = false;
};

class FoersteBillede {
public:
    FoersteBillede(QWidget& vindue, std::string fil, std::function<void()> efter)
        : fil_(std::move(fil)), efter_(std::move(efter)), billede_(vindue, [this] { Marker(); }) {}

private:
    void Marker() {
        timespec ts{};
        ::clock_gettime(CLOCK_MONOTONIC, &ts);
        const std::int64_t ns = std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
        std::ofstream(fil_, std::ios::app) << ns << ' ' << Kb("VmRSS:") << ' ' << Kb("VmHWM:") << '\n';
        const int bliv = qEnvironmentVariableIntValue(kFoersteBilledeBlivVariabel);
        if (bliv <= 0) {
            efter_();
            return;
        }
        // The memory as the program keeps it once the start is over.
        QTimer::singleShot(bliv, [this] {
            std::ofstream(fil_, std::ios::app) << Kb("VmRSS:") << ' ' << Kb("VmHWM:") << '\n';
            efter_();
        });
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
    EfterFoersteBillede billede_;
};

} // namespace km::gui
