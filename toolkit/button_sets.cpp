// The button sets of message boxes: their texts and answers.
#include "toolkit/button_sets.h"

#include <algorithm>

namespace tk {

// The order matches the texts in button_texts, so one index names the same button in both; change
// the two together.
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
  // Reached only by a value outside the cases above; default_answer indexes the list and needs at
  // least one entry.
  return {Answer::ok};
}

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

Answer close_answer(const MessageBoxSpec& request) {
  if (request.on_close != Answer::none) return request.on_close;
  const std::vector<Answer> answers = button_answers(request.buttons);
  // Cancel is tried first: yes_no_cancel closes as cancel, yes_no as no.
  for (Answer a : {Answer::cancel, Answer::no})
    if (std::find(answers.begin(), answers.end(), a) != answers.end()) return a;
  // A lone ok closes as ok; abort_retry_ignore has neither cancel nor no and gives none.
  return answers.size() == 1 ? answers.front() : Answer::none;
}

std::vector<std::string> box_button_texts(const MessageBoxSpec& box) {
  std::vector<std::string> texts = button_texts(box.buttons);
  // Surplus own texts are ignored and missing ones keep the set's: one own text on ok_cancel
  // renames only the first button.
  for (size_t i = 0; i < box.own_texts.size() && i < texts.size(); ++i) texts[i] = box.own_texts[i];
  return texts;
}

Answer default_answer(const MessageBoxSpec& box) {
  const std::vector<Answer> set = button_answers(box.buttons);
  // Counts from 1: on yes_no, 2 gives no, while 0 or 3 falls back to yes.
  const int d = box.default_button >= 1 && box.default_button <= int(set.size()) ? box.default_button : 1;
  return set[size_t(d - 1)];
}

}  // namespace tk
