// Fuzzes the version document reader. A document read is well-formed UTF-8 throughout, its past keys
// are sorted newest first and each names a stored entry, and the web addresses found in its note lines
// lie inside their line, in order, each beginning with its scheme.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/app/text_encoding.h"
#include "core/extras/version_document.h"

using namespace kronlet;

namespace {

void CheckEntry(const VersionEntry& entry) {
  if (!IsValidUtf8(entry.date) || !IsValidUtf8(entry.size)) __builtin_trap();
  for (const std::string& line : VersionNoteLines(entry)) {
    if (!IsValidUtf8(line)) __builtin_trap();
    std::size_t previous = 0;
    for (const WebAddressSpan& span : FindWebAddresses(line)) {
      if (span.begin < previous || span.end <= span.begin || span.end > line.size()) __builtin_trap();
      const std::string_view address = std::string_view(line).substr(span.begin, span.end - span.begin);
      if (address.find("://") == std::string_view::npos || address.find(' ') != std::string_view::npos)
        __builtin_trap();
      previous = span.end;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto document = ParseVersionDocument(bytes);
  if (!document) return 0;
  CheckEntry(document->newest);
  if (!std::is_sorted(document->historyKeys.begin(), document->historyKeys.end(), std::greater<>())) __builtin_trap();
  for (std::size_t n = 1; n <= document->historyKeys.size(); ++n) {
    const VersionEntry* entry = document->Entry(n);
    if (entry == nullptr || HistoryKey(entry->version) != document->historyKeys[n - 1]) __builtin_trap();
    CheckEntry(*entry);
  }
  if (document->Entry(document->historyKeys.size() + 1) != nullptr) __builtin_trap();
  return 0;
}
