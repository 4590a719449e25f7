# Makes the .deb with cpack, as README says, and checks it as Debian does: lintian finds no error,
# and the metainfo it installs validates.
#   cmake -DBUILD_DIR=... -DOUT=... -DAPP_ID=... -DAPPSTREAMCLI=... -DLINTIAN=... -P check_package.cmake
foreach(tool APPSTREAMCLI LINTIAN)
  if(NOT EXISTS "${${tool}}")
    message(FATAL_ERROR "${tool} is missing (Debian packages appstream and lintian; scripts/setup --tests installs them)")
  endif()
endforeach()

file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND cpack -G DEB -B ${OUT} WORKING_DIRECTORY ${BUILD_DIR}
                RESULT_VARIABLE packed OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB packages ${OUT}/verdalia_*.deb)
if(NOT packed EQUAL 0 OR NOT packages)
  message(FATAL_ERROR "cpack made no package (${packed}):\n${output}")
endif()

execute_process(COMMAND dpkg-deb -x ${packages} ${OUT}/contents COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${OUT}/contents/usr/share/metainfo/${APP_ID}.metainfo.xml
                RESULT_VARIABLE valid OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(NOT valid EQUAL 0)
  message(FATAL_ERROR "The package's metainfo does not validate:\n${report}")
endif()

execute_process(COMMAND ${LINTIAN} --fail-on error ${packages}
                RESULT_VARIABLE checked OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "lintian finds errors in ${packages}:\n${report}")
endif()
message(STATUS "${report}")
