/*
 * Decodes through Qt's converter, chosen by name alone, and gives U+FFFD for any result that is
 * not exactly one UTF-16 unit, a surrogate pair included.
 */
#include "codepage/TSystemDecoder.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

class TSystemDecoder::TState {
public:
  // Stateless, so an incomplete character in one call cannot join the next call's bytes.
  explicit TState(const char* name) : Decoder(name, QStringConverter::Flag::Stateless) {}
  QStringDecoder Decoder;
};

TSystemDecoder::TSystemDecoder(std::int32_t /*number*/, const char* name) : FState(std::make_unique<TState>(name)) {}

TSystemDecoder::~TSystemDecoder() = default;

bool TSystemDecoder::IsValid() const { return FState->Decoder.isValid(); }

char16_t TSystemDecoder::DecodeOne(const char* bytes, qsizetype length) {
  const QString text = FState->Decoder.decode(QByteArrayView(bytes, length));
  return text.size() == 1 ? text.at(0).unicode() : char16_t(0xFFFD);
}
