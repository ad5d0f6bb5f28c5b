// The system's side of showing the saver on more than one monitor: the
// monitors' rectangles, and the process's claim to see them at their real
// pixel size.
#pragma once

#include <vector>

#include "saver/monitor_layout.h"

namespace orbel {

// Every monitor of the desktop in screen coordinates (physical pixels once
// DeclarePerMonitorDpiAwareness succeeded), the primary one marked.
std::vector<TMonitor> SystemMonitors();

// Declares the process aware of each monitor's own scale, so a monitor
// scaled to 150 % gets windows and frames at its real pixel size instead of
// a smaller frame the system stretches. Tries the newest call first
// (per-monitor v2), then the per-monitor one of Windows 8.1, then the
// system-wide one of Vista; each is looked up at run time, so the program
// still starts on systems without them. Before any window of the show is
// made. True when one of them took.
bool DeclarePerMonitorDpiAwareness();

}  // namespace orbel
