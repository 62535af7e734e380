#include "toolkit/qt/list_rows.h"

namespace tk {

ListRows::ListRows(QObject* parent, QStringList titles) : QAbstractTableModel(parent), titles_(std::move(titles)) {}

int ListRows::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int ListRows::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(titles_.size()); }

QVariant ListRows::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return QString::fromStdString(cell(index.row(), index.column()));
}

QVariant ListRows::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= titles_.size()) return {};
  return titles_[section];
}

void ListRows::append(std::vector<std::vector<std::string>> rows) {
  if (rows.empty()) return;
  const int first = int(rows_.size());
  beginInsertRows({}, first, first + int(rows.size()) - 1);
  rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
  endInsertRows();
}

void ListRows::clear() {
  beginResetModel();
  rows_.clear();
  endResetModel();
}

std::string ListRows::cell(int row, int column) const {
  if (row < 0 || row >= int(rows_.size()) || column < 0 || column >= int(rows_[size_t(row)].size())) return {};
  return rows_[size_t(row)][size_t(column)];
}

void ListRows::set_cell(int row, int column, std::string text) {
  if (row < 0 || row >= int(rows_.size()) || column < 0 || column >= titles_.size()) return;
  std::vector<std::string>& cells = rows_[size_t(row)];
  if (int(cells.size()) <= column) cells.resize(size_t(column) + 1);
  cells[size_t(column)] = std::move(text);
  emit dataChanged(index(row, column), index(row, column));
}

}  // namespace tk
