/*
 * Runs the HTTP fetch functions against a local server and checks both the answers and the
 * requests that reached it. The fixture serves three small files and an echo address; query words
 * such as `delay` or `trickle` make the server answer late or slowly. A failed fetch gives an
 * empty string, just as an empty file does, so some failure tests also check the time taken or
 * repeat the fetch in a form that succeeds.
 */
#include "downloads/http_fetch.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>

#include "downloads/curl_session.h"
#include "net_test_support.h"

using namespace brisklet;

namespace {

const char* const accept_line =
    "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, application/vnd.ms-excel, "
    "application/vnd.ms-powerpoint, application/msword, */*";

class HttpFetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    served.add("answer.txt", "1.2.3|http://x/y");
    // The length is given because the literal holds a zero byte; without it the string would end
    // after "ab".
    served.add("zero.bin", std::string("ab\0cd", 5));
    served.add("empty.txt", "");
    served.server.post("/echo",
                       [](const httplib::Request& q, httplib::Response& r) { r.set_content(q.body, "text/plain"); });
    ASSERT_NE(served.server.start(), 0);
  }
  test::ServedFolder served;
};

}  // namespace

TEST_F(HttpFetchTest, GetSendsTheFixedHeaderLines) {
  const std::string url = served.url("/answer.txt");
  EXPECT_EQ(HttpFetch(url), "1.2.3|http://x/y");
  auto received = served.server.requests().back();
  EXPECT_EQ(received.method, "GET");
  EXPECT_EQ(received.target, "/answer.txt");
  EXPECT_EQ(received.header("User-Agent"), "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)");
  EXPECT_EQ(received.header("Accept"), accept_line);
  EXPECT_EQ(received.header("Referer"), url);
  EXPECT_EQ(received.header("Accept-Language"), "zh-cn");
  EXPECT_EQ(received.count("Accept-Encoding"), 0);
  EXPECT_EQ(received.count("Content-Type"), 0);
}

// `extra_headers` works both ways: its lines are sent, and missing ones are appended to the
// caller's string. The lower-case `referer` counts as present, so no second one is added.
TEST_F(HttpFetchTest, CallerHeadersAreKeptAndCompleted) {
  std::string headers = "referer: http://elsewhere/\r\nX-Test: 1\r\n";
  HttpOptions options;
  options.extra_headers = &headers;
  HttpFetch(served.url("/answer.txt"), options);
  auto received = served.server.requests().back();
  EXPECT_EQ(received.count("Referer"), 1);
  EXPECT_EQ(received.header("Referer"), "http://elsewhere/");
  EXPECT_EQ(received.header("X-Test"), "1");
  // The caller sees the completed text.
  EXPECT_EQ(headers, std::string("referer: http://elsewhere/\r\nX-Test: 1\r\nAccept: ") + accept_line +
                         "\r\nAccept-Language: zh-cn\r\n");
}

TEST_F(HttpFetchTest, PostInAnyCaseSendsTheBodyWithItsLines) {
  HttpOptions options;
  options.method = "post";
  // In UTF-8 this is 3000 + 6 + 3 = 3009 bytes, and Content-Length must count bytes, not
  // characters.
  options.body = std::string(3000, 'x') + "&name=值";
  EXPECT_EQ(HttpFetch(served.url("/echo"), options), options.body);
  auto received = served.server.requests().back();
  EXPECT_EQ(received.method, "POST");
  EXPECT_EQ(received.body, options.body);
  EXPECT_EQ(received.header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(received.header("Content-Length"), std::to_string(options.body.size()));
  // libcurl can add an `Expect: 100-continue` line to larger posts by itself; none may go out.
  EXPECT_EQ(received.count("Expect"), 0);

  // Both values fall back to GET, although `options.body` is still set.
  for (const char* method : {"PUT", ""}) {
    options.method = method;
    HttpFetch(served.url("/answer.txt"), options);
    EXPECT_EQ(served.server.requests().back().method, "GET") << method;
  }
}

TEST_F(HttpFetchTest, BodiesAsTextAndAsBytes) {
  // The text form ends at the first zero byte, the byte form keeps all five.
  EXPECT_EQ(HttpFetch(served.url("/zero.bin")), "ab");
  EXPECT_EQ(HttpFetchBytes(served.url("/zero.bin")), std::string("ab\0cd", 5));
  EXPECT_EQ(HttpFetch(served.url("/empty.txt")), "");
  // An error page is an answer like any other.
  EXPECT_EQ(HttpFetch(served.url("/answer.txt?status=404")), "<html><body>error 404</body></html>");
  std::string response_headers;
  HttpOptions options;
  options.response_headers = &response_headers;
  HttpFetch(served.url("/redirect?to=/answer.txt"), options);
  // `rfind` with position 0 tests for a prefix: the headers must start with the final answer's
  // status line, not the redirect's.
  EXPECT_EQ(response_headers.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << response_headers;
  EXPECT_EQ(HttpFetch(served.url("/redirect?to=/answer.txt")), "1.2.3|http://x/y");
}

TEST_F(HttpFetchTest, UnreachableAndSilentServersGiveEmptyAnswers) {
  EXPECT_EQ(HttpFetch("http://127.0.0.1:" + std::to_string(test::closed_port()) + "/x"), "");
  // The time-outs apply beyond this test, so they are put back at the end. The checks in between
  // are EXPECTs, which do not leave the test early and skip that.
  const HttpTimeouts usual = http_timeouts();
  set_http_timeouts({500, 2});
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(HttpFetch(served.url("/answer.txt?delay=4000")), "");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3900));  // cut by the stall time-out
  // A slow answer that keeps moving is not cut.
  served.add("big.bin", test::random_bytes(4 * 16384));
  EXPECT_EQ(HttpFetchBytes(served.url("/big.bin?slow=250")).size(), 4u * 16384);
  set_http_timeouts(usual);
}

TEST_F(HttpFetchTest, EndlessAndTricklingAnswersGiveNothing) {
  EXPECT_EQ(HttpFetchBytes(served.url("/answer.txt?endless=1")), "");  // stopped at the usual limit
  HttpOptions quick;
  quick.limits = {1 * mib, 0, 100, 1000};
  // Sent whole, the 16 bytes would take 16 seconds.
  EXPECT_EQ(HttpFetch(served.url("/answer.txt?trickle=1"), quick), "");
  // The same limits let a prompt answer through, so the empty result above comes from slowness,
  // and bytes that had already arrived are not returned.
  EXPECT_EQ(HttpFetch(served.url("/answer.txt"), quick), "1.2.3|http://x/y");
}

TEST_F(HttpFetchTest, ManyThreadsAtOnce) {
  std::vector<std::thread> threads;
  std::atomic<int> right{0};
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&] {
      for (int n = 0; n < 10; ++n) right += HttpFetch(served.url("/answer.txt")) == "1.2.3|http://x/y";
    });
  // Joining first makes `right` final: 8 threads of 10 fetches give 80 only when each answer
  // matched.
  for (auto& t : threads) t.join();
  EXPECT_EQ(right, 80);
}
