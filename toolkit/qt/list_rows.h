#pragma once
// The rows of a list view, kept as the texts they were given. The view asks
// only for the cells it draws, so a list of ten thousand rows costs no more
// to show than the screenful in sight.
#include <QAbstractTableModel>
#include <QStringList>
#include <string>
#include <vector>

namespace tk {

class ListRows : public QAbstractTableModel {
  Q_OBJECT
 public:
  ListRows(QObject* parent, QStringList titles);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void append(std::vector<std::vector<std::string>> rows);
  void clear();
  // Row and column from 0; "" outside the list.
  std::string cell(int row, int column) const;
  void set_cell(int row, int column, std::string text);

 private:
  QStringList titles_;
  std::vector<std::vector<std::string>> rows_;
};

}  // namespace tk
