// Prints a chapter file's text exactly as the view holds it: UTF-8, paragraphs
// separated by CR LF, cells by a tab. With --digest, prints instead a digest of
// the whole document (text and every table), one line per file, to compare two
// builds of the reader. On an error prints its message and exits 1. Messages and
// file names are printed in UTF-8 too.

#include "document/TDocumentDigest.h"
#include "file/TChapterLoader.h"

#include <QString>
#include <QStringList>

#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#endif

namespace {

// The arguments as the system holds them. Windows hands argv over in the ANSI code
// page, which loses every character outside it; its wide command line keeps them.
QStringList Arguments(int argc, char** argv) {
  QStringList arguments;
#ifdef _WIN32
  (void)argc;
  (void)argv;
  int count = 0;
  if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
    for (int i = 0; i < count; ++i) arguments.append(QString::fromWCharArray(wide[i]));
    LocalFree(wide);
  }
#else
  for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
#endif
  return arguments;
}

QByteArray Utf8(const QString& text) { return text.toUtf8(); }

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // The text is bytes: no CR put before each LF.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  const QStringList args = Arguments(argc, argv);
  const bool digest = args.size() >= 2 && args[1] == QStringLiteral("--digest");
  if (args.size() != 2 && !digest) {
    std::fputs("usage: rtf2text FILE | rtf2text --digest FILE...\n", stderr);
    return 2;
  }
  if (digest) {
    int status = 0;
    for (qsizetype i = 2; i < args.size(); ++i) {
      try {
        const TRichDocument doc = LoadRichTextFile(args[i]);
        std::printf("%016llx %s\n", static_cast<unsigned long long>(TDocumentDigest::Of(doc)),
                    Utf8(args[i]).constData());
      } catch (const ELoadError& error) {
        std::printf("error %s: %s\n", Utf8(args[i]).constData(), Utf8(error.Message).constData());
        status = 1;
      }
    }
    return status;
  }
  try {
    const TRichDocument doc = LoadRichTextFile(args[1]);
    // A picture's object character is no text to print.
    const QByteArray text = QString(doc.Text()).remove(QChar(kObjectChar)).toUtf8();
    if (std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout) !=
        static_cast<std::size_t>(text.size()))
      return 1;
    return std::fflush(stdout) == 0 ? 0 : 1;
  } catch (const ELoadError& error) {
    std::fprintf(stderr, "%s\n", Utf8(error.Message).constData());
    return 1;
  }
}
