// Prints a chapter file's text exactly as the view holds it: UTF-8, paragraphs
// separated by CR LF, cells by a tab. On an error prints its message and exits 1.

#include "rtf/TRtfReader.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: rtf2text FILE\n", stderr);
    return 2;
  }
  try {
    const TRichDocument doc = LoadRichTextFile(QString::fromLocal8Bit(argv[1]));
    const QByteArray text = doc.Text().toUtf8();
    if (std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout) != static_cast<std::size_t>(text.size()))
      return 1;
    return std::fflush(stdout) == 0 ? 0 : 1;
  } catch (const ELoadError& error) {
    std::fprintf(stderr, "%s\n", error.Message.toLocal8Bit().constData());
    return 1;
  }
}
