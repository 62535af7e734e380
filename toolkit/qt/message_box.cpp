// Message boxes and the open-file dialog.
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "toolkit/button_sets.h"
#include "toolkit/driver_hooks.h"
#include "toolkit/qt/frame_window.h"
#include "toolkit/qt/registry.h"

namespace tk {

namespace {

QMessageBox::Icon qt_icon(Icon icon) {
  switch (icon) {
    case Icon::error:
      return QMessageBox::Critical;
    case Icon::question:
      return QMessageBox::Question;
    case Icon::warning:
      return QMessageBox::Warning;
    case Icon::information:
      return QMessageBox::Information;
    case Icon::none:
      break;
  }
  return QMessageBox::NoIcon;
}

// "desc|pattern|desc|pattern" to Qt's "desc (pattern);;desc (pattern)".
QString qt_filter(const std::string& filter) {
  QStringList parts = QString::fromStdString(filter).split('|');
  QStringList entries;
  for (int i = 0; i + 1 < parts.size(); i += 2)
    entries << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
  return entries.join(";;");
}

}  // namespace

Answer message_box(const MessageBoxSpec& request) {
  return on_ui([&] {
    if (auto scripted = driver::scripted_answer(request)) return *scripted;
    const std::vector<Answer> answers = button_answers(request.buttons);
    const std::vector<std::string> texts = box_button_texts(request);

    QMessageBox box(qt_icon(request.icon), QString::fromStdString(request.title), QString::fromStdString(request.text),
                    QMessageBox::NoButton, find_window(request.owner));
    box.setWindowModality(Qt::ApplicationModal);
    std::vector<QPushButton*> buttons;
    for (const std::string& t : texts)
      buttons.push_back(box.addButton(QString::fromStdString(t), QMessageBox::ActionRole));
    if (request.default_button >= 1 && request.default_button <= int(buttons.size()))
      box.setDefaultButton(buttons[request.default_button - 1]);
    const Answer on_escape = close_answer(request);
    for (size_t i = 0; i < answers.size(); ++i)
      if (answers[i] == on_escape) box.setEscapeButton(buttons[i]);
    if (request.icon != Icon::none) QApplication::beep();
    box.exec();
    for (size_t i = 0; i < buttons.size(); ++i)
      if (box.clickedButton() == buttons[i]) return answers[i];
    return on_escape;
  });
}

std::string open_file_dialog(WindowId owner, const std::string& title, const std::string& filter) {
  return on_ui([&] {
    if (auto scripted = driver::scripted_file_dialog()) return *scripted;
    QString chosen = QFileDialog::getOpenFileName(find_window(owner), QString::fromStdString(title), QString(),
                                                  qt_filter(filter), nullptr, QFileDialog::DontUseNativeDialog);
    return chosen.toStdString();
  });
}

}  // namespace tk
