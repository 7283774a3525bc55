#include "platform/dump_writer.hpp"

#include "platform/cpuid_dump.hpp"
#include "platform/system_dump.hpp"

// Apart from the readers, so that a program that writes dumps (every build's
// --raw) does not take in the file reading the replay tool needs.
namespace wafertop {

namespace {

// The x86 dump has no system part.
void append_nothing(std::string&, const recorded_machine&) {}

struct dump_format {
  void (*system_part)(std::string& out, const recorded_machine& m);
  void (*block)(std::string& out, const recorded_machine& m, std::size_t n);
};

dump_format format_of(const recorded_machine& m) {
  if (m.architecture == machine_architecture::x86_64) return {append_nothing, append_cpuid_block};
  return {append_system_part, append_system_block};
}

// Text is handed on in pieces of about this size.
constexpr std::size_t PIECE_BYTES = std::size_t{1} << 16;

}  // namespace

void write_dump_body(const recorded_machine& m, const std::function<void(std::string_view)>& put) {
  const dump_format f = format_of(m);
  std::string piece;
  piece.reserve(2 * PIECE_BYTES);
  f.system_part(piece, m);
  for (std::size_t n = 0; n < m.processors.size(); ++n) {
    f.block(piece, m, n);
    if (piece.size() < PIECE_BYTES) continue;
    put(piece);
    piece.clear();
  }
  if (!piece.empty()) put(piece);
}

std::string dump_body(const recorded_machine& m) {
  std::string out;
  write_dump_body(m, [&out](std::string_view piece) { out.append(piece); });
  return out;
}

}  // namespace wafertop
