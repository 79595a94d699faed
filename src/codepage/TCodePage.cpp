#include "codepage/TCodePage.h"

#include "codepage/TSystemDecoder.h"

#include <map>
#include <mutex>

namespace {

// How a double-byte page tells its lead bytes.
enum class TLead : std::uint8_t {
  None,      // a single-byte page
  ShiftJis,  // 0x81-0x9F and 0xE0-0xFC
  High,      // 0x81-0xFE
};

struct TPageName {
  std::int32_t Number;
  const char* Name;  // as Qt's converter (ICU) knows it
  TLead Lead = TLead::None;
};

constexpr TPageName kPages[] = {
    {437, "ibm-437"},
    {737, "ibm-737"},
    {775, "ibm-775"},
    {850, "ibm-850"},
    {852, "ibm-852"},
    {855, "ibm-855"},
    {857, "ibm-857"},
    {860, "ibm-860"},
    {861, "ibm-861"},
    {862, "ibm-862"},
    {863, "ibm-863"},
    {864, "ibm-864"},
    {865, "ibm-865"},
    {866, "ibm-866"},
    {869, "ibm-869"},
    {874, "windows-874"},
    {932, "windows-31j", TLead::ShiftJis},
    {936, "windows-936", TLead::High},
    {949, "windows-949", TLead::High},
    {950, "windows-950", TLead::High},
    {1250, "windows-1250"},
    {1251, "windows-1251"},
    {1252, "windows-1252"},
    {1253, "windows-1253"},
    {1254, "windows-1254"},
    {1255, "windows-1255"},
    {1256, "windows-1256"},
    {1257, "windows-1257"},
    {1258, "windows-1258"},
    // The Mac pages. Japanese, Chinese and Korean are built on Shift-JIS, Big5,
    // GB 2312 and EUC-KR, decoded through the Windows pages that extend them;
    // Romanian, Icelandic and Croatian differ from Mac Roman in a few letters,
    // Ukrainian from Mac Cyrillic in two, and are read as those.
    {10000, "macintosh"},
    {10001, "windows-31j", TLead::ShiftJis},
    {10002, "windows-950", TLead::High},
    {10003, "windows-949", TLead::High},
    {10006, "x-mac-greek"},
    {10007, "x-mac-cyrillic"},
    {10008, "windows-936", TLead::High},
    {10010, "macintosh"},
    {10017, "x-mac-cyrillic"},
    {10029, "x-mac-centraleurroman"},
    {10079, "macintosh"},
    {10081, "x-mac-turkish"},
    {10082, "macintosh"},
    {20866, "koi8-r"},
    {21866, "koi8-u"},
    {28591, "iso-8859-1"},
    {28592, "iso-8859-2"},
    {28595, "iso-8859-5"},
    {28597, "iso-8859-7"},
};

// The upper half of 1251, the volume's own code page, so that it decodes the
// same even where Qt has no converter for it. Undefined 0x98 maps to U+0098 as
// Windows does.
constexpr char16_t k1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// The upper half of 1252 where it differs from Latin-1, for the same reason.
constexpr char16_t k1252From80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

const TPageName* Find(std::int32_t number) {
  for (const TPageName& page : kPages) {
    if (page.Number == number) return &page;
  }
  return nullptr;
}

bool IsLead(TLead lead, unsigned byte) {
  if (lead == TLead::ShiftJis) return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
  return byte >= 0x81 && byte <= 0xFE;
}

}  // namespace

TCodePage::TCodePage(std::int32_t number, bool symbol) : FNumber(number), FSymbol(symbol) {
  for (unsigned b = 0; b < 0x100; ++b) FBytes[b] = static_cast<char16_t>(b);
  if (number == 1251) {
    for (unsigned b = 0x80; b < 0x100; ++b) FBytes[b] = k1251High[b - 0x80];
    return;
  }
  if (number == 1252) {
    for (unsigned b = 0x80; b < 0xA0; ++b) FBytes[b] = k1252From80[b - 0x80];
    return;
  }
  const TPageName* known = Find(number);
  TSystemDecoder decoder(number, known != nullptr ? known->Name : nullptr);
  if (!decoder.IsValid()) {
    for (unsigned b = 0x80; b < 0xA0; ++b) FBytes[b] = k1252From80[b - 0x80];
    return;
  }
  const TLead leadRule = known->Lead;
  const bool doubleByte = leadRule != TLead::None;
  for (unsigned b = 0x80; b < 0x100; ++b) {
    if (doubleByte && IsLead(leadRule, b)) {
      FLead[b] = true;
      FBytes[b] = 0xFFFD;
      continue;
    }
    const char byte = static_cast<char>(b);
    FBytes[b] = decoder.DecodeOne(&byte, 1);
  }
  if (!doubleByte) return;
  FPairs.assign(65536, char16_t(0xFFFD));
  for (unsigned lead = 0x81; lead < 0x100; ++lead) {
    if (!FLead[lead]) continue;
    for (unsigned trail = 0x40; trail < 0x100; ++trail) {
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      FPairs[lead << 8 | trail] = decoder.DecodeOne(pair, 2);
    }
  }
}

const TCodePage& TCodePage::ForNumber(std::int32_t number) {
  static std::mutex mutex;
  static std::map<std::int32_t, std::unique_ptr<TCodePage>> pages;
  if (Find(number) == nullptr) number = 1252;
  const std::lock_guard lock(mutex);
  std::unique_ptr<TCodePage>& page = pages[number];
  if (!page) page = std::make_unique<TCodePage>(number);
  return *page;
}

const TCodePage& TCodePage::Symbol() {
  static const TCodePage page(1252, true);
  return page;
}

const TCodePage& TCodePage::ForCharset(std::int32_t charset, const TCodePage& documentPage) {
  switch (charset) {
  case 0: return ForNumber(1252);    // ANSI
  case 2: return Symbol();           // Symbol: its bytes are shown as they are
  case 77: return ForNumber(10000);  // Mac Roman
  case 78: return ForNumber(10001);  // Mac Shift-JIS
  case 79: return ForNumber(10003);  // Mac Hangul
  case 80: return ForNumber(10008);  // Mac GB 2312
  case 81: return ForNumber(10002);  // Mac Big5
  case 82: return ForNumber(10003);  // Mac Johab: read as Hangul
  case 85: return ForNumber(10006);  // Mac Greek
  case 86: return ForNumber(10081);  // Mac Turkish
  case 88: return ForNumber(10029);  // Mac Eastern European
  case 89: return ForNumber(10007);  // Mac Cyrillic
  case 128: return ForNumber(932);   // Shift JIS
  case 129: return ForNumber(949);   // Hangul
  case 134: return ForNumber(936);   // GB 2312
  case 136: return ForNumber(950);   // Big5
  case 161: return ForNumber(1253);  // Greek
  case 162: return ForNumber(1254);  // Turkish
  case 163: return ForNumber(1258);  // Vietnamese
  case 177: return ForNumber(1255);  // Hebrew
  case 178: return ForNumber(1256);  // Arabic
  case 186: return ForNumber(1257);  // Baltic
  case 204: return ForNumber(1251);  // Cyrillic
  case 222: return ForNumber(874);   // Thai
  case 238: return ForNumber(1250);  // Eastern European
  case 254: return ForNumber(437);   // PC 437
  case 255: return ForNumber(850);   // OEM
  default: return documentPage;      // DEFAULT_CHARSET and anything unknown
  }
}

QString TCodePage::Decode(std::string_view bytes) const {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (IsDoubleByte() && IsLeadByte(b) && i + 1 < bytes.size()) {
      text.append(QChar(Pair(b, static_cast<unsigned char>(bytes[++i]))));
    } else {
      text.append(QChar(Byte(b)));
    }
  }
  return text;
}
