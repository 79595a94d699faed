/*
 * Counts numbered paragraphs and builds their label texts, for lists from the list tables and for
 * paragraphs that carry their own numbering. TRtfListTable is filled by methods that act on the
 * list, level or override begun last; its Next finds an override by number, the list through it,
 * and moves the counters on. TRtfParaNumberCounter does the same from a TRtfParaNumbering, with
 * counts of its own. Both Next methods change state, so they need one call per numbered paragraph,
 * in text order, with a null label where only the count matters.
 */
#include "rtf/TRtfLists.h"

#include "rtf/TRtfLimits.h"

#include <algorithm>
#include <utility>

namespace {

// Start values are clamped to this and Step stops at it, so that adding one can't overflow 32
// bits.
constexpr std::int32_t kMaxCounter = 1000000000;
// Characters of a label kept: ten levels of numbers and a level text.
constexpr qsizetype kMaxLabelLength = 256;
// For a list level this includes the length character in front, which leaves 63 characters of
// text.
constexpr qsizetype kMaxLevelTextLength = 64;

// Spells 1 to 99: 42 gives "Forty-two", or "Forty-second" as an ordinal, where only the last word
// changes its form.
QString NumberWords(std::int32_t number, bool ordinal) {
  static constexpr const char* kOnes[] = {
      "",    "One",    "Two",    "Three",    "Four",     "Five",    "Six",     "Seven",     "Eight",    "Nine",
      "Ten", "Eleven", "Twelve", "Thirteen", "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
  static constexpr const char* kOnesNth[] = {"",          "First",     "Second",      "Third",      "Fourth",
                                             "Fifth",     "Sixth",     "Seventh",     "Eighth",     "Ninth",
                                             "Tenth",     "Eleventh",  "Twelfth",     "Thirteenth", "Fourteenth",
                                             "Fifteenth", "Sixteenth", "Seventeenth", "Eighteenth", "Nineteenth"};
  static constexpr const char* kTens[] = {"",      "",      "Twenty",  "Thirty", "Forty",
                                          "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};
  static constexpr const char* kTensNth[] = {"",         "",         "Twentieth",  "Thirtieth", "Fortieth",
                                             "Fiftieth", "Sixtieth", "Seventieth", "Eightieth", "Ninetieth"};
  if (number <= 0 || number >= 100) {
    // Past the words a writer spells out, the number in digits.
    return ordinal ? FormatRtfNumber(TRtfNumberStyle::Ordinal, number) : QString::number(number);
  }
  if (number < 20) return QLatin1StringView(ordinal ? kOnesNth[number] : kOnes[number]);
  const std::int32_t ones = number % 10;
  // Whole tens have no second word to carry the ordinal ending, so they need a table of their own:
  // 40 gives "Fortieth".
  if (ones == 0) return QLatin1StringView(ordinal ? kTensNth[number / 10] : kTens[number / 10]);
  return QLatin1StringView(kTens[number / 10]) + u'-' +
         QLatin1StringView(ordinal ? kOnesNth[ones] : kOnes[ones]).toString().toLower();
}

TRtfNumberStyle StyleOfNfc(std::int32_t nfc) {
  switch (nfc) {
  case 0: return TRtfNumberStyle::Decimal;
  case 1: return TRtfNumberStyle::UpperRoman;
  case 2: return TRtfNumberStyle::LowerRoman;
  case 3: return TRtfNumberStyle::UpperLetter;
  case 4: return TRtfNumberStyle::LowerLetter;
  case 5: return TRtfNumberStyle::Ordinal;
  case 6: return TRtfNumberStyle::CardinalText;
  case 7: return TRtfNumberStyle::OrdinalText;
  case 22: return TRtfNumberStyle::DecimalZero;
  case 23: return TRtfNumberStyle::Bullet;
  case 255: return TRtfNumberStyle::None;
  default: return TRtfNumberStyle::Decimal;  // the scripts' own digits: Arabic ones here
  }
}

std::int32_t Step(std::int32_t value) { return value < kMaxCounter ? value + 1 : value; }

// Words are kept in the order they come; once the list is full, later ones are dropped.
void KeepCharWord(std::vector<TRtfCharWord>& words, TRtfWordId id, std::int32_t param) {
  if (words.size() < kMaxLabelCharWords) words.push_back(TRtfCharWord{id, param});
}

// The text is cut before the separator is added, so that even the longest label keeps its tab or
// space. A follow of 2 adds nothing.
QString WithFollow(QString text, std::uint8_t follow) {
  text.truncate(kMaxLabelLength);
  if (follow == 0) text += u'\t';
  if (follow == 1) text += u' ';
  return text;
}

}  // namespace

// Works in two steps: the first switch serves the styles that can show any number, zero included,
// and returns. The styles left for the second one have no sign for zero and grow longer with the
// number, so the number is clamped in between.
QString FormatRtfNumber(TRtfNumberStyle style, std::int32_t number) {
  switch (style) {
  case TRtfNumberStyle::Decimal: return QString::number(number);
  case TRtfNumberStyle::DecimalZero:
    return number >= 0 && number < 10 ? u'0' + QString::number(number) : QString::number(number);
  case TRtfNumberStyle::Ordinal: {
    // The last two digits are looked at first, for the teens: 112 gives "112th", but 122 gives
    // "122nd".
    const std::int32_t tens = number % 100, ones = number % 10;
    const char* suffix = tens >= 11 && tens <= 13 ? "th"
                         : ones == 1              ? "st"
                         : ones == 2              ? "nd"
                         : ones == 3              ? "rd"
                                                  : "th";
    return QString::number(number) + QLatin1StringView(suffix);
  }
  case TRtfNumberStyle::CardinalText: return NumberWords(number, false);
  case TRtfNumberStyle::OrdinalText: return NumberWords(number, true);
  case TRtfNumberStyle::Bullet:
  case TRtfNumberStyle::None: return {};
  default: break;
  }
  // Zero reads as 1 here, so "a", "i" or "*". The upper end bounds the Roman numerals, which have
  // nothing above a thousand: 100000 is already a hundred times "m".
  number = std::clamp(number, 1, 100000);
  switch (style) {
  case TRtfNumberStyle::LowerLetter:
  case TRtfNumberStyle::UpperLetter: {
    // a ... z, then aa ... zz: the letter repeated, as word processors count.
    const char16_t letter =
        static_cast<char16_t>((style == TRtfNumberStyle::LowerLetter ? u'a' : u'A') + (number - 1) % 26);
    // 28 is the second letter in the second round, so "bb". The length stops at 100 letters.
    return QString(std::min((number - 1) / 26 + 1, 100), QChar(letter));
  }
  case TRtfNumberStyle::LowerRoman:
  case TRtfNumberStyle::UpperRoman: {
    // Must stay in falling order with the subtractive pairs in their places, as the loop takes the
    // largest value that fits: 1994 goes by 1000, 900, 90 and 4 to "mcmxciv".
    static constexpr std::pair<std::int32_t, const char*> kNumerals[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    QString roman;
    for (const auto& [value, numeral] : kNumerals) {
      for (; number >= value; number -= value) roman += QLatin1StringView(numeral);
    }
    return style == TRtfNumberStyle::UpperRoman ? roman.toUpper() : roman;
  }
  case TRtfNumberStyle::Chicago: {
    static constexpr char16_t kMarks[] = {u'*', u'\u2020', u'\u2021', u'\u00A7'};
    // Four marks in turn, then the same ones doubled: 6 gives two of the second mark.
    return QString(std::min((number - 1) / 4 + 1, 100), QChar(kMarks[(number - 1) % 4]));
  }
  default: return QString::number(number);
  }
}

void TRtfListTable::BeginList() {
  // Closes the level of the list before, so that level words standing ahead of this list's first
  // level are ignored.
  FLevelOpen = false;
  if (FLists.size() < kMaxLists) FLists.emplace_back();
}

void TRtfListTable::BeginLevel() {
  // Levels past the ninth, or of a list past the limit, are read and dropped.
  FLevelOpen = !FLists.empty() && FLists.size() <= kMaxLists && FLists.back().Levels.size() < kMaxListLevels;
  if (FLevelOpen) FLists.back().Levels.emplace_back();
}

// Null when no level is open; the callers then ignore the word or character.
TRtfListTable::TLevel* TRtfListTable::OpenLevel() { return FLevelOpen ? &FLists.back().Levels.back() : nullptr; }

void TRtfListTable::ListWord(TRtfWordId id, std::int32_t param) {
  if (id == TRtfWordId::ListId) {
    if (FLists.empty()) return;
    FLists.back().Id = param;
    // A list already looked up by its old number (a table after the paragraphs): looked up anew.
    if (FListsIndexed == FLists.size()) {
      // The next FindList fills the map again from the first list. If the map lags behind the
      // lists, the last one isn't in it yet, and its number will be read when it is added.
      FListOf.clear();
      FListsIndexed = 0;
    }
    return;
  }
  TLevel* level = OpenLevel();
  if (level == nullptr) return;
  switch (id) {
  case TRtfWordId::LevelNfc: level->Style = StyleOfNfc(param); break;
  case TRtfWordId::LevelStartAt: level->StartAt = std::clamp(param, 0, kMaxCounter); break;
  // Larger values read as 2, which puts nothing after the label.
  case TRtfWordId::LevelFollow: level->Follow = static_cast<std::uint8_t>(std::clamp(param, 0, 2)); break;
  case TRtfWordId::LevelJc:
    level->Align = param == 1 ? TAlign::Center : param == 2 ? TAlign::Right : TAlign::Left;
    break;
  case TRtfWordId::LevelNoRestart: level->NoRestart = param != 0; break;
  case TRtfWordId::LevelLegal: level->Legal = param != 0; break;
  default: break;
  }
}

void TRtfListTable::LevelCharWord(TRtfWordId id, std::int32_t param) {
  if (TLevel* level = OpenLevel()) KeepCharWord(level->Char, id, param);
}

void TRtfListTable::LevelIndent(TRtfWordId id, std::int32_t param) {
  TLevel* level = OpenLevel();
  if (level == nullptr) return;
  if (id == TRtfWordId::Fi) level->FirstIndent = std::clamp(param, -31680, 31680);
  if (id == TRtfWordId::Li || id == TRtfWordId::Lin) level->LeftIndent = std::clamp(param, -31680, 31680);
  // Set even when the indent is 0, which keeps a level that asks for 0 apart from one that gives
  // no indent.
  level->HasIndent = true;
}

// The first character stored is not shown: Next reads its code as the length of the text. A label
// like "1.1" is stored as 3, 0, '.', 1, where 0 and 1 stand for the numbers of the first and
// second level.
void TRtfListTable::AppendLevelText(char16_t ch) {
  TLevel* level = OpenLevel();
  if (level != nullptr && level->Text.size() < kMaxLevelTextLength) level->Text += QChar(ch);
}

// Offsets count from the length character at 0, so the first shown character is at 1. The text 3,
// 0, '.', 1 has its numbers at 1 and 3.
void TRtfListTable::AppendLevelNumber(std::uint8_t offset) {
  TLevel* level = OpenLevel();
  if (level != nullptr && level->Numbers.size() < kMaxListLevels) level->Numbers.push_back(offset);
}

void TRtfListTable::BeginOverride() {
  if (FOverrides.size() < kMaxListOverrides) FOverrides.emplace_back();
  // Find takes an empty map as the sign to build it again.
  FOverrideOf.clear();
}

void TRtfListTable::BeginOverrideLevel() {
  if (FOverrides.empty()) return;
  TOverride& over = FOverrides.back();
  // Counts the levels begun, so the current one is at Levels - 1.
  if (over.Levels < kMaxListLevels) ++over.Levels;
  // Each level needs its own \listoverridestartat; one given for the level before must not carry
  // over.
  over.Restarting = false;
}

void TRtfListTable::OverrideWord(TRtfWordId id, std::int32_t param) {
  if (FOverrides.empty()) return;
  TOverride& over = FOverrides.back();
  switch (id) {
  case TRtfWordId::ListId: over.ListId = param; break;
  case TRtfWordId::Ls:
    over.Number = param;
    FOverrideOf.clear();
    break;
  // Ignored before the first level, which keeps Levels - 1 below from going under zero.
  case TRtfWordId::ListOverrideStartAt: over.Restarting = over.Levels > 0; break;
  case TRtfWordId::LevelStartAt:
    // Only \listoverridestartat makes an override level restart its count.
    if (over.Restarting) {
      over.StartAt[over.Levels - 1] = std::clamp(param, 0, kMaxCounter);
      // Bit k says that StartAt[k] replaces the list's own start: the third level sets bit 2.
      over.Restarts |= static_cast<std::uint16_t>(1u << (over.Levels - 1));
    }
    break;
  default: break;
  }
}

// When two lists have the same number, emplace keeps the first. Null means that no list has it.
const TRtfListTable::TList* TRtfListTable::FindList(std::int32_t id) {
  // By a table brought up to the lists read since: a scan of thousands of
  // lists for every paragraph would make paragraphs times lists.
  for (; FListsIndexed < FLists.size(); ++FListsIndexed) FListOf.emplace(FLists[FListsIndexed].Id, FListsIndexed);
  const auto found = FListOf.find(id);
  return found != FListOf.end() ? &FLists[found->second] : nullptr;
}

// Both pointers are null for an unknown number; the list alone is null when the override names a
// list that isn't there. A list is thus never returned without its override, which Next relies on.
std::pair<const TRtfListTable::TOverride*, const TRtfListTable::TList*> TRtfListTable::Find(std::int32_t ls) {
  // The map holds positions only, and an override's list number is read at each call, so a change
  // of \listid needn't clear it.
  if (FOverrideOf.empty() && !FOverrides.empty()) {
    // The lists are looked up once per override, not once per paragraph.
    for (std::size_t i = 0; i < FOverrides.size(); ++i) FOverrideOf.emplace(FOverrides[i].Number, i);
  }
  const auto found = FOverrideOf.find(ls);
  if (found == FOverrideOf.end()) return {nullptr, nullptr};
  const TOverride& over = FOverrides[found->second];
  return {&over, FindList(over.ListId)};
}

// Reads the alignment without counting, unlike Next.
TAlign TRtfListTable::Align(std::int32_t ls, std::int32_t level) {
  const TList* list = Find(ls).second;
  if (list == nullptr || level < 0 || static_cast<std::size_t>(level) >= list->Levels.size()) return TAlign::Left;
  return list->Levels[static_cast<std::size_t>(level)].Align;
}

// Returns false, with no counter touched, when the number leads to no list or the list lacks the
// level.
bool TRtfListTable::Next(std::int32_t ls, std::int32_t level, TRtfLabel* label) {
  // Named apart rather than bound: clang 14 cannot capture a structured binding.
  const auto foundList = Find(ls);
  const TOverride* found = foundList.first;
  const TList* list = foundList.second;
  if (list == nullptr || level < 0 || static_cast<std::size_t>(level) >= list->Levels.size()) return false;
  const TOverride& over = *found;
  // An override that restarts numbers counts on its own; the others share their list's count.
  const std::int64_t key =
      over.Restarts != 0 ? (std::int64_t(1) << 40) + std::int64_t(found - FOverrides.data()) : over.ListId;
  TCounters& counters = FCounters[key];
  auto startOf = [&](std::size_t k) {
    return (over.Restarts >> k & 1u) != 0 ? over.StartAt[k] : list->Levels[k].StartAt;
  };
  const std::size_t at = static_cast<std::size_t>(level);
  const std::uint16_t bit = static_cast<std::uint16_t>(1u << at);
  // The first paragraph of a level shows the start value itself and only the next ones step: a
  // start of 1 gives 1, 2, 3.
  counters.Value[at] = (counters.Started & bit) != 0 ? Step(counters.Value[at]) : startOf(at);
  counters.Started |= bit;
  // A paragraph makes the deeper levels start over, unless they are marked NoRestart. Levels 1, 2,
  // 2, 1, 2 count 1, 1.1, 1.2, 2, 2.1; with NoRestart on the second level the last is 2.3. Only
  // the bit is cleared, as the old value is not read without it.
  for (std::size_t k = at + 1; k < list->Levels.size(); ++k) {
    if (!list->Levels[k].NoRestart) counters.Started &= static_cast<std::uint16_t>(~(1u << k));
  }

  if (label == nullptr) return true;
  const TLevel& def = list->Levels[at];
  QString text;
  // The stated length may exceed what was stored, as the text is cut at its limit, so the smaller
  // of the two holds.
  const qsizetype length = def.Text.isEmpty() ? 0 : std::min<qsizetype>(def.Text[0].unicode(), def.Text.size() - 1);
  for (qsizetype i = 1; i <= length && text.size() < kMaxLabelLength; ++i) {
    const char16_t ch = def.Text[i].unicode();
    // With no offsets given, a character counts as a placeholder if its code is low enough to be a
    // level index; otherwise only the listed positions count.
    const bool placeholder = def.Numbers.empty()
                                 ? ch < kMaxListLevels
                                 : std::find(def.Numbers.begin(), def.Numbers.end(), i) != def.Numbers.end();
    if (!placeholder) {
      // A placeholder that fails the next test adds nothing: it names a level deeper than this
      // one, or the label is a bullet. The test also keeps the index within the list's levels.
      text += QChar(ch);
    } else if (ch <= at && def.Style != TRtfNumberStyle::Bullet) {
      const TLevel& of = list->Levels[ch];
      // An outer level that no paragraph has used yet shows its start value but isn't started by
      // that: a list that opens on its second level reads 1.1, and the first paragraph of the
      // outer level still gets 1.
      const bool started = (counters.Started >> ch & 1u) != 0;
      // Legal numbering turns the outer levels into plain digits and leaves this level its own
      // style: "II.1" becomes "2.1".
      text += FormatRtfNumber(def.Legal && ch < at ? TRtfNumberStyle::Decimal : of.Style,
                              started ? counters.Value[ch] : startOf(ch));
    }
  }
  label->Text = WithFollow(std::move(text), def.Follow);
  // Points into the table rather than copying, so the label must be used before the lists change.
  label->Char = &def.Char;
  label->Align = def.Align;
  label->LeftIndent = def.LeftIndent;
  label->FirstIndent = def.FirstIndent;
  label->HasIndent = def.HasIndent;
  return true;
}

void TRtfParaNumbering::Word(TRtfWordId id, std::int32_t param) {
  switch (id) {
  case TRtfWordId::PnLvl:
    Kind = TKind::Outline;
    // Kept within 1 to 9, because the counter uses Level - 1 as an index and a bit number.
    Level = static_cast<std::uint8_t>(std::clamp(param, 1, 9));
    break;
  case TRtfWordId::PnLvlBody: Kind = TKind::Body; break;
  case TRtfWordId::PnLvlBlt: Kind = TKind::Bullet; break;
  case TRtfWordId::PnLvlCont: Kind = TKind::Continue; break;
  case TRtfWordId::PnDec: Style = TRtfNumberStyle::Decimal; break;
  case TRtfWordId::PnUcRm: Style = TRtfNumberStyle::UpperRoman; break;
  case TRtfWordId::PnLcRm: Style = TRtfNumberStyle::LowerRoman; break;
  case TRtfWordId::PnUcLtr: Style = TRtfNumberStyle::UpperLetter; break;
  case TRtfWordId::PnLcLtr: Style = TRtfNumberStyle::LowerLetter; break;
  case TRtfWordId::PnOrd: Style = TRtfNumberStyle::Ordinal; break;
  case TRtfWordId::PnOrdT: Style = TRtfNumberStyle::OrdinalText; break;
  case TRtfWordId::PnCard: Style = TRtfNumberStyle::CardinalText; break;
  case TRtfWordId::PnStart: Start = std::clamp(param, 0, kMaxCounter); break;
  case TRtfWordId::PnIndent: Indent = std::clamp(param, 0, 31680); break;
  case TRtfWordId::PnPrev: Prev = param != 0; break;
  // The label's own format, as the words of the text would give it.
  case TRtfWordId::PnF: KeepCharWord(Char, TRtfWordId::F, param); break;
  case TRtfWordId::PnFs: KeepCharWord(Char, TRtfWordId::Fs, param); break;
  case TRtfWordId::PnB: KeepCharWord(Char, TRtfWordId::B, param); break;
  case TRtfWordId::PnI: KeepCharWord(Char, TRtfWordId::I, param); break;
  case TRtfWordId::PnCaps: KeepCharWord(Char, TRtfWordId::Caps, param); break;
  case TRtfWordId::PnSCaps: KeepCharWord(Char, TRtfWordId::SCaps, param); break;
  case TRtfWordId::PnUl: KeepCharWord(Char, TRtfWordId::Ul, param); break;
  case TRtfWordId::PnUlNone: KeepCharWord(Char, TRtfWordId::UlNone, param); break;
  case TRtfWordId::PnStrike: KeepCharWord(Char, TRtfWordId::Strike, param); break;
  case TRtfWordId::PnCf: KeepCharWord(Char, TRtfWordId::Cf, param); break;
  default: break;
  }
}

void TRtfParaNumbering::AppendText(bool before, char16_t ch) {
  QString& text = before ? Before : After;
  if (text.size() < kMaxLevelTextLength) text += QChar(ch);
}

// Kinds None and Continue return false and leave the counts alone, so numbering goes on after
// them. A bullet gets a label but counts nothing.
bool TRtfParaNumberCounter::Next(const TRtfParaNumbering& pn, TRtfLabel* label) {
  std::size_t at = 0;
  switch (pn.Kind) {
  case TRtfParaNumbering::TKind::None:
  case TRtfParaNumbering::TKind::Continue: return false;
  case TRtfParaNumbering::TKind::Bullet: break;
  case TRtfParaNumbering::TKind::Body:
    // The same numbering again runs on, through paragraphs without it; another starts anew.
    if (FBodyStyle == pn.Style && FBodyStart == pn.Start) {
      FBody = Step(FBody);
    } else {
      FBodyStyle = pn.Style;
      FBodyStart = pn.Start;
      FBody = pn.Start;
    }
    break;
  case TRtfParaNumbering::TKind::Outline: {
    at = pn.Level - 1u;
    const std::uint16_t bit = static_cast<std::uint16_t>(1u << at);
    FOutline[at] = (FOutlineStarted & bit) != 0 ? Step(FOutline[at]) : pn.Start;
    FOutlineStyle[at] = pn.Style;
    // The mask keeps this level and those outside it, and drops the deeper ones, which then start
    // over. For level 2 the bit is 2 and the mask 3.
    FOutlineStarted = static_cast<std::uint16_t>((FOutlineStarted & ((bit << 1) - 1u)) | bit);
    break;
  }
  }
  if (label == nullptr) return true;
  QString number;
  if (pn.Kind == TRtfParaNumbering::TKind::Body) number = FormatRtfNumber(pn.Style, FBody);
  if (pn.Kind == TRtfParaNumbering::TKind::Outline) {
    if (pn.Prev) {
      for (std::size_t k = 0; k < at; ++k) {
        // Each outer number is written in the style its own paragraph had. Levels never started
        // are left out: level 3 straight after level 1 reads "1.1", not "1.0.1".
        if ((FOutlineStarted >> k & 1u) != 0) number += FormatRtfNumber(FOutlineStyle[k], FOutline[k]) + u'.';
      }
    }
    number += FormatRtfNumber(pn.Style, FOutline[at]);
  }
  // These labels are followed by a tab in every case.
  label->Text = WithFollow(pn.Before + number + pn.After, 0);
  label->Char = &pn.Char;
  label->LeftIndent = pn.Indent;
  // Makes a hanging indent: with 360 the text stands at 360 and the label begins at 0.
  label->FirstIndent = -pn.Indent;
  label->HasIndent = pn.Indent > 0;
  return true;
}

// Replaces the codes of symbol fonts by Unicode characters, so that bullets show in an ordinary
// font. A label without such codes and without a symbol font comes back as it is.
QString VisibleBullets(const QString& label, TSymbolFont font) {
  if (std::all_of(label.begin(), label.end(), [](QChar c) { return c.unicode() < 0xF020 || c.unicode() > 0xF0FF; }) &&
      font == TSymbolFont::None)
    return label;
  QString shown;
  for (const QChar c : label) {
    const char16_t ch = c.unicode();
    // A level's text is kept decoded; a symbol font's byte is its character below U+0100.
    const char32_t code = font != TSymbolFont::None && (ch < 0x100 || (ch >= 0xF020 && ch <= 0xF0FF))
                              ? TSymbolFonts::ToUnicode(font, ch)
                              : 0;
    // A QChar holds 16 bits, so a character above U+FFFF becomes two: U+1F4C1 is D83D and DCC1.
    if (code > 0xFFFF) {
      shown += QChar(QChar::highSurrogate(code));
      shown += QChar(QChar::lowSurrogate(code));
    } else if (code != 0) {
      shown += QChar(static_cast<char16_t>(code));
    } else {
      // Without a replacement the character stays, except U+F0B7, which becomes the ordinary
      // bullet even when the font isn't known as a symbol font.
      shown += ch == 0xF0B7 ? QChar(0x2022) : c;
    }
  }
  return shown;
}
