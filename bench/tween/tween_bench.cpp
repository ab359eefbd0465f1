#include <benchmark/benchmark.h>

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/tweens.h"

namespace {

namespace tw = engine::tween;

struct Body {
    glm::vec3 position{0.f};
    glm::vec3 scale{1.f};
    float alpha = 1.f;
    tw::TargetOwner owner;
};

tw::Sequence Pulse(Body& b) {
    return tw::NewSequence()
        .Append(tw::To([&b] { return b.position; }, [&b](const glm::vec3& v) { b.position = v; },
                       glm::vec3(0, 1, 0), 0.4f)
                    .SetEase(tw::Ease::OutBack))
        .Append(tw::By([&b](const glm::vec3& d) { b.scale += d; }, glm::vec3(0.2f), 0.3f))
        .Append(tw::To([&b] { return b.alpha; }, [&b](float v) { b.alpha = v; }, 0.f, 0.5f)
                    .SetEase(tw::Ease::InOutSine))
        .SetTarget(b.owner.target())
        .SetLoops(-1, tw::LoopType::Yoyo);
}

// One frame of N running sequences of three tweens each. "growths" counts pool chunks added while
// timing: 0 means the steady state did not allocate in the engine.
void BM_TweenUpdate(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    tw::Reset();
    tw::Reserve({count, count * 3});
    std::vector<Body> bodies(static_cast<std::size_t>(count));
    for (Body& b : bodies) Pulse(b);
    for (int i = 0; i < 120; ++i) tw::Update(1.f / 60.f, 1.f / 60.f);
    const int growths = tw::GetStats().poolGrowths;
    for (auto _ : state) {
        tw::Update(1.f / 60.f, 1.f / 60.f);
        benchmark::ClobberMemory();
    }
    state.counters["growths"] = tw::GetStats().poolGrowths - growths;
    state.counters["sequences"] = tw::ActiveCount();
    state.SetItemsProcessed(state.iterations() * count);
    tw::Reset();
}
BENCHMARK(BM_TweenUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Stopping an owner's sequence and building a new one, as entities do when they are reused.
void BM_TweenReplace(benchmark::State& state) {
    tw::Reset();
    tw::Reserve({1100, 3300});
    std::vector<Body> bodies(1000);
    for (Body& b : bodies) Pulse(b);
    tw::Update(1.f / 60.f, 1.f / 60.f);
    const int growths = tw::GetStats().poolGrowths;
    std::size_t next = 0;
    for (auto _ : state) {
        Body& b = bodies[next];
        next = (next + 1) % bodies.size();
        tw::KillTarget(b.owner.target());
        Pulse(b);
        if (next % 64 == 0) tw::Update(0.f, 0.f);  // frees the killed slots now and then, as frames do
    }
    state.counters["growths"] = tw::GetStats().poolGrowths - growths;
    tw::Reset();
}
BENCHMARK(BM_TweenReplace);

}  // namespace
