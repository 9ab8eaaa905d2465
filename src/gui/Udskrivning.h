#pragma once

// The printer and the print dialog, which alone need Qt PrintSupport. They live in a module of their own
// (gui/udskrift/), loaded at the first print, so that the program starts without Qt PrintSupport.

#include <functional>

#include <QString>

class QPagedPaintDevice;
class QWidget;

namespace km::gui {

enum class UdskriftUdfald { Annulleret, Udskrevet, Fejl };

// Paints the pages on the device; false when it could not be started.
using TegnSider = std::function<bool(QPagedPaintDevice&)>;

// The module's one entry point: asks for a printer in the print dialog (parented to parent), names the
// document and has tegn paint it there.
using UdskrivFunktion = UdskriftUdfald (*)(QWidget* parent, const QString& dokument, const TegnSider& tegn);
inline constexpr const char* kUdskriv = "km_udskriv";
inline constexpr const char* kUdskriftModul = "kaldometer-udskrift.so";

} // namespace km::gui
