/*
 * Plays named clips on an object and blends them when one fades into another. Enabled components
 * sit in a shared list that UpdateAll walks; Advance moves the time and weight of each playing
 * state, then writes the poses through the states' samplers. Play also writes the first pose at
 * once, while CrossFade leaves that to the next Advance. Pointers from Find point into the states_
 * vector and must not be held while clips are added or removed.
 */
#include "engine/fx/animation.h"

#include <spdlog/spdlog.h>
#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/fx/detail/enabled_list.h"

namespace engine::fx {

using Enabled = detail::EnabledList<Animation>;
Animation::Animation() {
    Enabled::Made();
}

Animation::~Animation() {
    OnDisable();
    Enabled::Unmade();
}

void Animation::OnEnable() {
    Enabled::Add(this, registry_);
    if (playAutomatically && clip) Play();
}

void Animation::OnDisable() {
    Enabled::Remove(registry_, &Animation::registry_);
}

void Animation::UpdateAll(float scaledSeconds) {
    auto& list = Enabled::items();
    // Walks by index and reads the size each turn, so no iterator is held while Advance runs,
    // which may switch objects on or off.
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->Advance(scaledSeconds);
}

void Animation::AddClip(std::shared_ptr<AnimationClip> c, std::string name) {
    if (!c) return;
    State* s = Find(name);
    if (!s) {
        states_.push_back(State{});
        s = &states_.back();
        s->name = std::move(name);
    }
    // The sampler keeps a plain pointer to the clip, which this shared pointer keeps alive. A
    // replaced clip therefore needs a new Bind, though the state's time and weights carry on.
    s->clip = std::move(c);
    s->sampler.Bind(*s->clip, object());
}

void Animation::RemoveClip(std::string_view name) {
    std::erase_if(states_, [&](const State& s) { return s.name == name; });
}

Animation::State* Animation::Find(std::string_view name) {
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

const Animation::State* Animation::Find(std::string_view name) const {
    for (const auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

AnimationClip* Animation::GetClip(std::string_view name) const {
    const State* s = Find(name);
    return s ? s->clip.get() : nullptr;
}

bool Animation::Play() {
    if (!clip) return false;
    if (!Find(clip->name())) AddClip(clip, clip->name());
    return Play(clip->name());
}

bool Animation::Play(std::string_view name) {
    State* s = Find(name);
    if (!s) {
        spdlog::warn("animation on '{}': no clip '{}'", object().name(), name);
        return false;
    }
    for (auto& other : states_) other.playing = false;
    s->playing = true;
    s->time = 0.f;
    s->weight = s->target = 1.f;
    s->fadeSpeed = 0.f;
    // Shows the first frame now instead of leaving the old pose until the next update.
    s->sampler.Sample(0.f, 1.f);
    return true;
}

void Animation::CrossFade(std::string_view name, float seconds) {
    State* s = Find(name);
    if (!s) {
        spdlog::warn("animation on '{}': no clip '{}'", object().name(), name);
        return;
    }
    if (seconds <= 0.f) {
        Play(name);
        return;
    }
    // Weight per second: a fade of 0.25 seconds gives 4, so steps of 0.1 seconds raise the weight
    // to 0.4, 0.8 and then 1, where Advance caps it.
    const float speed = 1.f / seconds;
    // This includes the state being faded in, whose target is set back to 1 at the end.
    for (auto& other : states_) {
        other.target = 0.f;
        other.fadeSpeed = speed;
    }
    // A state already playing keeps its time and weight, so reversing a fade halfway continues
    // from there without a jump.
    if (!s->playing) {
        s->playing = true;
        s->time = 0.f;
        s->weight = 0.f;
    }
    s->target = 1.f;
}

void Animation::Stop() {
    for (auto& s : states_) s.playing = false;
}

void Animation::Stop(std::string_view name) {
    if (State* s = Find(name)) s->playing = false;
}

bool Animation::IsPlaying(std::string_view name) const {
    const State* s = Find(name);
    return s && s->playing;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const State& s) { return s.playing; });
}

void Animation::Advance(float dt) {
    for (auto& s : states_) {
        if (!s.playing) continue;
        s.time += dt;
        if (s.fadeSpeed > 0.f)
            s.weight = s.weight < s.target ? std::min(s.target, s.weight + s.fadeSpeed * dt)
                                           : std::max(s.target, s.weight - s.fadeSpeed * dt);
        else
            s.weight = s.target;
    }
    // What fades out is laid down first, what fades in is blended over it.
    for (int pass = 0; pass < 2; ++pass)
        for (auto& s : states_) {
            if (!s.playing || (pass == 0) != (s.target == 0.f)) continue;
            // Outgoing states are written at full weight to form the base; their falling weight
            // only decides when they stop. An incoming state at 0.4 then moves positions 40% of
            // the way from that base.
            s.sampler.Sample(s.clip->WrapTime(s.time), pass == 0 ? 1.f : s.weight);
            // Tested after sampling, so a Once clip leaves its last frame in place before it
            // stops.
            const bool ended = s.clip->wrapMode() == WrapMode::Once && s.time >= s.clip->length();
            if (ended || (s.target == 0.f && s.weight <= 0.f)) s.playing = false;
        }
}

}  // namespace engine::fx
