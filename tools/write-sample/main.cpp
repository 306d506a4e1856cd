// vilk25d-write-sample [--utf8] OUT
// Writes one fixed exchange file through ExchangeWriter and its own
// SaveTempFile: texts, comments and a font name in Japanese, with characters
// the host's code page (CP932) cannot hold, characters it holds under two
// codes, and control characters; then every character of the basic plane,
// and every CP932 byte and byte pair as decoded. Built for Linux and
// Windows from the same sources, so that the Wine tests can compare the two
// files byte by byte.
// --utf8 writes the UTF-8 form (as after reading a UTF-8 exchange file).
// Exit 0 when written, 1 when the save failed, 2 on bad arguments.
#include <cstdio>
#include <string>
#include <vector>

#include "exchange/Writer.h"
#include "platform/Platform.h"

namespace {

using vilk::ExchangeWriter;
using vilk::Text;

// ¢ £ ¥ ¬ — ‖ ‾ − 〜: no CP932 code, each a "?" (never a look-alike).
constexpr char16_t kNoCode[] = u"\u00A2\u00A3\u00A5\u00AC\u2014\u2016\u203E\u2212\u301C";

void Build(ExchangeWriter& w) {
  w.S_Comment(u"ASCII !\"#$%&'()*+,-./0123456789:;<=>?@AZ[\\]^_`az{|}~");
  // Each character CP932 cannot hold beside the CP932 character it is
  // often mapped to: the second keeps its code.
  w.S_Comment(
      u"nine \u00A2\uFFE0 \u00A3\uFFE1 \u00A5\uFF3C \u00AC\uFFE2 \u2014\u2015 "
      u"\u2016\u2225 \u203E\uFFE3 \u2212\uFF0D \u301C\uFF5E");
  // Held under two codes (JIS row 2, NEC row 13, IBM extensions): one
  // choice per character. ∵ ≒ ∪ ⅰ Ⅰ ① ㈱ № ￤ 纊 髙 﨑
  w.S_Comment(u"twice \u2235\u2252\u222A\u2170\u2160\u2460\u3231\u2116\uFFE4\u7E8A\u9AD9\uFA11");
  // Outside CP932: Korean, an emoji (a surrogate pair), Latin with accents.
  w.S_Comment(u"outside \uD55C\uAD6D\uC5B4 \U0001F600 \u00E9\u00FC");
  // Control characters never reach a line.
  w.S_Comment(u"control a\tb\rc\nd\001e\037f");

  w.S_Lay(3);
  w.S_Col(2, 0);
  w.S_Line(0, 0, 1000, 500);
  w.S_Circle(250.5, -125.25, 75);

  w.S_Font(Text(u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF ") + kNoCode);
  w.S_Mjs(3, 0, 0, 0, 0, 0);
  w.S_Text(1, 0, 0, 1, 0,
           u"\u58C1\u306E\u9AD8\u3055 \uFF13\uFF10\uFF10\uFF10\uFF4D\uFF4D "
           u"\u304B\u306A\u30AB\u30CA\u3000\u6F22\u5B57");
  w.S_Text(2, 10, 20, 0, 1, u"\uFF8A\uFF9F\uFF70\uFF82 \uFF71\uFF72\uFF73\uFF74\uFF75\uFF9E\uFF9F");
  w.S_Text(3, -5, 7.5, 0.5, 0.5, Text(u"nine ") + kNoCode);
  w.S_Text(4, 0, 0, 1, 0, u"first line\r\n0 0 100 100");
  w.S_Text(5, 0, 0, 1, 0, u"\uD55C\uAD6D \U0001F3E0 \u5BB6 \u2460");
  w.S_Font(u"MS Gothic");
  w.S_Dim(0, 0, 3000, 0, 1500, 100, 1, 0, Text(u"3000 \u00B1 \u00A5 \u301C"));
  w.S_LGrp(0);
  w.S_Lay(0);
}

// Every character of the basic plane from U+0080 on (surrogates aside), 64
// to a comment, then lone surrogates and a few characters beyond the plane:
// the two builds' encoders compared on all of them, not only on a choice.
void AddEveryCharacter(ExchangeWriter& w) {
  constexpr char16_t kHex[] = u"0123456789ABCDEF";
  for (char32_t first = 0x80; first <= 0xFFFF; first += 64) {
    if (first >= 0xD800 && first <= 0xDFFF) continue;
    Text line = u"U+";
    for (int shift = 12; shift >= 0; shift -= 4) line.push_back(kHex[(first >> shift) & 0xF]);
    line.push_back(u' ');
    for (char32_t c = first; c < first + 64; ++c) line.push_back(static_cast<char16_t>(c));
    w.S_Comment(line);
  }
  w.S_Comment(Text(u"lone ") + char16_t{0xD800} + u" " + char16_t{0xDBFF} + u"x" +
              char16_t{0xDC00} + char16_t{0xDFFF});
  w.S_Comment(u"beyond 𐀀😀𠀀𠮟􏿿");
}

// Every byte from 0x80 on alone, then for each lead byte the lead with
// every byte from 0x21 on and a cut-off lead at the end, decoded as the
// reader decodes a line: the two builds' decoders compared as well (in
// the UTF-8 form the decoded characters are written as they are).
void AddEveryCode(ExchangeWriter& w) {
  constexpr char16_t kHex[] = u"0123456789ABCDEF";
  std::string singles;
  for (int b = 0x80; b <= 0xFF; ++b) singles.push_back(static_cast<char>(b));
  w.S_Comment(Text(u"bytes ") + vilk::platform::DecodeAnsi(singles));
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead == 0xA0) lead = 0xE0;
    std::string pairs;
    for (int trail = 0x21; trail <= 0xFF; ++trail) {
      pairs.push_back(static_cast<char>(lead));
      pairs.push_back(static_cast<char>(trail));
    }
    pairs.push_back(static_cast<char>(lead));
    Text line = u"lead ";
    line.push_back(kHex[lead >> 4]);
    line.push_back(kHex[lead & 0xF]);
    line.push_back(u' ');
    w.S_Comment(line + vilk::platform::DecodeAnsi(pairs));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = vilk::platform::Utf8Arguments(argc, argv);
  bool utf8 = false;
  size_t at = 1;
  if (args.size() == 3 && args[1] == "--utf8") {
    utf8 = true;
    at = 2;
  }
  if (args.size() != at + 1) {
    std::fputs("usage: vilk25d-write-sample [--utf8] OUT\n", stderr);
    return 2;
  }
  ExchangeWriter w;
  w.MojiCode = utf8;
  Build(w);
  AddEveryCharacter(w);
  AddEveryCode(w);
  if (!w.SaveTempFile(vilk::platform::PathFromUtf8(args[at]))) {
    std::fprintf(stderr, "vilk25d-write-sample: cannot write %s\n", args[at].c_str());
    return 1;
  }
  return 0;
}
