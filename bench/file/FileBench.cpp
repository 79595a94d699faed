// What copying a chapter into memory of our own costs against mapping it, as
// the loader once did, in the same run on the same file (in the page cache):
// each way takes the bytes and sums them once, as the reader goes over each
// byte. Beside them, a copy into memory from malloc (faulted in 4 KB pages),
// and the whole load, which the copy's extra time is a share of.
//
//   tom3_file_bench CHAPTER.rtf [--repeat N]
//
// Reports one table row per figure (BenchReport.h); the best of N runs each.

#include "BenchReport.h"
#include "file/TChapterFile.h"
#include "file/TChapterLoader.h"

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every way must read the same bytes: a sum of them, 8 at a time, compared
// at the end so that none of the passes can be left out.
std::uint64_t Sum(const char* data, std::int64_t size) {
  std::uint64_t sum = 0;
  std::int64_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + i, 8);
    sum += word;
  }
  for (; i < size; ++i) sum += static_cast<unsigned char>(data[i]);
  return sum;
}

// The former loader: mapped read-only with its pages asked for at once.
std::uint64_t Mapped(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) std::exit(1);
  const auto size = static_cast<std::size_t>(info.st_size);
  void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (mapped == MAP_FAILED || ::fstat(fd, &info) != 0) std::exit(1);
  ::madvise(mapped, size, MADV_SEQUENTIAL);
  const std::uint64_t sum = Sum(static_cast<const char*>(mapped), info.st_size);
  ::munmap(mapped, size);
  ::close(fd);
  return sum;
}

// The loader now.
std::uint64_t Copied(const char* path) {
  TChapterFile file(QString::fromLocal8Bit(path));
  TChapterBytes bytes;
  if (file.ReadAll(INT64_MAX, bytes) != TChapterRead::Whole) std::exit(1);
  file.Close();
  return Sum(bytes.Data(), bytes.Size());
}

// A plain copy into memory from malloc.
std::uint64_t CopiedToMalloc(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) std::exit(1);
  char* data = static_cast<char*>(std::malloc(static_cast<std::size_t>(std::max<off_t>(info.st_size, 1))));
  if (data == nullptr) std::exit(1);
  std::int64_t offset = 0;
  while (offset < info.st_size) {
    const ssize_t n = ::read(fd, data + offset, static_cast<std::size_t>(info.st_size - offset));
    if (n <= 0) std::exit(1);
    offset += n;
  }
  ::close(fd);
  const std::uint64_t sum = Sum(data, offset);
  std::free(data);
  return sum;
}

double BestMs(int repeat, const std::function<void()>& work) {
  double best = 1e300;
  for (int i = 0; i < repeat; ++i) {
    QElapsedTimer timer;
    timer.start();
    work();
    best = std::min(best, static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: tom3_file_bench FILE [--repeat N]\n", stderr);
    return 2;
  }
  const char* path = argv[1];
  int repeat = 5;
  for (int i = 2; i + 1 < argc; ++i)
    if (!std::strcmp(argv[i], "--repeat")) repeat = std::max(1, std::atoi(argv[++i]));
  // More runs of the quick ways: a few milliseconds each.
  const int quick = std::max(5, repeat * 3);
  std::uint64_t sums[3] = {};
  double mapped = 1e300, copied = 1e300, copiedToMalloc = 1e300;
  // Taking turns, so that neither way has the machine to itself.
  for (int i = 0; i < quick; ++i) {
    mapped = std::min(mapped, BestMs(1, [&] { sums[0] = Mapped(path); }));
    copied = std::min(copied, BestMs(1, [&] { sums[1] = Copied(path); }));
    copiedToMalloc = std::min(copiedToMalloc, BestMs(1, [&] { sums[2] = CopiedToMalloc(path); }));
  }
  if (sums[0] != sums[1] || sums[0] != sums[2]) {
    std::fputs("tom3_file_bench: the ways read different bytes\n", stderr);
    return 1;
  }
  std::size_t characters = 0;
  const double load = BestMs(repeat, [&] {
    try {
      characters += static_cast<std::size_t>(LoadRichTextFile(QString::fromLocal8Bit(path)).Text().size());
    } catch (const ELoadError& error) {
      std::fprintf(stderr, "%s\n", error.Message.toLocal8Bit().constData());
      std::exit(1);
    }
  });
  if (characters == 0) return 1;
  PrintFigure("chapter bytes, mapped (former loader)", mapped, "ms");
  PrintFigure("chapter bytes, copied (loader)", copied, "ms");
  PrintFigure("chapter bytes, copied to malloc", copiedToMalloc, "ms");
  PrintFigure("chapter bytes, copied / mapped", copied / mapped, "x");
  PrintFigure("chapter bytes, copied to malloc / mapped", copiedToMalloc / mapped, "x");
  PrintFigure("chapter load, whole", load, "ms");
  PrintFigure("chapter load, copy's extra time / whole load", (copied - mapped) / load, "x");
  return 0;
}
