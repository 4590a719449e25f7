# Installs the build into STAGE as a user would (cmake --install --prefix) and checks what lands
# there: the program folder with its database and pages, none of it writable but by its owner,
# the launcher that runs the installed program from any folder, the desktop entry, the metainfo
# and the icons.
#   cmake -DBUILD_DIR=... -DSTAGE=... -DAPP_ID=... -P check_install.cmake
file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${STAGE}
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()

set(expected
    bin/verdalia
    bin/verdalia-build
    bin/verdalia-build-pdf
    lib/verdalia/verdalia
    lib/verdalia/verdalia-probe
    lib/verdalia/KAVEL.GDB
    lib/verdalia/evento.conf
    lib/verdalia/site/index.htm
    lib/verdalia/site/avaliadores.htm
    lib/verdalia/site/comissao.htm
    lib/verdalia/site/patrocinadores.htm
    lib/verdalia/firebird/firebird.conf
    lib/verdalia/firebird/plugins.conf
    lib/verdalia/firebird/intl/fbintl.conf
    lib/verdalia/translations/qtbase_pt_BR.qm
    share/applications/${APP_ID}.desktop
    share/metainfo/${APP_ID}.metainfo.xml
    share/icons/hicolor/scalable/apps/verdalia.svg)
foreach(size 16 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/verdalia.png)
endforeach()
set(missing)
foreach(file ${expected})
  if(NOT EXISTS ${STAGE}/${file})
    list(APPEND missing ${file})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "Not installed: ${missing}")
endif()

file(GLOB built_pages RELATIVE ${BUILD_DIR}/verdalia/conteudo/res ${BUILD_DIR}/verdalia/conteudo/res/*.htm)
file(GLOB installed_pages RELATIVE ${STAGE}/lib/verdalia/conteudo/res ${STAGE}/lib/verdalia/conteudo/res/*.htm)
if(NOT built_pages OR NOT built_pages STREQUAL installed_pages)
  message(FATAL_ERROR "The abstract pages installed differ from those built")
endif()

execute_process(COMMAND find ${STAGE}/lib/verdalia -perm /022 OUTPUT_VARIABLE writable)
if(writable)
  message(FATAL_ERROR "Writable by others than the owner:\n${writable}")
endif()

# A client library that cannot be found ends the program at start-up with its report on
# standard error: the launcher has run the installed program.
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                        VERDALIA_CLIENT_LIBRARY=libverdalia-missing-client.so ${STAGE}/bin/verdalia
                WORKING_DIRECTORY /
                RESULT_VARIABLE status ERROR_VARIABLE report TIMEOUT 60)
if(NOT status EQUAL 1 OR NOT report MATCHES "module verdalia" OR NOT report MATCHES "libverdalia-missing-client.so")
  message(FATAL_ERROR "The launcher did not run the installed program (status ${status}):\n${report}")
endif()
