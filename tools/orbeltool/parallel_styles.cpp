/*
 * Runs work over transition styles, either in this process or in forked workers. Each worker takes
 * every count-th style and reports each one over one shared pipe. The parent reads the pipe until
 * every write end is closed, calling done() for each "+" line and keeping the first "!" message.
 * It then reaps all workers and checks that every style was reported.
 */
#include "parallel_styles.h"

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

namespace orbeltool {

namespace {

// A worker reports each style on the shared pipe as one line, written with
// one write() of at most PIPE_BUF bytes so lines of workers never mix:
// "+" when it is done, "!message" when it failed (the worker then ends).
constexpr size_t kMaxLine = 512;

// The text is cut to kMaxLine - 1 bytes before the newline is added, so each line is at most
// kMaxLine bytes. Newlines inside the message become blanks, so one report stays one line. A write
// error other than EINTR drops the rest of the line.
void Report(int fd, const std::string& line) {
  std::string text = line.substr(0, kMaxLine - 1);
  std::replace(text.begin(), text.end(), '\n', ' ');
  text += '\n';
  for (size_t at = 0; at < text.size();) {
    const ssize_t n = write(fd, text.data() + at, text.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    at += static_cast<size_t>(n);
  }
}

// Worker k takes styles k, k + stride, k + 2·stride, and so on: with 10 styles and 3 workers,
// worker 1 runs styles 1, 4 and 7. It stops at its first failure, and its later styles go
// unreported.
[[noreturn]] void RunWorker(int fd, const std::vector<orbel::TShowStyle>& styles, size_t first,
                            size_t stride,
                            const std::function<orbel::Result<void>(orbel::TShowStyle)>& work) {
  int code = 0;
  try {
    for (size_t i = first; i < styles.size(); i += stride) {
      if (orbel::Result<void> r = work(styles[i]); !r) {
        Report(fd, "!" + r.Message());
        code = 1;
        break;
      }
      Report(fd, "+");
    }
  } catch (const std::exception& e) {
    Report(fd, std::string("!") + e.what());
    code = 1;
  }
  // No exit handlers: they belong to the parent.
  _exit(code);
}

// Runs the styles one after another. It stops at the first failure and turns an exception into an
// Error.
orbel::Result<void> InThisProcess(const std::vector<orbel::TShowStyle>& styles,
                                  const std::function<orbel::Result<void>(orbel::TShowStyle)>& work,
                                  const std::function<void()>& done) {
  try {
    for (const orbel::TShowStyle style : styles) {
      if (orbel::Result<void> r = work(style); !r) return r;
      done();
    }
  } catch (const std::exception& e) {
    return orbel::Error{e.what()};
  }
  return orbel::Success();
}

}  // namespace

int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // If the affinity cannot be read, 1 is returned.
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return std::max(1, CPU_COUNT(&set));
}

orbel::Result<void> ForEachStyle(const std::vector<orbel::TShowStyle>& styles, int processes,
                                 const std::function<orbel::Result<void>(orbel::TShowStyle)>& work,
                                 const std::function<void()>& done) {
  // processes below 1 counts as 1, and there are never more workers than styles; with one worker
  // or none, the styles run here.
  const size_t count = std::min<size_t>(static_cast<size_t>(std::max(processes, 1)), styles.size());
  if (count <= 1) return InThisProcess(styles, work, done);

  int fds[2];
  // If no pipe can be made, the styles still run, in this process.
  if (pipe(fds) != 0) return InThisProcess(styles, work, done);
  // Flushing before fork keeps buffered output from being written once by the parent and again by
  // each child.
  std::cout.flush();
  std::cerr.flush();
  std::vector<pid_t> workers;
  for (size_t k = 0; k < count; ++k) {
    const pid_t pid = fork();
    if (pid == 0) {
      // The child closes the read end, and RunWorker never returns.
      close(fds[0]);
      RunWorker(fds[1], styles, k, count, work);
    }
    // A failed fork leaves one worker fewer. That worker's styles go unreported, which the count
    // at the end catches.
    if (pid > 0) workers.push_back(pid);
  }
  // The parent must close its write end, or read would never see end of file after the workers
  // exit.
  close(fds[1]);

  std::optional<orbel::Error> failure;
  if (workers.empty()) failure = orbel::Error{"cannot start a rendering process"};
  size_t finished = 0;
  std::string pending;
  char buffer[1024];
  for (;;) {
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pending.append(buffer, static_cast<size_t>(n));
    // A read can stop in the middle of a line, so bytes collect in pending and each complete line
    // is handled and then erased. Only the first failure message is kept.
    for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
      if (pending[0] == '+') {
        ++finished;
        done();
      } else if (!failure) {
        failure = orbel::Error{pending.substr(1, end - 1)};
      }
    }
  }
  close(fds[0]);
  for (const pid_t pid : workers) {
    int status = 0;
    // Every worker is reaped, even after a failure, and waitpid is retried when a signal
    // interrupts it.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (failure) return *failure;
  // Fewer workers than asked for, or one that died without a word.
  if (finished != styles.size())
    return orbel::Error{"a rendering process ended before its styles were done"};
  return orbel::Success();
}

}  // namespace orbeltool
