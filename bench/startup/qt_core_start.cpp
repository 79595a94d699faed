// Starts, makes one string through Qt Core and exits: what any program built on the
// shared Qt Core pays before it reads a byte (the dynamic loader binding Qt Core and
// the libraries it needs). bench/run times it as a whole process beside rtf2text and
// unrtf, so the rtf2text ratios can be read against the best a Qt Core program can do.

#include <QString>

#include <cstdio>

int main(int argc, char**) {
  const QString text = QString::number(argc);
  return std::fputs(text.toUtf8().constData(), stdout) < 0 ? 1 : 0;
}
