// Reading and writing the settings file: parsing, the record load and store, and the code page 932 path.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/app/ini_file.h"
#include "core/app/settings_store.h"
#include "core/app/text_encoding.h"

namespace kronlet {
namespace {

// A file as a program with a saved layout of ten windows and a customised toolbar writes it.
std::string TypicalSettingsText() {
  AppSettings settings;
  std::vector<ChildLayoutRecord> layout(10);
  std::vector<std::string> titles;
  for (int i = 0; i < 10; ++i) {
    layout[i].ordinal = i + 1;
    layout[i].placement.normalPosition = {10 * i, 10 * i, 400 + 10 * i, 300 + 10 * i};
    titles.push_back("計測 " + std::to_string(i + 1));
  }
  settings.childWindow.count = 10;
  settings.childWindow.placement = EncodeChildLayout(layout);
  settings.childWindow.title = JoinTitles(titles);
  settings.window.hasPlacement = true;
  settings.window.placement = EncodeWindowPlacement(WindowPlacement{});
  IniFile ini;
  StoreToolbarButtons(std::vector<ToolbarButtonRecord>(20, ToolbarButtonRecord{32961, 3, 0, 5}), ini);
  StoreSettings(settings, ini);
  return ini.ToText();
}

void BM_ParseSettingsFile(benchmark::State& state) {
  const std::string text = TypicalSettingsText();
  for (auto _ : state) {
    IniFile ini;
    ini.Parse(text);
    benchmark::DoNotOptimize(ini);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseSettingsFile);

void BM_LoadSettingsRecord(benchmark::State& state) {
  IniFile ini;
  ini.Parse(TypicalSettingsText());
  for (auto _ : state) benchmark::DoNotOptimize(LoadSettings(ini));
}
BENCHMARK(BM_LoadSettingsRecord);

void BM_StoreSettingsText(benchmark::State& state) {
  IniFile parsed;
  parsed.Parse(TypicalSettingsText());
  const AppSettings settings = LoadSettings(parsed);
  for (auto _ : state) {
    IniFile ini;
    StoreSettings(settings, ini);
    benchmark::DoNotOptimize(ini.ToText());
  }
}
BENCHMARK(BM_StoreSettingsText);

void BM_Cp932ToUtf8(benchmark::State& state) {
  // "ラップ計測表示" in code page 932, repeated to the size of a settings file.
  const std::string unit = "\x83\x89\x83\x62\x83\x76\x8C\x76\x91\xAA\x95\x5C\x8E\xA6\n";
  std::string bytes;
  while (bytes.size() < 4096) bytes += unit;
  for (auto _ : state) benchmark::DoNotOptimize(Cp932ToUtf8(bytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Cp932ToUtf8);

}  // namespace
}  // namespace kronlet
