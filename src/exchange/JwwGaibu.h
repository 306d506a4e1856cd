#pragma once
// The exchange data set and its reader: everything one JWC_TEMP.TXT from
// the CAD host carries (header values, layer tables, current attributes,
// one list per entity kind and the file order of all entities), plus the
// attribute state and output buffers the reader and the writer share. The
// writer's operations (S_, A_) are in exchange/Writer.h.
//
// Lists are std::vector (t_Mem a TextList) whose size always equals the
// matching count field; the count fields are kept because the rest of the
// system reads them. Capacity grows in whole blocks of 1000 entries and
// geometrically, by at least a quarter (GrownCapacity: doubling, or while a
// file is read the size the list's rate through the file projects), so that
// reading stays linear in the number of entities.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "exchange/LineFields.h"
#include "platform/FileFailure.h"
#include "util/Text.h"
#include "util/TextList.h"

namespace vilk {

struct TJwwEntAttr {
  int32_t IPNo = 0;
  int32_t LGrp = 0;
  int32_t Lay = 0;
  int32_t Col = 0;
  int32_t Ltp = 0;
  int32_t Wid = 0;
  int32_t Attr = 0;
};

struct TJwwEntLine {
  TJwwEntAttr att;
  int32_t CrvNo = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwEntCircle {
  TJwwEntAttr att;
  double cx = 0, cy = 0, cr = 0;
};

struct TJwwEntArc {
  TJwwEntAttr att;
  double cx = 0, cy = 0, cr = 0;
  double sa = 0, ea = 0;  // degrees
  double he = 0;          // flatness, 1 for a circular arc
  double ka = 0;          // tilt, degrees
};

struct TJwwEntText {
  TJwwEntAttr att;
  int32_t no = 0;  // 0 "ch" .. 8 "cz", 9 "c2"
  int32_t cc = 0;
  int32_t cn = 0;
  double mw = 0, mh = 0, md = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Text fo;
  Text st;
};

struct TJwwEntPnt {
  TJwwEntAttr att;
  double px = 0, py = 0;
};

struct TJwwEntMark {
  TJwwEntAttr att;
  double px = 0, py = 0;
  double bai = 0, ang = 0;
  int32_t cod = 0;
};

struct TJwwEntDim {
  TJwwEntAttr att;
  TJwwEntLine lin;
  TJwwEntText txt;
};

struct TJwwEntBlk {
  TJwwEntAttr att;
  double px = 0, py = 0;
  Text nam;
};

struct TJwwEntSld2 {
  TJwwEntAttr att;
  int32_t Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwEntSld3 {
  TJwwEntAttr att;
  int32_t Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
};

struct TJwwEntSld4 {
  TJwwEntAttr att;
  int32_t Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
};

// Circular solid (lists EntSldC, EntSldE); angles in radians.
struct TJwwEntSldC {
  TJwwEntAttr att;
  int32_t Color = 0;
  double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0;
  double da = 0;
  int32_t fl = 0;
};

// Ring solid (lists EntSldO, EntSldG); angles in radians.
struct TJwwEntSldD {
  TJwwEntAttr att;
  int32_t Color = 0;
  double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
  double ri = 0;
};

struct TJwwEntNo {
  int32_t yn = 0;  // kind code 1..15
  int32_t no = 0;  // index in that kind's list
};

struct TJwwIndPoint {
  bool flg = false;
  double x = 0, y = 0;
  int32_t sta = 0;
};

struct TJwwPLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TMojisyu {
  double w = 3.0, h = 3.0, d = 0.0;
  int32_t c = 2;
};

// Kind codes of TJwwEntNo::yn.
enum EntKind : int32_t {
  kEntLine = 1,
  kEntCirc = 2,
  kEntArc = 3,
  kEntText = 4,
  kEntPnt = 5,
  kEntMark = 6,
  kEntDim = 7,
  kEntBlk = 8,
  kEntSld2 = 9,
  kEntSld3 = 10,
  kEntSld4 = 11,
  kEntSldC = 12,
  kEntSldE = 13,
  kEntSldO = 14,
  kEntSldG = 15,
};

class TJGdata {
 public:
  TJGdata();
  virtual ~TJGdata();
  TJGdata(const TJGdata&) = delete;
  TJGdata& operator=(const TJGdata&) = delete;

  // ---- private state shared by reader and writer (public for tests) ----
  bool w_FlgLGrp = true, w_FlgLay = true, w_FlgCol = true, w_FlgLtp = true, w_FlgWid = true,
       w_FlgMjs = true, w_FlgMbs = true, w_FlgFont = true, w_FlgPCol = true, w_FlgSCol = true;
  int32_t w_IPNo = 0;
  int32_t w_LGrp = 0, w_Lay = 0, w_Col = 1, w_Ltp = 1, w_Wid = 0;
  int32_t w_Mjs = 1;
  double w_MjsW = 2.0, w_MjsH = 2.0, w_MjsD = 0.0;
  int32_t w_MjsC = 1;
  int32_t w_Mbs = 0;
  Text w_Font;
  int32_t w_Attr = 0;
  int32_t w_CrvNo = 0;
  bool w_CrvFl = false;
  bool w_DimFl = false;
  int32_t w_PtCol = 1;
  int32_t w_SlCol = 0;

  // ---- public header and state ----
  bool MojiCode = false;
  double Jikukaku = 0.0;
  Text ZumenFile;
  std::array<double, 16> LGrpScale{};
  double ZumenXsize = 1189.0, ZumenYsize = 841.0;
  std::array<TMojisyu, 11> Mojisyu{};  // 1..10 used
  std::array<int32_t, 357> RGB{};      // 1..356 used
  bool Zusun = false;
  double AreaX1 = 0, AreaY1 = 0, AreaX2 = 0, AreaY2 = 0;
  int32_t CurLGrp = 0, CurLay = 0, CurCol = 1, CurLtp = 1, CurWid = 0, CurMjs = 1;
  double CurMjsW = 2.0, CurMjsH = 2.0, CurMjsD = 0.0;
  int32_t CurMjsC = 1;
  Text CurFont;
  std::vector<TJwwIndPoint> IPoints;  // 100 entries, 1..99 used
  int32_t IPointN = 0;
  bool WidF = false;
  std::vector<int32_t> LGrpStat;  // 16
  std::vector<Text> LGrpName;     // 16
  std::vector<int32_t> LayStat;   // 256
  std::vector<Text> LayName;      // 256, index LGrp*16 + Lay

  int32_t EntN = 0;
  std::vector<TJwwEntNo> EntNo;
  int32_t EntLineN = 0;
  std::vector<TJwwEntLine> EntLine;
  TJwwEntLine EntSunLine;
  int32_t EntCircN = 0;
  std::vector<TJwwEntCircle> EntCirc;
  int32_t EntArcN = 0;
  std::vector<TJwwEntArc> EntArc;
  int32_t EntTextN = 0;
  std::vector<TJwwEntText> EntText;
  int32_t EntPntN = 0;
  std::vector<TJwwEntPnt> EntPnt;
  int32_t EntMarkN = 0;
  std::vector<TJwwEntMark> EntMark;
  int32_t EntDimN = 0;
  std::vector<TJwwEntDim> EntDim;
  int32_t EntBlkN = 0;
  std::vector<TJwwEntBlk> EntBlk;
  int32_t EntSld2N = 0;
  std::vector<TJwwEntSld2> EntSld2;
  int32_t EntSld3N = 0;
  std::vector<TJwwEntSld3> EntSld3;
  int32_t EntSld4N = 0;
  std::vector<TJwwEntSld4> EntSld4;
  int32_t EntSldCN = 0;
  std::vector<TJwwEntSldC> EntSldC;
  int32_t EntSldEN = 0;
  std::vector<TJwwEntSldC> EntSldE;
  int32_t EntSldON = 0;
  std::vector<TJwwEntSldD> EntSldO;
  int32_t EntSldGN = 0;
  std::vector<TJwwEntSldD> EntSldG;

  int32_t t_MemN = 0;
  // The writer's output lines, their characters in one shared buffer: a
  // large drawing has millions of short lines, and allocating and freeing
  // one heap block for each was a large part of writing it.
  TextList t_Mem;
  int32_t t_PLineN = 0;
  std::vector<TJwwPLine> t_PLine;
  int32_t aCol = 0, aSCol = 0;

  // ---- lifecycle and shared operations ----
  void DataInit();
  void DataFree();
  void SetEntNo(int32_t a_yn, int32_t a_no);
  void SetEntAttr(TJwwEntAttr& at) const;
  static void CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2);
  int32_t GetColorItems(int32_t col) const;
  int32_t GetLtypeItems(int32_t ltp) const;
  static int32_t GetColorDisp(int32_t col);
  void S_Init();

  // The attributes of entity i of kind yn (nullptr for an invalid pair).
  const TJwwEntAttr* EntAttr(int32_t yn, int32_t no) const;

  // Display colour of colour number col from the file's colour table:
  // RGB[col] for 1..356, 0 for any other number (colour numbers come from
  // the file unchecked, so every lookup goes through here).
  int32_t RGBAt(int32_t col) const;

  // The drawing scale: the denominator of the host's current layer group,
  // LGrpScale[CurLGrp] (100 for 1:100); 0, which converts nothing, when
  // CurLGrp is outside 0 to 15 (only a data set set by hand has that: the
  // reader keeps it in range).
  double DrawingScale() const {
    return CurLGrp >= 0 && CurLGrp <= 15 ? LGrpScale[static_cast<size_t>(CurLGrp)] : 0.0;
  }

  // ---- reader ----
  // Reads the exchange file through ReadTempBytes. A missing or unreadable
  // file (or an empty name) parses nothing and leaves the data set as it
  // was but for MojiCode, which is false then; the result says whether the
  // file was read, *failure (when given) why not. Only a regular file is
  // read, and none of more than maxBytes (LoadFileBytes).
  bool OpenTempFile(const std::filesystem::path& fn, platform::FileFailure* failure = nullptr,
                    uint64_t maxBytes = UINT64_MAX);
  // Reads the bytes of an exchange file: MojiCode is set when they begin
  // with the UTF-8 byte-order mark, UTF-16 is decoded by its mark, CP932
  // otherwise; then every line in order through ReadTempLine (runs of plain
  // ASCII lines through ReadTempLinesAscii, which reads them alike).
  void ReadTempBytes(std::string_view bytes);
  // Optional observer for a progress display: ReadTempBytes tells it the
  // bytes read so far and the bytes in all every few thousand lines and
  // once at the end (done = total). Empty by default; reading never
  // depends on it.
  std::function<void(size_t done, size_t total)> OnReadProgress;
  // Applies one line (without its line break) to the data set. A line of
  // more than 400 fields keeps its first 400; an "hrgb" line fills at most
  // entries 1..356.
  void ReadTempLine(TextView line);
  // The same for the lines at the start of `text` while they are plain
  // ASCII, each byte one unit. Returns the number of bytes taken, each line
  // with its break (CR LF, CR or LF): 0 when the first line holds a byte
  // above 0x7F, which is then left alone.
  size_t ReadTempLinesAscii(std::string_view text);

 protected:
  // Appends a new entry to one kind's list (EntNo first, then the entry with
  // the current attributes) and returns it.
  template <class T>
  T& AppendEnt(int32_t kind, std::vector<T>& list, int32_t& count);
  // The capacity a full list of `size` entries grows to, whole blocks of 1000.
  size_t GrownCapacity(size_t size) const;

 private:
  // Called after an entity with a keyword: the one-entity state ends.
  void EndEntity();
  // The line rules, on the fields of one line: TLineFields for decoded
  // text, TByteFields for ASCII bytes.
  template <class Fields>
  void ReadTempFields(const Fields& f);
  template <class Fields>
  bool ReadHeaderLine(const Fields& f);
  template <class Fields>
  bool ReadIndicatedPoint(const Fields& f);
  template <class Fields>
  bool ReadAttrLine(const Fields& f);
  template <class Fields>
  bool ReadLayerLine(const Fields& f);
  template <class Fields>
  bool ReadTextStyleLine(const Fields& f);
  template <class Fields>
  bool ReadEntityLine(const Fields& f);
  template <class Fields>
  bool ReadPointLine(const Fields& f);
  template <class Fields>
  bool ReadSolidLine(const Fields& f);
  template <class Fields>
  void ReadText(const Fields& f, int32_t no);
  template <class Fields>
  void ReadSolidCorners(const Fields& f);
  template <class Fields>
  void ReadPlainLine(const Fields& f);

  TLineFields r_Fields;  // the line being read, as text
  TByteFields r_Bytes;   // the same, in place, for the common ASCII lines
  // Bytes of the file being read, and of it not yet read at the current
  // line (known for the ASCII lines); r_Total is 0 outside ReadTempBytes.
  size_t r_Total = 0;
  size_t r_Left = 0;
  size_t r_Lines = 0;  // lines read by ReadTempBytes, to space the progress reports
  void NoteLineRead() {
    if (OnReadProgress && (++r_Lines & 4095) == 0) OnReadProgress(r_Total - r_Left, r_Total);
  }
};

// Inline: every entity read goes through these.
inline void TJGdata::SetEntNo(int32_t a_yn, int32_t a_no) {
  if (EntNo.size() == EntNo.capacity()) EntNo.reserve(GrownCapacity(EntNo.size()));
  EntNo.push_back(TJwwEntNo{a_yn, a_no});
  EntN = static_cast<int32_t>(EntNo.size());
}

template <class T>
T& TJGdata::AppendEnt(int32_t kind, std::vector<T>& list, int32_t& count) {
  SetEntNo(kind, count);
  if (list.size() == list.capacity()) list.reserve(GrownCapacity(list.size()));
  T& e = list.emplace_back();
  count = static_cast<int32_t>(list.size());
  SetEntAttr(e.att);
  return e;
}

}  // namespace vilk
