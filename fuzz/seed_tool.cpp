/*
 * Encodes each dump once per entry of seed_headers() and writes every result to OUTDIR as a file
 * of its own. The first dump that cannot be read, encoded or written ends the run with 1, and the
 * seeds written before it stay on disk.
 */
#include <cstdio>
#include <fstream>
#include <string>

#include "harness/program_input.hpp"
#include "platform/dump_text.hpp"
#include "platform/file_reading.hpp"

// Turns dumps in the format of --raw into seeds of the whole-program target:
//   wafertop-fuzz-seeds OUTDIR DUMP...
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTDIR DUMP...\n", argv[0]);
    return 2;
  }
  const std::string outdir = argv[1];
  int written = 0;
  for (int i = 2; i < argc; ++i) {
    std::string error;
    const auto text = wafertop::read_whole_file(argv[i], wafertop::MAX_DUMP_BYTES, error);
    if (!text) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    std::string base = argv[i];
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole argument is
    // kept.
    base = base.substr(base.find_last_of('/') + 1);
    const auto headers = wafertop::fuzz::seed_headers();
    for (std::size_t h = 0; h < headers.size(); ++h) {
      const auto seed = wafertop::fuzz::encode_dump(*text, headers[h]);
      if (!seed) {
        std::fprintf(stderr, "%s: no CPUID rows\n", argv[i]);
        return 1;
      }
      // The header's index keeps one dump's seeds apart: dumps/a.txt with two headers gives
      // a.txt.0 and a.txt.1.
      const std::string path = outdir + "/" + base + "." + std::to_string(h);
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(seed->data()),
                static_cast<std::streamsize>(seed->size()));
      if (!out) {
        std::fprintf(stderr, "%s: cannot write\n", path.c_str());
        return 1;
      }
      ++written;
    }
  }
  std::printf("%d seeds in %s\n", written, outdir.c_str());
  return 0;
}
