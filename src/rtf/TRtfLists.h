#pragma once

#include "codepage/TSymbolFonts.h"
#include "document/TRichDocument.h"
#include "rtf/TRtfControlWords.h"

#include <QString>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

// Numbered and bulleted paragraphs: the list table (\listtable), its
// overrides (\listoverridetable) and the older paragraph numbering (\pn).
// The reader asks for a paragraph's label when the writer gave none
// (\listtext, \pntext); every list paragraph counts, labelled or not, so
// that numbers after a written label still follow on.

// How a number is written (\levelnfc, \pndec..., the note numbers).
enum class TRtfNumberStyle : std::uint8_t {
  Decimal,       // 1
  DecimalZero,   // 01
  UpperRoman,    // I
  LowerRoman,    // i
  UpperLetter,   // A ... Z, AA
  LowerLetter,   // a
  Ordinal,       // 1st
  CardinalText,  // One
  OrdinalText,   // First
  Chicago,       // *, dagger, double dagger, section
  Bullet,        // the level's text alone
  None,          // no number
};

QString FormatRtfNumber(TRtfNumberStyle style, std::int32_t number);

// A character-format word that a label's format applies over the text's.
struct TRtfCharWord {
  TRtfWordId Id = TRtfWordId::None;
  std::int32_t Param = 0;
  bool operator==(const TRtfCharWord&) const = default;
};

// Words kept per label format; a level of thousands of words keeps these.
inline constexpr std::size_t kMaxLabelCharWords = 16;

// What a paragraph's generated label is.
struct TRtfLabel {
  QString Text;                                     // the label and what follows it (a tab, a space)
  const std::vector<TRtfCharWord>* Char = nullptr;  // its format over the text's
  std::int32_t LeftIndent = 0, FirstIndent = 0;     // the level's indents
  bool HasIndent = false;
  TAlign Align = TAlign::Left;  // \leveljc
};

// RTF lists count at most nine levels.
inline constexpr std::size_t kMaxListLevels = 9;

class TRtfListTable {
public:
  // Reading \listtable.
  void BeginList();
  void BeginLevel();
  void ListWord(TRtfWordId id, std::int32_t param);  // \listid, \level... of the open list and level
  void LevelCharWord(TRtfWordId id, std::int32_t param);
  void LevelIndent(TRtfWordId id, std::int32_t param);  // \li, \lin, \fi inside a level
  void AppendLevelText(char16_t ch);
  void AppendLevelNumber(std::uint8_t offset);
  // Reading \listoverridetable.
  void BeginOverride();
  void BeginOverrideLevel();
  void OverrideWord(TRtfWordId id, std::int32_t param);  // \listid, \ls, \listoverridestartat, \levelstartat

  // The next paragraph of override ls at a level: counts it and gives its
  // label (unless label is null), or false when the override, its list or the
  // level is not defined.
  bool Next(std::int32_t ls, std::int32_t level, TRtfLabel* label);
  // The alignment of that level's labels, left where it is not defined.
  TAlign Align(std::int32_t ls, std::int32_t level);

private:
  struct TLevel {
    TRtfNumberStyle Style = TRtfNumberStyle::Decimal;
    std::int32_t StartAt = 0;     // without \levelstartat a level counts from 0, as LibreOffice reads it
    std::uint8_t Follow = 0;      // 0 a tab, 1 a space, 2 nothing
    TAlign Align = TAlign::Left;  // \leveljc: 0 left, 1 centred, 2 right
    bool NoRestart = false;
    bool Legal = false;                 // numbers of the levels above in decimal
    QString Text;                       // \leveltext as written: its length first
    std::vector<std::uint8_t> Numbers;  // \levelnumbers: where in Text the level numbers stand
    std::vector<TRtfCharWord> Char;
    std::int32_t LeftIndent = 0, FirstIndent = 0;
    bool HasIndent = false;
  };
  struct TList {
    std::int32_t Id = 0;
    std::vector<TLevel> Levels;
  };
  struct TOverride {
    std::int32_t ListId = 0;
    std::int32_t Number = 0;     // \ls
    std::uint8_t Levels = 0;     // \lfolevel groups read
    std::uint16_t Restarts = 0;  // levels that start again at StartAt
    std::array<std::int32_t, kMaxListLevels> StartAt{};
    bool Restarting = false;  // the open \lfolevel has \listoverridestartat
  };
  struct TCounters {
    std::array<std::int32_t, kMaxListLevels> Value{};
    std::uint16_t Started = 0;  // levels counted since they last restarted
  };

  TLevel* OpenLevel();
  const TList* FindList(std::int32_t id);
  // The override ls names and its list, or nulls.
  std::pair<const TOverride*, const TList*> Find(std::int32_t ls);

  std::vector<TList> FLists;
  bool FLevelOpen = false;  // a \listlevel of the last list is open, not one past the limit
  std::vector<TOverride> FOverrides;
  std::unordered_map<std::int32_t, std::size_t> FOverrideOf;  // \ls to its override, filled at first use
  std::unordered_map<std::int32_t, std::size_t> FListOf;      // \listid to its first list, of the first FListsIndexed
  std::size_t FListsIndexed = 0;
  std::unordered_map<std::int64_t, TCounters> FCounters;  // per list, or per restarting override
};

// The older paragraph numbering: one \pn group per paragraph.
struct TRtfParaNumbering {
  enum class TKind : std::uint8_t { None, Body, Bullet, Continue, Outline };
  TKind Kind = TKind::None;
  std::uint8_t Level = 0;  // \pnlvlN, 1 to 9
  TRtfNumberStyle Style = TRtfNumberStyle::Decimal;
  std::int32_t Start = 1;
  std::int32_t Indent = 0;
  bool Prev = false;
  QString Before, After;  // \pntxtb, \pntxta
  std::vector<TRtfCharWord> Char;

  void Word(TRtfWordId id, std::int32_t param);
  void AppendText(bool before, char16_t ch);
};

// Counts \pn paragraphs: body numbers run on while their style and start stay;
// outline levels count apart, and a level restarts those below it.
class TRtfParaNumberCounter {
public:
  bool Next(const TRtfParaNumbering& pn, TRtfLabel* label);

private:
  TRtfNumberStyle FBodyStyle = TRtfNumberStyle::None;
  std::int32_t FBodyStart = 0;
  std::int32_t FBody = 0;
  std::array<std::int32_t, kMaxListLevels> FOutline{};
  std::array<TRtfNumberStyle, kMaxListLevels> FOutlineStyle{};
  std::uint16_t FOutlineStarted = 0;
};

// A label written in a symbol font's own codes (U+F0B7 or 0xB7 in Symbol) as
// the characters they draw, so that any font can show it; Word's bullet
// U+F0B7 is a bullet in a font no table names too.
QString VisibleBullets(const QString& label, TSymbolFont font);
