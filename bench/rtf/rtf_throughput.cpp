// Reading throughput and memory of the RTF reader on one file, with the same
// file converted by unrtf and pandoc in the same run as the baseline.
//
//   rtf_throughput FILE [--repeat N] [--no-compare] [--tool-timeout SECONDS]
//
// Reports (BenchReport.h) MB/s (best of N reads, one core), the peak resident memory the read
// added per byte of the file (document included), the time of a one-pass byte
// histogram of the same file (the floor of any reader that looks at every
// byte), its throughput and the reader's time as a multiple of it, and the time of each
// installed converter and our speed-up over it. A converter is stopped after
// --tool-timeout seconds, past 4 GB of memory, or once it is slower than the
// fastest one before it.

#include "BenchReport.h"
#include "file/TChapterLoader.h"

#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using TClock = std::chrono::steady_clock;

long ProcessRssKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return 0;
}

// A converter is stopped past this much memory: pandoc on the largest
// chapters would otherwise take a good part of the machine.
constexpr long kToolMemoryLimitKb = 4L << 20;

long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

bool ToolExists(const char* name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string dirs(path);
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = dirs.find(':', start);
    const std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

// Runs a converter with its output sent to /dev/null; the elapsed seconds, or
// nothing when it failed or ran past the timeout (then killed).
std::optional<double> TimeTool(const std::vector<std::string>& args, double timeout, bool& timedOut) {
  timedOut = false;
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const auto started = TClock::now();
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return std::nullopt;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::duration<double>(TClock::now() - started).count() > timeout ||
        ProcessRssKb(pid) > kToolMemoryLimitKb) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      timedOut = true;
      return std::chrono::duration<double>(TClock::now() - started).count();
    }
    usleep(5000);
  }
  const double seconds = std::chrono::duration<double>(TClock::now() - started).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return seconds;
}

// What one pass of the byte histogram found: the bytes it counted and the sum of
// their values. main checks the one and prints the other, so that the optimiser
// has to keep the pass (without them it drops the loop and times the mapping alone).
struct THistogram {
  double Seconds = -1;
  std::uint64_t Bytes = 0;
  std::uint64_t ByteSum = 0;
};

// The floor of any reader that looks at every byte: the file mapped as the
// loader maps it and one pass that counts each byte value. Seconds negative
// when the file cannot be mapped.
THistogram Histogram(const std::string& file) {
  THistogram result;
  const auto started = TClock::now();
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return result;
  struct stat info {};
  fstat(fd, &info);
  const std::size_t size = static_cast<std::size_t>(info.st_size);
  void* mapped = size > 0 ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0) : nullptr;
  close(fd);
  if (mapped == MAP_FAILED) return result;
  // Four tables, so that runs of one byte value do not wait on one counter.
  std::uint64_t counts[4][256] = {};
  const auto* p = static_cast<const unsigned char*>(mapped);
  std::size_t i = 0;
  for (; i + 4 <= size; i += 4) {
    ++counts[0][p[i]];
    ++counts[1][p[i + 1]];
    ++counts[2][p[i + 2]];
    ++counts[3][p[i + 3]];
  }
  for (; i < size; ++i) ++counts[0][p[i]];
  if (mapped != nullptr) munmap(mapped, size);
  for (int b = 0; b < 256; ++b) {
    const std::uint64_t count = counts[0][b] + counts[1][b] + counts[2][b] + counts[3][b];
    result.Bytes += count;
    result.ByteSum += count * static_cast<std::uint64_t>(b);
  }
  result.Seconds = std::chrono::duration<double>(TClock::now() - started).count();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: rtf_throughput FILE [--repeat N] [--no-compare] [--tool-timeout SECONDS]\n", stderr);
    return 2;
  }
  const std::string file = argv[1];
  int repeat = 5;
  bool compare = true;
  double toolTimeout = 300;
  for (int i = 2; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--repeat") && i + 1 < argc) repeat = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--no-compare")) compare = false;
    else if (!std::strcmp(argv[i], "--tool-timeout") && i + 1 < argc) toolTimeout = std::atof(argv[++i]);
  }
  struct stat info {};
  if (stat(file.c_str(), &info) != 0) {
    std::perror(file.c_str());
    return 1;
  }
  const double megabytes = static_cast<double>(info.st_size) / 1e6;

  // The first read measures memory: the peak it adds over what the process
  // held before, per byte of the file.
  const long rssBefore = ProcessRssKb(getpid());
  std::size_t characters = 0;
  try {
    const TRichDocument doc = LoadRichTextFile(QString::fromStdString(file));
    characters = static_cast<std::size_t>(doc.Text().size());
  } catch (const ELoadError& error) {
    std::fprintf(stderr, "%s\n", error.Message.toLocal8Bit().constData());
    return 1;
  }
  const double bytesPerByte = static_cast<double>(PeakRssKb() - rssBefore) * 1024.0 / static_cast<double>(info.st_size);

  double best = 1e30;
  for (int i = 0; i < repeat; ++i) {
    const auto started = TClock::now();
    const TRichDocument doc = LoadRichTextFile(QString::fromStdString(file));
    const double seconds = std::chrono::duration<double>(TClock::now() - started).count();
    best = std::min(best, seconds);
    if (static_cast<std::size_t>(doc.Text().size()) != characters) return 1;
  }
  double floor = 1e30;
  for (int i = 0; i < repeat; ++i) {
    const THistogram pass = Histogram(file);
    if (pass.Seconds < 0) {
      floor = -1;
      break;
    }
    // The pass's result is used: every byte counted once, the sum shown.
    if (pass.Bytes != static_cast<std::uint64_t>(info.st_size)) {
      std::fprintf(stderr, "the byte histogram counted %llu of %lld bytes\n",
                   static_cast<unsigned long long>(pass.Bytes), static_cast<long long>(info.st_size));
      return 1;
    }
    if (i == 0) std::fprintf(stderr, "byte sum %llu\n", static_cast<unsigned long long>(pass.ByteSum));
    floor = std::min(floor, pass.Seconds);
  }
  PrintFigure("reading throughput", megabytes / best, "MB/s");
  PrintFigure("reading time", best, "s");
  PrintFigure("reader memory per file byte", bytesPerByte, "B/B");
  if (floor > 0) {
    PrintFigure("byte histogram time", floor, "s");
    PrintFigure("byte histogram throughput", megabytes / floor, "MB/s");
    PrintFigure("reading time / byte histogram time", best / floor, "x");
  }

  if (!compare) return 0;
  double fastest = 0;
  bool fastestIsBound = false;
  const struct {
    const char* Name;
    std::vector<std::string> Args;
  } tools[] = {
      {"unrtf", {"unrtf", "--text", file}},
      {"pandoc", {"pandoc", "-f", "rtf", "-t", "plain", file, "-o", "/dev/null"}},
  };
  for (const auto& tool : tools) {
    if (!ToolExists(tool.Name)) {
      std::fprintf(stderr, "%s not installed\n", tool.Name);
      continue;
    }
    // A converter slower than the fastest so far cannot change the ratio
    // against the fastest: it is stopped once it is, which also bounds the
    // memory pandoc takes on the largest chapters.
    const double limit = fastest > 0 && !fastestIsBound ? std::min(toolTimeout, fastest * 1.05 + 1) : toolTimeout;
    bool timedOut = false;
    const std::optional<double> seconds = TimeTool(tool.Args, limit, timedOut);
    if (!seconds) {
      std::fprintf(stderr, "%s failed\n", tool.Name);
      continue;
    }
    // A stopped converter's time, and so our speed-up over it, is a lower bound.
    PrintFigure((std::string(tool.Name) + " time").c_str(), *seconds, "s", timedOut);
    PrintFigure((std::string(tool.Name) + " time / reading time").c_str(), *seconds / best, "x", timedOut);
    // A stopped converter's time is a lower bound: the fastest is then known
    // only to be at least the smallest of the times.
    if (fastest == 0 || *seconds < fastest) {
      fastest = *seconds;
      fastestIsBound = timedOut;
    }
  }
  if (fastest > 0) PrintFigure("fastest converter time / reading time", fastest / best, "x", fastestIsBound);
  return 0;
}
