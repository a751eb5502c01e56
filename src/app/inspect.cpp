/*
 * Builds the JSON of the trace's dump and pose events. For a dump, the behaviour walks its own
 * fields through a writer, and the encoder's callbacks turn references into short summaries. A
 * pose is read straight from the object, with the velocity supplied by the caller.
 */
#include "app/inspect.h"

#include "platform/core/field_json.h"

namespace app {

namespace {

// Shortest floats (0.3f as 0.3 rather than 0.30000001192092896): poses are read by people too.
using td::float_to_json;

nlohmann::json vec(td::Vec3 v) {
  return {float_to_json(v.x), float_to_json(v.y), float_to_json(v.z)};
}

}  // namespace

nlohmann::json declared_fields(td::Behaviour& b) {
  td::RefEncoder enc;
  enc.object = [](td::GameObject* o) -> nlohmann::json {
    return {{"path", o->path()}, {"active", o->active_self()}};
  };
  // A referenced behaviour gives its state, not its declared fields, so references are not
  // followed further from here.
  enc.behaviour = [](td::Behaviour* ref, const td::BehaviourSlot&) -> nlohmann::json {
    nlohmann::json j = nlohmann::json::object();
    // Goes first: path and enabled then replace any keys of the same name.
    ref->describe_state(j);
    j["path"] = ref->game_object().path();
    j["enabled"] = ref->enabled();
    return j;
  };
  nlohmann::json fields = nlohmann::json::object();
  td::FieldWriter writer(fields, enc);
  b.fields(writer);
  return fields;
}

nlohmann::json dump_event(td::Behaviour& b) {
  return {{"ev", "dump"},
          {"class", b.type_name()},
          {"path", b.game_object().path()},
          {"fields", declared_fields(b)}};
}

nlohmann::json pose_event(const td::GameObject& o, td::Vec3 velocity) {
  td::Quat q = o.rotation();
  return {{"ev", "pose"},
          {"path", o.path()},
          {"position", vec(o.position())},
          {"rotation",
           {float_to_json(q.x), float_to_json(q.y), float_to_json(q.z), float_to_json(q.w)}},
          {"velocity", vec(velocity)}};
}

}  // namespace app
