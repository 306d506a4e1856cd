/*
 * Fills code lists by splitting a text or copying ready items, and reads items back only below
 * count.
 */
#include "convert/CodeList.h"

#include "util/MyFunc.h"

namespace vilk {

CodeList::CodeList(TextView text) { count = SplitCodeText(text, items); }

CodeList::CodeList(std::initializer_list<TextView> items_in) {
  for (const TextView item : items_in) {
    if (count == kCodeListSize) break;
    items[static_cast<size_t>(count++)] = Text(item);
  }
}

double CodeList::Real(int32_t k) const {
  if (k < 0 || k >= count || k >= kCodeListSize) return 0.0;
  return TextToReal(items[static_cast<size_t>(k)]);
}

bool CodeList::LastIs(TextView letter) const {
  if (count <= 0 || count > kCodeListSize) return false;
  return items[static_cast<size_t>(count - 1)] == letter;
}

CodeList CodeList::WithoutLast() const {
  CodeList c = *this;
  // The dropped item's text stays in the array; lowering count alone hides it, and an empty list
  // stays empty.
  if (c.count > 0) --c.count;
  return c;
}

}  // namespace vilk
