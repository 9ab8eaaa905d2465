#pragma once

namespace km {

class SettingsStore;
class StartDefaults;

// The strip's place at its first show: where the last run left it; without a stored place, at the top the
// defaults give and flush with the right edge of the screen (rammeBredde: the window's width with border).
struct StartPlads {
    int top = 0;
    int left = 0;
    bool operator==(const StartPlads&) const = default;
};
StartPlads LaesStartPlads(const SettingsStore& store, const StartDefaults& defaults, int skaermBredde,
                          int rammeBredde);

} // namespace km
