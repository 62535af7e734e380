// Message boxes and the open-file dialog.
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "toolkit/qt/driver_hooks.h"
#include "toolkit/qt/frame_window.h"
#include "toolkit/qt/registry.h"

namespace tk {

std::vector<Answer> button_answers(Buttons set) {
  switch (set) {
    case Buttons::ok:
      return {Answer::ok};
    case Buttons::ok_cancel:
      return {Answer::ok, Answer::cancel};
    case Buttons::abort_retry_ignore:
      return {Answer::abort, Answer::retry, Answer::ignore};
    case Buttons::yes_no_cancel:
      return {Answer::yes, Answer::no, Answer::cancel};
    case Buttons::yes_no:
      return {Answer::yes, Answer::no};
    case Buttons::retry_cancel:
      return {Answer::retry, Answer::cancel};
  }
  return {Answer::ok};
}

Answer close_answer(const MessageBoxSpec& request) {
  if (request.on_close != Answer::none) return request.on_close;
  const std::vector<Answer> answers = button_answers(request.buttons);
  for (Answer a : {Answer::cancel, Answer::no})
    if (std::find(answers.begin(), answers.end(), a) != answers.end()) return a;
  return answers.size() == 1 ? answers.front() : Answer::none;
}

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

std::vector<std::string> button_texts(Buttons set) {
  switch (set) {
    case Buttons::ok:
      return {"确认"};
    case Buttons::ok_cancel:
      return {"确认", "取消"};
    case Buttons::abort_retry_ignore:
      return {"放弃", "重试", "忽略"};
    case Buttons::yes_no_cancel:
      return {"是(&Y)", "否(&N)", "取消"};
    case Buttons::yes_no:
      return {"是(&Y)", "否(&N)"};
    case Buttons::retry_cancel:
      return {"重试", "取消"};
  }
  return {"确认"};
}

Answer message_box(const MessageBoxSpec& request) {
  return on_ui([&] {
    if (auto scripted = driver::scripted_answer(request)) return *scripted;
    const std::vector<Answer> answers = button_answers(request.buttons);
    std::vector<std::string> texts = button_texts(request.buttons);
    for (size_t i = 0; i < request.own_texts.size() && i < texts.size(); ++i) texts[i] = request.own_texts[i];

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
