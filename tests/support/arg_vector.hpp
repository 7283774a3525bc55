#pragma once

#include <string>
#include <vector>

// A mutable argument vector ("wafertop" first) for code that scans and reorders
// argv in place; the null entry after the last argument is kept.
namespace wafertop::test {

class arg_vector {
 public:
  explicit arg_vector(const std::vector<std::string>& args) : texts_{"wafertop"} {
    texts_.insert(texts_.end(), args.begin(), args.end());
    for (std::string& t : texts_)
      pointers_.push_back(t.data());
    pointers_.push_back(nullptr);
  }
  arg_vector(const arg_vector&) = delete;
  arg_vector& operator=(const arg_vector&) = delete;

  int argc() const { return static_cast<int>(texts_.size()); }
  char** argv() { return pointers_.data(); }

  // The elements in their current order, without the program path.
  std::vector<std::string> args() const {
    return std::vector<std::string>(pointers_.begin() + 1, pointers_.end() - 1);
  }

 private:
  std::vector<std::string> texts_;
  std::vector<char*> pointers_;
};

}  // namespace wafertop::test
