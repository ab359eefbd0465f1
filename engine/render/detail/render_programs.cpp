/*
 * Builds the shader variants on demand and makes them current with the uniforms a pass shares.
 * BeginPass records the pass's matrices, fog and clip depth and raises a serial; ProgramOf turns a
 * draw into variant bits; UseProgram builds the variant if needed, binds it and sends the shared
 * values when its serial is behind. BeginPass must therefore come before the other two in a pass.
 * A variant's number is both its set of defines and its index in the program table.
 */
#include "engine/render/detail/render_state.h"

#include <string>

#include <spdlog/spdlog.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/detail/shader_source.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"

namespace engine::render::detail {
namespace {

// GLSL wants the version line first, so the defines go between it and the source. A failed compile
// is logged and the shader still returned; linking it then fails, which is how BuildProgram learns
// of it.
GLuint Compile(GLenum type, const char* defines, const char* source) {
    GLuint shader = glCreateShader(type);
    const char* parts[] = {detail::kShaderVersion, defines, source};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        spdlog::error("render: shader does not compile: {}", log);
    }
    return shader;
}

bool BuildProgram(Program& program, int variant) {
    std::string defines;
    if (variant & kAlphaTestProgram) defines += "#define ALPHA_TEST\n";
    if (variant & kInstancedProgram) defines += "#define INSTANCED\n";
    if (variant & kLitProgram) defines += "#define LIT\n";
    if (variant & kTexturedProgram) defines += "#define TEXTURED\n";
    if (variant & kFinalColorProgram) defines += "#define FINAL_COLOR\n";
    // Defined in both cases because the sources use the word in declarations; empty, it leaves the
    // default perspective interpolation.
    defines += (variant & kFlatProjectionProgram) ? "#define SMOOTH noperspective\n" : "#define SMOOTH\n";
    // The orthographic bit lies above the fog bits and must be masked off first. Variant 200 is
    // 128 + 64 + 8: without 128 it is 72, and 72 >> 5 gives fog mode 2.
    defines += "#define FOG_MODE " + std::to_string((variant & ~kFlatProjectionProgram) >> kFogShift) + "\n";
    GLuint vs = Compile(GL_VERTEX_SHADER, defines.c_str(), detail::kVertexShader);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, defines.c_str(), detail::kFragmentShader);
    program.id = glCreateProgram();
    glAttachShader(program.id, vs);
    glAttachShader(program.id, fs);
    glLinkProgram(program.id);
    // Deleting an attached shader only marks it; GL frees it once no program holds it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(program.id, sizeof log, nullptr, log);
        spdlog::error("render: shader program does not link: {}", log);
        return false;
    }
    auto at = [&](const char* name) { return glGetUniformLocation(program.id, name); };
    // Filled by position, so the names must keep the order of the fields in Uniforms. A uniform
    // the variant lacks, such as uLightDir without LIT, gets location -1, which glUniform calls
    // silently ignore.
    program.u = Uniforms{at("uModel"),         at("uView"),        at("uProj"),       at("uNormalMatrix"),
                         at("_BaseMap_ST"),    at("_BendEnabled"), at("_BendValue"),  at("_BendPosition"),
                         at("_BaseMap"),       at("_BaseColor"),   at("_FinalColor"), at("_Cutoff"),
                         at("uLightDir"),      at("uLightColor"),  at("uAmbientSky"), at("uAmbientEquator"),
                         at("uAmbientGround"), at("uFogColor"),    at("uFogParams"),  at("uSkinned"),
                         at("uBones"),         at("uClipDepth")};
    return true;
}

void SetSceneUniforms(State& s) {
    // The brightest directional light lights the scene.
    const Light* best = nullptr;
    // Below any power of zero, so even a black light can be chosen. On a tie the light registered
    // first stays.
    float bestPower = -1.f;
    for (const Light* light : s.lights) {
        if (light->type != LightType::Directional) continue;
        // Brightness weighted by channel: white at intensity 2 scores 2, pure green at intensity 3
        // scores 1.77, so the white one wins.
        float power = light->intensity * glm::dot(glm::vec3(light->color), glm::vec3(0.3f, 0.59f, 0.11f));
        if (power > bestPower) {
            bestPower = power;
            best = light;
        }
    }
    // Without a directional light the colour stays black, so the direction adds nothing and
    // ambient light alone remains.
    glm::vec3 dir(0, 0, 1), colour(0.f);
    if (best) {
        dir = glm::normalize(best->transform().forward());
        colour = glm::vec3(best->color) * best->intensity;
    }
    glUniform3fv(s.u.lightDir, 1, glm::value_ptr(dir));
    glUniform3fv(s.u.lightColor, 1, glm::value_ptr(colour));
    glUniform3fv(s.u.ambientSky, 1, glm::value_ptr(glm::vec3(RenderSettings::ambientSkyColor())));
    glUniform3fv(s.u.ambientEquator, 1, glm::value_ptr(glm::vec3(RenderSettings::ambientEquatorColor())));
    glUniform3fv(s.u.ambientGround, 1, glm::value_ptr(glm::vec3(RenderSettings::ambientGroundColor())));
    glUniform3fv(s.u.fogColor, 1, glm::value_ptr(glm::vec3(RenderSettings::fogColor())));
    // Packed as the shader reads them: x start, y end, z density.
    glUniform3f(s.u.fogParams, RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance(),
                RenderSettings::fogDensity());
}

}  // namespace

bool BuildPrograms(State& s) {
    if (!BuildProgram(s.programs[0], 0)) return false;
    // Also filled by position, in the order of PropertyIds, which differs from that of Uniforms.
    s.ids =
        PropertyIds{PropertyToId("_BaseMap"),   PropertyToId("_BaseColor"),   PropertyToId("_FinalColor"),
                    PropertyToId("_Cutoff"),    PropertyToId("_BaseMap_ST"),  PropertyToId("_BendEnabled"),
                    PropertyToId("_BendValue"), PropertyToId("_BendPosition")};
    return true;
}

bool UseProgram(State& s, int variant) {
    // Staying on the same variant keeps the material cache, so runs of one material need not send
    // it again.
    if (variant == s.currentProgram) return true;
    Program& program = s.programs[variant];
    // Tested before the id, because a program that failed to link still has one.
    if (program.failed) return false;
    if (!program.id && !BuildProgram(program, variant)) {
        program.failed = true;
        return false;
    }
    glUseProgram(program.id);
    s.u = program.u;
    s.currentProgram = variant;
    // GL keeps uniform values with the program, so one send per pass is enough. A variant last
    // used in pass 6 is sent everything at its first use in pass 7; switching back to it later in
    // pass 7 skips this.
    if (program.passSerial != s.passSerial) {
        program.passSerial = s.passSerial;
        glUniformMatrix4fv(s.u.view, 1, GL_FALSE, glm::value_ptr(s.passView));
        glUniformMatrix4fv(s.u.proj, 1, GL_FALSE, glm::value_ptr(s.passProj));
        // Identity until a draw sends its own matrices; instanced variants have no such uniforms
        // and ignore it.
        glUniformMatrix4fv(s.u.model, 1, GL_FALSE, glm::value_ptr(glm::mat4(1.f)));
        glUniformMatrix3fv(s.u.normalMatrix, 1, GL_FALSE, glm::value_ptr(glm::mat3(1.f)));
        // Texture unit 0, the unit Pass makes active.
        glUniform1i(s.u.baseMap, 0);
        SetSceneUniforms(s);
    }
    // Material uniforms belong to the program: the next draw sends them again.
    ResetMaterialCache(s);
    return true;
}

void BeginPass(State& s, const glm::mat4& view, const glm::mat4& proj, bool fogged, float clipDepth) {
    s.passView = view;
    s.passClipDepth = clipDepth;
    s.passProj = proj;
    s.passFog = 0;
    // Shifted by one so that 0 can mean no fog.
    if (fogged && RenderSettings::fog()) s.passFog = static_cast<int>(RenderSettings::fogMode()) + 1;
    ++s.passSerial;
    // Makes the next UseProgram go through in full; otherwise a variant still current from the
    // pass before would return early and keep the old matrices.
    s.currentProgram = -1;
}

int ProgramOf(const State& s, const DrawItem& item, bool textured) {
    // Fog mode 2 gives 64; with the alpha test (1) and a map (8) the variant is 73. The instanced
    // bit is left to the caller, since it depends on the batch's size.
    int variant = s.passFog << kFogShift;
    if (item.material->IsKeywordEnabled("_ALPHATEST_ON")) variant |= kAlphaTestProgram;
    if (item.material->shader() == ShaderKind::Lit) variant |= kLitProgram;
    if (textured) variant |= kTexturedProgram;
    // Untextured draws mix it in per vertex, where it costs next to nothing.
    if (textured && WeighsFinalColor(s, item)) variant |= kFinalColorProgram;
    return variant;
}

}  // namespace engine::render::detail
