// Invoking UI event bindings through the type registry.
#include "engine/ui/UiEvent.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Runs a control's bound calls and then its code listeners, and can check the same calls without
// running them. Invoke and Validate both read the calls through ParsedCalls, which parses again
// only when the strings have changed, and both pass each well-formed call through StaticProblem
// before going further. Since a call or listener may destroy the control or alter this event,
// Invoke works from copies and tests the control through a Ref between steps.
std::string Describe(const Component& source, const char* eventName) {
    const TypeInfo& t = source.type();
    return t.DisplayName() + " on '" + source.object().name() + "' " + eventName;
}

std::string Where(const std::string& control, size_t index, const std::string& text) {
    return control + "[" + std::to_string(index) + "] \"" + text + "\"";
}

// The type and method problems of a parsed call; empty when it can be called.
std::string StaticProblem(const UiCall& c, const TypeRegistry& types) {
    // Without a type name the method depends on which components the object has, so that check is
    // left to Invoke.
    if (c.typeName.empty()) return {};
    const TypeInfo* type = types.Find(c.typeName);
    if (!type) return "there is no component type \"" + c.typeName + "\"";
    if (!type->FindMethod(c.method))
        return c.typeName + " has no method \"" + c.method + "\" callable by name (register it with .Method)";
    return {};
}

}  // namespace

// Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
// listener.
int UiEvent::AddListener(Listener listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void UiEvent::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

// Entry i of the result belongs to calls[i]. `calls` is public and may be edited directly, so the
// cache is checked by comparing the strings. The returned reference points into the cache, which a
// later parse rewrites.
const std::vector<UiEvent::Parsed>& UiEvent::ParsedCalls() const {
    if (parsedFrom_ != calls) {
        parsed_.clear();
        for (const std::string& text : calls) {
            Parsed p;
            p.ok = UiCall::Parse(text, p.call, p.error);
            // A failed parse leaves p.call empty, so the text is put in here for the error
            // messages to quote.
            if (!p.ok) p.call.text = text;
            parsed_.push_back(std::move(p));
        }
        parsedFrom_ = calls;
    }
    return parsed_;
}

void UiEvent::Validate(const std::string& where, std::vector<std::string>& problems) const {
    const auto& parsed = ParsedCalls();
    for (size_t i = 0; i < parsed.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "] \"" + parsed[i].call.text + "\": ";
        // A call that did not parse has no type or method to look up, so its parse error is all
        // that is reported.
        if (!parsed[i].ok) {
            problems.push_back(at + parsed[i].error);
            continue;
        }
        // Content checks run on templates, outside any world: the process-wide registry.
        std::string p = StaticProblem(parsed[i].call, TypeRegistry::Global());
        if (!p.empty()) problems.push_back(at + p);
    }
}

void UiEvent::Invoke(Component& source, const char* eventName, const MessageArg& value) {
    if (!source.InWorld()) return;  // a template's control does nothing
    World& world = source.world();
    Log& log = world.log();
    // A call may change this event's calls (or destroy the control); work on copies.
    const std::vector<Parsed> parsed = ParsedCalls();
    const Ref<Component> self(source);
    const std::string control = Describe(source, eventName);
    for (size_t i = 0; i < parsed.size(); ++i) {
        const UiCall& c = parsed[i].call;
        // Tested before each call because the one before may have destroyed the control; the
        // remaining calls and the listeners are then dropped.
        if (!self) return;
        if (!parsed[i].ok) {
            log.Error(Where(control, i, c.text) + ": " + parsed[i].error);
            continue;
        }
        if (std::string p = StaticProblem(c, world.types()); !p.empty()) {
            log.Error(Where(control, i, c.text) + ": " + p);
            continue;
        }
        // Null only when the call names no type; StaticProblem has already found any named type in
        // this same registry.
        const TypeInfo* type = c.typeName.empty() ? nullptr : world.types().Find(c.typeName);
        std::vector<Ref<Component>> targets;
        if (!c.objectPath.empty()) {
            SceneObject* o = world.Find(c.objectPath);
            if (!o) {
                log.Warning(Where(control, i, c.text) + ": no active object \"" + c.objectPath +
                            "\" in the scene; the call is skipped");
                continue;
            }
            for (const auto& comp : o->components()) {
                // With a type, the first component that is of it or derives from it is the one
                // target. Without one, every component whose type has the method is collected.
                if (type ? comp->type().IsA(*type) : comp->type().FindMethod(c.method) != nullptr) {
                    targets.emplace_back(comp.get());
                    if (type) break;
                }
            }
            if (targets.empty()) {
                log.Warning(Where(control, i, c.text) + ": \"" + c.objectPath + "\" has no " +
                            (type ? c.typeName : "component with the method " + c.method) +
                            "; the call is skipped");
                continue;
            }
        } else {
            // A call without an object path has a type name, so `type` is not null here.
            Component* first = world.FindFirst(*type);
            if (!first) {
                log.Warning(Where(control, i, c.text) + ": no active " + c.typeName +
                            " in the scene; the call is skipped");
                continue;
            }
            targets.emplace_back(first);
        }
        const MessageArg& arg = c.argKind == UiCall::ArgKind::Value ? value : c.argument;
        // Targets were gathered as Refs before any of them ran, so a component destroyed by an
        // earlier target's method is skipped here.
        for (const Ref<Component>& t : targets) {
            Component* target = t.get();
            if (!target) continue;
            // Looked up again on the target's own type, which may derive from the type the call
            // names.
            const MethodSet* m = target->type().FindMethod(c.method);
            if (!m) continue;
            std::string error;
            // Starts true, so the error below is logged only when the method's Invoke itself
            // returns false.
            bool ok = true;
            CallGuarded(*target, c.method.c_str(), [&] { ok = m->Invoke(*target, arg, error); });
            if (!ok) log.Error(Where(control, i, c.text) + ": " + error);
        }
    }
    if (!self) return;
    // The copy lets a listener add or remove listeners during the loop. Such changes count from
    // the next Invoke: one removed by an earlier listener still runs this time.
    const auto listeners = listeners_;
    for (const auto& entry : listeners) {
        if (!self) return;
        const Listener& fn = entry.second;
        CallGuarded(source, eventName, [&] { fn(value); });
    }
}

}  // namespace engine
