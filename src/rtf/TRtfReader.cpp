#include "TRtfReader.h"

#include <QFile>
#include <QFileInfo>

// Placeholder until the real reader lands: plain text in code page 1251 only.
TRichDocument LoadRichTextFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw ELoadError(TLoadErrorKind::Open, QStringLiteral("Cannot open file \"%1\". %2")
                                               .arg(QFileInfo(path).absoluteFilePath(), file.errorString()));
  }
  const QByteArray bytes = file.readAll();
  file.close();
  return ParseRichText(bytes);
}

TRichDocument ParseRichText(QByteArrayView bytes) {
  TRichDocument doc;
  QString line;
  for (char c : bytes) {
    if (c == '\n') {
      doc.AppendText(line, 0);
      doc.EndParagraph(0);
      line.clear();
    } else if (c != '\r') {
      line.append(QChar(static_cast<unsigned char>(c)));
    }
  }
  doc.AppendText(line, 0);
  doc.Finish();
  return doc;
}
