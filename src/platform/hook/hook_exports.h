#pragma once
// The companion library's interface, shared by the library and the program that loads it.
//
// SetHook(notify, start, stop, laps, suspends, lapCount, lapAlsoOnDestroy, suspendCount,
//         suspendAlsoOnDestroy, stopAlsoOnDestroy) starts watching; -1 is failure, any other
// value (the session number, which every report carries) is success. EndHook ends it; nothing
// is reported and the arrays are not read after it returns.
//
// Reports arrive at the notify window as client messages of type kReportAtomName, format 32:
// l[0] the report number (1044 click, 1045 stop, 1046 lap, 1047 suspend), l[1] the target window,
// l[2] the session number.

#define KRONLET_HOOK_EXPORT __attribute__((visibility("default")))

namespace kronlet::hook {

inline constexpr char kReportAtomName[] = "_KRONLET_HOOK_REPORT";
inline constexpr int kMaxTargets = 100;
inline constexpr long kMaxSession = 0x7fffffff;
// The library's file, looked for in the program's folder and in its private library folder.
inline constexpr char kLibraryFileName[] = "libkronlet-clikmon.so";

using SetHookFunction = int (*)(unsigned long notify, unsigned long start, unsigned long stop,
                                const unsigned long* laps, const unsigned long* suspends, int lapCount,
                                int lapAlsoOnDestroy, int suspendCount, int suspendAlsoOnDestroy,
                                int stopAlsoOnDestroy);
using EndHookFunction = int (*)();

}  // namespace kronlet::hook
