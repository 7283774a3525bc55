/*
 * Holds CPUID rows and files as sorted tables searched by bisection, so that lookups are
 * logarithmic and two tables with the same content compare equal whatever order they were filled
 * in. The CPUID table lets a later row replace an earlier one, while the file table refuses a path
 * it already has. File contents lie in one growing text buffer, and a separate index of offsets
 * carries the order, so an insertion moves index entries but never file bytes.
 */
#include "platform/recorded_machine.hpp"

#include <algorithm>

namespace wafertop {

cpuid_table::cpuid_table(std::vector<cpuid_row> rows) {
  // Sorted by key; of rows with the same key the last one read wins.
  std::stable_sort(rows.begin(), rows.end(), [](const cpuid_row& a, const cpuid_row& b) {
    return key{a.leaf, a.subleaf} < key{b.leaf, b.subleaf};
  });
  rows_.reserve(rows.size());
  for (const cpuid_row& r : rows) {
    const key k{r.leaf, r.subleaf};
    // The stable sort leaves equal keys adjacent and in reading order, so a look at the last kept
    // row finds every duplicate: (4,1)=A followed by (4,1)=B ends as one row holding B.
    if (!rows_.empty() && rows_.back().first == k) {
      rows_.back().second = r.regs;
    } else {
      rows_.emplace_back(k, r.regs);
    }
  }
}

void cpuid_table::set(uint32_t leaf, uint32_t subleaf, cpuid_regs regs) {
  const key k{leaf, subleaf};
  auto it = std::lower_bound(rows_.begin(), rows_.end(), k,
                             [](const auto& row, const key& x) { return row.first < x; });
  if (it != rows_.end() && it->first == k) {
    it->second = regs;
  } else {
    rows_.insert(it, {k, regs});
  }
}

std::optional<cpuid_regs> cpuid_table::find(uint32_t leaf, uint32_t subleaf) const {
  const key k{leaf, subleaf};
  auto it = std::lower_bound(rows_.begin(), rows_.end(), k,
                             [](const auto& row, const key& x) { return row.first < x; });
  if (it != rows_.end() && it->first == k) return it->second;
  return std::nullopt;
}

cpuid_regs cpuid_table::get(uint32_t leaf, uint32_t subleaf) const {
  return find(leaf, subleaf).value_or(cpuid_regs{});
}

std::vector<cpuid_row> cpuid_table::rows() const {
  std::vector<cpuid_row> out;
  out.reserve(rows_.size());
  for (const auto& [k, regs] : rows_)
    out.push_back({k.first, k.second, regs});
  return out;
}

recorded_files::recorded_files(
    std::initializer_list<std::pair<std::string_view, std::string_view>> files) {
  for (const auto& [path, bytes] : files)
    emplace(path, bytes);
}

// No bounds check: `i` must be below size(). Both views point into text_, so a later emplace or
// clear may invalidate them.
recorded_files::file recorded_files::at(std::size_t i) const {
  const entry& e = index_[i];
  return {path_of(e), std::string_view(text_.data() + e.bytes_at, e.bytes_size)};
}

std::size_t recorded_files::lower_bound(std::string_view path) const {
  const auto it =
      std::lower_bound(index_.begin(), index_.end(), path,
                       [this](const entry& e, std::string_view p) { return path_of(e) < p; });
  return static_cast<std::size_t>(it - index_.begin());
}

recorded_files::const_iterator recorded_files::find(std::string_view path) const {
  const std::size_t i = lower_bound(path);
  return i < index_.size() && path_of(index_[i]) == path ? const_iterator(this, i) : end();
}

bool recorded_files::emplace(std::string_view path, std::string_view bytes) {
  // Paths that arrive in ascending order go straight to the end without a search; any other path
  // is bisected to its place.
  const std::size_t i =
      index_.empty() || path_of(index_.back()) < path ? index_.size() : lower_bound(path);
  if (i < index_.size() && path_of(index_[i]) == path) return false;
  // Offsets are taken before the appends and survive a reallocation of the buffer, which pointers
  // would not. With 10 bytes in text_, a 5-byte path and 3 bytes of content give path_at 10 and
  // bytes_at 15.
  const entry e{text_.size(), path.size(), text_.size() + path.size(), bytes.size()};
  text_.append(path);
  text_.append(bytes);
  index_.insert(index_.begin() + static_cast<std::ptrdiff_t>(i), e);
  return true;
}

void recorded_files::clear() {
  text_.clear();
  index_.clear();
}

// Compares paths and contents in index order, not the buffers, whose layout depends on the order
// in which files were added.
bool operator==(const recorded_files& a, const recorded_files& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const recorded_files::file x = a.at(i);
    const recorded_files::file y = b.at(i);
    if (x.first != y.first || x.second != y.second) return false;
  }
  return true;
}

recorded_machine x86_machine(std::vector<cpuid_table> processors) {
  recorded_machine m;
  m.processors.resize(processors.size());
  for (std::size_t i = 0; i < processors.size(); ++i) {
    m.processors[i].system_cpu = i;
    m.processors[i].cpuid = std::move(processors[i]);
  }
  return m;
}

}  // namespace wafertop
