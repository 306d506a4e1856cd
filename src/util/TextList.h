#pragma once
// A list of texts kept in one buffer: the characters of all texts back to
// back and where each one ends. Appending a text allocates nothing of its
// own (both arrays grow geometrically), freeing the list is two frees
// however many texts it holds, and the texts can be read out in one pass
// over one block of memory. For long lists of short lines, such as the
// lines of a file being written.
#include <cstddef>
#include <iterator>
#include <vector>

#include "util/Text.h"

namespace vilk {

class TextList {
 public:
  size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }

  // The i-th text, i < size(). The view lasts until the list is next
  // changed.
  TextView operator[](size_t i) const {
    const size_t begin = i == 0 ? 0 : ends_[i - 1];
    return TextView(chars_.data() + begin, ends_[i] - begin);
  }

  void push_back(TextView s) {
    StartText().append(s);
    EndText();
  }
  // A text built in place: append its characters to the text StartText
  // returns, then call EndText. Characters appended since the last EndText
  // without one of their own (a build cut off by an exception) are dropped
  // here, so they never join the next text.
  Text& StartText() {
    chars_.resize(ends_.empty() ? 0 : ends_.back());
    return chars_;
  }
  void EndText() { ends_.push_back(chars_.size()); }

  // Room for `texts` texts of `chars` characters in all, so that a list
  // whose size is known ahead moves nothing while it grows.
  void reserve(size_t texts, size_t chars) {
    ends_.reserve(texts);
    chars_.reserve(chars);
  }
  size_t CharCount() const { return chars_.size(); }

  // Empties the list and keeps its memory for the next texts.
  void clear() {
    chars_.clear();
    ends_.clear();
  }
  // Empties the list and gives its memory back.
  void Release() {
    Text().swap(chars_);
    std::vector<size_t>().swap(ends_);
  }

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = TextView;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = TextView;
    const_iterator() = default;
    const_iterator(const TextList* list, size_t i) : list_(list), i_(i) {}
    TextView operator*() const { return (*list_)[i_]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++i_;
      return old;
    }
    bool operator==(const const_iterator& o) const { return i_ == o.i_; }

   private:
    const TextList* list_ = nullptr;
    size_t i_ = 0;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

 private:
  Text chars_;
  std::vector<size_t> ends_;  // ends_[i]: end of text i in chars_
};

}  // namespace vilk
