/*
 * Times one event call with ten handlers attached, bound member functions in one benchmark and
 * capturing lambdas in the other, so the two forms can be compared. One item is one handler call.
 */
#include <benchmark/benchmark.h>

#include "framework/core/event.h"

namespace {

struct Listener {
    int calls = 0;
    void OnTick() { benchmark::DoNotOptimize(++calls); }
};

// The per-frame case: Update and LateUpdate with a handful of managers and entities on them.
void BM_EventCallMemberHandlers(benchmark::State& state) {
    Tavrin::Event<> event("Update");
    Listener listeners[10];
    for (Listener& listener : listeners) event += Tavrin::Bind<&Listener::OnTick>(&listener);
    for (auto _ : state) event.Call();
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_EventCallMemberHandlers);

void BM_EventCallLambdaHandlers(benchmark::State& state) {
    Tavrin::Event<> event("Update");
    int calls[10] = {};
    // The loop variable is a reference, so each lambda counts into its own array element.
    for (int& count : calls) (void)event.Add([&count] { benchmark::DoNotOptimize(++count); });
    for (auto _ : state) event.Call();
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_EventCallLambdaHandlers);

}  // namespace
