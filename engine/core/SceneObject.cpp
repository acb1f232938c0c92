// Scene objects: creation, naming, components and messages.
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

#include "engine/core/World.h"

namespace engine {
namespace {

// One counter serves the objects and components of every world and template, so numbers rise
// strictly in the order they are handed out. A new object takes n and its Transform n+1.
uint64_t NextSequence() {
    static uint64_t next = 1;
    return next++;
}

}  // namespace

const std::string* SceneObject::InternTag(std::string tag) {
    // Never destroyed, like the object table, and the texts never leave it: objects may hold them
    // until the very end of the process.
    static auto* tags = new std::unordered_set<std::string>;
    static std::mutex lock;
    std::lock_guard<std::mutex> hold(lock);
    // insert gives back the existing element when the text is already known, so equal tags share
    // one address. Elements of an unordered_set stay put when it rehashes, which lets objects hold
    // the bare pointer.
    return &*tags->insert(std::move(tag)).first;
}

SceneObject::SceneObject(World* world, std::string name) : name_(std::move(name)), world_(world) {
    static const std::string* const untagged = InternTag("Untagged");
    tag_ = untagged;
    sequence_ = NextSequence();
    ComponentPool::Use use(world ? &world->pool_ : nullptr);
    auto t = std::make_unique<Transform>();
    t->object_ = this;
    t->transform_ = t.get();
    t->world_ = world_;
    t->sequence_ = NextSequence();
    transform_ = t.get();
    // The Transform goes in first, and TryAddComponent refuses another, so a search in list order
    // meets it before any component added later.
    components_.push_back(std::move(t));
    activeInHierarchy_ = world == nullptr;  // templates read as active; live objects join in Register
}

SceneObject::~SceneObject() {
    // Children first, then own components in reverse order of addition.
    auto children = transform_->children();
    // The list is emptied before any child is deleted. The loop walks its own copy, so changes to
    // the parent's list during a child's destruction cannot disturb it.
    transform_->children_.clear();
    for (Transform* c : children) {
        c->parent_ = nullptr;
        delete &c->object();
    }
    while (!components_.empty())
        components_.pop_back();
}

std::unique_ptr<SceneObject> SceneObject::CreateTemplate(std::string name) {
    ComponentPool::Use use(nullptr);
    return std::unique_ptr<SceneObject>(new SceneObject(nullptr, std::move(name)));
}

// A live parent passes the work to its world. Under a template the new child belongs to the
// parent, whose destructor deletes it, so the caller must not.
SceneObject& SceneObject::CreateChild(SceneObject& parent, std::string name) {
    if (parent.world_) return parent.world_->CreateObject(std::move(name), &parent);
    SceneObject* child;
    {
        ComponentPool::Use use(nullptr);
        child = new SceneObject(nullptr, std::move(name));
    }
    child->transform_->parent_ = parent.transform_;
    parent.transform_->children_.push_back(child->transform_);
    child->activeInHierarchy_ = child->activeSelf_ && parent.activeInHierarchy_;
    return *child;
}

World& SceneObject::world() const {
    if (!world_) throw NullReferenceError("'" + name_ + "' is a template and has no world");
    return *world_;
}

void SceneObject::SetName(std::string name) {
    if (name == name_) return;
    std::string old = std::move(name_);
    name_ = std::move(name);
    if (world_) world_->Reindex(*this, old, *tag_);
}

void SceneObject::SetTag(std::string tag) {
    if (tag == *tag_) return;
    // This reference stays valid after tag_ changes, because interned text is never freed.
    const std::string& old = *tag_;
    tag_ = InternTag(std::move(tag));
    if (world_) world_->Reindex(*this, name_, old);
}

void SceneObject::SetLayer(int layer) {
    layer_ = std::clamp(layer, 0, 31);
}

void SceneObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    if (world_) {
        world_->SetObjectActive(*this, active);
        return;
    }
    activeSelf_ = active;
    // Templates keep activeInHierarchy current so lookups on them behave like on live objects.
    struct Walk {
        static void Run(SceneObject& o, bool parentActive) {
            // Switching a parent off makes this false for its whole subtree but leaves each
            // activeSelf_ below alone, so switching it on again brings back only children that are
            // not off themselves.
            o.activeInHierarchy_ = parentActive && o.activeSelf_;
            for (Transform* c : o.transform_->children())
                Run(c->object(), o.activeInHierarchy_);
        }
    };
    Transform* p = transform_->parent();
    Walk::Run(*this, p ? p->object().activeInHierarchy_ : true);
}

std::string SceneObject::Path() const {
    std::string path = name_;
    // Built from the leaf upwards: "Leaf", then "Child/Leaf", then "Root/Child/Leaf".
    for (Transform* t = transform_->parent(); t; t = t->parent())
        path = t->object().name_ + "/" + path;
    return path;
}

Component* SceneObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (c->type().IsA(type)) return c.get();
    return nullptr;
}

Component* SceneObject::GetComponentInChildren(const TypeInfo& type, bool includeInactive) const {
    Component* found = nullptr;
    // The walk has no early exit, so the callback keeps the first match: own components before
    // those of children, depth first.
    CollectInChildren(type, includeInactive, [&found](Component* c) {
        if (!found) found = c;
    });
    return found;
}

Component& SceneObject::Attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    c->transform_ = transform_;
    c->world_ = world_;
    c->sequence_ = NextSequence();
    Component& ref = *c;
    components_.push_back(std::move(c));
    return ref;
}

Component* SceneObject::TryAddComponent(const TypeInfo& type, std::string* error) {
    const TypeInfo* concrete = &type;
    if (!concrete->create && concrete->addedWhenRequired) concrete = concrete->addedWhenRequired;
    if (!concrete->create || !concrete->isComponent) {
        if (error) *error = "cannot add " + type.DisplayName() + " to '" + name_ + "': it is abstract";
        return nullptr;
    }
    if (concrete == &Transform::StaticType()) {
        if (error) *error = "'" + name_ + "' already has its Transform";
        return nullptr;
    }
    // Required components first, each after its own requirements.
    // Requirements are inherited: a derived type needs what its bases need.
    for (const TypeInfo* t = concrete; t; t = t->base) {
        for (const TypeInfo* req : t->required) {
            // A component of a derived type also satisfies the requirement, since GetComponent
            // matches with IsA.
            if (GetComponent(*req)) continue;
            const TypeInfo* add = req->create ? req : req->addedWhenRequired;
            if (!add) {
                if (error)
                    *error = concrete->DisplayName() + " requires " + req->DisplayName() +
                             ", which cannot be added";
                return nullptr;
            }
            if (!TryAddComponent(*add, error)) return nullptr;
        }
    }
    std::unique_ptr<Component> made;
    {
        // The pool choice covers only the creation and ends before the world is told.
        ComponentPool::Use use(world_ ? &world_->pool_ : nullptr);
        made.reset(concrete->create());
    }
    Component& c = Attach(std::move(made));
    // The world hears of the component only once Attach has set its object, transform, world and
    // sequence.
    if (world_) world_->OnComponentAdded(c);
    return &c;
}

Component& SceneObject::AddComponent(const TypeInfo& type) {
    std::string error;
    Component* c = TryAddComponent(type, &error);
    if (!c) throw std::invalid_argument("AddComponent: " + error);
    return *c;
}

bool SceneObject::SendMessage(const std::string& method, const MessageArg& arg) {
    // Templates deliver nothing and report that no component received the message.
    if (world_) return world_->SendMessage(*this, method, arg);
    return false;
}

}  // namespace engine
