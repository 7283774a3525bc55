#include "report/json.hpp"

#include <cinttypes>

#include "build_config.hpp"
#include "cli/output.hpp"

namespace wafertop {
namespace {

// Members in the order they are added, separated by ", ".
class json_object {
 public:
  json_object& add(std::string_view key, const std::string& value) {
    if (!members_.empty()) members_ += ", ";
    members_ += json_string(key);
    members_ += ": ";
    members_ += value;
    return *this;
  }
  std::string text() const { return "{" + members_ + "}"; }

 private:
  std::string members_;
};

template <typename T, typename Render>
std::string json_array(const std::vector<T>& items, Render render) {
  std::string text = "[";
  for (const T& item : items) {
    if (text.size() > 1) text += ", ";
    text += render(item);
  }
  return text + "]";
}

std::string json_number(uint64_t n) {
  return format_text("%" PRIu64, n);
}

std::string json_number(const std::optional<int64_t>& n) {
  return n ? format_text("%" PRId64, *n) : "null";
}

std::string json_bool(bool b) {
  return b ? "true" : "false";
}

std::string json_text(const std::optional<std::string>& text) {
  return text ? json_string(*text) : "null";
}

// The facts of a field the processor may lack, as `Facts{}` when it does.
template <typename Facts>
Facts facts_or_none(const report_model& model, report_field_kind kind) {
  const Facts* facts = facts_of<Facts>(model, kind);
  return facts != nullptr ? *facts : Facts{};
}

std::string signature_object(const signature_facts& s) {
  return json_object()
      .add("raw", json_string(format_text("0x%.8X", s.raw)))
      .add("family", json_number(s.family))
      .add("model", json_number(s.model))
      .add("stepping", json_number(s.stepping))
      .text();
}

std::string smt_object(const core_facts& cores) {
  return json_object()
      .add("supported", json_bool(cores.smt_supported))
      .add("enabled", json_bool(cores.smt_enabled))
      .text();
}

std::string core_types_array(const core_facts& cores) {
  return json_array(cores.core_types, [](const core_type_facts& t) {
    return json_object()
        .add("type", json_string(t.type))
        .add("cores", json_number(t.cores))
        .add("threads", json_number(t.threads))
        .text();
  });
}

// One member per level the processor has.
std::string caches_object(const report_model& model) {
  struct level {
    const char* key;
    report_field_kind kind;
  };
  constexpr level levels[] = {
      {"l1i", FIELD_L1I}, {"l1d", FIELD_L1D}, {"l2", FIELD_L2}, {"l3", FIELD_L3}};
  json_object caches;
  for (const level& l : levels) {
    const cache_facts facts = facts_or_none<cache_facts>(model, l.kind);
    if (facts.entries.empty()) continue;
    caches.add(l.key, json_array(facts.entries, [](const cache_entry& e) {
                 return json_object()
                     .add("size_bytes", json_number(e.size_bytes))
                     .add("count", json_number(uint64_t{e.count}))
                     .text();
               }));
  }
  return caches.text();
}

std::string extensions_array(const extension_facts& facts) {
  return json_array(facts.names, [](std::string_view name) { return json_string(name); });
}

}  // namespace

std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte > 0x7E) {
      out += format_text("\\u%.4x", static_cast<unsigned>(byte));
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string render_json(const report_model& model) {
  const name_facts name = facts_or_none<name_facts>(model, FIELD_NAME);
  const core_facts cores = facts_or_none<core_facts>(model, FIELD_CORES);
  json_object object;
  object.add("version", json_string(build::VERSION_NUMBER))
      .add("vendor", json_string(vendor_name(model.vendor)))
      .add("name", json_string(name.full))
      .add("short_name", json_string(name.short_name))
      .add("signature", signature_object(model.signature))
      .add("microarchitecture", json_text(facts_or_none<text_facts>(model, FIELD_UARCH).text))
      .add("process_nm", json_number(facts_or_none<number_facts>(model, FIELD_TECHNOLOGY).value))
      .add("hypervisor", json_text(facts_or_none<text_facts>(model, FIELD_HYPERVISOR).text))
      .add("max_frequency_mhz",
           json_number(facts_or_none<number_facts>(model, FIELD_MAX_FREQUENCY).value))
      .add("sockets", json_number(uint64_t{cores.sockets}))
      .add("cores", json_number(cores.cores))
      .add("threads", json_number(cores.threads))
      .add("cores_per_socket", json_number(cores.cores_per_socket))
      .add("threads_per_socket", json_number(cores.threads_per_socket))
      .add("smt", smt_object(cores));
  if (cores.core_types.size() > 1) object.add("core_types", core_types_array(cores));
  object.add("caches", caches_object(model))
      .add("avx", extensions_array(facts_or_none<extension_facts>(model, FIELD_AVX)))
      .add("fma", extensions_array(facts_or_none<extension_facts>(model, FIELD_FMA)))
      .add("peak_flops", json_number(facts_or_none<number_facts>(model, FIELD_PEAK).value));
  return object.text();
}

void print_json_report(const report_model& model) {
  out_write(render_json(model) + "\n");
}

}  // namespace wafertop
