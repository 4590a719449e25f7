# Lays out the portable program folder (cmake -P, from the `portable` target): the program folder,
# then every library it loads but those that every desktop Linux has or that must match the
# machine, with run paths relative to where each one lies.
cmake_minimum_required(VERSION 3.25)
include(${ENGINE_ROOT_SCRIPT})
if(NOT EXISTS "${PATCHELF}")
  message(FATAL_ERROR "The portable folder needs patchelf (Debian package patchelf; scripts/setup installs it)")
endif()

# Left to the machine (Debian 12 packages libc6, libstdc++6, libgcc-s1, libx11-6, libx11-xcb1,
# libxcb1, libgl1, libegl1, libfontconfig1, libfreetype6), with the GL dispatch libraries that
# libgl1 and libegl1 bring and must match.
set(system_libraries
    "^ld-linux" "^linux-vdso" "^libc\\.so" "^libm\\.so" "^libdl\\.so" "^libpthread\\.so" "^librt\\.so"
    "^libresolv\\.so" "^libutil\\.so" "^libstdc\\+\\+\\.so" "^libgcc_s\\.so"
    "^libX11\\.so" "^libX11-xcb\\.so" "^libxcb\\.so" "^libGL\\.so" "^libEGL\\.so" "^libGLX\\.so"
    "^libGLdispatch\\.so" "^libfontconfig\\.so" "^libfreetype\\.so")

file(REMOVE_RECURSE ${PORTABLE_DIR})
file(MAKE_DIRECTORY ${PORTABLE_DIR}/lib ${PORTABLE_DIR}/fonts ${PORTABLE_DIR}/firebird/plugins
                    ${PORTABLE_DIR}/firebird/intl ${PORTABLE_DIR}/firebird/lib)
file(GLOB program_entries LIST_DIRECTORIES true ${PROGRAM_DIR}/*)
list(FILTER program_entries EXCLUDE REGEX "/firebird$")
file(COPY ${program_entries} DESTINATION ${PORTABLE_DIR})
file(COPY ${CMAKE_CURRENT_LIST_DIR}/qt.conf DESTINATION ${PORTABLE_DIR})
# The build's debugging information stays with the build.
execute_process(COMMAND ${STRIP} --strip-debug ${PORTABLE_DIR}/verdalia ${PORTABLE_DIR}/verdalia-probe)
file(COPY_FILE ${FONT} ${PORTABLE_DIR}/fonts/tahoma.ttf)

# Qt's plugins: the X11 platform and what it loads for GL, the image formats, keyboard input.
set(plugins)
foreach(pattern platforms/libqxcb.so xcbglintegrations/*.so imageformats/*.so platforminputcontexts/*.so)
  file(GLOB found ${QT_PLUGINS}/${pattern})
  foreach(plugin ${found})
    file(RELATIVE_PATH relative ${QT_PLUGINS} ${plugin})
    get_filename_component(kind ${relative} DIRECTORY)
    file(COPY ${plugin} DESTINATION ${PORTABLE_DIR}/lib/qt6/plugins/${kind})
    list(APPEND plugins ${PORTABLE_DIR}/lib/qt6/plugins/${relative})
  endforeach()
endforeach()

# The engine's root: its configuration naming the modules inside it, the engine, the character
# sets, the UDF helper it loads, and its messages.
verdalia_engine_root(${PORTABLE_DIR}/firebird "$(root)" ${ENGINE_DIR})
file(COPY_FILE ${ENGINE_DIR}/plugins/libEngine12.so ${PORTABLE_DIR}/firebird/plugins/libEngine12.so)
file(COPY_FILE ${ENGINE_DIR}/intl/libfbintl.so ${PORTABLE_DIR}/firebird/intl/libfbintl.so)
file(COPY_FILE ${ENGINE_DIR}/lib/libib_util.so ${PORTABLE_DIR}/firebird/lib/libib_util.so)
file(COPY_FILE ${ENGINE_DIR}/firebird.msg ${PORTABLE_DIR}/firebird/firebird.msg)
set(engine_modules ${PORTABLE_DIR}/firebird/plugins/libEngine12.so ${PORTABLE_DIR}/firebird/intl/libfbintl.so
                   ${PORTABLE_DIR}/firebird/lib/libib_util.so)

# The client library and every library that anything above needs, loaded by name at run time or
# linked; ICU comes with Qt and serves the engine's character sets as well.
file(GET_RUNTIME_DEPENDENCIES
     EXECUTABLES ${PORTABLE_DIR}/verdalia ${PORTABLE_DIR}/verdalia-probe
     LIBRARIES ${ENGINE_DIR}/lib/${CLIENT_LIBRARY}
     MODULES ${plugins} ${engine_modules}
     RESOLVED_DEPENDENCIES_VAR libraries
     UNRESOLVED_DEPENDENCIES_VAR unresolved
     PRE_EXCLUDE_REGEXES ${system_libraries})
if(unresolved)
  message(FATAL_ERROR "Libraries not found for the portable folder: ${unresolved}")
endif()
list(APPEND libraries ${ENGINE_DIR}/lib/${CLIENT_LIBRARY})
list(REMOVE_DUPLICATES libraries)
set(bundled)
foreach(library ${libraries})
  get_filename_component(name ${library} NAME)
  file(COPY_FILE ${library} ${PORTABLE_DIR}/lib/${name})
  list(APPEND bundled ${PORTABLE_DIR}/lib/${name})
endforeach()

# Each library finds the others from where it lies.
function(set_run_path path)
  foreach(file ${ARGN})
    file(CHMOD ${file} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                   WORLD_EXECUTE)
    execute_process(COMMAND ${PATCHELF} --set-rpath ${path} ${file} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "patchelf could not set the run path of ${file}")
    endif()
  endforeach()
endfunction()
set_run_path([[$ORIGIN/lib]] ${PORTABLE_DIR}/verdalia ${PORTABLE_DIR}/verdalia-probe)
set_run_path([[$ORIGIN]] ${bundled})
set_run_path([[$ORIGIN/../../..]] ${plugins})
set_run_path([[$ORIGIN/../../lib]] ${engine_modules})
