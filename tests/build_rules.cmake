# Rules the compiler enforces: each probe is a source file that breaks one, built on demand (never
# with `all`); its test passes when the build fails with the rule's own message.
function(tavrin_build_rule_probe name library message)
  add_library(build_probe_${name} OBJECT EXCLUDE_FROM_ALL
    "${CMAKE_CURRENT_SOURCE_DIR}/build_rules/${name}.cpp")
  target_link_libraries(build_probe_${name} PRIVATE ${library})
  add_test(NAME build_rules.${name}
    COMMAND ${CMAKE_COMMAND} --build "${CMAKE_BINARY_DIR}" --target build_probe_${name})
  # One build tool at a time in the build tree.
  set_tests_properties(build_rules.${name} PROPERTIES
    PASS_REGULAR_EXPRESSION "${message}" RESOURCE_LOCK build_tree)
endfunction()

# A class registered for templates under a base class it does not derive from: the error names both.
tavrin_build_rule_probe(wrong_base_class game_world
  "T = Tavrin::Application::Entities::Mine. Base = Tavrin::Application::Entities::Drum.*T must derive from Base")
