/*
 * Reads the real-time clock as a count of 100 ns intervals since 1601 and splits such stamps into
 * local calendar fields.
 */
#include "platform/wall_clock.h"

#include <ctime>

namespace kronlet {

FileTime SystemTimeAsFileTime() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  // Example: tv_nsec 1,500,000 adds 15,000 intervals.
  return kFileTimeUnixEpoch + static_cast<FileTime>(ts.tv_sec) * 10000000ULL +
         static_cast<FileTime>(ts.tv_nsec) / 100ULL;
}

LocalTimeFields ToLocalTimeFields(FileTime stamp) {
  // Stamps before 1970 are outside what time_t conversion handles portably; clamp them to the epoch.
  const FileTime sinceEpoch = stamp > kFileTimeUnixEpoch ? stamp - kFileTimeUnixEpoch : 0;
  const std::time_t seconds = static_cast<std::time_t>(sinceEpoch / 10000000ULL);
  std::tm local{};
  localtime_r(&seconds, &local);
  LocalTimeFields fields;
  fields.year = local.tm_year + 1900;
  fields.month = local.tm_mon + 1;
  fields.day = local.tm_mday;
  fields.hour = local.tm_hour;
  fields.minute = local.tm_min;
  fields.second = local.tm_sec;
  // The sub-second remainder in 100 ns units over 10,000: 15,000 gives 1 ms.
  fields.millisecond = static_cast<int>((sinceEpoch % 10000000ULL) / 10000ULL);
  return fields;
}

}  // namespace kronlet
