// bench_update_lists RUNS: fills the real Update window's list from the
// development server, 800 official versions and a catalogue of 10,000
// records, and reports for each run the time from the answer's arrival (its
// last byte handed to the connection) to the rows being in the list and to
// the first whole frame showing them, with the process's CPU time over the
// same span; the rows are read back from the screen before a time counts. Two
// sides alternate: the window's own loads (all rows in one toolkit call), and
// the same lists written a row at a time from a worker, as a fill without the
// batched call would. Prints one line per run: side list rows filled_ms drawn_ms cpu_ms.
#include <httplib.h>

#include <QApplication>
#include <QEvent>
#include <QRadioButton>
#include <QScreen>
#include <QTreeView>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <thread>

#include "base/dir_layout.h"
#include "base/text_codec.h"
#include "dev_server.h"
#include "downloads/http_fetch.h"
#include "shell/startup_window.h"
#include "toolkit/test_driver.h"
#include "updates/official_versions.h"
#include "updates/package_catalogue.h"
#include "updates/update_window.h"

using namespace brisklet;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int official_count = 800;
constexpr int catalogue_count = 10000;

double cpu_ms() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

std::string version_list() {
  std::string json = "{\"latest\": {}, \"versions\": [\n";
  for (int k = 0; k < official_count; ++k) {
    const bool release = k % 4 == 0;
    const std::string id = release ? "1." + std::to_string(k) : std::to_string(k) + "w01a";
    json += std::string(k ? ",\n" : "") + "{\"id\": \"" + id + "\", \"time\": \"2024-01-01T00:00:00+00:00\", " +
            "\"releaseTime\": \"2023-12-0" + std::to_string(1 + k % 9) + "T10:00:00+00:00\", \"type\": \"" +
            (release ? "release" : "snapshot") + "\"}";
  }
  return json + "\n]}\n";
}

std::string catalogue() {
  std::string text;
  for (int k = 1; k <= catalogue_count; ++k)
    text += "1.7.10|整合包" + std::to_string(k) + "号|第" + std::to_string(k) +
            "个整合包的简介，含工业与魔法模组|http://127.0.0.1/pkg/" + std::to_string(k) + ".zip@\r\n";
  return utf8_to_gb18030(text);
}

// The moment the server handed over the last byte of the latest answer, and
// the process's CPU time then.
std::atomic<Clock::rep> arrival{0};
std::atomic<double> cpu_at_arrival{0};

// How long the answer takes to begin. Over the internet a list takes far
// longer than a frame to come, so when it arrives the window's last paint
// (the emptied list, the disabled choices) is more than a frame old and the
// window paints at once. On loopback it would come within the same frame and
// wait for the window's frame pacing, a wait no player sees.
constexpr auto answer_delay = std::chrono::milliseconds(40);

void serve(dev::DevServer& server, const std::string& path, std::string body) {
  server.get(path, [body = std::move(body)](const httplib::Request&, httplib::Response& response) {
    std::this_thread::sleep_for(answer_delay);
    response.set_content_provider(body.size(), "application/octet-stream",
                                  [&body](size_t offset, size_t length, httplib::DataSink& sink) {
                                    const bool ok = sink.write(body.data() + offset, length);
                                    if (offset + length != body.size()) return ok;
                                    cpu_at_arrival = cpu_ms();
                                    arrival = Clock::now().time_since_epoch().count();
                                    return ok;
                                  });
  });
}

// Watches the window's list on the UI thread: when it holds `expected` rows
// and a mode choice is enabled again (the end of a load), or when a worker
// says it is done, the fill is over. The draw is the first frame holding the
// answer's rows, over when the paint that drew them has been handed to the
// display: when the event that painted them has returned and the next one
// runs (it may come before the choices are enabled).
class Watch : public QObject {
 public:
  QTreeView* list = nullptr;
  std::atomic<int> expected{-1};
  std::atomic<bool> painted_empty{false};
  std::atomic<Clock::rep> filled{0}, drawn{0};
  std::atomic<double> cpu_at_drawn{0};

  bool eventFilter(QObject* object, QEvent* event) override {
    const bool list_paint = event->type() == QEvent::Paint && list && object == list->viewport();
    if (list_paint && list->model()->rowCount() == 0) painted_empty = true;
    if (expected < 0) return false;
    if (!filled && event->type() == QEvent::EnabledChange && qobject_cast<QRadioButton*>(object) &&
        static_cast<QWidget*>(object)->isEnabled() && list->model()->rowCount() == expected)
      filled = Clock::now().time_since_epoch().count();
    if (arrival && !painting && list_paint && list->model()->rowCount() == expected) {
      painting = true;
      QMetaObject::invokeMethod(
          this,
          [this] {
            drawn = Clock::now().time_since_epoch().count();
            cpu_at_drawn = cpu_ms();
          },
          Qt::QueuedConnection);
    }
    return false;
  }
  void start(int rows) {
    filled = 0;
    drawn = 0;
    painting = false;
    arrival = 0;
    expected = rows;
  }

 private:
  std::atomic<bool> painting{false};
};

Watch* watch = nullptr;

void wait_for(const std::function<bool()>& done) {
  while (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

double ms_between(Clock::rep from, Clock::rep to) { return double(to - from) / 1e6; }

void expect(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "wrong output: %s\n", what);
  std::exit(1);
}

// Empties the list and waits until the screen shows it empty, so that rows
// seen on the screen after a fill can only come from that fill.
void show_empty(tk::ControlId list) {
  watch->painted_empty = false;
  tk::clear_items(list);
  tk::redraw(list);
  wait_for([] { return watch->painted_empty.load(); });
}

// The dark pixels of the first row's name as the screen shows it: text there
// means the frame drew the rows, not only that the list holds them.
int dark_pixels_of_first_row() {
  int dark = 0;
  tk::run_on_ui([&] {
    QTreeView* view = watch->list;
    const QRect cell = view->visualRect(view->model()->index(0, 1));
    const QPoint at = view->viewport()->mapTo(view->window(), cell.topLeft());
    const QImage shot =
        view->screen()->grabWindow(view->window()->winId(), at.x(), at.y(), cell.width(), cell.height()).toImage();
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) dark += qGray(shot.pixel(x, y)) < 96;
  });
  return dark;
}

// The rows a fill must leave, in the list and on the screen, checked before
// a time is reported.
void check_rows(tk::ControlId list, bool official) {
  if (official) {
    expect(tk::item_count(list) == official_count, "official row count");
    expect(tk::cell(list, 1, 1) == "1.0" && tk::cell(list, 1, 2) == "正式版", "first official row");
    expect(tk::cell(list, official_count, 1) == "799w01a", "last official row");
  } else {
    expect(tk::item_count(list) == catalogue_count, "catalogue row count");
    expect(tk::cell(list, 1, 2) == "整合包1号", "first catalogue row");
    expect(tk::cell(list, catalogue_count, 3) == "第10000个整合包的简介，含工业与魔法模组", "last catalogue row");
  }
  expect(dark_pixels_of_first_row() > 20, "the first row on the screen");
}

// A fill a row at a time from a worker, as without the batched call.
void fill_row_by_row(tk::ControlId list, const Addresses& addresses, bool official) {
  std::vector<std::vector<std::string>> rows;
  if (official) {
    const std::string body = HttpFetchBytes(official_list_url(addresses));
    tk::clear_items(list);
    for (const OfficialVersion& v : parse_official_list(body).value_or(std::vector<OfficialVersion>{}))
      tk::add_row(list, {v.id, v.kind_label, v.release_time});
  } else {
    tk::clear_items(list);
    for (const ServerRecord& r : parse_server_list(HttpFetchBytes(catalogue_url(addresses, Catalogue::simple))))
      tk::add_row(list, {field(r, 1), field(r, 2), field(r, 3)});
  }
  watch->filled = Clock::now().time_since_epoch().count();
  tk::redraw(list);
}

void run(tk::WindowId window, const Addresses& addresses, int runs) {
  tk::ControlId list = 0, simple = 0, official = 0;
  for (tk::ControlId c : tk::driver::controls(window)) {
    if (tk::driver::kind(c) == tk::ControlKind::list_view) list = c;
    if (tk::text(c) == "简单整合") simple = c;
    if (tk::text(c) == "官方原版") official = c;
  }
  tk::run_on_ui([&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->windowTitle() == "更新游戏") watch->list = w->findChild<QTreeView*>();
  });
  // The opening animation shows a picture of the window, not its paints:
  // the runs start once the screen shows the first load's rows.
  wait_for([&] {
    return tk::item_count(list) == catalogue_count && tk::is_enabled(official) && dark_pixels_of_first_row() > 20;
  });
  for (int run = 0; run < runs; ++run) {
    for (bool is_official : {true, false}) {
      for (const char* side : {"batched", "row_by_row"}) {
        show_empty(list);
        watch->start(is_official ? official_count : catalogue_count);
        if (side[0] == 'b')
          tk::driver::click(is_official ? official : simple);
        else
          std::thread(fill_row_by_row, list, addresses, is_official).join();
        wait_for([] { return watch->filled != 0 && watch->drawn != 0; });
        watch->expected = -1;
        const double cpu_end = watch->cpu_at_drawn;
        check_rows(list, is_official);
        std::printf("%s %s %d %.1f %.1f %.1f\n", side, is_official ? "official" : "catalogue",
                    int(tk::item_count(list)), ms_between(arrival, watch->filled), ms_between(arrival, watch->drawn),
                    cpu_end - cpu_at_arrival);
        std::fflush(stdout);
      }
    }
  }
  tk::close_window(window);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
  char pattern[] = "/tmp/bench-update-XXXXXX";
  const std::filesystem::path folder = mkdtemp(pattern);
  set_run_directory(folder);
  start_toolkit(argc, argv);

  dev::DevServer server(folder.string());
  serve(server, "/vendor/Minecraft.Download/versions/versions.json", version_list());
  serve(server, "/update/briskletnew/gameupdate.ini", catalogue());
  if (!server.start()) return 1;
  const Addresses addresses = addresses_on(server.base_url());

  watch = new Watch;
  qApp->installEventFilter(watch);
  std::atomic<tk::WindowId> shown{0};
  tk::driver::when_shown("更新游戏", [&](tk::WindowId w) { shown = w; });
  std::thread driver([&] {
    wait_for([&] { return shown != 0; });
    run(shown, addresses, runs);
  });
  open_update_window(0, addresses, "");  // lists only: nothing is installed
  driver.join();
  std::filesystem::remove_all(folder);
  return 0;
}
