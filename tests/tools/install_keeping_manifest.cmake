# Installs a build into a folder of its own:
#   cmake -D BUILD=<build folder> -D PREFIX=<folder> [-D MANIFEST_TO=<file>]
#         -P install_keeping_manifest.cmake
# cmake --install writes its manifest into the build folder: the one already there (the user's
# own install's, which its uninstall reads) is put aside meanwhile and back afterwards, also
# when the install fails. This install's manifest goes to MANIFEST_TO when given. Also included
# by other scripts, with the same variables set.
set(manifest ${BUILD}/install_manifest.txt)
set(kept ${BUILD}/install_manifest.txt.kept)
# A run stopped between putting the user's manifest aside and back left it here.
if(EXISTS ${kept})
  file(RENAME ${kept} ${manifest})
endif()
if(EXISTS ${manifest})
  file(RENAME ${manifest} ${kept})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE failed OUTPUT_QUIET)
if(MANIFEST_TO AND EXISTS ${manifest})
  file(RENAME ${manifest} ${MANIFEST_TO})
endif()
file(REMOVE ${manifest})
if(EXISTS ${kept})
  file(RENAME ${kept} ${manifest})
endif()
if(failed)
  message(FATAL_ERROR "cmake --install failed")
endif()
