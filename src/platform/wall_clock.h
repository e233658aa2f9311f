#pragma once
// The wall clock: a system time stamp in coordinated universal time, counted in
// 100-nanosecond intervals since 1601-01-01 (the FILETIME count), and its local calendar fields.

#include <cstdint>

namespace kronlet {

using FileTime = std::uint64_t;

// 100 ns intervals between 1601-01-01 and the Unix epoch 1970-01-01.
inline constexpr FileTime kFileTimeUnixEpoch = 116444736000000000ULL;

struct LocalTimeFields {
  int year = 1601;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

// Current system time stamp (UTC).
FileTime SystemTimeAsFileTime();

// Converts a UTC stamp to local calendar fields through the C library's time zone rules.
LocalTimeFields ToLocalTimeFields(FileTime stamp);

}  // namespace kronlet
