/*
 * Adapts a measurement record to a Qt table model. The model registers as the record's observer
 * and turns each record notification into the matching begin/end model call or into a dataChanged
 * or scrollRequested signal, so attached views follow inserts, removals, resets and edits. data()
 * reads every cell straight from the record's row, while setData() writes only the name and the
 * check state of the name column back through the record. Column headings and row images are built
 * once, on first use, and kept in function-local statics.
 */
#include "widgets/results/lap_table_model.h"

#include <QBrush>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <array>

#include "core/app/text_encoding.h"
#include "core/app/texts.h"
#include "widgets/common/qt_color.h"

namespace kronlet {
namespace {

constexpr int kRowImageSize = 16;

// Name and clock columns read from the left, the durations from the right.
Qt::Alignment ColumnAlignment(int column) {
  return (column >= kColumnSplit ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

const QString& ColumnHeading(int column) {
  // Built on the first call: the heading of column c is text kTextColumnLapName + c, so these text
  // ids must stay consecutive and in column order.
  static const std::array<QString, kLapColumnCount> headings = [] {
    std::array<QString, kLapColumnCount> texts;
    for (int c = 0; c < kLapColumnCount; ++c) {
      const std::string_view text = LoadText(kTextColumnLapName + c);
      texts[static_cast<std::size_t>(c)] =
          QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    return texts;
  }();
  // There is no range check here; headerData checks section before calling.
  return headings[static_cast<std::size_t>(column)];
}

// A small stopwatch: round body, crown and a red hand.
QPixmap DrawMeasuringMark() {
  QPixmap image(kRowImageSize, kRowImageSize);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor outline(40, 40, 40);
  p.setPen(Qt::NoPen);
  p.setBrush(outline);
  p.drawRect(QRectF(6.5, 0.5, 3, 2));       // crown
  p.drawRect(QRectF(7.25, 2.0, 1.5, 2));    // stem
  p.save();
  // Turning about the dial's centre (8, 9.5) by 45 degrees moves the button from the crown to the
  // rim's upper right.
  p.translate(8, 9.5);
  p.rotate(45);
  p.drawRect(QRectF(-1, -7.5, 2, 1.5));     // side button
  p.restore();
  p.setPen(QPen(outline, 1.5));
  p.setBrush(QColor(255, 255, 255));
  p.drawEllipse(QPointF(8, 9.5), 5.75, 5.75);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(220, 0, 0));
  QPainterPath hand;  // a sector from twelve o'clock to about two
  hand.moveTo(8, 9.5);
  // The rectangle has the dial's centre and a radius of 4.5. Angle 90 is twelve o'clock, and the
  // sweep of -60 runs clockwise to 30 degrees, which is two o'clock.
  hand.arcTo(QRectF(3.5, 5, 9, 9), 90, -60);
  hand.closeSubpath();
  p.drawPath(hand);
  p.setBrush(outline);
  p.drawEllipse(QPointF(8, 9.5), 1, 1);
  return image;
}

// Row images: 0 = no mark (transparent, so that all names start at the same place), 1 = the
// measuring mark.
QPixmap RowImage(int image) {
  static const std::array<QPixmap, 2> images = [] {
    QPixmap none(kRowImageSize, kRowImageSize);
    none.fill(Qt::transparent);
    return std::array<QPixmap, 2>{none, DrawMeasuringMark()};
  }();
  // Any value other than 1 gets the blank image, so the index never leaves the array.
  return images[image == 1 ? 1 : 0];
}

}  // namespace

CLapTableModel::CLapTableModel(CLapRecord& record, const AppSettings& settings, QObject* parent)
    : QAbstractTableModel(parent), record_(record), settings_(settings) {
  // From here on, each record notification reaches the handlers below; the destructor removes the
  // observer again.
  record_.AddObserver(this);
}

CLapTableModel::~CLapTableModel() { record_.RemoveObserver(this); }

bool CLapTableModel::IsRow(const QModelIndex& index) const {
  // Rejects indexes from other models and rows at or past the record's current count, which a view
  // may still hold just after a removal.
  return index.isValid() && index.model() == this && index.row() < record_.RowCount();
}

int CLapTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : record_.RowCount();
}

int CLapTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kLapColumnCount;
}

QVariant CLapTableModel::data(const QModelIndex& index, int role) const {
  if (!IsRow(index)) return {};
  const LapRow& row = record_.Row(index.row());
  const int column = index.column();
  const bool nameColumn = column == kColumnName;
  switch (role) {
    case Qt::DisplayRole: {
      // Laying out a text of megabytes (from a damaged file) would hold the list for seconds at
      // every repaint: a cell shows the beginning only. The row keeps its whole text.
      constexpr std::size_t kShownCharacters = 1000;
      const std::string& text = row.texts[static_cast<std::size_t>(column)];
      // shown is the byte length of the first 1000 characters. For a 5000-character name the cell
      // shows those 1000 characters and an ellipsis, and a multibyte character is never cut.
      const std::size_t shown = Utf8PrefixBytes(text, kShownCharacters);
      if (shown == text.size()) return QString::fromStdString(text);
      return QString::fromUtf8(text.data(), static_cast<qsizetype>(shown)) + QChar(0x2026);
    }
    case Qt::EditRole:
      // Gives the whole text, so the in-place editor starts from the full name, not the shortened
      // display.
      return QString::fromStdString(row.texts[static_cast<std::size_t>(column)]);
    case Qt::TextAlignmentRole:
      return static_cast<int>(ColumnAlignment(column));
    case Qt::CheckStateRole:
      if (nameColumn) return static_cast<int>(row.checked ? Qt::Checked : Qt::Unchecked);
      break;
    case Qt::DecorationRole:
      if (nameColumn) return RowImage(row.running ? 1 : 0);
      break;
    case Qt::BackgroundRole:
      // Striping follows the row index, so inserting or removing a row shifts the colours of every
      // row below it.
      if (index.row() % 2 == 0) return QBrush(QColor(221, 255, 255));
      break;
    case Qt::ForegroundRole:
      if (row.running) return QBrush(ColorFromColorRef(settings_.lap.charColor));
      break;
    default:
      break;
  }
  return {};
}

bool CLapTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Only the name column accepts writes; the other columns stay read-only here.
  if (!IsRow(index) || index.column() != kColumnName) return false;
  switch (role) {
    case Qt::EditRole:
      record_.SetName(index.row(), value.toString().toStdString());
      return true;
    case Qt::CheckStateRole:
      // A partially checked value is stored as unchecked.
      record_.SetChecked(index.row(), value.toInt() == Qt::Checked);
      return true;
    default:
      return false;
  }
}

Qt::ItemFlags CLapTableModel::flags(const QModelIndex& index) const {
  if (!IsRow(index)) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  if (index.column() == kColumnName) f |= Qt::ItemIsEditable | Qt::ItemIsUserCheckable;
  return f;
}

QVariant CLapTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && section >= 0 && section < kLapColumnCount) {
    if (role == Qt::DisplayRole) return ColumnHeading(section);
    if (role == Qt::TextAlignmentRole) return static_cast<int>(ColumnAlignment(section));
  }
  return QAbstractTableModel::headerData(section, orientation, role);
}

void CLapTableModel::OnRowsAboutToBeInserted(int first, int last) {
  // Each begin call here is closed by the matching end call in the next handler, so the record
  // must send its "about to" notice before it changes and the done notice after.
  beginInsertRows(QModelIndex(), first, last);
}

void CLapTableModel::OnRowsInserted(int, int) { endInsertRows(); }

void CLapTableModel::OnRowsAboutToBeRemoved(int first, int last) {
  beginRemoveRows(QModelIndex(), first, last);
}

void CLapTableModel::OnRowsRemoved(int, int) { endRemoveRows(); }

void CLapTableModel::OnAboutToReset() { beginResetModel(); }

void CLapTableModel::OnReset() { endResetModel(); }

void CLapTableModel::OnRowsChanged(int first, int last) {
  // Covers every column of the changed rows, since the notification does not say which texts
  // changed.
  Q_EMIT dataChanged(index(first, 0), index(last, kLapColumnCount - 1));
}

void CLapTableModel::OnScrollTo(int row) { Q_EMIT scrollRequested(row); }

}  // namespace kronlet
