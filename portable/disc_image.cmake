# Writes the ISO 9660 image of a folder, with Joliet and Rock Ridge names so that long and
# accented file names survive on any system that reads it.
#   cmake -DXORRISO=... -DFOLDER=... -DIMAGE=... -P disc_image.cmake
execute_process(COMMAND ${XORRISO} -report_about WARNING -as mkisofs -J -joliet-long -R -V VERDALIA
                        -o ${IMAGE} ${FOLDER}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "xorriso could not write ${IMAGE}")
endif()
