# The embedded engine's root folder as the program ships it: its settings, and where its modules
# lie. `engine_dir` is the engine's own folder (plugins/, intl/), or "$(root)" when the modules
# are inside the root itself. `system_engine_dir` is where the build machine's engine is, whose
# character sets' configuration is taken as it is.
function(verdalia_engine_root destination engine_dir system_engine_dir)
  set(sources ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  file(MAKE_DIRECTORY ${destination}/intl)
  configure_file(${sources}/firebird.conf ${destination}/firebird.conf COPYONLY)
  set(ENGINE_DIR ${engine_dir})
  configure_file(${sources}/plugins.conf.in ${destination}/plugins.conf @ONLY)
  # The engine accepts the character sets' module only from the very path this names (after
  # links are followed), so it names the module where it lies.
  file(READ ${system_engine_dir}/intl/fbintl.conf intl)
  string(REPLACE "$(root)" "${engine_dir}" intl "${intl}")
  file(CONFIGURE OUTPUT ${destination}/intl/fbintl.conf CONTENT "${intl}" @ONLY)
endfunction()
