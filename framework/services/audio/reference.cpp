/*
 * Draws the random pitch and chance of a sound reference and defines how references are read from
 * and written to data. The field table names the stored fields; clips and mixer groups are stored
 * as text, which the codecs turn into objects and back. Clip paths are remembered on reading,
 * since writing needs them again.
 */
#include "framework/services/audio/reference.h"

#include <string>
#include <unordered_map>

#include "engine/assets/asset_error.h"
#include "engine/assets/asset_store.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/random.h"
#include "framework/services/audio/mixers.h"

namespace Tavrin::Audio {

// Pitch and chance share this one stream, so the order of calls decides which value each gets, and
// an extra draw shifts all later ones.
engine::RandomStream& SoundRandom() {
    static engine::RandomStream stream(0x50D);
    return stream;
}

// With randomPitch each call draws anew, so a caller that needs the same pitch twice must keep the
// answer.
float Reference::GetTargetPitch() const {
    return randomPitch ? SoundRandom().Range(minRandomPitch, maxRandomPitch) : pitch;
}

// With a chance of 0.25, a draw of 0.2 passes and one of 0.3 does not. A draw is spent even when
// the chance is 1.
bool Reference::DrawChance() const {
    return SoundRandom().Value() <= chance;
}

const engine::data::FieldTable<Reference>& Reference::Fields() {
    static const engine::data::FieldTable<Reference> table{
        {"clip", &Reference::clip},
        {"chance", &Reference::chance},
        {"volume", &Reference::volume},
        {"pitch", &Reference::pitch},
        {"delay", &Reference::delay},
        {"spatial", &Reference::spatial},
        {"randomPitch", &Reference::randomPitch},
        {"minRandomPitch", &Reference::minRandomPitch},
        {"maxRandomPitch", &Reference::maxRandomPitch},
        {"output", &Reference::output},
    };
    return table;
}

}  // namespace Tavrin::Audio

namespace engine::data {
namespace {

// The resource path each clip was read from, so writing gives back what was read. Clips are
// cached by the store for its life, so the keys stay valid.
std::unordered_map<const audio::AudioClip*, std::string>& ClipPaths() {
    static std::unordered_map<const audio::AudioClip*, std::string> paths;
    return paths;
}

// The text of a scalar or null; empty for null.
std::string PathOf(const Node& node, ReadContext& context, const char* what) {
    if (node.kind() == Node::Kind::Null) return {};
    std::optional<std::string> path = node.AsString();
    // The return below needs a value, so this relies on Fail not coming back.
    if (!path) context.Fail(std::string("expected the ") + what + " as text");
    return std::move(*path);
}

}  // namespace

void Codec<std::shared_ptr<audio::AudioClip>>::Read(const Node& node, std::shared_ptr<audio::AudioClip>& out,
                                                    ReadContext& context) {
    const std::string path = PathOf(node, context, "clip's resource path");
    // Null and empty text both mean no clip, and both are written back as null.
    if (path.empty()) {
        out.reset();
        return;
    }
    try {
        out = assets::AssetStore::Main().Load<audio::AudioClip>(path);
    } catch (const assets::AssetError& error) {
        context.Fail(error.what());
    }
    // Keeps the path already recorded when the same clip is read again.
    ClipPaths().try_emplace(out.get(), path);
}

void Codec<std::shared_ptr<audio::AudioClip>>::Write(const std::shared_ptr<audio::AudioClip>& value,
                                                     Writer& writer) {
    if (!value) return writer.Null();
    // A clip that was not read through this codec has no recorded path, so its name is written
    // instead.
    const auto found = ClipPaths().find(value.get());
    writer.String(found != ClipPaths().end() ? std::string_view(found->second)
                                             : std::string_view(value->name()));
}

void Codec<audio::AudioMixerGroup*>::Read(const Node& node, audio::AudioMixerGroup*& out,
                                          ReadContext& context) {
    const std::string path = PathOf(node, context, "mixer group");
    if (path.empty()) {
        out = nullptr;
        return;
    }
    // Must come before the lookup, or a reference read before anything else had created the mixer
    // would not find its group.
    Tavrin::Audio::Mixers::EnsureCreated();
    out = audio::AudioMixer::FindGroup(path);
    if (!out) context.Fail("no mixer group \"" + path + "\"");
}

// The music group of the main mixer is written as "Main/Music".
void Codec<audio::AudioMixerGroup*>::Write(audio::AudioMixerGroup* value, Writer& writer) {
    if (!value) return writer.Null();
    writer.String(value->mixer().name() + "/" + value->name());
}

}  // namespace engine::data
