#pragma once
// The digit-image test of page 計測: a sample time drawn glyph by glyph from the chosen image, with
// a line that says what became of the file.

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>

#include "core/app/options_pages.h"

class QLabel;

namespace kronlet {

// The file as a digit strip. Any status but Correct leaves the built-in strip on black.
struct DigitImageTest {
  DigitImageStatus status = DigitImageStatus::NoFile;
  QImage strip;
  QColor background;
};
// The file read as a strip (see ReadDigitStripFile); any other status shows the built-in strip on black.
DigitImageTest TestDigitImage(const QString& path, std::int32_t backColor);

// The sample (control 1001): "0012:34:56.789" inside a sunken edge, of a digital display's size.
class CTestButton final : public QWidget {
  Q_OBJECT

 public:
  CTestButton(const QString& path, std::int32_t backColor, QWidget* parent = nullptr);
  DigitImageStatus Status() const { return test_.status; }
  QSize sizeHint() const override { return size(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  DigitImageTest test_;
};

// Dialog 200.
class CTestBitmap final : public QDialog {
  Q_OBJECT

 public:
  CTestBitmap(const QString& path, std::int32_t backColor, QWidget* parent = nullptr);
  QLabel* Result() const { return result_; }
  CTestButton* Sample() const { return sample_; }

 private:
  QLabel* result_;
  CTestButton* sample_;
};

}  // namespace kronlet
