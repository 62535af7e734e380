/*
 * Answers requests from added routes first and from one folder's files after them, and distorts
 * the answers as the query asks. A request meets the pre-routing hook, which records it and waits
 * out the delay, then with_faults(), which either replaces the answer or runs the handler and may
 * resend its body through send_body(). serve_file() hands its files to send_body() directly.
 * Server threads and callers share the request record, so lock_ guards it. Routes must be added
 * before start(), which registers the catch-all file route last.
 */
#include "dev_server.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "base/ascii_case.h"

namespace brisklet::dev {
namespace {

// Both the largest step and the size of the buffer in send_body(), so a step may never exceed it.
constexpr size_t chunk = 16384;

// The fallback stands in for an absent parameter; one that is present without a number gives 0, as
// atoi() does.
int query_number(const httplib::Request& request, const char* name, int fallback) {
  return request.has_param(name) ? std::atoi(request.get_param_value(name).c_str()) : fallback;
}

// Pages and their style sheets as a browser expects them; anything else as plain bytes.
const char* content_type(const std::filesystem::path& file) {
  // Compared with its case as it stands: "page.HTML" goes out as plain bytes.
  const std::string extension = file.extension().string();
  if (extension == ".html") return "text/html; charset=utf-8";
  if (extension == ".css") return "text/css";
  return "application/octet-stream";
}

void pause_ms(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Copies up to n bytes of the body from `offset` on into the buffer; the count.
using BodyReader = std::function<size_t(size_t offset, char* buffer, size_t n)>;

// An endless body still ends here, so that no test leaves a thread behind.
constexpr size_t endless_limit = 256u << 20;
// Looked at between blocks, so a write that waits for a slow client can overrun it.
constexpr auto endless_time = std::chrono::seconds(60);

void send_endless(httplib::Response& response) {
  // The lambda is mutable because it keeps this answer's count and start time between calls. The
  // size limit falls on a block's end: 256 MB is 16384 blocks of 16384 bytes, and the call after
  // the last one finds the limit reached and ends the body.
  response.set_chunked_content_provider(
      "application/octet-stream",
      [sent = size_t(0), start = std::chrono::steady_clock::now()](size_t, httplib::DataSink& sink) mutable {
        static const std::string block(chunk, 'e');
        if (sent >= endless_limit || std::chrono::steady_clock::now() - start > endless_time) {
          sink.done();
          return true;
        }
        sent += block.size();
        return sink.write(block.data(), block.size());
      });
}

// Sends `size` bytes of a body, shaped by the faults the query asks for.
void send_body(const httplib::Request& request, httplib::Response& response, size_t size, BodyReader read,
               const std::string& type, std::function<void()> release = {}) {
  if (request.has_param("endless")) return send_endless(response);
  const bool trickle = request.has_param("trickle");
  // A cut beyond the body's size changes nothing, since the smaller of the two counts.
  const size_t end = std::min(size, request.has_param("cut") ? size_t(query_number(request, "cut", 0)) : size);
  const size_t step = trickle ? 1 : chunk;
  // A trickle sets its own pause of a second, so "slow" has no effect beside it.
  const int pause = trickle ? 1000 : query_number(request, "slow", 0);
  // Sends bytes from `offset` on, at most up to the cut, a step at a time.
  auto send_from = [read, end, step, pause](size_t offset, httplib::DataSink& sink) {
    // Returning false makes the library give up the connection. With a known length of 50000 and
    // cut=20000, the calls send 16384 and 3616 bytes, then this test fails at offset 20000 while
    // the client still waits for 30000 more.
    if (offset >= end) return false;
    pause_ms(pause);
    char buffer[chunk];
    size_t n = read(offset, buffer, std::min(step, end - offset));
    return n > 0 && sink.write(buffer, n);
  };
  // Runs after success and failure alike, so the file is closed even when the client leaves early.
  auto done = [release](bool) {
    if (release) release();
  };
  // A chunked provider gets no usable offset for the body, so the lambda counts its own and must
  // call done() to mark the end.
  if (trickle || request.has_param("nolength")) {
    response.set_chunked_content_provider(
        type,
        [send_from, size, step, offset = size_t(0)](size_t, httplib::DataSink& sink) mutable {
          if (offset >= size) {
            sink.done();
            return true;
          }
          bool ok = send_from(offset, sink);
          offset += std::min(step, size - offset);
          return ok;
        },
        done);
  } else {
    // Announces the full size, not the cut one; the library advances the offset by what was
    // written.
    response.set_content_provider(
        size, type, [send_from](size_t offset, size_t, httplib::DataSink& sink) { return send_from(offset, sink); },
        done);
  }
}

// Names the faults that send_body() carries out. A new one must be added in both places, or routes
// with a plain body will ignore it.
bool shapes_body(const httplib::Request& request) {
  for (const char* fault : {"nolength", "cut", "slow", "trickle", "endless"})
    if (request.has_param(fault)) return true;
  return false;
}

// The faults of the query around a route's own answer.
DevServer::Handler with_faults(DevServer::Handler handler) {
  return [handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
    // Checked before "status", so it wins when both are given; in either case the handler does not
    // run.
    if (request.has_param("forbidden")) {
      response.status = 403;
      response.set_content(R"({"error":"ForbiddenOperationException","errorMessage":"Invalid accessToken"})",
                           "application/json");
      return;
    }
    if (request.has_param("status")) {
      response.status = query_number(request, "status", 500);
      response.set_content("<html><body>error " + std::to_string(response.status) + "</body></html>", "text/html");
      return;
    }
    handler(request, response);
    // serve_file() leaves response.body empty when it sends a file, as send_body() has already
    // shaped that answer. Its 404 text does have a body and is shaped here.
    if (!shapes_body(request) || response.body.empty()) return;
    // The provider runs after this handler has returned, so the bytes move into shared storage
    // that the reader lambda keeps alive.
    auto body = std::make_shared<std::string>(std::move(response.body));
    response.body.clear();
    const std::string type = response.get_header_value("Content-Type");
    // The content provider sets the type again; the old header goes first so that it is not sent
    // twice.
    response.headers.erase("Content-Type");
    send_body(
        request, response, body->size(),
        [body](size_t offset, char* buffer, size_t n) { return body->copy(buffer, n, offset); }, type);
  };
}

}  // namespace

std::string ReceivedRequest::header(const std::string& name) const {
  for (const auto& [k, v] : headers)
    if (equal_ignoring_case(k, name)) return v;
  return {};
}

// Counts repeated headers one by one, where header() stops at the first match.
int ReceivedRequest::count(const std::string& name) const {
  return int(
      std::count_if(headers.begin(), headers.end(), [&](const auto& h) { return equal_ignoring_case(h.first, name); }));
}

DevServer::DevServer(std::string root_folder) : root_(std::move(root_folder)), server_(new httplib::Server) {
  server_->set_keep_alive_max_count(1000);
  // A kept-alive connection holds its thread; enough threads for every peer
  // that the tests and benchmarks run at once.
  server_->new_task_queue = [] { return new httplib::ThreadPool(96); };
  server_->set_tcp_nodelay(true);  // headers and body go out in separate writes
  // Runs before a route is chosen, so requests that end in a 404 or a fault are recorded too. A
  // POST body has not been read yet at this point.
  server_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
    ReceivedRequest r{request.method, request.target, {}, request.body};
    for (const auto& [k, v] : request.headers) r.headers.emplace_back(k, v);
    {
      std::lock_guard guard(lock_);
      requests_.push_back(std::move(r));
    }
    // Waits after the lock is released, so that a delayed answer does not hold up the recording of
    // others.
    pause_ms(query_number(request, "delay", answer_delay_ms_));
    return httplib::Server::HandlerResponse::Unhandled;
  });
}

DevServer::~DevServer() { stop(); }

void DevServer::get(const std::string& pattern, Handler handler) {
  server_->Get(pattern, with_faults(std::move(handler)));
}
void DevServer::post(const std::string& pattern, Handler handler) {
  // The body is read after the request was recorded; it is added here.
  server_->Post(pattern,
                [this, handler = with_faults(std::move(handler))](const httplib::Request& q, httplib::Response& r) {
                  {
                    std::lock_guard guard(lock_);
                    // Searches from the newest request back, as earlier ones may have the same
                    // method and target; an empty body marks a record not yet filled.
                    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it)
                      if (it->method == q.method && it->target == q.target && it->body.empty()) {
                        it->body = q.body;
                        break;
                      }
                  }
                  handler(q, r);
                });
}

int DevServer::start(int port) {
  server_->Get("/redirect", [](const httplib::Request& request, httplib::Response& response) {
    response.set_redirect(request.get_param_value("to"));
  });
  // The library tries patterns in the order they were added, so a ".*" placed earlier would hide
  // the routes after it.
  server_->Get(".*", with_faults([this](const httplib::Request& q, httplib::Response& r) { serve_file(q, r); }));
  port_ = port ? (server_->bind_to_port("127.0.0.1", port) ? port : 0) : server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) return port_ = 0;
  // Waiting until the server runs lets callers connect at once, and lets a stop() that follows
  // directly take effect before it joins the thread.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return port_;
}

void DevServer::stop() {
  // Makes a second stop(), or one without a successful start(), do nothing; the destructor relies
  // on this.
  if (!thread_.joinable()) return;
  server_->stop();
  thread_.join();
}

std::string DevServer::base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

// Returns a copy, so the caller can read it while new requests arrive.
std::vector<ReceivedRequest> DevServer::requests() const {
  std::lock_guard guard(lock_);
  return requests_;
}

void DevServer::clear_requests() {
  std::lock_guard guard(lock_);
  requests_.clear();
}

void DevServer::serve_file(const httplib::Request& request, httplib::Response& response) {
  namespace fs = std::filesystem;
  const fs::path root = fs::weakly_canonical(root_);
  // relative_path() drops the leading "/"; joined with an absolute path, root would be replaced
  // altogether.
  fs::path file = fs::weakly_canonical(root / fs::path(request.path).relative_path());
  std::error_code ec;
  if (fs::is_directory(file, ec)) file /= "index.html";  // a folder's address shows its page
  if (file.string().rfind(root.string(), 0) != 0 || !fs::is_regular_file(file, ec)) {
    response.status = 404;
    response.set_content("not found", "text/plain");
    return;
  }
  // One answer reads its file in order, one piece at a time.
  auto in = std::make_shared<std::ifstream>(file, std::ios::binary);
  send_body(
      request, response, fs::file_size(file, ec),
      [in](size_t offset, char* buffer, size_t n) {
        // A read that came up short leaves the stream failed, and seekg() would then not move.
        in->clear();
        in->seekg(std::streamoff(offset));
        in->read(buffer, std::streamsize(n));
        return size_t(in->gcount());
      },
      content_type(file), [in] { in->close(); });
}

}  // namespace brisklet::dev
