#pragma once

#include <cstdint>
#include <string_view>

// The picture of one logo: `height` rows of `width` visible characters, one
// after the other in one stream. A colour markup "$C1", "$C2", "$C3" or "$CR"
// may stand in front of a visible character and takes no column.
namespace wafertop::logos {

struct logo_art {
  int32_t width = 0;
  int32_t height = 0;
  std::string_view art;
};

constexpr bool is_markup_at(std::string_view art, std::size_t p) {
  return p < art.size() && art[p] == '$';
}

// A markup is "$C" and a selector; each is followed by a visible character (so
// none stands beside another or ends the art), and without markups the art is
// exactly width x height characters.
constexpr bool art_is_well_formed(const logo_art& logo) {
  const std::string_view art = logo.art;
  std::size_t visible = 0;
  for (std::size_t p = 0; p < art.size(); ++p) {
    if (!is_markup_at(art, p)) {
      ++visible;
      continue;
    }
    if (p + 3 >= art.size() || art[p + 1] != 'C') return false;
    const char selector = art[p + 2];
    if (selector != '1' && selector != '2' && selector != '3' && selector != 'R') return false;
    if (is_markup_at(art, p + 3)) return false;
    p += 2;
  }
  return logo.width >= 0 && logo.height >= 0 &&
         visible == static_cast<std::size_t>(logo.width) * static_cast<std::size_t>(logo.height);
}

}  // namespace wafertop::logos
