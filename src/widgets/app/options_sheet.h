#pragma once
// The options sheet: one tab per page. Each page shows values copied from the settings when the
// sheet is built; OK lets every page that was shown store its values, in page order, and collects
// what the main window must pass on. Cancel stores nothing.

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "core/app/app_settings.h"
#include "core/app/options_pages.h"

class QTabWidget;

namespace kronlet {

// Why a page cannot store what it shows: an error message over the page, then the field to fix
// gets the focus with its text selected.
struct OptionsRefusal {
  QString caption;
  QString text;
  QWidget* field = nullptr;
};

// A page of the sheet. The sheet knows nothing else of its pages, so a page is added by building
// it and handing it to the sheet.
class IOptionsPage {
 public:
  virtual ~IOptionsPage() = default;
  // The page's dialog number (its place among kOptionsPages) and its tab text.
  virtual int Number() const = 0;
  virtual QString Title() const = 0;
  virtual QWidget* Widget() = 0;
  // OK, before any page stores: a page whose entries cannot be stored keeps the sheet open.
  virtual std::optional<OptionsRefusal> Check() { return std::nullopt; }
  // OK: stores the page's values and returns what changed for the open windows.
  virtual std::vector<OptionsNotice> Apply(AppSettings& settings) = 0;
};

class COptionsSheet final : public QDialog {
  Q_OBJECT

 public:
  // Opens on the page with dialog number `startNumber` when there is one, else on the first.
  COptionsSheet(AppSettings& settings, std::vector<std::unique_ptr<IOptionsPage>> pages, int startNumber,
                QWidget* parent = nullptr);
  ~COptionsSheet() override;

  // The dialog number of the page shown now.
  int CurrentNumber() const;
  // After OK: what the shown pages announced, in page order.
  const std::vector<OptionsNotice>& Notices() const { return notices_; }

  QTabWidget* Tabs() const { return tabs_; }

 public Q_SLOTS:
  void accept() override;

 private:
  AppSettings& settings_;
  std::vector<std::unique_ptr<IOptionsPage>> pages_;
  std::set<int> shown_;  // indexes of the pages the user has seen
  QTabWidget* tabs_;
  std::vector<OptionsNotice> notices_;
};

}  // namespace kronlet
