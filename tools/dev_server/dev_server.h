#pragma once
// A real HTTP/1.1 server on 127.0.0.1 for the tests and the demo. It serves the
// files of one folder with keep-alive and real lengths, answers routes that a
// test adds, and injects faults when the query asks for them, on files and
// routes alike:
//   ?nolength=1   no Content-Length (chunked)
//   ?status=N     status N with a small error page
//   ?forbidden=1  403 with the authentication service's JSON error
//   ?cut=N        the full length announced, the connection closed after N bytes
//   ?slow=MS      MS of silence before each 16 KB chunk
//   ?trickle=1    one byte a second, no length announced (keep such bodies short:
//                 the answer ends with its body, or when the client leaves)
//   ?endless=1    a body without end, until the client leaves (the server
//                 gives up by itself after 256 MB or a minute)
//   ?delay=MS     MS before the answer begins (in place of the server's own
//                 delay, see set_answer_delay)
//   /redirect?to=PATH   302 to PATH
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace brisklet::dev {

struct ReceivedRequest {
  std::string method;
  std::string target;  // path and query as sent
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string header(const std::string& name) const;  // "" when absent; name without regard to case
  int count(const std::string& name) const;
};

class DevServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  explicit DevServer(std::string root_folder);
  ~DevServer();

  // Routes take precedence over files; add them before start().
  void get(const std::string& pattern, Handler handler);
  void post(const std::string& pattern, Handler handler);

  // Every answer then begins MS late, as a distant server's does.
  void set_answer_delay(int ms) { answer_delay_ms_ = ms; }

  // Listens on a free port (or `port`) of 127.0.0.1; returns the port, 0 on failure.
  int start(int port = 0);
  void stop();
  std::string base_url() const;  // "http://127.0.0.1:PORT"

  std::vector<ReceivedRequest> requests() const;
  void clear_requests();

 private:
  void serve_file(const httplib::Request& request, httplib::Response& response);

  std::string root_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<int> answer_delay_ms_{0};
  mutable std::mutex lock_;
  std::vector<ReceivedRequest> requests_;
};

}  // namespace brisklet::dev
