#include "engine/Component.h"

#include <typeinfo>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

Component::~Component() {
    if (Engine* e = GetEngine()) {
        e->Tasks().Forget(this);
        if (auto* t = dynamic_cast<ITextTarget*>(this))
            e->ClearFocus(t);
    }
}

Engine* Component::GetEngine() const {
    if (!object_ || !object_->GetScene())
        return nullptr;
    return &object_->GetScene()->GetEngine();
}

RectTransform& Component::Rect() const {
    return object_->rect;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    if (Engine* e = GetEngine())
        e->NotifyActivation(this);
}

bool Component::IsActiveAndEnabled() const {
    return object_ && enabled_ && enableNotified_ && !destroyPending_ && object_->ActiveInHierarchy();
}

std::unique_ptr<Component> Component::Clone() const {
    LogError(std::string("This component cannot be cloned (derive it from Cloneable): ") +
             typeid(*this).name());
    return nullptr;
}

TaskHandle Component::StartTask(Task task) {
    Engine* e = GetEngine();
    if (!e) {
        LogError("A task was started on a component that is not attached to a scene");
        return {};
    }
    if (!object_->ActiveInHierarchy()) {
        LogError("A task cannot start on the hidden object " + object_->Path());
        return {};
    }
    return e->Tasks().Start(this, std::move(task));
}

void Component::StopTask(TaskHandle handle) {
    if (Engine* e = GetEngine())
        e->Tasks().Stop(handle);
}

void Component::StopAllTasks() {
    if (Engine* e = GetEngine())
        e->Tasks().StopAll(this);
}

bool Component::IsTaskRunning(TaskHandle handle) const {
    Engine* e = GetEngine();
    return e && e->Tasks().IsRunning(handle);
}

void Component::Invoke(std::string name, double seconds, std::function<void()> fn) {
    if (Engine* e = GetEngine())
        e->Tasks().Invoke(this, std::move(name), seconds, std::move(fn));
}

void Component::InvokeRepeating(std::string name, double seconds, double repeatSeconds,
                                std::function<void()> fn) {
    if (Engine* e = GetEngine())
        e->Tasks().Invoke(this, std::move(name), seconds, std::move(fn),
                          repeatSeconds > 0 ? repeatSeconds : 1e-9);
}

void Component::CancelInvoke(const std::string& name) {
    if (Engine* e = GetEngine())
        e->Tasks().CancelInvoke(this, name);
}

void Component::CancelInvoke() {
    if (Engine* e = GetEngine())
        e->Tasks().CancelAllInvokes(this);
}

bool Component::IsInvoking(const std::string& name) const {
    Engine* e = GetEngine();
    return e && e->Tasks().IsInvoking(this, name);
}

}  // namespace engine
