#include "platform/core/field_json.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <limits>

#include "platform/core/behaviour.h"
#include "platform/core/binding.h"
#include "platform/core/whole_number.h"

namespace td {

using nlohmann::json;

namespace {
const char* type_of(const json& j) {
  if (j.is_null()) return "null";
  if (j.is_boolean()) return "a boolean";
  if (j.is_number()) return "a number";
  if (j.is_string()) return "a string";
  if (j.is_array()) return "a list";
  return "an object";
}
}  // namespace

json float_to_json(float f) {
  // The shortest text that reads back as this float, so 0.3f shows as 0.3, not 0.30000001.
  if (!std::isfinite(f)) return nullptr;
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}

json arg_to_json(const Arg& a) {
  return std::visit(
      [](const auto& v) -> json {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<V, float>) {
          return float_to_json(v);
        } else {
          return v;
        }
      },
      a);
}

FieldReader::FieldReader(const json& fields, std::string path, std::string scope,
                         std::vector<PendingRef>& refs,
                         std::vector<std::pair<Binding*, std::string>>* bindings)
    : scope_(std::move(scope)), refs_(refs), bindings_(bindings) {
  if (!fields.is_null() && !fields.is_object()) fail(path, "expected an object of fields");
  stack_.push_back({fields.is_null() ? nullptr : &fields, std::move(path), 0, {}});
}

void FieldReader::fail(const std::string& path, const std::string& what) const {
  throw SceneError("", path, what);
}

void FieldReader::check_unknown(const Frame& f) const {
  if (!f.node || !f.node->is_object()) return;
  for (auto it = f.node->begin(); it != f.node->end(); ++it) {
    if (std::find(f.used.begin(), f.used.end(), it.key()) == f.used.end())
      fail(f.path + "/" + it.key(), "unknown field '" + it.key() + "'");
  }
}

void FieldReader::finish() { check_unknown(stack_.front()); }

const json* FieldReader::take(const char* name, std::string& path) {
  Frame& f = stack_.back();
  if (!name) {
    size_t i = f.next++;
    path = last_path_ = f.path + "/" + std::to_string(i);
    if (!f.node) return nullptr;
    return i < f.node->size() ? &(*f.node)[i] : nullptr;
  }
  path = last_path_ = f.path + "/" + name;
  if (!f.node) return nullptr;
  auto it = f.node->find(name);
  if (it == f.node->end()) return nullptr;
  f.used.emplace_back(name);
  return &*it;
}

void FieldReader::value(const char* name, int32_t& v) {
  std::string p;
  const json* j = take(name, p);
  if (!j) return;
  if (j->is_number_integer()) {
    auto i = j->get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
      fail(p, "integer out of range");
    v = static_cast<int32_t>(i);
  } else if (j->is_number_float() && std::trunc(j->get<double>()) == j->get<double>()) {
    auto whole = exact_whole<int32_t>(j->get<double>());
    if (!whole) fail(p, "integer out of range");
    v = *whole;
  } else {
    fail(p, std::string("expected an integer, found ") + type_of(*j));
  }
}

void FieldReader::value(const char* name, float& v) {
  double d = v;
  value(name, d);
  v = static_cast<float>(d);
}

void FieldReader::value(const char* name, double& v) {
  std::string p;
  const json* j = take(name, p);
  if (!j) return;
  if (!j->is_number()) fail(p, std::string("expected a number, found ") + type_of(*j));
  v = j->get<double>();
}

void FieldReader::value(const char* name, bool& v) {
  std::string p;
  const json* j = take(name, p);
  if (!j) return;
  if (!j->is_boolean()) fail(p, std::string("expected true or false, found ") + type_of(*j));
  v = j->get<bool>();
}

void FieldReader::value(const char* name, std::string& v) {
  std::string p;
  const json* j = take(name, p);
  if (!j) return;
  if (!j->is_string()) fail(p, std::string("expected a string, found ") + type_of(*j));
  v = j->get<std::string>();
}

namespace {
bool numbers(const json& j, size_t n) {
  return j.is_array() && j.size() == n &&
         std::all_of(j.begin(), j.end(), [](const json& e) { return e.is_number(); });
}
}  // namespace

void FieldReader::value(const char* name, Vec3& v) {
  std::string p;
  const json* j = take(name, p);
  if (!j) return;
  if (!numbers(*j, 3)) fail(p, "expected [x, y, z]");
  v = {(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>()};
}

void FieldReader::value(const char* name, Quat& v) {
  std::string p;
  const json* j = take(name, p);
  if (!j) return;
  if (numbers(*j, 3)) {
    v = Quat::euler_degrees({(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>()});
  } else if (numbers(*j, 4)) {
    v = Quat{(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(),
             (*j)[3].get<float>()}
            .normalized();
  } else {
    fail(p, "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
  }
}

void FieldReader::value(const char* name, Arg& v) {
  std::string p;
  const json* j = take(name, p);
  if (!j) return;
  if (j->is_null()) {
    v = std::monostate{};
  } else if (j->is_boolean()) {
    v = j->get<bool>();
  } else if (j->is_number_integer()) {
    v = j->get<int32_t>();
  } else if (j->is_number()) {
    v = j->get<float>();
  } else if (j->is_string()) {
    v = j->get<std::string>();
  } else {
    fail(p, std::string("expected a number, string or boolean, found ") + type_of(*j));
  }
}

bool FieldReader::read_ref(const char* name, PendingRef& ref) {
  std::string p;
  const json* j = take(name, p);
  ref.json_path = p;
  if (!j) return false;
  if (j->is_null()) return false;
  if (!j->is_string()) fail(p, std::string("expected an object id, found ") + type_of(*j));
  std::string id = j->get<std::string>();
  ref.component_index = 0;
  if (auto colon = id.rfind(':'); colon != std::string::npos && colon + 1 < id.size() &&
                                  std::all_of(id.begin() + static_cast<long>(colon) + 1, id.end(),
                                              [](char c) { return c >= '0' && c <= '9'; })) {
    ref.component_index = std::stoi(id.substr(colon + 1));
    id = id.substr(0, colon);
  }
  if (id.empty()) fail(p, "empty object id");
  ref.id = id;
  ref.scope = scope_;
  return true;
}

void FieldReader::object_ref(const char* name, Ref<GameObject>& r) {
  PendingRef ref;
  if (!read_ref(name, ref)) return;
  ref.object = &r;
  refs_.push_back(std::move(ref));
}

void FieldReader::behaviour_ref(const char* name, const BehaviourSlot& slot) {
  PendingRef ref;
  if (!read_ref(name, ref)) return;
  ref.slot = slot;
  refs_.push_back(std::move(ref));
}

size_t FieldReader::begin_list(const char* name, size_t current) {
  std::string p;
  const json* j = take(name, p);
  if (j && !j->is_array()) fail(p, std::string("expected a list, found ") + type_of(*j));
  stack_.push_back({j, p, 0, {}});
  return j ? j->size() : current;
}

void FieldReader::end_list() { stack_.pop_back(); }

bool FieldReader::begin_record(const char* name) {
  std::string p;
  const json* j = take(name, p);
  if (!j) return false;
  if (!j->is_object()) fail(p, std::string("expected an object, found ") + type_of(*j));
  stack_.push_back({j, p, 0, {}});
  return true;
}

void FieldReader::end_record() {
  check_unknown(stack_.back());
  stack_.pop_back();
}

void FieldReader::invalid(const char* name, const std::string& what) {
  fail(name ? stack_.back().path + "/" + name : last_path_, what);
}

void FieldReader::note_binding(Binding& b) {
  if (bindings_) bindings_->emplace_back(&b, stack_.back().path);
}

// ---------------------------------------------------------------------------

FieldWriter::FieldWriter(json& out, RefEncoder enc) : enc_(std::move(enc)) {
  if (!out.is_object()) out = json::object();
  stack_.push_back(&out);
}

json* FieldWriter::put(const char* name, json v) {
  json& top = *stack_.back();
  if (name) {
    top[name] = std::move(v);
    return &top[name];
  }
  top.push_back(std::move(v));
  return &top.back();
}

void FieldWriter::value(const char* name, float& v) { put(name, float_to_json(v)); }

void FieldWriter::value(const char* name, Arg& v) { put(name, arg_to_json(v)); }

void FieldWriter::object_ref(const char* name, Ref<GameObject>& r) {
  GameObject* o = r.get();
  put(name, o && enc_.object ? enc_.object(o) : json(nullptr));
}

void FieldWriter::behaviour_ref(const char* name, const BehaviourSlot& slot) {
  Behaviour* b = slot.get();
  put(name, b && enc_.behaviour ? enc_.behaviour(b, slot) : json(nullptr));
}

size_t FieldWriter::begin_list(const char* name, size_t current) {
  stack_.push_back(put(name, json::array()));
  return current;
}

bool FieldWriter::begin_record(const char* name) {
  stack_.push_back(put(name, json::object()));
  return true;
}

}  // namespace td
