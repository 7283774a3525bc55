#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The Hardware line that Android vendor kernels add to /proc/cpuinfo, and the
// parts its rules read from it.
namespace wafertop {

// The text after the first colon of the first "Hardware" line of a
// /proc/cpuinfo text, as it stands; nothing where there is no such line.
std::optional<std::string_view> cpuinfo_hardware_text(std::string_view cpuinfo);

// A part a rule reads from the Hardware line.
struct hardware_part {
  std::string key;         // the normalised form looked up: "MSM8998", "MT6771V/CT", "KONA"
  std::string base;        // the form without a kept bin suffix: "SM8150" for "SM8150P"
  std::string_view maker;  // the rule's maker: only its chips are named by the part
  bool unlisted_ok;        // a part the table lacks still names its maker's chip
};

// The text the rules read: trimmed, in capitals, without "(FLATTENED DEVICE
// TREE)"; empty for the lines that name no chip ("BCM2835", "rk30board").
std::string normalised_hardware_text(std::string_view hardware_text);

// The parts each rule reads from a Hardware line's text, in the rules' order
// (Qualcomm, MediaTek, Samsung, HiSilicon, Unisoc, Pinecone); a rule that
// reads nothing gives no part.
std::vector<hardware_part> hardware_parts(std::string_view hardware_text);

}  // namespace wafertop
