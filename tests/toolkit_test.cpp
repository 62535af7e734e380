// The toolkit's contract, checked on real windows of the implementation
// built here, the same cases for each.
#include "toolkit/toolkit.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>

#include "tests/toolkit_test_support.h"
#include "toolkit/test_driver.h"

using namespace tk;
using namespace toolkit_test;

TEST_F(Toolkit, RunWindowReturnsWhenTheWindowIsClosedAndTheHookSeesIt) {
  WindowId w = create_window(0, "窗口", 300, 200);
  std::vector<Message> seen;
  set_message_hook(w, [&](WindowId, Message m) {
    seen.push_back(m);
    return false;
  });
  show_window(w);
  post([w] { close_window(w); });
  run_window(w);
  EXPECT_FALSE(window_exists(w));
  EXPECT_EQ(seen, (std::vector<Message>{Message::close_requested, Message::destroyed}));
}

TEST_F(Toolkit, NestedWindowsReturnInnermostFirst) {
  WindowId outer = create_window(0, "outer");
  show_window(outer);
  std::vector<std::string> order;
  driver::when_shown("inner", [&](WindowId inner) { post([&, inner] { close_window(inner); }); });
  post([&] {
    WindowId inner = create_window(outer, "inner");
    show_window(inner);
    run_window(inner);
    order.push_back("inner returned");
    close_window(outer);
  });
  run_window(outer);
  order.push_back("outer returned");
  EXPECT_EQ(order, (std::vector<std::string>{"inner returned", "outer returned"}));
}

TEST_F(Toolkit, AWindowClosedWhileItOpensShrinksAwayAndItsRunReturns) {
  driver::enable_animations();
  WindowId w = create_window(0, "hasty", 300, 200);
  add_label(w, {10, 10, 200, 30}, "正在更新", {}, Align::left, Effect::outline);
  show_window(w);
  driver::process_events(50);  // part of the opening played
  post([w] { close_window(w); });
  run_window(w);
  driver::disable_animations();
  EXPECT_FALSE(window_exists(w));
}

TEST_F(Toolkit, WhenOpenedWaitsForTheOpeningAnimationAndNeverRunsForAWindowGoneFirst) {
  driver::enable_animations();
  WindowId w = create_window(0, "opening", 300, 200);
  show_window(w);
  bool opened = false;
  when_opened(w, [&] {
    opened = true;
    // The window stands at its full size, not a frame of its growing.
    const Rect shown = window_on_screen("opening");
    EXPECT_EQ((std::array{shown.w, shown.h}), (std::array{300, 200}));
  });
  EXPECT_FALSE(opened);  // never at once: the opening plays first
  pump_until([&] { return opened; });
  bool again = false;
  when_opened(w, [&] { again = true; });  // already open: from the event loop
  EXPECT_FALSE(again);
  pump_until([&] { return again; });

  WindowId hasty = create_window(0, "hasty", 300, 200);
  show_window(hasty);
  bool ran = false;
  when_opened(hasty, [&] { ran = true; });
  post([hasty] { close_window(hasty); });
  run_window(hasty);
  driver::process_events(300);
  driver::disable_animations();
  EXPECT_FALSE(ran);
  close_window(w);
}

TEST_F(Toolkit, AHookThatHandlesTheCloseKeepsTheWindowOpen) {
  WindowId w = create_window(0, "keep");
  bool allow = false;
  set_message_hook(w, [&](WindowId, Message m) { return m == Message::close_requested && !allow; });
  show_window(w);
  close_window(w);
  EXPECT_TRUE(window_exists(w));
  allow = true;
  close_window(w);
  EXPECT_FALSE(window_exists(w));
}

TEST_F(Toolkit, MessageBoxesAnswerFromTheScriptAndAreRecorded) {
  WindowId owner = create_window(0, "owner");
  driver::script_message_boxes({Answer::no, Answer::retry});
  EXPECT_EQ(message_box({owner, "删除吗?", "确认删除", Buttons::yes_no, {}, 1, Icon::question}), Answer::no);
  EXPECT_EQ(message_box({owner, "再试", "提示：", Buttons::retry_cancel, {"再来", "算了"}, 1, Icon::none}),
            Answer::retry);
  // Script used up: the default button answers.
  EXPECT_EQ(message_box({owner, "三选一", "t", Buttons::abort_retry_ignore, {}, 3, Icon::none}), Answer::ignore);
  EXPECT_EQ(message_box({0, "默认", "提示：", Buttons::ok, {}, 1, Icon::none}), Answer::ok);

  auto shown = driver::shown_message_boxes();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].title, "确认删除");
  EXPECT_EQ(shown[0].text, "删除吗?");
  EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"是(&Y)", "否(&N)"}));
  EXPECT_EQ(shown[0].icon, Icon::question);
  EXPECT_EQ(shown[1].buttons, (std::vector<std::string>{"再来", "算了"}));
  EXPECT_EQ(shown[2].buttons, (std::vector<std::string>{"放弃", "重试", "忽略"}));
  EXPECT_EQ(shown[3].title, "提示：");
  EXPECT_EQ(shown[3].buttons, (std::vector<std::string>{"确认"}));
}

TEST_F(Toolkit, AShownMessageBoxIsModalAndAnswersTheButtonPressed) {
  WindowId owner = create_window(0, "owner");
  show_window(owner);
  std::atomic<bool> answered{false};
  Answer answer = Answer::none;
  std::thread worker([&] {
    answer = message_box({owner, "真的吗?", "问题", Buttons::ok_cancel, {}, 1, Icon::none});
    answered = true;
  });
  // The box runs on the UI thread although a worker asked for it. Its own
  // loop runs there, so the Escape key (as a player would press it) is
  // pressed from inside that loop, once the box is there.
  std::function<void()> press_escape_in_box = [&] {
    if (!press_escape("问题")) post(press_escape_in_box);
  };
  post(press_escape_in_box);
  pump_until([&] { return answered.load(); });
  worker.join();
  EXPECT_EQ(answer, Answer::cancel);
}

TEST_F(Toolkit, AnOwnedWindowBlocksItsOwnerButNotAWindowWithoutOwner) {
  WindowId owner = create_window(0, "owner");
  ControlId owner_button = add_button(owner, {10, 10, 80, 30}, "主");
  show_window(owner);
  WindowId owned = create_window(owner, "owned");
  show_window(owned);
  WindowId free = create_window(0, "free");  // as a Download window opened from the owned window
  ControlId free_button = add_button(free, {10, 10, 80, 30}, "关闭");
  show_window(free);
  std::vector<ControlId> clicks;
  const ClickHandler record = [&](WindowId, ControlId c, ControlKind) { clicks.push_back(c); };
  set_click_handler(owner, record);
  set_click_handler(free, record);
  // Clicks as the window system delivers them, where modality applies; the
  // owner's comes first, so it has been handled once the free one is.
  system_click("owner", owner_button);
  system_click("free", free_button);
  pump_until([&] { return !clicks.empty(); });
  driver::process_events(50);
  EXPECT_EQ(clicks, std::vector<ControlId>{free_button});
}

TEST_F(Toolkit, DraggingOffTheControlsMovesTheWindowAndTheCloseButtonClosesIt) {
  WindowId w = create_window(0, "drag", 300, 200);
  attach_frame(w, {}, 0xFF000000, title_close);
  add_button(w, {10, 150, 80, 30}, "按钮");
  std::vector<ControlId> clicks;
  set_click_handler(w, [&](WindowId, ControlId c, ControlKind) { clicks.push_back(c); });
  std::vector<Message> seen;
  set_message_hook(w, [&](WindowId, Message m) {
    seen.push_back(m);
    return false;
  });
  show_window(w);
  const Rect before = window_on_screen("drag");
  system_press("drag", 150, 80, 40, 30);  // the middle of the picture
  pump_until([&] { return window_on_screen("drag").x != before.x; });
  const Rect after = window_on_screen("drag");
  EXPECT_EQ((std::array{after.x - before.x, after.y - before.y}), (std::array{40, 30}));
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(seen.empty());

  system_press("drag", 300 - 17, 12, 0, 0);  // the close button, the right-most of the title bar
  pump_until([&] { return !window_exists(w); });
  EXPECT_EQ(seen, (std::vector<Message>{Message::close_requested, Message::destroyed}));
}

TEST_F(Toolkit, ClicksReachTheHandlerOnlyForVisibleEnabledControls) {
  WindowId w = create_window(0, "clicks", 400, 300);
  ControlId button = add_button(w, {10, 10, 80, 30}, "按钮");
  ControlId label = add_label(w, {10, 50, 80, 20}, "标签");
  ControlId check = add_check_box(w, {10, 80, 80, 20}, "勾选");
  ControlId group = add_group_box(w, {100, 10, 200, 100}, "组");
  ControlId r1 = add_radio_button(w, {110, 30, 80, 20}, "一", group);
  ControlId r2 = add_radio_button(w, {110, 60, 80, 20}, "二", group);
  show_window(w);
  std::vector<std::pair<ControlId, ControlKind>> clicks;
  set_click_handler(w, [&](WindowId, ControlId c, ControlKind k) { clicks.emplace_back(c, k); });

  driver::click(button);
  driver::click(label);
  set_enabled(button, false);
  driver::click(button);
  set_visible(label, false);
  driver::click(label);
  driver::click(check);
  driver::click(check);
  set_checked(r1, true);
  driver::click(r2);

  EXPECT_EQ(clicks, (std::vector<std::pair<ControlId, ControlKind>>{{button, ControlKind::button},
                                                                    {label, ControlKind::label},
                                                                    {check, ControlKind::check_box},
                                                                    {check, ControlKind::check_box},
                                                                    {r2, ControlKind::radio_button}}));
  EXPECT_FALSE(is_checked(check));  // two clicks toggle twice
  EXPECT_FALSE(is_checked(r1));
  EXPECT_TRUE(is_checked(r2));
  EXPECT_FALSE(is_enabled(button));
  EXPECT_FALSE(is_visible(label));
}

// Radio buttons of no group box are paired by their window, never by the
// toolkit: setting one leaves every other as it was.
TEST_F(Toolkit, RadioButtonsClearOnlyTheOthersOfTheirGroupBox) {
  WindowId w = create_window(0, "radios", 400, 200);
  ControlId group = add_group_box(w, {10, 10, 180, 100}, "组");
  ControlId in_group = add_radio_button(w, {20, 30, 80, 20}, "一", group);
  ControlId other_in_group = add_radio_button(w, {20, 60, 80, 20}, "二", group);
  ControlId skin = add_radio_button(w, {200, 30, 80, 20}, "随机皮肤", 0);
  ControlId source = add_radio_button(w, {200, 60, 80, 20}, "官方", 0);
  show_window(w);
  set_checked(skin, true);
  set_checked(source, true);
  set_checked(in_group, true);
  set_checked(other_in_group, true);
  EXPECT_TRUE(is_checked(skin));
  EXPECT_TRUE(is_checked(source));
  EXPECT_FALSE(is_checked(in_group));
  EXPECT_TRUE(is_checked(other_in_group));
}

TEST_F(Toolkit, AnImageToggleTurnsOnAndOffWithClicksAndWrites) {
  WindowId w = create_window(0, "toggle", 200, 100);
  ControlId toggle = add_image_toggle(w, {10, 10, 60, 40}, solid_picture(rgb(30, 160, 60), 60, 40, "PNG"));
  show_window(w);
  int clicks = 0;
  set_click_handler(
      w, [&](WindowId, ControlId c, ControlKind k) { clicks += c == toggle && k == ControlKind::image_toggle; });
  EXPECT_FALSE(is_checked(toggle));
  driver::click(toggle);
  EXPECT_TRUE(is_checked(toggle));
  driver::click(toggle);
  EXPECT_FALSE(is_checked(toggle));
  set_checked(toggle, true);
  EXPECT_TRUE(is_checked(toggle));
  EXPECT_EQ(clicks, 2);  // a write is no click
}

TEST_F(Toolkit, WhatEscapesAHandlerIsShownInABoxAndTheWindowGoesOn) {
  driver::script_message_boxes({});
  WindowId w = create_window(0, "handlers", 400, 300);
  ControlId button = add_button(w, {10, 10, 80, 30}, "按钮");
  ControlId choice = add_drop_down(w, {10, 50, 80, 24});
  add_item(choice, "一");
  ControlId list = add_list_view(w, {10, 80, 200, 100}, {{"名称", 100}});
  add_row(list, {"行"});
  int clicks = 0;
  set_click_handler(w, [&](WindowId, ControlId, ControlKind) {
    if (++clicks == 1) throw std::runtime_error("type must be string, but is null");
  });
  set_change_handler(choice, [](int) { throw 7; });
  set_change_handler(list, [](int) { throw std::out_of_range("row"); });
  set_message_hook(w, [](WindowId, Message m) -> bool {
    if (m == Message::close_requested) throw std::logic_error("hook");
    return false;
  });
  show_window(w);

  driver::click(button);
  driver::click(button);  // the window still takes clicks
  driver::pick_item(choice, 1);
  set_selected_index(list, 1);
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(window_exists(w));
  close_window(w);  // a hook that fails handles nothing: the window closes
  EXPECT_FALSE(window_exists(w));

  std::vector<std::string> texts;
  for (const driver::ShownMessageBox& box : driver::shown_message_boxes()) {
    EXPECT_EQ(box.title, "错误");
    EXPECT_EQ(box.icon, Icon::error);
    texts.push_back(box.text);
  }
  const std::string intro = "出现意外错误,此次操作没有完成。\r\n";
  EXPECT_EQ(texts, (std::vector<std::string>{intro + "type must be string, but is null", intro + "未知错误",
                                             intro + "row", intro + "hook"}));
}

TEST_F(Toolkit, ControlsKeepTheirTextsItemsAndPositions) {
  WindowId w = create_window(0, "controls", 500, 400);
  ControlId edit = add_edit(w, {10, 10, 100, 25}, "初始");
  ControlId secret = add_edit(w, {10, 40, 100, 25}, "", true);
  ControlId list = add_drop_down(w, {10, 70, 150, 30});
  ControlId bar = add_progress_bar(w, {10, 110, 200, 20});
  ControlId rows = add_list_view(w, {10, 140, 300, 100}, {{"名称", 100}, {"大小", 80}});
  ControlId title = add_label(w, {10, 250, 200, 30}, "大字", {0, "微软雅黑", 25, true}, Align::centre, Effect::halo);

  EXPECT_EQ(text(edit), "初始");
  set_text(edit, "新的");
  set_text(secret, "pass");
  EXPECT_EQ(text(edit), "新的");
  EXPECT_EQ(text(secret), "pass");

  EXPECT_EQ(selected_index(list), 0);
  for (const char* item : {"1.7.10", "1.8", "我的版本"}) add_item(list, item);
  EXPECT_EQ(item_count(list), 3);
  EXPECT_EQ(selected_index(list), 0);  // filling selects nothing
  EXPECT_EQ(text(list), "");
  set_selected_index(list, 3);
  EXPECT_EQ(text(list), "我的版本");
  EXPECT_EQ(item_text(list, 2), "1.8");
  set_selected_index(list, 4);
  EXPECT_EQ(selected_index(list), 0);
  clear_items(list);
  EXPECT_EQ(item_count(list), 0);

  set_position(bar, 42);
  EXPECT_EQ(position(bar), 42);
  set_range(bar, 0, 1000);
  set_position(bar, 900);
  EXPECT_EQ(position(bar), 900);

  EXPECT_EQ(add_row(rows, {"a.jar", "1KB"}), 1);
  EXPECT_EQ(add_row(rows, {"b.jar", "2KB"}), 2);
  set_cell(rows, 2, 2, "3KB");
  EXPECT_EQ(cell(rows, 2, 2), "3KB");
  EXPECT_EQ(cell(rows, 3, 1), "");
  EXPECT_EQ(add_rows(rows, {{"c.jar", "4KB"}, {"d.jar"}}), 4);  // a short row leaves its other cells empty
  EXPECT_EQ(cell(rows, 3, 1), "c.jar");
  EXPECT_EQ(cell(rows, 4, 2), "");
  EXPECT_EQ(add_rows(rows, {}), 4);

  Rect g = geometry(title);
  EXPECT_EQ((std::array{g.x, g.y, g.w, g.h}), (std::array{10, 250, 200, 30}));
  EXPECT_EQ(driver::font_pixel_size(title), 25);
  EXPECT_TRUE(driver::font_bold(title));
  // The Windows font names map to a CJK font that is installed here.
  EXPECT_NE(driver::font_family(title).find("WenQuanYi"), std::string::npos) << driver::font_family(title);
  EXPECT_NE(driver::font_family(edit).find("WenQuanYi"), std::string::npos) << driver::font_family(edit);
}

TEST_F(Toolkit, FileDialogTakesTheScriptedResult) {
  driver::set_next_file_dialog_result("/usr/bin/java");
  EXPECT_EQ(open_file_dialog(0, "选择java路径", "javaw.exe|javaw.exe|java.exe|java.exe"), "/usr/bin/java");
}

TEST_F(Toolkit, OperationsFromManyWorkerThreadsRunOnTheUiThread) {
  WindowId w = create_window(0, "threads", 400, 300);
  show_window(w);
  std::vector<ControlId> labels;
  std::vector<ControlId> bars;
  for (int i = 0; i < 4; ++i) {
    labels.push_back(add_label(w, {10, 10 + 30 * i, 200, 25}, ""));
    bars.push_back(add_progress_bar(w, {220, 10 + 30 * i, 150, 20}, 0, 500));
  }
  std::atomic<int> finished{0};
  std::vector<std::thread> workers;
  for (int i = 0; i < 4; ++i) {
    workers.emplace_back([&, i] {
      for (int n = 1; n <= 500; ++n) {
        set_text(labels[i], "第" + std::to_string(n) + "个");
        set_position(bars[i], n);
        if (text(labels[i]) != "第" + std::to_string(n) + "个") ADD_FAILURE() << "lost a write";
      }
      ++finished;
    });
  }
  pump_until([&] { return finished == 4; });
  for (auto& t : workers) t.join();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(text(labels[i]), "第500个");
    EXPECT_EQ(position(bars[i]), 500);
  }
}

TEST_F(Toolkit, OperationsOnGoneWindowsAndControlsDoNothing) {
  WindowId w = create_window(0, "gone");
  ControlId label = add_label(w, {0, 0, 50, 20}, "x");
  ControlId list = add_drop_down(w, {0, 30, 50, 20});
  close_window(w);
  EXPECT_FALSE(window_exists(w));

  std::atomic<bool> done{false};
  std::thread worker([&] {  // a worker that outlives its window
    set_text(label, "late");
    set_enabled(label, false);
    add_item(list, "a");
    set_selected_index(list, 1);
    show_window(w);
    run_window(w);
    done = true;
  });
  pump_until([&] { return done.load(); });
  worker.join();
  EXPECT_EQ(text(label), "");
  EXPECT_FALSE(is_enabled(label));
  EXPECT_EQ(item_count(list), 0);
  EXPECT_EQ(selected_index(list), 0);
  EXPECT_EQ(window_title(w), "");
  EXPECT_EQ(add_button(w, {0, 0, 10, 10}, "x"), 0);
  EXPECT_EQ(text(123456), "");
}

TEST_F(Toolkit, LinkLabelsKeepTheirTarget) {
  WindowId w = create_window(0, "links");
  ControlId link = add_link(w, {0, 0, 100, 20}, "主页", "");
  EXPECT_EQ(driver::link_target(link), "");
  set_link_target(link, "https://example.invalid/");
  EXPECT_EQ(driver::link_target(link), "https://example.invalid/");
  EXPECT_EQ(driver::kind(link), ControlKind::link);
}

// Whether two colours differ by at most `tolerance` in each channel.
bool near(Argb seen, Argb expected, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((seen >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

int grey(Argb c) { return int(((c >> 16) & 0xFF) * 11 + ((c >> 8) & 0xFF) * 16 + (c & 0xFF) * 5) / 32; }

TEST_F(Toolkit, BackgroundPicturesDecodeWhateverTheirFormat) {
  const Argb colour = rgb(200, 40, 60);
  const Argb plain = rgb(240, 240, 240);  // what a window without a picture shows
  struct Case {
    std::string name;
    Picture picture;
    Argb expected;
  };
  const std::vector<Case> cases = {
      {"png", solid_picture(colour, 40, 30, "PNG"), colour},
      {"jpeg", solid_picture(colour, 40, 30, "JPG"), colour},
      {"bmp", solid_picture(colour, 40, 30, "BMP"), colour},
      {"ppm, found by probing", solid_picture(colour, 40, 30, "PPM"), colour},
      {"bmp signature, no picture", "BM not a picture at all", plain},
      {"empty", "", plain},
  };
  const std::string shot = temporary("shot.png");
  for (const Case& c : cases) {
    WindowId w = create_window(0, "picture", 40, 30);
    attach_frame(w, c.picture, 0xFF000000, 0);
    show_window(w, 0);
    ASSERT_TRUE(driver::save_screenshot(w, shot)) << c.name;
    const Image seen = read_png(shot);
    ASSERT_EQ(seen.width, 40) << c.name;
    EXPECT_TRUE(near(seen.at(20, 15), c.expected, 8)) << c.name << ": " << std::hex << seen.at(20, 15);
    close_window(w);
  }
}

TEST_F(Toolkit, ANewBackgroundReplacesTheOneAlreadyShown) {
  const std::string shot = temporary("shot.png");
  WindowId w = create_window(0, "picture", 40, 30);
  for (Argb colour : {rgb(200, 40, 60), rgb(30, 60, 220)}) {
    attach_frame(w, solid_picture(colour, 40, 30, "PNG"), 0xFF000000, 0);
    show_window(w, 0);
    ASSERT_TRUE(driver::save_screenshot(w, shot));
    EXPECT_EQ(read_png(shot).at(20, 15), colour);
  }
  close_window(w);
}

TEST_F(Toolkit, ABurstOfWorkerUpdatesIsPostedAndEndsWithTheLastValueShown) {
  WindowId w = create_window(0, "burst", 400, 200);
  ControlId label = add_label(w, {10, 10, 300, 40}, "正在更新", {0, "宋体", 14}, Align::left, Effect::outline);
  ControlId bar = add_progress_bar(w, {10, 60, 300, 25}, 0, 1000);
  show_window(w);
  driver::process_events(50);
  const std::function<int()> paints = count_paints(label);
  // The UI thread handles no event until the worker is done: a write that
  // waited for it would never return.
  std::thread worker([&] {
    for (int n = 1; n <= 1000; ++n) {
      set_text(label, "正在下载:" + std::to_string(n));
      set_position(bar, n);
    }
  });
  worker.join();
  driver::process_events(100);
  EXPECT_EQ(text(label), "正在下载:1000");
  EXPECT_EQ(position(bar), 1000);
  EXPECT_EQ(paints(), 1);  // a thousand texts between two frames: one paint
}

TEST_F(Toolkit, WritesFromAWorkerEndAsTheSameWritesMadeOnTheUiThread) {
  struct Controls {
    ControlId bar, list, check, label;
  };
  auto build = [](WindowId w) {
    return Controls{add_progress_bar(w, {0, 0, 100, 20}), add_drop_down(w, {0, 30, 100, 25}),
                    add_check_box(w, {0, 60, 100, 20}, "勾"), add_label(w, {0, 90, 100, 20}, "")};
  };
  // Ranges clamp positions, busy bars keep their range, lists are refilled:
  // a write that overtook another would end elsewhere.
  auto writes = [](const Controls& c) {
    set_range(c.bar, 0, 10);
    set_position(c.bar, 8);
    set_range(c.bar, 0, 1000);
    set_position(c.bar, 700);
    set_busy(c.bar, true);
    set_busy(c.bar, false);
    set_position(c.bar, 900);
    for (const char* item : {"a", "b", "c"}) add_item(c.list, item);
    set_selected_index(c.list, 3);
    clear_items(c.list);
    add_item(c.list, "d");
    set_selected_index(c.list, 1);
    set_checked(c.check, true);
    set_enabled(c.check, false);
    set_checked(c.check, false);
    set_text(c.label, "一");
    set_visible(c.label, false);
    set_text(c.label, "二");
  };
  WindowId w = create_window(0, "order", 300, 200);
  const Controls on_ui = build(w), from_worker = build(w);
  writes(on_ui);
  std::thread worker([&] { writes(from_worker); });
  worker.join();
  for (const Controls& c : {on_ui, from_worker}) {
    EXPECT_EQ(position(c.bar), 900);
    EXPECT_EQ(item_count(c.list), 1);
    EXPECT_EQ(text(c.list), "d");
    EXPECT_FALSE(is_checked(c.check));
    EXPECT_FALSE(is_enabled(c.check));
    EXPECT_EQ(text(c.label), "二");
    EXPECT_FALSE(is_visible(c.label));
  }
}

TEST_F(Toolkit, OutlinedAndHaloedLabelsRedrawWhenTheirLookChanges) {
  for (Effect effect : {Effect::outline, Effect::halo}) {
    WindowId w = create_window(0, "effects", 200, 60);
    attach_frame(w, {}, 0xFF000000, 0);
    ControlId label = add_label(w, {10, 10, 180, 40}, "正在下载", {rgb(0, 0, 0), "宋体", 14}, Align::left, effect);
    show_window(w, 0);
    auto shot = [&] {
      const std::string file = temporary("label.png");
      EXPECT_TRUE(driver::save_screenshot(w, file));
      return read_png(file);
    };
    const Image first = shot();
    set_text(label, "已完成");
    const Image changed = shot();
    set_text(label, "正在下载");
    EXPECT_EQ(shot(), first);
    set_enabled(label, false);
    const Image dimmed = shot();
    EXPECT_NE(changed, first);
    EXPECT_NE(dimmed, first);
    close_window(w);
  }
}

// A label or check box placed over part of another control draws its own
// text or box and leaves the rest of what lies beneath showing: a drop-down,
// an edit, a group box's frame line, another label's text.
TEST_F(Toolkit, ALaterLabelOrCheckBoxLeavesTheControlBeneathShowing) {
  const Argb picture_colour = rgb(60, 120, 200);
  struct Case {
    std::string name;
    std::function<void(WindowId)> beneath, over;
    Rect probe;  // beneath the later control, clear of its own text
  };
  const Style text{rgb(0, 0, 0), "宋体", 12};
  const std::vector<Case> cases = {
      {"label over a drop-down",
       [](WindowId w) {
         add_drop_down(w, {100, 20, 180, 25});
       },
       [&](WindowId w) {
         add_label(w, {20, 20, 100, 25}, "甲乙", text);
       },
       {100, 20, 20, 25}},
      {"check box over a group box's line",
       [&](WindowId w) {
         add_group_box(w, {10, 60, 280, 80}, "分组", text);
       },
       [&](WindowId w) {
         add_check_box(w, {150, 55, 120, 20}, "乙", text);
       },
       {200, 55, 60, 20}},
      {"check box over an edit",
       [&](WindowId w) {
         add_edit(w, {100, 100, 100, 24}, "", false, text);
       },
       [&](WindowId w) {
         add_check_box(w, {20, 100, 150, 24}, "戊", text);
       },
       {100, 100, 60, 24}},
      {"label over a group box's line",
       [&](WindowId w) {
         add_group_box(w, {10, 60, 280, 80}, "分组", text);
       },
       [&](WindowId w) {
         add_label(w, {150, 55, 120, 20}, "丙", text);
       },
       {200, 55, 60, 20}},
      {"label over a label",
       [&](WindowId w) {
         add_label(w, {20, 150, 260, 25}, "一二三四五六七八九十一二三四五六七八九十", text);
       },
       [&](WindowId w) {
         add_label(w, {120, 150, 150, 25}, "丁", text);
       },
       {160, 150, 100, 25}},
  };
  const std::string file = temporary("overlap.png");
  for (const Case& c : cases) {
    WindowId w = create_window(0, "overlap", 300, 200);
    attach_frame(w, solid_picture(picture_colour, 300, 200, "PNG"), 0xFF000000, 0);
    c.beneath(w);
    show_window(w, 0);
    ASSERT_TRUE(driver::save_screenshot(w, file)) << c.name;
    const Image alone = read_png(file);
    c.over(w);
    ASSERT_TRUE(driver::save_screenshot(w, file)) << c.name;
    const Image both = read_png(file);
    ASSERT_EQ(both.width, alone.width) << c.name;
    EXPECT_NE(both, alone) << c.name << ": the later control draws nothing";
    bool beneath_shows = false, unchanged = true;
    for (int y = c.probe.y; y < c.probe.y + c.probe.h; ++y)
      for (int x = c.probe.x; x < c.probe.x + c.probe.w; ++x) {
        beneath_shows = beneath_shows || !near(alone.at(x, y), picture_colour, 30);
        unchanged = unchanged && near(both.at(x, y), alone.at(x, y), 4);  // blending may round otherwise
      }
    EXPECT_TRUE(beneath_shows) << c.name << ": the probe holds nothing of the control beneath";
    EXPECT_TRUE(unchanged) << c.name;
    close_window(w);
  }
}

TEST_F(Toolkit, TheCloseButtonStandsOutOnLightAndDarkPictures) {
  for (const Argb picture_colour : {rgb(235, 242, 250), rgb(20, 30, 60)}) {
    WindowId w = create_window(0, "close", 200, 100);
    attach_frame(w, solid_picture(picture_colour, 200, 100, "PNG"), 0xFF808080, title_close);
    show_window(w, 0);
    const std::string shot = temporary("shot.png");
    ASSERT_TRUE(driver::save_screenshot(w, shot));
    // The glyph is the pixel of the top-right corner farthest from the picture.
    const Image seen = read_png(shot);
    int farthest = 0;
    for (int y = 2; y < 40; ++y)
      for (int x = 140; x < 198; ++x)
        farthest = std::max(farthest, std::abs(grey(seen.at(x, y)) - grey(picture_colour)));
    EXPECT_GT(farthest, 100) << std::hex << picture_colour;
    close_window(w);
  }
}

TEST_F(Toolkit, ALongListScrollsAndAClickedRowIsTheSelectedOne) {
  WindowId w = create_window(0, "long list", 400, 300);
  ControlId list = add_list_view(w, {10, 10, 300, 200}, {{"版本", 100}, {"说明", 150}});
  std::vector<std::vector<std::string>> rows;
  for (int k = 1; k <= 10000; ++k) rows.push_back({"版本" + std::to_string(k), "说明" + std::to_string(k)});
  EXPECT_EQ(add_rows(list, rows), 10000);
  std::vector<int> changes;
  set_change_handler(list, [&](int index) { changes.push_back(index); });
  show_window(w);
  click_list_row(list, 10000);
  pump_until([&] { return !changes.empty(); });
  EXPECT_EQ(changes, std::vector<int>{10000});
  EXPECT_EQ(selected_index(list), 10000);
  EXPECT_EQ(cell(list, 10000, 2), "说明10000");
  clear_items(list);
  EXPECT_EQ(selected_index(list), 0);
  EXPECT_EQ(item_count(list), 0);
}
