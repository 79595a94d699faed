// Prints a chapter file's text exactly as the view holds it: UTF-8, paragraphs
// separated by CR LF, cells by a tab. With --digest, prints instead a digest of
// the whole document (text and every table), one line per file, to compare two
// builds of the reader. On an error prints its message and exits 1.

#include "document/TDocumentDigest.h"
#include "file/TChapterLoader.h"

#include <QString>

#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  // The text is bytes: no CR put before each LF.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  const bool digest = argc >= 2 && std::strcmp(argv[1], "--digest") == 0;
  if (argc != 2 && !digest) {
    std::fputs("usage: rtf2text FILE | rtf2text --digest FILE...\n", stderr);
    return 2;
  }
  if (digest) {
    int status = 0;
    for (int i = 2; i < argc; ++i) {
      try {
        const TRichDocument doc = LoadRichTextFile(QString::fromLocal8Bit(argv[i]));
        std::printf("%016llx %s\n", static_cast<unsigned long long>(TDocumentDigest::Of(doc)), argv[i]);
      } catch (const ELoadError& error) {
        std::printf("error %s: %s\n", argv[i], error.Message.toLocal8Bit().constData());
        status = 1;
      }
    }
    return status;
  }
  try {
    const TRichDocument doc = LoadRichTextFile(QString::fromLocal8Bit(argv[1]));
    // A picture's object character is no text to print.
    const QByteArray text = QString(doc.Text()).remove(QChar(kObjectChar)).toUtf8();
    if (std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout) !=
        static_cast<std::size_t>(text.size()))
      return 1;
    return std::fflush(stdout) == 0 ? 0 : 1;
  } catch (const ELoadError& error) {
    std::fprintf(stderr, "%s\n", error.Message.toLocal8Bit().constData());
    return 1;
  }
}
