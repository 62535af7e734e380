/*
 * Shows a server list beside a web view and opens the chosen entry's download address. Choosing a
 * list clears the view on the window's thread and starts a detached worker, which fetches and
 * parses the records, stores them under the lock and then adds the rows. Row and button clicks
 * look the record up again from the selected row, so the row order and the order of `records` must
 * stay the same.
 */
#include "updates/download_centre_window.h"

#include <memory>
#include <mutex>
#include <thread>

#include "base/dir_layout.h"
#include "platform/file_io.h"
#include "platform/open_path.h"
#include "downloads/http_fetch.h"
#include "toolkit/toolkit.h"
#include "updates/download_lists.h"

namespace brisklet {
namespace {

// The window's ids and its current list, shared with the load workers, which
// may outlive the window.
struct DownloadCentre {
  Addresses addresses;
  tk::WindowId window = 0;
  tk::ControlId web = 0, list = 0, repack = 0, retexture = 0, open = 0;

  std::mutex lock;  // guards `records`, written by workers, read by the handlers
  std::vector<ServerRecord> records;
};
using Shared = std::shared_ptr<DownloadCentre>;

void build(DownloadCentre& d) {
  d.window = tk::create_window(0, "", 900, 600);
  tk::attach_frame(d.window, tk::builtin_picture("centre_background.jpg"), tk::rgb(128, 128, 128), tk::title_close);
  d.web = tk::add_web_view(d.window, {210, 75, 675, 450}, d.addresses.download_centre + "/m/?post=2");
  d.list = tk::add_list_view(d.window, {13, 75, 194, 450}, {{"", 190}});
  // A picture file that cannot be read becomes empty picture data, so the toggle is still created
  // and its id stays valid for the click handler.
  d.repack = tk::add_image_toggle(d.window, {20, 13, 170, 50}, read_file(repack_picture()).value_or(""));
  d.retexture = tk::add_image_toggle(d.window, {235, 13, 170, 50}, read_file(retexture_picture()).value_or(""));
  d.open = tk::add_button(d.window, {750, 530, 110, 55}, "打开下载", {0, "宋体", 18, true});
  tk::set_enabled(d.open, false);
}

void set_toggles_enabled(const DownloadCentre& d, bool enabled) {
  tk::set_enabled(d.repack, enabled);
  tk::set_enabled(d.retexture, enabled);
}

// Worker: one list into the list view.
void load_download_list(Shared d, DownloadList list) {
  // Fetching and parsing finish before the lock is taken, so a slow server does not hold up a
  // handler waiting for `records`.
  std::vector<ServerRecord> records = parse_server_list(HttpFetchBytes(download_list_url(d->addresses, list)));
  std::vector<std::vector<std::string>> rows;
  rows.reserve(records.size());
  for (const ServerRecord& r : records) rows.push_back(leading_fields(r, 1));
  {
    // The records are stored before the rows appear; otherwise a quick click on a new row could
    // find the previous list's record or none.
    std::lock_guard guard(d->lock);
    d->records = std::move(records);
  }
  tk::add_rows(d->list, std::move(rows));
  set_toggles_enabled(*d, true);
}

// Runs on the window's thread, so that the old list is gone before the
// player can pick from it again.
void show_list(const Shared& d, DownloadList list) {
  tk::clear_items(d->list);
  tk::set_enabled(d->open, false);
  tk::set_checked(d->repack, list == DownloadList::repack);
  tk::set_checked(d->retexture, list == DownloadList::retexture);
  // Both toggles stay off until the worker is done, so a second click cannot start another load
  // whose rows would mix with these.
  set_toggles_enabled(*d, false);
  // The thread gets its own shared pointer, which keeps the lock and the records alive if the
  // window goes first.
  std::thread(load_download_list, d, list).detach();
}

// The record of the list view's current row, or an empty one.
ServerRecord current_record(DownloadCentre& d) {
  const int row = tk::selected_index(d.list);
  std::lock_guard guard(d.lock);
  // Rows count from 1: with 3 records, row 3 gives records[2], while rows 0 and 4 give an empty
  // record. The result is a copy, still valid after a worker replaces the list.
  return row >= 1 && row <= int(d.records.size()) ? d.records[size_t(row) - 1] : ServerRecord{};
}

void on_row_click(DownloadCentre& d, int row) {
  if (row < 1) return;
  tk::set_enabled(d.open, true);
  const std::string page = page_address(current_record(d));
  if (!page.empty()) tk::navigate(d.web, page);
}

void on_click(const Shared& d, tk::ControlId control) {
  if (control == d->repack) {
    show_list(d, DownloadList::repack);
  } else if (control == d->retexture) {
    show_list(d, DownloadList::retexture);
  } else if (control == d->open) {
    const std::string address = download_address(current_record(*d));
    if (!address.empty()) open_with_desktop(address);
  }
}

}  // namespace

void open_download_centre(const Addresses& addresses) {
  auto d = std::make_shared<DownloadCentre>();
  d->addresses = addresses;
  build(*d);
  tk::set_click_handler(d->window, [d](tk::WindowId, tk::ControlId control, tk::ControlKind) { on_click(d, control); });
  tk::set_change_handler(d->list, [d](int row) { on_row_click(*d, row); });
  tk::show_window(d->window, 7);
  tk::set_close_animation(d->window, 7);
  // The first load starts once both handlers are attached, so no row can arrive without one.
  show_list(d, DownloadList::repack);
  tk::run_window(d->window);
}

}  // namespace brisklet
