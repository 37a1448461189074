# The installable SDK: headers under include/orvex (mirroring src/), one umbrella header per
# library folder, the static libraries, and orvex.pc for programs built outside the tree.
include(GNUInstallDirs)

get_property(header_dirs GLOBAL PROPERTY ORVEX_HEADER_DIRS)
foreach(dir IN LISTS header_dirs)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/${dir})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/${dir}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orvex/${rel}
          FILES_MATCHING PATTERN "*.h")
endforeach()

get_property(umbrellas GLOBAL PROPERTY ORVEX_UMBRELLAS)
foreach(umbrella IN LISTS umbrellas)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/src
       ${CMAKE_SOURCE_DIR}/src/${umbrella}/*.h)
  list(SORT headers)
  set(text "// Everything of the ${umbrella} layer in one include.\n#pragma once\n")
  foreach(h IN LISTS headers)
    string(APPEND text "#include \"${h}\"\n")
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/umbrella/orvex/${umbrella}.h CONTENT "${text}")
  install(FILES ${CMAKE_BINARY_DIR}/umbrella/orvex/${umbrella}.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orvex)
endforeach()

install(TARGETS ${ORVEX_LIBRARIES} ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS orvex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Link order: the library that holds the process entry first, the host stand-ins last.
set(pc_libs "")
foreach(lib IN LISTS ORVEX_LIBRARIES)
  string(APPEND pc_libs " -lorvex_${lib}")
endforeach()
list(JOIN ORVEX_PC_REQUIRES " " pc_requires)
set(pc_shared_libs "")
foreach(lib IN LISTS ORVEX_SHARED_SYS_LIBRARIES)
  string(APPEND pc_shared_libs " -l${lib}")
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/cmake/orvex.pc.in ${CMAKE_BINARY_DIR}/orvex.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/orvex.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# Data files the program reads at run time (message tables and the like).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/orvex)
