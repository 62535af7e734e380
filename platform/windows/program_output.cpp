/*
 * Runs a program without a console window and returns what it writes, up to a byte limit and
 * within a time limit. The output comes through a pipe read on the calling thread, while a watcher
 * thread ends the program when the time is up. Once reading stops for whatever reason, the program
 * is ended and waited for. An empty result can mean a failed start as well as no output.
 */
#include "platform/program_output.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/windows/child_process.h"

namespace brisklet {
namespace {

// Ends the program when the time is up; a read then waiting on the pipe
// is cancelled, should something else still hold its other end.
class Deadline {
 public:
  Deadline(HANDLE process, int timeout_ms) : process_(process) {
    // GetCurrentThread gives a pseudo handle that means whichever thread uses it, so the watcher
    // needs a real one; the object must therefore be built on the thread that reads.
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &reader_, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    watch_ = std::thread([this, timeout_ms] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (woken_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return over_; })) return;
      TerminateProcess(process_, 1);
      if (reader_) CancelSynchronousIo(reader_);
    });
  }
  ~Deadline() {
    {
      // Set under the mutex, so the wake-up cannot fall between the watcher's check of over_ and
      // its wait.
      std::lock_guard<std::mutex> lock(mutex_);
      over_ = true;
    }
    woken_.notify_one();
    watch_.join();
    if (reader_) CloseHandle(reader_);
  }

 private:
  HANDLE process_;
  HANDLE reader_ = nullptr;
  std::mutex mutex_;
  std::condition_variable woken_;
  bool over_ = false;
  std::thread watch_;
};

HANDLE open_null(SECURITY_ATTRIBUTES& inherit, DWORD access) {
  return CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
}

std::string read_until(HANDLE pipe, HANDLE process, int timeout_ms, size_t most_bytes) {
  const Deadline deadline(process, timeout_ms);
  std::string out;
  for (char buffer[4096]; out.size() < most_bytes;) {
    DWORD n = 0;
    if (!ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) || n == 0) break;
    out.append(buffer, n);
  }
  // The last read may overshoot: with a limit of 5000, two full reads give 8192 bytes, cut here to
  // 5000.
  return out.substr(0, std::min(out.size(), most_bytes));
}

}  // namespace

std::string program_output(const std::vector<std::string>& argv, int timeout_ms, size_t most_bytes, bool with_errors) {
  if (argv.empty()) return {};
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read_end = nullptr, write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherit, 0)) return {};
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  const HANDLE input = open_null(inherit, GENERIC_READ);
  const HANDLE errors = with_errors ? write_end : open_null(inherit, GENERIC_WRITE);
  ChildStart how;
  how.flags = CREATE_NO_WINDOW;  // a console program probed shows no console
  how.input = input, how.output = write_end, how.errors = errors, how.inherited = true;
  const HANDLE process =
      input != INVALID_HANDLE_VALUE && errors != INVALID_HANDLE_VALUE ? start_child(argv, how) : nullptr;
  CloseHandle(write_end);  // the program's copy is the pipe's last writer now
  if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
  // With errors joined to the output, this handle is write_end, which is already closed.
  if (!with_errors && errors != INVALID_HANDLE_VALUE) CloseHandle(errors);
  std::string out = process ? read_until(read_end, process, timeout_ms, most_bytes) : std::string();
  CloseHandle(read_end);
  if (process) {
    TerminateProcess(process, 1);  // harmless when it has ended; ends one that hangs
    WaitForSingleObject(process, INFINITE);
    CloseHandle(process);
  }
  return out;
}

}  // namespace brisklet
