// Qt's own file dialog, its list read through its tree view.
#include "tests/file_dialog_entries.h"

#include <QApplication>
#include <QFileDialog>
#include <QTreeView>

namespace brisklet::test {
namespace {

// Hidden dialogs are passed over, so the result is null unless a file dialog is on screen.
QFileDialog* shown_dialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) return dialog;
  return nullptr;
}

}  // namespace

// Returns false and leaves names untouched when no dialog is visible or it holds no tree view.
// Otherwise names is replaced by column 0 of the rows directly under the view's root index.
bool file_dialog_entries(std::vector<std::string>& names) {
  QFileDialog* dialog = shown_dialog();
  auto* view = dialog ? dialog->findChild<QTreeView*>() : nullptr;
  if (!view) return false;
  names.clear();
  for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
    names.push_back(view->model()->index(row, 0, view->rootIndex()).data().toString().toStdString());
  return true;
}

// Does nothing when no dialog is visible.
void cancel_file_dialog() {
  if (QFileDialog* dialog = shown_dialog()) dialog->reject();
}

}  // namespace brisklet::test
