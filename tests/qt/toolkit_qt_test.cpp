// What only the Qt toolkit's widgets show: the open list of a drop-down, Qt's own file dialog.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QPushButton>
#include <QSet>

#include "tests/file_dialog_entries.h"
#include "tests/toolkit_test_support.h"

using namespace tk;
using namespace toolkit_test;

TEST_F(Toolkit, ADropDownListShowsItsCurrentEntry) {
  WindowId w = create_window(0, "drop-down", 300, 200);
  ControlId list = add_drop_down(w, {10, 10, 150, 30});
  for (const char* item : {"Demo", "Demo-Modern"}) add_item(list, item);
  // Toolkit entries count from 1, so this selects Demo, which is row 0 in Qt's model below.
  set_selected_index(list, 1);
  show_window(w);
  QComboBox* combo = nullptr;
  for (QWidget* widget : QApplication::allWidgets())
    if (widget->property("tk_control_id").toInt() == list) combo = qobject_cast<QComboBox*>(widget);
  ASSERT_TRUE(combo);
  // The list has to be open and its events handled before the grab, or there is no laid-out row to
  // photograph.
  combo->showPopup();
  driver::process_events(50);

  // The current row holds more than one colour: its text is drawn.
  QAbstractItemView* view = combo->view();
  const QRect row = view->visualRect(combo->model()->index(0, 0));
  const QImage shot = view->viewport()->grab(row).toImage();
  QSet<QRgb> colours;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) colours.insert(shot.pixel(x, y));
  // A bare background would give very few colours, while the smoothed edges of drawn text give
  // many shades; at least nine are required.
  EXPECT_GT(colours.size(), 8);
  combo->hidePopup();
}

TEST_F(Toolkit, TheOpenFileDialogSpeaksChinese) {
  WindowId w = create_window(0, "file dialog", 300, 200);
  show_window(w);
  QStringList buttons;
  // Queued before the dialog opens, since open_file_dialog returns only after the dialog ends. The
  // queued function runs while it is open, copies the button texts and then cancels it, which
  // makes the call below return an empty string.
  post([&] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QFileDialog*>(widget))
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) buttons << button->text();
    brisklet::test::cancel_file_dialog();
  });
  EXPECT_EQ(open_file_dialog(w, "选择文件", "所有文件|*.*"), "");
  EXPECT_TRUE(buttons.contains("取消")) << buttons.join(", ").toStdString();
  close_window(w);
}
