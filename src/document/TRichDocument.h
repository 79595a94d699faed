#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

// The document a chapter file becomes: one flat UTF-16 text plus compact tables
// that describe it. The text is exactly what the view's Text returns and what
// search scans; its indexes are the view's character positions.
//
// Text shape: blocks are separated by CR LF (the last block has none). A block is
// either a paragraph or a whole table row; the cells of a row are separated by a
// tab. Cell and block extents are stored, so a tab typed inside a cell is not
// mistaken for a cell boundary.

using TColorRef = std::uint32_t;                      // 0x00RRGGBB
inline constexpr TColorRef kAutoColor = 0xFF000000u;  // "no colour of its own"
inline constexpr bool IsAutoColor(TColorRef color) { return (color & kAutoColor) != 0; }

enum class TFontFamily : std::uint8_t {
  Nil,     // unknown or default
  Roman,   // proportional serif
  Swiss,   // proportional sans serif
  Modern,  // fixed pitch
  Script,  // handwriting
  Decor,   // decorative
  Tech,    // symbol
  Bidi,    // right-to-left scripts
};

enum class TFontPitch : std::uint8_t {
  Default,   // \fprq0 or none
  Fixed,     // \fprq1: every glyph one width
  Variable,  // \fprq2
};

struct TFontInfo {
  QString Name;
  TFontFamily Family = TFontFamily::Nil;
  QString AltName;                         // \falt: the face to try when Name is not installed
  TFontPitch Pitch = TFontPitch::Default;  // \fprq
  bool operator==(const TFontInfo&) const = default;
};

enum class TUnderline : std::uint8_t {
  None,    // not underlined
  Single,  // \ul
  Double,  // \uldb
  Dotted,  // \uld
  Dash,    // \uldash and its variants
  Wave,    // \ulwave
  Thick,   // \ulth
  Words,   // \ulw: words only, drawn as single
};

enum class TScript : std::int8_t {
  Sub = -1,  // \sub, \dn
  Normal = 0,
  Super = 1,  // \super, \up
};

inline constexpr std::uint16_t kNoFont = 0xFFFF;  // use the window font

// Character effects, one bit each.
inline constexpr std::uint8_t kEmboss = 1;   // \embo: raised
inline constexpr std::uint8_t kEngrave = 2;  // \impr: sunk
inline constexpr std::uint8_t kOutline = 4;  // \outl: hollow letters
inline constexpr std::uint8_t kShadow = 8;   // \shad: a shadow down and right

struct TCharFormat {
  std::uint16_t Font = kNoFont;      // index into TRichDocument::Fonts()
  std::uint16_t SizeHalfPoints = 0;  // 0: the window font's size
  bool Bold = false;
  bool Italic = false;
  bool Strike = false;
  TUnderline Underline = TUnderline::None;
  TScript Script = TScript::Normal;
  TColorRef Color = kAutoColor;           // text colour; auto is the window text colour
  TColorRef Background = kAutoColor;      // highlight behind the text; auto is none
  bool Caps = false;                      // \caps: drawn in capitals, the text kept as written
  bool SmallCaps = false;                 // \scaps: drawn in small capitals
  bool DoubleStrike = false;              // \striked1
  std::uint8_t Effects = 0;               // kEmboss, kEngrave, kOutline, kShadow
  std::int16_t Offset = 0;                // half-points raised (\up) or lowered (\dn, negative), same size
  std::int16_t Expand = 0;                // twips added between letters, \expndtw (\expnd in quarter points)
  std::uint16_t ScaleX = 100;             // \charscalex: width in percent
  TColorRef UnderlineColor = kAutoColor;  // \ulc; auto is the text colour
  bool operator==(const TCharFormat&) const = default;
};

enum class TBorderStyle : std::uint8_t {
  None,           // no border
  Single,         // \brdrs and anything drawn as one line
  Thick,          // \brdrth
  Double,         // \brdrdb
  Dotted,         // \brdrdot
  Dashed,         // \brdrdash, \brdrdashsm, \brdrdashd
  Hairline,       // \brdrhair: the thinnest line the device draws
  DashDot,        // \brdrdashdot, \brdrdashdotstr
  DashDotDot,     // \brdrdashdd
  Triple,         // \brdrtriple
  ThickThin,      // \brdrthtn*: a thick line outside, a thin one inside
  ThinThick,      // \brdrtnth*: a thin line outside, a thick one inside
  ThinThickThin,  // \brdrtnthtn*
  Wavy,           // \brdrwavy, \brdrwavydb
  Emboss,         // \brdremboss, \brdroutset: light above and left, dark below and right
  Engrave,        // \brdrengrave, \brdrinset: the reverse
};

struct TBorder {
  TBorderStyle Style = TBorderStyle::None;
  std::uint16_t Width = 0;  // twips, \brdrwN
  TColorRef Color = kAutoColor;
  std::uint16_t Space = 0;  // twips, \brsp: between a paragraph border and its text
  bool Shadow = false;      // \brdrsh: a shadow right of and below the paragraph's frame
  bool operator==(const TBorder&) const = default;
};

enum class TAlign : std::uint8_t {
  Left,     // \ql
  Center,   // \qc
  Right,    // \qr
  Justify,  // \qj: lines but the last stretched to both edges
};

enum class TTabKind : std::uint8_t {
  Left,     // default
  Center,   // \tqc
  Right,    // \tqr
  Decimal,  // \tqdec
};

enum class TTabLeader : std::uint8_t {
  None,        // blank space
  Dots,        // \tldot
  MiddleDots,  // \tlmdot
  Hyphens,     // \tlhyph
  Underline,   // \tlul
  Thick,       // \tlth
  Equals,      // \tleq
};

struct TTabStop {
  std::int32_t Position = 0;  // twips from the paragraph's left edge
  TTabKind Kind = TTabKind::Left;
  TTabLeader Leader = TTabLeader::None;
  bool operator==(const TTabStop&) const = default;
};

struct TParaFormat {
  TAlign Align = TAlign::Left;
  std::int32_t LeftIndent = 0;   // twips, \li
  std::int32_t RightIndent = 0;  // twips, \ri
  std::int32_t FirstIndent = 0;  // twips, \fi, relative to LeftIndent
  std::int32_t SpaceBefore = 0;  // twips, \sb
  std::int32_t SpaceAfter = 0;   // twips, \sa
  std::vector<TTabStop> Tabs;    // ascending positions
  std::int32_t DefaultTab = 0;   // twips, \deftab; 0: the usual half inch
  // \sl: twips between baselines, positive at least, negative exactly; with
  // \slmult1 a multiple of single spacing in 240ths. 0: single.
  std::int32_t LineSpacing = 0;
  bool LineMultiple = false;         // \slmult1
  bool ContextualSpace = false;      // \contextualspace: no space between paragraphs of one style
  std::uint16_t Style = 0;           // \s, for \contextualspace
  TBorder Top, Left, Bottom, Right;  // \brdrt, \brdrl, \brdrb, \brdrr (\box sets all four)
  TColorRef Shading = kAutoColor;    // fill behind the paragraph, the mix of \cbpat, \cfpat and \shading
  // A list paragraph's label: the first LabelLength characters of its text (the
  // tab or space after it not counted; 0: no label), aligned by its level's
  // \leveljc about the first line's start (Left: begins there, Right: ends
  // there, Center: centred on it). The text after it goes on from the label's end.
  std::uint16_t LabelLength = 0;
  TAlign LabelAlign = TAlign::Left;
  bool operator==(const TParaFormat&) const = default;
};

enum class TMerge : std::uint8_t {
  None,      // an ordinary cell
  First,     // \clmgf, \clvmgf: first of a merged range
  Continue,  // \clmrg, \clvmrg: merged into the previous cell
};

enum class TVertAlign : std::uint8_t {
  Top,     // \clvertalt
  Center,  // \clvertalc
  Bottom,  // \clvertalb
};

enum class TTextFlow : std::uint8_t {
  Horizontal,   // lines left to right, top to bottom
  TopToBottom,  // \cltxtbrl: lines run down, the text turned a quarter clockwise
  BottomToTop,  // \cltxbtlr: lines run up, the text turned a quarter anticlockwise
};

// Space between a cell's edges and its text, in twips; kNoPadding where the file gives none.
inline constexpr std::int16_t kNoPadding = -1;
struct TPadding {
  std::int16_t Left = kNoPadding, Top = kNoPadding, Right = kNoPadding, Bottom = kNoPadding;
  bool operator==(const TPadding&) const = default;
};

struct TCellFormat {
  std::int32_t RightEdge = 0;  // twips, \cellx: from the left edge of the text area
  TBorder Top, Left, Bottom, Right;
  TColorRef Shading = kAutoColor;  // fill colour, the mix of \clcbpat and \clshdng
  TMerge HorzMerge = TMerge::None;
  TMerge VertMerge = TMerge::None;
  TVertAlign VertAlign = TVertAlign::Top;
  TTextFlow Flow = TTextFlow::Horizontal;
  TPadding Padding;  // \clpadl, \clpadt, \clpadr, \clpadb: over the row's
  bool operator==(const TCellFormat&) const = default;
};

struct TRowFormat {
  std::int32_t Left = 0;        // twips, \trleft
  std::int32_t Gap = 0;         // twips, \trgaph: half the space between cells
  TAlign Align = TAlign::Left;  // \trql, \trqc, \trqr
  bool Header = false;          // \trhdr: repeated above the rest of its table
  std::int32_t Height = 0;      // twips, \trrh: positive at least, negative exactly, 0 as the text needs
  TPadding Padding;             // \trpaddl, \trpaddt, \trpaddr, \trpaddb: over \trgaph
  std::vector<TCellFormat> Cells;
  bool operator==(const TRowFormat&) const = default;
};

// A run of text in one character format: from Start to the next run's Start.
struct TRun {
  std::uint32_t Start = 0;
  std::uint32_t Format = 0;  // index into CharFormats()
};

// A paragraph or a table row. Length excludes the CR LF that follows it.
struct TBlock {
  std::uint32_t Start = 0;
  std::uint32_t Length = 0;
  std::uint32_t ParaFormat = 0;  // index into ParaFormats(); for a row, its first cell's
  std::int32_t Row = -1;         // index into Rows(), or -1 for a plain paragraph
};

// One cell of a row. Length excludes the tab that follows it. A cell may hold
// several paragraphs; they are separated by CR LF inside its extent.
struct TCell {
  std::uint32_t Start = 0;
  std::uint32_t Length = 0;
  std::uint32_t ParaFormat = 0;
};

struct TRow {
  std::uint32_t RowFormat = 0;  // index into RowFormats()
  std::uint32_t FirstCell = 0;  // index into Cells()
  std::uint32_t CellCount = 0;
};

// A row of a table nested in a cell. Its text lies inside the cell that holds
// it, an outer row's or a shallower nested row's, as one item of that cell's
// paragraphs: it begins where the cell or one of its paragraphs begins, and a
// CR LF follows it unless the cell ends there. Its cells are separated by a
// tab, its own paragraphs by CR LF, as an outer row's are; so the text reads
// the same as a nested table read flat, and only these records tell it apart.
struct TNestedRow {
  std::uint32_t Start = 0;
  std::uint32_t Length = 0;
  std::uint32_t RowFormat = 0;  // index into RowFormats(): its own \nesttableprops definition
  std::uint32_t FirstCell = 0;  // index into NestedCells()
  std::uint32_t CellCount = 0;  // at least one
  std::uint32_t Depth = 2;      // 2 in an outer row's cell, 3 in a cell of a depth-2 row, ...
};

// A paragraph that ends inside a cell before its last one: its own format, found by
// the position of the CR LF that ends it. The cell's last paragraph takes the cell's.
struct TCellParagraph {
  std::uint32_t End = 0;
  std::uint32_t ParaFormat = 0;
};

enum class TPictureKind : std::uint8_t {
  Png,      // \pngblip
  Jpeg,     // \jpegblip
  Emf,      // \emfblip
  Wmf,      // \wmetafile
  Mac,      // \macpict
  Unknown,  // any other or none given
};

// The object character U+FFFC that stands for a picture in the text.
inline constexpr char16_t kObjectChar = u'\uFFFC';

// A picture: one object character in the text, its bytes kept undecoded (the view
// decodes what it shows) and the size it is shown at.
struct TPicture {
  std::uint32_t Position = 0;  // of its object character in Text()
  TPictureKind Kind = TPictureKind::Unknown;
  std::uint32_t DataStart = 0;  // into PictureData()
  std::uint32_t DataLength = 0;
  std::int32_t Width = 0;   // twips shown, \picwgoal scaled by \picscalex; 0: from the image
  std::int32_t Height = 0;  // twips shown, \pichgoal scaled by \picscaley
  bool operator==(const TPicture&) const = default;
};

// Space before the notes' first paragraph, twips: the view draws a short rule in it.
inline constexpr std::int32_t kNoteRuleSpace = 240;

// A footnote or endnote: its mark in the text and the note's own text, which
// stands after the body as a paragraph (or more) beginning with the same mark.
struct TNoteLink {
  std::uint32_t Mark = 0;        // where the mark stands in the text
  std::uint32_t MarkLength = 0;  // its characters, there and at the note's start
  std::uint32_t Note = 0;        // where the note's first paragraph begins
  bool operator==(const TNoteLink&) const = default;
};

// Read-only once built: TDocumentBuilder makes it. A document made with the
// constructor alone has no blocks, which the view shows as one empty paragraph.
class TRichDocument {
public:
  TRichDocument();

  const QString& Text() const { return FText; }
  const std::vector<TBlock>& Blocks() const { return FBlocks; }
  const std::vector<TRun>& Runs() const { return FRuns; }
  const std::vector<TRow>& Rows() const { return FRows; }
  const std::vector<TCell>& Cells() const { return FCells; }
  const std::vector<TFontInfo>& Fonts() const { return FFonts; }
  const std::vector<TCharFormat>& CharFormats() const { return FCharFormats; }
  const std::vector<TParaFormat>& ParaFormats() const { return FParaFormats; }
  const std::vector<TRowFormat>& RowFormats() const { return FRowFormats; }
  // The entry at index, or the default format past the table's end (documents built
  // by hand need not intern one).
  const TCharFormat& CharFormatAt(std::uint32_t index) const;
  const TParaFormat& ParaFormatAt(std::uint32_t index) const;
  const TRowFormat& RowFormatAt(std::uint32_t index) const;
  const std::vector<TCellParagraph>& CellParagraphs() const { return FCellParagraphs; }
  // In order of their starts; a row nested in another's first cell comes after it.
  const std::vector<TNestedRow>& NestedRows() const { return FNestedRows; }
  const std::vector<TCell>& NestedCells() const { return FNestedCells; }
  // The nested row of that depth that begins at pos, if any.
  const TNestedRow* NestedRowAt(std::uint32_t pos, std::uint32_t depth) const;
  const std::vector<TPicture>& Pictures() const { return FPictures; }
  // The notes in the order they stand after the body, their marks in order too.
  const std::vector<TNoteLink>& Notes() const { return FNotes; }
  // Where the notes begin, the start of the first one's paragraph; kNoNotes without any.
  static constexpr std::uint32_t kNoNotes = 0xFFFFFFFFu;
  std::uint32_t NotesStart() const { return FNotes.empty() ? kNoNotes : FNotes.front().Note; }
  // The blocks of the plain paragraphs longer than kMaxLaidOutParagraphChars or of more
  // than kMaxLaidOutParagraphRuns runs (TDocumentLimits.h), in order; after Truncate the
  // last may be shorter.
  const std::vector<std::uint32_t>& LongParagraphs() const { return FLongParagraphs; }
  QByteArrayView PictureBytes(const TPicture& picture) const;
  // Every picture's bytes, one after another (shared, never changed once read).
  const QByteArray& PictureData() const { return FPictureData; }

  // The format of the in-cell paragraph ended by the CR LF at end, or fallback.
  std::uint32_t CellParagraphFormat(std::uint32_t end, std::uint32_t fallback) const;
  // The picture whose object character is at pos, if any.
  const TPicture* PictureAt(std::uint32_t pos) const;

  // Index of the run holding character position pos (the text must not be empty).
  std::size_t RunAt(std::uint32_t pos) const;
  // Index of the block holding character position pos; a CR LF belongs to the block before it.
  std::size_t BlockAt(std::uint32_t pos) const;

  // Each format table holds at most this many entries; a format past that is
  // given index 0, the default. A hostile file of endless distinct formats
  // would otherwise cost a table entry per character.
  static constexpr std::size_t kMaxFormats = 1u << 16;
  // Picture bytes kept in all; past this a picture keeps its place and size but
  // no bytes, and is shown as a frame. Bounds what a file of endless pictures costs.
  static constexpr std::size_t kMaxPictureBytes = 256u << 20;
  // Tables nested in a cell, counting the outer one; deeper ones are read flat
  // into the deepest cell kept. Each level lays out inside the one around it,
  // so a file nested a thousand deep would make a layout of a thousand levels.
  static constexpr std::uint32_t kMaxNestDepth = 8;

  // Drops everything past maxCharacters characters (the view's text limit).
  void Truncate(std::uint32_t maxCharacters);

private:
  // Builds documents; a finished one is only read, or cut by Truncate.
  friend class TDocumentBuilder;

  QString FText;
  std::vector<TBlock> FBlocks;
  std::vector<TRun> FRuns;
  std::vector<TRow> FRows;
  std::vector<TCell> FCells;
  std::vector<TFontInfo> FFonts;
  std::vector<TCharFormat> FCharFormats;
  std::vector<TParaFormat> FParaFormats;
  std::vector<TRowFormat> FRowFormats;
  std::vector<TCellParagraph> FCellParagraphs;
  std::vector<TPicture> FPictures;
  QByteArray FPictureData;
  std::vector<TNestedRow> FNestedRows;
  std::vector<TCell> FNestedCells;
  std::vector<std::uint32_t> FLongParagraphs;
  std::vector<TNoteLink> FNotes;
};
