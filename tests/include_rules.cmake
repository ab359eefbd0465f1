# A wrong-way include must fail to compile. Each probe is one source file that includes a header
# its library may not see, compiled with that library's include folders; its test passes when the
# compiler reports exactly that header missing. The probes build on demand, never with `all`.
function(tavrin_include_rule_probe name library header)
  set(source "${CMAKE_CURRENT_BINARY_DIR}/include_rules/${name}.cpp")
  file(CONFIGURE OUTPUT "${source}" CONTENT "#include \"${header}\"\n")
  add_library(include_probe_${name} OBJECT EXCLUDE_FROM_ALL "${source}")
  target_include_directories(include_probe_${name} PRIVATE
    $<TARGET_PROPERTY:${library},INCLUDE_DIRECTORIES>)
  add_test(NAME include_rules.${name}
    COMMAND ${CMAKE_COMMAND} --build "${CMAKE_BINARY_DIR}" --target include_probe_${name})
  string(REPLACE "." "\\." pattern "${header}: No such file")
  # One build tool at a time in the build tree.
  set_tests_properties(include_rules.${name} PROPERTIES
    PASS_REGULAR_EXPRESSION "${pattern}" RESOURCE_LOCK build_tree)
endfunction()

tavrin_include_rule_probe(engine_module_reaches_up engine_core engine/render/render_system.h)
tavrin_include_rule_probe(engine_internals_leak framework_core engine/physics/detail/bullet_world.h)
tavrin_include_rule_probe(framework_reaches_serializer framework_startup serializer/poolable_block.h)
# The framework's folders, bottom to top (framework/CMakeLists.txt).
tavrin_include_rule_probe(framework_core_reaches_entities framework_core framework/entities/base.h)
tavrin_include_rule_probe(framework_core_reaches_managers framework_core framework/managers/storage_manager.h)
tavrin_include_rule_probe(framework_controllers_reach_popups framework_controllers framework/popups/popup.h)
tavrin_include_rule_probe(framework_entities_reach_pools framework_entities framework/pools/pool.h)
tavrin_include_rule_probe(framework_entities_reach_managers framework_entities framework/managers/pools_manager.h)
tavrin_include_rule_probe(framework_managers_reach_services framework_managers framework/services/music.h)
tavrin_include_rule_probe(framework_services_reach_inspector framework_services framework/inspector/sound_event_asset.h)
tavrin_include_rule_probe(framework_services_internals_leak game_base framework/services/facade_state.h)
tavrin_include_rule_probe(serializer_reaches_game serializer game/events.h)
tavrin_include_rule_probe(phases_reach_world game_phases game/world/managers/levels_manager.h)
tavrin_include_rule_probe(world_reaches_racers game_world game/racers/managers/characters_manager.h)
tavrin_include_rule_probe(racers_reach_world_internals game_racers game/world/generation/blocks_generator.h)
tavrin_include_rule_probe(app_reaches_racers_internals app_lib game/racers/character/movement_math.h)
