#pragma once
// A measurer with fixed character widths: every character is `advance` wide, a wide (CJK) one twice.

#include "core/results/text_measurer.h"
#include "core/results/unicode_text.h"

namespace kronlet::testing {

class FixedMeasurer : public TextMeasurer {
 public:
  struct Metrics {
    int advance;
    int height;
  };
  // Defaults in 0.1 mm for print and pixels for the graph.
  Metrics body{20, 40}, title{25, 50}, label{6, 11}, name{8, 12};

  int Width(LayoutFont font, std::string_view utf8) const override {
    ++calls;
    return static_cast<int>(DisplayWidth(utf8)) * Of(font).advance;
  }
  int LineHeight(LayoutFont font) const override { return Of(font).height; }

  mutable long calls = 0;

 private:
  const Metrics& Of(LayoutFont font) const {
    switch (font) {
      case LayoutFont::PrintBody: return body;
      case LayoutFont::PrintTitle: return title;
      case LayoutFont::GraphLabel: return label;
      case LayoutFont::GraphName: return name;
    }
    return body;
  }
};

}  // namespace kronlet::testing
