// Fuzzes the settings file reader, the binary value and record decoders and the settings record load,
// and checks that whatever loads is usable and is saved and loaded back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/app/ini_file.h"
#include "core/app/layout_records.h"
#include "core/app/settings_store.h"
#include "core/app/text_encoding.h"

using namespace kronlet;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  if (const auto decoded = DecodeBinaryText(bytes)) {
    const std::int32_t count = size > 0 ? static_cast<std::int8_t>(data[0]) : 0;
    DecodeChildLayout(*decoded, count);
    DecodeToolbarButtons(*decoded, count);
    DecodeWindowPlacement(*decoded);
  }

  IniFile ini;
  ini.Parse(bytes);
  const AppSettings settings = LoadSettings(ini);
  const auto toolbar = ReadToolbarButtons(ini);
  // Whatever the file holds, the loaded values are all usable.
  AppSettings sanitized = settings;
  SanitizeSettings(sanitized);
  if (!(sanitized == settings)) std::abort();

  StoreSettings(settings, ini);
  const std::string text = ini.ToText();
  if (!IsValidUtf8(text)) std::abort();
  IniFile reread;
  reread.Parse(text);
  if (!(LoadSettings(reread) == settings)) std::abort();
  if (!(ReadToolbarButtons(reread) == toolbar)) std::abort();
  return 0;
}
