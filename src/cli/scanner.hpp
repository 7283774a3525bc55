#pragma once

#include <cstdint>

// The program's own option scanner with the getopt_long interface: clusters of
// short options, attached and separate values, long options with abbreviation
// and "=value", the "--" terminator, and permutation of non-options behind the
// options. The variables live in this namespace, apart from the C library's.
namespace wafertop {

// Index of the next element to examine; after the result -1, the index of the
// first non-option (or the argument count when there is none). Setting it to 0
// starts a fresh scan (and looks up POSIXLY_CORRECT again).
extern int32_t optind;
// The value of the option just returned, or null.
extern char* optarg;
// After an error result: the short option character or the long option's val.
extern int32_t optopt;
// When non-zero, errors are printed as "<program path>: <message>".
extern int32_t opterr;

enum argument_kind : int32_t {
  no_argument = 0,
  required_argument = 1,
  optional_argument = 2,
};

// One entry of a long-option table; the table ends with an entry whose name is
// null.
struct option {
  const char* name;
  int32_t has_arg;
  int32_t* flag;  // when set, a match stores val here and the result is 0
  int32_t val;
};

// Bits for scan_options.
inline constexpr int32_t SCAN_PERMUTE = 1;
inline constexpr int32_t SCAN_ALL_ARGS = 2;

// The next option of argv (whose order may change): its character or val, 0 for
// an entry with a flag, '?' or ':' for errors, 1 for a non-option in the
// all-arguments mode, -1 when none is left. `longindex` (may be null) receives
// the table index of a matched long option.
int32_t getopt_long(int32_t argc, char** argv, const char* optstring, const option* longopts,
                    int32_t* longindex);

// The core of getopt_long, with explicit scan flags.
int32_t scan_options(int32_t argc, char** argv, const char* optstring, const option* longopts,
                     int32_t* longindex, int32_t flags);

// Exchanges argv[start, end) with argv[end, options_end), keeping the order
// inside each block, in place.
void rotate_args(int32_t start, int32_t end, int32_t options_end, char** argv);

}  // namespace wafertop
