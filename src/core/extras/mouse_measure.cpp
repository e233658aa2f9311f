#include "core/extras/mouse_measure.h"

#include <algorithm>
#include <cstdlib>

#include "core/app/keys.h"

namespace kronlet {

namespace {

MouseDecision NotTaken() {
  MouseDecision decision;
  decision.handled = false;
  return decision;
}

char FoldCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Ascending by title, letters compared without case, as the panel's list sorts its rows.
bool TitleBefore(const MouseWindow& a, const MouseWindow& b) {
  return std::lexicographical_compare(a.title.begin(), a.title.end(), b.title.begin(), b.title.end(),
                                      [](char x, char y) {
                                        return static_cast<unsigned char>(FoldCase(x)) <
                                               static_cast<unsigned char>(FoldCase(y));
                                      });
}

// The digit 1 to 9 of the main keyboard or the keypad; 0 for the digit 0; nothing for other keys.
std::optional<int> DigitOf(int vk) {
  if (vk >= '0' && vk <= '9') return vk - '0';
  if (vk >= kVkNumpad0 && vk <= kVkNumpad0 + 9) return vk - kVkNumpad0;
  return std::nullopt;
}

}  // namespace

bool MouseMeasureRules::Begin(const std::vector<MouseWindow>& stacked) {
  list_.assign(stacked.begin(), stacked.begin() + std::min<std::size_t>(stacked.size(), kMouseMeasureMaxWindows));
  std::stable_sort(list_.begin(), list_.end(), TitleBefore);
  active_ = stacked.empty() ? 0 : stacked.front().id;
  lastRight_.reset();
  return !list_.empty();
}

std::optional<int> MouseMeasureRules::SelectedRow() const {
  for (std::size_t i = 0; i < list_.size(); ++i) {
    if (list_[i].id == active_) return static_cast<int>(i);
  }
  return std::nullopt;
}

bool MouseMeasureRules::Prune() {
  const auto gone = std::remove_if(list_.begin(), list_.end(),
                                   [this](const MouseWindow& w) { return !windows_.State(w.id).has_value(); });
  if (gone == list_.end()) return false;
  list_.erase(gone, list_.end());
  return true;
}

bool MouseMeasureRules::IsRightDouble(const PointerPress& press) {
  // A second right press soon after the first and near it makes a double click; the press after a
  // double click begins a new one.
  if (lastRight_ && press.timeMs - lastRight_->timeMs <= options_.doubleClickMs &&
      std::abs(press.x - lastRight_->x) <= options_.doubleClickDistance &&
      std::abs(press.y - lastRight_->y) <= options_.doubleClickDistance) {
    lastRight_.reset();
    return true;
  }
  lastRight_ = press;
  return false;
}

MouseDecision MouseMeasureRules::OnPointerPress(const PointerPress& press) {
  MouseDecision decision;
  decision.listChanged = Prune();
  if (press.button != kPointerRight) lastRight_.reset();  // another button breaks a double click
  const std::optional<RunStateKind> state = windows_.State(active_);
  switch (press.button) {
    case kPointerLeft:
      // Every press counts, however soon after the one before: a quick stop is never taken for
      // the second half of a double click.
      if (state) {
        decision.command = *state == RunStateKind::Idle ? CommandId::Start : CommandId::Stop;
        decision.target = active_;
      }
      break;
    case kPointerRight: {
      const bool secondOfDouble = IsRightDouble(press);
      if (state && *state != RunStateKind::Idle && !(secondOfDouble && options_.ignoreRightDouble)) {
        decision.command = CommandId::Lap;
        decision.target = active_;
      }
      break;
    }
    case kPointerWheelAway: return Step(-1, decision.listChanged);
    case kPointerWheelToward: return Step(+1, decision.listChanged);
    default: break;
  }
  return decision;
}

MouseDecision MouseMeasureRules::OnKey(std::int32_t assignment) {
  const bool listChanged = Prune();
  const int vk = assignment & kKeyCodeMask;
  const std::int32_t modifiers = assignment & kKeyModifierMask;
  MouseDecision decision;
  decision.listChanged = listChanged;
  if (vk == kVkEscape && modifiers == 0) {
    decision.endMode = true;
    return decision;
  }
  if (vk == kVkTab && modifiers == kKeyCtrl) return Step(+1, listChanged);
  if (vk == kVkTab && modifiers == (kKeyCtrl | kKeyShift)) return Step(-1, listChanged);
  if (const std::optional<int> digit = DigitOf(vk); digit && modifiers == 0) {
    if (*digit >= 1 && *digit <= static_cast<int>(list_.size())) return Select(*digit - 1, listChanged);
    return decision;  // 0 and digits past the list do nothing
  }
  decision.handled = false;
  return decision;
}

MouseDecision MouseMeasureRules::OnGrabLost() const {
  MouseDecision decision;
  decision.endMode = true;
  return decision;
}

MouseDecision MouseMeasureRules::Select(int row, bool listChanged) {
  MouseDecision decision;
  decision.listChanged = listChanged;
  active_ = list_[static_cast<std::size_t>(row)].id;
  decision.target = active_;
  decision.activate = true;
  return decision;
}

MouseDecision MouseMeasureRules::Step(int delta, bool listChanged) {
  const int count = static_cast<int>(list_.size());
  if (count <= 1) {
    MouseDecision decision;
    decision.listChanged = listChanged;
    // The one window left may not be the active one after a close: choose it.
    if (count == 1 && active_ != list_.front().id) return Select(0, listChanged);
    return decision;
  }
  // With no listed window active, a step forward takes the first and a step back the last.
  const int row = SelectedRow().value_or(delta > 0 ? -1 : count);
  return Select(((row + delta) % count + count) % count, listChanged);
}

bool MouseMeasureMode::Start(const std::vector<MouseWindow>& stacked, MouseMeasureOptions options,
                             std::string& whyNot) {
  if (Active()) return true;
  MouseMeasureRules rules(windows_, options);
  if (!rules.Begin(stacked)) {
    whyNot = "no measurement window";
    return false;
  }
  if (!grab_.Take(whyNot)) return false;
  rules_.emplace(std::move(rules));
  return true;
}

MouseDecision MouseMeasureMode::Finish(MouseDecision decision) {
  if (decision.endMode) End();
  return decision;
}

MouseDecision MouseMeasureMode::Handle(const PointerPress& press) {
  return Active() ? Finish(rules_->OnPointerPress(press)) : NotTaken();
}

MouseDecision MouseMeasureMode::HandleKey(std::int32_t assignment) {
  return Active() ? Finish(rules_->OnKey(assignment)) : NotTaken();
}

MouseDecision MouseMeasureMode::HandleGrabLost() {
  return Active() ? Finish(rules_->OnGrabLost()) : NotTaken();
}

void MouseMeasureMode::End() {
  if (!Active()) return;
  rules_.reset();
  grab_.Release();
}

std::pair<int, int> LapDisplayRows(int rowCount, bool measuring, int current) {
  if (measuring) return current > 0 ? std::pair(current - 1, current - 2) : std::pair(0, -1);
  return {rowCount - 1, rowCount - 2};
}

std::optional<int> FitFontSize(int areaWidth, int areaHeight,
                               const std::function<std::pair<int, int>(int size)>& measure) {
  constexpr int kStep = 10;
  constexpr int kLargest = 10000;  // far beyond any screen; ends the search for a measure that never grows
  if (areaWidth <= 0 || areaHeight <= 0) return std::nullopt;
  int size = kStep;
  for (; size <= kLargest; size += kStep) {
    const auto [w, h] = measure(size);
    if (w >= areaWidth || h >= areaHeight) break;
  }
  if (size == kStep) return std::nullopt;
  return size - kStep;
}

}  // namespace kronlet
