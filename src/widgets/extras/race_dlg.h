#pragma once
// The panel of mouse measurement: at the top-right corner of the screen, never taking the focus,
// it lists the measurement windows the mode can choose with their keys, and its picture blinks once
// a second while the mode is on.

#include <QDialog>
#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <utility>
#include <vector>

class QTableWidget;

namespace kronlet {

// The blinking picture.
class CRaceStatic final : public QWidget {
 public:
  explicit CRaceStatic(QWidget* parent = nullptr);
  void Toggle();
  bool ShowsFirst() const { return first_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap pictures_[2];
  bool first_ = true;
};

class CRaceDlg final : public QDialog {
 public:
  explicit CRaceDlg(QWidget* parent = nullptr);

  // One row per window title, in the order given; the key of row j is j+1.
  void Fill(const std::vector<QString>& titles);
  // Selects row `row` (from 0); nothing selected when out of range.
  void Select(int row);
  QTableWidget* List() const { return list_; }
  CRaceStatic* Picture() const { return picture_; }

 private:
  QTableWidget* list_;
  CRaceStatic* picture_;
  QTimer blink_;
};

// The full-screen lap display: the chosen window's latest two laps in four bands (name, time, name,
// time), in type fitted to the bands, left of the panel; light yellow while the window measures.
class CRaceLapWnd final : public QWidget {
 public:
  // `panel`: the panel's screen rectangle, which the bands keep clear of.
  CRaceLapWnd(const QRect& panel, QWidget* owner);

  void SetLaps(bool running, const QString& label1, const QString& time1, const QString& label2, const QString& time2);
  bool Running() const { return running_; }
  QString Text(int band) const { return texts_[band]; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Layout();

  QRect panel_;
  bool running_ = false;
  QString texts_[4];
  QSize laidOutFor_;
  QRect bands_[4];
  std::optional<int> labelSize_, timeSize_;
};

}  // namespace kronlet
