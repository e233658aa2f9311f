#pragma once
// Where the main window sits: its placement is written into the settings when the program closes
// and applied at the next start.

#include <cstdint>
#include <optional>

#include "core/app/app_settings.h"

class QMainWindow;

namespace kronlet {

class PlacementKeeper {
 public:
  explicit PlacementKeeper(AppSettings& settings) : settings_(settings) {}

  // Notes the window's show state and its normal rectangle in WINDOW/PLACEMENT.
  void Store(const QMainWindow& window);
  // Gives the window its saved normal rectangle; returns the show state the settings ask for,
  // nothing when none is stored.
  std::optional<std::uint32_t> Apply(QMainWindow& window) const;

 private:
  AppSettings& settings_;
};

}  // namespace kronlet
