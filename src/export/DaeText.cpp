/*
 * Builds the indented XML text for COLLADA sources and effects, appending it to the caller's
 * string line by line through AppendLine. A source comes in two halves around the caller's values.
 * Both halves need the same id and count, because the accessor in the tail refers to the array
 * opened by the head.
 */
#include "export/DaeText.h"

#include "export/NumberFormat.h"

namespace vilk {

void AppendLine(std::string& out, int indent, std::string_view text) {
  // The indent must not be negative: the cast would turn -1 into a huge length.
  out.append(static_cast<size_t>(indent), ' ');
  out += text;
  out += kDaeEol;
}

void AppendSourceHead(std::string& out, std::string_view id, uint64_t count) {
  const std::string source(id);
  AppendLine(out, 6, "<source id=\"" + source + "\">");
  // The array counts floats, the accessor vectors: count 4 gives 12 here and 4 with stride 3 in
  // the tail.
  AppendLine(out, 8,
             "<float_array id=\"" + source + "-array\" count=\"" + std::to_string(3 * count) +
                 "\">");
}

void AppendSourceTail(std::string& out, std::string_view id, uint64_t count, bool spaced_params) {
  const std::string end = spaced_params ? "\" />" : "\"/>";
  AppendLine(out, 8, "</float_array>");
  AppendLine(out, 8, "<technique_common>");
  AppendLine(out, 10,
             "<accessor source=\"#" + std::string(id) + "-array\" count=\"" +
                 std::to_string(count) + "\" stride=\"3\">");
  for (const char* axis : {"X", "Y", "Z"})
    AppendLine(out, 12, std::string("<param name=\"") + axis + "\" type=\"float" + end);
  AppendLine(out, 10, "</accessor>");
  AppendLine(out, 8, "</technique_common>");
  AppendLine(out, 6, "</source>");
}

void AppendEffect(std::string& out, std::string_view attributes, Rgb rgb, bool double_sided) {
  // The attributes go into the tag as they are, so quotes and escaping are the caller's.
  AppendLine(out, 2, "<effect " + std::string(attributes) + ">");
  AppendLine(out, 4, "<profile_COMMON>");
  AppendLine(out, 6, "<technique sid=\"COMMON\">");
  AppendLine(out, 8, "<lambert>");
  AppendLine(out, 10, "<diffuse>");
  AppendLine(out, 12,
             "<color>" + ColourComponentText(rgb.red) + " " + ColourComponentText(rgb.green) +
                 " " + ColourComponentText(rgb.blue) + " 1</color>");
  AppendLine(out, 10, "</diffuse>");
  AppendLine(out, 8, "</lambert>");
  if (double_sided) {
    AppendLine(out, 8, "<extra>");
    AppendLine(out, 10, "<technique profile=\"GOOGLEEARTH\">");
    AppendLine(out, 12, "<double_sided>1</double_sided>");
    AppendLine(out, 10, "</technique>");
    AppendLine(out, 8, "</extra>");
  }
  AppendLine(out, 6, "</technique>");
  AppendLine(out, 4, "</profile_COMMON>");
  AppendLine(out, 2, "</effect>");
}

}  // namespace vilk
