#pragma once
// A behaviour declares its serialized fields and its named handlers once, in fields(Fields&).
// The same declaration drives scene loading, the trace's dump, copies of objects and the lookup
// of handlers by name (buttons, messages, the headless `call`).
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace td {

class GameObject;
class Behaviour;
struct Binding;

// Argument of a bound handler: a button's stored argument or a script `call` argument.
using Arg = std::variant<std::monostate, int32_t, float, bool, std::string>;
enum class ArgKind { none, integer, number, boolean, text };

const char* arg_kind_name(ArgKind k);
// Converts a stored argument to what the handler takes; false (and `error` set) when it cannot.
bool convert_arg(const Arg& in, ArgKind kind, Arg& out, std::string& error);
std::string arg_to_string(const Arg& a);
// The shortest text that reads back as this float: 0.3f as "0.3", not "0.30000001".
std::string shortest_text(float f);

using Handler = std::function<void(const Arg&)>;

// Type-erased access to a Ref<T> of some behaviour type T.
struct BehaviourSlot {
  const char* type;                                  // T's type name, for messages
  std::function<Behaviour*(GameObject&, int)> find;  // n-th T on the object, or null
  std::function<void(Behaviour*)> assign;
  std::function<Behaviour*()> get;
};

template <class T>
concept HasFields = requires(T& t, class Fields& f) {
  t.fields(f);
};

class Fields {
 public:
  virtual ~Fields() = default;

  // Each kind of declaration does nothing unless a visitor overrides it, so a visitor that
  // looks for one kind (handlers, say) overrides just that.
  // name is null for an element of the list being visited.
  virtual void value(const char* /*name*/, int32_t& /*v*/) {}
  virtual void value(const char* /*name*/, float& /*v*/) {}
  virtual void value(const char* /*name*/, double& /*v*/) {}
  virtual void value(const char* /*name*/, bool& /*v*/) {}
  virtual void value(const char* /*name*/, std::string& /*v*/) {}
  virtual void value(const char* /*name*/, Vec3& /*v*/) {}
  virtual void value(const char* /*name*/, Quat& /*v*/) {}
  virtual void value(const char* /*name*/, Arg& /*v*/) {}
  virtual void object_ref(const char* /*name*/, Ref<GameObject>& /*r*/) {}
  virtual void behaviour_ref(const char* /*name*/, const BehaviourSlot& /*slot*/) {}
  // Returns the number of elements to visit; the caller resizes its list to it.
  virtual size_t begin_list(const char* /*name*/, size_t current) { return current; }
  virtual void end_list() {}
  // False skips the record's fields (and end_record is not called).
  virtual bool begin_record(const char* /*name*/) { return false; }
  virtual void end_record() {}
  virtual void handler(const char* /*name*/, ArgKind /*kind*/, Handler /*fn*/) {}
  // Told about each bound handler visited (scene checks use it).
  virtual void note_binding(Binding& /*b*/) {}
  // A value read under `name` has the right JSON type but a wrong shape or content (checked by
  // the field's own code): the scene reader turns this into an error at that field's path.
  virtual void invalid(const char* /*name*/, const std::string& /*what*/) {}

  template <class T>
  void operator()(const char* name, T& v) {
    visit(name, v);
  }

  // Named handlers: f.on("Accepted", this, &PP_Scrtip::Accepted).
  template <class C>
  void on(const char* name, C* self, void (C::*fn)()) {
    handler(name, ArgKind::none, [self, fn](const Arg&) { (self->*fn)(); });
  }
  template <class C>
  void on(const char* name, C* self, void (C::*fn)(int32_t)) {
    handler(name, ArgKind::integer,
            [self, fn](const Arg& a) { (self->*fn)(std::get<int32_t>(a)); });
  }
  template <class C>
  void on(const char* name, C* self, void (C::*fn)(float)) {
    handler(name, ArgKind::number, [self, fn](const Arg& a) { (self->*fn)(std::get<float>(a)); });
  }
  template <class C>
  void on(const char* name, C* self, void (C::*fn)(bool)) {
    handler(name, ArgKind::boolean, [self, fn](const Arg& a) { (self->*fn)(std::get<bool>(a)); });
  }
  template <class C>
  void on(const char* name, C* self, void (C::*fn)(const std::string&)) {
    handler(name, ArgKind::text,
            [self, fn](const Arg& a) { (self->*fn)(std::get<std::string>(a)); });
  }

 private:
  void visit(const char* name, int32_t& v) { value(name, v); }
  void visit(const char* name, float& v) { value(name, v); }
  void visit(const char* name, double& v) { value(name, v); }
  void visit(const char* name, bool& v) { value(name, v); }
  void visit(const char* name, std::string& v) { value(name, v); }
  void visit(const char* name, Vec3& v) { value(name, v); }
  void visit(const char* name, Quat& v) { value(name, v); }
  void visit(const char* name, Arg& v) { value(name, v); }
  void visit(const char* name, Ref<GameObject>& r) { object_ref(name, r); }

  template <class E>
  requires std::is_enum_v<E>
  void visit(const char* name, E& e) {
    auto i = static_cast<int32_t>(e);
    value(name, i);
    e = static_cast<E>(i);
  }

  template <class T>
  requires(std::is_base_of_v<Behaviour, T>) void visit(const char* name,
                                                       Ref<T>& r);  // defined in behaviour.h

  template <class T>
  requires HasFields<T>
  void visit(const char* name, T& rec) {
    if (begin_record(name)) {
      rec.fields(*this);
      end_record();
    }
  }

  template <class T>
  void visit(const char* name, std::vector<T>& list) {
    size_t n = begin_list(name, list.size());
    list.resize(n);
    for (size_t i = 0; i < n; ++i) {
      if constexpr (std::is_same_v<T, bool>) {
        bool b = list[i];
        visit(nullptr, b);
        list[i] = b;
      } else {
        visit(nullptr, list[i]);
      }
    }
    end_list();
  }
};

}  // namespace td
